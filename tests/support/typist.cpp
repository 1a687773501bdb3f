#include "support/typist.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace zanthe::testing {

namespace {

constexpr char32_t kWhiteFace = U'\u263B';
constexpr char32_t kBlackFace = U'\u263A';

}  // namespace

void Think() {
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

bool Answer(const TmuxSession& term, const std::string& prompt, const std::string& text) {
  if (!term.WaitFor(prompt)) return false;
  Think();
  term.SendLiteral(text);
  return true;
}

bool Press(const TmuxSession& term, const std::string& prompt, const std::string& keyNames) {
  if (!term.WaitFor(prompt)) return false;
  Think();
  term.SendKeys(keyNames);
  return true;
}

void PressEscape(const TmuxSession& term) {
  term.SendKeys("Escape");
  Think();
}

namespace {

// One SGR mouse report: button code, pane cell, and M for a press or motion, m for a release.
void SendMouseReport(const TmuxSession& term, int button, int row, int col, char end) {
  char report[32];
  std::snprintf(report, sizeof report, "\x1b[<%d;%d;%d%c", button, col, row, end);
  std::string hex;
  for (const char* p = report; *p != '\0'; ++p) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02x ", static_cast<unsigned char>(*p));
    hex += byte;
  }
  term.SendHex(hex);
}

}  // namespace

void Click(const TmuxSession& term, int row, int col) {
  SendMouseReport(term, 0, row, col, 'M');
  SendMouseReport(term, 0, row, col, 'm');
}

void MovePointer(const TmuxSession& term, int row, int col) {
  SendMouseReport(term, 35, row, col, 'M');
}

bool TypeSetup(const TmuxSession& term, const GameSetup& setup) {
  // A capture drops the blanks at the end of a row, so the prompts are matched without theirs.
  const std::string steps[][2] = {
      {"NO. OF BOARD ROWS (3,4,5,6)?", setup.rows},
      {"NO. OF PIECES (", setup.pieces},
      {"ALLOW COMPUTER TO OFFER DRAWS (Y/N)?", setup.draws},
      {"WHITE HOME ROW AT TOP (1) OR BOTTOM (2) OF SCREEN?", setup.homeRow},
      {"DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)?", setup.level}};
  for (const auto& step : steps) {
    if (step[1].empty()) continue;
    if (!Answer(term, step[0], step[1])) return false;
  }
  return true;
}

SeenBoard ReadBoard(const TermScreen& screen, int n, bool whiteAtBottom, int top, int left) {
  // Squares are 5 columns by 3 rows with the piece in the middle; the board's top edge depends
  // on its size.
  static constexpr int kTop[7] = {0, 0, 0, 10, 8, 6, 4};
  SeenBoard board;
  board.n = n;
  for (int r = 1; r <= n; ++r) {
    int shownRow = whiteAtBottom ? n - r + 1 : r;
    for (int c = 1; c <= n; ++c) {
      char32_t ch = screen.At(top + kTop[n] + 3 * (shownRow - 1), left + 28 + 5 * (c - 1) + 2).ch;
      board.cell[r][c] = ch == kWhiteFace ? -1 : ch == kBlackFace ? 1 : 0;
    }
  }
  return board;
}

}  // namespace zanthe::testing
