#include "byod/client/camera/camera_session_impl.h"

#include <string>
#include <utility>

#include "byod/client/camera/camera_session_internal.h"
#include "byod/log_tag.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace byod {
namespace client {

CameraSessionImpl::CameraSessionImpl(std::weak_ptr<CameraSessionInternal> session)
    : session_(std::move(session)), id_(0) {
  if (auto s = session_.lock()) id_ = s->Id();
}

CameraSessionImpl::~CameraSessionImpl() {
  KVLOGI(kLogTag, "destruct {}, device id:[{}]", "~CameraSessionImpl", id_);
  if (auto s = session_.lock()) {
    s->RunInCoreThread(__PRETTY_FUNCTION__, [s] { s->Close(); });
  }
  listener_.reset();
  session_.reset();
  DisconnectAll();
}

std::shared_ptr<CameraSessionInternal> CameraSessionImpl::Lock() const {
  auto s = session_.lock();
  if (!s) KVLOGW(kLogTag, "session expired!");
  return s;
}

DeviceInfo CameraSessionImpl::GetDeviceInfo() const {
  auto s = Lock();
  if (!s) return DeviceInfo::NotFound();
  return s->RunInCoreThread(__PRETTY_FUNCTION__, [&s] { return s->GetDeviceInfo(); });
}

void CameraSessionImpl::SetListener(std::shared_ptr<IListener> listener) {
  auto s = Lock();
  if (!s) return;
  s->RunInCoreThread(__PRETTY_FUNCTION__, [this, &s, &listener] {
    KVLOGI(kLogTag, "set camera session listener, device id:[{}]", id_);
    listener_ = std::move(listener);
    if (!listener_ || connected_) return;
    connected_ = true;
    Connect(s->started_, 0, [this] { OnStarted(); });
    Connect(s->stopped_, 0, [this] { OnStopped(); });
    Connect(s->errorOccurred_, 0, [this](ErrorCode code) { OnError(code); });
    Connect(s->dataReceived_, 0,
            [this](bool& accepted, std::shared_ptr<std::vector<uint8_t>> data, uint64_t timestamp) {
              OnData(accepted, data, timestamp);
            });
  });
}

void CameraSessionImpl::Start(const CameraCapability& capability) {
  auto s = Lock();
  if (!s) return;
  s->RunInCoreThread(__PRETTY_FUNCTION__, [this, &s, &capability] {
    KVLOGI(kLogTag, "start camera session, device id:[{}], capability:[{}]", id_, ToString(capability));
    s->SetCapability(capability);
    s->Start();
  });
}

void CameraSessionImpl::Stop() {
  auto s = Lock();
  if (!s) return;
  s->RunInCoreThread(__PRETTY_FUNCTION__, [this, &s] {
    KVLOGI(kLogTag, "stop camera session, device id:[{}]", id_);
    s->Stop();
  });
}

void CameraSessionImpl::RequestKeyFrame() {
  auto s = Lock();
  if (!s) return;
  s->RunInCoreThread(__PRETTY_FUNCTION__, [this, &s] {
    KVLOGI(kLogTag, "request key frame, device id:[{}]", id_);
    s->RequestKeyFrame();
  });
}

std::vector<CameraCapability> CameraSessionImpl::GetCapabilities() const {
  auto s = Lock();
  if (!s) return {};
  return s->RunInCoreThread(__PRETTY_FUNCTION__, [this, &s] {
    auto capabilities = s->GetCapabilities();
    std::string text;
    for (const auto& c : capabilities) text += ToString(c) + "\n";
    KVLOGI(kLogTag, "id:{}, get camera capabilities:\n[{}]", id_, text);
    return capabilities;
  });
}

DeviceSessionState CameraSessionImpl::GetState() const {
  auto s = Lock();
  if (!s) return DeviceSessionState::kStopped;
  return s->RunInCoreThread(__PRETTY_FUNCTION__, [&s] { return s->GetState(); });
}

void CameraSessionImpl::OnStarted() {
  auto s = session_.lock();
  if (!s) return;
  s->RunInCallbackThread(__PRETTY_FUNCTION__, [id = id_, listener = listener_] {
    KVLOGI(kLogTag, "camera session started, device id:[{}]", id);
    if (listener) listener->OnStarted();
  });
}

void CameraSessionImpl::OnStopped() {
  auto s = session_.lock();
  if (!s) return;
  s->RunInCallbackThread(__PRETTY_FUNCTION__, [id = id_, listener = listener_] {
    KVLOGI(kLogTag, "camera session stopped, device id:[{}]", id);
    if (listener) listener->OnStopped();
  });
}

void CameraSessionImpl::OnError(ErrorCode code) {
  auto s = session_.lock();
  if (!s) return;
  s->RunInCallbackThread(__PRETTY_FUNCTION__, [id = id_, listener = listener_, code] {
    KVLOGE(kLogTag, "camera session error, device id:[{}], error code:[{}]({})", id, ToString(code),
           static_cast<int>(code));
    if (listener) listener->OnError(code);
  });
}

void CameraSessionImpl::OnData(bool& accepted, const std::shared_ptr<std::vector<uint8_t>>& data, uint64_t timestamp) {
  // Without a listener the frame counts as taken, so it is not offered for ever.
  accepted = listener_ ? listener_->OnData(data, timestamp) : true;
}

}  // namespace client
}  // namespace byod
}  // namespace vexa
