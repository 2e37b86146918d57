// A connection whose X server goes away fails its later calls; the process
// goes on (Xlib's default would end it).
#include <gtest/gtest.h>
// After gtest: Xlib defines None as a macro.
#include <X11/Xlib.h>

#include "platform/x11/error_trap.h"
#include "testsupport/child_process.h"
#include "x11rig/xvfb_environment.h"

namespace {

TEST(X11Connection, ALostServerDoesNotEndTheProcess) {
  const auto result = testsupport::RunInChild({}, [] {
    x11rig::XvfbEnvironment server;  // a server of the child's own
    server.SetUp();
    Display* display = platform::x11::OpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    XSync(display, False);
    server.TearDown();
    XSync(display, False);  // the server is gone: Xlib reports the loss here
    XCloseDisplay(display);
  });
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n" << result.err;
}

// Qt's xcb plug-in puts Xlib's default handler back when it starts, after the
// handlers were first installed; a display opened later still survives.
TEST(X11Connection, ALostServerDoesNotEndTheProcessAfterTheHandlerWasReset) {
  const auto result = testsupport::RunInChild({}, [] {
    x11rig::XvfbEnvironment server;
    server.SetUp();
    platform::x11::InstallErrorHandler();
    XSetIOErrorHandler(nullptr);
    Display* display = platform::x11::OpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    XSync(display, False);
    server.TearDown();
    XCloseDisplay(display);  // what a global's destructor does at exit
  });
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n" << result.err;
}

}  // namespace
