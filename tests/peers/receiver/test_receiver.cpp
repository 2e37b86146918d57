#include "receiver/test_receiver.h"

#include <algorithm>
#include <set>
#include <thread>

#include "kvlog/log_fmt.h"
#include "relay/udp_relay.h"
#include "testsupport/wait.h"
#include "vexa/base/base64.h"
#include "vexa/base/error_code.h"
#include "vexa/context/context_impl.h"
#include "vexa/data/packet/socket_factory.h"
#include "vexa/executor/executor.h"
#include "vexa/executor/timer.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/line/tcp_line.h"
#include "vexa/network/station/station.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/flow_pipe.h"
#include "vexa/network/udc/message_pipe.h"
#include "vexa/network/udc/unified_data_channel.h"
#include "vexa/protocol/dynamic_pin_code_auth_policy.h"
#include "vexa/protocol/establish_helper.h"
#include "vexa/protocol/intersection.h"
#include "vexa/protocol/manual_confirmation_auth_policy.h"
#include "vexa/protocol/none_auth_policy.h"
#include "vexa/protocol/verification_code_auth_policy.h"

namespace testpeer {

using nlohmann::json;

namespace {

constexpr char kTag[] = "RECEIVER";
constexpr uint32_t kUnreadable = 0xFFFFFFFF;

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

std::vector<std::string> Strings(const json& value) {
  std::vector<std::string> out;
  if (!value.is_array()) return out;
  for (const auto& item : value) {
    if (item.is_string()) out.push_back(item.get<std::string>());
  }
  return out;
}

std::string Text(const json& object, const char* key, const char* alternative = nullptr) {
  if (!object.is_object()) return {};
  auto it = object.find(key);
  if ((it == object.end() || !it->is_string()) && alternative != nullptr) it = object.find(alternative);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<uint8_t> Bytes(const std::string& text) {
  std::vector<uint8_t> out;
  if (!vexa::base64::Decode(text, out)) out.clear();
  return out;
}

// Records every control message it reads.
class RecordingConverter : public vexa::v1::ControlPipe::IConverter {
 public:
  explicit RecordingConverter(std::function<void(uint32_t, const json&)> record) : record_(std::move(record)) {}
  std::string Dump(uint32_t id, const json& payload) override { return inner_.Dump(id, payload); }
  std::pair<uint32_t, json> Parse(const std::string& text) override {
    try {
      auto parsed = inner_.Parse(text);
      record_(parsed.first, parsed.second);
      return parsed;
    } catch (const json::exception&) {
      record_(kUnreadable, json{{"raw", text}});
      throw;
    }
  }

 private:
  vexa::v1::IdContentConverter inner_;
  std::function<void(uint32_t, const json&)> record_;
};

}  // namespace

struct TestReceiver::Record {
  std::vector<ReceivedMessage> received;
  std::vector<ReceivedMessage> sent;
  bool established = false;
  bool ended = false;
  int end_error = 0;
  json request;
  std::vector<uint8_t> key;
  std::vector<uint8_t> iv;
  std::string method;
  uint16_t udp_port = 0;
  std::chrono::milliseconds max_down{0};
};

struct TestReceiver::Listening {
  std::shared_ptr<vexa::v1::ITcpAcceptor> acceptor;
  std::unique_ptr<vexa::TcpLine> pending;
};

struct TestReceiver::Connection {
  size_t index = 0;
  std::shared_ptr<vexa::Station> station;
  std::unique_ptr<vexa::v1::FlowPipe> flow;
  std::unique_ptr<vexa::v1::ControlPipe> control;
  std::unique_ptr<KeyAgreementReceiver> key_agreement;
  bool has_client_key = false;
  std::unique_ptr<IAuthPolicy> policy;
  std::unique_ptr<test_relay::UdpRelay> udp_relay;
  json request;
  std::string client_uuid;
  std::vector<std::string> client_features;
  bool crypto_common = false;
  bool brand_done = false;
  bool v2 = false;
  vexa::v1::Cipher cipher;
  std::map<ReceiverStep, std::function<void()>> held;
  // Released after the step's request arrived but before its answer was held
  // (the answer may come a task later): the hold answers at once.
  std::set<ReceiverStep> released_early;
  std::vector<std::shared_ptr<ReceiverService>> launched;
  bool ended = false;
};

TestReceiver::TestReceiver(ReceiverConfig config)
    : config_(std::move(config)),
      executor_(config_.executor ? config_.executor : std::make_shared<vexa::v1::Executor>("Receiver")) {}

TestReceiver::~TestReceiver() {
  executor_->Exec("receiver teardown", [this] {
    for (auto& c : connections_) {
      if (!c->ended) End(*c, 0);
    }
    pending_decision_ = nullptr;
    if (listening_) {
      executor_->Io("receiver teardown", [this] {
        if (listening_->acceptor) listening_->acceptor->Cancel();
        listening_->pending.reset();
        listening_->acceptor.reset();
      });
      listening_.reset();
    }
  });
  executor_->Exec("receiver teardown", [this] {
    for (auto& timer : closing_) timer.Cancel();
    closing_.clear();
    for (auto& item : dying_) item.second.first.reset();
    dying_.clear();
    connections_.clear();
  });
  // A shared executor outlives us: let tasks already queued for us run first.
  executor_->Io("receiver teardown", [] {});
  executor_->Exec("receiver teardown", [] {});
  executor_.reset();
}

bool TestReceiver::Start() {
  return executor_->Exec("receiver start", [this]() -> bool {
    listening_ = std::make_unique<Listening>();
    bool listening = false;
    executor_->Io("receiver listen", [this, &listening] {
      std::shared_ptr<vexa::v1::ITcpAcceptor> acceptor =
          vexa::v1::CreateTcpAcceptor(vexa::v1::Executor::GetIoContext(), true, true);
      if (!acceptor) return;
      const auto range = config_.port_range;
      if (range.first == 0) {
        listening = !acceptor->Listen(config_.listen_ip, 0);
      } else {
        for (uint32_t port = range.first; port <= range.second && !listening; ++port) {
          listening = !acceptor->Listen(config_.listen_ip, static_cast<uint16_t>(port));
        }
      }
      if (!listening) return;
      port_ = acceptor->GetLocalEndpoint().second;
      listening_->acceptor = std::move(acceptor);
    });
    if (!listening) return false;
    KVLOGI(kTag, "Receiver listens at {}:{}", config_.listen_ip, port_);
    Arm();
    return true;
  });
}

// On Core: a server line for the next connection.
void TestReceiver::Arm() {
  executor_->Io("receiver accept", [this] {
    listening_->pending = std::make_unique<vexa::TcpLine>(listening_->acceptor, [this](bool ok) {
      executor_->Post("receiver accepted", nullptr, [this, ok] { OnAccepted(ok); });
    });
  });
}

void TestReceiver::OnAccepted(bool ok) {
  if (!listening_ || !listening_->pending) return;
  if (!ok) {
    KVLOGW(kTag, "Receiver accept failed");
    return;
  }
  std::unique_ptr<vexa::TcpLine> line = std::move(listening_->pending);
  auto c = std::make_unique<Connection>();
  c->index = connections_.size();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back(std::make_unique<Record>());
  }
  Connection& conn = *c;
  connections_.push_back(std::move(c));
  Arm();

  const size_t index = conn.index;
  conn.station = std::make_shared<vexa::Station>();
  conn.station->CreateChannel(0, std::move(line));
  conn.station->SetCloseDownNotify([this, index](const std::error_code& ec) {
    KVLOGI(kTag, "[{}] station closed down: {}", index, ec.value());
    if (Connection* found = Find(index)) End(*found, ec.value());
  });
  conn.flow = std::make_unique<vexa::v1::FlowPipe>(
      vexa::UnifiedDataChannel(conn.station, "VEXA", "VEXA").CreateMessagePipe(1));
  conn.flow->SetErrorHandler([this, index](const std::error_code& ec) {
    RecordReceived(index, static_cast<uint32_t>(vexa::MessageId::kError), json{{"code", ec.value()}}, false);
    // Not from inside the pipe's own callback.
    executor_->Post("receiver end", nullptr, [this, index, value = ec.value()] {
      if (Connection* found = Find(index)) End(*found, value);
    });
  });
  KVLOGI(kTag, "[{}] connection from {}:{}", index, conn.station->GetRemoteEndpoint().first,
         conn.station->GetRemoteEndpoint().second);
  Expect(conn, [this, index](uint32_t id, const json& content) {
    Connection* found = Find(index);
    if (found == nullptr) return;
    if (id != static_cast<uint32_t>(vexa::MessageId::kShakeHandRequest)) {
      SendErrorFrame(*found, static_cast<int>(vexa::Errc::kUnknownMessage));
      End(*found, static_cast<int>(vexa::Errc::kUnknownMessage));
      return;
    }
    OnRequest(*found, content);
  });
}

TestReceiver::Connection* TestReceiver::Find(size_t connection) {
  if (connection >= connections_.size()) return nullptr;
  Connection* c = connections_[connection].get();
  return c->ended ? nullptr : c;
}

void TestReceiver::Expect(Connection& c, std::function<void(uint32_t, const json&)> next) {
  if (!c.flow) return;
  const size_t index = c.index;
  c.flow->Recv(
      [this, index, next = std::move(next)](std::pair<vexa::MessageId, const json&> message) {
        RecordReceived(index, static_cast<uint32_t>(message.first), message.second, false);
        // The handler may tear the pipe down: run it as its own task.
        executor_->Post("receiver step", nullptr, [this, index, next, id = static_cast<uint32_t>(message.first),
                                                   content = message.second] {
          try {
            next(id, content);
          } catch (const json::exception& e) {
            KVLOGW(kTag, "[{}] unreadable message {}: {}", index, id, e.what());
            if (Connection* found = Find(index)) {
              SendErrorFrame(*found, static_cast<int>(vexa::Errc::kIllegalMessage));
              End(*found, static_cast<int>(vexa::Errc::kIllegalMessage));
            }
          }
        });
      },
      config_.receive_timeout);
}

void TestReceiver::OnRequest(Connection& c, const json& request) {
  if (!request.is_object()) {
    SendErrorFrame(c, static_cast<int>(vexa::Errc::kIllegalMessage));
    End(c, static_cast<int>(vexa::Errc::kIllegalMessage));
    return;
  }
  c.request = request;
  c.client_uuid = Text(request, "uuid");
  c.client_features = Strings(request.is_object() ? request.value("features", json()) : json());
  {
    std::lock_guard<std::mutex> lock(mutex_);
    records_[c.index]->request = request;
  }
  if (config_.close_after_request) {
    End(c, 0);
    return;
  }
  c.key_agreement = std::make_unique<KeyAgreementReceiver>(
      std::nullopt, config_.key_settings ? *config_.key_settings : KeyAgreementSettings::FromConfig());
  c.key_agreement->SetCorruptSign(config_.corrupt_sign);
  const std::vector<uint8_t> m0 = Bytes(Text(request, "clientPublicKey", "encrypt"));
  c.has_client_key = !m0.empty() && c.key_agreement->OnClientPublicKey(m0);

  if (!config_.brand) {
    HandlePolicy(c);
    return;
  }
  const json brand = {{"brandAuthResult", config_.brand->result},
                      {"brandInfo", {{"brandCamp", config_.brand->camp}, {"brandName", config_.brand->name}}}};
  const size_t index = c.index;
  Answer(c, ReceiverStep::kBrand, static_cast<uint32_t>(vexa::MessageId::kBrandAuthReply), brand, [this, index] {
    Connection* found = Find(index);
    if (found == nullptr) return;
    Expect(*found, [this, index](uint32_t id, const json&) {
      Connection* again = Find(index);
      if (again == nullptr) return;
      if (id != static_cast<uint32_t>(vexa::MessageId::kBrandAuthResult)) {
        End(*again, static_cast<int>(vexa::Errc::kUnknownMessage));
        return;
      }
      again->brand_done = true;
      HandlePolicy(*again);
    });
  });
}

void TestReceiver::HandlePolicy(Connection& c) {
  const std::string& name = config_.policy;
  const json offered = c.request.is_object() ? c.request.value("authPolicies", json::object()) : json::object();
  const json request = offered.is_object() && offered.contains(name) ? offered.at(name) : json();
  const size_t index = c.index;
  if (name == vexa::AuthPolicy::kDynamicPinCode) {
    c.policy = std::make_unique<vexa::DynamicPinCodeAuthPolicy>(config_.pin_code);
  } else if (name == vexa::AuthPolicy::kVerificationCode) {
    c.policy = std::make_unique<vexa::VerificationCodeAuthPolicy>(
        vexa::VerificationCodeAuthPolicy::Digest(config_.verification_code), vexa::VerificationCodeRequester());
  } else if (name == vexa::AuthPolicy::kManualConfirmation) {
    c.policy = std::make_unique<vexa::ManualConfirmationAuthPolicy>(
        [this](const std::string& user, int64_t limit, std::function<void(bool)> decide) {
          KVLOGI(kTag, "Confirmation asked for user {} within {}", user, limit);
          pending_decision_ = std::move(decide);
        });
  } else {
    c.policy = std::make_unique<vexa::NoneAuthPolicy>();
  }
  try {
    c.policy->HandleRequest(request, [this, index](std::error_code ec) {
      Connection* found = Find(index);
      if (found == nullptr) return;
      if (ec) {
        KVLOGI(kTag, "[{}] policy refused: {}", index, ec.value());
        SendErrorFrame(*found, ec.value());
        Expect(*found, [](uint32_t, const json&) {});
        return;
      }
      Reply(*found);
    });
  } catch (const json::exception& e) {
    KVLOGW(kTag, "[{}] policy request unreadable: {}", index, e.what());
    SendErrorFrame(c, static_cast<int>(vexa::Errc::kIllegalMessage));
    End(c, static_cast<int>(vexa::Errc::kIllegalMessage));
  }
}

void TestReceiver::Reply(Connection& c) {
  const size_t index = c.index;
  const json& request = c.request;
  const bool multi_path = Contains(config_.features, "multi_path") && Contains(c.client_features, "multi_path");
  const bool unified = Contains(config_.features, "unified_data_channel") &&
                       Contains(c.client_features, "unified_data_channel");
  c.crypto_common = Contains(config_.features, "crypto") && Contains(c.client_features, "crypto");

  uint32_t conv = config_.multi_path_conv ? *config_.multi_path_conv : 0;
  uint16_t udp_port = 0;
  if (multi_path) {
    if (!config_.multi_path_conv) conv = c.station->GeneratePid();
    auto line = vexa::CreateMpLine({}, 0, conv);
    if (line) {
      udp_port = line->GetLocalEndpoint().second;
      c.station->CreateMainChannel(std::move(line));
    }
  } else {
    auto line = vexa::CreateUdpLine("", 0);
    if (line) {
      udp_port = line->GetLocalEndpoint().second;
      c.station->CreateChannel(1, std::move(line));
    }
  }
  if (config_.udp_relay && udp_port != 0) {
    c.udp_relay = std::make_unique<test_relay::UdpRelay>("127.0.0.1", udp_port);
    udp_port = c.udp_relay->Port();
  }
  if (config_.udp_port) udp_port = *config_.udp_port;

  uint32_t heart_beat_pid = 0;
  if (config_.heart_beat_pid) {
    heart_beat_pid = *config_.heart_beat_pid;
  } else if (request.is_object() && request.contains("heartBeatConv") && request["heartBeatConv"].is_number()) {
    heart_beat_pid = request["heartBeatConv"].get<uint32_t>();
  }
  const uint32_t repairman_pid = config_.repairman_pid ? *config_.repairman_pid : c.station->GeneratePid();

  // Services: each client service whose partner is here, or echoed back.
  json services = json::array();
  json service_ids = json::array();
  const json client_services = request.is_object() ? request.value("servicesInfo", json::array()) : json::array();
  if (client_services.is_array()) {
    for (const auto& info : client_services) {
      if (!info.is_object()) continue;
      const std::string client_id = Text(info, "id");
      const std::string partner = Text(info, "partnerId");
      json entry = {{"id", partner}, {"partnerId", client_id}};
      auto own = std::find_if(config_.services.begin(), config_.services.end(),
                              [&](const std::shared_ptr<ReceiverService>& s) { return s->GetId() == partner; });
      if (own != config_.services.end()) {
        entry["versionName"] = (*own)->GetVersionName();
        entry["majorVersion"] = 1;
        entry["features"] = (*own)->GetFeatures();
        entry["configInfo"] = (*own)->GetConfigInfo();
      } else {
        entry["versionName"] = info.value("versionName", std::string());
        entry["features"] = info.value("features", json::array());
        entry["configInfo"] = json{{"receiver", true}};
      }
      services.push_back(entry);
      service_ids.push_back(client_id);
    }
  }

  std::string method;
  std::vector<uint8_t> public_key;
  if (c.has_client_key && !config_.omit_public_key) {
    public_key = c.key_agreement->GetPublicKey();
    if (config_.crypto_method) {
      method = *config_.crypto_method;
    } else {
      std::vector<std::string> offered = Strings(request.value("cryptoMethods", json()));
      if (offered.empty()) offered = Strings(request.value("supportedEncryptMethods", json()));
      if (!offered.empty()) method = offered.front();
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    records_[index]->method = public_key.empty() ? std::string() : method;
    records_[index]->udp_port = udp_port;
  }
  c.cipher.method = public_key.empty() ? std::string() : method;

  json reply = json::object();
  const bool alt = config_.alternative_keys;
  reply["uuid"] = config_.uuid;
  reply[alt ? "version_name" : "versionName"] = config_.version_name;
  reply["features"] = config_.features;
  reply[alt ? "heartBeatPort" : "udpPort"] = udp_port;
  reply[alt ? "heartBeatConv" : "heartBeatPid"] = heart_beat_pid;
  reply["repairmanPid"] = repairman_pid;
  reply["multiPathConv"] = conv;
  if (alt) {
    reply["services"] = service_ids;
  } else {
    reply["servicesInfo"] = services;
  }
  const std::string& name = config_.policy;
  if (name == vexa::AuthPolicy::kVerificationCode && (config_.safe_mode_code_key || alt)) {
    reply["safeModeCode"] = c.policy->MakeReply().value("code", std::string());
  } else if (name == vexa::AuthPolicy::kVerificationCode || name == vexa::AuthPolicy::kNone ||
             name == vexa::AuthPolicy::kDynamicPinCode || name == vexa::AuthPolicy::kManualConfirmation) {
    reply["authPolicy"] = json{{name, config_.policy_content.is_null() ? c.policy->MakeReply() : config_.policy_content}};
  } else {
    reply["authPolicy"] = json{{name, config_.policy_content}};
  }
  if (!public_key.empty()) {
    reply[alt ? "decrypt" : "serverPublicKey"] = vexa::base64::Encode(public_key);
    reply[alt ? "encryptMethod" : "cryptoMethod"] = method;
  }
  reply["ips"] = config_.ips;
  if (config_.reply_patch.is_object()) {
    for (const auto& item : config_.reply_patch.items()) {
      if (item.value().is_null()) {
        reply.erase(item.key());
      } else {
        reply[item.key()] = item.value();
      }
    }
  }

  const auto limit = std::chrono::milliseconds(
      request.is_object() && request.contains("heartBeatTimeout") && request["heartBeatTimeout"].is_number()
          ? request["heartBeatTimeout"].get<uint32_t>()
          : 0);
  Answer(c, ReceiverStep::kHandShake, static_cast<uint32_t>(vexa::MessageId::kShakeHandResponse), reply,
         [this, index, heart_beat_pid, repairman_pid, limit] {
           Connection* found = Find(index);
           if (found == nullptr) return;
           found->station->CreateHeartBeat(1, heart_beat_pid);
           found->station->SetMaxPermissibleDownTime(limit);
           if (repairman_pid != 0) found->station->CreateRepaireman(0, repairman_pid, false);
           {
             std::lock_guard<std::mutex> lock(mutex_);
             records_[index]->max_down = limit;
           }
           Expect(*found, [this, index](uint32_t id, const json& content) {
             if (Connection* again = Find(index)) OnAfterReply(*again, id, content);
           });
         },
         [this, index, unified](const json& sent) {
           // The client switches only after it has read the reply: both
           // sides change at the same packet count.
           Connection* found = Find(index);
           vexa::HandShakeReply parsed;
           if (found != nullptr && unified && vexa::Parse(sent, parsed)) {
             found->station->ChangeToV2Packet(found->brand_done);
             found->v2 = true;
           }
         });
}

void TestReceiver::OnAfterReply(Connection& c, uint32_t id, const json& content) {
  if (id == static_cast<uint32_t>(vexa::MessageId::kExchangeKeyRequest)) {
    OnKeyExchange(c, content);
  } else if (id == static_cast<uint32_t>(vexa::MessageId::kLaunchServiceRequest)) {
    OnLaunch(c, content);
  } else {
    SendErrorFrame(c, static_cast<int>(vexa::Errc::kUnknownMessage));
    End(c, static_cast<int>(vexa::Errc::kUnknownMessage));
  }
}

void TestReceiver::OnKeyExchange(Connection& c, const json& content) {
  const size_t index = c.index;
  const std::vector<uint8_t> m2 = Bytes(Text(content, "clientSign", "client_sign"));
  if (!c.has_client_key || m2.empty() || !c.key_agreement->OnClientSign(m2)) {
    KVLOGW(kTag, "[{}] client signature refused", index);
    SendErrorFrame(c, static_cast<int>(vexa::Errc::kSignatureVerifyFailed));
    End(c, static_cast<int>(vexa::Errc::kSignatureVerifyFailed));
    return;
  }
  c.cipher.key = c.key_agreement->GetKey();
  c.cipher.iv = c.key_agreement->GetIv();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    records_[index]->key = c.cipher.key;
    records_[index]->iv = c.cipher.iv;
  }
  const json reply = {{config_.alternative_keys ? "server_sign" : "serverSign",
                       vexa::base64::Encode(c.key_agreement->GetSign())}};
  Answer(c, ReceiverStep::kKeyExchange, static_cast<uint32_t>(vexa::MessageId::kExchangeKeyResponse), reply,
         [this, index] {
           Connection* found = Find(index);
           if (found == nullptr) return;
           // A corrupt signature fails the client before it encrypts.
           if (found->crypto_common && !config_.corrupt_sign) found->flow->EnableCrypto(found->cipher);
           Expect(*found, [this, index](uint32_t id, const json& content) {
             Connection* again = Find(index);
             if (again == nullptr) return;
             if (id != static_cast<uint32_t>(vexa::MessageId::kLaunchServiceRequest)) {
               SendErrorFrame(*again, static_cast<int>(vexa::Errc::kUnknownMessage));
               End(*again, static_cast<int>(vexa::Errc::kUnknownMessage));
               return;
             }
             OnLaunch(*again, content);
           });
         });
}

void TestReceiver::OnLaunch(Connection& c, const json& content) {
  const size_t index = c.index;
  json reply = json::object();
  const json client_services = c.request.value("servicesInfo", json::array());
  const auto local = c.station->GetLocalEndpoint();
  const auto remote = c.station->GetRemoteEndpoint();
  if (content.is_object()) {
    for (const auto& item : content.items()) {
      const std::string& receiver_id = item.key();
      const std::string text = item.value().is_string() ? item.value().get<std::string>() : item.value().dump();
      json client_info;
      if (client_services.is_array()) {
        for (const auto& info : client_services) {
          if (info.is_object() && Text(info, "partnerId") == receiver_id) {
            client_info = info;
            break;
          }
        }
      }
      auto own = std::find_if(config_.services.begin(), config_.services.end(),
                              [&](const std::shared_ptr<ReceiverService>& s) { return s->GetId() == receiver_id; });
      std::string client_id = Text(client_info, "id");
      if (client_id.empty() && own != config_.services.end()) client_id = (*own)->GetPartnerId();
      if (client_id.empty()) continue;
      if (own == config_.services.end()) {
        if (!config_.default_launch_answer.empty()) reply[client_id] = config_.default_launch_answer;
        continue;
      }
      auto impl = std::make_shared<vexa::ContextImpl>();
      impl->local_uuid = config_.uuid;
      impl->remote_uuid = c.client_uuid;
      impl->handshake_local_ip = impl->local_ip = local.first;
      impl->handshake_remote_ip = impl->remote_ip = remote.first;
      impl->connect_policy = vexa::ConnectPolicy{1};
      if (c.crypto_common) impl->cipher = c.cipher;
      impl->features = vexa::Intersection((*own)->GetFeatures(), Strings(client_info.is_object() ? client_info.value("features", json()) : json()));
      impl->local_config_info = (*own)->GetConfigInfo();
      impl->remote_config_info = client_info.is_object() ? client_info.value("configInfo", json()) : json();
      impl->udc = c.crypto_common
                      ? std::make_shared<vexa::UnifiedDataChannel>(c.station, receiver_id, client_id, c.cipher)
                      : std::make_shared<vexa::UnifiedDataChannel>(c.station, receiver_id, client_id);
      reply[client_id] = (*own)->Launch(c.client_uuid, vexa::v1::Context(impl), text);
      c.launched.push_back(*own);
    }
  }
  Answer(c, ReceiverStep::kLaunch, static_cast<uint32_t>(vexa::MessageId::kLaunchServiceResponse), reply,
         [this, index] {
           if (Connection* found = Find(index)) StartControl(*found);
         });
}

void TestReceiver::StartControl(Connection& c) {
  const size_t index = c.index;
  auto converter = std::make_unique<RecordingConverter>(
      [this, index](uint32_t id, const json& content) { RecordReceived(index, id, content, true); });
  // The released flow pipe stays until the connection ends.
  c.control = std::make_unique<vexa::v1::ControlPipe>(c.flow->Release(), std::move(converter));
  c.control->Register(static_cast<uint32_t>(vexa::MessageId::kError), [this, index](const json& content) {
    const int code = content.is_object() && content.contains("code") && content["code"].is_number_integer()
                         ? content["code"].get<int>()
                         : static_cast<int>(vexa::Errc::kUnknownError);
    executor_->Post("receiver end", nullptr, [this, index, code] {
      if (Connection* found = Find(index)) End(*found, code);
    });
  });
  c.station->Run();
  std::lock_guard<std::mutex> lock(mutex_);
  records_[index]->established = true;
  KVLOGI(kTag, "[{}] established with {}", index, c.client_uuid);
}

void TestReceiver::Answer(Connection& c, ReceiverStep step, uint32_t id, json content, std::function<void()> after,
                          std::function<void(const json&)> before) {
  const auto found = config_.faults.find(step);
  const StepFault fault = found == config_.faults.end() ? StepFault{} : found->second;
  const auto record_only = [this, &c] { Expect(c, [](uint32_t, const json&) {}); };
  switch (fault.kind) {
    case StepFault::Kind::kNone:
      if (before) before(content);
      SendFrame(c, id, content);
      after();
      return;
    case StepFault::Kind::kStall:
      record_only();
      return;
    case StepFault::Kind::kHold: {
      if (c.released_early.erase(step) > 0) {
        if (before) before(content);
        SendFrame(c, id, content);
        after();
        return;
      }
      const size_t index = c.index;
      c.held[step] = [this, index, id, content, after, before] {
        Connection* again = Find(index);
        if (again == nullptr) return;
        if (before) before(content);
        SendFrame(*again, id, content);
        after();
      };
      record_only();
      return;
    }
    case StepFault::Kind::kError:
      if (fault.content.is_null()) {
        SendErrorFrame(c, fault.code);
      } else {
        SendFrame(c, static_cast<uint32_t>(vexa::MessageId::kError), fault.content);
      }
      record_only();
      return;
    case StepFault::Kind::kNonJson:
      // V1 packets carry JSON frames only: there a frame whose id is no
      // integer reaches the flow pipe, on V2 any text does.
      SendRaw(c, c.v2 ? "this is no json {" : R"({"content":{},"id":100.5})");
      record_only();
      return;
    case StepFault::Kind::kWrongId:
      SendFrame(c, fault.wrong_id, content);
      record_only();
      return;
    case StepFault::Kind::kContent:
      if (before) before(fault.content);
      SendFrame(c, id, fault.content);
      after();
      return;
  }
}

void TestReceiver::SendFrame(Connection& c, uint32_t id, const json& content) {
  if (!c.flow) return;
  c.flow->Send(static_cast<vexa::MessageId>(id), content);
  std::lock_guard<std::mutex> lock(mutex_);
  records_[c.index]->sent.push_back({id, content, false});
}

void TestReceiver::SendRaw(Connection& c, const std::string& text) {
  if (!c.flow) return;
  // The flow pipe writes frames only: send on its message pipe, then wrap it
  // again with the same error handler.
  auto pipe = c.flow->Release();
  pipe->Send(text);
  auto old = std::move(c.flow);
  c.flow = std::make_unique<vexa::v1::FlowPipe>(std::move(pipe));
  const size_t index = c.index;
  c.flow->SetErrorHandler([this, index](const std::error_code& ec) {
    RecordReceived(index, static_cast<uint32_t>(vexa::MessageId::kError), json{{"code", ec.value()}}, false);
    executor_->Post("receiver end", nullptr, [this, index, value = ec.value()] {
      if (Connection* found = Find(index)) End(*found, value);
    });
  });
  // Dropped later: we may be inside one of its callbacks.
  executor_->Post("receiver drop", nullptr, [keep = std::shared_ptr<vexa::v1::FlowPipe>(std::move(old))] {});
  std::lock_guard<std::mutex> lock(mutex_);
  records_[index]->sent.push_back({kUnreadable, json{{"raw", text}}, false});
}

void TestReceiver::SendErrorFrame(Connection& c, int code) {
  SendFrame(c, static_cast<uint32_t>(vexa::MessageId::kError),
            vexa::Dump(vexa::make_error_code(static_cast<vexa::Errc>(code))));
}

void TestReceiver::End(Connection& c, int error) {
  if (c.ended) return;
  c.ended = true;
  KVLOGI(kTag, "[{}] connection ends: {}", c.index, error);
  for (auto& service : c.launched) service->Stop(c.client_uuid);
  c.launched.clear();
  c.held.clear();
  c.control.reset();
  c.policy.reset();
  c.udp_relay.reset();
  // Pipes first, then the station; a little later, outside any of their
  // callbacks and after a last frame has been written.
  const uint64_t key = next_dying_++;
  dying_[key] = {std::shared_ptr<vexa::v1::FlowPipe>(std::move(c.flow)), std::move(c.station)};
  closing_.push_back(executor_->Delay("receiver close", nullptr, std::chrono::milliseconds(100), [this, key] {
    auto it = dying_.find(key);
    if (it == dying_.end()) return;
    auto flow = std::move(it->second.first);
    auto station = std::move(it->second.second);
    dying_.erase(it);
    flow.reset();
    station.reset();
  }));
  std::lock_guard<std::mutex> lock(mutex_);
  records_[c.index]->ended = true;
  if (records_[c.index]->end_error == 0) records_[c.index]->end_error = error;
}

void TestReceiver::RecordReceived(size_t index, uint32_t id, const json& content, bool control) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index < records_.size()) records_[index]->received.push_back({id, content, control});
}

// Queries.

size_t TestReceiver::Connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_.size();
}

std::vector<ReceivedMessage> TestReceiver::Received(size_t connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connection < records_.size() ? records_[connection]->received : std::vector<ReceivedMessage>();
}

std::vector<ReceivedMessage> TestReceiver::Sent(size_t connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connection < records_.size() ? records_[connection]->sent : std::vector<ReceivedMessage>();
}

std::vector<uint32_t> TestReceiver::ReceivedIds(size_t connection) const {
  std::vector<uint32_t> ids;
  for (const auto& m : Received(connection)) ids.push_back(m.id);
  return ids;
}

size_t TestReceiver::Count(size_t connection, uint32_t id) const {
  const auto ids = ReceivedIds(connection);
  return static_cast<size_t>(std::count(ids.begin(), ids.end(), id));
}

bool TestReceiver::Established(size_t connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connection < records_.size() && records_[connection]->established;
}

bool TestReceiver::Ended(size_t connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connection < records_.size() && records_[connection]->ended;
}

int TestReceiver::EndError(size_t connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connection < records_.size() ? records_[connection]->end_error : 0;
}

json TestReceiver::Request(size_t connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connection < records_.size() ? records_[connection]->request : json();
}

std::vector<uint8_t> TestReceiver::Key(size_t connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connection < records_.size() ? records_[connection]->key : std::vector<uint8_t>();
}

std::vector<uint8_t> TestReceiver::Iv(size_t connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connection < records_.size() ? records_[connection]->iv : std::vector<uint8_t>();
}

std::string TestReceiver::CryptoMethod(size_t connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connection < records_.size() ? records_[connection]->method : std::string();
}

uint16_t TestReceiver::UdpPort(size_t connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connection < records_.size() ? records_[connection]->udp_port : 0;
}

std::chrono::milliseconds TestReceiver::MaxDownTime(size_t connection) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connection < records_.size() ? records_[connection]->max_down : std::chrono::milliseconds(0);
}

bool TestReceiver::WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit) const {
  return testsupport::WaitFor(pred, limit);
}

bool TestReceiver::WaitForMessage(size_t connection, uint32_t id, size_t count,
                                  std::chrono::milliseconds limit) const {
  return WaitFor([&] { return Count(connection, id) >= count; }, limit);
}

// Driving.

void TestReceiver::Release(ReceiverStep step) {
  executor_->Exec("receiver release", [this, step] {
    for (auto& c : connections_) {
      auto it = c->held.find(step);
      if (c->ended) continue;
      if (it == c->held.end()) {
        // Its request arrived, its answer is not held yet.
        if (!Received(c->index).empty()) c->released_early.insert(step);
        continue;
      }
      auto fn = std::move(it->second);
      c->held.erase(it);
      fn();
    }
  });
}

bool TestReceiver::ConfirmationPending() const {
  return executor_->Exec("receiver pending", [this] { return static_cast<bool>(pending_decision_); });
}

void TestReceiver::Decide(bool allow) {
  executor_->Exec("receiver decide", [this, allow] {
    auto decide = std::move(pending_decision_);
    pending_decision_ = nullptr;
    if (decide) decide(allow);
  });
}

void TestReceiver::SendControl(size_t connection, uint32_t id, const json& content) {
  executor_->Exec("receiver send", [this, connection, id, content] {
    Connection* c = Find(connection);
    if (c == nullptr || !c->control) return;
    c->control->Send(id, vexa::ToString(static_cast<vexa::MessageId>(id)), content);
    std::lock_guard<std::mutex> lock(mutex_);
    records_[connection]->sent.push_back({id, content, true});
  });
}

void TestReceiver::SendHello(size_t connection) {
  SendControl(connection, static_cast<uint32_t>(vexa::MessageId::kHelloRequest), json::object());
}

void TestReceiver::SendHeartBeatTimeout(size_t connection, uint32_t timeout) {
  SendControl(connection, static_cast<uint32_t>(vexa::MessageId::kHeartBeatTimeoutNotify), json{{"timeout", timeout}});
}

void TestReceiver::SendError(size_t connection, const json& content) {
  SendControl(connection, static_cast<uint32_t>(vexa::MessageId::kError), content);
}

void TestReceiver::Close(size_t connection) {
  executor_->Exec("receiver close", [this, connection] {
    if (Connection* c = Find(connection)) End(*c, 0);
  });
}

void TestReceiver::SetUdpSilent(size_t connection, bool silent) {
  executor_->Exec("receiver udp", [this, connection, silent] {
    Connection* c = Find(connection);
    if (c != nullptr && c->udp_relay) c->udp_relay->SetOn(!silent);
  });
}

void TestReceiver::SetUdpDropEvery(size_t connection, uint32_t n) {
  executor_->Exec("receiver udp drops", [this, connection, n] {
    Connection* c = Find(connection);
    if (c != nullptr && c->udp_relay) c->udp_relay->SetDropEvery(n);
  });
}

ReceiverConfig SafeModeConfig(uint16_t port) {
  ReceiverConfig config;
  config.policy = "verification_code";
  config.verification_code = 4321;
  config.safe_mode_code_key = true;
  config.port_range = {port, port};
  return config;
}

std::unique_ptr<TestReceiver> StartHeldAtHandshake(uint16_t port) {
  ReceiverConfig config;
  config.port_range = {port, port};
  StepFault hold;
  hold.kind = StepFault::Kind::kHold;
  config.faults[ReceiverStep::kHandShake] = hold;
  std::unique_ptr<TestReceiver> receiver;
  const bool started = testsupport::WaitFor(
      [&] {
        receiver = std::make_unique<TestReceiver>(config);
        return receiver->Start();
      },
      std::chrono::seconds(60));
  return started ? std::move(receiver) : nullptr;
}

}  // namespace testpeer
