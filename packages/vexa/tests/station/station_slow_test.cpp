// Down time at the production heart-beat pace: seconds of waiting.
#include <cstddef>

#include <thread>

#include "station_pair.h"
#include "vexa/base/error_code.h"

namespace station_test {
namespace {

class DownTimeTest : public StationPair {};

TEST_F(DownTimeTest, SilenceIsReportedThenClosesTheStationDown) {
  Build(true);
  SwitchToV2();
  Start(std::chrono::milliseconds(2500));
  std::this_thread::sleep_for(std::chrono::seconds(3));
  {
    std::lock_guard<std::mutex> lock(client_.mutex);
    EXPECT_TRUE(client_.downs.empty()) << "beats flow";
    EXPECT_TRUE(client_.closes.empty());
  }
  const std::string core = client_.CoreThreadName();
  udp_relay_->SetOn(false);
  ASSERT_TRUE(WaitFor([&] { return !client_.Closes().empty(); }, std::chrono::seconds(20)));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  std::lock_guard<std::mutex> lock(client_.mutex);
  ASSERT_EQ(client_.closes.size(), 1u) << "one close-down";
  EXPECT_EQ(client_.closes[0], vexa::make_error_code(vexa::Errc::kHeartBeatLost));
  EXPECT_EQ(client_.closes[0].message(), "Heart beat is lost");
  EXPECT_EQ(client_.close_threads[0], core);
  ASSERT_FALSE(client_.downs.empty());
  EXPECT_GE(client_.downs[0].count(), 1000);
  EXPECT_EQ(client_.down_close_counts[0], 0u) << "the notice comes before the close-down";
  EXPECT_EQ(client_.down_threads[0], core);
}

}  // namespace
}  // namespace station_test
