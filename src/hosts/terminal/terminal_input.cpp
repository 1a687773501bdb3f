#include "hosts/terminal/terminal_input.h"

#include <algorithm>
#include <limits>

#include "platform/scan_codes.h"
#include "platform/utf8.h"

namespace zanthe {
namespace {

constexpr uint8_t kEscape = kEscKey;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kDeleteKey = 127;  // what most terminals send for Backspace
constexpr int kCtrlZ = 26;           // the last Ctrl+letter
// The bytes that end an escape sequence, and those that may stand between its parameters and
// its end.
constexpr uint8_t kFirstFinal = 0x40;
constexpr uint8_t kLastFinal = 0x7E;
constexpr uint8_t kFirstIntermediate = 0x20;
constexpr uint8_t kLastIntermediate = 0x2F;
// Mouse reports: the button byte (and in the legacy form each coordinate) is offset by 32; a
// button number of 3 is a release.
constexpr int kMouseOffset = 32;
constexpr int kReleasedButton = 3;
// "CSI 27 ; modifiers ; code ~": a key of xterm's modifyOtherKeys.
constexpr int kModifyOtherKeys = 27;
// A parameter stops growing here: no sequence the game reads needs more.
constexpr int kLargestParameter = 99999;
constexpr int kDecimalBase = 10;
constexpr int kLargestCell = std::numeric_limits<uint8_t>::max();

// The bytes still pending from the last read followed by the bytes of this one.
struct Input {
  const uint8_t* pending;
  int pendingLength;
  std::string_view bytes;
  int size() const { return pendingLength + static_cast<int>(bytes.size()); }
  uint8_t operator[](int i) const {
    return i < pendingLength ? pending[i]
                             : static_cast<uint8_t>(bytes[static_cast<size_t>(i - pendingLength)]);
  }
};

struct Output {
  HostInput* events;
  int capacity;
  int count = 0;
  void Add(const HostInput& event) {
    if (count < capacity) events[count++] = event;
  }
  void Key(uint8_t ch) {
    HostInput event;
    event.kind = HostInput::kKey;
    event.ch = ch;
    Add(event);
  }
  void Extended(uint8_t scan) {
    HostInput event;
    event.kind = HostInput::kKey;
    event.scan = scan;
    Add(event);
  }
};

bool IsDigit(uint8_t b) {
  return b >= '0' && b <= '9';
}
bool IsFinal(uint8_t b) {
  return b >= kFirstFinal && b <= kLastFinal;
}
bool IsIntermediate(uint8_t b) {
  return b >= kFirstIntermediate && b <= kLastIntermediate;
}

// An ordinary byte, or a key code from a sequence that reports one (CSI u, modifyOtherKeys).
void PlainKey(Output& out, int code) {
  if (code == kEnterKey || code == kLineFeed) {
    out.Key(kEnterKey);
  } else if (code == kBackspaceKey || code == kDeleteKey) {
    out.Key(kBackspaceKey);
  } else if (code == kEscape || (code >= 1 && code <= kCtrlZ) || (code >= ' ' && code <= '~')) {
    // Ctrl+letter arrives as its control code, as a PC keyboard delivers it.
    out.Key(static_cast<uint8_t>(code));
  }
}

uint8_t Clamp255(int value) {
  return static_cast<uint8_t>(std::clamp(value, 1, kLargestCell));
}

// One mouse report. `code` is the button byte without its offset of 32: bits 0-1 the button
// (3 = released, legacy form), bit 5 motion, bit 6 wheel, bit 7 extra buttons.
void MouseReport(InputParser& parser, Output& out, int code, int col, int row, bool sgr,
                 bool released) {
  if (code & (64 | 128)) return;  // wheel and extra buttons
  const bool motion = (code & 32) != 0;
  const int button = code & 3;
  const uint8_t bit = button == 0 ? 1 : button == 2 ? 2 : 0;
  const uint8_t before = parser.buttons;
  if (motion) {
    if (button == kReleasedButton) parser.buttons = 0;  // nothing held: a release went astray
  } else if (!sgr && button == kReleasedButton) {
    parser.buttons = 0;  // the legacy form does not say which button went up
  } else if (bit == 0) {
    return;  // middle button
  } else if (released) {
    parser.buttons &= static_cast<uint8_t>(~bit);
  } else {
    parser.buttons |= bit;
  }
  HostInput event;
  event.kind = HostInput::kMouse;
  event.buttons = parser.buttons;
  event.row = Clamp255(row);
  event.col = Clamp255(col);
  event.motion = motion && parser.buttons == before;
  out.Add(event);
}

// The keys of "CSI n ~" by their number n, as VT220-style terminals send them.
uint8_t TildeKey(int code) {
  // NOLINTBEGIN(readability-magic-numbers): the numbers are the sequences' own key numbers
  switch (code) {
    case 1:
    case 7:
      return kScanHome;
    case 2:
      return kScanInsert;
    case 3:
      return kScanDelete;
    case 4:
    case 8:
      return kScanEnd;
    case 5:
      return kScanPageUp;
    case 6:
      return kScanPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<uint8_t>(kScanF1 + code - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<uint8_t>(kScanF1 + 5 + code - 17);
    case 23:
      return kScanF11;
    case 24:
      return kScanF12;
    default:
      return 0;
  }
  // NOLINTEND(readability-magic-numbers)
}

// Cursor and function keys named by a letter, as CSI and SS3 sequences end.
uint8_t LetterKey(uint8_t final) {
  switch (final) {
    case 'A':
    case 'a':
      return kScanUp;
    case 'B':
    case 'b':
      return kScanDown;
    case 'C':
    case 'c':
      return kScanRight;
    case 'D':
    case 'd':
      return kScanLeft;
    case 'H':
      return kScanHome;
    case 'F':
      return kScanEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return static_cast<uint8_t>(kScanF1 + final - 'P');
    default:
      return 0;
  }
}

enum class Status { kDone, kIncomplete, kInvalid };
struct Step {
  Status status;
  int next;  // kDone: index after the sequence; kInvalid: the byte that broke it
};

constexpr int kMaxParams = 4;
struct Params {
  int values[kMaxParams] = {};
  int count = 0;  // parameters seen, empty ones included
};

// Reads "12;3;45" starting at j; returns the index of the first byte after the parameters.
int ReadParams(const Input& in, int j, Params& params) {
  const int n = in.size();
  if (j < n && (IsDigit(in[j]) || in[j] == ';' || in[j] == ':')) params.count = 1;
  for (; j < n && (IsDigit(in[j]) || in[j] == ';' || in[j] == ':'); ++j) {
    if (in[j] == ';' || in[j] == ':') {
      ++params.count;
    } else if (params.count <= kMaxParams) {
      int& value = params.values[params.count - 1];
      value = std::min(value * kDecimalBase + (in[j] - '0'), kLargestParameter);
    }
  }
  params.count = std::min(params.count, kMaxParams);
  return j;
}

// A CSI sequence; `j` is the index after "ESC [".
Step ParseCsi(InputParser& parser, const Input& in, int j, Output& out) {
  const int n = in.size();
  if (j >= n) return {Status::kIncomplete, n};
  if (in[j] == 'M') {  // legacy mouse report: three bytes, each offset by 32
    if (j + 3 >= n) return {Status::kIncomplete, n};
    // A byte at or below the offset is a coordinate the form cannot hold (past 223): the far edge.
    const auto coordinate = [](uint8_t b) {
      return b <= kMouseOffset ? kLargestCell : b - kMouseOffset;
    };
    MouseReport(parser, out, in[j + 1] - kMouseOffset, coordinate(in[j + 2]), coordinate(in[j + 3]),
                false, false);
    return {Status::kDone, j + 4};
  }
  if (in[j] == '[') {  // Linux console F1..F5: ESC [ [ A..E
    if (j + 1 >= n) return {Status::kIncomplete, n};
    const uint8_t final = in[j + 1];
    if (!IsFinal(final)) return {Status::kInvalid, j + 1};
    if (final >= 'A' && final <= 'E') out.Extended(static_cast<uint8_t>(kScanF1 + final - 'A'));
    return {Status::kDone, j + 2};
  }
  uint8_t marker = 0;
  if (in[j] >= '<' && in[j] <= '?') marker = in[j++];
  Params params;
  j = ReadParams(in, j, params);
  if (j >= n) return {Status::kIncomplete, n};
  uint8_t final = in[j];
  if (final != '$') {  // rxvt ends shifted keys with '$', which is otherwise an intermediate
    while (j < n && IsIntermediate(in[j])) ++j;
    if (j >= n) return {Status::kIncomplete, n};
    final = in[j];
    if (!IsFinal(final)) return {Status::kInvalid, j};
  }
  const int next = j + 1;

  if (marker == '<') {  // SGR mouse report: ESC [ < button ; col ; row M (press) or m (release)
    if ((final == 'M' || final == 'm') && params.count == 3) {
      MouseReport(parser, out, params.values[0], params.values[1], params.values[2], true,
                  final == 'm');
    }
    return {Status::kDone, next};
  }
  if (marker != 0) return {Status::kDone, next};  // replies to queries; nothing was asked

  switch (final) {
    case '~':
    case '$':
    case '^':
    case '@':
      if (params.count == 0) break;
      if (final == '~' && params.values[0] == kModifyOtherKeys &&
          params.count >= 3) {  // modifyOtherKeys
        PlainKey(out, params.values[2]);
      } else if (const uint8_t scan = TildeKey(params.values[0])) {
        out.Extended(scan);
      }
      break;
    case 'u':  // "CSI code ; modifiers u" keyboard protocol
      if (params.count >= 1) PlainKey(out, params.values[0]);
      break;
    case 'Z':
      out.Extended(kScanBackTab);
      break;
    case 'M':  // decimal mouse report: ESC [ button+32 ; col ; row M
      if (params.count == 3) {
        MouseReport(parser, out, params.values[0] - kMouseOffset, params.values[1],
                    params.values[2], false, false);
      }
      break;
    default:
      if (const uint8_t scan = LetterKey(final)) out.Extended(scan);
      break;
  }
  return {Status::kDone, next};
}

// An SS3 sequence; `j` is the index after "ESC O".
Step ParseSs3(const Input& in, int j, Output& out) {
  const int n = in.size();
  Params modifiers;
  j = ReadParams(in, j, modifiers);
  if (j >= n) return {Status::kIncomplete, n};
  const uint8_t final = in[j];
  if (!IsFinal(final)) return {Status::kInvalid, j};
  if (final == 'M') {
    out.Key(kEnterKey);  // keypad Enter
  } else if (final >= 'j' && final <= 'y') {
    out.Key(static_cast<uint8_t>("*+,-./0123456789"[final - 'j']));  // application keypad
  } else if (final == 'X') {
    out.Key('=');
  } else if (const uint8_t scan = LetterKey(final)) {
    out.Extended(scan);
  }
  return {Status::kDone, j + 1};
}

}  // namespace

int ParseInput(InputParser& parser, std::string_view bytes, HostInput* events, int capacity) {
  uint8_t carried[kMaxPendingInput];
  std::copy(parser.pending, parser.pending + parser.pendingLength, carried);
  const Input in{carried, parser.pendingLength, bytes};
  parser.pendingLength = 0;
  Output out{events, capacity};

  const int n = in.size();
  int i = 0;
  while (i < n) {
    const uint8_t b = in[i];
    if (b >= 0x80) {
      int end = i + 1;
      const int length = Utf8Length(b);
      while (end < n && end < i + length && IsUtf8Continuation(in[end])) ++end;
      i = end;  // characters beyond ASCII are not keys of the game
      continue;
    }
    if (b != kEscape) {
      PlainKey(out, b);
      ++i;
      continue;
    }
    if (i + 1 == n) {  // the last byte of the read: the Esc key itself
      out.Key(kEscape);
      ++i;
      continue;
    }
    const uint8_t c = in[i + 1];
    if (c == '[' || (c == 'O' && i + 2 < n)) {
      const Step step = c == '[' ? ParseCsi(parser, in, i + 2, out) : ParseSs3(in, i + 2, out);
      if (step.status == Status::kIncomplete) {
        // The rest of the sequence comes with the next read; keep what we have.
        if (n - i <= kMaxPendingInput) {
          for (int k = i; k < n; ++k) parser.pending[parser.pendingLength++] = in[k];
        }
        break;
      }
      i = step.next;  // an invalid sequence is dropped up to the byte that broke it
      continue;
    }
    if (IsDigit(c)) {  // Alt+1..Alt+9, Alt+0 stand for F1..F10
      out.Extended(AltDigitScan(c - '0'));
      i += 2;
    } else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
      out.Extended(kAltLetterScan[(c | 0x20) - 'a']);
      i += 2;
    } else {
      out.Key(kEscape);  // Esc, then the next byte on its own
      ++i;
    }
  }
  return out.count;
}

}  // namespace zanthe
