// The helper daemon's status report at start over a fake system root: each
// row prepares the root (and runs the fake daemon for "Running"), then a
// child reports once and its log shows the analytics event, or none.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <filesystem>
#include <fstream>

#include "event_report/utils_event_report.h"
#include "main/app_frame.h"
#include "platform/command/system_root.h"
#include "platform/process_lookup.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

TEST(FrameDaemonStatus, ReportedOnceAsTheDaemonStands) {
  struct Case {
    const char* name;
    bool bundle;
    bool plist;
    bool running;
    const char* status;  // "" for no event
  };
  const Case cases[] = {
      {"no bundle", false, false, false, ""},
      {"bundle, no plist", true, false, false, "BackgroundServcieNotAppend"},
      {"bundle and plist, no process", true, true, false, "ProcessNotRunning"},
      {"fake daemon running", true, true, true, "Running"},
  };
  ASSERT_EQ(platform::FindProcessByName("Ostrell"), 0) << "a helper daemon runs on this machine";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir("daemon-status");
    const std::string root = dir.path() + "/root";
    const std::string app = root + "/Library/Application Support/ScreenShare/Ostrell.app";
    const std::string program = app + "/Contents/MacOS/Ostrell";
    fs::create_directories(root + "/Library/LaunchDaemons");
    if (c.bundle) {
      fs::create_directories(app + "/Contents/MacOS");
      fs::copy_file(FAKE_HELPER_DAEMON, program);
    }
    if (c.plist) std::ofstream(root + "/Library/LaunchDaemons/com.vorta.screenshare.launchdeamon.plist") << "<plist/>";
    pid_t daemon = 0;
    if (c.running) {
      char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
      ASSERT_EQ(::posix_spawn(&daemon, program.c_str(), nullptr, nullptr, argv, environ), 0);
      ASSERT_TRUE(testsupport::WaitFor([] { return platform::FindProcessByName("Ostrell") != 0; }));
    }
    const auto result = testsupport::RunInChild({}, [&] {
      platform::ScopedSystemRoot scoped(root);
      int argc = 1;
      char name[] = "CorvaneClient";
      char* args[] = {name, nullptr};
      QApplication qt(argc, args);
      event::UtilsEventReport report;
      LaunchDeamonStatusReport(report);
      const auto lines = testsupport::GrepOwnLog("report_launchdeamon_status");
      if (c.status[0] == '\0') {
        EXPECT_TRUE(lines.empty());
      } else {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(std::string("\"status\":\"") + c.status + "\""), std::string::npos) << lines[0];
      }
    });
    EXPECT_TRUE(result.Ok()) << result.out << result.err;
    if (daemon > 0) {
      ::kill(daemon, SIGTERM);
      ::waitpid(daemon, nullptr, 0);
    }
  }
}

}  // namespace
