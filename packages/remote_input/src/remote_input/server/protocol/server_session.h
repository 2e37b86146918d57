// The remote-input server's part of one transport session: agrees on the
// pipes with the panel, runs the start and stop exchange on the control pipe
// and hands the data pipe's bytes to the data processor while started.
// Remote input may start only between Start and Stop: outside that window
// the panel's start request is refused and an unasked start reply ignored.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "remote_input/common/network/traversal.h"
#include "vexa/context/context.h"
#include "vexa/executor/life.h"

namespace vexa {
namespace v1 {
class ControlPipe;
class DataPipe;
}  // namespace v1

namespace ril {

class DataProcessor;

// Control message ids; both ends use the same.
enum class MessageId : uint32_t {
  kStartRequest = 0,
  kStopRequest = 2,
  kStartReply = 100,
  kStopReply = 102,
  kError = 65535,
};

struct SessionSettings {
  // Keep-alive period of the UDP path towards the panel.
  std::chrono::milliseconds traversal_period = Traversal::kDefaultPeriod;
};

// The panel's setup text.
struct SetupInfo {
  uint32_t listen_port = 0;
  uint32_t ctrl_pid = 0;
  uint32_t data_pid = 0;
};

// Readers of what the panel sends. ReadSetupText and ReadStartReply throw
// (std::exception) when the text or content cannot be used; ReadErrorCode
// never throws and answers -3005 when there is no usable "code".
SetupInfo ReadSetupText(const std::string& text);
bool ReadStartReply(const nlohmann::json& content);
int ReadErrorCode(const nlohmann::json& content);

class ServerSession : public v1::Life {
 public:
  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnStart(bool started) = 0;
    virtual void OnStop() = 0;
    virtual void OnError(std::error_code ec) = 0;
  };

  ServerSession(std::shared_ptr<IListener> listener, DataProcessor& processor, SessionSettings settings = {});
  ~ServerSession() override;
  ServerSession(const ServerSession&) = delete;
  ServerSession& operator=(const ServerSession&) = delete;

  // The init text's members: {"data_port"} when this end listens for UDP.
  nlohmann::json Init(const v1::Context& context);
  bool Setup(const std::string& text);
  void Start();
  void Stop();
  bool HasStarted() const { return started_.load(); }

 private:
  void Send(MessageId id, const char* description, const nlohmann::json& content);
  void OnStartRequest(const nlohmann::json& content);
  void OnStartReply(const nlohmann::json& content);
  void OnStopRequest(const nlohmann::json& content);
  void OnStopReply(const nlohmann::json& content);
  void OnErrorMessage(const nlohmann::json& content);
  void OnData(const std::vector<uint8_t>& data);

  v1::Context context_;
  std::shared_ptr<IListener> listener_;
  DataProcessor& processor_;
  std::shared_ptr<v1::ControlPipe> control_pipe_;
  std::unique_ptr<v1::DataPipe> data_pipe_;
  std::atomic<bool> started_{false};
  // Between Start and Stop (Core only).
  bool wanted_ = false;
  const SessionSettings settings_;
};

}  // namespace ril
}  // namespace vexa
