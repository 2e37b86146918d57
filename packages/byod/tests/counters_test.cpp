#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "byod/common/average_counter.h"
#include "byod/common/features.h"
#include "byod/common/frame_rate_counter.h"

namespace vexa {
namespace byod {
namespace {

class CountersTest : public ::testing::Test {
 protected:
  MillisClock Clock() {
    return [this] { return now_; };
  }
  uint64_t now_ = 100000;
};

TEST_F(CountersTest, AverageCounterSumsTheWindow) {
  AverageCounter counter(1000, Clock());
  EXPECT_EQ(counter.GetSum(), 0);
  const uint64_t first = now_;
  counter.Tick(100);
  now_ += 10;
  counter.Tick(200);
  EXPECT_EQ(counter.GetSum(), 300);
  now_ = first + 999;
  EXPECT_EQ(counter.GetSum(), 300);
  now_ = first + 1000;
  EXPECT_EQ(counter.GetSum(), 200);
  now_ = first + 1010;
  EXPECT_EQ(counter.GetSum(), 0);
}

TEST_F(CountersTest, AverageCounterWrapsModulo32Bits) {
  AverageCounter counter(1000, Clock());
  counter.Tick(0x100000005LL);
  counter.Tick(0x7FFFFFFF);
  EXPECT_EQ(counter.GetSum(), static_cast<int32_t>(0x80000004u));
}

TEST_F(CountersTest, FrameRateHistory) {
  FrameRateCounter counter(30, Clock());
  for (int i = 0; i < 20; ++i) {
    counter.Tick();
    ++now_;
  }
  now_ += 1000;
  for (int i = 0; i < 25; ++i) {
    counter.Tick();
    ++now_;
  }
  now_ += 400;  // first batch is 1445..1464 ms old, second 400..424 ms
  EXPECT_EQ(counter.FrameRate(), 25);
  EXPECT_EQ(counter.GetHistoryFrameRate(2), (std::vector<int32_t>{20, 25}));
  EXPECT_EQ(counter.GetHistoryFrameRateTotal(), 45);
  std::string want;
  for (int i = 0; i < 28; ++i) want += "0, ";
  want += "20, 25, ";
  EXPECT_EQ(counter.GetHistoryFrameRateString(), want);
}

TEST_F(CountersTest, FrameRateWindowEdges) {
  FrameRateCounter counter(30, Clock());
  counter.Tick();
  now_ += 29999;
  EXPECT_EQ(counter.GetHistoryFrameRateTotal(), 1);
  EXPECT_EQ(counter.GetHistoryFrameRate(30).front(), 1) << "oldest second first";
  now_ += 1;
  EXPECT_EQ(counter.GetHistoryFrameRateTotal(), 0) << "exactly 30,000 ms old has expired";
  EXPECT_EQ(counter.GetHistoryFrameRate(40).size(), 30u);
  EXPECT_TRUE(counter.GetHistoryFrameRate(0).empty());
  EXPECT_TRUE(counter.GetHistoryFrameRate(-3).empty());
  EXPECT_EQ(counter.FrameRate(), 0);
}

TEST_F(CountersTest, DefaultClockIsSteadyMilliseconds) {
  const uint64_t a = SteadyMillis();
  const uint64_t b = SteadyMillis();
  EXPECT_LE(a, b);
  FrameRateCounter counter(1);
  counter.Tick();
  EXPECT_EQ(counter.GetHistoryFrameRate(5).size(), 1u);
}

TEST(Features, SortedNames) {
  Features features({"udc", "mic", "crypto"});
  EXPECT_EQ(features.GetFeatures(), (std::vector<std::string>{"crypto", "mic", "udc"}));
  EXPECT_TRUE(Features({}).GetFeatures().empty());
}

}  // namespace
}  // namespace byod
}  // namespace vexa
