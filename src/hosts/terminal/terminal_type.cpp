/*
 * Loads the terminfo entry for TERM, reads two capabilities from it and frees it again, leaving no
 * current terminal behind.
 */
#include "hosts/terminal/terminal_type.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

namespace zanthe {

bool TerminalTypeUsable(std::string& error) {
  const char* term = std::getenv("TERM");
  const std::string name = term != nullptr && term[0] != '\0' ? term : "unset";
  int status = 0;
  // Given a status pointer, setupterm returns an error; with null it would print a message and end
  // the process.
  if (term == nullptr || term[0] == '\0' || setupterm(nullptr, 1, &status) != OK) {
    error = "cannot drive this terminal (TERM=" + name + "): its type is unknown";
    return false;
  }
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool placesCursor = cup != nullptr && cup != reinterpret_cast<char*>(-1) &&
                            tigetflag(const_cast<char*>("hc")) <= 0;
  del_curterm(cur_term);
  cur_term = nullptr;
  if (!placesCursor) {
    error = "TERM=" + name +
            " cannot place the cursor; the game needs a terminal that can, such as xterm";
    return false;
  }
  return true;
}

}  // namespace zanthe
