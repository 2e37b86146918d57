#include "virtual_device/virtual_video_device/virtual_camera_device/mac/virtual_camera_device.h"

#include <cstdlib>

#include "kvlog/log_fmt.h"
#include "platform/bundle/bundle.h"
#include "platform/bundle/plist.h"
#include "platform/defaults/user_defaults.h"
#include "platform/notification_center.h"
#include "platform/system_version.h"
#include "system_extension_bundle.h"
#include "virtual_device/log_tag.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/camera_frame_convert.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/common/dal_stream_services.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/virtual_camera_device_impl.h"

namespace virtual_device {

namespace {

constexpr char kDeviceQueueLabel[] = "com.corvane.virtualdevice";

std::mutex gObjectsMutex;
std::shared_ptr<DALMachServer> sMachServer;
std::shared_ptr<BSCameraStreamSink> cameraStreamSink;
std::shared_ptr<FpsCount> fpsCount;
std::atomic<int64_t> gFpsPeriodNs{10000000000LL};

bool UsesCameraExtension() {
  const platform::SystemVersion v = platform::SystemVersion::Current();
  return v.major > 12 || (v.major == 12 && v.minor >= 3);
}

}  // namespace

void SetCameraFpsLogPeriodForTesting(std::chrono::nanoseconds period) { gFpsPeriodNs = period.count(); }

std::shared_ptr<DALMachServer> CurrentMachServer() {
  std::lock_guard<std::mutex> lock(gObjectsMutex);
  return sMachServer;
}

std::shared_ptr<BSCameraStreamSink> CurrentCameraStreamSink() {
  std::lock_guard<std::mutex> lock(gObjectsMutex);
  return cameraStreamSink;
}

std::shared_ptr<FpsCount> CurrentFpsCount() {
  std::lock_guard<std::mutex> lock(gObjectsMutex);
  return fpsCount;
}

void PostNotification(const std::string& name, const std::map<std::string, std::string>& userInfo) {
  if (name.empty()) return;
  platform::Notification notification;
  notification.name = name;
  if (!userInfo.empty()) {
    std::map<std::string, std::string> dict;
    for (const auto& [key, value] : userInfo) {
      if (!key.empty() && !value.empty()) dict.emplace(key, value);
    }
    notification.user_info = std::move(dict);
  }
  platform::NotificationCenter::Default().Post(notification);
}

// ---- facade ----

VirtualCameraDevice::VirtualCameraDevice() : impl_(std::make_unique<VirtualCamerDeviceImpl>(this)) {}

// The implementation goes first, so that no frame reaches the listener
// while it is destroyed.
VirtualCameraDevice::~VirtualCameraDevice() { impl_.reset(); }

ErrorCode VirtualCameraDevice::Init() { return impl_->Init(); }
ErrorCode VirtualCameraDevice::DeInit() { return kSuccess; }
ErrorCode VirtualCameraDevice::Start() { return impl_->Start(); }
ErrorCode VirtualCameraDevice::Stop() { return impl_->Stop(); }

ErrorCode VirtualCameraDevice::FeedData(std::shared_ptr<std::vector<uint8_t>> data, VideoTimePoint timePoint) {
  return impl_->FeedData(data, timePoint);
}

ErrorCode VirtualCameraDevice::FeedRawData(std::shared_ptr<IVideoFrame> /*frame*/) { return kSuccess; }
ErrorCode VirtualCameraDevice::SetPreviewData(std::shared_ptr<IVideoFrame> /*frame*/) { return kSuccess; }

ErrorCode VirtualCameraDevice::ChangeDecoderFormat(VideoFormat format) {
  return format.formatId == kH264 ? kSuccess : kUnsupportedFormat;
}

VideoFormat VirtualCameraDevice::GetCurDecoderFormat() { return VideoFormat{kH264}; }

std::vector<VideoFormatID> VirtualCameraDevice::GetSupportedDecodeCodecs() { return {kH264}; }

void VirtualCameraDevice::SetDecodeDataHookEnable(bool /*enable*/) {}

void VirtualCameraDevice::EnableRotation180(bool enable) { impl_->EnableRotation180(enable); }

// ---- implementation ----

using Impl = VirtualCameraDevice::VirtualCamerDeviceImpl;

Impl::VirtualCamerDeviceImpl(VirtualCameraDevice* owner)
    : owner_(owner),
      converter_(std::make_shared<Conver>()),
      deviceQueue_(std::make_shared<platform::SerialQueue>(kDeviceQueueLabel)) {}

Impl::~VirtualCamerDeviceImpl() {
  KVLOGI(kLogTag, "start to descruct");
  Stop();
  {
    KVLOGI(kLogTag, "start to dealloc streamServicesbridge_");
    std::shared_ptr<VirtualCameraDeviceStreamServicesBridge> bridge;
    {
      std::lock_guard<std::mutex> lock(bridgeMutex_);
      bridge = std::move(streamServicesbridge_);
    }
    // Delivers the decodes still pending, while this object still lives.
    if (bridge) bridge->StopDecoder();
    bridge.reset();
    deviceQueue_.reset();
  }
  KVLOGI(kLogTag, "end to descruct");
}

ErrorCode Impl::Init() {
  initialised_ = true;
  return kSuccess;
}

std::shared_ptr<VirtualCameraDeviceStreamServicesBridge> Impl::streamServicesbridge() const {
  std::lock_guard<std::mutex> lock(bridgeMutex_);
  return streamServicesbridge_;
}

void Impl::CreateStreamServices() {
  auto services = std::make_shared<DALH264StreamServices>();
  auto bridge = std::make_shared<VirtualCameraDeviceStreamServicesBridge>();
  bridge->InitWithStreamServices(services);
  bridge->SetRequestFrameCallback([this] { RequestKeyFrame(); });
  bridge->SetDidUpdateFormatCallback([this](int32_t w, int32_t h) { FormatChangeCallback(w, h); });
  bridge->SetDidDecodeFrameCallback([this](std::shared_ptr<IVideoFrame> frame) {
    // The bridge delivers NV12 frames; anything else is not a picture here.
    if (frame && frame->pixmapType == kNV12) DecodeFrameCallback(std::static_pointer_cast<NV12VideoFrame>(frame));
  });
  std::shared_ptr<VirtualCameraDeviceStreamServicesBridge> previous;
  {
    std::lock_guard<std::mutex> lock(bridgeMutex_);
    previous = std::move(streamServicesbridge_);
    streamServicesbridge_ = bridge;
  }
  // The previous bridge drains its pending decodes here, so that its
  // decoder thread never ends up dropping the last reference itself.
  if (previous) previous->StopDecoder();
  previous.reset();
}

ErrorCode Impl::StartExtension() {
  KVLOGI(kLogTag, "create camera stream sink");
  const auto bundle = platform::Bundle::Main();
  if (!bundle) return kCameraExtensionNotFound;
  // No line when there is none: the caller reports the result.
  const std::string path = driver_manager::NewestSystemExtension(bundle->path());
  if (path.empty()) return kCameraExtensionNotFound;
  const auto info = platform::ReadPlistDictionary(path + "/Contents/Info.plist");
  const std::string* displayName = info ? info->FindString("CFBundleDisplayName") : nullptr;
  if (displayName == nullptr) return kCameraExtensionNotFound;
  KVLOGI(kLogTag, "will install camera extension, path = {}", path);
  auto sink = BSCameraStreamSink::InitWithDeviceName(*displayName);
  std::shared_ptr<BSCameraStreamSink> previous;
  {
    std::lock_guard<std::mutex> lock(gObjectsMutex);
    previous = std::move(cameraStreamSink);
    cameraStreamSink = sink;
  }
  previous.reset();
  PostNotification(kCameraExtensionCreateStreamSinkNotification,
                   {{kCameraExtensionCreateStreamSinkNotificationSuccessKey, sink->isInitSuccess() ? "true" : "false"}});
  return kSuccess;
}

ErrorCode Impl::Start() {
  if (!initialised_) return kNotInitialized;
  if (started_) return kSuccess;
  std::lock_guard<std::mutex> lock(startLock_);
  // Two Start calls at once: the second finds the first's run.
  if (started_) return kSuccess;
  CreateStreamServices();
  if (UsesCameraExtension()) {
    const ErrorCode result = StartExtension();
    if (result != kSuccess) return result;
  } else {
    auto server = std::make_shared<DALMachServer>();
    std::shared_ptr<DALMachServer> previous;
    {
      std::lock_guard<std::mutex> objects(gObjectsMutex);
      previous = std::move(sMachServer);
      sMachServer = server;
    }
    previous.reset();
    server->Run();
  }
  {
    std::lock_guard<std::mutex> objects(gObjectsMutex);
    fpsCount = std::make_shared<FpsCount>();
  }
  fpsTimer_ = std::make_unique<platform::TimerSource>(*deviceQueue_);
  fpsTimer_->SetTimer(std::chrono::nanoseconds(0), std::chrono::nanoseconds(gFpsPeriodNs.load()));
  fpsTimer_->SetEventHandler([] {
    std::shared_ptr<FpsCount> fps = CurrentFpsCount();
    if (!fps) return;
    const int64_t received = fps->receivedFps.load();
    const int64_t decoded = fps->decodedFps.load();
    if (received != 0) KVLOGI(kLogTag, "average receive fps = {}", received / 10);
    if (decoded != 0) KVLOGI(kLogTag, "average decode fps = {}", decoded / 10);
    fps->receivedFps = 0;
    fps->decodedFps = 0;
  });
  fpsTimer_->Resume();
  OpenLoopback();
  frameSizeLogFlag_ = true;
  nv12ToI420LogFlag_ = true;
  i420ToNV12LogFlag_ = true;
  i420ToUYVYLogFlag_ = true;
  started_ = true;
  return kSuccess;
}

ErrorCode Impl::Stop() {
  if (!initialised_) return kNotInitialized;
  if (!started_) return kSuccess;
  std::lock_guard<std::mutex> lock(startLock_);
  if (!started_) return kSuccess;
  std::shared_ptr<DALMachServer> server;
  {
    std::lock_guard<std::mutex> objects(gObjectsMutex);
    server = std::move(sMachServer);
  }
  if (server) {
    server->Flush();
    server->Stop();
    server.reset();
  }
  deviceQueue_->Sync([] {
    std::lock_guard<std::mutex> objects(gObjectsMutex);
    fpsCount.reset();
  });
  if (fpsTimer_) {
    fpsTimer_->Cancel();
    fpsTimer_.reset();
  }
  {
    std::lock_guard<std::mutex> loopback(loopbackMutex_);
    loopback_.reset();
  }
  started_ = false;
  return kSuccess;
}

void Impl::OpenLoopback() {
  std::string why;
  const char* folder = std::getenv("PLATFORM_V4L2_DEVICE_DIR");
  auto output = platform::V4l2LoopbackOutput::Open(&why, folder && *folder ? folder : "/dev");
  if (output) {
    KVLOGI(kLogTag, "camera frames also go to the video output {}", output->path());
  } else {
    KVLOGI(kLogTag, "camera frames go to the frame server only: {}", why);
  }
  std::lock_guard<std::mutex> lock(loopbackMutex_);
  loopback_ = std::move(output);
}

void Impl::WriteLoopback(const std::shared_ptr<I420VideoFrame>& canvas) {
  if (!canvas) return;
  std::lock_guard<std::mutex> lock(loopbackMutex_);
  if (!loopback_) return;
  const Resolution res = canvas->GetResolution();
  const auto y = canvas->GetYChannel();
  const auto u = canvas->GetUChannel();
  const auto v = canvas->GetVChannel();
  if (!loopback_->WriteI420(y.data, int(y.stride), u.data, int(u.stride), v.data, int(v.stride), int(res.width),
                           int(res.height))) {
    KVLOGE(kLogTag, "video output {} refused a {}x{} picture", loopback_->path(), res.width, res.height);
    loopback_.reset();
  }
}

void Impl::CountFrame(bool decoded) {
  deviceQueue_->Async([decoded] {
    std::shared_ptr<FpsCount> fps = CurrentFpsCount();
    if (!fps) return;
    if (decoded) {
      ++fps->decodedFps;
    } else {
      ++fps->receivedFps;
    }
  });
}

ErrorCode Impl::FeedData(const std::shared_ptr<std::vector<uint8_t>>& data, VideoTimePoint timePoint) {
  if (!started_) return kNotStarted;
  if (!data || data->empty() || data->data() == nullptr) return kInvalidData;
  CountFrame(false);
  std::shared_ptr<VirtualCameraDeviceStreamServicesBridge> bridge = streamServicesbridge();
  if (bridge) bridge->EnqueueStreamData(data->data(), static_cast<uint32_t>(data->size()), timePoint);
  return kSuccess;
}

void Impl::RequestKeyFrame() { KVLOGI(kLogTag, "request key frame"); }

void Impl::FormatChangeCallback(int32_t width, int32_t height) {
  KVLOGI(kLogTag, "FormatChange width = {}, height = {}", width, height);
  platform::UserDefaults defaults("DAL_VideoCamera");
  defaults.SetInteger("DAL_VideoCamera_Width", static_cast<int64_t>(canvasWidth_));
  defaults.SetInteger("DAL_VideoCamera_Height", static_cast<int64_t>(canvasHeight_));
  defaults.Synchronize();
}

void Impl::DecodeFrameCallback(const std::shared_ptr<NV12VideoFrame>& frame) {
  CountFrame(true);
  const Resolution res = frame->GetResolution();
  const CGSize fit = ScreenSizeAdapterTools::ScaleSizeByRatio(
      CGSize{static_cast<double>(res.width), static_cast<double>(res.height)}, CGSize{canvasWidth_, canvasHeight_});
  const int cw = static_cast<int>(fit.width);
  const int ch = static_cast<int>(fit.height);
  if (frameSizeLogFlag_.exchange(false)) {
    KVLOGI(kLogTag, "camera width = {}, height = {}", cw, ch);
    KVLOGI(kLogTag, "canvas width = {}, height = {}", static_cast<int>(canvasWidth_), static_cast<int>(canvasHeight_));
  }
  bool logOnce = nv12ToI420LogFlag_.load();
  auto i420 = NV12ToI420Frame(*converter_, rotate180_.load(), logOnce, frame, static_cast<uint64_t>(cw > 0 ? cw : 0),
                              static_cast<uint64_t>(ch > 0 ? ch : 0));
  if (!logOnce) nv12ToI420LogFlag_ = false;
  auto canvas = ScaleI420Frame(i420, static_cast<int>(canvasWidth_), static_cast<int>(canvasHeight_));
  DealI420Frame(canvas);
}

void Impl::DealI420Frame(const std::shared_ptr<I420VideoFrame>& canvas) {
  if (UsesCameraExtension()) {
    SendNV12FrameToExtension(canvas);
  } else {
    bool logOnce = i420ToUYVYLogFlag_.load();
    auto uyvy = I420ToUYVYFrame(logOnce, canvas);
    if (!logOnce) i420ToUYVYLogFlag_ = false;
    SendUYVYFrameToDriver(uyvy);
  }
  WriteLoopback(canvas);
  owner_->WithListener([&](IVirtualVideoDevice::IVirtualVideoDeviceListener& listener) {
    listener.OnDecodeData(canvas);
  });
}

void Impl::SendNV12FrameToExtension(const std::shared_ptr<I420VideoFrame>& canvas) {
  bool logOnce = i420ToNV12LogFlag_.load();
  auto nv12 = I420ToNV12Frame(logOnce, canvas);
  if (!logOnce) i420ToNV12LogFlag_ = false;
  platform::PixelBuffer* buffer = CopyNV12FrameToPixelBuffer(nv12);
  if (buffer == nullptr) return;
  if (auto sink = CurrentCameraStreamSink()) sink->Enqueue(buffer);
  buffer->Release();
}

void Impl::SendUYVYFrameToDriver(const std::shared_ptr<UYVYVideoFrame>& frame) {
  if (!frame) return;
  const int64_t t = frame->GetTimeStamp().time_since_epoch().count();
  int64_t first = 0;
  firstFrameTime_.compare_exchange_strong(first, t);
  first = firstFrameTime_.load();
  const int64_t ms = (t - first) / 1000000;
  const Resolution res = frame->GetResolution();
  if (auto server = CurrentMachServer()) {
    server->SendFrameWithSize(static_cast<double>(res.width), static_cast<double>(res.height),
                              static_cast<uint64_t>(ms), static_cast<uint32_t>(frameDurationValue_),
                              static_cast<uint32_t>(frameDurationTimescale_), frame->GetDataChannel().data);
  }
}

}  // namespace virtual_device
