#include "orrin/object/screen_share_obj.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "AudioSource/audio_source_factory.h"
#include "VideoSource/content/screen_content_manager.h"
#include "kvlog/log_fmt.h"
#include "mirror_video/data/video_source_hub.h"
#include "nlohmann/json.hpp"
#include "orrin/controller/controller.h"
#include "orrin/log_tag.h"
#include "orrin/object/sdk_trace.h"
#include "orrin/source/audio_source_adapter.h"
#include "orrin/source/video_source_factory.h"
#include "orrin/utils/env/env.h"
#include "orrin/utils/prevent_sleep/mac/prevent_sleep.h"
#include "orrin/utils/videotoolbox/VTCompressUtils.h"
#include "platform/json_integer.h"
#include "vexa/protocol/vexa.h"
#include "virtual_screen/virtual_screen.h"

namespace kvs {

namespace {

constexpr char kScreenChannel[] = "ChooseScreen";

// The mirror-video client's "no video source" error, reported when a share
// cannot find anything to capture.
constexpr int kNoVideoSource = -1009;

#define SHARE_TRACE() SdkTrace trace_scope_(__func__)

// The dump files, fixed at the first dumped frame of the process.
struct DumpFiles {
  std::once_flag once;
  std::string video;
  std::string index;
  bool usable = false;
};

DumpFiles& Dump() {
  static DumpFiles files;
  return files;
}

void SaveVideoToFile(const uint8_t* data, uint32_t size) {
  DumpFiles& files = Dump();
  std::call_once(files.once, [&files] {
    const char* dir = kvlog::v3::GetLogFileDirectory();
    const std::string directory = dir != nullptr ? dir : "";
    if (directory.empty()) {
      // Never at the file-system root.
      KVLOGE(kLogTag, "no log directory, video is not saved");
      return;
    }
    files.video = directory + "/capture.video.data";
    files.index = directory + "/capture.index.data";
    for (const std::string* path : {&files.video, &files.index}) {
      if (FILE* f = std::fopen(path->c_str(), "wb")) std::fclose(f);
    }
    files.usable = true;
  });
  if (!files.usable) return;
  FILE* video = std::fopen(files.video.c_str(), "ab");
  if (video == nullptr) {
    KVLOGW(kLogTag, "open file {} fail", files.video);
    return;
  }
  if (size != 0 && data != nullptr) std::fwrite(data, 1, size, video);
  std::fclose(video);
  if (FILE* index = std::fopen(files.index.c_str(), "ab")) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                              static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)};
    std::fwrite(bytes, 1, sizeof bytes, index);
    std::fclose(index);
  }
}

}  // namespace

// Detached, so that an object kept to the process's end holds no finished
// thread unjoined; the object still waits for it when it goes.
struct ScreenShareObj::WarmUp {
  std::mutex mutex;
  std::condition_variable done_changed;
  bool done = false;
};

ScreenShareObj::ScreenShareObj() : virtual_screen_(std::make_unique<virtual_screen::VirtualScreen>()) {}

ScreenShareObj::~ScreenShareObj() {
  SdkTrace trace("~ScreenShareObj");
  if (mirror_video_client_) mirror_video_client_->SetClientListener(nullptr);
  if (event_receiver_) event_receiver_->Unsubscribe(kScreenChannel);
  virtual_screen_.reset();
  if (warm_up_) {
    std::unique_lock<std::mutex> lock(warm_up_->mutex);
    warm_up_->done_changed.wait(lock, [this] { return warm_up_->done; });
  }
}

void ScreenShareObj::Init(std::shared_ptr<IScreenShareListener> listener, std::weak_ptr<vexa::v1::Vexa> session,
                          utils::ScreenShareFlags flags) {
  SHARE_TRACE();
  session_ = std::move(session);
  listener_ = std::move(listener);
  InitEventNotify();
  InitVideoMirror(static_cast<utils::VideoFlags>(flags >> 32));
  InitAudioMirror(static_cast<utils::AudioFlags>(flags & 0xffffffffu));
  InitSessionAudit();
  virtual_screen_->Init();
}

void ScreenShareObj::InitVideoMirror(utils::VideoFlags flags) {
  SHARE_TRACE();
  auto vexa = session_.lock();
  if (!vexa) {
    KVLOGE(kLogTag, "{} fail, vexa is nullptr", "InitVideoMirror");
    return;
  }
  video_source_factory_ = std::make_shared<VideoSourceFactory>();
  video_source_factory_->SetBeforeCreateHook([weak = weak_from_this(), end = end_] {
    if (end.IsSet()) return;
    auto self = weak.lock();
    if (!self) return;
    KVLOGI(kLogTag, "befroe create videosource");
    if (auto listener = self->listener_) listener->BeforeCreateVideoSource();
  });
  auto hub = std::make_shared<vexa::video::VideoSourceHubFactory>(video_source_factory_);
  mirror_video_client_ = std::make_shared<vexa::video::MirrorVideoClient>(vexa->GetExecutor(), hub);
  mirror_video_client_->SetClientListener(std::make_shared<VideoListener>(weak_from_this()));
  mirror_video_client_->SetMultiCastEnabled((flags & 0x20u) != 0);
  const std::string udp = utils::GetEnv("KVS_VIDEO_UDP");
  if (!udp.empty()) {
    KVLOGI(kLogTag, "get KVS_VIDEO_UDP: {}", udp);
    mirror_video_client_->SetUdpTransferEnabled(utils::EnvToBool("KVS_VIDEO_UDP"));
  }
  // Off the caller's thread; the object waits for it when it goes.
  if (!warm_up_) {
    warm_up_ = std::make_shared<WarmUp>();
    std::thread([warm_up = warm_up_] {
      VTCompressCreateAndDestory();
      std::lock_guard<std::mutex> lock(warm_up->mutex);
      warm_up->done = true;
      warm_up->done_changed.notify_all();
    }).detach();
  }
  vexa->AddService(mirror_video_client_);
  CheckSaveVideo();
}

void ScreenShareObj::InitAudioMirror(utils::AudioFlags flags) {
  SHARE_TRACE();
  if (flags == 1) {
    AddAudioService(audiosource::AudioSourceFactory::kNone);
  } else if (flags != 2) {
    AddAudioService(audiosource::AudioSourceFactory::kVirtual);
  }
}

void ScreenShareObj::AddAudioService(int32_t device_type) {
  SHARE_TRACE();
  audio_device_type_ = device_type;
  auto factory = std::make_shared<audiosource::AudioSourceFactory>(
      static_cast<audiosource::AudioSourceFactory::AudioDeviceType>(device_type));
  audio_source_factory_ = std::make_shared<vexa::audio::OrrinAudioSourceV2FactoryAdapter>(factory);
  auto vexa = session_.lock();
  if (!vexa) {
    KVLOGE(kLogTag, "{} fail, vexa is nullptr", "AddAudioService");
    return;
  }
  mirror_audio_client_ = std::make_shared<vexa::audio::MirrorAudioClient>(vexa->GetExecutor(), audio_source_factory_);
  mirror_audio_client_->SetClientListener(std::make_shared<AudioListener>(weak_from_this()));
  vexa->AddService(mirror_audio_client_);
}

void ScreenShareObj::CheckSaveVideo() {
  const std::string value = utils::GetEnv("KVS_VIDEO_SAVE");
  KVLOGI(kLogTag, "KVS_VIDEO_SAVE: {}", value);
  const bool save = utils::EnvToBool("KVS_VIDEO_SAVE");
  if (!video_source_factory_) return;
  if (save && dump_id_ < 1) {
    dump_id_ = video_source_factory_->SubscribeVideoData(SaveVideoToFile);
  } else if (!save && dump_id_ >= 1) {
    video_source_factory_->UnsubscribeVideoData(dump_id_);
    dump_id_ = -1;
  }
}

std::string ScreenShareObj::GetSessionId() {
  SHARE_TRACE();
  auto vexa = session_.lock();
  if (!vexa) return {};
  const auto sessions = vexa->GetAllSessions();
  return sessions.empty() ? std::string() : sessions.front();
}

void ScreenShareObj::InitSessionAudit() {
  SHARE_TRACE();
  auto vexa = session_.lock();
  if (!vexa) {
    KVLOGE(kLogTag, "{} fail, vexa is nullptr", "InitSessionAudit");
    return;
  }
  session_audit_client_ = std::make_shared<vexa::audit::SessionAuditClient>(vexa->GetExecutor());
  session_audit_client_->SetListener(std::make_shared<AuditListener>(weak_from_this()));
  vexa->AddService(session_audit_client_);
}

void ScreenShareObj::InitEventNotify() {
  SHARE_TRACE();
  auto vexa = session_.lock();
  if (!vexa) {
    KVLOGE(kLogTag, "{} fail, vexa is nullptr", "InitEventNotify");
    return;
  }
  event_sender_ = std::make_shared<vexa::notify::EventNotifySender>(vexa->GetExecutor());
  event_receiver_ = std::make_shared<vexa::notify::EventNotifyReceiver>(vexa->GetExecutor());
  event_receiver_->Subscribe(kScreenChannel, std::make_shared<NotifyListener>(weak_from_this()));
  vexa->AddService(event_sender_);
  vexa->AddService(event_receiver_);
}

bool ScreenShareObj::SupportSessionAudit() {
  SHARE_TRACE();
  if (!session_audit_client_) return false;
  return session_audit_client_->SupportSessionAudit(GetSessionId());
}

bool ScreenShareObj::SetSessionAudit(bool lock) {
  SHARE_TRACE();
  const bool supported = SupportSessionAudit();
  if (!supported) {
    KVLOGI(kLogTag, "not support session audit");
  } else if (IsCasting()) {
    if (lock) {
      session_audit_client_->Lock(GetSessionId());
    } else {
      session_audit_client_->Unlock(GetSessionId());
    }
  } else {
    KVLOGW(kLogTag, "not mirring, set SetSessionAudit fail");
  }
  return supported;
}

void ScreenShareObj::SendScreenEvent(const std::string& text) {
  const std::string session = GetSessionId();
  if (session.empty()) {
    KVLOGE(kLogTag, "session id is null, send message fail");
    return;
  }
  if (event_sender_) event_sender_->SendEvent(session, kScreenChannel, text);
}

void ScreenShareObj::ChooseScreen(const std::string& name) {
  SHARE_TRACE();
  if (GetSessionId().empty()) {
    KVLOGE(kLogTag, "session id is null, send message fail");
    return;
  }
  std::string text;
  try {
    // Keys in byte order, compact, UTF-8 kept as it is.
    text = nlohmann::json{{"chooseScreenName", name}, {"msgType", "chooseScreen"}}.dump();
  } catch (const nlohmann::json::exception& e) {
    KVLOGE(kLogTag, "screen name is not UTF-8, dropped: {}", e.what());
    return;
  }
  SendScreenEvent(text);
}

void ScreenShareObj::NotifyRemoteScreenNameVisible(bool visible) {
  SHARE_TRACE();
  SendScreenEvent(nlohmann::json{{"msgType", visible ? "showScreenName" : "hideScreenName"}}.dump());
}

void ScreenShareObj::StopClients() {
  video_state_ = kStopping;
  if (mirror_video_client_) mirror_video_client_->Stop();
  if (mirror_audio_client_) {
    audio_state_ = kStopping;
    mirror_audio_client_->Stop();
  }
}

bool ScreenShareObj::Start(utils::CastMode mode) {
  SHARE_TRACE();
  const ShareState state = video_state_;
  if (state != kReady) {
    KVLOGE(kLogTag, "current screen share state is {}, not kReady", static_cast<int>(state));
    return false;
  }
  cast_mode_ = mode;
  video_state_ = kStarting;
  if (SupportSessionAudit()) {
    const std::string session = GetSessionId();
    KVLOGI(kLogTag, "begin apply for mirror {}", session);
    session_audit_client_->ApplyForShare(session);
  } else {
    StartMirror();
  }
  return true;
}

void ScreenShareObj::StartMirror() {
  SHARE_TRACE();
  const utils::CastMode mode = cast_mode_;
  KVLOGI(kLogTag, "Start mirror sessionid {} castmode {}", GetSessionId(), mode);
  if (video_source_factory_ && !video_source_factory_->GetVideoContent()) {
    KVLOGW(kLogTag, "mirror content is null, will use default screen");
    auto content = videosource::ScreenContentManager::GetDefaultScreenContent();
    if (!content) {
      KVLOGE(kLogTag, "get default screen fail");
      // Nothing can be shared: end the start instead of staying in kStarting.
      video_state_ = kReady;
      if (auto listener = listener_) listener->OnError(kNoVideoSource);
      return;
    }
    video_source_factory_->SetVideoContent(content);
  }
  CheckSaveVideo();
  if (mirror_video_client_) {
    mirror_video_client_->Start(GetSessionId(), static_cast<vexa::video::Mode>(mode == 1 ? 1 : 0));
  }
  JudgeAndStartAudio();
}

bool ScreenShareObj::JudgeAndStartAudio() {
  SHARE_TRACE();
  const ShareState state = audio_state_;
  if (state == kStart) {
    KVLOGW(kLogTag, "audio already start");
    return true;
  }
  if (state == kStarting) {
    KVLOGW(kLogTag, "audio is starting");
    return true;
  }
  const bool wanted = audio_wanted_;
  if (wanted && mirror_audio_client_) {
    audio_state_ = kStarting;
    mirror_audio_client_->Start(cast_mode_ == 1 ? vexa::audio::Mode::kMode0 : vexa::audio::Mode::kMode1);
    return true;
  }
  KVLOGW(kLogTag, "is need to start audio {}, mirror_audio_client is null {}", wanted, mirror_audio_client_ == nullptr);
  return false;
}

bool ScreenShareObj::Pause() {
  SHARE_TRACE();
  const ShareState state = video_state_;
  if (state != kStart) {
    KVLOGE(kLogTag, "current screen share state is {}, not kStart ", static_cast<int>(state));
    return false;
  }
  video_state_ = kPause;
  if (mirror_video_client_) mirror_video_client_->Pause();
  if (mirror_audio_client_) {
    audio_state_ = kStopping;
    mirror_audio_client_->Stop();
  }
  return true;
}

bool ScreenShareObj::Resume() {
  SHARE_TRACE();
  const ShareState state = video_state_;
  if (state != kPause) {
    KVLOGE(kLogTag, "current screen share state is {}, not kPause", static_cast<int>(state));
    return false;
  }
  video_state_ = kStart;
  if (mirror_video_client_) mirror_video_client_->Resume();
  JudgeAndStartAudio();
  return true;
}

bool ScreenShareObj::Stop() {
  SHARE_TRACE();
  const ShareState state = video_state_;
  if (state != kPause && state != kStart) {
    KVLOGE(kLogTag, "current screen share state is {}, not kStart or kPause", static_cast<int>(state));
    return false;
  }
  StopClients();
  return true;
}

bool ScreenShareObj::IsCasting() {
  SHARE_TRACE();
  const ShareState state = video_state_;
  return state == kPause || state == kStart;
}

void ScreenShareObj::EnableAudioSend(bool to_start, bool is_force) {
  SHARE_TRACE();
  const ShareState audio = audio_state_;
  const ShareState video = video_state_;
  KVLOGI(kLogTag, "send audio: to_start {}, is_force {}, current: {}", to_start, is_force, static_cast<int>(audio));
  const bool wanted = audio_wanted_;
  bool open = false;
  bool close = false;
  if (video == kStart || (video != kStarting && is_force)) {
    open = to_start && audio != kStart;
    close = !to_start && audio == kStart;
  } else if (video == kStarting) {
    open = to_start && !wanted;
    close = !to_start && wanted;
  }
  audio_wanted_ = to_start;
  if (!mirror_audio_client_) return;
  if (open) {
    KVLOGI(kLogTag, "force open audio client");
    JudgeAndStartAudio();
  } else if (close) {
    KVLOGI(kLogTag, "force close audio client");
    audio_state_ = kStopping;
    mirror_audio_client_->Stop();
  }
}

void ScreenShareObj::ResetMirrorState() {
  SHARE_TRACE();
  video_state_ = kReady;
  audio_state_ = kReady;
}

void ScreenShareObj::SetVideoContent(std::shared_ptr<videosource::IVideoContent> content) {
  SHARE_TRACE();
  if (video_source_factory_) video_source_factory_->SetVideoContent(std::move(content));
}

std::shared_ptr<videosource::IVideoContent> ScreenShareObj::GetVideoContent() {
  SHARE_TRACE();
  return video_source_factory_ ? video_source_factory_->GetVideoContent() : nullptr;
}

void ScreenShareObj::SetScreenOutPutMode(utils::OutputMode mode) {
  SHARE_TRACE();
  if (video_source_factory_) video_source_factory_->SetScreenOutPutMode(mode);
}

void ScreenShareObj::SetIQOMode(bool on) {
  SHARE_TRACE();
  if (video_source_factory_) video_source_factory_->SetIQOMode(on);
}

void ScreenShareObj::SetMinFrameRate(int fps) {
  SHARE_TRACE();
  if (video_source_factory_) video_source_factory_->SetMinFrameRate(fps);
}

void ScreenShareObj::SetEncodeMode(utils::EncodeMode mode) {
  SHARE_TRACE();
  if (video_source_factory_) video_source_factory_->SetEncodeMode(mode);
}

void ScreenShareObj::SetEncodeOption(utils::EncodeMode mode, utils::OutputMode output_mode) {
  SHARE_TRACE();
  if (video_source_factory_) video_source_factory_->SetEncodeOption(mode, output_mode);
}

void ScreenShareObj::SetBitrate(uint32_t bitrate) {
  SHARE_TRACE();
  if (!video_source_factory_) return;
  video_source_factory_->SetLocalBitrate(bitrate);
  if (auto source = video_source_factory_->GetCurrentSource()) source->SetLocalBitRate(bitrate);
}

void ScreenShareObj::SetEncoderChangedNotify(std::function<void(const std::string&)> notify) {
  SHARE_TRACE();
  if (video_source_factory_) video_source_factory_->SetEncoderChangedNotify(std::move(notify));
}

void ScreenShareObj::SetCapturerChangedNotify(std::function<void(const std::string&)> notify) {
  SHARE_TRACE();
  if (video_source_factory_) video_source_factory_->SetCapturerChangedNotify(std::move(notify));
}

void ScreenShareObj::RegisterWindowStatusCallback(std::function<void()> callback) {
  SHARE_TRACE();
  if (video_source_factory_) video_source_factory_->SetContentLostNotify(std::move(callback));
}

void ScreenShareObj::RegisterOutFrameChangeCallback(std::function<void(uint32_t, uint32_t)> callback) {
  SHARE_TRACE();
  if (video_source_factory_) video_source_factory_->SetResolutionChangedNotify(std::move(callback));
}

void ScreenShareObj::RegisterIQOAvaliableCallback(std::function<void(bool)> callback) {
  SHARE_TRACE();
  if (video_source_factory_) video_source_factory_->SetIQOAvaliableCallback(std::move(callback));
}

void ScreenShareObj::SetAspectRatioMode(utils::AspectRatioMode mode) {
  SHARE_TRACE();
  if (mirror_video_client_) {
    mirror_video_client_->ChangeSinkOption(vexa::video::MirrorVideoClient::kKeepAspectRatio, mode == 1);
  }
}

void ScreenShareObj::SetFrameSendCb(std::function<void(const uint8_t*, uint32_t)> callback) {
  SHARE_TRACE();
  if (!video_source_factory_) return;
  // One counter subscription at a time, so that rewiring never counts a
  // frame twice.
  const int32_t old_id = frame_send_id_.exchange(-1);
  if (old_id >= 1) video_source_factory_->UnsubscribeVideoData(old_id);
  if (callback) frame_send_id_ = video_source_factory_->SubscribeVideoData(std::move(callback));
}

bool ScreenShareObj::SetVirtualDisplayResolution(int width, int height) {
  SHARE_TRACE();
  return virtual_screen_->SetResolution({width, height}) == 0;
}

bool ScreenShareObj::OpenVirtualDisplay(bool open, unsigned long& display_id) {
  SHARE_TRACE();
  if (!open) return virtual_screen_->Close() == 0;
  if (virtual_screen_->Open() != 0) return false;
  display_id = static_cast<unsigned long>(virtual_screen_->GetScreenId());
  return true;
}

void ScreenShareObj::VideoListener::OnStarted(const std::string& id) {
  SHARE_TRACE();
  if (end_.IsSet()) return;
  utils::PreventSystemSleep();
  KVLOGI(kLogTag, "Video started, session id: {}", id);
  auto self = object_.lock();
  if (!self) return;
  // Set before the listener hears it: whoever reacts sees the share casting.
  self->video_state_ = kStart;
  if (auto listener = self->listener_) listener->OnStarted();
}

void ScreenShareObj::VideoListener::OnStopped(const std::string& id) {
  SHARE_TRACE();
  if (end_.IsSet()) return;
  utils::RestoreDefaultSleepCategory();
  KVLOGI(kLogTag, "Video teardown, session id: {}", id);
  auto self = object_.lock();
  if (!self) return;
  self->video_state_ = kReady;
  if (auto listener = self->listener_) listener->OnStopped();
}

void ScreenShareObj::VideoListener::OnError(const std::string& id, std::error_code ec) {
  SHARE_TRACE();
  if (end_.IsSet()) return;
  KVLOGE(kLogTag, "Video error {}, msg: {}, session id: {}", ec.value(), ec.message(), id);
  auto self = object_.lock();
  if (!self) return;
  if (auto listener = self->listener_) listener->OnError(ec.value());
  if (self->video_state_ == kStarting && (ec.value() == -1000 || ec.value() == -1010)) self->video_state_ = kReady;
}

void ScreenShareObj::VideoListener::OnSinkCapabilitiesUpdated(const std::string&,
                                                              const std::vector<video_common::Capability>&) {}

void ScreenShareObj::AudioListener::OnError(std::error_code ec) {
  SHARE_TRACE();
  KVLOGE(kLogTag, "Audio error {}, msg: {}", ec.value(), ec.message());
  if (end_.IsSet()) return;
  if (auto self = object_.lock()) self->audio_state_ = kReady;
}

void ScreenShareObj::AudioListener::OnStarted() {
  SHARE_TRACE();
  KVLOGI(kLogTag, "Audio started");
  if (end_.IsSet()) return;
  if (auto self = object_.lock()) self->audio_state_ = kStart;
}

void ScreenShareObj::AudioListener::OnStopped() {
  SHARE_TRACE();
  KVLOGI(kLogTag, "Audio stopped");
  if (end_.IsSet()) return;
  auto self = object_.lock();
  if (!self) return;
  self->audio_state_ = kReady;
  if (auto listener = self->listener_) listener->OnAudioStop();
}

void ScreenShareObj::AuditListener::OnRequestAllowed(const std::string&) {
  SHARE_TRACE();
  KVLOGI(kLogTag, "request allow mirror");
  if (end_.IsSet()) return;
  auto self = object_.lock();
  if (!self) return;
  // Only the start that asked is carried on; a late approval starts nothing.
  const ShareState state = self->video_state_;
  if (state != kStarting) {
    KVLOGW(kLogTag, "approval in state {} ignored", static_cast<int>(state));
    return;
  }
  self->StartMirror();
}

void ScreenShareObj::AuditListener::OnRequestDenied(const std::string&) {
  SHARE_TRACE();
  KVLOGI(kLogTag, "request denied mirror");
  if (end_.IsSet()) return;
  auto self = object_.lock();
  if (!self) return;
  const ShareState state = self->video_state_;
  // A refusal of a running share ends the mirroring too, not just the state.
  if (state == kStart || state == kPause) self->StopClients();
  self->video_state_ = kReady;
  if (auto listener = self->listener_) listener->OnDenied(static_cast<utils::DeniedReasonCode>(1));
}

void ScreenShareObj::AuditListener::OnLocked(const std::string&, bool ok) {
  SHARE_TRACE();
  KVLOGI(kLogTag, "mirror locked {}", ok);
}

void ScreenShareObj::AuditListener::OnUnlocked(const std::string&, bool ok) {
  SHARE_TRACE();
  KVLOGI(kLogTag, "mirror unlocked {}", ok);
}

namespace {

bool ReadString(const nlohmann::json& object, const char* key, std::string& out, std::string& error) {
  const auto it = object.find(key);
  if (it == object.end()) {
    error = std::string("key '") + key + "' not found";
    return false;
  }
  if (!it->is_string()) {
    error = std::string("key '") + key + "' is not a string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadInt32(const nlohmann::json& object, const char* key, int32_t& out, std::string& error) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) {
    error = std::string("key '") + key + "' is not an integer";
    return false;
  }
  const auto v = platform::JsonInteger<int32_t>(*it);
  if (!v) {
    error = std::string("key '") + key + "' is out of range";
    return false;
  }
  out = *v;
  return true;
}

bool ReadNames(const nlohmann::json& object, std::vector<std::string>& names, std::string& error) {
  const auto it = object.find("screenNames");
  if (it == object.end() || !it->is_array()) {
    error = "key 'screenNames' is not an array";
    return false;
  }
  for (const auto& name : *it) {
    if (!name.is_string()) {
      error = "an element of 'screenNames' is not a string";
      return false;
    }
    names.push_back(name.get<std::string>());
  }
  return true;
}

bool ReadInfos(const nlohmann::json& object, std::vector<ScreenInfo>& infos, std::string& error) {
  const auto it = object.find("screenInfos");
  if (it == object.end() || !it->is_array()) {
    error = "key 'screenInfos' is not an array";
    return false;
  }
  std::vector<ScreenInfo> out;
  for (const auto& element : *it) {
    if (!element.is_object()) {
      error = "an element of 'screenInfos' is not an object";
      return false;
    }
    ScreenInfo info;
    if (!ReadString(element, "screenName", info.name, error) || !ReadInt32(element, "width", info.width, error) ||
        !ReadInt32(element, "height", info.height, error)) {
      return false;
    }
    out.push_back(std::move(info));
  }
  infos = std::move(out);
  return true;
}

}  // namespace

void ScreenShareObj::NotifyListener::OnRecvEvent(const std::string& id, const std::string& event) {
  SHARE_TRACE();
  if (end_.IsSet()) return;
  KVLOGI(kLogTag, "receiv notify, id: {}, event: {}", id, event);
  nlohmann::json message;
  try {
    message = nlohmann::json::parse(event);
  } catch (const nlohmann::json::exception& e) {
    KVLOGE(kLogTag, "parse evnet mesage fail, ec: {}", e.what());
    return;
  }
  if (!message.is_object()) {
    KVLOGE(kLogTag, "parse evnet mesage fail, ec: {}", "not an object");
    return;
  }
  std::string error;
  std::string type;
  if (!ReadString(message, "msgType", type, error)) {
    KVLOGE(kLogTag, "parse evnet mesage fail, ec: {}", error);
    return;
  }
  if (type != "screenList") return;
  std::vector<std::string> names;
  std::string default_screen;
  if (!ReadNames(message, names, error) || !ReadString(message, "defaultScreen", default_screen, error)) {
    KVLOGE(kLogTag, "parse evnet mesage fail, ec: {}", error);
    return;
  }
  std::string current_screen;
  if (!ReadString(message, "currentScreen", current_screen, error)) {
    KVLOGW(kLogTag, "get currentScreen fail, ec: {}", error);
    current_screen.clear();
  }
  std::vector<ScreenInfo> infos;
  if (!ReadInfos(message, infos, error)) {
    KVLOGE(kLogTag, "get screenInfos fail, ec: {}", error);
    infos.clear();
  }
  for (auto& info : infos) {
    info.is_default = info.name == default_screen;
    info.is_current = info.name == current_screen;
  }
  auto self = object_.lock();
  if (!self) return;
  auto listener = self->listener_;
  if (!listener) return;
  listener->OnNotifyReceiverScreenInfo(names, default_screen, current_screen);
  if (!infos.empty()) listener->OnNotifyReceiverExtraScreenInfo(infos);
}

}  // namespace kvs
