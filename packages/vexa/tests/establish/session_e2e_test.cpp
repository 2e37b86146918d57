// Established sessions against the test receiver over loopback: multipath,
// TCP line repair, session control both ways, the same id twice and which
// services hear Disconnect.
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

using establish_test::FakeService;
using establish_test::SessionE2eTest;
using nlohmann::json;
using testpeer::ReceiverConfig;
using testpeer::ReceiverStep;
using testpeer::StepFault;

using establish_test::kReceiverUuid;

TEST_F(SessionE2eTest, MultiPathSessionComesUpAndCarriesControl) {
  ReceiverConfig config;
  config.features.push_back("multi_path");
  AddPairedService(config);
  StartReceiver(config);
  EstablishOk();
  const json reply = SentReply();
  EXPECT_NE(reply.value("multiPathConv", 0u), 0u);
  EXPECT_NE(reply.value("udpPort", 0), 0);
  const auto listener = Listen(kReceiverUuid);
  receiver_->SendHello(0);
  ASSERT_TRUE(receiver_->WaitForMessage(0, 103));
  ClientExec([&] { manager_.Find(kReceiverUuid)->ChangeHeartBeatTimeout(std::chrono::milliseconds(9000)); });
  ASSERT_TRUE(receiver_->WaitForMessage(0, 203));
  ClientExec([&] { EXPECT_TRUE(listener->events.empty()); });
}

// A relay reset breaks the TCP line both ways; with a repairman pid both
// repairmen agree on a new line and the session does not notice.
TEST_F(SessionE2eTest, RelayResetIsRepairedWithARepairman) {
  ReceiverConfig config;
  auto service = AddPairedService(config);
  StartReceiver(config);
  UseRelay(false);
  EstablishOk();
  EXPECT_NE(SentReply().value("repairmanPid", 0u), 0u);
  const auto listener = Listen(kReceiverUuid);
  receiver_->SendHello(0);
  ASSERT_TRUE(receiver_->WaitForMessage(0, 103));

  relay_->SetMode(test_relay::TcpRelay::Mode::kResetBoth);
  ASSERT_TRUE(receiver_->WaitFor([] { return testsupport::GrepOwnLog("Repaire successfully").size() >= 2; }));

  // Both directions still work over the new line.
  receiver_->SendHello(0);
  ASSERT_TRUE(receiver_->WaitForMessage(0, 103, 2));
  ClientExec([&] { manager_.Find(kReceiverUuid)->ChangeHeartBeatTimeout(std::chrono::milliseconds(15000)); });
  ASSERT_TRUE(receiver_->WaitForMessage(0, 203));
  EXPECT_EQ(receiver_->Received(0).back().content, json({{"timeout", 15000}}));
  EXPECT_FALSE(receiver_->Ended(0));
  EXPECT_EQ(receiver_->Connections(), 1u);
  EXPECT_TRUE(HasSession(kReceiverUuid));
  ClientExec([&] {
    EXPECT_TRUE(listener->events.empty());
    EXPECT_TRUE(service->disconnects.empty());
  });
}

// Without a repairman the broken line ends the session.
TEST_F(SessionE2eTest, RelayResetClosesTheSessionWithoutRepairman) {
  ReceiverConfig config;
  config.repairman_pid = 0;
  auto service = AddPairedService(config);
  StartReceiver(config);
  UseRelay(false);
  EstablishOk();
  EXPECT_EQ(SentReply().value("repairmanPid", 1u), 0u);
  const auto listener = ListenAndCloseOnBroken(kReceiverUuid);

  relay_->SetMode(test_relay::TcpRelay::Mode::kResetBoth);
  ASSERT_TRUE(WaitClient([&] { return listener->Count("closed") == 1; }));
  ClientExec([&] {
    EXPECT_EQ(listener->events, (std::vector<std::string>{"broken", "closed"}));
    EXPECT_TRUE(listener->closed);
    EXPECT_FALSE(manager_.Find(kReceiverUuid));
    EXPECT_EQ(service->disconnects, (std::vector<std::string>{kReceiverUuid}));
  });
  EXPECT_TRUE(testsupport::GrepOwnLog("Repaire successfully").empty());
  EXPECT_TRUE(receiver_->WaitFor([&] { return receiver_->Ended(0); }));
}

TEST_F(SessionE2eTest, ControlMessagesBothWays) {
  StartReceiver({});
  EstablishOk();
  const auto listener = Listen(kReceiverUuid);

  // The receiver's 203 is adopted without an answer; its hello gets one
  // empty 103.
  receiver_->SendHeartBeatTimeout(0, 20000);
  receiver_->SendHello(0);
  ASSERT_TRUE(receiver_->WaitForMessage(0, 103));
  EXPECT_FALSE(testsupport::GrepOwnLog("[receiver-uuid] heart beat timeout changed: 20000").empty());

  ClientExec([&] { manager_.Find(kReceiverUuid)->ChangeHeartBeatTimeout(std::chrono::milliseconds(15000)); });
  ASSERT_TRUE(receiver_->WaitForMessage(0, 203));
  std::vector<testpeer::ReceivedMessage> control;
  for (const auto& m : receiver_->Received(0)) {
    if (m.after_establish) control.push_back(m);
  }
  ASSERT_EQ(control.size(), 2u);
  EXPECT_EQ(control[0].id, 103u);
  EXPECT_EQ(control[0].content, json::object());
  EXPECT_EQ(control[1].id, 203u);
  EXPECT_EQ(control[1].content.dump(), R"({"timeout":15000})");
  ClientExec([&] { EXPECT_TRUE(listener->events.empty()); });
}

TEST_F(SessionE2eTest, PeerErrorBreaksThenClosesWithItsCode) {
  ReceiverConfig config;
  auto service = AddPairedService(config);
  StartReceiver(config);
  EstablishOk();
  const auto listener = ListenAndCloseOnBroken(kReceiverUuid);
  receiver_->SendError(0, json{{"code", -24}});
  ASSERT_TRUE(WaitClient([&] { return listener->Count("closed") == 1; }));
  ClientExec([&] {
    EXPECT_EQ(listener->events, (std::vector<std::string>{"broken", "closed"}));
    EXPECT_EQ(listener->closed, vexa::make_error_code(vexa::Errc::kDeniedByUser));
    EXPECT_FALSE(manager_.Find(kReceiverUuid));
    EXPECT_EQ(service->disconnects, (std::vector<std::string>{kReceiverUuid}));
  });
  EXPECT_TRUE(receiver_->WaitFor([&] { return receiver_->Ended(0); }));
}

// Two receivers with one uuid: the newer connection replaces the session.
TEST_F(SessionE2eTest, SameUuidTwiceClosesTheFirstSession) {
  StartReceiver({});
  EstablishOk();
  const auto first = Listen(kReceiverUuid);

  testpeer::TestReceiver other{ReceiverConfig{}};
  ASSERT_TRUE(other.Start());
  SecondFlow second(*this, other.Port());
  ASSERT_TRUE(second.Wait());
  const auto outcome = second.Get();
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.id, kReceiverUuid);
  EXPECT_EQ(outcome.ec.value(), 0);
  ClientExec([&] {
    EXPECT_EQ(first->events, (std::vector<std::string>{"closed"}));
    EXPECT_EQ(first->closed, vexa::make_error_code(vexa::Errc::kSameIdConnect));
  });
  EXPECT_EQ(Sessions(), (std::vector<std::string>{kReceiverUuid}));
  EXPECT_TRUE(receiver_->WaitFor([&] { return receiver_->Ended(0); }));
  EXPECT_TRUE(other.WaitFor([&] { return other.Established(0); }));
  EXPECT_FALSE(other.Ended(0));
  EXPECT_FALSE(testsupport::GrepOwnLog("Same id session exists, will be remove").empty());
}

// A half session that already holds the id is dropped when a newer
// connection gets the same id: its flow never reports, its initialised
// service hears Disconnect from the half session.
TEST_F(SessionE2eTest, SameUuidDropsAHalfSessionUnreported) {
  ReceiverConfig config;
  config.faults[ReceiverStep::kLaunch].kind = StepFault::Kind::kHold;
  auto service = AddPairedService(config);
  StartReceiver(config);
  Establish();
  ASSERT_TRUE(receiver_->WaitForMessage(0, 4));
  EXPECT_TRUE(HalfSessionHeld());

  ReceiverConfig other_config;
  other_config.services.push_back(std::make_shared<testpeer::SimpleReceiverService>("rcv-a", "svc-a"));
  testpeer::TestReceiver other{other_config};
  ASSERT_TRUE(other.Start());
  SecondFlow second(*this, other.Port());
  ASSERT_TRUE(second.Wait());
  EXPECT_EQ(second.Get().ec.value(), 0);
  EXPECT_FALSE(HalfSessionHeld());
  EXPECT_TRUE(receiver_->WaitFor([&] { return receiver_->Ended(0); }));
  receiver_->Release(ReceiverStep::kLaunch);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ClientExec([&] {
    EXPECT_EQ(outcome_->calls, 0);
    // Initialised twice (one per half session), launched by the second only.
    EXPECT_EQ(service->inits.size(), 2u);
    EXPECT_EQ(service->disconnects, (std::vector<std::string>{kReceiverUuid}));
  });
  EXPECT_EQ(Sessions(), (std::vector<std::string>{kReceiverUuid}));
  EXPECT_FALSE(testsupport::GrepOwnLog("Same id half session exists, will be remove").empty());
}

// Launched services hear Disconnect when the session ends; initialised but
// unlaunched ones when the half session ends; one that stayed out of the
// session (empty launch text) never.
TEST_F(SessionE2eTest, DisconnectGoesToEachInitialisedServiceOnce) {
  ReceiverConfig config;
  auto launched = AddPairedService(config);
  auto unnamed = std::make_shared<FakeService>("svc-b", "rcv-b", R"({"init":"b"})");
  auto idle = std::make_shared<FakeService>("svc-c", "rcv-c", "");
  AddService(unnamed);
  AddService(idle);
  auto idle_end = std::make_shared<testpeer::SimpleReceiverService>("rcv-c", "svc-c");
  config.services.push_back(idle_end);
  // rcv-b is announced, but the receiver has no service for it and leaves it
  // out of the launch reply.
  config.reply_patch = json{{"servicesInfo",
                             {{{"id", "rcv-a"}, {"partnerId", "svc-a"}},
                              {{"id", "rcv-b"}, {"partnerId", "svc-b"}},
                              {{"id", "rcv-c"}, {"partnerId", "svc-c"}}}}};
  config.default_launch_answer = "";
  StartReceiver(config);
  EstablishOk();

  ClientExec([&] {
    EXPECT_EQ(launched->setups.size(), 1u);
    EXPECT_TRUE(unnamed->setups.empty());
    EXPECT_EQ(idle->inits.size(), 1u);
    EXPECT_EQ(manager_.Find(kReceiverUuid)->GetServices(), (std::set<std::string>{"svc-a"}));
    EXPECT_TRUE(launched->disconnects.empty());
    EXPECT_EQ(unnamed->disconnects, (std::vector<std::string>{kReceiverUuid}));
    EXPECT_TRUE(idle->disconnects.empty());
  });
  const json launch = receiver_->Received(0).back().content;
  EXPECT_TRUE(launch.contains("rcv-a"));
  EXPECT_TRUE(launch.contains("rcv-b"));
  EXPECT_FALSE(launch.contains("rcv-c"));
  EXPECT_TRUE(idle_end->LaunchTexts().empty());

  const auto listener = Listen(kReceiverUuid);
  ClientExec([&] {
    EXPECT_TRUE(manager_.Close(std::string(kReceiverUuid)));
    EXPECT_EQ(listener->closed, vexa::make_error_code(vexa::Errc::kOk));
    EXPECT_EQ(launched->disconnects, (std::vector<std::string>{kReceiverUuid}));
    EXPECT_EQ(unnamed->disconnects.size(), 1u);
    EXPECT_TRUE(idle->disconnects.empty());
  });
}

}  // namespace
