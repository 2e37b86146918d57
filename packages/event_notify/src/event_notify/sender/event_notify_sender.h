// Sends the client's events, each addressed to a channel, to the receiver's
// receiving service: one message pipe per session.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "event_notify/common/event_notify_names.h"
#include "vexa/protocol/i_service.h"
#include "vexa/protocol/vexa.h"

namespace vexa {
namespace v1 {
class Executor;
}  // namespace v1

namespace notify {

class EventNotifySender : public v1::IService {
 public:
  explicit EventNotifySender(std::shared_ptr<v1::Executor> executor);
  ~EventNotifySender() override;
  EventNotifySender(const EventNotifySender&) = delete;
  EventNotifySender& operator=(const EventNotifySender&) = delete;

  std::string GetId() const override;
  std::string GetPartnerId() const override;
  std::vector<std::string> GetFeatures() const override;
  nlohmann::json GetConfigInfo() const override;
  std::string GetVersionName() const override;
  std::string InitSession(const SessionId& session, const v1::Context& context) override;
  bool SetupSession(const SessionId& session, const std::string& config) override;
  void Disconnect(const SessionId& session) override;
  void Shutdown() override;

  // False for an unknown session and for a channel the session cannot carry.
  bool SendEvent(const SessionId& session, const std::string& channel, const std::string& event);

  class EventNotifySenderImpl;

 private:
  std::shared_ptr<v1::Executor> executor_;
  std::unique_ptr<EventNotifySenderImpl> impl_;
};

}  // namespace notify
}  // namespace vexa
