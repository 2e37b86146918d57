// Takes the events the receiver's sending service mails and hands each to the
// listener subscribed to its channel, on the executor's External unit.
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

class EventNotifyReceiver : public v1::IService {
 public:
  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnRecvEvent(const SessionId& session, const std::string& event) {}
  };

  explicit EventNotifyReceiver(std::shared_ptr<v1::Executor> executor);
  ~EventNotifyReceiver() override;
  EventNotifyReceiver(const EventNotifyReceiver&) = delete;
  EventNotifyReceiver& operator=(const EventNotifyReceiver&) = delete;

  std::string GetId() const override;
  std::string GetPartnerId() const override;
  std::vector<std::string> GetFeatures() const override;
  nlohmann::json GetConfigInfo() const override;
  std::string GetVersionName() const override;
  std::string InitSession(const SessionId& session, const v1::Context& context) override;
  bool SetupSession(const SessionId& session, const std::string& config) override;
  void Disconnect(const SessionId& session) override;
  void Shutdown() override;

  // A second subscription of a channel replaces the first; an empty
  // listener is refused.
  void Subscribe(const std::string& channel, std::shared_ptr<IListener> listener);
  void Unsubscribe(const std::string& channel);

  class EventNotifyReceiverImpl;

 private:
  std::shared_ptr<v1::Executor> executor_;
  std::unique_ptr<EventNotifyReceiverImpl> impl_;
};

}  // namespace notify
}  // namespace vexa
