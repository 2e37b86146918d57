// The screen-capture check over the X11 window list of the binary's private
// Xvfb (started by the global environment of this binary): windows carry the
// _NET_WM_PID of child processes this test starts and ends by pid.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "orrin/utils/permission/permission_manager.h"
#include "platform/window_list.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "x11rig/test_client.h"

extern char** environ;

namespace {

// A child running `program` (a sleep) until it is ended.
class Child {
 public:
  explicit Child(const std::string& program) {
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("300"), nullptr};
    if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = 0;
  }
  ~Child() { End(); }
  void End() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  uint32_t pid() const { return static_cast<uint32_t>(pid_); }

 private:
  pid_t pid_ = 0;
};

std::string SleepPath() { return std::filesystem::exists("/usr/bin/sleep") ? "/usr/bin/sleep" : "/bin/sleep"; }

size_t Lines(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

TEST(ScreenCaptureCheckX11Test, CountsOnlyTitledWindowsOfLiveOtherPrograms) {
  platform::WindowList::Set(nullptr);  // choose again, now that DISPLAY is set
  ASSERT_NE(platform::WindowList::Get(), nullptr);
  auto* pm = kvs::utils::PermissionManager::GetInstance();

  testsupport::TempDir dir("dock");
  const std::string dock_path = dir.path() + "/Dock";
  std::filesystem::copy_file(SleepPath(), dock_path);
  std::filesystem::permissions(dock_path, std::filesystem::perms::owner_all);

  Child live(SleepPath());
  Child dock(dock_path);
  Child ended(SleepPath());
  ASSERT_NE(live.pid(), 0u);
  ASSERT_NE(dock.pid(), 0u);
  ASSERT_NE(ended.pid(), 0u);
  const uint32_t ended_pid = ended.pid();
  ended.End();
  ASSERT_EQ(platform::RunningApplicationWithPid(ended_pid), std::nullopt);
  const auto dock_app = platform::RunningApplicationWithPid(dock.pid());
  ASSERT_TRUE(dock_app.has_value());
  EXPECT_EQ(dock_app->executable_name, "Dock");

  x11rig::TestClient client;
  const struct {
    const char* what;
    std::string title;
    uint32_t pid;
    bool granted;
  } steps[] = {
      {"only our windows", "Our window", static_cast<uint32_t>(::getpid()), false},
      {"untitled window of a live child", "", live.pid(), false},
      {"titled window of the Dock", "Dock", dock.pid(), false},
      {"titled window of an ended process", "Gone", ended_pid, false},
      {"titled window of a live child", "Editor", live.pid(), true},
  };
  size_t lines_true = 0;
  size_t lines_false = 0;
  int x = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    client.MakeWindow(x11rig::WindowSpec::Filled(s.title, x, 0, 100, 100, 0x336699, s.pid));
    x += 110;
    client.Sync();
    EXPECT_EQ(pm->CheckScreenCaptureAccess(), s.granted);
    (s.granted ? lines_true : lines_false)++;
    EXPECT_EQ(Lines("CheckScreenCaptureAccess = true"), lines_true);
    EXPECT_EQ(Lines("CheckScreenCaptureAccess = false"), lines_false);
  }
}

}  // namespace
