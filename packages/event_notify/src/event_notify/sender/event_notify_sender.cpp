#include "event_notify/sender/event_notify_sender.h"

#include <cstdint>
#include <map>
#include <utility>

#include "event_notify/log_tag.h"
#include "kvlog/log_fmt.h"
#include "vexa/context/context.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/i_unified_data_channel.h"
#include "vexa/network/udc/message_pipe.h"

namespace vexa {
namespace notify {

class EventNotifySender::EventNotifySenderImpl {
 public:
  struct Session {
    v1::Context context;
    std::unique_ptr<v1::MessagePipe> pipe;
  };

  std::string InitSession(const SessionId& session, const v1::Context& context) {
    auto udc = context.GetUdc();
    if (!udc) {
      KVLOGE(kLogTag, "No data channel for session [{}]", session);
      return {};
    }
    std::unique_ptr<v1::MessagePipe> pipe = udc->CreateMessagePipe(0);
    if (!pipe) {
      KVLOGE(kLogTag, "No message pipe for session [{}]", session);
      return {};
    }
    // The partner only listens: whatever arrives is dropped, once.
    pipe->Recv([](const std::string&, std::error_code) {});
    const uint32_t pid = pipe->GetPid();
    sessions_.emplace(session, Session{context, std::move(pipe)});
    return nlohmann::json{{"messagePid", pid}}.dump();
  }

  bool SetupSession(const SessionId& session) {
    if (sessions_.count(session) != 0) return true;
    KVLOGE(kLogTag, "No session [{}] found when SetupSession", session);
    return false;
  }

  bool SendEvent(const SessionId& session, const std::string& channel, const std::string& event,
                 const char* task) {
    KVLOGI(kLogTag, "{} {}: channel = {}, event = {}", session, task, channel, event);
    auto it = sessions_.find(session);
    if (it == sessions_.end()) {
      KVLOGE(kLogTag, "Session id {} not found", session);
      return false;
    }
    if (it->second.context.CheckFeature(kChannelFeature)) {
      it->second.pipe->Send(nlohmann::json{{"channel", channel}, {"event", event}}.dump());
      return true;
    }
    if (channel == kRemoteControlChannel) {
      it->second.pipe->Send(event);
      return true;
    }
    // A legacy peer knows one channel: nothing went out, so say so.
    KVLOGW(kLogTag, "SendEvent channel {} is not supported", channel);
    return false;
  }

  void Disconnect(const SessionId& session) { sessions_.erase(session); }
  void Shutdown() { sessions_.clear(); }

 private:
  std::map<SessionId, Session> sessions_;
};

EventNotifySender::EventNotifySender(std::shared_ptr<v1::Executor> executor) : executor_(std::move(executor)) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [this] { impl_ = std::make_unique<EventNotifySenderImpl>(); });
}

EventNotifySender::~EventNotifySender() {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [this] { impl_.reset(); });
  executor_.reset();
}

std::string EventNotifySender::GetId() const { return "event_notify.s"; }
std::string EventNotifySender::GetPartnerId() const { return "event_notify.r"; }
std::vector<std::string> EventNotifySender::GetFeatures() const { return {kChannelFeature}; }
nlohmann::json EventNotifySender::GetConfigInfo() const { return nullptr; }
std::string EventNotifySender::GetVersionName() const { return kVersionName; }

std::string EventNotifySender::InitSession(const SessionId& session, const v1::Context& context) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] { return impl_->InitSession(session, context); });
}

bool EventNotifySender::SetupSession(const SessionId& session, const std::string&) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] { return impl_->SetupSession(session); });
}

void EventNotifySender::Disconnect(const SessionId& session) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->Disconnect(session); });
}

void EventNotifySender::Shutdown() {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->Shutdown(); });
}

bool EventNotifySender::SendEvent(const SessionId& session, const std::string& channel, const std::string& event) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] { return impl_->SendEvent(session, channel, event, __func__); });
}

}  // namespace notify
}  // namespace vexa
