// The device session of one panel camera: its capabilities, the frame queue,
// the sink thread that offers each frame to the listener until it is taken,
// and the buffer and frame-rate feedback to the panel.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <spsc_queue/spsc_queue.h>

#include "byod/client/common/device_session_internal.h"

namespace vexa {
namespace byod {
namespace client {

// Waits of the sink loop and the feedback; the defaults are the production values.
struct CameraSessionTimings {
  std::chrono::milliseconds pause{10};       // between two offers of a refused frame
  std::chrono::milliseconds queueWait{200};  // longest wait for a frame
  int64_t firstFrameRateReportMs = 5000;
  int64_t frameRateReportMs = 1000;
  int64_t bufferReportMs = 1000;
};

class CameraSessionInternal : public DeviceSessionInternal {
 public:
  using FrameQueue = spsc_queue::SpscQueue<Frame>;

  // Must run on the Core unit of the session's executor.
  CameraSessionInternal(const DeviceInfo& deviceInfo, std::vector<CameraCapability> capabilities,
                        SendRequest sendRequest, std::shared_ptr<IDeviceSessionMessagePipe> messagePipe,
                        DeviceSessionTimings timings = {}, CameraSessionTimings cameraTimings = {});
  ~CameraSessionInternal() override;

  void SetCapability(const CameraCapability& capability);
  std::vector<CameraCapability> GetCapabilities() const { return capabilities_; }
  void RequestKeyFrame();

  // One whole frame from the sink pipeline, on Core; the bytes are moved, not copied.
  void OnRecvData(std::vector<uint8_t>&& data, uint16_t seq, uint64_t timestamp);

  // Called by the sink loop before every offer; sink thread only.
  void FeedbackBufferSize();
  void FeedbackBufferSize(uint64_t count);
  void FeedbackFrameRate();

 protected:
  void AppendRequestMessage(nlohmann::json& request) override;
  bool ParseRequestReplyMessage(const nlohmann::json& reply) override;

 private:
  void OnStarted();
  void OnStopped();
  void SinkLoop();
  void EndSinkThread();

  std::vector<CameraCapability> capabilities_;
  CameraCapability capability_;
  CameraSessionTimings cameraTimings_;
  FrameQueue queue_;
  std::thread sinkThread_;
  std::mutex pauseMutex_;
  std::condition_variable pauseCondition_;
  std::atomic<bool> running_{false};
  uint64_t lastBufferCount_ = 0;
  int64_t lastBufferReportTime_ = 0;
  int32_t lastFrameRate_ = 0;
  int64_t lastFrameRateReportTime_ = 0;
  int32_t frameRateReportInterval_ = 0;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
