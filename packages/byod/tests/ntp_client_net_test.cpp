// The clock-offset probe against responders on loopback addresses.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "byod/common/ntp_client.h"
#include "receiver/clock_probe_responder.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"

namespace vexa {
namespace byod {
namespace {

using testpeer::ClockProbeResponder;
using testsupport::WaitFor;

size_t Count(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

NtpTimings Fast() {
  NtpTimings t;
  t.probeTimeout = std::chrono::milliseconds(100);
  t.loopInterval = std::chrono::milliseconds(200);
  return t;
}

bool Near(int32_t value, int32_t expected) { return std::abs(value - expected) <= 5; }

class NtpProbe : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0})); }
};

TEST_F(NtpProbe, OffsetIsZeroWhileProbingThenFollowsEachLoopAnswer) {
  ClockProbeResponder responder("127.0.0.1");
  responder.SetOffset(4000);
  responder.SetDelay(std::chrono::milliseconds(1));
  const size_t timeouts = Count("ntp probe timeout[");
  const size_t cancelled = Count("request ntp timer error:");
  NtpClient client(Fast());
  client.SetServerEndpoint({"127.0.0.1"}, responder.Port());
  auto offset = client.GetTimeOffset();
  client.Run();
  ASSERT_TRUE(WaitFor([&] { return responder.Answers() >= 10; }));
  EXPECT_EQ(offset->load(), 0);
  ASSERT_TRUE(WaitFor([&] { return Near(offset->load(), 4000); })) << offset->load();
  // Every round was answered: the probe ended early, its wait cancelled.
  EXPECT_GE(responder.Requests(), 21u);
  EXPECT_EQ(Count("ntp probe timeout["), timeouts);
  EXPECT_GT(Count("request ntp timer error:"), cancelled);
  EXPECT_EQ(Count("probe----from:127.0.0.1:" + std::to_string(responder.Port())), 20u);

  const size_t requests = responder.Requests();
  responder.SetOffset(-4002);
  ASSERT_TRUE(WaitFor([&] { return Near(offset->load(), -4002); })) << offset->load();
  EXPECT_GT(responder.Requests(), requests);
}

TEST_F(NtpProbe, ServerAnsweringTooFewRoundsIsNotChosen) {
  ClockProbeResponder partial("127.0.0.1");
  ClockProbeResponder full("127.0.0.2", partial.Port());
  partial.SetAnswerLimit(9);
  const size_t timeouts = Count("ntp probe timeout[100ms].");
  NtpClient client(Fast());
  client.SetServerEndpoint({"127.0.0.1", "127.0.0.2"}, partial.Port());
  client.Run();
  ASSERT_TRUE(WaitFor([&] { return Count("ntp probe timeout[100ms].") > timeouts; }));
  EXPECT_EQ(Count("[127.0.0.1] ntp probe count: 9/20"), 1u);
  EXPECT_EQ(Count("[127.0.0.2] ntp probe count: 20/20"), 1u);
  // Loop requests go to the complete server only.
  ASSERT_TRUE(WaitFor([&] { return full.Requests() >= 22; }));
  EXPECT_EQ(partial.Requests(), 20u);
}

TEST_F(NtpProbe, DatagramOfAnotherSizeIsIgnoredAndTheNextAnswerHandled) {
  for (size_t size : {23u, 25u}) {
    SCOPED_TRACE(size);
    ClockProbeResponder responder("127.0.0.1");
    responder.SetOffset(4000);
    responder.SetNextAnswerSize(size);
    const size_t errors = Count("bytes_transferred != sizeof(NtpRespPacket)");
    const std::string probeLine = "probe----from:127.0.0.1:" + std::to_string(responder.Port());
    const size_t answers = Count(probeLine);
    {
      NtpClient client(Fast());
      client.SetServerEndpoint({"127.0.0.1"}, responder.Port());
      client.Run();
      ASSERT_TRUE(WaitFor([&] { return Near(client.GetTimeOffset()->load(), 4000); }));
    }
    EXPECT_EQ(Count("bytes_transferred != sizeof(NtpRespPacket)"), errors + 1);
    EXPECT_EQ(Count(probeLine), answers + 19);
  }
}

TEST_F(NtpProbe, WithoutServersNothingStarts) {
  const size_t binds = Count("Try bind");
  NtpClient client(Fast());
  client.Run();
  EXPECT_EQ(Count("server_ips_ is empty, ntp client run failed."), 1u);
  EXPECT_EQ(Count("Try bind"), binds);
  EXPECT_EQ(client.GetTimeOffset()->load(), 0);
}

// Answers from an address that is not the server change neither the probe
// table nor the offset.
TEST_F(NtpProbe, ForgedAnswersAreIgnored) {
  ClockProbeResponder responder("127.0.0.1");
  ClockProbeResponder forger("127.0.0.3", responder.Port());
  responder.SetOffset(4000);
  forger.SetOffset(99999);
  const size_t timeouts = Count("ntp probe timeout[");
  NtpClient client(Fast());
  client.SetServerEndpoint({"127.0.0.1"}, responder.Port());
  client.Run();
  ASSERT_TRUE(WaitFor([&] { return responder.Requests() >= 1; }));
  const auto target = responder.LastRequester();
  for (int i = 0; i < 5; ++i) forger.SendTo(forger.MakeAnswer(1), "127.0.0.1", target.second);
  ASSERT_TRUE(WaitFor([&] { return Near(client.GetTimeOffset()->load(), 4000); }));
  // The table held only the listed server: its 20 answers ended the probe early.
  EXPECT_EQ(Count("ntp probe timeout["), timeouts);
  const size_t ignored = Count("ignore ntp answer from 127.0.0.3:");
  EXPECT_GE(ignored, 1u);
  for (int i = 0; i < 5; ++i) forger.SendTo(forger.MakeAnswer(1), "127.0.0.1", target.second);
  ASSERT_TRUE(WaitFor([&] { return Count("ignore ntp answer from 127.0.0.3:") >= ignored + 5; }));
  EXPECT_TRUE(Near(client.GetTimeOffset()->load(), 4000)) << client.GetTimeOffset()->load();
  EXPECT_EQ(Count("probe----from:127.0.0.3"), 0u);
  EXPECT_EQ(Count("from:127.0.0.3"), 0u);
}

TEST_F(NtpProbe, DestroyingTheProbeStopsItInEitherPhase) {
  for (bool looping : {false, true}) {
    SCOPED_TRACE(looping);
    ClockProbeResponder responder("127.0.0.1");
    responder.SetOffset(4000);
    std::shared_ptr<std::atomic<int32_t>> offset;
    {
      NtpClient client(Fast());
      client.SetServerEndpoint({"127.0.0.1"}, responder.Port());
      offset = client.GetTimeOffset();
      client.Run();
      if (looping) {
        ASSERT_TRUE(WaitFor([&] { return Near(offset->load(), 4000); }));
      } else {
        ASSERT_TRUE(WaitFor([&] { return responder.Requests() >= 2; }));
      }
    }
    const size_t requests = responder.Requests();
    const size_t sends = Count("send req to 127.0.0.1:" + std::to_string(responder.Port()));
    responder.SetOffset(-4002);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // past two loop waits
    EXPECT_EQ(responder.Requests(), requests);
    EXPECT_EQ(Count("send req to 127.0.0.1:" + std::to_string(responder.Port())), sends);
    if (!looping) { EXPECT_EQ(offset->load(), 0); }
    EXPECT_FALSE(Near(offset->load(), -4002));
  }
}

}  // namespace
}  // namespace byod
}  // namespace vexa
