// X errors under the window: Xlib's own handler would end the program; caught, each is one line
// in the log (up to a limit) and the connection goes on working.
#include <gtest/gtest.h>

#include <string>

#include "hosts/window/window_x_errors.h"
#include "support/x_session.h"

// Last: its macros (None, Bool, Status) would clash with names in the headers above.
#include <X11/Xlib.h>

namespace zanthe {
namespace {

TEST(WindowXErrorsTest, AnXErrorIsLoggedInOneLineAndTheProgramAndItsConnectionGoOn) {
  if (!testing::Installed("Xvfb")) GTEST_SKIP() << "Xvfb missing";
  testing::VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "no virtual X server started";
  // A loaded machine may keep the server from answering at once.
  Display* x = nullptr;
  testing::WaitUntil([&] { return (x = XOpenDisplay(display.name().c_str())) != nullptr; }, 5000);
  ASSERT_NE(x, nullptr);
  CatchXErrors(nullptr);
  const int before = XErrorsCaught();
  const Window missing = 0x3FFFFFF;  // no window of this client or any other

  ::testing::internal::CaptureStderr();
  XMapWindow(x, missing);
  XSync(x, False);
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(XErrorsCaught(), before + 1);
  EXPECT_NE(said.find("zanthe: X error ignored: BadWindow"), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
  XWindowAttributes root{};
  EXPECT_NE(XGetWindowAttributes(x, DefaultRootWindow(x), &root), 0) << "the connection works";
  EXPECT_GT(root.width, 0);

  // A display that keeps refusing does not fill the log.
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 40; ++i) XMapWindow(x, missing);
  XSync(x, False);
  said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(XErrorsCaught(), before + 41);
  int lines = 0;
  for (const char c : said) lines += c == '\n';
  EXPECT_EQ(lines, 19) << said;  // 20 in all, the first one above
  EXPECT_NE(said.find("further X errors are not logged\n"), std::string::npos) << said;
  XCloseDisplay(x);
}

}  // namespace
}  // namespace zanthe
