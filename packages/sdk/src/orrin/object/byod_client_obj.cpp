#include "orrin/object/byod_client_obj.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "kvlog/log_fmt.h"
#include "orrin/controller/controller.h"
#include "orrin/log_tag.h"
#include "orrin/object/sdk_trace.h"
#include "vexa/protocol/vexa.h"
#include "virtual_device/video_frame.h"
#include "virtual_device/virtual_audio_device/audio_frame.h"
#include "virtual_device/virtual_audio_device/virtual_microphone_device/mac/virtual_microphone_device.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/virtual_camera_device.h"

namespace kvs {

namespace {

using vexa::byod::CameraCapability;
using vexa::byod::DeviceType;
using vexa::byod::Resolution;

constexpr uint32_t kTypeCamera = static_cast<uint32_t>(DeviceType::kCamera);
constexpr uint32_t kTypeMic = static_cast<uint32_t>(DeviceType::kMic);
constexpr uint32_t kTypeUnknown = static_cast<uint32_t>(DeviceType::kUnknown);
constexpr int kNoCapability = 8;

const std::vector<std::string>& SupportedCodecs() {
  static const std::vector<std::string> kSupportedCodec = {"h264"};
  return kSupportedCodec;
}

const std::vector<Resolution>& SupportedResolutions() {
  static const std::vector<Resolution> kSupportedResolutions = {{1280, 720}, {1920, 1080}};
  return kSupportedResolutions;
}

std::chrono::steady_clock::time_point ToTimePoint(uint64_t milliseconds) {
  return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(milliseconds * 1000000));
}

}  // namespace

std::vector<utils::BYODDeviceInfo> GetByodInfoFromByod(const std::vector<vexa::byod::DeviceInfo>& devices) {
  std::vector<utils::BYODDeviceInfo> out;
  out.reserve(devices.size());
  for (const auto& d : devices) out.push_back({d.id, static_cast<utils::BYODDataType>(d.type), d.name});
  return out;
}

void FilterSupportCamera(std::vector<CameraCapability>& capabilities) {
  capabilities = vexa::byod::Sort(vexa::byod::Filter(std::move(capabilities), SupportedCodecs()),
                                  SupportedResolutions());
}

// --- Listener adapters -----------------------------------------------------

class BYODClientObj::BYODClientListener : public vexa::byod::client::ByodClient::IListener {
 public:
  explicit BYODClientListener(std::weak_ptr<BYODClientObj> object) : object_(std::move(object)) {}
  void OnDeviceListChanged(const std::vector<vexa::byod::DeviceInfo>& devices) override {
    SdkTrace trace("OnDeviceListChanged");
    if (end_.IsSet()) return;
    auto object = object_.lock();
    if (!object) return;
    KVLOGI(kLogTag, "OnDeviceListChanged size {}", devices.size());
    if (object->listener_) object->listener_->OnDeviceListChanged(GetByodInfoFromByod(devices));
  }

 private:
  std::weak_ptr<BYODClientObj> object_;
  EndFlag end_ = EndFlagOf(object_);
};

// The device listeners run on a device's own threads, inside the device's
// listener call: they never own the object, whose last reference would
// otherwise go there and tear the calling device down from within.
class BYODClientObj::CameraDeviceListener
    : public virtual_device::IVirtualVideoDevice::IVirtualVideoDeviceListener {
 public:
  CameraDeviceListener(const std::shared_ptr<BYODClientObj>& object, uint64_t id)
      : object_(object), listener_(object->listener_), hook_(object->hook_camera_data_), id_(id) {}
  void OnError(virtual_device::ErrorCode code) override {
    SdkTrace trace("OnError");
    if (end_.IsSet() || object_.expired()) return;
    KVLOGE(kLogTag, "BYODCameraDeviceListener OnError {}", static_cast<int>(code));
    if (listener_) listener_->OnError(id_, static_cast<int>(code));
  }
  void OnDecodeData(std::shared_ptr<virtual_device::IVideoFrame> frame) override {
    if (end_.IsSet() || object_.expired()) return;
    if (!frame) {
      KVLOGW(kLogTag, "camera on decode frame nullptr");
      return;
    }
    // The device hands back every frame; the hook decides here.
    if (!hook_->load()) return;
    KVLOGD(kLogTag, "BYODCameraDeviceListener OnDecodeData {} {} {}", frame->GetResolution().width,
           frame->GetResolution().height, static_cast<int>(frame->pixmapType));
    if (listener_) listener_->OnCameraDataUpdate(std::move(frame));
  }

 private:
  std::weak_ptr<BYODClientObj> object_;
  EndFlag end_ = EndFlagOf(object_);
  std::shared_ptr<IBYODClientListener> listener_;
  std::shared_ptr<std::atomic<bool>> hook_;
  uint64_t id_;
};

class BYODClientObj::BYODClientCameraSessionListener : public vexa::byod::client::ICameraSession::IListener {
 public:
  BYODClientCameraSessionListener(std::weak_ptr<BYODClientObj> object, uint64_t id, uint64_t generation)
      : object_(std::move(object)), id_(id), generation_(generation) {}
  void OnStarted() override {
    SdkTrace trace("OnStarted");
    if (end_.IsSet()) return;
    if (auto object = object_.lock()) object->OnCameraStarted(id_);
  }
  void OnStopped() override {
    SdkTrace trace("OnStopped");
    if (end_.IsSet()) return;
    if (auto object = object_.lock()) object->OnCameraStopped(id_, generation_);
  }
  void OnError(vexa::byod::ErrorCode code) override {
    SdkTrace trace("OnError");
    if (end_.IsSet()) return;
    if (auto object = object_.lock()) object->OnCameraError(id_, generation_, static_cast<int>(code));
  }
  bool OnData(std::shared_ptr<std::vector<uint8_t>> data, uint64_t timestamp) override {
    if (end_.IsSet()) return false;
    auto object = object_.lock();
    if (!object) return false;
    return object->OnCameraData(generation_, std::move(data), timestamp);
  }

 private:
  std::weak_ptr<BYODClientObj> object_;
  EndFlag end_ = EndFlagOf(object_);
  uint64_t id_;
  uint64_t generation_;
};

class BYODClientObj::MicDeviceListener : public virtual_device::IVirtualAudioDevice::IVirtualAudioDeviceListener {
 public:
  MicDeviceListener(const std::shared_ptr<BYODClientObj>& object, uint64_t id)
      : object_(object), listener_(object->listener_), id_(id) {}
  void OnError(virtual_device::ErrorCode code) override {
    SdkTrace trace("OnError");
    if (end_.IsSet() || object_.expired()) return;
    KVLOGE(kLogTag, "BYODMicDeviceListener OnError {}", static_cast<int>(code));
    if (listener_) listener_->OnError(id_, static_cast<int>(code));
  }
  void OnDecodeData(std::shared_ptr<virtual_device::IAudioFrame> frame) override {
    if (end_.IsSet() || object_.expired() || !frame) return;
    KVLOGD(kLogTag, "BYODMicDeviceListener OnDecodeData size {}", frame->GetSize());
    if (listener_) listener_->OnMicDataUpdate(std::move(frame));
  }

 private:
  std::weak_ptr<BYODClientObj> object_;
  EndFlag end_ = EndFlagOf(object_);
  std::shared_ptr<IBYODClientListener> listener_;
  uint64_t id_;
};

class BYODClientObj::BYODClientMicSessionListener : public vexa::byod::client::IMicSession::IListener {
 public:
  BYODClientMicSessionListener(std::weak_ptr<BYODClientObj> object, uint64_t id, uint64_t generation)
      : object_(std::move(object)), id_(id), generation_(generation) {}
  void OnStarted(const vexa::byod::PcmFormat& format, vexa::byod::AudioCodec) override {
    SdkTrace trace("OnStarted");
    if (end_.IsSet()) return;
    if (auto object = object_.lock()) object->OnMicStarted(id_, generation_, format);
  }
  void OnStopped() override {
    SdkTrace trace("OnStopped");
    if (end_.IsSet()) return;
    if (auto object = object_.lock()) object->OnMicStopped(id_, generation_);
  }
  void OnError(vexa::byod::ErrorCode code) override {
    SdkTrace trace("OnError");
    if (end_.IsSet()) return;
    if (auto object = object_.lock()) object->OnMicError(id_, generation_, static_cast<int>(code));
  }
  void OnData(std::shared_ptr<std::vector<uint8_t>> data, uint64_t timestamp) override {
    if (end_.IsSet()) return;
    if (auto object = object_.lock()) object->OnMicData(generation_, std::move(data), timestamp);
  }

 private:
  std::weak_ptr<BYODClientObj> object_;
  EndFlag end_ = EndFlagOf(object_);
  uint64_t id_;
  uint64_t generation_;
};

// --- Object ----------------------------------------------------------------

BYODClientObj::BYODClientObj() = default;

BYODClientObj::~BYODClientObj() {
  SdkTrace trace("~BYODClientObj");
  std::lock_guard<std::mutex> lock(mutex_);
  std::shared_ptr<vexa::byod::client::ICameraSession> camera_session;
  std::shared_ptr<vexa::byod::client::IMicSession> mic_session;
  std::shared_ptr<virtual_device::VirtualCameraDevice> camera;
  std::shared_ptr<virtual_device::VirtualMicrophoneDevice> mic;
  {
    std::lock_guard<std::mutex> members(members_mutex_);
    camera_session = std::move(camera_session_);
    mic_session = std::move(mic_session_);
    camera = std::move(virtual_camera_);
    mic = std::move(virtual_mic_);
  }
  if (camera_session) camera_session->Stop();
  if (camera) {
    camera->Stop();
    camera->DeInit();
    camera.reset();
  }
  if (mic_session) mic_session->Stop();
  if (mic) mic->Stop();
}

void BYODClientObj::Init(std::shared_ptr<IBYODClientListener> listener, std::weak_ptr<vexa::v1::Vexa> session) {
  SdkTrace trace("Init");
  session_ = std::move(session);
  listener_ = std::move(listener);
  InitBYODClient();
}

void BYODClientObj::InitBYODClient() {
  SdkTrace trace("InitBYODClient");
  auto vexa = session_.lock();
  if (!vexa) {
    KVLOGE(kLogTag, "{} fail, vexa is nullptr", "InitBYODClient");
    return;
  }
  byod_client_ = std::make_shared<vexa::byod::client::ByodClient>(vexa->GetExecutor());
  byod_client_->SetListener(std::make_shared<BYODClientListener>(weak_from_this()));
  vexa->AddService(byod_client_);
}

std::vector<utils::BYODDeviceInfo> BYODClientObj::QueryDeviceList() {
  SdkTrace trace("QueryDeviceList");
  KVLOGI(kLogTag, "QueryDeviceList");
  if (!byod_client_) return {};
  std::vector<vexa::byod::DeviceInfo> kept;
  for (const auto& device : byod_client_->GetDeviceList()) {
    if (device.type == DeviceType::kCamera) {
      // A camera in use (its session exists) is listed as reported.
      auto session = byod_client_->CreateCameraSession(device.id);
      if (session) {
        auto capabilities = session->GetCapabilities();
        session.reset();
        FilterSupportCamera(capabilities);
        if (capabilities.empty()) continue;
      }
    } else if (device.type == DeviceType::kMic) {
      auto session = byod_client_->CreateMicSession(device.id);
      if (session) {
        const auto codecs = session->GetSupportedCodecs();
        session.reset();
        if (std::find(codecs.begin(), codecs.end(), vexa::byod::AudioCodec::kOpus) == codecs.end()) continue;
      }
    }
    kept.push_back(device);
  }
  return GetByodInfoFromByod(kept);
}

uint32_t BYODClientObj::GetTypeFromDeviceId(uint64_t device_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!byod_client_) return kTypeUnknown;
  for (const auto& device : byod_client_->GetDeviceList()) {
    if (device.id != device_id) continue;
    const auto type = static_cast<uint32_t>(device.type);
    if (type == kTypeCamera || type == kTypeMic) return type;
  }
  return kTypeUnknown;
}

void BYODClientObj::Start(uint64_t device_id) {
  SdkTrace trace("Start");
  const uint32_t type = GetTypeFromDeviceId(device_id);
  if (type == kTypeCamera) {
    StartCamera(device_id);
  } else if (type == kTypeMic) {
    StartMic(device_id);
  }
}

int BYODClientObj::InitCameraDevice() {
  SdkTrace trace("InitCameraDevice");
  auto camera = Camera();
  if (!camera) camera = std::make_shared<virtual_device::VirtualCameraDevice>();
  camera->SetDecodeDataHookEnable(hook_camera_data_->load());
  if (camera->Init() != 0) {
    std::lock_guard<std::mutex> lock(members_mutex_);
    if (virtual_camera_ == camera) virtual_camera_.reset();
    return -1;
  }
  std::lock_guard<std::mutex> lock(members_mutex_);
  virtual_camera_ = camera;
  return 0;
}

void BYODClientObj::StartCamera(uint64_t device_id) {
  SdkTrace trace("StartCamera");
  KVLOGI(kLogTag, "StartCamera");
  const int init = InitCameraDevice();
  if (init == -1) {
    KVLOGE(kLogTag, "InitCamera error {}", init);
    if (listener_) listener_->OnError(device_id, -1);
    return;
  }
  // The previous session is let go: it ends, and its late events reach the
  // application without touching the virtual camera, which the new session
  // feeds from now on.
  std::shared_ptr<vexa::byod::client::ICameraSession> previous;
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(members_mutex_);
    previous = std::move(camera_session_);
    generation = ++camera_generation_;
  }
  previous.reset();
  std::shared_ptr<vexa::byod::client::ICameraSession> session = byod_client_->CreateCameraSession(device_id);
  if (!session) return;
  auto camera = Camera();
  if (!camera) return;
  camera->SetListener(std::make_unique<CameraDeviceListener>(shared_from_this(), device_id));
  session->SetListener(std::make_shared<BYODClientCameraSessionListener>(weak_from_this(), device_id, generation));
  {
    std::lock_guard<std::mutex> lock(members_mutex_);
    camera_session_ = session;
  }
  KVLOGI(kLogTag, "create camera byod session");
  const int started = camera->Start();
  if (started != 0) {
    if (listener_) listener_->OnError(device_id, started);
    KVLOGE(kLogTag, "start virtual camera error");
    return;
  }
  auto capabilities = session->GetCapabilities();
  FilterSupportCamera(capabilities);
  if (capabilities.empty()) {
    if (listener_) listener_->OnError(device_id, kNoCapability);
    KVLOGE(kLogTag, "start virtual camera error");
    return;
  }
  session->Start(capabilities.front());
}

int BYODClientObj::InitMicDevice() {
  SdkTrace trace("InitMicDevice");
  if (Mic()) {
    KVLOGI(kLogTag, "mic has inited");
    return 0;
  }
  auto mic = std::make_shared<virtual_device::VirtualMicrophoneDevice>();
  if (mic->Init() != 0) return -1;
  std::lock_guard<std::mutex> lock(members_mutex_);
  virtual_mic_ = mic;
  return 0;
}

void BYODClientObj::StartMic(uint64_t device_id) {
  SdkTrace trace("StartMic");
  KVLOGI(kLogTag, "StartMic");
  const int init = InitMicDevice();
  if (init == -1) {
    KVLOGE(kLogTag, "InitMic error {}", init);
    if (listener_) listener_->OnError(device_id, -1);
    return;
  }
  std::shared_ptr<vexa::byod::client::IMicSession> previous;
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(members_mutex_);
    previous = std::move(mic_session_);
    generation = ++mic_generation_;
  }
  previous.reset();
  std::shared_ptr<vexa::byod::client::IMicSession> session = byod_client_->CreateMicSession(device_id);
  if (!session) {
    KVLOGE(kLogTag, "create mic byod session error");
    return;
  }
  auto mic = Mic();
  if (!mic) return;
  mic->SetListener(std::make_unique<MicDeviceListener>(shared_from_this(), device_id));
  session->SetListener(std::make_shared<BYODClientMicSessionListener>(weak_from_this(), device_id, generation));
  {
    std::lock_guard<std::mutex> lock(members_mutex_);
    mic_session_ = session;
  }
  const int started = mic->Start();
  if (started != 0) {
    if (listener_) listener_->OnError(device_id, started);
    KVLOGE(kLogTag, "start virtual mic error");
    return;
  }
  session->Start(vexa::byod::AudioCodec::kOpus);
}

void BYODClientObj::Stop(uint64_t device_id) {
  SdkTrace trace("Stop");
  const uint32_t type = GetTypeFromDeviceId(device_id);
  if (type == kTypeCamera) {
    std::shared_ptr<vexa::byod::client::ICameraSession> session;
    std::shared_ptr<virtual_device::VirtualCameraDevice> camera;
    {
      std::lock_guard<std::mutex> lock(members_mutex_);
      session = camera_session_;
      camera = virtual_camera_;
    }
    if (session) session->Stop();
    if (camera) camera->DeInit();
  } else if (type == kTypeMic) {
    std::shared_ptr<vexa::byod::client::IMicSession> session;
    std::shared_ptr<virtual_device::VirtualMicrophoneDevice> mic;
    {
      std::lock_guard<std::mutex> lock(members_mutex_);
      session = mic_session_;
      mic = virtual_mic_;
    }
    if (session) session->Stop();
    if (mic) mic->Stop();
  }
}

bool BYODClientObj::IsReceiverSupport() {
  SdkTrace trace("IsReceiverSupport");
  auto vexa = session_.lock();
  if (!vexa || !byod_client_) return false;
  const std::string id = GetSessionId();
  const std::string service = byod_client_->GetId();
  for (const auto& available : vexa->GetAvailableServices(id)) {
    if (available == service) return true;
  }
  return false;
}

void BYODClientObj::EnableRotation180(bool enable) {
  if (auto camera = Camera()) camera->EnableRotation180(enable);
}

void BYODClientObj::SetEnableHookCameraData(bool enable) {
  hook_camera_data_->store(enable);
  if (auto camera = Camera()) camera->SetDecodeDataHookEnable(enable);
}

std::string BYODClientObj::GetSessionId() {
  auto vexa = session_.lock();
  if (!vexa) return {};
  const auto ids = vexa->GetAllSessions();
  return ids.empty() ? std::string() : *ids.begin();
}

std::shared_ptr<virtual_device::VirtualCameraDevice> BYODClientObj::Camera() {
  std::lock_guard<std::mutex> lock(members_mutex_);
  return virtual_camera_;
}

std::shared_ptr<virtual_device::VirtualMicrophoneDevice> BYODClientObj::Mic() {
  std::lock_guard<std::mutex> lock(members_mutex_);
  return virtual_mic_;
}

std::shared_ptr<virtual_device::VirtualCameraDevice> BYODClientObj::CameraOf(uint64_t generation) {
  std::lock_guard<std::mutex> lock(members_mutex_);
  return generation == camera_generation_ ? virtual_camera_ : nullptr;
}

std::shared_ptr<virtual_device::VirtualMicrophoneDevice> BYODClientObj::MicOf(uint64_t generation) {
  std::lock_guard<std::mutex> lock(members_mutex_);
  return generation == mic_generation_ ? virtual_mic_ : nullptr;
}

// --- Session events --------------------------------------------------------

void BYODClientObj::OnCameraStarted(uint64_t id) {
  KVLOGI(kLogTag, "BYODCameraListener OnStarted {} ", id);
  if (listener_) listener_->OnStarted(id);
}

void BYODClientObj::OnCameraStopped(uint64_t id, uint64_t generation) {
  KVLOGI(kLogTag, "BYODCameraListener OnStopped {} ", id);
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto camera = CameraOf(generation)) {
    camera->Stop();
    camera->DeInit();
  }
  if (listener_) listener_->OnStopped(id);
}

void BYODClientObj::OnCameraError(uint64_t id, uint64_t generation, int code) {
  KVLOGE(kLogTag, "BYODCameraListener OnError {}", code);
  if (auto camera = CameraOf(generation)) {
    camera->Stop();
    camera->DeInit();
  }
  if (listener_) listener_->OnError(id, code);
}

bool BYODClientObj::OnCameraData(uint64_t generation, std::shared_ptr<std::vector<uint8_t>> data,
                                 uint64_t timestamp) {
  KVLOGD(kLogTag, "BYODClientCameraSessionListener OnData size {}", data ? data->size() : 0);
  auto camera = CameraOf(generation);
  if (!camera) return false;
  return camera->FeedData(std::move(data), ToTimePoint(timestamp)) == 0;
}

void BYODClientObj::OnMicStarted(uint64_t id, uint64_t generation, const vexa::byod::PcmFormat& format) {
  KVLOGI(kLogTag, "BYODClientMicSessionListener OnStarted {} ", id);
  auto mic = Mic();
  if (!mic) {
    KVLOGE(kLogTag, "byod obj client onstart, but virtual mic device is nullptr");
    return;
  }
  if (!MicOf(generation)) {
    // A replaced session: the virtual microphone belongs to the new one.
    if (listener_) listener_->OnStarted(id);
    return;
  }
  virtual_device::AudioFormat current = mic->GetCurDecoderFormat();
  if (static_cast<uint32_t>(current.sampleRate) == format.sampleRate &&
      static_cast<uint32_t>(current.bitDepth) == format.bitDepth &&
      static_cast<uint32_t>(current.channels) == format.channels &&
      static_cast<uint32_t>(current.frameSize) == format.samplesPerPacket) {
    if (listener_) listener_->OnStarted(id);
    return;
  }
  KVLOGW(kLogTag, "byod microphone format not match, change current format {} {} {} {}", format.bitDepth,
         format.channels, format.samplesPerPacket, format.sampleRate);
  current.sampleRate = static_cast<int32_t>(format.sampleRate);
  current.bitDepth = static_cast<int32_t>(format.bitDepth);
  current.channels = static_cast<int32_t>(format.channels);
  current.frameSize = static_cast<int32_t>(format.samplesPerPacket);
  const int changed = mic->ChangeDecoderFormat(current);
  if (changed != 0) {
    KVLOGE(kLogTag, "ChangeDecoderFormat error {} ", changed);
    Stop(id);
    if (listener_) listener_->OnError(id, changed);
    return;
  }
  // The change stopped the device: start it again in the new format.
  const int started = mic->Start();
  if (started != 0) {
    if (listener_) listener_->OnError(id, started);
    KVLOGE(kLogTag, "start virtual mic error");
    return;
  }
  if (listener_) listener_->OnStarted(id);
}

void BYODClientObj::OnMicStopped(uint64_t id, uint64_t generation) {
  KVLOGI(kLogTag, "BYODClientMicSessionListener OnStopped {} ", id);
  if (auto mic = MicOf(generation)) mic->Stop();
  if (listener_) listener_->OnStopped(id);
}

void BYODClientObj::OnMicError(uint64_t id, uint64_t generation, int code) {
  KVLOGE(kLogTag, "BYODClientMicSessionListener OnError {}", code);
  if (auto mic = MicOf(generation)) mic->Stop();
  if (listener_) listener_->OnError(id, code);
}

void BYODClientObj::OnMicData(uint64_t generation, std::shared_ptr<std::vector<uint8_t>> data, uint64_t timestamp) {
  KVLOGD(kLogTag, "BYODClientMicSessionListener OnData size {}", data ? data->size() : 0);
  if (auto mic = MicOf(generation)) mic->FeedData(std::move(data), ToTimePoint(timestamp));
}

}  // namespace kvs
