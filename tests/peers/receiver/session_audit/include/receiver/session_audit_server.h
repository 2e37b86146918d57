// The receiver's "session_audit.server", scripted: opens the control pipe
// the client names in its launch text ({"ctrlPid":N}), records every text
// read on it and answers requests 1, 3 and 5 from a script per request id.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "receiver/receiver_service.h"
#include "vexa/context/context.h"

namespace vexa {
namespace v1 {
class ControlPipe;
class Executor;
}  // namespace v1
}  // namespace vexa

namespace testpeer {

class SessionAuditServer : public ReceiverService {
 public:
  struct Request {
    std::string session;
    uint32_t pid = 0;
    std::string text;
  };

  SessionAuditServer();
  ~SessionAuditServer() override;

  std::string GetId() const override { return "session_audit.server"; }
  std::string GetPartnerId() const override { return "session_audit.client"; }
  std::string Launch(const std::string& sessionId, const vexa::v1::Context& context,
                     const std::string& text) override;
  void Stop(const std::string& sessionId) override;

  // Answers to the coming requests of an id, one per request in order: each
  // sent as it is (its "id" and members, the pipe adds "idDesc"); a null
  // entry, or none left, answers nothing.
  void Script(uint32_t requestId, std::vector<nlohmann::json> answers);
  // Sends a message now, e.g. a late answer; false without a pipe. Not on
  // the receiver's thread.
  bool Answer(const std::string& sessionId, const nlohmann::json& message);
  // Opens the session's control pipe on pid instead. Not on the receiver's
  // thread.
  bool Open(const std::string& sessionId, uint32_t pid);

  std::vector<Request> Requests() const;
  std::vector<std::string> LaunchTexts() const;
  // Pids opened, in order.
  std::vector<uint32_t> Pids() const;
  bool WaitForRequests(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

 private:
  // Receiver's Core.
  bool OpenOnCore(const std::string& sessionId, uint32_t pid);
  void OnRequest(const std::string& sessionId, uint32_t id);
  void Send(const std::string& sessionId, const nlohmann::json& message);

  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::vector<std::string> texts_;
  std::vector<uint32_t> pids_;
  std::map<uint32_t, std::deque<nlohmann::json>> script_;
  vexa::v1::Executor* executor_ = nullptr;

  // Receiver's Core only.
  std::map<std::string, vexa::v1::Context> contexts_;
  std::map<std::string, std::unique_ptr<vexa::v1::ControlPipe>> pipes_;
};

}  // namespace testpeer
