// Sessions against the test receiver that must wait seconds: heart beats
// keeping a multipath session past its limit, and silence on the UDP path.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client_fixture.h"
#include "session_e2e_helpers.h"
#include "testsupport/log_file.h"
#include "vexa/base/error_code.h"

namespace {

using establish_test::SessionE2eTest;
using nlohmann::json;
using testpeer::ReceiverConfig;

using establish_test::kReceiverUuid;

// Heart beats travel on the multipath channel (the only one that carries
// them): the session outlives its 2.5 s limit. The receiver's line can
// answer only once its probe of the client's path came back, so a first
// down-time report of about a second is allowed.
TEST_F(SessionE2eTest, MultiPathSessionHoldsPastItsLimit) {
  down_time_ = std::chrono::milliseconds(2500);
  ReceiverConfig config;
  config.features.push_back("multi_path");
  StartReceiver(config);
  EstablishOk();
  const auto listener = Listen(kReceiverUuid);
  std::this_thread::sleep_for(std::chrono::seconds(6));
  EXPECT_TRUE(HasSession(kReceiverUuid));
  EXPECT_FALSE(receiver_->Ended(0));
  ClientExec([&] {
    EXPECT_EQ(listener->Count("broken"), 0u);
    EXPECT_EQ(listener->Count("closed"), 0u);
    for (uint32_t duration : listener->durations) EXPECT_LT(duration, 2500u);
  });
  receiver_->SendHello(0);
  EXPECT_TRUE(receiver_->WaitForMessage(0, 103));
}

// The receiver lowers the limit to 2.5 s with a 203, then its UDP relay goes
// silent: down-time reports about once a second, then "Heart beat is lost",
// long before the 10 s the client started with.
TEST_F(SessionE2eTest, SilenceReportsDownTimeThenCloses) {
  down_time_ = std::chrono::milliseconds(10000);
  ReceiverConfig config;
  config.udp_relay = true;
  StartReceiver(config);
  EstablishOk();
  const auto listener = ListenAndCloseOnBroken(kReceiverUuid);
  receiver_->SendHeartBeatTimeout(0, 2500);
  ASSERT_TRUE(receiver_->WaitFor(
      [] { return !testsupport::GrepOwnLog("[receiver-uuid] heart beat timeout changed: 2500").empty(); }));
  ClientExec([&] { EXPECT_TRUE(listener->events.empty()); });

  const auto silent = std::chrono::steady_clock::now();
  receiver_->SetUdpSilent(0, true);
  ASSERT_TRUE(WaitClient([&] { return listener->Count("closed") == 1; }, std::chrono::seconds(30)));
  const auto took = std::chrono::steady_clock::now() - silent;
  EXPECT_LT(took, std::chrono::milliseconds(9000));
  ClientExec([&] {
    ASSERT_GE(listener->Count("down"), 1u);
    ASSERT_GE(listener->events.size(), 3u);
    EXPECT_EQ(listener->events.back(), "closed");
    EXPECT_EQ(listener->events[listener->events.size() - 2], "broken");
    EXPECT_GE(listener->durations.front(), 900u);
    for (size_t i = 1; i < listener->durations.size(); ++i) {
      EXPECT_GE(listener->durations[i], listener->durations[i - 1] + 500);
    }
    EXPECT_EQ(listener->closed, vexa::make_error_code(vexa::Errc::kHeartBeatLost));
    EXPECT_FALSE(manager_.Find(kReceiverUuid));
  });
}

}  // namespace
