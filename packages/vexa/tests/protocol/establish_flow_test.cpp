#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "key_agreement_peer.h"
#include "session_fixture.h"
#include "vexa/base/error_code.h"
#include "vexa/network/udc/flow_pipe.h"
#include "vexa/protocol/establish_helper.h"
#include "vexa/protocol/security_manager.h"
#include "vexa/protocol/vexa_establish_flow.h"

namespace {

using nlohmann::json;
using session_test::FakeService;
using session_test::Outcome;
using session_test::RecordingHandler;
using vexa::MessageId;

// A scripted accepting side: the test answers each client message by hand
// on a flow pipe of the bare accepting station.
class EstablishFlowTest : public session_test::SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    vexa::v1::Config::SetEstablishTimeout(std::chrono::seconds(10));
    service_ = std::make_shared<FakeService>("svc-a", "rcv-a", R"({"init":1})");
  }
  void TearDown() override {
    if (client_) ClientExec([this] { flow_.reset(); });
    if (peer_) PeerExec([this] { peer_flow_.reset(); });
    SessionFixture::TearDown();
    vexa::v1::Config::SetEstablishTimeout(std::chrono::milliseconds(5000));
  }

  void Start() {
    const uint16_t port = StartPeer();
    tcp_port_ = port;
    PeerExec([this] {
      control_.reset();  // the flow pipe takes pid 1
      peer_flow_ = std::make_unique<vexa::v1::FlowPipe>(
          vexa::UnifiedDataChannel(station_, "VEXA", "VEXA").CreateMessagePipe(1));
      peer_flow_->SetErrorHandler([this](const std::error_code& ec) {
        peer_errors_.push_back(ec.value());
        Arm();
      });
      Arm();
    });
    client_ = std::make_unique<vexa::v1::Executor>("Client");
    ClientExec([&] { services_.Add(service_); });
    auto half = MakeHalf(port);
    ClientExec([&] {
      half->SetMaxPermissibleDownTime(std::chrono::milliseconds(10000));
      if (connected_) half->SetConnected(connected_);
      if (client_ready_) client_ready_();
      flow_ = std::make_unique<vexa::VexaEstablishFlow>(manager_, services_, security_);
      flow_->EstablishClient(std::move(half), std::make_shared<RecordingHandler>(outcome_));
    });
  }

  void Arm() {
    peer_flow_->Recv(
        [this](std::pair<MessageId, const json&> m) {
          got_.emplace_back(static_cast<uint32_t>(m.first), m.second);
          Arm();
        },
        std::chrono::seconds(60));
  }

  // The next client message, which must have the id.
  json Expect(uint32_t id) {
    const size_t index = next_++;
    EXPECT_TRUE(WaitPeer([&] { return got_.size() > index; })) << "waiting for " << id;
    json content;
    PeerExec([&] {
      if (got_.size() <= index) return;
      EXPECT_EQ(got_[index].first, id);
      content = got_[index].second;
    });
    return content;
  }

  void PeerSend(MessageId id, const json& content) {
    PeerExec([&] { peer_flow_->Send(id, content); });
  }

  json Reply(const json& request, bool withKey) {
    json reply = {{"uuid", "rcv-uuid"},
                  {"versionName", "9.9"},
                  {"features", {"crypto", "random_heart_beat", "unified_data_channel"}},
                  {"udpPort", peer_udp_port_},
                  {"heartBeatPid", request.value("heartBeatConv", 0u)},
                  {"servicesInfo", {{{"id", "rcv-a"}, {"partnerId", "svc-a"}}}},
                  {"authPolicy", {{"none", nullptr}}},
                  {"ips", {"127.0.0.1"}}};
    if (withKey) {
      std::vector<uint8_t> m0;
      EXPECT_TRUE(vexa::base64::Decode(request.at("encrypt").get<std::string>(), m0));
      EXPECT_TRUE(receiver_->OnClientPublicKey(m0));
      reply["serverPublicKey"] = vexa::base64::Encode(receiver_->GetPublicKey());
      reply["cryptoMethod"] = "aes-128-ctr-pkcs7";
    }
    return reply;
  }

  // The reply, with the station changes the accepting side makes first.
  // After a brand exchange both sides switch after two packets each way.
  void SendReply(const json& request, const json& reply, bool brandExchanged = false) {
    PeerExec([&] {
      station_->ChangeToV2Packet(brandExchanged);
      station_->CreateHeartBeat(1, request.value("heartBeatConv", 0u));
      peer_flow_->Send(MessageId::kShakeHandResponse, reply);
    });
  }

  // The whole conversation with key exchange; the accepting side's key
  // agreement uses the transport's configured salts and constants.
  void RunEncrypted() {
    Start();
    const json request = Expect(0);
    EXPECT_EQ(request.value("uuid", ""), "client-uuid");
    EXPECT_EQ(request.value("heartBeatTimeout", 0), 10000);
    SendReply(request, Reply(request, true));
    const json exchange = Expect(5);
    std::vector<uint8_t> m2;
    ASSERT_TRUE(vexa::base64::Decode(exchange.value("clientSign", ""), m2));
    ASSERT_TRUE(receiver_->OnClientSign(m2));
    vexa::v1::Cipher cipher;
    cipher.method = "aes-128-ctr-pkcs7";
    cipher.key = receiver_->GetKey();
    cipher.iv = receiver_->GetIv();
    PeerExec([&] {
      peer_flow_->Send(MessageId::kExchangeKeyResponse, json{{"serverSign", vexa::base64::Encode(receiver_->GetSign())}});
      peer_flow_->EnableCrypto(cipher);
    });
    const json launch = Expect(4);
    EXPECT_EQ(launch, json({{"rcv-a", R"({"init":1})"}}));
    PeerSend(MessageId::kLaunchServiceResponse, json{{"svc-a", R"({"peer":2})"}});
    ASSERT_TRUE(WaitOutcome());
    ClientExec([&] {
      EXPECT_EQ(outcome_->calls, 1);
      EXPECT_EQ(outcome_->id, "rcv-uuid");
      EXPECT_EQ(outcome_->ec, vexa::make_error_code(vexa::Errc::kOk));
      EXPECT_TRUE(manager_.Find("rcv-uuid"));
      ASSERT_EQ(service_->contexts.size(), 1u);
      const auto& ctx = service_->contexts[0];
      EXPECT_EQ(ctx.GetRemoteIp(), "127.0.0.1");
      EXPECT_EQ(ctx.GetCipher().method, "aes-128-ctr-pkcs7");
      EXPECT_EQ(ctx.GetCipher().key, receiver_->GetKey());
      EXPECT_EQ(ctx.GetCipher().iv, receiver_->GetIv());
      EXPECT_EQ(service_->setups, (std::vector<std::string>{R"(rcv-uuid:{"peer":2})"}));
    });
  }

  bool WaitOutcome() {
    return WaitClient([this] { return outcome_->calls > 0; });
  }

  // Client Core.
  vexa::SecurityManager security_;
  std::unique_ptr<vexa::VexaEstablishFlow> flow_;
  std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
  std::shared_ptr<FakeService> service_;
  // Peer Core.
  std::unique_ptr<vexa::v1::FlowPipe> peer_flow_;
  std::vector<std::pair<uint32_t, json>> got_;
  std::vector<int> peer_errors_;
  size_t next_ = 0;
  uint16_t tcp_port_ = 0;
  std::shared_ptr<bool> connected_;
  std::function<void()> client_ready_;
  std::unique_ptr<testpeer::KeyAgreementReceiver> receiver_ = std::make_unique<testpeer::KeyAgreementReceiver>();
};

TEST_F(EstablishFlowTest, EncryptedEstablishment) { RunEncrypted(); }

// Both ends read the same salt settings: changed salts still agree.
TEST_F(EstablishFlowTest, HalfSessionUsesTheSaltSettings) {
  const auto first = vexa::v1::Config::GetFirstSalt();
  const auto second = vexa::v1::Config::GetSecondSalt();
  vexa::v1::Config::SetFirstSalt("QWERTY");
  vexa::v1::Config::SetSecondSalt("ASDFGHJ");
  receiver_ = std::make_unique<testpeer::KeyAgreementReceiver>();
  RunEncrypted();
  vexa::v1::Config::SetFirstSalt(first);
  vexa::v1::Config::SetSecondSalt(second);
}

TEST_F(EstablishFlowTest, NoPublicKeyMeansNoKeyExchange) {
  Start();
  const json request = Expect(0);
  SendReply(request, Reply(request, false));
  Expect(4);
  PeerSend(MessageId::kLaunchServiceResponse, json::object());
  ASSERT_TRUE(WaitOutcome());
  ClientExec([&] {
    EXPECT_EQ(outcome_->ec, vexa::make_error_code(vexa::Errc::kOk));
    ASSERT_EQ(service_->contexts.size(), 1u);
    EXPECT_TRUE(service_->contexts[0].GetCipher().method.empty());
    // Initialised, not launched: stopped when the half session ended.
    EXPECT_EQ(service_->disconnects, (std::vector<std::string>{"rcv-uuid"}));
  });
  PeerExec([&] {
    for (const auto& m : got_) EXPECT_NE(m.first, 5u);
  });
}

// Replies that end the attempt, each with its code; the accepting side is
// told the same code.
struct FailCase {
  const char* name;
  std::function<json(const json&)> reply;  // null: the reply is an Error frame
  uint32_t reply_id;
  int code;
};
// The case's name in GoogleTest's listing.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class EstablishFlowFailTest : public EstablishFlowTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(EstablishFlowFailTest, EndsWithCode) {
  const FailCase& c = GetParam();
  Start();
  const json request = Expect(0);
  json reply = Reply(request, true);
  if (c.reply) reply = c.reply(reply);
  PeerExec([&] {
    // A receiver reads V2 packets after a valid reply, as the client's Error
    // then comes.
    vexa::HandShakeReply parsed;
    if (c.reply_id == 100 && vexa::Parse(reply, parsed)) station_->ChangeToV2Packet(false);
    peer_flow_->Send(static_cast<MessageId>(c.reply_id), reply);
  });
  ASSERT_TRUE(WaitOutcome());
  ClientExec([&] {
    EXPECT_EQ(outcome_->calls, 1);
    EXPECT_TRUE(outcome_->id.empty());
    EXPECT_EQ(outcome_->ec.value(), c.code);
    EXPECT_TRUE(manager_.GetAllSessions().empty());
  });
  ASSERT_TRUE(WaitPeer([&] { return !peer_errors_.empty(); }));
  PeerExec([&] { EXPECT_EQ(peer_errors_.front(), c.code); });
}

json Set(json reply, const char* key, json value) {
  reply[key] = std::move(value);
  return reply;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EstablishFlowFailTest,
    ::testing::Values(
        FailCase{"WrongId", nullptr, 101, -10},
        FailCase{"NoUuid", [](json r) { r.erase("uuid"); return r; }, 100, -9},
        FailCase{"BogusPolicy", [](json r) { return Set(r, "authPolicy", {{"bogus", nullptr}}); }, 100, -25},
        FailCase{"TokenPolicy", [](json r) { return Set(r, "authPolicy", {{"subsession_token", nullptr}}); }, 100,
                 -25},
        FailCase{"BogusMethod", [](json r) { return Set(r, "cryptoMethod", "bogus"); }, 100, -9},
        FailCase{"PeerDenies", [](json) { return vexa::Dump(vexa::make_error_code(vexa::Errc::kDeniedByUser)); },
                 60000, -24},
        FailCase{"PeerSaysOk", [](json) { return json{{"code", 0}}; }, 60000, -11}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

TEST_F(EstablishFlowTest, NoAnswerTimesOut) {
  vexa::v1::Config::SetEstablishTimeout(std::chrono::milliseconds(300));
  Start();
  Expect(0);
  ASSERT_TRUE(WaitOutcome());
  ClientExec([&] { EXPECT_EQ(outcome_->ec, vexa::make_error_code(vexa::Errc::kEstablishTimeout)); });
  ASSERT_TRUE(WaitPeer([&] { return !peer_errors_.empty(); }));
  PeerExec([&] { EXPECT_EQ(peer_errors_.front(), -13); });
}

TEST_F(EstablishFlowTest, HalfSessionClosedMidStepIsNotReported) {
  Start();
  const json request = Expect(0);
  ClientExec([&] {
    auto half = manager_.Find(vexa::SessionManager::Endpoint{kLocalhost, tcp_port_});
    ASSERT_TRUE(half);
    const auto remote = half->GetRemoteEndpoint();
    half.reset();
    EXPECT_TRUE(manager_.Close(remote));
  });
  SendReply(request, Reply(request, false));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ClientExec([&] { EXPECT_EQ(outcome_->calls, 0); });
}

TEST_F(EstablishFlowTest, NoAnswerOnANeverConnectedLineIsAConnectTimeout) {
  vexa::v1::Config::SetEstablishTimeout(std::chrono::milliseconds(300));
  connected_ = std::make_shared<bool>(false);
  Start();
  Expect(0);
  ASSERT_TRUE(WaitOutcome());
  ClientExec([&] { EXPECT_EQ(outcome_->ec, vexa::make_error_code(vexa::Errc::kSocketConnectTimeout)); });
}

TEST_F(EstablishFlowTest, BrandCheckPassedIsConfirmedThenTheReplyFollows) {
  Start();
  const json request = Expect(0);
  PeerSend(MessageId::kBrandAuthReply,
           json{{"brandAuthResult", true}, {"brandInfo", {{"brandCamp", "c"}, {"brandName", "n"}}}});
  const json confirmation = Expect(6);
  EXPECT_EQ(confirmation.dump(), R"({"authResult":true})");
  SendReply(request, Reply(request, false), true);
  Expect(4);
  PeerSend(MessageId::kLaunchServiceResponse, json::object());
  ASSERT_TRUE(WaitOutcome());
  ClientExec([&] { EXPECT_EQ(outcome_->ec, vexa::make_error_code(vexa::Errc::kOk)); });
}

TEST_F(EstablishFlowTest, BrandCheckFailedEndsWithoutConfirmation) {
  Start();
  Expect(0);
  PeerSend(MessageId::kBrandAuthReply,
           json{{"brandAuthResult", false}, {"brandInfo", {{"brandCamp", "c"}, {"brandName", "n"}}}});
  ASSERT_TRUE(WaitOutcome());
  ClientExec([&] { EXPECT_EQ(outcome_->ec, vexa::make_error_code(vexa::Errc::kBrandAuthFailed)); });
  ASSERT_TRUE(WaitPeer([&] { return !peer_errors_.empty(); }));
  PeerExec([&] {
    EXPECT_EQ(peer_errors_.front(), -28);
    for (const auto& m : got_) EXPECT_NE(m.first, 6u);
  });
}

TEST_F(EstablishFlowTest, BrandReplyWithoutVerdictIsIllegal) {
  Start();
  Expect(0);
  PeerSend(MessageId::kBrandAuthReply, json{{"brandInfo", {{"brandCamp", "c"}, {"brandName", "n"}}}});
  ASSERT_TRUE(WaitOutcome());
  ClientExec([&] { EXPECT_EQ(outcome_->ec, vexa::make_error_code(vexa::Errc::kIllegalMessage)); });
}

// An offered policy that asks the receiver's user: the handshake reply may
// come later than the ordinary wait.
TEST_F(EstablishFlowTest, ConfirmationByUserWaitsLonger) {
  vexa::v1::Config::SetEstablishTimeout(std::chrono::milliseconds(300));
  vexa::v1::Config::SetEstablishUserWaitTimeout(std::chrono::seconds(10));
  client_ready_ = [this] { security_.SetAuthPolicyEnabled("manual_confirmation", true); };
  Start();
  const json request = Expect(0);
  EXPECT_TRUE(request.at("authPolicies").contains("manual_confirmation"));
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  SendReply(request, Reply(request, false));
  Expect(4);
  PeerSend(MessageId::kLaunchServiceResponse, json::object());
  ASSERT_TRUE(WaitOutcome());
  ClientExec([&] { EXPECT_EQ(outcome_->ec, vexa::make_error_code(vexa::Errc::kOk)); });
  vexa::v1::Config::SetEstablishUserWaitTimeout(std::chrono::milliseconds(65000));
}

TEST_F(EstablishFlowTest, BadServerSignatureFails) {
  Start();
  const json request = Expect(0);
  SendReply(request, Reply(request, true));
  const json exchange = Expect(5);
  std::vector<uint8_t> m2;
  ASSERT_TRUE(vexa::base64::Decode(exchange.value("clientSign", ""), m2));
  ASSERT_TRUE(receiver_->OnClientSign(m2));
  receiver_->SetCorruptSign(true);
  PeerSend(MessageId::kExchangeKeyResponse, json{{"serverSign", vexa::base64::Encode(receiver_->GetSign())}});
  ASSERT_TRUE(WaitOutcome());
  ClientExec([&] { EXPECT_EQ(outcome_->ec, vexa::make_error_code(vexa::Errc::kSignatureVerifyFailed)); });
  ASSERT_TRUE(WaitPeer([&] { return !peer_errors_.empty(); }));
  PeerExec([&] { EXPECT_EQ(peer_errors_.front(), -15); });
}

}  // namespace
