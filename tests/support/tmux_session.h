// A real terminal for end-to-end tests: the game binary in a tmux session of a given size.
#pragma once

#include <chrono>
#include <string>

namespace zanthe::testing {

class TmuxSession {
 public:
  // Starts `command` in a new detached session in `directory`. After the command ends the pane
  // shows "EXITED=<status>" so tests can see how it left.
  TmuxSession(const std::string& command, const std::string& directory, int cols = 80,
              int rows = 25, const std::string& environment = "");
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  static bool Available();
  std::string Capture(bool withEscapes = false) const;
  // Waits until the pane shows `text`; false after `timeout`.
  bool WaitFor(const std::string& text,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  void SendKeys(const std::string& keys) const;     // tmux key names, e.g. "F1" or "Escape"
  void SendLiteral(const std::string& text) const;  // characters as typed
  void SendHex(const std::string& bytes) const;     // raw bytes
  void Resize(int cols, int rows) const;
  void Kill() const;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// Runs a shell command and returns what it printed.
std::string Shell(const std::string& command);

}  // namespace zanthe::testing
