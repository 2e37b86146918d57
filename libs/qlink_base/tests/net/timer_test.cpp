// The time-out wheel: bucket choice, re-arming, cascading and firing.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "base/deps/net/net_handler.h"
#include "base/deps/net/net_selector.h"
#include "base/deps/net/net_timer.h"

namespace timer_cases {

struct Counted : net::Handler {
  std::vector<int> events;
  void handle(int event) override { events.push_back(event); }
};

struct BucketCase {
  int ms;
  int bucket;
};
// The case's name in GoogleTest's listing.
void PrintTo(const BucketCase& c, std::ostream* os) { *os << c.ms << " ms"; }

class QlinkWheelBucket : public ::testing::TestWithParam<BucketCase> {};

TEST_P(QlinkWheelBucket, ArmsIntoTheWidestFittingBucket) {
  Counted h;
  net::Countdown cd;
  cd.select_timeout(&h, GetParam().ms);
  EXPECT_TRUE(h.armed());
  EXPECT_EQ(cd.bucket_of(&h), GetParam().bucket);
  EXPECT_EQ(cd.remaining_of(&h), GetParam().ms);
  EXPECT_EQ(cd.fall(GetParam().bucket).timeouts.size(), 1u);
  cd.select_timeout(&h, -1);
  EXPECT_FALSE(h.armed());
  EXPECT_TRUE(cd.fall(GetParam().bucket).timeouts.empty());
}

INSTANTIATE_TEST_SUITE_P(Spans, QlinkWheelBucket,
                         ::testing::Values(BucketCase{0, 0}, BucketCase{4, 0}, BucketCase{5, 1}, BucketCase{9, 1},
                                           BucketCase{10, 2}, BucketCase{100, 5}, BucketCase{10239, 11},
                                           BucketCase{10240, 12}, BucketCase{600000, 12}),
                         [](const ::testing::TestParamInfo<BucketCase>& i) {
                           return "Ms" + std::to_string(i.param.ms);
                         });

TEST(QlinkWheel, ShortTimeoutFiresOnceFiveMillisecondsAccumulated) {
  net::Selector* s = net::Selector::me();
  // Distinct live handlers: a freed address stays in the removed set until
  // a round ends, and no round runs here.
  Counted handlers[2];
  const int values[2] = {0, 4};
  for (int i = 0; i < 2; ++i) {
    Counted& h = handlers[i];
    s->countdown().select_timeout(&h, values[i]);
    EXPECT_EQ(s->countdown().bucket_of(&h), 0);
    s->timout_run(4);
    EXPECT_TRUE(h.events.empty()) << values[i];
    s->timout_run(1);
    EXPECT_EQ(h.events, std::vector<int>{net::EVENT_TIMEOUT}) << values[i];
    EXPECT_FALSE(h.armed());
    s->timout_run(5);
    EXPECT_EQ(h.events.size(), 1u) << "a fired time-out is not re-armed";
  }
}

TEST(QlinkWheel, RearmingUpdatesOrMoves) {
  Counted h;
  net::Countdown cd;
  cd.select_timeout(&h, 100);
  cd.select_timeout(&h, 150);
  EXPECT_EQ(cd.bucket_of(&h), 5);
  EXPECT_EQ(cd.remaining_of(&h), 150);
  EXPECT_EQ(cd.fall(5).timeouts.size(), 1u);
  cd.select_timeout(&h, 6);
  EXPECT_EQ(cd.bucket_of(&h), 1);
  EXPECT_TRUE(cd.fall(5).timeouts.empty());
  EXPECT_EQ(cd.fall(1).timeouts.size(), 1u);
  cd.select_timeout(&h, -1);
}

TEST(QlinkWheel, CancelOfUnarmedChangesNothing) {
  Counted a, b;
  net::Countdown cd;
  cd.select_timeout(&a, 40);
  cd.select_timeout(&b, -1);
  EXPECT_FALSE(b.armed());
  EXPECT_EQ(cd.fall(4).timeouts.size(), 1u);
  EXPECT_EQ(cd.next_timeout(), 40);
  cd.select_timeout(&a, -1);
}

TEST(QlinkWheel, SevenMillisecondsCascadeToBucketZero) {
  Counted h;
  net::Countdown cd;
  cd.select_timeout(&h, 7);
  ASSERT_EQ(cd.fall(1).elapsed, 0u);
  std::list<net::Countdown::Timeout> expired;
  cd.click_elapse(expired, 5);
  EXPECT_TRUE(expired.empty());
  EXPECT_EQ(cd.bucket_of(&h), 0);
  EXPECT_EQ(cd.remaining_of(&h), 2);
  EXPECT_EQ(cd.fall(1).elapsed, 0u);
  cd.click_elapse(expired, 0);
  ASSERT_EQ(expired.size(), 1u);
  EXPECT_EQ(expired.front().handler, &h);
  EXPECT_FALSE(h.armed());
}

TEST(QlinkWheel, NextTimeoutCountsTheBucketsElapsed) {
  Counted a, b;
  net::Countdown cd;
  EXPECT_EQ(cd.next_timeout(), 1000000);
  std::list<net::Countdown::Timeout> expired;
  cd.click_elapse(expired, 3);
  cd.select_timeout(&a, 5);
  EXPECT_EQ(cd.remaining_of(&a), 8) << "counted from the bucket's last examination";
  EXPECT_EQ(cd.next_timeout(), 5);
  cd.click_elapse(expired, 2);
  EXPECT_TRUE(expired.empty());
  EXPECT_EQ(cd.bucket_of(&a), 0);
  EXPECT_EQ(cd.next_timeout(), 3) << "2 of its 5 ms have passed";
  cd.click_elapse(expired, 5);
  EXPECT_EQ(expired.size(), 1u);
  EXPECT_EQ(cd.next_timeout(), 1000000);
  cd.select_timeout(&b, 0);
  EXPECT_EQ(cd.next_timeout(), 0);
  cd.select_timeout(&b, -1);
}

TEST(QlinkWheel, LongTimeoutCascadesAndFiresNeverEarly) {
  Counted h;
  net::Countdown cd;
  cd.select_timeout(&h, 20000);
  std::list<net::Countdown::Timeout> expired;
  cd.click_elapse(expired, 10240);
  EXPECT_EQ(cd.bucket_of(&h), 11);
  EXPECT_EQ(cd.remaining_of(&h), 9760);
  int total = 10240;
  while (expired.empty() && total < 40000) {
    cd.click_elapse(expired, 5);
    total += 5;
  }
  ASSERT_EQ(expired.size(), 1u);
  EXPECT_GE(total, 20000);
  EXPECT_LE(total, 20010);
}

TEST(QlinkWheel, DestroyedHandlerLeavesTheWheel) {
  net::Selector* s = net::Selector::me();
  {
    Counted h;
    s->countdown().select_timeout(&h, 300);
    EXPECT_EQ(s->countdown().next_timeout(), 300);
  }
  EXPECT_EQ(s->countdown().next_timeout(), 1000000);
}

}  // namespace timer_cases
