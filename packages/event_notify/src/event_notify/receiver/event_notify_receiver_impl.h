// The receiving service's state, on the executor's Core unit only.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "event_notify/receiver/event_notify_receiver.h"
#include "vexa/context/context.h"
#include "vexa/network/udc/message_pipe.h"

namespace vexa {
namespace notify {

class EventNotifyReceiver::EventNotifyReceiverImpl {
 public:
  struct Session {
    v1::Context context;
    std::unique_ptr<v1::MessagePipe> pipe;
  };

  class ListenerProxy : public IListener {
   public:
    ListenerProxy(std::shared_ptr<IListener> listener, std::weak_ptr<v1::Executor> own);
    void OnRecvEvent(const SessionId& session, const std::string& event) override;

   private:
    std::shared_ptr<IListener> listener_;
    std::weak_ptr<v1::Executor> own_;
  };

  class NullListener : public IListener {
   public:
    void OnRecvEvent(const SessionId& session, const std::string& event) override;
  };

  explicit EventNotifyReceiverImpl(std::weak_ptr<v1::Executor> executor);

  std::string InitSession(const SessionId& session, const v1::Context& context);
  bool SetupSession(const SessionId& session, const std::string& config);
  void Disconnect(const SessionId& session);
  void Shutdown();
  void Subscribe(const std::string& channel, std::shared_ptr<IListener> listener);
  void Unsubscribe(const std::string& channel);

  // One received mail of a session, then the next receive is armed.
  void HandleMail(const SessionId& session, const std::string& mail);

 private:
  void Receive(const SessionId& session);

  std::weak_ptr<v1::Executor> executor_;
  std::map<SessionId, Session> sessions_;
  std::map<std::string, std::shared_ptr<IListener>> listeners_;
  // A queued mail is handed over inside Recv: it waits here and the outer
  // loop handles it, so a long queue does not deepen the stack.
  bool arming_ = false;
  bool draining_ = false;
  std::deque<std::pair<SessionId, std::string>> pending_;
};

}  // namespace notify
}  // namespace vexa
