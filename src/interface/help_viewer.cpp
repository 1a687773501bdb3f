// The help viewer: VORLIN.DOC twenty lines a page in a window over rows 1 to 22. Any key pages on,
// Esc leaves; after the last page the text starts again. The screen under the window is saved
// cell for cell and put back on the way out, whatever happened in between.
#include "interface/help_viewer.h"

#include <cstdio>

#include "game/game_context.h"
#include "interface/colours.h"
#include "interface/sounds.h"
#include "platform/files_not_stored.h"
#include "platform/platform.h"
#include "platform/program_location.h"
#include "platform/text_file.h"

namespace zanthe {

namespace {

constexpr int kTop = 1;
constexpr int kLeft = 1;
constexpr int kHeight = 22;
constexpr int kWidth = 80;
constexpr int kPageLines = kHeight - 2;
constexpr uint8_t kBlock = 219;
constexpr const char* kFileName = "VORLIN.DOC";

struct HelpSettings {
  int foreground = text_colour::kBrightWhite;
  int background = text_colour::kCyan;
};

#ifndef ZANTHE_DATA_DIR
#define ZANTHE_DATA_DIR ""
#endif
#ifndef ZANTHE_SOURCE_DIR
#define ZANTHE_SOURCE_DIR ""
#endif

// The viewer's own state, for the whole run: its colours, the screen under its window (one
// window at a time: F5 is off while it is open), and where the file is looked for after the
// current directory (the data directory beside the program, null until found at the first
// look; the compiled-in data directory; the source tree). Set before the game starts by tests
// and kept over the game's reset of its context, which is why it is not part of it.
struct HelpViewer {
  HelpSettings settings;
  Cell savedWindow[kHeight * kWidth];
  const char* fallbackDirs[3] = {nullptr, ZANTHE_DATA_DIR, ZANTHE_SOURCE_DIR};
  bool besideProgramSet = false;
};
HelpViewer viewer;

// The current directory first; then the installation's data directory and the source tree, so
// that the instructions are found wherever the game was started. Only a regular file counts: a
// directory or a FIFO of that name is passed over. `looked` lists the places tried.
bool OpenHelpFile(TextFile& file, Text<1024>& looked) {
  looked.Clear();
  looked.Add("the current directory");
  if (OpenForRead(file, kFileName) == OpenResult::kOpened) return true;
  if (!viewer.besideProgramSet) viewer.fallbackDirs[0] = DataDirectoryBesideProgram();
  for (const char* dir : viewer.fallbackDirs) {
    if (dir == nullptr || dir[0] == '\0') continue;
    char path[512];
    int n = std::snprintf(path, sizeof path, "%s/%s", dir, kFileName);
    if (n <= 0 || n >= static_cast<int>(sizeof path)) continue;
    looked.Add(", ").Add(dir);
    if (OpenForRead(file, path) == OpenResult::kOpened) return true;
  }
  return false;
}

void OpenWindow(int foreground, int background) {
  SaveScreenRect(kTop, kLeft, kTop + kHeight - 1, kLeft + kWidth - 1, viewer.savedWindow);
  SetColour(foreground, background);
  for (int r = kTop; r < kTop + kHeight; ++r) {
    MoveCursor(r, kLeft);
    WriteBlanks(kWidth);
  }
}

void CloseWindow() {
  RestoreScreenRect(kTop, kLeft, kTop + kHeight - 1, kLeft + kWidth - 1, viewer.savedWindow);
}

// The text centred in a bar of solid blocks as wide as the window.
void DrawBar(std::string_view text, int row, int col) {
  if (ctx.settings.colourDisplay) {
    SetColour(text_colour::kRed, text_colour::kGrey);
  } else {
    SetColour(text_colour::kBrightWhite, text_colour::kBlack);
  }
  Text<kWidth> bar;
  bar.AddRepeated(kBlock, (kWidth - static_cast<int>(text.size())) / 2).Add(text);
  bar.AddRepeated(kBlock, kWidth - bar.size());
  MoveCursor(row, col);
  Write(bar);
  SetColour(text_colour::kGrey, text_colour::kBlack);
}

// Waits for a key, the clocks running meanwhile; true for Esc.
bool WaitForPageKey() {
  DiscardKeys();
  for (;;) {
    KeyPress key = PollKey();
    if (!key.Empty()) return key.Is(static_cast<char>(kEsc));
    IdleWait();
  }
}

enum class PageEnd { kEsc, kFileEnded };

// Shows pages from the open file until Esc or the end of the file.
PageEnd ShowPages(TextFile& file, int& pagesShown) {
  for (;;) {
    if (AtEnd(file)) return PageEnd::kFileEnded;
    ++pagesShown;
    SetColour(viewer.settings.foreground, viewer.settings.background);
    for (int i = 1; i <= kPageLines; ++i) {
      Text<256> line;
      if (!ReadLine(file, line)) line.Clear();
      line.Truncate(kWidth);
      MoveCursor(kTop + i, kLeft);
      Write(line);
      WriteBlanks(kWidth - line.size());
    }
    SetColour(text_colour::kGrey, text_colour::kBlack);
    if (WaitForPageKey()) return PageEnd::kEsc;
    Beep(kLowTone, kHalfTick);
  }
}

}  // namespace

void SetHelpDirectories(const char* installed, const char* source) {
  viewer.fallbackDirs[0] = nullptr;
  viewer.besideProgramSet = true;
  viewer.fallbackDirs[1] = installed;
  viewer.fallbackDirs[2] = source;
}

void ShowHelp(bool& settingsReady) {
  if (!settingsReady) {
    viewer.settings = ctx.settings.colourDisplay
                          ? HelpSettings{text_colour::kBrightWhite, text_colour::kCyan}
                          : HelpSettings{text_colour::kBlack, text_colour::kGrey};
    settingsReady = true;
  }
  OpenWindow(viewer.settings.foreground, viewer.settings.background);
  DrawBar("INSTRUCTIONS", kTop, kLeft);
  DrawBar("HIT SPACE BAR TO SCROLL, ESC TO EXIT", kTop + kHeight - 1, kLeft);

  TextFile file;
  int pagesShown = 0;
  Text<1024> looked;
  bool found = false;
  while (OpenHelpFile(file, looked)) {
    found = true;
    Beep(kAlarmTone, kHalfTick);
    PageEnd end = ShowPages(file, pagesShown);
    // At the end of a file that showed a page the text starts again from the top.
    if (end != PageEnd::kFileEnded || pagesShown == 0) break;
    Close(file);
  }

  if (!found)
    LogLine("zanthe: no help file %s in %.*s", kFileName, looked.size(), looked.view().data());
  CloseWindow();
  Beep(kAlarmTone, kHalfTick);
  Close(file);
  SetColour(text_colour::kGrey, text_colour::kBlack);
}

}  // namespace zanthe
