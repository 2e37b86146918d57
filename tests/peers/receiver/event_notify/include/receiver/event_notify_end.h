// The receiver's event-notify ends: our own two services hosted on the
// receiver's executor, the adapter of a legacy receiver, and a scripted end
// that reads and writes raw texts on the message pipe.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "receiver/receiver_service.h"
#include "receiver/test_receiver.h"

namespace vexa {
namespace notify {
class EventNotifyReceiver;
class EventNotifySender;
}  // namespace notify
namespace v1 {
class Executor;
class MessagePipe;
}  // namespace v1
}  // namespace vexa

namespace testpeer {

// A receiver that does not know channels: announces no features.
class LegacyServiceAdapter : public ServiceAdapter {
 public:
  using ServiceAdapter::ServiceAdapter;
  std::vector<std::string> GetFeatures() const override { return {}; }
};

// "event_notify.s" and "event_notify.r" on one executor that the receiver
// runs on too (AddTo sets it). Given an executor, the two run on it, so that
// other hosted services that need the receiver's executor can share it.
class EventNotifyHost {
 public:
  explicit EventNotifyHost(bool legacy = false, std::shared_ptr<vexa::v1::Executor> executor = nullptr);
  ~EventNotifyHost();

  void AddTo(ReceiverConfig& config) const;

  const std::shared_ptr<vexa::v1::Executor>& Executor() const { return executor_; }
  vexa::notify::EventNotifySender& Sender() const { return *sender_; }
  vexa::notify::EventNotifyReceiver& Receiver() const { return *receiver_; }

 private:
  const bool legacy_;
  std::shared_ptr<vexa::v1::Executor> executor_;
  std::shared_ptr<vexa::notify::EventNotifySender> sender_;
  std::shared_ptr<vexa::notify::EventNotifyReceiver> receiver_;
};

// Raw texts on an event-notify message pipe. As "event_notify.r" it opens
// the pid of the client's {"messagePid":N} and records what it reads; as
// "event_notify.s" it creates a pipe, announces it and sends what the test
// gives it.
class RawMailEnd : public ReceiverService {
 public:
  RawMailEnd(std::string id, std::vector<std::string> features);
  ~RawMailEnd() override;

  std::string GetId() const override { return id_; }
  std::string GetPartnerId() const override;
  std::vector<std::string> GetFeatures() const override { return features_; }
  std::string Launch(const std::string& sessionId, const vexa::v1::Context& context,
                     const std::string& text) override;
  void Stop(const std::string& sessionId) override;

  // Not on the receiver's thread; false without a pipe.
  bool Send(const std::string& sessionId, const std::string& text);
  std::vector<std::string> Mails() const;
  std::vector<std::string> LaunchTexts() const;
  bool WaitForMails(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

 private:
  void Receive(const std::string& sessionId);

  const std::string id_;
  const std::vector<std::string> features_;
  mutable std::mutex mutex_;
  std::vector<std::string> mails_;
  std::vector<std::string> texts_;
  vexa::v1::Executor* executor_ = nullptr;
  // Receiver's Core only.
  std::map<std::string, std::unique_ptr<vexa::v1::MessagePipe>> pipes_;
};

}  // namespace testpeer
