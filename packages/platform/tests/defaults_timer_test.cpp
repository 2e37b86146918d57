#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/bundle/plist.h"
#include "platform/defaults/user_defaults.h"
#include "platform/timer_source.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace {

TEST(UserDefaults, IntegersAreWrittenOnSynchronizeAsOnePlistPerSuite) {
  testsupport::TempDir dir("prefs");
  platform::ScopedPreferencesFolder folder(dir.path() + "/prefs");
  platform::UserDefaults suite("DAL_VideoCamera");
  suite.SetInteger("DAL_VideoCamera_Width", 1280);
  suite.SetInteger("DAL_VideoCamera_Height", 720);
  EXPECT_EQ(suite.IntegerForKey("DAL_VideoCamera_Width"), 1280);
  EXPECT_EQ(suite.IntegerForKey("missing"), 0);
  const std::string path = dir.path() + "/prefs/DAL_VideoCamera.plist";
  EXPECT_FALSE(platform::ReadPlistDictionary(path));  // nothing before Synchronize
  ASSERT_TRUE(suite.Synchronize());
  auto dict = platform::ReadPlistDictionary(path);
  ASSERT_TRUE(dict);
  ASSERT_TRUE(dict->Find("DAL_VideoCamera_Width"));
  EXPECT_EQ(dict->Find("DAL_VideoCamera_Width")->integer(), 1280);
  EXPECT_EQ(dict->Find("DAL_VideoCamera_Height")->integer(), 720);
  // A new suite object reads the file back.
  EXPECT_EQ(platform::UserDefaults("DAL_VideoCamera").IntegerForKey("DAL_VideoCamera_Height"), 720);
  // A suite name that is not a plain file name has no file.
  platform::UserDefaults bad("../escape");
  bad.SetInteger("k", 1);
  EXPECT_FALSE(bad.Synchronize());
}

TEST(TimerSource, FiresAtOnceThenEveryPeriodUntilCancelled) {
  platform::SerialQueue queue("timer queue");
  std::atomic<int> fired{0};
  std::atomic<bool> on_queue{true};
  platform::TimerSource timer(queue);
  timer.SetTimer(std::chrono::nanoseconds(0), std::chrono::milliseconds(20));
  timer.SetEventHandler([&] {
    if (!queue.IsCurrent()) on_queue = false;
    ++fired;
  });
  timer.Resume();
  ASSERT_TRUE(testsupport::WaitFor([&] { return fired.load() >= 3; }));
  timer.Cancel();
  queue.Sync([] {});
  const int after_cancel = fired.load();
  timer.FireNow();  // a cancelled timer does not fire
  queue.Sync([] {});
  EXPECT_EQ(fired.load(), after_cancel);
  EXPECT_TRUE(on_queue.load());
}

TEST(TimerSource, FiredByHand) {
  platform::SerialQueue queue("hand fired");
  platform::SerialQueue other("other queue");
  std::atomic<int> fired{0};
  platform::TimerSource timer(queue);
  timer.SetTimer(std::chrono::hours(1), std::chrono::hours(1));
  timer.SetEventHandler([&] { ++fired; });
  EXPECT_EQ(platform::TimerSource::FireAllOnQueue("hand fired"), 0u);  // not resumed
  timer.Resume();
  EXPECT_EQ(platform::TimerSource::FireAllOnQueue("other queue"), 0u);
  EXPECT_EQ(platform::TimerSource::FireAllOnQueue("hand fired"), 1u);
  queue.Sync([] {});
  EXPECT_EQ(fired.load(), 1);
}

}  // namespace
