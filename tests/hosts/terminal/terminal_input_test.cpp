/*
 * Feeds raw terminal bytes to ParseInput and compares the key and mouse events that come out with
 * lists written by hand. The test tables go through RunCases, which hands the reads of a case to
 * ParseReads; there one InputParser lives for the whole case, so cut sequences and held mouse
 * buttons carry over from read to read. Where one read ends is part of the input: the same bytes
 * split differently can mean different keys. The last test calls the parser directly with a small
 * buffer.
 */
#include "hosts/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace zanthe {

// Lets gtest print events and compare lists of them.
bool operator==(const HostInput& a, const HostInput& b) {
  // Every field counts, so a key event with a stray scan code or button does not equal a plain
  // Key().
  return a.kind == b.kind && a.ch == b.ch && a.scan == b.scan && a.buttons == b.buttons &&
         a.row == b.row && a.col == b.col && a.motion == b.motion;
}
// gtest finds this by argument-dependent lookup, so it has to stay in HostInput's namespace,
// outside the unnamed one. The int{} conversions print the bytes as numbers instead of raw
// characters.
void PrintTo(const HostInput& e, std::ostream* os) {
  if (e.kind == HostInput::kKey) {
    *os << "key(ch=" << int{e.ch} << " scan=" << int{e.scan} << ")";
  } else if (e.kind == HostInput::kMouse) {
    *os << "mouse(buttons=" << int{e.buttons} << " row=" << int{e.row} << " col=" << int{e.col}
        << (e.motion ? " motion" : "") << ")";
  } else {
    *os << "kind " << int{e.kind};
  }
}

namespace {

HostInput Key(uint8_t ch) {
  HostInput e;
  e.kind = HostInput::kKey;
  e.ch = ch;
  return e;
}
// A key without a character: ch keeps its default and the scan code tells which key it is.
HostInput Ext(uint8_t scan) {
  HostInput e;
  e.kind = HostInput::kKey;
  e.scan = scan;
  return e;
}
// Takes the row before the column, while the mouse reports in the tests give the column first. Bit
// 1 of buttons is left and bit 2 is right, so 3 means both are held.
HostInput Mouse(uint8_t buttons, uint8_t row, uint8_t col, bool motion = false) {
  HostInput e;
  e.kind = HostInput::kMouse;
  e.buttons = buttons;
  e.row = row;
  e.col = col;
  e.motion = motion;
  return e;
}

// F1 to F10 run without a gap from 59 to 68, so the bare 65 and 66 in the tests are F7 and F8. F11
// and F12 lie apart.
constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF9 = 67, kF10 = 68;
constexpr uint8_t kF11 = 133, kF12 = 134;
constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                  kPgDn = 81, kIns = 82, kDel = 83;

// Each case is a series of reads, parsed with one parser, and the events of all of them.
struct Case {
  const char* name;
  // Each string is one ParseInput call, so splitting or joining strings changes what is tested.
  std::vector<std::string> reads;
  // One flat list: it does not tell which read gave which event.
  std::vector<HostInput> expected;
};

std::vector<HostInput> ParseReads(const std::vector<std::string>& reads) {
  // A new parser for each case keeps half a sequence or a held button from leaking into the next
  // one.
  InputParser parser;
  std::vector<HostInput> all;
  for (const std::string& bytes : reads) {
    HostInput events[256];
    const int count = ParseInput(parser, bytes, events, 256);
    // Only the first count entries were filled by this read; the rest of the buffer is left out.
    all.insert(all.end(), events, events + count);
  }
  return all;
}

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // EXPECT lets the later cases run after a failure, and the trace names the case that failed.
    EXPECT_EQ(ParseReads(c.reads), c.expected);
  }
}

// The NUL case gives its length of 3, since a string built from the bare literal would end at the
// NUL. The UTF-8 literals are split because a hex escape takes in all hex digits that follow: \xa9
// directly before b would read as one escape.
TEST(TerminalInputTest, OrdinaryBytes) {
  RunCases({
      {"printable ascii", {"a Z~9"}, {Key('a'), Key(' '), Key('Z'), Key('~'), Key('9')}},
      {"enter as CR or LF", {"\r", "\n"}, {Key(13), Key(13)}},
      {"backspace as DEL or BS", {"\x7f\x08"}, {Key(8), Key(8)}},
      {"tab", {"\t"}, {Key(9)}},
      {"ctrl letters", {"\x04\x13\x11"}, {Key(4), Key(19), Key(17)}},
      {"other control bytes dropped", {std::string("\x00\x1c\x1f", 3)}, {}},
      {"utf-8 characters dropped whole",
       {"a\xc3\xa9"
        "b\xe2\x96\x88"
        "c\xf0\x9f\x98\x80"
        "d"},
       {Key('a'), Key('b'), Key('c'), Key('d')}},
      {"stray continuation bytes dropped", {"\x80\xbfx"}, {Key('x')}},
      {"utf-8 cut by the read", {"\xe2\x96", "\x88q"}, {Key('q')}},
  });
}

// An ESC that ends a read is the Esc key, while ESC and a digit in the same read are Alt+digit: 1
// gives 59, 9 gives 67 and 0 gives 68. ESC [ at the end of a read waits for more, but ESC O there
// is already Alt-O. A broken sequence gives no event of its own, and the byte that broke it is
// parsed afresh.
TEST(TerminalInputTest, EscapeTiming) {
  RunCases({
      {"esc alone", {"\x1b"}, {Key(27)}},
      {"esc then digit in a later read", {"\x1b", "1"}, {Key(27), Key('1')}},
      {"alt digits are function keys",
       {"\x1b"
        "1",
        "\x1b"
        "5",
        "\x1b"
        "9",
        "\x1b"
        "0"},
       {Ext(kF1), Ext(63), Ext(kF9), Ext(kF10)}},
      {"two esc presses in one read", {"\x1b\x1b"}, {Key(27), Key(27)}},
      {"esc before a cursor key", {"\x1b\x1b[A"}, {Key(27), Ext(kUp)}},
      {"esc then punctuation", {"\x1b!"}, {Key(27), Key('!')}},
      {"esc then enter", {"\x1b\r"}, {Key(27), Key(13)}},
      {"alt letters give their scan codes", {"\x1bq\x1bR\x1bm"}, {Ext(16), Ext(19), Ext(50)}},
      {"esc O at the end is alt-O", {"\x1bO"}, {Ext(24)}},
      {"cut CSI is completed by the next read", {"\x1b[", "A"}, {Ext(kUp)}},
      {"cut CSI with parameters", {"\x1b[1", "5~"}, {Ext(kF5)}},
      {"broken CSI gives way to a new esc", {"\x1b[1\x1b"}, {Key(27)}},
      {"broken CSI keeps the byte that broke it", {"\x1b[\x7f"}, {Key(8)}},
  });
}

// Modifiers are dropped, so ESC [1;5A is the same event as ESC [A. In the application keypad case
// each final byte lies 64 above its character: p is 112 and gives 48, the digit 0, and M is 77 and
// gives 13, Enter.
TEST(TerminalInputTest, CursorAndEditingKeys) {
  RunCases({
      {"CSI arrows", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {Ext(kUp), Ext(kDown), Ext(kRight), Ext(kLeft)}},
      {"SS3 arrows", {"\x1bOA\x1bOB\x1bOC\x1bOD"}, {Ext(kUp), Ext(kDown), Ext(kRight), Ext(kLeft)}},
      {"modified arrows", {"\x1b[1;5A\x1b[1;2D"}, {Ext(kUp), Ext(kLeft)}},
      {"rxvt shifted and ctrl arrows", {"\x1b[a\x1bOd"}, {Ext(kUp), Ext(kLeft)}},
      {"home and end, letter forms",
       {"\x1b[H\x1b[F\x1bOH\x1bOF"},
       {Ext(kHome), Ext(kEnd), Ext(kHome), Ext(kEnd)}},
      {"home and end, VT220 and rxvt forms",
       {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~"},
       {Ext(kHome), Ext(kEnd), Ext(kHome), Ext(kEnd)}},
      {"insert delete page up page down",
       {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"},
       {Ext(kIns), Ext(kDel), Ext(kPgUp), Ext(kPgDn)}},
      {"rxvt modifier endings", {"\x1b[3$\x1b[5^\x1b[6@"}, {Ext(kDel), Ext(kPgUp), Ext(kPgDn)}},
      {"modified editing key", {"\x1b[3;5~"}, {Ext(kDel)}},
      {"back tab", {"\x1b[Z"}, {Ext(15)}},
      {"keypad centre is no key", {"\x1b[E\x1b[G\x1bOE"}, {}},
      {"application keypad", {"\x1bOp\x1bOy\x1bOM\x1bOk"}, {Key('0'), Key('9'), Key(13), Key('+')}},
  });
}

// The numbers before the tilde have gaps: 15 is F5 but 17 is F6, and 21 is F10 but 23 is F11. An
// unknown number is swallowed with its tilde, which the x after it proves.
TEST(TerminalInputTest, FunctionKeys) {
  RunCases({
      {"xterm F1-F4", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {Ext(kF1), Ext(kF2), Ext(kF3), Ext(kF4)}},
      {"modified F1-F4 in CSI form", {"\x1b[1;2P\x1b[1;5S"}, {Ext(kF1), Ext(kF4)}},
      {"modified F1 in SS3 form", {"\x1bO2P"}, {Ext(kF1)}},
      {"VT220 F1-F5",
       {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"},
       {Ext(kF1), Ext(kF2), Ext(kF3), Ext(kF4), Ext(kF5)}},
      {"F6-F12",
       {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"},
       {Ext(kF6), Ext(65), Ext(66), Ext(kF9), Ext(kF10), Ext(kF11), Ext(kF12)}},
      {"modified F-key", {"\x1b[15;2~\x1b[24;5~"}, {Ext(kF5), Ext(kF12)}},
      {"linux console F1-F5",
       {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
       {Ext(kF1), Ext(kF2), Ext(kF3), Ext(kF4), Ext(kF5)}},
      {"unknown tilde code", {"\x1b[99~x"}, {Key('x')}},
      {"keys in a row", {"a\x1b[Ab\x1bOPc"}, {Key('a'), Ext(kUp), Key('b'), Ext(kF1), Key('c')}},
  });
}

// The character code is the third number in the modifyOtherKeys form and the first in the CSI u
// form. The modifier is ignored there too: 97;5 gives a plain a.
TEST(TerminalInputTest, KeyboardProtocolsAndReplies) {
  RunCases({
      {"modifyOtherKeys", {"\x1b[27;5;9~\x1b[27;2;13~"}, {Key(9), Key(13)}},
      {"CSI u", {"\x1b[97;5u\x1b[27u"}, {Key('a'), Key(27)}},
      {"focus reports and query replies dropped",
       {"\x1b[I\x1b[O\x1b[?1;2c\x1b[>0;1;0cz"},
       {Key('z')}},
  });
}

// Events carry the buttons held after the report, so the parser must remember them: left down
// gives 1, right down as well gives 3, left up leaves 2. In the button number 32 marks motion and
// 16 is a modifier, so 35 is motion with no button. If a press was still remembered, that report
// clears it and comes out as a release, without the motion flag.
TEST(TerminalInputTest, SgrMouse) {
  RunCases({
      {"left press and release",
       {"\x1b[<0;10;5M", "\x1b[<0;11;6m"},
       {Mouse(1, 5, 10), Mouse(0, 6, 11)}},
      {"right press and release", {"\x1b[<2;1;1M\x1b[<2;1;1m"}, {Mouse(2, 1, 1), Mouse(0, 1, 1)}},
      {"both buttons held",
       {"\x1b[<0;3;4M\x1b[<2;3;4M\x1b[<0;3;4m"},
       {Mouse(1, 4, 3), Mouse(3, 4, 3), Mouse(2, 4, 3)}},
      {"motion without buttons", {"\x1b[<35;40;12M"}, {Mouse(0, 12, 40, true)}},
      {"drag",
       {"\x1b[<0;5;5M\x1b[<32;6;5M\x1b[<0;6;5m"},
       {Mouse(1, 5, 5), Mouse(1, 5, 6, true), Mouse(0, 5, 6)}},
      {"motion without buttons ends a lost press",
       {"\x1b[<0;5;5M", "\x1b[<35;9;9M"},
       {Mouse(1, 5, 5), Mouse(0, 9, 9)}},
      {"modifier bits ignored", {"\x1b[<16;2;3M\x1b[<16;2;3m"}, {Mouse(1, 3, 2), Mouse(0, 3, 2)}},
      {"wheel and middle ignored", {"\x1b[<64;5;5M\x1b[<65;5;5M\x1b[<1;5;5M\x1b[<1;5;5m"}, {}},
      {"large coordinates clamp", {"\x1b[<0;300;260M"}, {Mouse(1, 255, 255)}},
      {"report cut by the read", {"\x1b[<0;12", ";7M"}, {Mouse(1, 7, 12)}},
  });
}

// In the first case the space is 32, button 0; the star is 42, column 10; the percent sign is 37,
// row 5. Button 3, sent as #, is a release that names no button. Bytes above 127 are coordinates
// here and not UTF-8: 255 gives column 223. The decimal form adds 32 to the button only.
TEST(TerminalInputTest, LegacyMouse) {
  // X10 form: ESC [ M, then button, column and row, each plus 32.
  RunCases({
      {"left press and release", {"\x1b[M *%", "\x1b[M#*%"}, {Mouse(1, 5, 10), Mouse(0, 5, 10)}},
      {"right press", {"\x1b[M\"!!"}, {Mouse(2, 1, 1)}},
      {"motion with left held", {"\x1b[M *%\x1b[M@+%"}, {Mouse(1, 5, 10), Mouse(1, 5, 11, true)}},
      {"motion with nothing held", {"\x1b[MC!!"}, {Mouse(0, 1, 1, true)}},
      {"wheel ignored", {"\x1b[M`!!"}, {}},
      {"report cut by the read", {"\x1b[M ", "*%x"}, {Mouse(1, 5, 10), Key('x')}},
      {"high coordinates", {"\x1b[M \xff\x80"}, {Mouse(1, 96, 223)}},
      {"decimal form", {"\x1b[32;10;5M\x1b[35;10;5M"}, {Mouse(1, 5, 10), Mouse(0, 5, 10)}},
  });
}

// The array has just the three slots announced, so a fourth event would be written past its end.
TEST(TerminalInputTest, CapacityIsRespected) {
  InputParser parser;
  HostInput events[3];
  EXPECT_EQ(ParseInput(parser, "abcdef", events, 3), 3);
  EXPECT_EQ(events[2], Key('c'));
}

}  // namespace
}  // namespace zanthe
