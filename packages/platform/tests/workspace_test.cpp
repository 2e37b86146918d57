// Running applications with their active flag, the system-UI-mode hook and
// the accessibility permission.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/permission/accessibility.h"
#include "platform/window_list.h"
#include "platform/workspace/application_events.h"

namespace {

using namespace std::chrono_literals;

platform::SimulatedWindowList::Window Win(uint32_t number, const char* bundle, uint32_t pid) {
  platform::SimulatedWindowList::Window w;
  w.info.number = number;
  w.info.bundle_id = bundle;
  w.info.pid = pid;
  return w;
}

TEST(RunningApplicationsTest, OneEntryPerProgramWithTheActiveFlag) {
  auto list = std::make_shared<platform::SimulatedWindowList>();
  auto old = platform::WindowList::Set(list);
  list->Put(Win(1, "com.example.a", 10));
  list->Put(Win(2, "com.example.b", 20));
  list->Put(Win(3, "com.example.a", 10));
  list->SetActive(2);
  auto apps = platform::RunningApplications();
  ASSERT_EQ(apps.size(), 2u);
  // Front to back: window 3 (a) was put last.
  EXPECT_EQ(apps[0].bundle_id, "com.example.a");
  EXPECT_FALSE(apps[0].active);
  EXPECT_EQ(apps[1].bundle_id, "com.example.b");
  EXPECT_EQ(apps[1].pid, 20u);
  EXPECT_TRUE(apps[1].active);

  list->SetActive(std::nullopt);
  for (const auto& app : platform::RunningApplications()) EXPECT_FALSE(app.active);
  platform::WindowList::Set(old);
}

TEST(ApplicationEventsTest, FireCallsInstalledHandlersUntilRemoved) {
  int a = 0;
  int b = 0;
  const auto ta = platform::InstallSystemUIModeChangedHandler([&] { ++a; });
  const auto tb = platform::InstallSystemUIModeChangedHandler([&] { ++b; });
  platform::FireSystemUIModeChanged();
  platform::RemoveApplicationEventHandler(ta);
  platform::FireSystemUIModeChanged();
  platform::RemoveApplicationEventHandler(tb);
  platform::RemoveApplicationEventHandler(tb);  // twice: nothing
  platform::FireSystemUIModeChanged();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST(ApplicationEventsTest, RemoveWaitsForARunningCall) {
  std::atomic<bool> entered{false};
  std::atomic<bool> finished{false};
  const auto token = platform::InstallSystemUIModeChangedHandler([&] {
    entered = true;
    std::this_thread::sleep_for(200ms);
    finished = true;
  });
  std::thread firer([] { platform::FireSystemUIModeChanged(); });
  while (!entered) std::this_thread::sleep_for(1ms);
  platform::RemoveApplicationEventHandler(token);
  EXPECT_TRUE(finished);
  firer.join();
}

TEST(ApplicationEventsTest, AHandlerMayRemoveItself) {
  int calls = 0;
  uint64_t token = 0;
  token = platform::InstallSystemUIModeChangedHandler([&] {
    ++calls;
    platform::RemoveApplicationEventHandler(token);
  });
  platform::FireSystemUIModeChanged();
  platform::FireSystemUIModeChanged();
  EXPECT_EQ(calls, 1);
}

TEST(AccessibilityTest, GrantedByDefaultAndSettable) {
  EXPECT_TRUE(platform::AccessibilityTrusted());
  platform::SetAccessibilityTrusted(false);
  EXPECT_FALSE(platform::AccessibilityTrusted());
  platform::SetAccessibilityTrusted(true);
  EXPECT_TRUE(platform::AccessibilityTrusted());
}

}  // namespace
