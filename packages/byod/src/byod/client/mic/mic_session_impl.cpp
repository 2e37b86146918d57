#include "byod/client/mic/mic_session_impl.h"

#include <string>
#include <utility>

#include "byod/client/mic/mic_session_internal.h"
#include "byod/log_tag.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace byod {
namespace client {

MicSessionImpl::MicSessionImpl(std::weak_ptr<MicSessionInternal> session) : session_(std::move(session)), id_(0) {
  if (auto s = session_.lock()) id_ = s->Id();
}

MicSessionImpl::~MicSessionImpl() {
  KVLOGI(kLogTag, "destruct {}, device id:[{}]", "~MicSessionImpl", id_);
  if (auto s = session_.lock()) {
    s->RunInCoreThread(__PRETTY_FUNCTION__, [s] { s->Close(); });
  }
  listener_.reset();
  session_.reset();
  DisconnectAll();
}

std::shared_ptr<MicSessionInternal> MicSessionImpl::Lock() const {
  auto s = session_.lock();
  if (!s) KVLOGW(kLogTag, "session expired!");
  return s;
}

DeviceInfo MicSessionImpl::GetDeviceInfo() const {
  auto s = Lock();
  if (!s) return DeviceInfo::NotFound();
  return s->RunInCoreThread(__PRETTY_FUNCTION__, [&s] { return s->GetDeviceInfo(); });
}

void MicSessionImpl::SetListener(std::shared_ptr<IListener> listener) {
  auto s = Lock();
  if (!s) return;
  s->RunInCoreThread(__PRETTY_FUNCTION__, [this, &s, &listener] {
    KVLOGI(kLogTag, "set mic session listener, device id:[{}]", id_);
    listener_ = std::move(listener);
    if (listener_ && !connected_) ConnectSlot(*s);
  });
}

void MicSessionImpl::ConnectSlot(MicSessionInternal& session) {
  connected_ = true;
  Connect(session.started_, 0, [this] { OnStarted(); });
  Connect(session.stopped_, 0, [this] { OnStopped(); });
  Connect(session.errorOccurred_, 0, [this](ErrorCode code) { OnError(code); });
  Connect(session.dataReceived_, 0,
          [this](bool& handled, std::shared_ptr<std::vector<uint8_t>> data, uint64_t timestamp) {
            OnData(handled, data, timestamp);
          });
}

void MicSessionImpl::Start(AudioCodec codec) {
  auto s = Lock();
  if (!s) return;
  s->RunInCoreThread(__PRETTY_FUNCTION__, [this, &s, codec] {
    KVLOGI(kLogTag, "start mic session, device id:[{}], codec:[{}]", id_, ToString(codec));
    s->SetCodec(codec);
    s->Start();
  });
}

void MicSessionImpl::Stop() {
  auto s = Lock();
  if (!s) return;
  s->RunInCoreThread(__PRETTY_FUNCTION__, [this, &s] {
    KVLOGI(kLogTag, "stop mic session, device id:[{}]", id_);
    s->Stop();
  });
}

std::vector<AudioCodec> MicSessionImpl::GetSupportedCodecs() const {
  auto s = Lock();
  if (!s) return {};
  return s->RunInCoreThread(__PRETTY_FUNCTION__, [&s] {
    auto codecs = s->GetSupportedCodecs();
    std::string text;
    for (auto c : codecs) text += ToString(c) + ",";
    KVLOGI(kLogTag, "get supported codecs:[{}]", text);
    return codecs;
  });
}

DeviceSessionState MicSessionImpl::GetState() const {
  auto s = Lock();
  if (!s) return DeviceSessionState::kStopped;
  return s->RunInCoreThread(__PRETTY_FUNCTION__, [&s] { return s->GetState(); });
}

void MicSessionImpl::OnStarted() {
  auto s = session_.lock();
  if (!s) return;
  const PcmFormat format = s->GetPcmFormat();
  const AudioCodec codec = s->GetCodec();
  s->RunInCallbackThread(__PRETTY_FUNCTION__, [id = id_, listener = listener_, format, codec] {
    KVLOGI(kLogTag, "mic session started, device id:[{}]", id);
    if (listener) listener->OnStarted(format, codec);
  });
}

void MicSessionImpl::OnStopped() {
  auto s = session_.lock();
  if (!s) return;
  s->RunInCallbackThread(__PRETTY_FUNCTION__, [id = id_, listener = listener_] {
    KVLOGI(kLogTag, "mic session stopped, device id:[{}]", id);
    if (listener) listener->OnStopped();
  });
}

void MicSessionImpl::OnError(ErrorCode code) {
  auto s = session_.lock();
  if (!s) return;
  s->RunInCallbackThread(__PRETTY_FUNCTION__, [id = id_, listener = listener_, code] {
    KVLOGE(kLogTag, "mic session error,  device id:[{}], error code:[{}]({})", id, static_cast<int>(code),
           ToString(code));
    if (listener) listener->OnError(code);
  });
}

void MicSessionImpl::OnData(bool& handled, const std::shared_ptr<std::vector<uint8_t>>& data, uint64_t timestamp) {
  // Without a listener the packet is dropped and not counted.
  if (!listener_) return;
  listener_->OnData(data, timestamp);
  handled = true;
}

}  // namespace client
}  // namespace byod
}  // namespace vexa
