/*
 * Runs the program against a virtual clock and a list of scripted steps instead of a real
 * terminal. The program's poll and idle calls both go through Advance, which queues a step's input
 * once its condition has held for its delay; poll then hands the queue out one event at a time.
 * The clock moves when the program reads it or idles, so long waits take no real time. Steps fire
 * strictly in the order they were added. A call to exit, an overrun of the time limit and a
 * spinning program all leave through a ScriptedExit exception.
 */
#include "support/scripted_host.h"

#include <cmath>
#include <cstdio>

#include "match/main_loop.h"
#include "platform/platform.h"

namespace zanthe {

namespace {

// The callbacks below get no host argument and find the current one here. MakeHost sets it, so one
// host at a time is listening.
ScriptedHost* active = nullptr;

double NowFn() {
  return active->HostNowImpl();
}
double MidnightFn() {
  return active->Now();
}  // the virtual clock counts from midnight
bool PollFn(HostInput& in) {
  return active->HostPollImpl(in);
}
void IdleFn(double s) {
  active->HostIdleImpl(s);
}
uint64_t* generationCounter = nullptr;
bool* colourPresentedFlag = nullptr;
void PresentFn(const ScreenImage& image, bool changed) {
  // A repaint that changed nothing leaves the counter alone, so it does not make a waiting step
  // look at its condition again.
  if (changed && generationCounter != nullptr) ++*generationCounter;
  if (image.colourMode && colourPresentedFlag != nullptr) *colourPresentedFlag = true;
}
void SoundFn(double f, double s) {
  active->HostSoundImpl(f, s);
}
bool pointerAvailable = true;
bool* pointerShownFlag = nullptr;
bool MouseStartFn() {
  return pointerAvailable;
}
void MousePointerFn(bool shown) {
  if (pointerShownFlag != nullptr) *pointerShownFlag = shown;
}
// A test may write state files itself after its run has ended: no host is listening then.
void FileStoredFn(const char* name) {
  if (active != nullptr) active->HostFileStoredImpl(name);
}
void ExitFn(int code) {
  // Throwing unwinds the program back to the caller, normally Run, instead of ending the test
  // process.
  throw ScriptedExit{code, false};
}

}  // namespace

ScriptedHost::ScriptedHost(ScriptedOptions options)
    : options_(options), clock_(options.startOfDay), start_(options.startOfDay) {}

ScriptedHost::~ScriptedHost() {
  // A newer host may have taken over already; it must stay connected.
  if (active == this) active = nullptr;
}

ScriptedHost& ScriptedHost::When(Condition condition, double delay, std::vector<HostInput> inputs) {
  Step s;
  s.condition = std::move(condition);
  s.delay = delay;
  s.inputs = std::move(inputs);
  steps_.push_back(std::move(s));
  return *this;
}

// The time counts from the start of the run, not from the previous step: with a start at 36000,
// At(5) is due at 36005. An earlier step that is still waiting holds it back. The timed mark makes
// Advance test the condition even when the screen stands still, and lets NextDue see the moment
// coming.
ScriptedHost& ScriptedHost::At(double seconds, std::vector<HostInput> inputs) {
  double due = start_ + seconds;
  When([this, due] { return clock_ >= due; }, 0, std::move(inputs));
  steps_.back().timed = true;
  steps_.back().at = due;
  return *this;
}

ScriptedHost& ScriptedHost::OnScreen(const std::string& text, std::vector<HostInput> inputs,
                                     double delay) {
  return When([this, text] { return ScreenShows(text); }, delay, std::move(inputs));
}

ScriptedHost& ScriptedHost::OnText(int row, int col, const std::string& text,
                                   std::vector<HostInput> inputs, double delay) {
  return When(
      [this, row, col, text] { return Text(row, col, static_cast<int>(text.size())) == text; },
      delay, std::move(inputs));
}

ScriptedHost& ScriptedHost::OnTone(double frequency, std::vector<HostInput> inputs, double delay) {
  return When(
      [this, frequency] {
        // Only tones heard since the previous step was completed count, so an old beep cannot set
        // off a later step.
        for (size_t i = toneMark_; i < tones_.size(); ++i)
          if (std::fabs(tones_[i].frequency - frequency) < 0.5) return true;
        return false;
      },
      delay, std::move(inputs));
}

ScriptedHost& ScriptedHost::Check(Condition condition, std::function<void()> action) {
  Step s;
  s.condition = std::move(condition);
  s.action = std::move(action);
  steps_.push_back(std::move(s));
  return *this;
}

Host ScriptedHost::MakeHost() {
  active = this;
  pointerAvailable = options_.mouse;
  pointerShownFlag = &pointerShown_;
  generationCounter = &generation_;
  colourPresentedFlag = &colourPresented_;
  Host host;
  host.now = NowFn;
  host.secondsSinceMidnight = MidnightFn;
  host.poll = PollFn;
  host.idle = IdleFn;
  host.present = PresentFn;
  host.sound = SoundFn;
  host.mouseStart = MouseStartFn;
  host.mousePointer = MousePointerFn;
  host.fileStored = FileStoredFn;
  host.exit = ExitFn;
  host.monochrome = !options_.colour;
  return host;
}

void ScriptedHost::Attach(const std::string& commandLine) {
  PlatformStart(MakeHost(), commandLine);
}

int ScriptedHost::Run(const std::string& commandLine) {
  Host host = MakeHost();
  running_ = true;
  int code = -1;
  try {
    Main(host, commandLine);
  } catch (const ScriptedExit& e) {
    // Gives -2 for a program that spun and -1 for one that ran out of time; a condition that
    // throws a timed-out ScriptedExit itself also ends as -1. Otherwise the result is the
    // program's own exit code.
    code = e.spinning ? -2 : e.timedOut ? -1 : e.code;
  }
  running_ = false;
  return code;
}

// True once the last step has queued its input, even if the program has not polled that input yet.
bool ScriptedHost::ScriptDone() const {
  return current_ >= steps_.size();
}

double ScriptedHost::HostNowImpl() {
  // Each reading costs a little time, so with a positive quantum a loop that only watches the
  // clock still reaches its deadline or the time limit.
  clock_ += options_.readQuantum;
  if (clock_ - start_ > options_.timeLimit) throw ScriptedExit{-1, true};
  return clock_;
}

// Several steps can pass in one call when their conditions already hold. A condition on anything
// but the screen or tones, such as a value in ctx, is noticed only at the next change of those,
// unless the step is timed.
void ScriptedHost::Advance() {
  while (current_ < steps_.size()) {
    Step& s = steps_[current_];
    // A condition is looked at again only when the screen or the tones changed since.
    uint64_t seen = generation_ + tones_.size();
    if (s.timed || seen != s.seenGeneration) {
      s.seenGeneration = seen;
      bool holds = s.condition();
      if (!holds) {
        s.triggered = false;  // it must hold for the whole delay
        return;
      }
      if (!s.triggered) {
        s.triggered = true;
        s.due = clock_ + s.delay;
      }
    }
    // A condition first seen to hold at 100 with a delay of 2 fires at the first call from 102 on.
    // While nothing changes, the step stays triggered without a new test.
    if (!s.triggered || clock_ < s.due) return;
    for (const HostInput& in : s.inputs) pending_.push_back(in);
    if (s.action) s.action();
    ++current_;
    toneMark_ = tones_.size();
  }
}

// The report is stored and printed before the throw, because Run passes on nothing but the code
// -2.
void ScriptedHost::StopSpinning(const char* what) {
  spinReport_ = std::string(what) + " at virtual time " + std::to_string(Elapsed()) +
                " s, with the screen:\n" + Dump();
  std::fprintf(stderr, "scripted host: %s", spinReport_.c_str());
  throw ScriptedExit{-2, false, true};
}

bool ScriptedHost::HostPollImpl(HostInput& input) {
  Advance();
  const uint64_t seen = generation_ + tones_.size();
  // A new screen or tone counts as progress and restarts the count, as an idle wait does; handing
  // out input does not.
  if (seen != pollGeneration_) {
    pollGeneration_ = seen;
    pollsWithoutIdle_ = 0;
  } else if (++pollsWithoutIdle_ > options_.pollLimit) {
    StopSpinning("input was polled over and over without an idle wait");
  }
  if (pending_.empty()) return false;
  zeroIdles_ = 0;
  input = pending_.front();
  pending_.erase(pending_.begin());
  return true;
}

// The moment the current step could fire by time alone. 1e300 means that none is known, so it
// never shortens a wait.
double ScriptedHost::NextDue() const {
  if (current_ >= steps_.size()) return 1e300;
  const Step& s = steps_[current_];
  if (s.triggered) return s.due;
  if (s.timed) return s.at;
  return 1e300;
}

void ScriptedHost::HostIdleImpl(double seconds) {
  ++idleCalls_;
  pollsWithoutIdle_ = 0;
  if (seconds > 0) {
    zeroIdles_ = 0;
  } else if (++zeroIdles_ > options_.zeroIdleLimit) {
    StopSpinning("the program idled without waiting, over and over");
  }
  // The user sees the screen as it is now: a step it starts bounds the wait, and input that is
  // due ends the wait at once, as a terminal's does.
  Advance();
  // Returns without moving the clock, so the program can poll the input at the very time it became
  // due.
  if (!pending_.empty()) return;
  double target = clock_ + seconds;
  double due = NextDue();
  // At 100, an idle of 5 seconds with a step due at 102 stops at 102; that step then fires in the
  // next poll or idle.
  if (due < target && due > clock_) target = due;
  clock_ = target;
  if (clock_ - start_ > options_.timeLimit) throw ScriptedExit{-1, true};
}

void ScriptedHost::HostFileStoredImpl(const char* name) {
  // Keeps the first kStoredKept names in fixed slots and drops later ones, so a long run cannot
  // grow the list.
  if (storedCount_ == kStoredKept) return;
  std::snprintf(storedFiles_[storedCount_++], sizeof storedFiles_[0], "%s", name);
}

std::vector<std::string> ScriptedHost::StoredFiles() const {
  return std::vector<std::string>(storedFiles_, storedFiles_ + storedCount_);
}

void ScriptedHost::HostSoundImpl(double frequency, double seconds) {
  ++generation_;
  tones_.push_back(ToneRecord{frequency, seconds, clock_});
}

const ScreenImage& ScriptedHost::Screen() const {
  return ScreenState();
}

std::string ScriptedHost::Row(int row) const {
  const ScreenImage& s = ScreenState();
  std::string out;
  for (int c = 0; c < kScreenCols; ++c) out.push_back(static_cast<char>(s.cells[row - 1][c].ch));
  return out;
}

// Row and column count from 1. A stretch that runs past the right edge comes back shorter, so
// OnText cannot match a text that does not fit.
std::string ScriptedHost::Text(int row, int col, int length) const {
  return Row(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(length));
}

// The text must stand within a single row; one that wraps onto the next is not found.
bool ScriptedHost::ScreenShows(const std::string& text) const {
  for (int r = 1; r <= kScreenRows; ++r)
    if (Row(r).find(text) != std::string::npos) return true;
  return false;
}

Cell ScriptedHost::At(int row, int col) const {
  return ScreenState().cells[row - 1][col - 1];
}

std::string ScriptedHost::Dump() const {
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    std::string row = Row(r);
    for (char& c : row)
      if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    char label[8];
    std::snprintf(label, sizeof label, "%2d|", r);
    out += label + row + "|\n";
  }
  return out;
}

std::vector<HostInput> ScriptedHost::Keys(const std::string& text) {
  std::vector<HostInput> v;
  for (char c : text) v.push_back(Key(c));
  return v;
}

HostInput ScriptedHost::Key(char c) {
  HostInput in;
  in.kind = HostInput::kKey;
  in.ch = static_cast<uint8_t>(c);
  return in;
}

// A zero character marks a key that is known by its scan code alone.
HostInput ScriptedHost::Extended(uint8_t scan) {
  HostInput in;
  in.kind = HostInput::kKey;
  in.ch = 0;
  in.scan = scan;
  return in;
}

HostInput ScriptedHost::FKey(int n) {
  // Gives 59 for F1 and 61 for F3; the run of consecutive codes ends with F10 at 68.
  return Extended(static_cast<uint8_t>(58 + n));
}

HostInput ScriptedHost::Press(int row, int col, uint8_t buttons) {
  HostInput in;
  in.kind = HostInput::kMouse;
  in.buttons = buttons;
  in.row = static_cast<uint8_t>(row);
  in.col = static_cast<uint8_t>(col);
  return in;
}

HostInput ScriptedHost::MoveTo(int row, int col, uint8_t buttons) {
  HostInput in = Press(row, col, buttons);
  in.motion = true;
  return in;
}

HostInput ScriptedHost::Release(int row, int col) {
  return Press(row, col, 0);
}

// Press and release are separate events, so the program needs two polls to see the whole click.
std::vector<HostInput> ScriptedHost::Click(int row, int col) {
  return {Press(row, col), Release(row, col)};
}

HostInput ScriptedHost::HangUp() {
  HostInput in;
  in.kind = HostInput::kHangUp;
  return in;
}

HostInput ScriptedHost::Interrupt() {
  HostInput in;
  in.kind = HostInput::kInterrupt;
  return in;
}

}  // namespace zanthe
