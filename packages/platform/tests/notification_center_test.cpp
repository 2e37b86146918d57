#include <gtest/gtest.h>

#include <thread>

#include "platform/notification_center.h"

namespace {

TEST(NotificationCenter, ObserversOfTheNameRunOnThePostingThread) {
  auto& center = platform::NotificationCenter::Default();
  std::vector<platform::Notification> seen;
  std::thread::id thread;
  auto token = center.AddObserver("A", [&](const platform::Notification& n) {
    seen.push_back(n);
    thread = std::this_thread::get_id();
  });
  int all = 0;
  auto any = center.AddObserver("", [&](const platform::Notification&) { ++all; });
  center.Post({"B", std::nullopt});
  center.Post({"A", std::map<std::string, std::string>{{"k", "v"}}});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(thread, std::this_thread::get_id());
  EXPECT_EQ(seen[0].user_info->at("k"), "v");
  EXPECT_EQ(all, 2);
  center.RemoveObserver(token);
  center.RemoveObserver(any);
  center.Post({"A", std::nullopt});
  EXPECT_EQ(seen.size(), 1u);
}

TEST(NotificationCenter, AnObserverMayRemoveItselfWhileCalled) {
  auto& center = platform::NotificationCenter::Default();
  uint64_t token = 0;
  int calls = 0;
  token = center.AddObserver("self", [&](const platform::Notification&) {
    ++calls;
    center.RemoveObserver(token);
  });
  center.Post({"self", std::nullopt});
  center.Post({"self", std::nullopt});
  EXPECT_EQ(calls, 1);
}

}  // namespace
