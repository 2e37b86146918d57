// The slide-show monitor over simulated windows and displays.
#include <gtest/gtest.h>
#include <pthread.h>

#include <dirent.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PPTMode/ppt_mode_monitor.h"
#include "platform/display_list.h"
#include "platform/window_list.h"
#include "platform/workspace/application_events.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace {

// A 1920 x 1080 screen at (x, 0).
platform::DisplayInfo Screen(uint32_t id, int32_t x) {
  platform::DisplayInfo d;
  d.id = id;
  d.x = x;
  d.width = 1920;
  d.height = 1080;
  return d;
}

using namespace std::chrono_literals;
using ppt::PPTModeMonitor;

constexpr const char* kKeynote = "com.apple.iWork.Keynote";
constexpr const char* kPowerPoint = "com.microsoft.Powerpoint";

// Threads of this process named like the monitor thread.
int MonitorThreads() {
  int count = 0;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return -1;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string name;
    std::getline(comm, name);
    count += name == "ppt_monitor" ? 1 : 0;
  }
  closedir(dir);
  return count;
}

// The kernel drops a joined thread's task entry a moment after the join.
bool MonitorThreadGone() {
  return testsupport::WaitFor([] { return MonitorThreads() == 0; }, std::chrono::seconds(2));
}

struct Win {
  uint32_t number;
  const char* bundle;
  uint32_t pid;
  int32_t x, y;
  uint32_t width, height;
  double alpha;
};

class MonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_ = std::make_shared<platform::SimulatedWindowList>();
    displays_ = std::make_shared<platform::SimulatedDisplayList>();
    displays_->Add(Screen(1, 0));
    displays_->Add(Screen(2, 1920));
    displays_->SetMain(1);
    old_windows_ = platform::WindowList::Set(windows_);
    old_displays_ = platform::DisplayList::Set(displays_);
  }
  void TearDown() override {
    platform::WindowList::Set(old_windows_);
    platform::DisplayList::Set(old_displays_);
  }

  void Put(const Win& w) {
    platform::SimulatedWindowList::Window window;
    window.info.number = w.number;
    window.info.bundle_id = w.bundle;
    window.info.pid = w.pid;
    window.info.x = w.x;
    window.info.y = w.y;
    window.info.width = w.width;
    window.info.height = w.height;
    window.info.alpha = w.alpha;
    windows_->Put(window);
  }

  // The monitor's answers, with the name of the thread each came on.
  struct Calls {
    std::mutex mutex;
    std::vector<bool> values;
    std::vector<std::string> threads;
    size_t size() {
      std::lock_guard<std::mutex> lock(mutex);
      return values.size();
    }
  };
  static void Record(PPTModeMonitor& monitor, Calls& calls) {
    monitor.RegisterCallback([&calls](bool presenting) {
      char name[32] = {};
      pthread_getname_np(pthread_self(), name, sizeof(name));
      std::lock_guard<std::mutex> lock(calls.mutex);
      calls.values.push_back(presenting);
      calls.threads.push_back(name);
    });
  }

  std::shared_ptr<platform::SimulatedWindowList> windows_;
  std::shared_ptr<platform::SimulatedDisplayList> displays_;
  std::shared_ptr<platform::WindowList> old_windows_;
  std::shared_ptr<platform::DisplayList> old_displays_;
};

TEST_F(MonitorTest, PresentingByWindowsTable) {
  const Win keynote_second{10, kKeynote, 100, 1920, 0, 1920, 1080, 1.0};
  const Win other{20, "org.example.editor", 200, 0, 0, 800, 600, 1.0};
  const Win other_full{21, "org.example.editor", 200, 0, 0, 1920, 1080, 1.0};
  const struct {
    const char* name;
    std::vector<Win> windows;
    uint32_t active;  // 0: none
    bool presenting;
  } cases[] = {
      {"no presentation application", {other}, 20, false},
      {"keynote full screen on the second screen", {keynote_second, other}, 10, true},
      {"transparent window", {{10, kKeynote, 100, 1920, 0, 1920, 1080, 0.0}}, 10, false},
      {"keynote not active", {keynote_second, other}, 20, false},
      {"no active window", {keynote_second}, 0, false},
      {"split halves", {{10, kPowerPoint, 300, 0, 0, 1920, 540, 0.0}, {11, kPowerPoint, 300, 0, 540, 1920, 540, 1.0}},
       10, true},
      {"split with a narrow half",
       {{10, kPowerPoint, 300, 0, 0, 1900, 540, 1.0}, {11, kPowerPoint, 300, 0, 540, 1920, 540, 1.0}}, 11, false},
      {"another application active and full screen", {keynote_second, other_full}, 21, false},
      {"window of a different size", {{10, kKeynote, 100, 0, 0, 1280, 720, 1.0}}, 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint32_t n : {10u, 11u, 20u, 21u}) windows_->Remove(n);
    for (const auto& w : c.windows) Put(w);
    windows_->SetActive(c.active ? std::optional<uint32_t>(c.active) : std::nullopt);
    PPTModeMonitor monitor(20ms, 5ms);
    EXPECT_EQ(monitor.Presenting(), c.presenting);

    Calls calls;
    Record(monitor, calls);
    monitor.Start();
    ASSERT_TRUE(testsupport::WaitFor([&] { return calls.size() >= 1; }));
    monitor.Stop();
    std::lock_guard<std::mutex> lock(calls.mutex);
    ASSERT_EQ(calls.values.size(), 1u);
    EXPECT_EQ(calls.values[0], c.presenting);
    EXPECT_EQ(calls.threads[0], "ppt_monitor");
  }
  EXPECT_FALSE(testsupport::GrepOwnLog("state changed to 1").empty());
  EXPECT_FALSE(testsupport::GrepOwnLog("state changed to 2").empty());
}

TEST_F(MonitorTest, CallsBackOnlyOnChange) {
  Put({20, "org.example.editor", 200, 0, 0, 800, 600, 1.0});
  windows_->SetActive(20);
  PPTModeMonitor monitor(10ms, 2ms);
  Calls calls;
  Record(monitor, calls);
  monitor.Start();
  ASSERT_TRUE(testsupport::WaitFor([&] { return calls.size() >= 1; }));
  // Several more polls see the same answer.
  const size_t polls_before = testsupport::GrepOwnLog("running app = org.example.editor").size();
  ASSERT_TRUE(testsupport::WaitFor(
      [&] { return testsupport::GrepOwnLog("running app = org.example.editor").size() >= polls_before + 3; }));
  EXPECT_EQ(calls.size(), 1u);

  // A slide show starts, then ends.
  Put({10, kKeynote, 100, 1920, 0, 1920, 1080, 1.0});
  windows_->SetActive(10);
  ASSERT_TRUE(testsupport::WaitFor([&] { return calls.size() >= 2; }));
  windows_->SetActive(20);
  ASSERT_TRUE(testsupport::WaitFor([&] { return calls.size() >= 3; }));
  monitor.Stop();
  std::lock_guard<std::mutex> lock(calls.mutex);
  EXPECT_EQ(calls.values, (std::vector<bool>{false, true, false}));
}

TEST_F(MonitorTest, StartLogsTheChecksAndEachRunningApplication) {
  Put({10, kKeynote, 100, 0, 0, 800, 600, 1.0});
  Put({20, "org.example.editor", 200, 0, 0, 800, 600, 1.0});
  windows_->SetActive(20);
  PPTModeMonitor monitor(60s, 100ms);
  monitor.Start();
  for (const char* line : {"start ppt mode monitor", "handle app event", "postEventAccessState: true",
                           "is running:true", "running app = com.apple.iWork.Keynote, 100, false",
                           "running app = org.example.editor, 200, true"}) {
    EXPECT_FALSE(testsupport::GrepOwnLog(line).empty()) << line;
  }
  monitor.Stop();
}

TEST_F(MonitorTest, FiringTheHookWhilePollingStartsNoSecondThread) {
  PPTModeMonitor monitor(60s, 100ms);
  monitor.Start();
  ASSERT_TRUE(testsupport::WaitFor([] { return MonitorThreads() == 1; }));
  const size_t before = testsupport::GrepOwnLog("handle app event").size();
  platform::FireSystemUIModeChanged();
  EXPECT_EQ(testsupport::GrepOwnLog("handle app event").size(), before + 1);
  EXPECT_EQ(MonitorThreads(), 1);
  monitor.Stop();
  EXPECT_TRUE(MonitorThreadGone());
  // Stopped: the hook is gone.
  platform::FireSystemUIModeChanged();
  EXPECT_EQ(testsupport::GrepOwnLog("handle app event").size(), before + 1);
  EXPECT_TRUE(MonitorThreadGone());
}

TEST_F(MonitorTest, StopReturnsAtOnceAndStartCallsBackAgain) {
  PPTModeMonitor monitor(60s, 60s);  // a step as long as the poll: only a wake-up ends the sleep
  Calls calls;
  Record(monitor, calls);
  monitor.Start();
  ASSERT_TRUE(testsupport::WaitFor([] { return MonitorThreads() == 1; }));
  monitor.Stop();  // a hang fails by the test's time-out
  EXPECT_FALSE(testsupport::GrepOwnLog("stop ppt mode monitor").empty());
  EXPECT_EQ(calls.size(), 0u);

  PPTModeMonitor fast(10ms, 2ms);
  Record(fast, calls);
  fast.Start();
  ASSERT_TRUE(testsupport::WaitFor([&] { return calls.size() == 1; }));
  fast.Stop();
  fast.Start();  // the state starts again as unknown: the first poll calls back
  ASSERT_TRUE(testsupport::WaitFor([&] { return calls.size() == 2; }));
  fast.Stop();
}

TEST_F(MonitorTest, ManyStartStopCyclesLeaveNoThread) {
  PPTModeMonitor monitor(1ms, 1ms);
  std::atomic<int> calls{0};
  monitor.RegisterCallback([&](bool) { ++calls; });
  for (int i = 0; i < 50; ++i) {
    monitor.Start();
    if (i % 2 == 0) platform::FireSystemUIModeChanged();
    monitor.Stop();
  }
  EXPECT_TRUE(MonitorThreadGone());
}

}  // namespace
