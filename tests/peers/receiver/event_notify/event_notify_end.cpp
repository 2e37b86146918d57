#include "receiver/event_notify_end.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "event_notify/receiver/event_notify_receiver.h"
#include "event_notify/sender/event_notify_sender.h"
#include "testsupport/wait.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/i_unified_data_channel.h"
#include "vexa/network/udc/message_pipe.h"

namespace testpeer {

EventNotifyHost::EventNotifyHost(bool legacy, std::shared_ptr<vexa::v1::Executor> executor)
    : legacy_(legacy),
      executor_(executor ? std::move(executor) : std::make_shared<vexa::v1::Executor>("Receiver")),
      sender_(std::make_shared<vexa::notify::EventNotifySender>(executor_)),
      receiver_(std::make_shared<vexa::notify::EventNotifyReceiver>(executor_)) {}

EventNotifyHost::~EventNotifyHost() = default;

void EventNotifyHost::AddTo(ReceiverConfig& config) const {
  config.executor = executor_;
  for (std::shared_ptr<vexa::v1::IService> service :
       {std::static_pointer_cast<vexa::v1::IService>(sender_), std::static_pointer_cast<vexa::v1::IService>(receiver_)}) {
    if (legacy_) {
      config.services.push_back(std::make_shared<LegacyServiceAdapter>(service));
    } else {
      config.services.push_back(std::make_shared<ServiceAdapter>(service));
    }
  }
}

RawMailEnd::RawMailEnd(std::string id, std::vector<std::string> features)
    : id_(std::move(id)), features_(std::move(features)) {}

RawMailEnd::~RawMailEnd() = default;

std::string RawMailEnd::GetPartnerId() const {
  return id_ == "event_notify.s" ? "event_notify.r" : "event_notify.s";
}

std::string RawMailEnd::Launch(const std::string& sessionId, const vexa::v1::Context& context,
                               const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    texts_.push_back(text);
    executor_ = vexa::v1::Executor::Current();
  }
  auto udc = context.GetUdc();
  if (!udc) return "{}";
  if (id_ == "event_notify.s") {
    auto pipe = udc->CreateMessagePipe(0);
    const uint32_t pid = pipe->GetPid();
    pipes_[sessionId] = std::move(pipe);
    return nlohmann::json{{"messagePid", pid}}.dump();
  }
  const auto launch = nlohmann::json::parse(text, nullptr, false);
  uint32_t pid = 0;
  if (launch.is_object() && launch.contains("messagePid") && launch["messagePid"].is_number_unsigned()) {
    pid = launch["messagePid"].get<uint32_t>();
  }
  pipes_[sessionId] = udc->CreateMessagePipe(pid);
  Receive(sessionId);
  return "{}";
}

void RawMailEnd::Receive(const std::string& sessionId) {
  auto it = pipes_.find(sessionId);
  if (it == pipes_.end()) return;
  it->second->Recv([this, sessionId](const std::string& text, std::error_code ec) {
    if (ec) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      mails_.push_back(text);
    }
    Receive(sessionId);
  });
}

void RawMailEnd::Stop(const std::string& sessionId) { pipes_.erase(sessionId); }

bool RawMailEnd::Send(const std::string& sessionId, const std::string& text) {
  vexa::v1::Executor* executor = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    executor = executor_;
  }
  if (executor == nullptr) return false;
  return executor->Exec("raw mail send", [&] {
    auto it = pipes_.find(sessionId);
    if (it == pipes_.end()) return false;
    it->second->Send(text);
    return true;
  });
}

std::vector<std::string> RawMailEnd::Mails() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return mails_;
}

std::vector<std::string> RawMailEnd::LaunchTexts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return texts_;
}

bool RawMailEnd::WaitForMails(size_t count, std::chrono::milliseconds limit) const {
  return testsupport::WaitFor([&] { return Mails().size() >= count; }, limit);
}

}  // namespace testpeer
