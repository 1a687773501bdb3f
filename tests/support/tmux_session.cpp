/*
 * Drives a program in a private tmux server by building command lines and running them through
 * Shell, which hands back what they print. The constructor picks a name that doubles as the
 * server's socket, and the later calls reach the same pane by repeating that name. Waiting is
 * polling: the public waits end in WaitUntilCaptured, which captures the pane afresh until a
 * predicate accepts it.
 */
#include "support/tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace zanthe::testing {

namespace {

// Nothing expands between single quotes, so only a quote itself needs care: it closes the string,
// adds an escaped quote and reopens, turning it's into 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

std::atomic<int> counter{0};

}  // namespace

std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // Waits for the command to end. Its status is dropped, so callers judge by the output alone.
  pclose(p);
  return out;
}

bool TmuxSession::Available() {
  return Shell("command -v tmux >/dev/null 2>&1 && echo yes") == "yes\n";
}

TmuxSession::TmuxSession(const std::string& command, const std::string& directory, int cols,
                         int rows, const std::string& environment) {
  // The process id separates test programs running side by side, the counter the sessions within
  // one.
  name_ = "zanthe-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  // The game's log goes to the test's directory, never to the user's own.
  std::string inner = "export XDG_STATE_HOME=" + Quote(directory + "/.state") + "; " + environment +
                      " " + command + "; echo EXITED=$?; sleep 600";
  // The directory inside `inner` is quoted twice, once for each shell that reads it. The empty
  // configuration keeps the user's tmux settings out, and turning the status line off gives its
  // row back to the pane. The closing sleep holds the pane open so that the exit line can still be
  // captured.
  Shell("tmux -L " + name_ + " -f /dev/null new-session -d -s main -x " + std::to_string(cols) +
        " -y " + std::to_string(rows) + " -c " + Quote(directory) + " " + Quote(inner) +
        " 2>&1; tmux -L " + name_ + " set-option -g status off 2>&1");
}

TmuxSession::~TmuxSession() {
  Shell("tmux -L " + name_ + " kill-server 2>/dev/null");
}

std::string TmuxSession::CapturePane(const std::string& options) const {
  // `options` is joined straight to -t, so a non-empty value must end in a space.
  return Shell("tmux -L " + name_ + " capture-pane -p " + options + "-t main 2>/dev/null");
}

std::string TmuxSession::Capture() const {
  return CapturePane("");
}

std::string TmuxSession::CaptureStyled() const {
  return CapturePane("-e -N ");
}

bool TmuxSession::WaitFor(const std::string& text, std::chrono::milliseconds timeout) const {
  return WaitUntil([&](const std::string& c) { return c.find(text) != std::string::npos; },
                   timeout);
}

bool TmuxSession::WaitUntil(const std::function<bool(const std::string&)>& holds,
                            std::chrono::milliseconds timeout) const {
  return WaitUntilCaptured(holds, timeout, "");
}

bool TmuxSession::WaitUntilStyled(const std::function<bool(const std::string&)>& holds,
                                  std::chrono::milliseconds timeout) const {
  return WaitUntilCaptured(holds, timeout, "-e -N ");
}

bool TmuxSession::WaitUntilCaptured(const std::function<bool(const std::string&)>& holds,
                                    std::chrono::milliseconds timeout,
                                    const std::string& options) const {
  auto end = std::chrono::steady_clock::now() + timeout;
  // The deadline is tested only between captures: a zero timeout fails without looking, and a slow
  // capture can overrun it.
  while (std::chrono::steady_clock::now() < end) {
    if (holds(CapturePane(options))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string TmuxSession::Display(const std::string& format) const {
  std::string out = Shell("tmux -L " + name_ + " display-message -p -t main " + Quote(format));
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void TmuxSession::SendKeys(const std::string& keys) const {
  // Unquoted, so the shell splits "Down Enter" into two keys.
  Shell("tmux -L " + name_ + " send-keys -t main " + keys);
}

void TmuxSession::SendLiteral(const std::string& text) const {
  Shell("tmux -L " + name_ + " send-keys -t main -l " + Quote(text));
}

void TmuxSession::SendHex(const std::string& bytes) const {
  Shell("tmux -L " + name_ + " send-keys -t main -H " + bytes);
}

void TmuxSession::Resize(int cols, int rows) const {
  Shell("tmux -L " + name_ + " resize-window -t main -x " + std::to_string(cols) + " -y " +
        std::to_string(rows));
}

void TmuxSession::Kill() const {
  Shell("tmux -L " + name_ + " kill-server 2>/dev/null");
}

}  // namespace zanthe::testing
