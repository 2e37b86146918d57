// The heart beat at its production pace over a loopback UDP pair.
#include "channel_net_fixture.h"

namespace channel_test {
namespace {

TEST_F(ChannelNetTest, DefaultPaceIsAboutTwoBeatsASecondEachWay) {
  ConnectUdp();
  StartHeartBeats(vexa::SimpleHeartBeat::kInterval);
  ASSERT_TRUE(WaitFor([&] { return CountLog("[7] Heart beat is enabled") == 2; }));
  const size_t start = ReceivedBeats();
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  const size_t beats = ReceivedBeats() - start;
  // About 4 beats in 2 s each way.
  EXPECT_GE(beats, 2u * 3u);
  EXPECT_LE(beats, 2u * 5u);
  EXPECT_EQ(CountLog("lost, count"), 0u);
}

}  // namespace
}  // namespace channel_test
