#include "event_notify/receiver/event_notify_receiver.h"

#include <cstdint>
#include <utility>

#include "event_notify/log_tag.h"
#include "event_notify/receiver/event_notify_receiver_impl.h"
#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/i_unified_data_channel.h"

namespace vexa {
namespace notify {

using Impl = EventNotifyReceiver::EventNotifyReceiverImpl;

// ListenerProxy

Impl::ListenerProxy::ListenerProxy(std::shared_ptr<IListener> listener, std::weak_ptr<v1::Executor> own)
    : listener_(std::move(listener)), own_(std::move(own)) {}

void Impl::ListenerProxy::OnRecvEvent(const SessionId& session, const std::string& event) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  auto task = [listener = listener_, session, event] {
    KVLOGI(kLogTag, "{} OnRecvEvent: {}", session, event);
    listener->OnRecvEvent(session, event);
  };
  if (v1::Executor* current = v1::Executor::Current()) {
    current->Callback(kTask, std::move(task));
  } else if (auto own = own_.lock()) {
    own->Callback(kTask, std::move(task));
  } else {
    task();
  }
}

// NullListener

void Impl::NullListener::OnRecvEvent(const SessionId& session, const std::string& event) {
  KVLOGW(kLogTag, "NullListener: {} OnRecvEvent: {}", session, event);
}

// EventNotifyReceiverImpl

Impl::EventNotifyReceiverImpl(std::weak_ptr<v1::Executor> executor) : executor_(std::move(executor)) {
  listeners_.emplace(kRemoteControlChannel, std::make_shared<NullListener>());
}

std::string Impl::InitSession(const SessionId& session, const v1::Context& context) {
  sessions_.emplace(session, Session{context, nullptr});
  return "{}";
}

bool Impl::SetupSession(const SessionId& session, const std::string& config) {
  auto it = sessions_.find(session);
  if (it == sessions_.end()) {
    KVLOGE(kLogTag, "No session [{}] found when SetupSession", session);
    return false;
  }
  // Not JSON, or a "messagePid" that is no 32-bit integer: the JSON error goes to
  // the transport, which leaves the service out.
  const auto parsed = nlohmann::json::parse(config);
  const uint32_t pid = platform::GetJsonInteger<uint32_t>(parsed.value("messagePid", nlohmann::json(0u)));
  auto udc = it->second.context.GetUdc();
  if (!udc) {
    KVLOGE(kLogTag, "No data channel for session [{}]", session);
    return false;
  }
  it->second.pipe = udc->CreateMessagePipe(pid);
  Receive(session);
  return true;
}

void Impl::Disconnect(const SessionId& session) { sessions_.erase(session); }

void Impl::Shutdown() { sessions_.clear(); }

void Impl::Subscribe(const std::string& channel, std::shared_ptr<IListener> listener) {
  if (!listener) {
    KVLOGE(kLogTag, "Subscribe channel [{}] refused: empty listener", channel);
    return;
  }
  if (channel != kRemoteControlChannel && listeners_.count(channel) != 0) {
    KVLOGW(kLogTag, "Channel [{}] already subscribed", channel);
  }
  listeners_[channel] = std::make_shared<ListenerProxy>(std::move(listener), executor_);
}

void Impl::Unsubscribe(const std::string& channel) {
  if (listeners_.erase(channel) == 0) KVLOGW(kLogTag, "Channel [{}] not subscribed", channel);
}

void Impl::Receive(const SessionId& session) {
  auto it = sessions_.find(session);
  if (it == sessions_.end() || !it->second.pipe) return;
  arming_ = true;
  it->second.pipe->Recv([this, session](const std::string& mail, std::error_code ec) {
    if (ec) return;
    if (arming_) {
      pending_.emplace_back(session, mail);
      return;
    }
    HandleMail(session, mail);
  });
  arming_ = false;
  if (draining_) return;
  draining_ = true;
  while (!pending_.empty()) {
    auto item = std::move(pending_.front());
    pending_.pop_front();
    HandleMail(item.first, item.second);
  }
  draining_ = false;
}

void Impl::HandleMail(const SessionId& session, const std::string& mail) {
  auto it = sessions_.find(session);
  if (it == sessions_.end()) {
    KVLOGE(kLogTag, "No session [{}] found when HandleMail", session);
    return;
  }
  std::string channel;
  std::string event;
  if (it->second.context.CheckFeature(kChannelFeature)) {
    try {
      const auto parsed = nlohmann::json::parse(mail);
      channel = parsed.at("channel").get<std::string>();
      event = parsed.at("event").get<std::string>();
    } catch (const nlohmann::json::exception& e) {
      KVLOGE(kLogTag, "Exception when {} {}: {}", "HandleMail", mail, e.what());
    }
  } else {
    channel = kRemoteControlChannel;
    event = mail;
  }
  auto listener = listeners_.find(channel);
  if (listener == listeners_.end()) {
    KVLOGW(kLogTag, "No listener found for channel: {}", channel);
  } else {
    listener->second->OnRecvEvent(session, event);
  }
  Receive(session);
}

// EventNotifyReceiver

EventNotifyReceiver::EventNotifyReceiver(std::shared_ptr<v1::Executor> executor) : executor_(std::move(executor)) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [this] { impl_ = std::make_unique<EventNotifyReceiverImpl>(executor_); });
}

EventNotifyReceiver::~EventNotifyReceiver() {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [this] { impl_.reset(); });
  executor_.reset();
}

std::string EventNotifyReceiver::GetId() const { return "event_notify.r"; }
std::string EventNotifyReceiver::GetPartnerId() const { return "event_notify.s"; }
std::vector<std::string> EventNotifyReceiver::GetFeatures() const { return {kChannelFeature}; }
nlohmann::json EventNotifyReceiver::GetConfigInfo() const { return nlohmann::json::object(); }
std::string EventNotifyReceiver::GetVersionName() const { return kVersionName; }

std::string EventNotifyReceiver::InitSession(const SessionId& session, const v1::Context& context) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] { return impl_->InitSession(session, context); });
}

bool EventNotifyReceiver::SetupSession(const SessionId& session, const std::string& config) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  return executor_->Exec(kTask, [&] { return impl_->SetupSession(session, config); });
}

void EventNotifyReceiver::Disconnect(const SessionId& session) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->Disconnect(session); });
}

void EventNotifyReceiver::Shutdown() {
  static const std::string kTask = __PRETTY_FUNCTION__;
  executor_->Exec(kTask, [&] { impl_->Shutdown(); });
}

void EventNotifyReceiver::Subscribe(const std::string& channel, std::shared_ptr<IListener> listener) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  KVLOGI(kLogTag, "{}", kTask);
  executor_->Exec(kTask, [&] { impl_->Subscribe(channel, std::move(listener)); });
}

void EventNotifyReceiver::Unsubscribe(const std::string& channel) {
  static const std::string kTask = __PRETTY_FUNCTION__;
  KVLOGI(kLogTag, "{}", kTask);
  executor_->Exec(kTask, [&] { impl_->Unsubscribe(channel); });
}

}  // namespace notify
}  // namespace vexa
