// A real terminal for end-to-end tests: the game binary in a tmux session of a given size.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace zanthe::testing {

class TmuxSession {
 public:
  // Starts `command` in a new detached session in `directory`, with XDG_STATE_HOME inside it so
  // that the game's log stays there. After the command ends the pane shows "EXITED=<status>" so
  // tests can see how it left.
  TmuxSession(const std::string& command, const std::string& directory, int cols = 80,
              int rows = 25, const std::string& environment = "");
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  static bool Available();
  // The pane as text.
  std::string Capture() const;
  // The pane with the escape sequences of its colours and every cell of each row (trailing
  // blanks included), as TermScreen reads it.
  std::string CaptureStyled() const;
  // Waits until the pane shows `text`; false after `timeout`.
  bool WaitFor(const std::string& text,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // Waits until `holds` is true of a capture (Capture, or CaptureStyled); false after `timeout`.
  bool WaitUntil(const std::function<bool(const std::string&)>& holds,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  bool WaitUntilStyled(const std::function<bool(const std::string&)>& holds,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // A tmux format evaluated for the pane, e.g. "#{mouse_any_flag}".
  std::string Display(const std::string& format) const;
  void SendKeys(const std::string& keys) const;     // tmux key names, e.g. "F1" or "Escape"
  void SendLiteral(const std::string& text) const;  // characters as typed
  void SendHex(const std::string& bytes) const;     // raw bytes
  void Resize(int cols, int rows) const;
  void Kill() const;
  const std::string& name() const { return name_; }

 private:
  std::string CapturePane(const std::string& options) const;
  bool WaitUntilCaptured(const std::function<bool(const std::string&)>& holds,
                         std::chrono::milliseconds timeout, const std::string& options) const;

  std::string name_;
};

// Runs a shell command and returns what it printed.
std::string Shell(const std::string& command);

}  // namespace zanthe::testing
