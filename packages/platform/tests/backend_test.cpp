#include "platform/backend.h"

#include <gtest/gtest.h>

#include "platform/display_list.h"
#include "platform/window_list.h"
#include "testsupport/env_guard.h"

namespace {

struct Named {
  std::string name;
};

std::vector<platform::BackendBuilder<Named>> Builders(bool fast_fails) {
  return {
      {"fast", [] { return 50; },
       [fast_fails] { return fast_fails ? nullptr : std::make_shared<Named>(Named{"fast"}); }},
      {"slow one", [] { return 10; }, [] { return std::make_shared<Named>(Named{"slow one"}); }},
      {"never", [] { return 0; }, [] { return std::make_shared<Named>(Named{"never"}); }},
  };
}

TEST(Backend, HighestPriorityThatMakesOneWins) {
  EXPECT_EQ(platform::ChooseBackend<Named>("THINGS", Builders(false))->name, "fast");
  EXPECT_EQ(platform::ChooseBackend<Named>("THINGS", Builders(true))->name, "slow one");
}

TEST(Backend, EnvironmentForcesAndForbids) {
  {
    testsupport::EnvGuard use("PLATFORM_USE_NEVER_THINGS", "");
    EXPECT_EQ(platform::ChooseBackend<Named>("THINGS", Builders(false))->name, "never");
  }
  {
    testsupport::EnvGuard off("PLATFORM_DISABLE_FAST_THINGS", "1");
    EXPECT_EQ(platform::ChooseBackend<Named>("THINGS", Builders(false))->name, "slow one");
  }
  testsupport::EnvGuard off("PLATFORM_DISABLE_SLOW_ONE_THINGS", "1");
  EXPECT_EQ(platform::ChooseBackend<Named>("THINGS", Builders(true)), nullptr);
}

TEST(Backend, WithoutDisplayTheSimulatedOnesAreChosen) {
  testsupport::EnvGuard no_display("DISPLAY", std::nullopt);
  platform::DisplayList::Set(nullptr);
  platform::WindowList::Set(nullptr);
  EXPECT_TRUE(std::dynamic_pointer_cast<platform::SimulatedDisplayList>(platform::DisplayList::Get()));
  EXPECT_TRUE(std::dynamic_pointer_cast<platform::SimulatedWindowList>(platform::WindowList::Get()));
}

TEST(Backend, SimulatedDisplaysMainIsSetOrFirst) {
  platform::SimulatedDisplayList list;
  EXPECT_EQ(list.MainDisplayId(), 0u);
  list.Add({7, "a", 0, 0, 10, 10, 1.0, {}});
  list.Add({9, "b", 10, 0, 10, 10, 2.0, {}});
  EXPECT_EQ(list.MainDisplayId(), 7u);
  list.SetMain(9);
  EXPECT_EQ(list.MainDisplayId(), 9u);
  list.Remove(9);
  EXPECT_EQ(list.MainDisplayId(), 7u);
}

TEST(Backend, ActiveAndRunningApplicationsFromTheWindowList) {
  auto list = std::make_shared<platform::SimulatedWindowList>();
  auto old = platform::WindowList::Set(list);
  EXPECT_FALSE(platform::ActiveApplication());
  platform::SimulatedWindowList::Window a;
  a.info = {10, "doc", "Show", "com.example.show", 7};
  list->Put(a);
  a.info = {11, "deck", "Show", "com.example.show", 7};
  list->Put(a);
  a.info = {12, "other", "Show", "com.example.show", 8};
  list->Put(a);
  list->SetActive(11u);
  auto active = platform::ActiveApplication();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->pid, 7u);
  EXPECT_EQ(active->bundle_id, "com.example.show");
  EXPECT_EQ(platform::RunningApplicationsWithBundleId("com.example.show").size(), 2u);
  EXPECT_TRUE(platform::RunningApplicationsWithBundleId("com.example.none").empty());
  EXPECT_TRUE(platform::RunningApplicationsWithBundleId("").empty());
  list->SetActive(99u);  // a window that has gone
  EXPECT_FALSE(platform::ActiveApplication());
  platform::WindowList::Set(old);
}

}  // namespace
