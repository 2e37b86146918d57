#include "receiver/session_audit_server.h"

#include <utility>

#include "testsupport/wait.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace testpeer {

namespace {

using nlohmann::json;

const char* Describe(uint32_t id) {
  switch (id) {
    case 2:
      return "AuthResponse";
    case 4:
      return "LockResponse";
    case 6:
      return "UnlockResponse";
    default:
      return "Answer";
  }
}

// Records each text read, then reads it as the id-field converter does.
class RecordingFieldConverter : public vexa::v1::ControlPipe::IConverter {
 public:
  explicit RecordingFieldConverter(std::function<void(const std::string&)> record) : record_(std::move(record)) {}
  std::string Dump(uint32_t id, const json& payload) override { return inner_.Dump(id, payload); }
  std::pair<uint32_t, json> Parse(const std::string& text) override {
    record_(text);
    return inner_.Parse(text);
  }

 private:
  vexa::v1::IdFieldConverter inner_;
  std::function<void(const std::string&)> record_;
};

}  // namespace

SessionAuditServer::SessionAuditServer() = default;
SessionAuditServer::~SessionAuditServer() = default;

std::string SessionAuditServer::Launch(const std::string& sessionId, const vexa::v1::Context& context,
                                       const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    texts_.push_back(text);
    executor_ = vexa::v1::Executor::Current();
  }
  contexts_[sessionId] = context;
  const json launch = json::parse(text, nullptr, false);
  if (launch.is_object() && launch.contains("ctrlPid") && launch["ctrlPid"].is_number_unsigned()) {
    OpenOnCore(sessionId, launch["ctrlPid"].get<uint32_t>());
  }
  return "{}";
}

void SessionAuditServer::Stop(const std::string& sessionId) {
  pipes_.erase(sessionId);
  contexts_.erase(sessionId);
}

bool SessionAuditServer::OpenOnCore(const std::string& sessionId, uint32_t pid) {
  auto context = contexts_.find(sessionId);
  if (context == contexts_.end()) return false;
  auto udc = context->second.GetUdc();
  if (!udc) return false;
  auto message_pipe = udc->CreateMessagePipe(pid);
  if (!message_pipe) return false;
  auto converter = std::make_unique<RecordingFieldConverter>([this, sessionId, pid](const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back({sessionId, pid, text});
  });
  auto pipe = std::make_unique<vexa::v1::ControlPipe>(std::move(message_pipe), std::move(converter));
  for (uint32_t id : {1u, 3u, 5u}) {
    pipe->Register(id, [this, sessionId, id](const json&) { OnRequest(sessionId, id); });
  }
  pipes_[sessionId] = std::move(pipe);
  std::lock_guard<std::mutex> lock(mutex_);
  pids_.push_back(pid);
  return true;
}

void SessionAuditServer::OnRequest(const std::string& sessionId, uint32_t id) {
  json answer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& queue = script_[id];
    if (queue.empty()) return;
    answer = std::move(queue.front());
    queue.pop_front();
  }
  if (!answer.is_null()) Send(sessionId, answer);
}

void SessionAuditServer::Send(const std::string& sessionId, const json& message) {
  auto it = pipes_.find(sessionId);
  if (it == pipes_.end() || !message.is_object()) return;
  const uint32_t id = message.value("id", 0u);
  json payload = message;
  payload.erase("id");
  it->second->Send(id, Describe(id), payload);
}

void SessionAuditServer::Script(uint32_t requestId, std::vector<json> answers) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto& queue = script_[requestId];
  for (auto& answer : answers) queue.push_back(std::move(answer));
}

bool SessionAuditServer::Answer(const std::string& sessionId, const json& message) {
  vexa::v1::Executor* executor = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    executor = executor_;
  }
  if (executor == nullptr) return false;
  return executor->Exec("audit answer", [&] {
    if (pipes_.count(sessionId) == 0) return false;
    Send(sessionId, message);
    return true;
  });
}

bool SessionAuditServer::Open(const std::string& sessionId, uint32_t pid) {
  vexa::v1::Executor* executor = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    executor = executor_;
  }
  if (executor == nullptr) return false;
  return executor->Exec("audit open", [&] { return OpenOnCore(sessionId, pid); });
}

std::vector<SessionAuditServer::Request> SessionAuditServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<std::string> SessionAuditServer::LaunchTexts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return texts_;
}

std::vector<uint32_t> SessionAuditServer::Pids() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pids_;
}

bool SessionAuditServer::WaitForRequests(size_t count, std::chrono::milliseconds limit) const {
  return testsupport::WaitFor([&] { return Requests().size() >= count; }, limit);
}

}  // namespace testpeer
