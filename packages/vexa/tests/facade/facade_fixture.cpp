#include "facade_fixture.h"

#include <algorithm>

#include "../test_util.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace facade_test {

void Recorder::Add(Event event) {
  event.thread = vexa_test::CurrentThreadName();
  // Notified under the lock: a waiter that sees the event may destroy this
  // recorder at once, so nothing of it is touched after the unlock.
  std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back(std::move(event));
  cv_.notify_all();
}

std::vector<Event> Recorder::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

std::vector<Event> Recorder::Events(const std::string& kind) const {
  std::vector<Event> out;
  for (const auto& e : Events()) {
    if (e.kind == kind) out.push_back(e);
  }
  return out;
}

size_t Recorder::Count(const std::string& kind) const { return Events(kind).size(); }

bool Recorder::WaitFor(const std::string& kind, size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, limit, [&] {
    return static_cast<size_t>(std::count_if(events_.begin(), events_.end(),
                                             [&](const Event& e) { return e.kind == kind; })) >= count;
  });
}

vexa::v1::Vexa::ConnectHandler Recorder::Handler() {
  return [this](const std::string& id, std::error_code ec) { Add({"connect", id, ec, 0, {}}); };
}

void RecordingListener::OnHeartBeatLostDurationChanged(const std::string& id, uint32_t duration) {
  recorder_.Add({"lost", id, {}, duration, {}});
}

void RecordingListener::OnClosed(const std::string& id, std::error_code ec) {
  recorder_.Add({"closed", id, ec, 0, {}});
}

// EchoService

EchoService::EchoService(std::string id, std::string partner) : id_(std::move(id)), partner_(std::move(partner)) {}

EchoService::~EchoService() = default;

std::string EchoService::InitSession(const std::string& sessionId, const vexa::v1::Context& context) {
  auto udc = context.GetUdc();
  std::unique_ptr<vexa::v1::ControlPipe> pipe = udc ? udc->CreateControlPipe(0) : nullptr;
  uint32_t pid = pipe ? pipe->GetPid() : 0;
  if (pipe) {
    pipe->Register(2u, [this](const nlohmann::json& content) {
      std::lock_guard<std::mutex> lock(mutex_);
      replies_.push_back(content.value("text", std::string()));
    });
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back("InitSession " + sessionId);
    contexts_.push_back(context);
    pid_ = pid;
  }
  pipe_ = std::move(pipe);
  return nlohmann::json{{"pid", pid}}.dump();
}

bool EchoService::SetupSession(const std::string& sessionId, const std::string& config) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("SetupSession " + sessionId);
  return setup_result_;
}

void EchoService::Disconnect(const std::string& sessionId) {
  std::function<void(const std::string&)> f;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back("Disconnect " + sessionId);
    f = std::move(on_disconnect_);
    on_disconnect_ = nullptr;
  }
  pipe_.reset();
  if (f) f(sessionId);
}

void EchoService::Shutdown() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back("Shutdown");
}

void EchoService::Send(const std::string& text) {
  if (pipe_) pipe_->Send(1u, "EchoRequest", nlohmann::json{{"text", text}});
}

std::vector<std::string> EchoService::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<vexa::v1::Context> EchoService::Contexts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return contexts_;
}

std::vector<std::string> EchoService::Replies() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return replies_;
}

uint32_t EchoService::Pid() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pid_;
}

void EchoService::SetSetupResult(bool result) {
  std::lock_guard<std::mutex> lock(mutex_);
  setup_result_ = result;
}

void EchoService::OnDisconnect(std::function<void(const std::string&)> f) {
  std::lock_guard<std::mutex> lock(mutex_);
  on_disconnect_ = std::move(f);
}

// EchoPartner

std::string EchoPartner::InitSession(const std::string& sessionId, const vexa::v1::Context& context) {
  std::lock_guard<std::mutex> lock(mutex_);
  sessions_[sessionId].udc = context.GetUdc();
  return R"({"partner":true})";
}

bool EchoPartner::SetupSession(const std::string& sessionId, const std::string& config) {
  const auto launch = nlohmann::json::parse(config, nullptr, false);
  std::shared_ptr<vexa::v1::IUnifiedDataChannel> udc;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = sessions_.find(sessionId);
    if (it != sessions_.end()) udc = it->second.udc;
  }
  if (!udc || !launch.is_object() || !launch.contains("pid")) return false;
  auto pipe = udc->CreateControlPipe(launch["pid"].get<uint32_t>());
  if (!pipe) return false;
  vexa::v1::ControlPipe* const own = pipe.get();
  own->Register(1u, [this, own](const nlohmann::json& content) {
    const std::string text = content.value("text", std::string());
    {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(text);
    }
    own->Send(2u, "EchoReply", nlohmann::json{{"text", text}});
  });
  std::lock_guard<std::mutex> lock(mutex_);
  sessions_[sessionId].pipe = std::move(pipe);
  return true;
}

void EchoPartner::Disconnect(const std::string& sessionId) {
  Session ended;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = sessions_.find(sessionId);
    if (it == sessions_.end()) return;
    ended = std::move(it->second);
    sessions_.erase(it);
  }
  // The pipe goes outside the lock: its handler takes it.
}

std::vector<std::string> EchoPartner::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

}  // namespace facade_test
