// The driver publishes no port: datagrams go to 127.0.0.1:56355, where a
// TestMicDriver listens (its binary holds that port's lock).
#include <gtest/gtest.h>

#include "mic_fixture.h"

namespace mictest {
namespace {

TEST(VirtualMicrophonePortTest, NoPublishedPortUsesTheDefaultPort) {
  testpeer::TestMicDriver::Options options;
  options.port = 56355;
  options.publish = testpeer::TestMicDriver::Publish::kNever;
  Rig t(options);
  ASSERT_TRUE(t.driver_->ok());
  virtual_device::VirtualMicrophoneDevice mic;  // default poll and port
  mic.Init();
  NewLines fallback("get audio input device port failed, use default port = 56355");
  ASSERT_EQ(mic.Start(), virtual_device::kSuccess);
  EXPECT_EQ(fallback.Count(), 1u);
  // 50 ms steps until the wall clock's next second, then one last look.
  size_t reads = 0;
  for (const auto& a : t.recorder_->Accesses()) reads += !a.write && a.selector == MicTest::kPort;
  EXPECT_GE(reads, 2u);
  EXPECT_LE(reads, 22u);
  t.Feed(mic, OpusPackets(3));
  ASSERT_TRUE(t.driver_->WaitDatagrams(3));
  for (const auto& d : t.driver_->Datagrams()) EXPECT_EQ(d.bytes.size(), 7680u);
}

}  // namespace
}  // namespace mictest
