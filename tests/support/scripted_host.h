// The scripted host: runs the real program on a virtual clock with scripted input, for tests.
//
// The clock moves only when the program reads it or waits, so a 600-second wait takes
// milliseconds and every run is deterministic. Input comes from a script of steps: each step
// waits for a condition (a virtual time, a text on the screen, a tone), then a delay, then
// delivers its keys or mouse actions. The screen, the tones queued and the pointer are readable.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"

namespace zanthe {

struct ScriptedOptions {
  double startOfDay = 10 * 3600.0;  // virtual time of day at start
  double readQuantum = 0.0002;      // the clock moves this much on every read
  bool colour = true;               // the host shows colour (false: monochrome)
  bool mouse = true;                // the terminal offers a pointer
  double timeLimit = 20000.0;       // virtual seconds before the run is stopped as stuck
  // A run is stopped as spinning after `zeroIdleLimit` idle calls in a row that asked for no
  // wait at all, or `pollLimit` input polls with no idle call while neither the screen nor the
  // tones changed: on a real terminal either keeps a core busy while nothing happens.
  int zeroIdleLimit = 100;
  int pollLimit = 20000;
};

struct ToneRecord {
  double frequency;
  double seconds;
  double queuedAt;
};

// Thrown by the scripted host's exit (and when a run is stuck) to end the run; the game code
// itself never throws or catches.
struct ScriptedExit {
  int code;
  bool timedOut;
  bool spinning = false;  // a waiting loop kept polling without ever letting the host idle
};

class ScriptedHost {
 public:
  using Condition = std::function<bool()>;

  explicit ScriptedHost(ScriptedOptions options = {});
  ~ScriptedHost();
  ScriptedHost(const ScriptedHost&) = delete;
  ScriptedHost& operator=(const ScriptedHost&) = delete;

  // ---- Script
  // After `condition` first holds (checked whenever the program collects input) and `delay`
  // virtual seconds more, delivers `inputs`. Steps run one after the other.
  ScriptedHost& When(Condition condition, double delay, std::vector<HostInput> inputs);
  ScriptedHost& At(double seconds, std::vector<HostInput> inputs);  // seconds from the start
  // Types `keys` once the screen shows `text` (anywhere) and the program had time to ask.
  ScriptedHost& OnScreen(const std::string& text, std::vector<HostInput> inputs,
                         double delay = 0.3);
  // Types `inputs` once the screen shows `text` at (row, col).
  ScriptedHost& OnText(int row, int col, const std::string& text, std::vector<HostInput> inputs,
                       double delay = 0.3);
  // Types `inputs` once a tone of `frequency` was queued after the previous step.
  ScriptedHost& OnTone(double frequency, std::vector<HostInput> inputs, double delay = 0.2);
  // Runs `action` (for checks in the middle of a run) when the condition holds.
  ScriptedHost& Check(Condition condition, std::function<void()> action);

  // ---- Running
  // Runs the program with this command line until it exits; returns the exit code, -1 when
  // the virtual time limit was reached, or -2 when a waiting loop spun (see zeroIdleLimit).
  int Run(const std::string& commandLine);
  // Binds the platform layer to this host without starting the program, for tests of the layer
  // itself.
  void Attach(const std::string& commandLine = "");
  bool ScriptDone() const;

  // ---- Observing
  std::string Row(int row) const;  // the 80 characters of a row as code-page-437 bytes
  std::string Text(int row, int col, int length) const;
  bool ScreenShows(const std::string& text) const;
  Cell At(int row, int col) const;
  const ScreenImage& Screen() const;
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  // The first state files the host was told were stored (written or deleted), in order.
  std::vector<std::string> StoredFiles() const;
  double Now() const { return clock_; }
  double Elapsed() const { return clock_ - start_; }
  bool PointerShown() const { return pointerShown_; }
  // How many times the program let the host idle.
  int IdleCalls() const { return idleCalls_; }
  // Whether any frame handed to the host was to be drawn in colour.
  bool PresentedInColour() const { return colourPresented_; }
  // Why the run was stopped as spinning (empty when it was not).
  const std::string& SpinReport() const { return spinReport_; }
  std::string Dump() const;  // the whole screen as text, for failure messages

  // ---- Input helpers
  static std::vector<HostInput> Keys(const std::string& text);
  static HostInput Key(char c);
  static HostInput Extended(uint8_t scan);
  static HostInput FKey(int n);  // F1..F10
  static HostInput Press(int row, int col, uint8_t buttons = 1);
  static HostInput MoveTo(int row, int col, uint8_t buttons = 0);
  static HostInput Release(int row, int col);
  static std::vector<HostInput> Click(int row, int col);
  static HostInput HangUp();
  static HostInput Interrupt();

  // Host functions (public for the C-style callbacks).
  double HostNowImpl();
  bool HostPollImpl(HostInput& input);
  void HostIdleImpl(double seconds);
  void HostSoundImpl(double frequency, double seconds);
  void HostFileStoredImpl(const char* name);

 private:
  struct Step {
    Condition condition;
    double delay = 0;
    std::vector<HostInput> inputs;
    std::function<void()> action;
    bool triggered = false;
    bool timed = false;
    double at = 0;  // a timed step: when it is due
    double due = 0;
    uint64_t seenGeneration = ~0ull;
  };
  Host MakeHost();
  void Advance();  // checks the current step
  double NextDue() const;

  ScriptedOptions options_;
  double clock_;
  double start_;
  std::vector<Step> steps_;
  size_t current_ = 0;
  size_t toneMark_ = 0;  // tones queued before the current step was armed
  std::vector<HostInput> pending_;
  std::vector<ToneRecord> tones_;
  // Kept without allocating: the unattended runs count every allocation while the game plays.
  static constexpr int kStoredKept = 16;
  char storedFiles_[kStoredKept][16] = {};
  int storedCount_ = 0;
  bool pointerShown_ = false;
  bool colourPresented_ = false;
  uint64_t generation_ = 0;  // counts screen changes and tones
  bool running_ = false;
  int idleCalls_ = 0;
  int zeroIdles_ = 0;         // idle calls in a row that did not wait
  int pollsWithoutIdle_ = 0;  // polls since the last idle call or change of screen or tones
  uint64_t pollGeneration_ = 0;
  std::string spinReport_;
  [[noreturn]] void StopSpinning(const char* what);
};

}  // namespace zanthe
