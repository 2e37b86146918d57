// The client's establish flow against the test receiver over loopback: the
// default run, the crypto methods, packet versions on the wire, policies and
// the failures that end an attempt.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <asio/error.hpp>

#include "client_fixture.h"
#include "vexa/base/config.h"
#include "vexa/base/error_code.h"
#include "vexa/context/context.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace {

using establish_test::ClientFixture;
using establish_test::FakeService;
using nlohmann::json;
using testpeer::ReceiverConfig;
using testpeer::ReceiverStep;
using testpeer::StepFault;
using Direction = test_relay::TcpRelay::Direction;

using establish_test::kReceiverUuid;
constexpr uint32_t kServicePid = 4242;
constexpr uint32_t kPing = 7;

// A service that opens a control pipe on its data channel when a session
// initialises it, on either end (the receiver runs it through an adapter).
// Pipe calls happen on the Core of the end that runs it.
class PipeService : public vexa::v1::IService {
 public:
  PipeService(std::string id, std::string partner, std::string initText, std::vector<std::string> features = {})
      : id_(std::move(id)), partner_(std::move(partner)), init_text_(std::move(initText)),
        features_(std::move(features)) {}

  std::string GetId() const override { return id_; }
  std::string GetPartnerId() const override { return partner_; }
  std::vector<std::string> GetFeatures() const override { return features_; }
  json GetConfigInfo() const override { return json{{"pipe", id_}}; }
  std::string GetVersionName() const override { return "R.1.0.0-000000"; }
  std::string InitSession(const std::string& sessionId, const vexa::v1::Context& context) override {
    control_ = context.GetUdc()->CreateControlPipe(kServicePid);
    control_->Register(kPing, [this](const json& content) {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(content);
    });
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back("init " + sessionId);
    cipher_method_ = context.GetCipher().method;
    return init_text_;
  }
  bool SetupSession(const std::string& sessionId, const std::string& config) override {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back("setup " + sessionId + " " + config);
    return true;
  }
  void Disconnect(const std::string& sessionId) override {
    control_.reset();
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back("disconnect " + sessionId);
  }
  void Shutdown() override {}

  // On the Core of the end that runs the service.
  void Ping(const json& content) {
    if (control_) control_->Send(kPing, "Ping", content);
  }
  std::vector<json> Received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  std::vector<std::string> Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  std::string CipherMethod() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cipher_method_;
  }

 private:
  const std::string id_;
  const std::string partner_;
  const std::string init_text_;
  const std::vector<std::string> features_;
  std::unique_ptr<vexa::v1::ControlPipe> control_;
  mutable std::mutex mutex_;
  std::vector<json> received_;
  std::vector<std::string> calls_;
  std::string cipher_method_;
};

// The packets of one direction of the TCP line, cut by their headers: a V2
// header has "VEXA" at offset 8, where a V1 header has the zero upper half
// of its timestamp. A partial packet at the end is left out.
struct Packet {
  int version = 0;
  std::string body;
};

uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at) {
  return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) |
         uint32_t(bytes[at + 3]);
}

std::vector<Packet> CutPackets(const std::vector<uint8_t>& bytes) {
  std::vector<Packet> packets;
  size_t at = 0;
  while (bytes.size() - at >= 12) {
    const bool v2 = std::equal(bytes.begin() + at + 8, bytes.begin() + at + 12, "VEXA");
    const size_t header = v2 ? 12 : 64;
    if (bytes.size() - at < header) break;
    const size_t size = ReadU32(bytes, v2 ? at : at + 4);
    if (bytes.size() - at < header + size) break;
    packets.push_back({v2 ? 2 : 1, std::string(bytes.begin() + at + header, bytes.begin() + at + header + size)});
    at += header + size;
  }
  return packets;
}

std::vector<int> Versions(const std::vector<Packet>& packets) {
  std::vector<int> out;
  for (const auto& p : packets) out.push_back(p.version);
  return out;
}

bool ContainsText(const std::vector<uint8_t>& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

class EstablishE2eTest : public ClientFixture {
 protected:
  // The client's Error frame (or its code in the received record) at the
  // receiver's connection 0.
  bool ReceiverGotError(int code) {
    return receiver_->WaitFor([&] {
      for (const auto& m : receiver_->Received(0)) {
        if (m.id == 60000 && m.content.is_object() && m.content.value("code", 0) == code) return true;
      }
      return false;
    });
  }

  // A service pair with control pipes: the client's "svc-p" and the
  // receiver's "rcv-p" behind an adapter.
  void AddPipePair(ReceiverConfig& config, const std::string& launchText = R"({"launch":"secret-launch-text"})") {
    client_service_ = std::make_shared<PipeService>("svc-p", "rcv-p", launchText);
    receiver_service_ = std::make_shared<PipeService>("rcv-p", "svc-p", R"({"answer":"secret-answer-text"})");
    AddService(client_service_);
    config.services.push_back(std::make_shared<testpeer::ServiceAdapter>(receiver_service_));
  }

  // A ping each way over the service pair's control pipes.
  void PingBothWays() {
    ClientExec([&] { client_service_->Ping(json{{"from", "client-ping-text"}}); });
    receiver_->GetExecutor().Exec("ping", [&] { receiver_service_->Ping(json{{"from", "receiver-ping-text"}}); });
    ASSERT_TRUE(receiver_->WaitFor([&] { return receiver_service_->Received().size() == 1; }));
    ASSERT_TRUE(receiver_->WaitFor([&] { return client_service_->Received().size() == 1; }));
    EXPECT_EQ(receiver_service_->Received()[0], json({{"from", "client-ping-text"}}));
    EXPECT_EQ(client_service_->Received()[0], json({{"from", "receiver-ping-text"}}));
  }

  std::shared_ptr<PipeService> client_service_;
  std::shared_ptr<PipeService> receiver_service_;
};

TEST_F(EstablishE2eTest, DefaultRunFillsTheServiceContext) {
  ReceiverConfig config;
  std::shared_ptr<testpeer::SimpleReceiverService> end;
  auto service = AddPairedService(config, &end);
  StartReceiver(config);
  EstablishOk();
  EXPECT_TRUE(HasSession(kReceiverUuid));
  EXPECT_EQ(Sessions(), std::vector<std::string>{kReceiverUuid});
  EXPECT_FALSE(HalfSessionHeld());
  EXPECT_EQ(receiver_->Request(0)["uuid"], kClientUuid);
  ASSERT_EQ(end->LaunchTexts(), std::vector<std::string>{R"({"init":1})"});
  ClientExec([&] {
    ASSERT_EQ(service->contexts.size(), 1u);
    const auto& ctx = service->contexts[0];
    EXPECT_EQ(ctx.GetLocalUuid(), kClientUuid);
    EXPECT_EQ(ctx.GetRemoteIp(), "127.0.0.1");
    EXPECT_EQ(ctx.GetHandshakeRemoteIp(), "127.0.0.1");
    EXPECT_EQ(static_cast<int>(ctx.GetConnectPolicy()), 0);
    EXPECT_EQ(ctx.GetCipher().method, "aes-128-ctr-pkcs7");
    EXPECT_EQ(ctx.GetCipher().key, receiver_->Key(0));
    EXPECT_EQ(ctx.GetCipher().iv, receiver_->Iv(0));
    EXPECT_EQ(ctx.GetCipher().key.size(), 16u);
    EXPECT_EQ(ctx.GetFeatures(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(ctx.GetLocalConfigInfo(), json({{"of", "svc-a"}}));
    EXPECT_EQ(ctx.GetRemoteConfigInfo(), json({{"rx", true}}));
    EXPECT_TRUE(ctx.GetUdc());
    EXPECT_EQ(service->inits, std::vector<std::string>{kReceiverUuid});
    EXPECT_EQ(service->setups, std::vector<std::string>{std::string(kReceiverUuid) + R"(:{"peer":2})"});
    EXPECT_TRUE(service->disconnects.empty());
  });
  EXPECT_TRUE(receiver_->WaitFor([&] { return receiver_->Established(0); }));
  EXPECT_EQ(receiver_->ReceivedIds(0), (std::vector<uint32_t>{0, 5, 4}));
}

// Each method the client offers: the service pair talks both ways, and the
// relay sees neither the launch texts nor the pings in clear.
class CryptoMethodTest : public EstablishE2eTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CryptoMethodTest, ServiceMessagesCrossEncrypted) {
  ReceiverConfig config;
  config.crypto_method = GetParam();
  AddPipePair(config);
  StartReceiver(config);
  UseRelay();
  EstablishOk();
  EXPECT_EQ(receiver_->CryptoMethod(0), GetParam());
  EXPECT_EQ(client_service_->CipherMethod(), GetParam());
  EXPECT_EQ(receiver_service_->CipherMethod(), GetParam());
  EXPECT_EQ(receiver_service_->Calls().at(1), R"(setup client-uuid {"launch":"secret-launch-text"})");
  PingBothWays();
  const auto up = relay_->Recorded(Direction::kToTarget);
  const auto down = relay_->Recorded(Direction::kToClient);
  EXPECT_TRUE(ContainsText(up, "ShakeHandRequest") || ContainsText(up, "heartBeatConv"));
  EXPECT_FALSE(ContainsText(up, "secret-launch-text"));
  EXPECT_FALSE(ContainsText(down, "secret-answer-text"));
  EXPECT_FALSE(ContainsText(up, "client-ping-text"));
  EXPECT_FALSE(ContainsText(down, "receiver-ping-text"));
}

INSTANTIATE_TEST_SUITE_P(Methods, CryptoMethodTest,
                         ::testing::Values("aes-128-ctr-pkcs7", "aes-128-cbc", "aes-128-ctr", "sm4-128-cbc"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// Request and reply travel in V1 packets, everything after them in V2.
TEST_F(EstablishE2eTest, PacketsSwitchToV2AfterTheReply) {
  ReceiverConfig config;
  AddPipePair(config);
  StartReceiver(config);
  UseRelay();
  EstablishOk();
  PingBothWays();
  const auto up = CutPackets(relay_->Recorded(Direction::kToTarget));
  const auto down = CutPackets(relay_->Recorded(Direction::kToClient));
  // Request, key exchange, launch, ping; reply, key reply, launch reply, ping.
  ASSERT_GE(up.size(), 4u);
  ASSERT_GE(down.size(), 4u);
  EXPECT_EQ(up[0].version, 1);
  EXPECT_EQ(json::parse(up[0].body).value("id", -1), 0);
  EXPECT_EQ(down[0].version, 1);
  EXPECT_EQ(json::parse(down[0].body).value("id", -1), 100);
  for (size_t i = 1; i < up.size(); ++i) EXPECT_EQ(up[i].version, 2) << "client packet " << i;
  for (size_t i = 1; i < down.size(); ++i) EXPECT_EQ(down[i].version, 2) << "receiver packet " << i;
}

// After a brand exchange both sides switch after two packets each way.
TEST_F(EstablishE2eTest, BrandPassedConfirmsAndSwitchesAfterTwoPackets) {
  ReceiverConfig config;
  config.brand = testpeer::BrandExchange{true, "camp-x", "name-y"};
  AddPairedService(config);
  StartReceiver(config);
  UseRelay();
  EstablishOk();
  const auto received = receiver_->Received(0);
  ASSERT_GE(received.size(), 2u);
  EXPECT_EQ(received[1].id, 6u);
  EXPECT_EQ(received[1].content.dump(), R"({"authResult":true})");
  const auto up = CutPackets(relay_->Recorded(Direction::kToTarget));
  const auto down = CutPackets(relay_->Recorded(Direction::kToClient));
  ASSERT_GE(up.size(), 4u);
  ASSERT_GE(down.size(), 4u);
  EXPECT_EQ((std::vector<int>{up[0].version, up[1].version}), (std::vector<int>{1, 1}));
  EXPECT_EQ((std::vector<int>{down[0].version, down[1].version}), (std::vector<int>{1, 1}));
  EXPECT_EQ(json::parse(down[0].body).value("id", -1), 106);
  EXPECT_EQ(json::parse(up[1].body).value("id", -1), 6);
  for (size_t i = 2; i < up.size(); ++i) EXPECT_EQ(up[i].version, 2) << "client packet " << i;
  for (size_t i = 2; i < down.size(); ++i) EXPECT_EQ(down[i].version, 2) << "receiver packet " << i;
}

TEST_F(EstablishE2eTest, BrandRefusedEndsWithoutConfirmation) {
  ReceiverConfig config;
  config.brand = testpeer::BrandExchange{false, "camp-x", "name-y"};
  StartReceiver(config);
  Establish();
  ASSERT_TRUE(WaitOutcome());
  EXPECT_EQ(GetOutcome().ec, vexa::make_error_code(vexa::Errc::kBrandAuthFailed));
  EXPECT_TRUE(ReceiverGotError(-28));
  EXPECT_EQ(receiver_->Count(0, 6), 0u);
}

// Without "unified_data_channel" and "crypto" at the receiver the line keeps
// V1 packets; the services' messages go as 202 transfers and V1 heart beats
// keep the session alive well past its permissible down time.
TEST_F(EstablishE2eTest, WithoutUnifiedChannelV1HoldsAndCarriesTransfers) {
  ReceiverConfig config;
  config.features = {"random_heart_beat", "repairman"};
  AddPipePair(config);
  StartReceiver(config);
  UseRelay();
  down_time_ = std::chrono::milliseconds(1500);
  EstablishOk();
  auto listener = Listen(kReceiverUuid);
  // Without "crypto" in common the flow pipe stays clear.
  EXPECT_TRUE(ContainsText(relay_->Recorded(Direction::kToTarget), "secret-launch-text"));
  PingBothWays();

  const auto up = CutPackets(relay_->Recorded(Direction::kToTarget));
  const auto down = CutPackets(relay_->Recorded(Direction::kToClient));
  ASSERT_FALSE(up.empty());
  ASSERT_FALSE(down.empty());
  EXPECT_EQ(Versions(up), std::vector<int>(up.size(), 1));
  EXPECT_EQ(Versions(down), std::vector<int>(down.size(), 1));
  auto transfer_to = [](const std::vector<Packet>& packets, const std::string& serviceId) {
    for (const auto& p : packets) {
      const json body = json::parse(p.body, nullptr, false);
      if (body.is_object() && body.value("id", 0) == 202 && body["content"].value("serviceId", "") == serviceId) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(transfer_to(up, "rcv-p"));
  EXPECT_TRUE(transfer_to(down, "svc-p"));
  // Not encrypted: the ping is readable on the wire.
  EXPECT_TRUE(ContainsText(relay_->Recorded(Direction::kToTarget), "client-ping-text"));

  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  EXPECT_TRUE(HasSession(kReceiverUuid));
  EXPECT_FALSE(receiver_->Ended(0));
  ClientExec([&] {
    EXPECT_EQ(listener->Count("broken"), 0u);
    EXPECT_EQ(listener->Count("closed"), 0u);
  });
}

// No public key in the reply: no key exchange, no cipher, a clear flow pipe.
TEST_F(EstablishE2eTest, NoPublicKeyMeansAClearSession) {
  ReceiverConfig config;
  config.omit_public_key = true;
  AddPipePair(config);
  StartReceiver(config);
  UseRelay();
  EstablishOk();
  EXPECT_EQ(receiver_->Count(0, 5), 0u);
  for (const auto& m : receiver_->Sent(0)) EXPECT_NE(m.id, 105u);
  EXPECT_TRUE(client_service_->CipherMethod().empty());
  EXPECT_TRUE(ContainsText(relay_->Recorded(Direction::kToTarget), "secret-launch-text"));
  EXPECT_TRUE(ContainsText(relay_->Recorded(Direction::kToClient), "secret-answer-text"));
  PingBothWays();
}

// Policies chosen by the receiver.

TEST_F(EstablishE2eTest, PinCodes) {
  for (const char* pin : {"123456", "000000"}) {
    SCOPED_TRACE(pin);
    ReceiverConfig config;
    config.policy = "dynamic_pin_code";
    config.pin_code = "123456";
    StartReceiver(config);
    ClientExec([&] {
      security_.ConfigDynamicPinCodeAuthPolicy(pin);
      security_.SetAuthPolicyEnabled("dynamic_pin_code", true);
      *outcome_ = {};
    });
    Establish();
    ASSERT_TRUE(WaitOutcome());
    const auto out = GetOutcome();
    if (std::string(pin) == "123456") {
      EXPECT_EQ(out.ec.value(), 0);
      EXPECT_EQ(out.id, kReceiverUuid);
    } else {
      EXPECT_EQ(out.ec, vexa::make_error_code(vexa::Errc::kAuthKeyWrong));
      EXPECT_TRUE(out.id.empty());
    }
    ClientExec([&] {
      flow_.reset();
      manager_.CloseAll();
    });
    StopReceiver();
  }
}

class VerificationCodeTest : public EstablishE2eTest, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    EstablishE2eTest::TearDown();
    vexa::v1::Config::SetVerificationCodeTimeout(std::chrono::milliseconds(60000));
  }
  // Client Core.
  vexa::VerificationCodeChecker checker_;
};

TEST_P(VerificationCodeTest, WrongThenRightCodeEstablishes) {
  ReceiverConfig config;
  config.policy = "verification_code";
  config.verification_code = 4321;
  config.safe_mode_code_key = GetParam();
  StartReceiver(config);
  ClientExec([&] {
    security_.ConfigVerificationCodeAuthPolicy([this](vexa::VerificationCodeChecker checker) { checker_ = checker; });
    security_.SetAuthPolicyEnabled("verification_code", true);
  });
  Establish();
  ASSERT_TRUE(WaitClient([&] { return static_cast<bool>(checker_); }));
  ClientExec([&] {
    EXPECT_FALSE(checker_(1234));
    EXPECT_EQ(outcome_->calls, 0);
    EXPECT_TRUE(checker_(4321));
  });
  ASSERT_TRUE(WaitOutcome());
  EXPECT_EQ(GetOutcome().ec.value(), 0);
  EXPECT_EQ(GetOutcome().id, kReceiverUuid);
}

TEST_P(VerificationCodeTest, NoCodeInTimeFails) {
  vexa::v1::Config::SetVerificationCodeTimeout(std::chrono::milliseconds(300));
  ReceiverConfig config;
  config.policy = "verification_code";
  config.safe_mode_code_key = GetParam();
  StartReceiver(config);
  ClientExec([&] {
    security_.ConfigVerificationCodeAuthPolicy([this](vexa::VerificationCodeChecker checker) { checker_ = checker; });
    security_.SetAuthPolicyEnabled("verification_code", true);
  });
  Establish();
  ASSERT_TRUE(WaitOutcome());
  EXPECT_EQ(GetOutcome().ec, vexa::make_error_code(vexa::Errc::kSafeModeCodeTimeout));
  EXPECT_TRUE(ReceiverGotError(-17));
}

INSTANTIATE_TEST_SUITE_P(Keys, VerificationCodeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "SafeModeCode" : "AuthPolicy");
                         });

// The receiver's user decides later than the ordinary wait; the handshake
// reply still lands, and a refusal ends the attempt with -24.
TEST_F(EstablishE2eTest, ManualConfirmation) {
  vexa::v1::Config::SetEstablishTimeout(std::chrono::milliseconds(1500));
  for (bool allow : {true, false}) {
    SCOPED_TRACE(allow);
    ReceiverConfig config;
    config.policy = "manual_confirmation";
    StartReceiver(config);
    ClientExec([&] {
      security_.SetAuthPolicyEnabled("manual_confirmation", true);
      *outcome_ = {};
    });
    Establish();
    ASSERT_TRUE(receiver_->WaitFor([&] { return receiver_->ConfirmationPending(); }));
    if (allow) {
      // Twice the ordinary wait.
      std::this_thread::sleep_for(std::chrono::milliseconds(3000));
      ClientExec([&] { EXPECT_EQ(outcome_->calls, 0); });
    }
    receiver_->Decide(allow);
    ASSERT_TRUE(WaitOutcome());
    const auto out = GetOutcome();
    if (allow) {
      EXPECT_EQ(out.ec.value(), 0);
      EXPECT_EQ(out.id, kReceiverUuid);
    } else {
      EXPECT_EQ(out.ec, vexa::make_error_code(vexa::Errc::kDeniedByUser));
    }
    ClientExec([&] {
      flow_.reset();
      manager_.CloseAll();
    });
    StopReceiver();
  }
}

// Failures: the handler hears the code once with an empty id, the receiver
// gets the client's Error frame (unless it closed), no half session stays,
// and an initialised service is stopped once.
struct FailRow {
  const char* name;
  std::function<void(ReceiverConfig&)> receiver;
  std::function<void(vexa::SecurityManager&)> client;
  std::error_code expected;
  bool error_frame;  // the receiver still listens for the client's Error
  bool initialised;  // the service was initialised before the failure
};
// The case's name in GoogleTest's listing.
void PrintTo(const FailRow& c, std::ostream* os) { *os << c.name; }

std::error_code E(vexa::Errc errc) { return vexa::make_error_code(errc); }

StepFault Fault(StepFault::Kind kind) {
  StepFault fault;
  fault.kind = kind;
  return fault;
}

class FailTableTest : public EstablishE2eTest, public ::testing::WithParamInterface<FailRow> {};

TEST_P(FailTableTest, EndsWithCode) {
  const FailRow& row = GetParam();
  vexa::v1::Config::SetEstablishTimeout(std::chrono::milliseconds(1500));
  ReceiverConfig config;
  auto service = AddPairedService(config);
  if (row.receiver) row.receiver(config);
  StartReceiver(config);
  if (row.client) ClientExec([&] { row.client(security_); });
  Establish();
  ASSERT_TRUE(WaitOutcome());
  const auto out = GetOutcome();
  EXPECT_EQ(out.ec, row.expected) << out.ec.category().name() << " " << out.ec.value() << " " << out.ec.message();
  EXPECT_TRUE(out.id.empty());
  if (row.error_frame) {
    EXPECT_TRUE(ReceiverGotError(row.expected.value()));
  }
  EXPECT_FALSE(HalfSessionHeld());
  EXPECT_TRUE(Sessions().empty());
  // Nothing more arrives later.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ClientExec([&] {
    EXPECT_EQ(outcome_->calls, 1);
    EXPECT_EQ(service->disconnects.size(), row.initialised ? 1u : 0u);
    EXPECT_EQ(service->inits.size(), row.initialised ? 1u : 0u);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FailTableTest,
    ::testing::Values(
        FailRow{"WrongReplyId", [](ReceiverConfig& c) { c.faults[ReceiverStep::kHandShake] = Fault(StepFault::Kind::kWrongId); },
                nullptr, E(vexa::Errc::kUnknownMessage), true, false},
        FailRow{"NonJson", [](ReceiverConfig& c) { c.faults[ReceiverStep::kHandShake] = Fault(StepFault::Kind::kNonJson); },
                nullptr, E(vexa::Errc::kIllegalMessage), true, false},
        FailRow{"NoUuid", [](ReceiverConfig& c) { c.reply_patch = json{{"uuid", nullptr}}; }, nullptr,
                E(vexa::Errc::kIllegalMessage), true, false},
        FailRow{"BogusPolicy", [](ReceiverConfig& c) { c.policy = "bogus"; }, nullptr,
                E(vexa::Errc::kUnsupportedAuthPolicy), true, false},
        FailRow{"SubsessionTokenPolicy", [](ReceiverConfig& c) { c.policy = "subsession_token"; }, nullptr,
                E(vexa::Errc::kUnsupportedAuthPolicy), true, false},
        FailRow{"NoneWhileVerificationCodeEnabled", nullptr,
                [](vexa::SecurityManager& s) { s.SetAuthPolicyEnabled("verification_code", true); },
                E(vexa::Errc::kUnsupportedAuthPolicy), true, false},
        FailRow{"BadServerSignature", [](ReceiverConfig& c) { c.corrupt_sign = true; }, nullptr,
                E(vexa::Errc::kSignatureVerifyFailed), true, false},
        FailRow{"BogusMethod", [](ReceiverConfig& c) { c.crypto_method = "bogus"; }, nullptr,
                E(vexa::Errc::kIllegalMessage), true, false},
        FailRow{"ErrorDenied",
                [](ReceiverConfig& c) {
                  c.faults[ReceiverStep::kHandShake] = Fault(StepFault::Kind::kError);
                  c.faults[ReceiverStep::kHandShake].code = -24;
                },
                nullptr, E(vexa::Errc::kDeniedByUser), true, false},
        FailRow{"ErrorCodeZero",
                [](ReceiverConfig& c) {
                  c.faults[ReceiverStep::kHandShake] = Fault(StepFault::Kind::kError);
                  c.faults[ReceiverStep::kHandShake].content = json{{"code", 0}};
                },
                nullptr, E(vexa::Errc::kUnknownError), true, false},
        FailRow{"NoAnswer", [](ReceiverConfig& c) { c.faults[ReceiverStep::kHandShake] = Fault(StepFault::Kind::kStall); },
                nullptr, E(vexa::Errc::kEstablishTimeout), true, false},
        FailRow{"LaunchReplyArray",
                [](ReceiverConfig& c) {
                  c.faults[ReceiverStep::kLaunch] = Fault(StepFault::Kind::kContent);
                  c.faults[ReceiverStep::kLaunch].content = json::array();
                },
                nullptr, E(vexa::Errc::kIllegalMessage), true, true},
        FailRow{"ReceiverClosesAfterRequest", [](ReceiverConfig& c) { c.close_after_request = true; }, nullptr,
                asio::error::make_error_code(asio::error::eof), false, false}),
    [](const ::testing::TestParamInfo<FailRow>& info) { return std::string(info.param.name); });

// A half session closed through the session manager while the flow waits
// for the reply: the flow ends silently.
TEST_F(EstablishE2eTest, HalfSessionClosedMidStepIsNotReported) {
  ReceiverConfig config;
  config.faults[ReceiverStep::kHandShake] = Fault(StepFault::Kind::kHold);
  auto service = AddPairedService(config);
  StartReceiver(config);
  Establish();
  ASSERT_TRUE(receiver_->WaitForMessage(0, 0));
  ASSERT_TRUE(HalfSessionHeld());
  const uint16_t port = TargetPort();
  ClientExec([&] { EXPECT_TRUE(manager_.Close(vexa::SessionManager::Endpoint{kLocalhost, port})); });
  // The line goes with the half session; a late reply finds nobody.
  ASSERT_TRUE(receiver_->WaitFor([&] { return receiver_->Ended(0); }));
  receiver_->Release(ReceiverStep::kHandShake);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ClientExec([&] {
    EXPECT_EQ(outcome_->calls, 0);
    EXPECT_TRUE(service->inits.empty());
  });
  EXPECT_FALSE(HalfSessionHeld());
  EXPECT_TRUE(Sessions().empty());
}

}  // namespace
