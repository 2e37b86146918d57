// An in-process receiver for the transport's tests: the accepting side of
// the establish conversation and of the session's control messages, on its
// own executor. Built from the transport's parts: one listening acceptor, a
// server TcpLine per connection, a station with the establish flow pipe on
// pid 1, the policies' accepting-side operations and the key agreement's
// receiver role. Every switch is in ReceiverConfig; everything received is
// recorded per connection. Public methods may be called from any thread but
// the receiver's own.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "key_agreement_peer.h"
#include "receiver/receiver_service.h"
#include "vexa/executor/timer.h"

namespace vexa {
class Station;
namespace v1 {
class Executor;
class FlowPipe;
}  // namespace v1
}  // namespace vexa

namespace testpeer {

// The receiver's answers, in conversation order.
enum class ReceiverStep {
  kBrand,      // 106
  kHandShake,  // 100 (the policy's Error when it refuses)
  kKeyExchange,  // 105
  kLaunch,     // 101
};

// What the receiver does instead of (or before) an answer.
struct StepFault {
  enum class Kind {
    kNone,
    kStall,     // never answers
    kHold,      // answers once the test calls Release(step)
    kError,     // an Error frame: content, or the error object of code
    kNonJson,   // a text the flow pipe cannot read (no JSON at all on V2)
    kWrongId,   // the answer under wrong_id
    kContent,   // the answer's content replaced by content
  };
  Kind kind = Kind::kNone;
  int code = -24;
  nlohmann::json content;  // kError (when not null) and kContent
  uint32_t wrong_id = 103;  // 202 would be taken for a V1 transfer
};

struct BrandExchange {
  bool result = true;
  std::string camp = "camp";
  std::string name = "brand";
};

struct ReceiverConfig {
  std::string listen_ip = "127.0.0.1";
  // (0, 0): the transport's configured range (tests set it ephemeral).
  std::pair<uint16_t, uint16_t> port_range{0, 0};

  std::string uuid = "receiver-uuid";
  std::string version_name = "R.1.0.0-000000";
  std::vector<std::string> features = {"crypto", "random_heart_beat", "repairman", "unified_data_channel"};

  // The chosen policy: "none", "dynamic_pin_code", "verification_code",
  // "manual_confirmation" or any other name (sent with policy_content).
  std::string policy = "none";
  std::string pin_code = "123456";
  int verification_code = 4321;
  // Verification code under "safeModeCode" instead of "authPolicy".
  bool safe_mode_code_key = false;
  nlohmann::json policy_content;

  // Alternative spellings of the reply's keys (and of "server_sign").
  bool alternative_keys = false;
  // Merged into the handshake reply last; a null value removes the key.
  nlohmann::json reply_patch = nlohmann::json::object();
  bool omit_public_key = false;
  std::optional<std::string> crypto_method;  // default: the first offered
  std::optional<uint32_t> heart_beat_pid;    // default: the request's "heartBeatConv"
  std::optional<uint32_t> repairman_pid;     // default: a fresh pid; 0 = no repairman
  std::optional<uint32_t> multi_path_conv;   // default: a fresh value with "multi_path"
  std::optional<uint16_t> udp_port;          // default: the UDP line's (or relay's) port
  std::vector<std::string> ips = {"127.0.0.1"};
  // The UDP heart-beat line behind a relay that SetUdpSilent can switch off.
  bool udp_relay = false;

  std::optional<BrandExchange> brand;
  // Answer of a client service that has no receiver service here; empty:
  // the service is left out of the launch reply.
  std::string default_launch_answer = R"({"receiver":true})";
  std::vector<std::shared_ptr<ReceiverService>> services;

  bool close_after_request = false;
  bool corrupt_sign = false;
  std::optional<KeyAgreementSettings> key_settings;
  std::map<ReceiverStep, StepFault> faults;
  // How long the receiver waits for each client message.
  std::chrono::milliseconds receive_timeout{10000};
  // The executor the receiver runs on, for services built on it; empty: its own.
  std::shared_ptr<vexa::v1::Executor> executor;
};

// One message the receiver got (or sent), as id and content. A received
// Error frame is recorded as id 60000 with {"code": value}; an unreadable
// frame as id 0xFFFFFFFF with the text in "raw".
struct ReceivedMessage {
  uint32_t id = 0;
  nlohmann::json content;
  bool after_establish = false;  // on the control pipe
};

class TestReceiver {
 public:
  explicit TestReceiver(ReceiverConfig config = {});
  ~TestReceiver();
  TestReceiver(const TestReceiver&) = delete;
  TestReceiver& operator=(const TestReceiver&) = delete;

  // Listens; false when no port could be bound.
  bool Start();
  std::string Ip() const { return config_.listen_ip; }
  uint16_t Port() const { return port_; }

  size_t Connections() const;
  std::vector<ReceivedMessage> Received(size_t connection) const;
  std::vector<ReceivedMessage> Sent(size_t connection) const;
  // Ids received on a connection, in order.
  std::vector<uint32_t> ReceivedIds(size_t connection) const;
  size_t Count(size_t connection, uint32_t id) const;
  // The launch reply went out and the control pipe runs.
  bool Established(size_t connection) const;
  // The connection ended (closed here, by the peer or by the station).
  bool Ended(size_t connection) const;
  // Station close-down or pipe error seen on the connection; 0 when none.
  int EndError(size_t connection) const;
  // The client's uuid and handshake request of a connection.
  nlohmann::json Request(size_t connection) const;
  // Key and IV agreed on a connection (empty without key exchange).
  std::vector<uint8_t> Key(size_t connection) const;
  std::vector<uint8_t> Iv(size_t connection) const;
  std::string CryptoMethod(size_t connection) const;
  uint16_t UdpPort(size_t connection) const;

  // Polls pred (any thread) until it holds.
  bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
  bool WaitForMessage(size_t connection, uint32_t id, size_t count = 1,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

  // Drives a held step on every connection waiting at it.
  void Release(ReceiverStep step);
  // Manual confirmation: a request waits for a decision.
  bool ConfirmationPending() const;
  void Decide(bool allow);

  // Session control on an established connection.
  void SendHello(size_t connection);
  void SendHeartBeatTimeout(size_t connection, uint32_t timeout);
  void SendError(size_t connection, const nlohmann::json& content);
  // Any id and content on the control pipe.
  void SendControl(size_t connection, uint32_t id, const nlohmann::json& content);
  void Close(size_t connection);
  // Switches the UDP relay (udp_relay) of a connection off and on.
  void SetUdpSilent(size_t connection, bool silent);
  // The relay drops every n-th datagram it passes from the receiver (0: none).
  void SetUdpDropEvery(size_t connection, uint32_t n);
  // The receiver station's permissible down time of a connection.
  std::chrono::milliseconds MaxDownTime(size_t connection) const;

  vexa::v1::Executor& GetExecutor() { return *executor_; }

 private:
  struct Connection;
  struct Record;

  void Arm();
  void OnAccepted(bool ok);
  Connection* Find(size_t connection);
  void OnConnection(size_t index);

  // Conversation steps, on Core.
  void Expect(Connection& c, std::function<void(uint32_t, const nlohmann::json&)> next);
  void OnRequest(Connection& c, const nlohmann::json& request);
  void AfterBrand(Connection& c);
  void HandlePolicy(Connection& c);
  void Reply(Connection& c);
  void OnAfterReply(Connection& c, uint32_t id, const nlohmann::json& content);
  void OnKeyExchange(Connection& c, const nlohmann::json& content);
  void OnLaunch(Connection& c, const nlohmann::json& content);
  void StartControl(Connection& c);
  // Sends the answer, or applies the step's fault; before runs just ahead of
  // a real answer with the content that goes, after once it went.
  void Answer(Connection& c, ReceiverStep step, uint32_t id, nlohmann::json content, std::function<void()> after,
              std::function<void(const nlohmann::json&)> before = {});
  void SendFrame(Connection& c, uint32_t id, const nlohmann::json& content);
  void SendRaw(Connection& c, const std::string& text);
  void SendErrorFrame(Connection& c, int code);
  void End(Connection& c, int error);
  void RecordReceived(size_t index, uint32_t id, const nlohmann::json& content, bool control);

  const ReceiverConfig config_;
  std::shared_ptr<vexa::v1::Executor> executor_;
  uint16_t port_ = 0;

  // Core only.
  struct Listening;
  std::unique_ptr<Listening> listening_;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::function<void(bool)> pending_decision_;
  // Connections being torn down.
  std::vector<vexa::v1::Timer> closing_;
  std::map<uint64_t, std::pair<std::shared_ptr<vexa::v1::FlowPipe>, std::shared_ptr<vexa::Station>>> dying_;
  uint64_t next_dying_ = 0;

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Record>> records_;
};

// Safe mode: the receiver asks the client for its four-digit code (4321).
// A port of 0 lets the receiver choose.
ReceiverConfig SafeModeConfig(uint16_t port = 0);

// A receiver on the port that holds every connect in its handshake. Waits up
// to a minute while another program still holds the port; null if it never
// starts.
std::unique_ptr<TestReceiver> StartHeldAtHandshake(uint16_t port);

}  // namespace testpeer
