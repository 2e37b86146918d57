#include "orrin/object/remote_control_obj.h"

#include <vector>

#include "kvlog/log_fmt.h"
#include "orrin/controller/controller.h"
#include "orrin/log_tag.h"
#include "remote_input/server/data/simulator/macos/simulator.h"
#include "remote_input/server/protocol/remote_input_server.h"
#include "vexa/protocol/vexa.h"
#include "orrin/object/sdk_trace.h"

namespace kvs {

namespace {

#define REMOTE_TRACE() SdkTrace trace_scope_(__func__)

}  // namespace

class RemoteControlObj::InputListener : public vexa::ril::RemoteInputServer::IListener {
 public:
  explicit InputListener(std::weak_ptr<RemoteControlObj> object) : object_(std::move(object)) {}

  void OnStart(bool started) override {
    REMOTE_TRACE();
    if (end_.IsSet()) return;
    auto object = object_.lock();
    if (!object) return;
    KVLOGI(kLogTag, "Remote input started result,{}", started ? "true" : "false");
    if (!object->listener_) return;
    if (started) {
      object->listener_->OnStarted();
    } else {
      object->listener_->OnError(-1);
    }
  }
  void OnStop() override {
    REMOTE_TRACE();
    if (end_.IsSet()) return;
    auto object = object_.lock();
    if (!object) return;
    KVLOGI(kLogTag, "Remote input stopped");
    if (object->listener_) object->listener_->OnStopped();
  }
  void OnError(std::error_code ec) override {
    REMOTE_TRACE();
    if (end_.IsSet()) return;
    auto object = object_.lock();
    if (!object) return;
    KVLOGE(kLogTag, "Error on remote input, error code: {}, msg: {}", ec.value(), ec.message());
    if (object->listener_) object->listener_->OnError(ec.value());
  }

 private:
  std::weak_ptr<RemoteControlObj> object_;
  EndFlag end_ = EndFlagOf(object_);
};

RemoteControlObj::RemoteControlObj() = default;

RemoteControlObj::~RemoteControlObj() { SdkTrace trace("~RemoteControlObj"); }

void RemoteControlObj::Init(std::shared_ptr<IRemoteControlListener> listener, std::weak_ptr<vexa::v1::Vexa> session) {
  REMOTE_TRACE();
  session_ = std::move(session);
  listener_ = std::move(listener);
  InitRemoteControl();
}

void RemoteControlObj::InitRemoteControl() {
  REMOTE_TRACE();
  auto vexa = session_.lock();
  if (!vexa) {
    KVLOGE(kLogTag, "{} fail, vexa is nullptr", "InitRemoteControl");
    return;
  }
  simulator_ = std::make_shared<vexa::ril::Simulator>();
  server_ = std::make_shared<vexa::ril::RemoteInputServer>(
      vexa->GetExecutor(), std::vector<std::shared_ptr<vexa::ril::IDataSink>>{simulator_});
  server_->SetListener(std::make_shared<InputListener>(weak_from_this()));
  vexa->AddService(server_);
}

void RemoteControlObj::Start() {
  REMOTE_TRACE();
  if (server_) server_->Start();
}

void RemoteControlObj::Stop() {
  REMOTE_TRACE();
  if (server_) server_->Stop();
}

bool RemoteControlObj::HasStarted() const {
  REMOTE_TRACE();
  return server_ ? server_->HasStarted() : false;
}

std::string RemoteControlObj::GetSessionId() {
  REMOTE_TRACE();
  auto vexa = session_.lock();
  if (!vexa) return {};
  const auto sessions = vexa->GetAllSessions();
  return sessions.empty() ? std::string() : sessions.front();
}

bool RemoteControlObj::IsReceiverSupport() {
  REMOTE_TRACE();
  auto vexa = session_.lock();
  if (!vexa || !server_) return false;
  const std::string own = server_->GetId();
  for (const auto& id : vexa->GetAvailableServices(GetSessionId())) {
    KVLOGD(kLogTag, "service id: {}", id);
    if (id == own) return true;
  }
  return false;
}

}  // namespace kvs
