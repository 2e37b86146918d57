// State and logic of the virtual camera (see virtual_camera_device.h).
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include "platform/camera/v4l2_loopback_output.h"
#include "platform/serial_queue.h"
#include "platform/timer_source.h"
#include "virtual_device/utils/resample/audio_resample.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/byod-cam/bs_camera_stream_sink.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/byod-cam/dal_mach_server.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/byod-cam/virtual_camera_device_stream_services_bridge.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/virtual_camera_device.h"

namespace virtual_device {

// The fps log's period (10 s); tests shorten or lengthen it.
void SetCameraFpsLogPeriodForTesting(std::chrono::nanoseconds period);

// The process-wide objects, shared by every camera device of the process
// and guarded by one lock: frame threads read them while Start and Stop
// replace them.
std::shared_ptr<DALMachServer> CurrentMachServer();
std::shared_ptr<BSCameraStreamSink> CurrentCameraStreamSink();
std::shared_ptr<FpsCount> CurrentFpsCount();

class VirtualCameraDevice::VirtualCamerDeviceImpl {
 public:
  explicit VirtualCamerDeviceImpl(VirtualCameraDevice* owner);
  ~VirtualCamerDeviceImpl();

  ErrorCode Init();
  ErrorCode Start();
  ErrorCode Stop();
  ErrorCode FeedData(const std::shared_ptr<std::vector<uint8_t>>& data, VideoTimePoint timePoint);
  void EnableRotation180(bool enable) { rotate180_ = enable; }

  // Bridge callbacks.
  void RequestKeyFrame();
  void FormatChangeCallback(int32_t width, int32_t height);
  void DecodeFrameCallback(const std::shared_ptr<NV12VideoFrame>& frame);

  std::shared_ptr<VirtualCameraDeviceStreamServicesBridge> streamServicesbridge() const;
  bool started() const { return started_.load(); }

 private:
  void CreateStreamServices();
  ErrorCode StartExtension();
  void DealI420Frame(const std::shared_ptr<I420VideoFrame>& canvas);
  void SendNV12FrameToExtension(const std::shared_ptr<I420VideoFrame>& canvas);
  void SendUYVYFrameToDriver(const std::shared_ptr<UYVYVideoFrame>& frame);
  void CountFrame(bool decoded);
  // The computer's v4l2loopback camera, when there is one, for this run.
  void OpenLoopback();
  void WriteLoopback(const std::shared_ptr<I420VideoFrame>& canvas);

  VirtualCameraDevice* owner_;
  mutable std::mutex bridgeMutex_;
  std::shared_ptr<VirtualCameraDeviceStreamServicesBridge> streamServicesbridge_;
  std::shared_ptr<Conver> converter_;
  std::shared_ptr<platform::SerialQueue> deviceQueue_;
  std::unique_ptr<platform::TimerSource> fpsTimer_;
  std::mutex startLock_;
  std::mutex loopbackMutex_;
  std::unique_ptr<platform::V4l2LoopbackOutput> loopback_;
  bool initialised_ = false;
  std::atomic<bool> started_{false};
  std::atomic<bool> rotate180_{false};
  std::atomic<int64_t> firstFrameTime_{0};  // nanoseconds; 0 until the first frame to the frame server
  const int64_t frameDurationValue_ = 1;
  const int32_t frameDurationTimescale_ = 30;
  const double canvasWidth_ = 1280.0;
  const double canvasHeight_ = 720.0;
  std::atomic<bool> frameSizeLogFlag_{false};
  std::atomic<bool> nv12ToI420LogFlag_{false};
  std::atomic<bool> i420ToNV12LogFlag_{false};
  std::atomic<bool> i420ToUYVYLogFlag_{false};
};

}  // namespace virtual_device
