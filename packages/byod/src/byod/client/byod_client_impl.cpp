#include "byod/client/byod_client_impl.h"

#include <utility>

#include "byod/client/byod_client_listener_proxy.h"
#include "byod/log_tag.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace byod {
namespace client {

ByodClient::ByodClientImpl::ByodClientImpl(CameraSessionTimings cameraTimings)
    : listener_(std::make_shared<NullListener>()),
      features_({"mic", "crypto", "stream_split", "device_session_message_pipe", "udc"}),
      cameraTimings_(cameraTimings) {}

ByodClient::ByodClientImpl::~ByodClientImpl() { KVLOGI(kLogTag, "destruct {}", "~ByodClientImpl"); }

std::string ByodClient::ByodClientImpl::InitSession(const std::string& sessionId, const vexa::v1::Context& context) {
  KVLOGI(kLogTag, "init session, session id:{}", sessionId);
  auto session = std::make_unique<ClientSession>(cameraTimings_);
  // The listener is read at each notice, so one set later still hears them.
  session->Connect(session->deviceListChanged,
                   [this](const std::vector<DeviceInfo>& list) { listener_->OnDeviceListChanged(list); });
  sessionId_ = sessionId;
  session_ = std::move(session);
  return session_->Init(context);
}

bool ByodClient::ByodClientImpl::SetupSession(const std::string& sessionId, const std::string& config) {
  KVLOGI(kLogTag, "setup session, session id:{}", sessionId);
  if (session_ && sessionId_ == sessionId) return session_->Setup(config);
  KVLOGE(kLogTag, "No session {} found, context: {}", sessionId, config);
  return false;
}

void ByodClient::ByodClientImpl::Disconnect(const std::string& sessionId) {
  KVLOGI(kLogTag, "disconnect session, session id:{}", sessionId);
  KVLOGI(kLogTag, "disconnect, {}", sessionId);
  if (session_ && sessionId_ == sessionId) {
    sessionId_.clear();
    session_->Close();
    session_.reset();
    return;
  }
  KVLOGE(kLogTag, "No session {} found", sessionId);
}

void ByodClient::ByodClientImpl::Shutdown() {
  KVLOGI(kLogTag, "shutdown");
  if (session_) Disconnect(sessionId_);
}

void ByodClient::ByodClientImpl::SetListener(std::shared_ptr<ByodClient::IListener> listener) {
  KVLOGI(kLogTag, "set listener");
  if (listener) {
    listener_ = std::make_shared<ListenerProxy>(std::move(listener));
  } else {
    listener_ = std::make_shared<NullListener>();
  }
}

std::vector<DeviceInfo> ByodClient::ByodClientImpl::GetDeviceList() const {
  if (!session_) {
    KVLOGE(kLogTag, "No session found");
    return {};
  }
  auto list = session_->GetDeviceList();
  KVLOGI(kLogTag, "get device list, size:{}", list.size());
  for (const auto& device : list) KVLOGI(kLogTag, "{}", ToString(device));
  return list;
}

std::unique_ptr<ICameraSession> ByodClient::ByodClientImpl::CreateCameraSession(DeviceId id) {
  KVLOGI(kLogTag, "create camera session, id:[{}]", id);
  if (!session_) {
    KVLOGE(kLogTag, "No session found");
    return nullptr;
  }
  return session_->CreateCameraSession(id);
}

std::unique_ptr<IMicSession> ByodClient::ByodClientImpl::CreateMicSession(DeviceId id) {
  KVLOGI(kLogTag, "create mic session, id:[{}]", id);
  if (!session_) {
    KVLOGE(kLogTag, "No session found");
    return nullptr;
  }
  return session_->CreateMicSession(id);
}

}  // namespace client
}  // namespace byod
}  // namespace vexa
