// The test receiver against a small client made of the same transport parts
// (station, flow pipe on pid 1, client key agreement) over loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "receiver/receiver_fixture.h"
#include "receiver/test_receiver.h"
#include "relay/tcp_relay.h"
#include "vexa/base/base64.h"
#include "vexa/base/config.h"
#include "vexa/base/error_code.h"
#include "vexa/executor/executor.h"
#include "vexa/modules/ecdhe/secret_key_client.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/station/station.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/flow_pipe.h"
#include "vexa/network/udc/message_pipe.h"
#include "vexa/network/udc/unified_data_channel.h"
#include "vexa/protocol/establish_helper.h"
#include "vexa/protocol/verification_code_auth_policy.h"

namespace {

using nlohmann::json;
using testpeer::ReceiverConfig;
using testpeer::ReceiverStep;
using testpeer::StepFault;
using testpeer::TestReceiver;
using vexa::MessageId;

constexpr char kMethod[] = "aes-128-ctr-pkcs7";
constexpr char kLaunchText[] = R"({"launch":"secret-launch-text"})";

struct Outcome {
  bool error = false;
  int value = 0;  // id, or the error's value
  json content;
};

// The client half: a station joined to the receiver, the flow pipe on pid 1.
class MiniClient {
 public:
  MiniClient() : executor_(std::make_unique<vexa::v1::Executor>("Client")) {}
  ~MiniClient() {
    executor_->Exec("client teardown", [this] {
      control_.reset();
      flow_.reset();
      station_.reset();
    });
    executor_.reset();
  }

  void Connect(const std::string& ip, uint16_t port) {
    executor_->Exec("client connect", [this, ip, port] {
      key_ = std::make_unique<vexa::SecretKeyClient>(vexa::v1::Config::GetFirstSalt(),
                                                     vexa::v1::Config::GetSecondSalt());
      station_ = std::make_shared<vexa::Station>();
      station_->CreateChannel(0, vexa::CreateClientTcpLine(nullptr, ip, port, [](bool) {}));
      flow_ = std::make_unique<vexa::v1::FlowPipe>(
          vexa::UnifiedDataChannel(station_, "VEXA", "VEXA").CreateMessagePipe(1));
      flow_->SetErrorHandler([this](const std::error_code& ec) {
        armed_ = false;
        Push({true, ec.value(), {}});
      });
    });
  }

  json MakeRequest(std::vector<std::string> features, std::map<std::string, json> policies = {{"none", nullptr}},
                   uint32_t heartBeatTimeout = 9000) {
    vexa::HandShakeRequest request;
    request.uuid = "client-uuid";
    request.version_name = "R.1.0.0-abcdef";
    request.features = std::move(features);
    request.heart_beat_timeout = heartBeatTimeout;
    request.services.push_back({"svc", "peer", "R.1.0.0-abcdef", {"a", "b"}, json{{"client", 1}}});
    request.client_public_key = executor_->Exec("client key", [this] { return key_->GetClientPublicKey(); });
    request.supported_encrypt_methods = {kMethod, "aes-128-cbc"};
    request.auth_policies = std::move(policies);
    return vexa::Dump(request);
  }

  void Send(MessageId id, const json& content) {
    executor_->Exec("client send", [this, id, content] { flow_->Send(id, content); });
  }

  // The next message or pipe error not handed out yet. One receive stays
  // armed until something arrives, as the flow pipe wants.
  std::optional<Outcome> Next(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    executor_->Exec("client recv", [this] {
      if (armed_) return;
      armed_ = true;
      flow_->Recv([this](std::pair<MessageId, const json&> m) {
        armed_ = false;
        Push({false, static_cast<int>(m.first), m.second});
      }, std::chrono::seconds(30));
    });
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Count() <= consumed_) {
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return outcomes_[consumed_++];
  }

  // Channel 1, packet version and heart beat as the reply asks.
  void ApplyReply(const vexa::HandShakeReply& reply, bool unified, bool multiPath = false) {
    executor_->Exec("client reply", [this, &reply, unified, multiPath] {
      if (multiPath) {
        station_->CreateMainChannel(vexa::CreateMpLine({"127.0.0.1"}, reply.udp_port, reply.multi_path_conv));
      } else {
        station_->CreateChannel(1, vexa::CreateUdpLine("127.0.0.1", reply.udp_port));
      }
      if (unified) station_->ChangeToV2Packet(false);
      station_->CreateHeartBeat(1, reply.heart_beat_pid);
    });
  }

  // Key exchange; true when the receiver's signature holds.
  bool ExchangeKeys(const vexa::HandShakeReply& reply, bool* signatureOk) {
    const auto sign = executor_->Exec("client sign", [this, &reply] {
      key_->SetServerPublicKey(reply.server_public_key);
      return key_->GetClientSign();
    });
    if (sign.empty()) return false;
    Send(MessageId::kExchangeKeyRequest, vexa::Dump(vexa::KeyExchangeRequest{sign}));
    auto answer = Next();
    if (!answer || answer->error || answer->value != 105) return false;
    vexa::KeyExchangeReply parsed;
    if (!vexa::Parse(answer->content, parsed)) return false;
    *signatureOk = executor_->Exec("client verify", [this, &parsed] { return key_->VerifySign(parsed.server_sign); });
    return true;
  }

  void EnableCrypto(const std::string& method) {
    executor_->Exec("client crypto", [this, method] {
      cipher_.method = method;
      cipher_.key = key_->GetSecretKey();
      cipher_.iv = key_->GetSecretIv();
      flow_->EnableCrypto(cipher_);
    });
  }

  // The session's control pipe; every message it gets is counted.
  void StartControl() {
    executor_->Exec("client control", [this] {
      control_ = std::make_unique<vexa::v1::ControlPipe>(flow_->Release());
      for (uint32_t id : {1u, 203u, 60000u}) {
        control_->Register(id, [this, id](const json& content) { Push({false, static_cast<int>(id), content}); });
      }
      station_->Run();
    });
  }
  void SendControl(uint32_t id, const json& content) {
    executor_->Exec("client control send", [this, id, content] {
      control_->Send(id, vexa::ToString(static_cast<MessageId>(id)), content);
    });
  }

  size_t Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return outcomes_.size();
  }
  std::vector<Outcome> Outcomes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return outcomes_;
  }
  vexa::v1::Cipher Cipher() const { return cipher_; }

 private:
  void Push(Outcome outcome) {
    std::lock_guard<std::mutex> lock(mutex_);
    outcomes_.push_back(std::move(outcome));
  }

  std::unique_ptr<vexa::v1::Executor> executor_;
  std::unique_ptr<vexa::SecretKeyClient> key_;
  std::shared_ptr<vexa::Station> station_;
  std::unique_ptr<vexa::v1::FlowPipe> flow_;
  std::unique_ptr<vexa::v1::ControlPipe> control_;
  vexa::v1::Cipher cipher_;
  bool armed_ = false;  // client Core only
  size_t consumed_ = 0;  // test thread only
  mutable std::mutex mutex_;
  std::vector<Outcome> outcomes_;
};

const std::vector<std::string> kAllFeatures = {"crypto", "random_heart_beat", "repairman", "unified_data_channel"};

class TestReceiverTest : public testpeer::ReceiverFixture {
 protected:
  void TearDown() override {
    client_.reset();
    ReceiverFixture::TearDown();
  }

  // Request and handshake reply; the reply's outcome.
  std::optional<Outcome> Handshake(std::vector<std::string> features = kAllFeatures,
                                   std::map<std::string, json> policies = {{"none", nullptr}}, uint16_t port = 0,
                                   uint32_t heartBeatTimeout = 9000) {
    client_ = std::make_unique<MiniClient>();
    client_->Connect("127.0.0.1", port != 0 ? port : receiver_->Port());
    client_->Send(MessageId::kShakeHandRequest,
                  client_->MakeRequest(std::move(features), std::move(policies), heartBeatTimeout));
    return client_->Next();
  }

  std::unique_ptr<MiniClient> client_;
};

TEST_F(TestReceiverTest, FullConversationWithEncryptedLaunchAndSessionControl) {
  auto service = std::make_shared<testpeer::SimpleReceiverService>("peer", "svc", std::vector<std::string>{"a", "c"},
                                                                  R"({"answer":2})", json{{"rx", true}});
  ReceiverConfig config;
  config.services = {service};
  StartReceiver(config);
  test_relay::TcpRelay relay("127.0.0.1", receiver_->Port());
  relay.SetRecording(true);

  auto reply_message = Handshake(kAllFeatures, {{"none", nullptr}}, relay.Port());
  ASSERT_TRUE(reply_message);
  ASSERT_FALSE(reply_message->error);
  ASSERT_EQ(reply_message->value, 100);
  const json& content = reply_message->content;
  const json request = receiver_->Request(0);
  EXPECT_EQ(content["uuid"], "receiver-uuid");
  EXPECT_EQ(content["features"], json(kAllFeatures));
  EXPECT_EQ(content["heartBeatPid"], request["heartBeatConv"]);
  EXPECT_NE(content["repairmanPid"], 0);
  EXPECT_EQ(content["multiPathConv"], 0);
  EXPECT_EQ(content["authPolicy"], json({{"none", nullptr}}));
  EXPECT_EQ(content["cryptoMethod"], kMethod);
  EXPECT_EQ(content["ips"], json({"127.0.0.1"}));
  EXPECT_EQ(content["udpPort"], receiver_->UdpPort(0));
  ASSERT_EQ(content["servicesInfo"].size(), 1u);
  EXPECT_EQ(content["servicesInfo"][0]["id"], "peer");
  EXPECT_EQ(content["servicesInfo"][0]["partnerId"], "svc");
  EXPECT_EQ(content["servicesInfo"][0]["features"], json({"a", "c"}));

  vexa::HandShakeReply reply;
  ASSERT_TRUE(vexa::Parse(content, reply));
  EXPECT_EQ(reply.server_public_key.size(), 32u);
  client_->ApplyReply(reply, true);
  bool signature_ok = false;
  ASSERT_TRUE(client_->ExchangeKeys(reply, &signature_ok));
  ASSERT_TRUE(signature_ok);
  client_->EnableCrypto(reply.crypto_method);
  EXPECT_EQ(client_->Cipher().key, receiver_->Key(0));
  EXPECT_EQ(client_->Cipher().iv, receiver_->Iv(0));
  EXPECT_EQ(receiver_->Key(0).size(), 16u);

  client_->Send(MessageId::kLaunchServiceRequest, json{{"peer", kLaunchText}});
  auto launch = client_->Next();
  ASSERT_TRUE(launch);
  ASSERT_FALSE(launch->error) << launch->value;
  EXPECT_EQ(launch->value, 101);
  EXPECT_EQ(launch->content, json({{"svc", R"({"answer":2})"}}));
  ASSERT_EQ(service->LaunchTexts(), std::vector<std::string>{kLaunchText});
  const auto context = service->Contexts().at(0);
  EXPECT_EQ(static_cast<int>(context.GetConnectPolicy()), 1);
  EXPECT_EQ(context.GetLocalUuid(), "receiver-uuid");
  EXPECT_EQ(context.GetRemoteIp(), "127.0.0.1");
  EXPECT_EQ(context.GetCipher().method, kMethod);
  EXPECT_EQ(context.GetCipher().key, receiver_->Key(0));
  EXPECT_EQ(context.GetFeatures(), std::vector<std::string>{"a"});
  EXPECT_EQ(context.GetRemoteConfigInfo(), json({{"client", 1}}));
  EXPECT_TRUE(context.GetUdc());

  // Session control both ways.
  client_->StartControl();
  ASSERT_TRUE(receiver_->WaitFor([&] { return receiver_->Established(0); }));
  const size_t before = client_->Count();
  receiver_->SendHello(0);
  receiver_->SendHeartBeatTimeout(0, 15000);
  ASSERT_TRUE(receiver_->WaitFor([&] { return client_->Count() >= before + 2; }));
  const auto got = client_->Outcomes();
  EXPECT_EQ(got[before].value, 1);
  EXPECT_EQ(got[before + 1].value, 203);
  EXPECT_EQ(got[before + 1].content, json({{"timeout", 15000}}));
  client_->SendControl(103, nullptr);
  client_->SendControl(203, json{{"timeout", 20000}});
  ASSERT_TRUE(receiver_->WaitForMessage(0, 203));
  EXPECT_EQ(receiver_->Count(0, 103), 1u);
  const auto received = receiver_->Received(0);
  EXPECT_TRUE(received.back().after_establish);
  EXPECT_EQ(received.back().content, json({{"timeout", 20000}}));
  EXPECT_EQ(receiver_->ReceivedIds(0), (std::vector<uint32_t>{0, 5, 4, 103, 203}));

  // The relay saw the handshake in clear and never the launch text.
  const auto to_target = relay.Recorded(test_relay::TcpRelay::Direction::kToTarget);
  const auto to_client = relay.Recorded(test_relay::TcpRelay::Direction::kToClient);
  const std::string up(to_target.begin(), to_target.end());
  const std::string down(to_client.begin(), to_client.end());
  EXPECT_NE(up.find("ShakeHandRequest"), std::string::npos);
  EXPECT_NE(down.find("ShakeHandResponse"), std::string::npos);
  EXPECT_EQ(up.find("secret-launch-text"), std::string::npos);
  EXPECT_EQ(down.find("answer"), std::string::npos);

  receiver_->Close(0);
  EXPECT_TRUE(receiver_->WaitFor([&] { return service->Stops() == 1; }));
  EXPECT_TRUE(receiver_->Ended(0));
}

TEST_F(TestReceiverTest, WithoutCryptoTheLaunchCrossesInClear) {
  ReceiverConfig config;
  config.features = {"random_heart_beat"};
  config.omit_public_key = true;
  StartReceiver(config);
  test_relay::TcpRelay relay("127.0.0.1", receiver_->Port());
  relay.SetRecording(true);
  auto reply_message = Handshake(kAllFeatures, {{"none", nullptr}}, relay.Port());
  ASSERT_TRUE(reply_message && !reply_message->error);
  EXPECT_FALSE(reply_message->content.contains("serverPublicKey"));
  EXPECT_FALSE(reply_message->content.contains("cryptoMethod"));
  vexa::HandShakeReply reply;
  ASSERT_TRUE(vexa::Parse(reply_message->content, reply));
  client_->ApplyReply(reply, false);
  client_->Send(MessageId::kLaunchServiceRequest, json{{"peer", kLaunchText}});
  auto launch = client_->Next();
  ASSERT_TRUE(launch && !launch->error);
  EXPECT_EQ(launch->content, json({{"svc", R"({"receiver":true})"}}));
  EXPECT_TRUE(receiver_->Key(0).empty());
  ASSERT_TRUE(receiver_->WaitFor([&] {
    const auto up = relay.Recorded(test_relay::TcpRelay::Direction::kToTarget);
    return std::string(up.begin(), up.end()).find("secret-launch-text") != std::string::npos;
  }));
}

TEST_F(TestReceiverTest, AlternativeKeysReadAsTheFirstChoiceOnes) {
  std::vector<vexa::HandShakeReply> replies;
  for (bool alternative : {false, true}) {
    ReceiverConfig config;
    config.alternative_keys = alternative;
    config.heart_beat_pid = 4242;
    config.repairman_pid = 77;
    StartReceiver(config);
    auto message = Handshake();
    ASSERT_TRUE(message && !message->error);
    EXPECT_EQ(message->content.contains("version_name"), alternative);
    EXPECT_EQ(message->content.contains("decrypt"), alternative);
    vexa::HandShakeReply reply;
    ASSERT_TRUE(vexa::Parse(message->content, reply)) << message->content.dump();
    replies.push_back(reply);
    client_.reset();
    receiver_.reset();
  }
  for (const auto& reply : replies) {
    EXPECT_EQ(reply.uuid, "receiver-uuid");
    EXPECT_EQ(reply.version_name, "R.1.0.0-000000");
    EXPECT_EQ(reply.heart_beat_pid, 4242u);
    EXPECT_EQ(reply.repairman_pid, 77u);
    EXPECT_NE(reply.udp_port, 0);
    EXPECT_EQ(reply.crypto_method, kMethod);
    EXPECT_EQ(reply.server_public_key.size(), 32u);
    EXPECT_EQ(reply.auth_policy_name, "none");
    ASSERT_EQ(reply.services.size(), 1u);
    EXPECT_EQ(reply.services[0].partnerId, "svc");
  }
}

TEST_F(TestReceiverTest, PolicyReplies) {
  const std::string digest = vexa::VerificationCodeAuthPolicy::Digest(4321);
  struct Case {
    const char* name;
    std::string policy;
    bool safe_mode_key;
    std::map<std::string, json> offered;
    int error;  // 0: a handshake reply
    json expected_auth;
  };
  const Case cases[] = {
      {"none", "none", false, {{"none", nullptr}}, 0, json{{"none", nullptr}}},
      {"right pin", "dynamic_pin_code", false, {{"dynamic_pin_code", {{"code", "123456"}}}}, 0,
       json{{"dynamic_pin_code", nullptr}}},
      {"wrong pin", "dynamic_pin_code", false, {{"dynamic_pin_code", {{"code", "000000"}}}}, -5, nullptr},
      {"verification code", "verification_code", false, {}, 0, json{{"verification_code", {{"code", digest}}}}},
      {"verification code as safeModeCode", "verification_code", true, {}, 0, nullptr},
      {"any name", "bogus", false, {}, 0, json{{"bogus", nullptr}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReceiverConfig config;
    config.policy = c.policy;
    config.safe_mode_code_key = c.safe_mode_key;
    StartReceiver(config);
    auto message = Handshake(kAllFeatures, c.offered);
    ASSERT_TRUE(message);
    if (c.error != 0) {
      EXPECT_TRUE(message->error);
      EXPECT_EQ(message->value, c.error);
    } else {
      ASSERT_FALSE(message->error);
      if (c.safe_mode_key) {
        EXPECT_FALSE(message->content.contains("authPolicy"));
        EXPECT_EQ(message->content["safeModeCode"], digest);
      } else {
        EXPECT_EQ(message->content["authPolicy"], c.expected_auth);
      }
    }
    client_.reset();
    receiver_.reset();
  }
}

TEST_F(TestReceiverTest, ManualConfirmationWaitsForTheTest) {
  for (bool allow : {false, true}) {
    ReceiverConfig config;
    config.policy = "manual_confirmation";
    StartReceiver(config);
    client_ = std::make_unique<MiniClient>();
    client_->Connect("127.0.0.1", receiver_->Port());
    client_->Send(MessageId::kShakeHandRequest,
                  client_->MakeRequest(kAllFeatures, {{"manual_confirmation", {{"username", "me"}}}}));
    ASSERT_TRUE(receiver_->WaitFor([&] { return receiver_->ConfirmationPending(); }));
    EXPECT_FALSE(client_->Next(std::chrono::milliseconds(200)));
    receiver_->Decide(allow);
    auto message = client_->Next();
    ASSERT_TRUE(message);
    if (allow) {
      EXPECT_FALSE(message->error);
      EXPECT_EQ(message->value, 100);
    } else {
      EXPECT_TRUE(message->error);
      EXPECT_EQ(message->value, -24);
    }
    client_.reset();
    receiver_.reset();
  }
}

TEST_F(TestReceiverTest, HandshakeFaults) {
  struct Case {
    const char* name;
    StepFault fault;
    json patch;
    bool error;
    int value;  // error value or id
  };
  StepFault error;
  error.kind = StepFault::Kind::kError;
  error.code = -24;
  StepFault zero = error;
  zero.content = json{{"code", 0}};
  StepFault non_json;
  non_json.kind = StepFault::Kind::kNonJson;
  StepFault wrong;
  wrong.kind = StepFault::Kind::kWrongId;
  const StepFault none;
  const Case cases[] = {
      {"error frame", error, json::object(), true, -24},
      {"error code 0", zero, json::object(), true, -11},
      {"non json", non_json, json::object(), true, -9},
      {"wrong id", wrong, json::object(), false, 103},
      {"no uuid", none, json{{"uuid", nullptr}}, false, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReceiverConfig config;
    config.faults[ReceiverStep::kHandShake] = c.fault;
    config.reply_patch = c.patch;
    StartReceiver(config);
    auto message = Handshake();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->error, c.error);
    EXPECT_EQ(message->value, c.value);
    if (!c.error && c.value == 100) {
      EXPECT_FALSE(message->content.contains("uuid"));
      vexa::HandShakeReply reply;
      EXPECT_FALSE(vexa::Parse(message->content, reply));
    }
    // The client's own Error reaches the receiver's record.
    client_->Send(MessageId::kError, vexa::Dump(vexa::make_error_code(vexa::Errc::kIllegalMessage)));
    EXPECT_TRUE(receiver_->WaitForMessage(0, 60000));
    EXPECT_EQ(receiver_->Received(0).back().content, json({{"code", -9}}));
    client_.reset();
    receiver_.reset();
  }
}

TEST_F(TestReceiverTest, StallAndHoldUntilReleased) {
  for (auto kind : {StepFault::Kind::kStall, StepFault::Kind::kHold}) {
    ReceiverConfig config;
    config.faults[ReceiverStep::kHandShake].kind = kind;
    StartReceiver(config);
    client_ = std::make_unique<MiniClient>();
    client_->Connect("127.0.0.1", receiver_->Port());
    client_->Send(MessageId::kShakeHandRequest, client_->MakeRequest(kAllFeatures));
    ASSERT_TRUE(receiver_->WaitForMessage(0, 0));
    EXPECT_FALSE(client_->Next(std::chrono::milliseconds(300)));
    receiver_->Release(ReceiverStep::kHandShake);
    const auto message = client_->Next(std::chrono::milliseconds(kind == StepFault::Kind::kHold ? 10000 : 300));
    EXPECT_EQ(message.has_value(), kind == StepFault::Kind::kHold);
    client_.reset();
    receiver_.reset();
  }
}

TEST_F(TestReceiverTest, BrandExchangeBeforeTheReply) {
  ReceiverConfig config;
  config.brand = testpeer::BrandExchange{true, "camp-x", "name-y"};
  StartReceiver(config);
  auto brand = Handshake();
  ASSERT_TRUE(brand && !brand->error);
  ASSERT_EQ(brand->value, 106);
  EXPECT_EQ(brand->content, json({{"brandAuthResult", true},
                                  {"brandInfo", {{"brandCamp", "camp-x"}, {"brandName", "name-y"}}}}));
  EXPECT_FALSE(client_->Next(std::chrono::milliseconds(200)));
  client_->Send(MessageId::kBrandAuthResult, json{{"authResult", true}});
  auto reply = client_->Next();
  ASSERT_TRUE(reply && !reply->error);
  EXPECT_EQ(reply->value, 100);
  EXPECT_EQ(receiver_->ReceivedIds(0), (std::vector<uint32_t>{0, 6}));
}

TEST_F(TestReceiverTest, CloseAfterRequestEndsTheConnection) {
  ReceiverConfig config;
  config.close_after_request = true;
  StartReceiver(config);
  client_ = std::make_unique<MiniClient>();
  client_->Connect("127.0.0.1", receiver_->Port());
  client_->Send(MessageId::kShakeHandRequest, client_->MakeRequest(kAllFeatures));
  ASSERT_TRUE(receiver_->WaitFor([&] { return receiver_->Ended(0); }));
  EXPECT_TRUE(receiver_->Sent(0).empty());
  EXPECT_EQ(receiver_->Request(0)["uuid"], "client-uuid");
}

TEST_F(TestReceiverTest, BadClientSignatureGetsAnError) {
  StartReceiver({});
  auto message = Handshake();
  ASSERT_TRUE(message && !message->error);
  vexa::HandShakeReply reply;
  ASSERT_TRUE(vexa::Parse(message->content, reply));
  client_->ApplyReply(reply, true);
  client_->Send(MessageId::kExchangeKeyRequest, json{{"clientSign", vexa::base64::Encode(std::vector<uint8_t>(64, 7))}});
  auto answer = client_->Next();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->error);
  EXPECT_EQ(answer->value, -15);
  EXPECT_TRUE(receiver_->WaitFor([&] { return receiver_->Ended(0); }));
}

// A plain session without key exchange up to the running control pipe.
void PlainSession(MiniClient& client, const std::optional<Outcome>& message, bool unified, bool multiPath = false) {
  ASSERT_TRUE(message);
  ASSERT_FALSE(message->error) << message->value;
  ASSERT_EQ(message->value, 100);
  vexa::HandShakeReply reply;
  ASSERT_TRUE(vexa::Parse(message->content, reply));
  client.ApplyReply(reply, unified, multiPath);
  client.Send(MessageId::kLaunchServiceRequest, json{{"peer", kLaunchText}});
  auto launch = client.Next();
  ASSERT_TRUE(launch);
  ASSERT_FALSE(launch->error) << launch->value;
  ASSERT_EQ(launch->value, 101);
  client.StartControl();
}

TEST_F(TestReceiverTest, CorruptServerSignatureFailsTheClientCheck) {
  ReceiverConfig config;
  config.corrupt_sign = true;
  StartReceiver(config);
  auto message = Handshake();
  ASSERT_TRUE(message && !message->error);
  vexa::HandShakeReply reply;
  ASSERT_TRUE(vexa::Parse(message->content, reply));
  client_->ApplyReply(reply, true);
  bool signature_ok = true;
  ASSERT_TRUE(client_->ExchangeKeys(reply, &signature_ok));
  EXPECT_FALSE(signature_ok);
  // The client's Error still reads in clear at the receiver.
  client_->Send(MessageId::kError, vexa::Dump(vexa::make_error_code(vexa::Errc::kSignatureVerifyFailed)));
  ASSERT_TRUE(receiver_->WaitForMessage(0, 60000));
  EXPECT_EQ(receiver_->Received(0).back().content, json({{"code", -15}}));
}

TEST_F(TestReceiverTest, LaterStepFaults) {
  {
    SCOPED_TRACE("key exchange answered with an Error frame");
    ReceiverConfig config;
    config.faults[ReceiverStep::kKeyExchange] = {StepFault::Kind::kError, -24, nullptr, 103};
    StartReceiver(config);
    auto message = Handshake();
    ASSERT_TRUE(message && !message->error);
    vexa::HandShakeReply reply;
    ASSERT_TRUE(vexa::Parse(message->content, reply));
    client_->ApplyReply(reply, true);
    bool signature_ok = false;
    EXPECT_FALSE(client_->ExchangeKeys(reply, &signature_ok));
    EXPECT_TRUE(receiver_->Key(0).size() == 16u);
    client_.reset();
    StopReceiver();
  }
  {
    SCOPED_TRACE("launch reply replaced by []");
    ReceiverConfig config;
    config.features = {"random_heart_beat"};
    config.faults[ReceiverStep::kLaunch] = {StepFault::Kind::kContent, 0, json::array(), 103};
    StartReceiver(config);
    auto message = Handshake();
    ASSERT_TRUE(message && !message->error);
    vexa::HandShakeReply reply;
    ASSERT_TRUE(vexa::Parse(message->content, reply));
    client_->ApplyReply(reply, false);
    client_->Send(MessageId::kLaunchServiceRequest, json{{"peer", kLaunchText}});
    auto launch = client_->Next();
    ASSERT_TRUE(launch && !launch->error);
    EXPECT_EQ(launch->value, 101);
    EXPECT_EQ(launch->content, json::array());
    vexa::ServiceLaunchReply parsed;
    EXPECT_FALSE(vexa::Parse(launch->content, parsed));
  }
}

TEST_F(TestReceiverTest, MultiPathSessionCarriesTheConversation) {
  ReceiverConfig config;
  config.features = {"multi_path", "unified_data_channel"};
  StartReceiver(config);
  auto message = Handshake({"multi_path", "unified_data_channel"});
  ASSERT_TRUE(message && !message->error);
  EXPECT_NE(message->content["multiPathConv"], 0);
  EXPECT_NE(message->content["udpPort"], 0);
  PlainSession(*client_, message, true, true);
  ASSERT_TRUE(receiver_->WaitFor([&] { return receiver_->Established(0); }));
  receiver_->SendHello(0);
  ASSERT_TRUE(receiver_->WaitFor([&] { return client_->Count() >= 3; }));
  EXPECT_EQ(client_->Outcomes().back().value, 1);
}

TEST_F(TestReceiverTest, SilentUdpRelayLosesTheHeartBeat) {
  ReceiverConfig config;
  config.features = {"random_heart_beat"};
  config.udp_relay = true;
  StartReceiver(config);
  auto message = Handshake({"random_heart_beat"}, {{"none", nullptr}}, 0, 1500);
  PlainSession(*client_, message, false);
  EXPECT_EQ(receiver_->MaxDownTime(0), std::chrono::milliseconds(1500));
  ASSERT_TRUE(receiver_->WaitFor([&] { return receiver_->Established(0); }));
  // Heart beats keep it while the relay forwards.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_FALSE(receiver_->Ended(0));
  receiver_->SetUdpSilent(0, true);
  ASSERT_TRUE(receiver_->WaitFor([&] { return receiver_->Ended(0); }, std::chrono::seconds(15)));
  EXPECT_EQ(receiver_->EndError(0), static_cast<int>(vexa::Errc::kHeartBeatLost));
}

// A transport service driven through the adapter.
class RecordingService : public vexa::v1::IService {
 public:
  std::string GetId() const override { return "peer"; }
  std::string GetPartnerId() const override { return "svc"; }
  std::vector<std::string> GetFeatures() const override { return {"b"}; }
  json GetConfigInfo() const override { return json{{"adapter", true}}; }
  std::string GetVersionName() const override { return "R.2.0.0-123456"; }
  std::string InitSession(const std::string& sessionId, const vexa::v1::Context& context) override {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back("init " + sessionId + " " + std::to_string(static_cast<int>(context.GetConnectPolicy())));
    return R"({"from":"adapter"})";
  }
  bool SetupSession(const std::string& sessionId, const std::string& config) override {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back("setup " + sessionId + " " + config);
    return true;
  }
  void Disconnect(const std::string& sessionId) override {
    std::lock_guard<std::mutex> lock(mutex);
    calls.push_back("disconnect " + sessionId);
  }
  void Shutdown() override {}

  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mutex);
    return calls;
  }

  std::mutex mutex;
  std::vector<std::string> calls;
};

TEST_F(TestReceiverTest, AdapterRunsATransportService) {
  auto service = std::make_shared<RecordingService>();
  ReceiverConfig config;
  config.features = {"random_heart_beat"};
  config.services = {std::make_shared<testpeer::ServiceAdapter>(service)};
  StartReceiver(config);
  auto message = Handshake();
  ASSERT_TRUE(message && !message->error);
  EXPECT_EQ(message->content["servicesInfo"][0]["versionName"], "R.2.0.0-123456");
  EXPECT_EQ(message->content["servicesInfo"][0]["configInfo"], json({{"adapter", true}}));
  PlainSession(*client_, message, false);
  receiver_->Close(0);
  ASSERT_TRUE(receiver_->WaitFor([&] { return service->Calls().size() == 3; }));
  EXPECT_EQ(service->Calls(), (std::vector<std::string>{"init client-uuid 1", std::string("setup client-uuid ") + kLaunchText,
                                                        "disconnect client-uuid"}));
}

// A service built on a given executor: the receiver runs on that executor, so
// the service's calls arrive on its Core thread.
class ExecutorRecordingService : public RecordingService {
 public:
  std::string InitSession(const std::string& sessionId, const vexa::v1::Context& context) override {
    {
      std::lock_guard<std::mutex> lock(mutex);
      executors.push_back(vexa::v1::Executor::Current());
    }
    return RecordingService::InitSession(sessionId, context);
  }
  std::vector<vexa::v1::Executor*> executors;
};

TEST_F(TestReceiverTest, ServiceBuiltOnTheGivenExecutorRunsOnIt) {
  auto executor = std::make_shared<vexa::v1::Executor>("Given");
  auto service = std::make_shared<ExecutorRecordingService>();
  ReceiverConfig config;
  config.features = {"random_heart_beat"};
  config.executor = executor;
  config.services = {std::make_shared<testpeer::ServiceAdapter>(service)};
  StartReceiver(config);
  EXPECT_EQ(&receiver_->GetExecutor(), executor.get());
  auto message = Handshake();
  ASSERT_TRUE(message && !message->error);
  PlainSession(*client_, message, false);
  ASSERT_TRUE(receiver_->WaitFor([&] { return service->Calls().size() >= 2; }));
  {
    std::lock_guard<std::mutex> lock(service->mutex);
    EXPECT_EQ(service->executors, std::vector<vexa::v1::Executor*>{executor.get()});
  }
  // The receiver goes, the shared executor stays usable.
  client_.reset();
  StopReceiver();
  EXPECT_EQ(executor->Exec("after", [] { return 7; }), 7);
}

TEST_F(TestReceiverTest, RelayRecordsBothWaysApartAndStillCuts) {
  StartReceiver({});
  test_relay::TcpRelay relay("127.0.0.1", receiver_->Port());
  relay.SetRecording(true);
  auto message = Handshake(kAllFeatures, {{"none", nullptr}}, relay.Port());
  ASSERT_TRUE(message && !message->error);
  const auto up = relay.Recorded(test_relay::TcpRelay::Direction::kToTarget);
  const auto down = relay.Recorded(test_relay::TcpRelay::Direction::kToClient);
  EXPECT_EQ(up.size(), relay.ForwardedToTarget());
  EXPECT_EQ(down.size(), relay.TargetBytes());
  EXPECT_EQ(std::string(down.begin(), down.end()).find("ShakeHandRequest"), std::string::npos);
  EXPECT_EQ(std::string(up.begin(), up.end()).find("ShakeHandResponse"), std::string::npos);
  relay.SetMode(test_relay::TcpRelay::Mode::kClose);
  ASSERT_TRUE(receiver_->WaitFor([&] { return receiver_->Ended(0); }));
  relay.SetRecording(false);
  relay.ClearRecorded();
  EXPECT_TRUE(relay.Recorded(test_relay::TcpRelay::Direction::kToTarget).empty());
}

}  // namespace
