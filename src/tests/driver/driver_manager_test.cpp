// The driver coordinator over the driver managers' fake computer and the fake
// helper daemon; each case in a process of its own, as the coordinator and
// the managers are process-wide.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "driver_machine.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "utils/driver_manager/driver_manager.h"

namespace {

using driver_test::Machine;
using driver_test::MachineState;
using platform::SystemExtensionRequestKind;
using utils::DriverManager;
namespace fs = std::filesystem;

bool EndsWith(const std::string& line, const std::string& tail) {
  return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

// Lines of the coordinator whose message is exactly the text; level "I", "T",
// "W" or any.
size_t Lines(const std::string& text, const std::string& level = "") {
  size_t n = 0;
  for (const auto& line : testsupport::GrepOwnLog(text)) {
    if (!EndsWith(line, "] " + text)) continue;
    if (!level.empty() && line.find("[" + level + "]") == std::string::npos) continue;
    ++n;
  }
  return n;
}

void InChild(const std::function<void()>& body, std::map<std::string, std::optional<std::string>> env = {}) {
  const auto r = testsupport::RunInChild(env, body);
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

DriverManager* Mgr() { return DriverManager::GetInstance(); }

const char* const kAllCurrent =
    "should_update_audio_driver = false, should_update_dal_driver = false, should_update_deamon_app = false";

TEST(DriverManagerTest, SecondStartWhileTheFirstRunsIsRefused) {
  struct Case {
    const char* name;
    std::function<void()> start;
    const char* start_line;  // nullptr: the start logs nothing
    std::function<bool()> done;
  };
  const Case cases[] = {
      {"root", [] { Mgr()->InstallRootDriver(); }, "InstallRootDriver", [] { return Mgr()->RootDriverIsReady(); }},
      {"camera", [] { Mgr()->InstallCameraDriver(); }, "Install Camera Extension",
       [] { return Mgr()->CameraDriverIsReady(); }},
      {"combined", [] { Mgr()->InstallRootDriverAndCameraDriver(); }, nullptr,
       [] { return Mgr()->RootDriverIsReady() && Mgr()->CameraDriverIsReady(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&] {
      // The root body runs an elevated install of the audio driver, the
      // camera body one that removes the leftover plug-in.
      Machine machine(MachineState{{14, 0, 0}, false, true, true, true});
      machine.auth().HoldRuns(true);
      c.start();
      ASSERT_TRUE(machine.auth().WaitForHeldRun());
      const size_t starts = c.start_line ? Lines(c.start_line) : 0;
      c.start();
      EXPECT_EQ(Lines("install future is busy", "W"), 1u);
      if (c.start_line) {
        EXPECT_EQ(Lines(c.start_line), starts);
      }
      EXPECT_EQ(machine.auth().prompt_count(), 1);
      machine.auth().HoldRuns(false);
      ASSERT_TRUE(testsupport::WaitFor(c.done));
      c.start();
      EXPECT_EQ(Lines("install future is busy"), 1u);
      if (c.start_line) {
        EXPECT_EQ(Lines(c.start_line), starts + 1);
      }
    });
  }
}

TEST(DriverManagerTest, RootInstallTable) {
  struct Case {
    const char* name;
    MachineState state;
    int prompts;
    size_t audio_lines;
    size_t enables;
  };
  const Case cases[] = {
      {"clean root", {{14, 0, 0}, false, true, false}, 1, 1, 1},
      {"audio current, daemon missing", {{14, 0, 0}, true, true, false}, 1, 0, 1},
      {"all current", {{14, 0, 0}, true, true, true}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InChild([&] {
      Machine machine(c.state);
      Mgr()->InstallRootDriver();
      EXPECT_EQ(Lines("InstallRootDriver", "I"), 1u);
      ASSERT_TRUE(testsupport::WaitFor([] { return Mgr()->RootDriverIsReady(); }));
      EXPECT_GE(Lines(kAllCurrent, "I"), 1u);
      EXPECT_EQ(machine.auth().prompt_count(), c.prompts);
      EXPECT_EQ(Lines("should install audio driver, install ret = true"), c.audio_lines);
      EXPECT_EQ(machine.launchd().enables().size(), c.enables);
      EXPECT_EQ(fs::exists(machine.DaemonPlist()), true);
      EXPECT_TRUE(fs::exists(machine.InstalledDaemon() + "/Contents/MacOS/Ostrell"));
      EXPECT_EQ(machine.fixture().ActivationRequests(), 0u);
    });
  }
}

TEST(DriverManagerTest, CancelledPromptDoesNotSilenceTheNextInstall) {
  InChild([] {
    Machine machine(MachineState{{14, 0, 0}, false, true, true});
    machine.auth().ScriptPrompt(platform::kAuthorizationCanceled);
    Mgr()->InstallRootDriver();
    ASSERT_TRUE(testsupport::WaitFor([] { return Lines("should install audio driver, install ret = false") == 1; }));
    EXPECT_FALSE(Mgr()->RootDriverIsReady());
    // The next start is taken once the first task has ended.
    ASSERT_TRUE(testsupport::WaitFor([] {
      Mgr()->InstallRootDriver();
      return Lines("InstallRootDriver") == 2;
    }));
    ASSERT_TRUE(testsupport::WaitFor([] { return Mgr()->RootDriverIsReady(); }));
    EXPECT_EQ(machine.auth().prompt_count(), 2);
    EXPECT_EQ(Lines("should install audio driver, install ret = true"), 1u);
  });
}

TEST(DriverManagerTest, BeforeExtensionsTheCameraIsARootDriver) {
  InChild([] {
    Machine machine(MachineState{{12, 2, 0}, true, false, true});
    EXPECT_FALSE(Mgr()->RootDriverIsReady());
    Mgr()->InstallCameraDriver();
    EXPECT_EQ(Lines("InstallRootDriver", "I"), 1u);
    EXPECT_EQ(Lines("Install Camera Extension"), 0u);
    ASSERT_TRUE(testsupport::WaitFor([] { return Mgr()->RootDriverIsReady(); }));
    EXPECT_EQ(Lines("should install camera dal driver, install ret = true"), 1u);
    EXPECT_TRUE(fs::exists(machine.InstalledDal() + "/Contents/Info.plist"));

    // The combined task installs nothing more and never activates an extension.
    Mgr()->InstallRootDriverAndCameraDriver();
    ASSERT_TRUE(testsupport::WaitFor([] {
      Mgr()->InstallRootDriver();
      return Lines("InstallRootDriver") == 2;
    }));
    ASSERT_TRUE(testsupport::WaitFor([] { return Mgr()->RootDriverIsReady(); }));
    EXPECT_EQ(Lines("should install camera dal driver, install ret = true"), 1u);
    EXPECT_EQ(machine.fixture().ActivationRequests(), 0u);
    EXPECT_EQ(Lines("First install camera extension"), 0u);
  });
}

TEST(DriverManagerTest, LeftoverPluginIsRemovedEvenWithACurrentExtension) {
  InChild([] {
    Machine machine(MachineState{{14, 0, 0}, true, true, true, true});
    ASSERT_TRUE(fs::exists(machine.InstalledDal()));
    Mgr()->InstallCameraDriver();
    EXPECT_EQ(Lines("Install Camera Extension", "I"), 1u);
    ASSERT_TRUE(testsupport::WaitFor([&] { return !fs::exists(machine.InstalledDal()); }));
    ASSERT_TRUE(testsupport::WaitFor([] { return Mgr()->CameraDriverIsReady(); }));
    EXPECT_EQ(Lines("Detect DAL camera driver installed, should uninstall it"), 1u);
    EXPECT_EQ(machine.fixture().ActivationRequests(), 0u);
    EXPECT_FALSE(Mgr()->isFirstInstallCameraExtension());
  });
}

TEST(DriverManagerTest, FirstCameraInstallActivatesAndIsReportedOnce) {
  InChild([] {
    Machine machine(MachineState{{14, 0, 0}, true, false, true});
    // Audio and daemon current: the root drivers are ready without the extension.
    const size_t asked = testsupport::GrepOwnLog("should update camera extension").size();
    EXPECT_TRUE(Mgr()->RootDriverIsReady());
    EXPECT_EQ(testsupport::GrepOwnLog("should update camera extension").size(), asked);
    EXPECT_FALSE(Mgr()->CameraDriverIsReady());

    Mgr()->InstallCameraDriver();
    ASSERT_TRUE(testsupport::WaitFor(
        [] { return Lines("should install camera extension, install ret = true") == 1; }));
    EXPECT_EQ(Lines("First install camera extension"), 1u);
    EXPECT_EQ(machine.fixture().ActivationRequests(), 1u);
    EXPECT_EQ(Lines("Detect DAL camera driver installed, should uninstall it"), 0u);
    EXPECT_TRUE(Mgr()->isFirstInstallCameraExtension());
    EXPECT_FALSE(Mgr()->isFirstInstallCameraExtension());
  });
}

TEST(DriverManagerTest, CameraNotReadyIsLoggedAtInfoOncePerInterval) {
  InChild(
      [] {
        Machine machine(MachineState{{14, 0, 0}, true, false, true});
        for (int i = 0; i < 20; ++i) EXPECT_FALSE(Mgr()->CameraDriverIsReady());
        EXPECT_EQ(Lines("CameraDriverIsReady false", "I"), 1u);
        EXPECT_EQ(Lines("CameraDriverIsReady false", "T"), 19u);
        Mgr()->SetCameraLogInterval(std::chrono::milliseconds(1));
        ASSERT_TRUE(testsupport::WaitFor([] {
          Mgr()->CameraDriverIsReady();
          return Lines("CameraDriverIsReady false", "I") == 2;
        }));
        machine.ExtensionActivated();
        EXPECT_TRUE(Mgr()->CameraDriverIsReady());
        EXPECT_EQ(Lines("CameraDriverIsReady true", "I"), 1u);
      },
      {{"KVLOG_LEVEL", "trace"}});
}

TEST(DriverManagerTest, UninstallDeactivatesOnTheCallingThread) {
  InChild([] {
    Machine machine(MachineState{{14, 0, 0}, true, true, true});
    Machine::Extensions().ScriptOutcome(SystemExtensionRequestKind::kDeactivation,
                                        {platform::SystemExtensionEvent::Finish(0)});
    Mgr()->UninstallCameraDriver();
    EXPECT_EQ(Lines("DeactiveCameraExtension", "I"), 1u);
    EXPECT_EQ(Machine::Extensions().CountSubmitted(SystemExtensionRequestKind::kDeactivation), 1u);
  });
}

// The audio driver manager answers "no update" while its own install runs;
// the coordinator must not report ready before the install has ended.
TEST(DriverManagerTest, NotReadyWhileTheRootInstallWaitsForThePrompt) {
  InChild([] {
    Machine machine(MachineState{{14, 0, 0}, false, true, true});
    machine.auth().HoldPrompts(true);
    Mgr()->InstallRootDriver();
    ASSERT_TRUE(machine.auth().WaitForHeldPrompt());
    EXPECT_FALSE(Mgr()->RootDriverIsReady());
    machine.auth().ScriptPrompt(platform::kAuthorizationCanceled);
    machine.auth().HoldPrompts(false);
    ASSERT_TRUE(testsupport::WaitFor([] { return Lines("should install audio driver, install ret = false") == 1; }));
    EXPECT_FALSE(Mgr()->RootDriverIsReady());
    ASSERT_TRUE(testsupport::WaitFor([] {
      Mgr()->InstallRootDriver();
      return Lines("InstallRootDriver") == 2;
    }));
    ASSERT_TRUE(testsupport::WaitFor([] { return Mgr()->RootDriverIsReady(); }));
  });
}

TEST(DriverManagerTest, CameraNotReadyWhileTheCameraInstallRuns) {
  InChild([] {
    Machine machine(MachineState{{14, 0, 0}, true, true, true, true});
    EXPECT_TRUE(Mgr()->CameraDriverIsReady());
    machine.auth().HoldPrompts(true);
    Mgr()->InstallCameraDriver();
    ASSERT_TRUE(machine.auth().WaitForHeldPrompt());
    EXPECT_FALSE(Mgr()->CameraDriverIsReady());
    machine.auth().HoldPrompts(false);
    ASSERT_TRUE(testsupport::WaitFor([] { return Mgr()->CameraDriverIsReady(); }));
    EXPECT_FALSE(fs::exists(machine.InstalledDal()));
  });
}

}  // namespace
