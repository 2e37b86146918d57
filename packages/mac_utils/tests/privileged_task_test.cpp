#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "JxPrivilegedTask.h"
#include "platform/command/authorization.h"
#include "platform/notification_center.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace {

using testsupport::GrepOwnLog;

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(JxPrivilegedTaskTest, Description) {
  JxPrivilegedTask task("/bin/sh", {"-c", "x"}, "/w");
  const std::string text = task.description();
  EXPECT_TRUE(EndsWith(text, " /bin/sh '-c' 'x' (CWD:/w)")) << text;
  EXPECT_EQ(text.rfind(task.genericDescription() + " ", 0), 0u) << text;
  EXPECT_EQ(task.genericDescription().rfind("<JxPrivilegedTask: 0x", 0), 0u);

  JxPrivilegedTask plain;
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof(cwd)), nullptr);
  EXPECT_EQ(plain.currentDirectoryPath(), cwd);
  EXPECT_FALSE(plain.isRunning());
  EXPECT_EQ(plain.terminationStatus(), 0);

  JxPrivilegedTask script(platform::CommandScript{{"rm", "-rf", "/a"}, {"cp", "-rf", "/b", "/c"}});
  script.setCurrentDirectoryPath("/");
  EXPECT_TRUE(EndsWith(script.description(), " rm '-rf' '/a' && cp '-rf' '/b' '/c' (CWD:/)")) << script.description();
}

TEST(JxPrivilegedTaskTest, WaitOnUnlaunchedTaskOnlyLogs) {
  EXPECT_TRUE(testsupport::RunInChild({}, [] {
                JxPrivilegedTask task("/bin/sh");
                task.waitUntilExit();
                EXPECT_EQ(GrepOwnLog("Task " + task.genericDescription() + " is not running").size(), 1u);
                EXPECT_FALSE(task.isRunning());
              }).Ok());
}

TEST(JxPrivilegedTaskTest, LaunchWhileRunningStartsNothing) {
  auto r = testsupport::RunInChild({}, [] {
    auto auth = std::make_shared<platform::SimulatedAuthorization>();
    platform::ScopedAuthorization scoped(auth);
    auth->HoldRuns(true);
    JxPrivilegedTask task(platform::CommandScript{{"write-file", "/dev/null/never", "x"}});
    ASSERT_EQ(task.launch(), 0);
    ASSERT_TRUE(auth->WaitForHeldRun());
    EXPECT_TRUE(task.isRunning());
    EXPECT_GT(task.processIdentifier(), 0);
    task.terminate();
    EXPECT_TRUE(task.isRunning());
    EXPECT_EQ(task.launch(), 0);
    EXPECT_EQ(task.launchWithAuthorization(1), 0);
    EXPECT_EQ(auth->runs().size(), 1u);
    EXPECT_EQ(GrepOwnLog("Task already running: " + task.description()).size(), 2u);
    auth->HoldRuns(false);
    task.waitUntilExit();
    EXPECT_FALSE(task.isRunning());
    // The path lies outside the sandbox: the step fails.
    EXPECT_EQ(task.terminationStatus(), 1);
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

TEST(JxPrivilegedTaskTest, EndedTaskPostsNotificationAndCallsHandler) {
  auto r = testsupport::RunInChild({}, [] {
    JxPrivilegedTask::SetStatusPollInterval(std::chrono::milliseconds(1));
    auto auth = std::make_shared<platform::SimulatedAuthorization>();
    platform::ScopedAuthorization scoped(auth);
    std::atomic<int> posted{0};
    std::string object;
    std::mutex mutex;
    auto token = platform::NotificationCenter::Default().AddObserver(
        JxPrivilegedTask::kDidTerminateNotification, [&](const platform::Notification& n) {
          std::lock_guard<std::mutex> lock(mutex);
          object = n.user_info ? n.user_info->at("object") : "";
          ++posted;
        });
    std::atomic<int> handled{-1};
    auto task = std::make_shared<JxPrivilegedTask>(platform::CommandScript{{"kextunload", "/x.kext"}});
    task->setTerminationHandler([&](JxPrivilegedTask& t) { handled = t.terminationStatus(); });
    ASSERT_EQ(task->launch(), 0);
    EXPECT_TRUE(testsupport::WaitFor([&] { return posted.load() == 1 && handled.load() >= 0; }));
    EXPECT_FALSE(task->isRunning());
    // An unstubbed system tool answers 127.
    EXPECT_EQ(handled.load(), 127);
    {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(object, task->description());
    }
    platform::NotificationCenter::Default().RemoveObserver(token);
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

TEST(JxPrivilegedTaskTest, MissingBackEndFailsEveryLaunch) {
  auto r = testsupport::RunInChild({}, [] {
    platform::ScopedAuthorization none(nullptr);
    EXPECT_FALSE(JxPrivilegedTask::authorizationFunctionAvailable());
    auto task = JxPrivilegedTask::launchedPrivilegedTaskWithLaunchPath("/bin/sh", {"-c", "true"});
    EXPECT_FALSE(task->isRunning());
    EXPECT_EQ(JxPrivilegedTask("/bin/sh").launch(), JxPrivilegedTask::kErrFunctionNotAvailable);
    EXPECT_EQ(JxPrivilegedTask("/bin/sh").launchWithAuthorization(1), JxPrivilegedTask::kErrFunctionNotAvailable);
    EXPECT_EQ(GrepOwnLog("Task " + task->genericDescription() + " is not running").size(), 1u);
  });
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

}  // namespace
