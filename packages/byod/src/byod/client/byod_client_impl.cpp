#include "byod/client/byod_client_impl.h"

#include <utility>

#include "byod/client/byod_client_listener_proxy.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace byod {
namespace client {
namespace {

constexpr const char* kTag = "BYOD";

}  // namespace

ByodClient::ByodClientImpl::ByodClientImpl(CameraSessionTimings cameraTimings)
    : listener_(std::make_shared<NullListener>()),
      features_({"mic", "crypto", "stream_split", "device_session_message_pipe", "udc"}),
      cameraTimings_(cameraTimings) {}

ByodClient::ByodClientImpl::~ByodClientImpl() { KVLOGI(kTag, "destruct {}", "~ByodClientImpl"); }

std::string ByodClient::ByodClientImpl::InitSession(const std::string& sessionId, const vexa::v1::Context& context) {
  KVLOGI(kTag, "init session, session id:{}", sessionId);
  auto session = std::make_unique<ClientSession>(cameraTimings_);
  // The listener is read at each notice, so one set later still hears them.
  session->Connect(session->deviceListChanged,
                   [this](const std::vector<DeviceInfo>& list) { listener_->OnDeviceListChanged(list); });
  sessionId_ = sessionId;
  session_ = std::move(session);
  return session_->Init(context);
}

bool ByodClient::ByodClientImpl::SetupSession(const std::string& sessionId, const std::string& config) {
  KVLOGI(kTag, "setup session, session id:{}", sessionId);
  if (session_ && sessionId_ == sessionId) return session_->Setup(config);
  KVLOGE(kTag, "No session {} found, context: {}", sessionId, config);
  return false;
}

void ByodClient::ByodClientImpl::Disconnect(const std::string& sessionId) {
  KVLOGI(kTag, "disconnect session, session id:{}", sessionId);
  KVLOGI(kTag, "disconnect, {}", sessionId);
  if (session_ && sessionId_ == sessionId) {
    sessionId_.clear();
    session_->Close();
    session_.reset();
    return;
  }
  KVLOGE(kTag, "No session {} found", sessionId);
}

void ByodClient::ByodClientImpl::Shutdown() {
  KVLOGI(kTag, "shutdown");
  if (session_) Disconnect(sessionId_);
}

void ByodClient::ByodClientImpl::SetListener(std::shared_ptr<ByodClient::IListener> listener) {
  KVLOGI(kTag, "set listener");
  if (listener) {
    listener_ = std::make_shared<ListenerProxy>(std::move(listener));
  } else {
    listener_ = std::make_shared<NullListener>();
  }
}

std::vector<DeviceInfo> ByodClient::ByodClientImpl::GetDeviceList() const {
  if (!session_) {
    KVLOGE(kTag, "No session found");
    return {};
  }
  auto list = session_->GetDeviceList();
  KVLOGI(kTag, "get device list, size:{}", list.size());
  for (const auto& device : list) KVLOGI(kTag, "{}", ToString(device));
  return list;
}

std::unique_ptr<ICameraSession> ByodClient::ByodClientImpl::CreateCameraSession(DeviceId id) {
  KVLOGI(kTag, "create camera session, id:[{}]", id);
  if (!session_) {
    KVLOGE(kTag, "No session found");
    return nullptr;
  }
  return session_->CreateCameraSession(id);
}

std::unique_ptr<IMicSession> ByodClient::ByodClientImpl::CreateMicSession(DeviceId id) {
  KVLOGI(kTag, "create mic session, id:[{}]", id);
  if (!session_) {
    KVLOGE(kTag, "No session found");
    return nullptr;
  }
  return session_->CreateMicSession(id);
}

}  // namespace client
}  // namespace byod
}  // namespace vexa
