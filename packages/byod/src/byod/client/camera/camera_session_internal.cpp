#include "byod/client/camera/camera_session_internal.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "byod/common/control_message_keys.h"
#include "byod/log_tag.h"
#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "tracyplus/profiler.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace byod {
namespace client {

CameraSessionInternal::CameraSessionInternal(const DeviceInfo& deviceInfo, std::vector<CameraCapability> capabilities,
                                             SendRequest sendRequest,
                                             std::shared_ptr<IDeviceSessionMessagePipe> messagePipe,
                                             DeviceSessionTimings timings, CameraSessionTimings cameraTimings)
    : DeviceSessionInternal(deviceInfo, std::move(sendRequest), std::move(messagePipe), std::move(timings)),
      capabilities_(std::move(capabilities)),
      cameraTimings_(cameraTimings),
      queue_(15) {
  // Group -10: the sink thread runs before, and has ended before, the
  // handle's listener hears of it.
  Connect(started_, -10, [this] { OnStarted(); });
  Connect(stopped_, -10, [this] { OnStopped(); });
}

CameraSessionInternal::~CameraSessionInternal() {
  KVLOGI(kLogTag, "destruct {}, device id:[{}]", "~CameraSessionInternal", Id());
  EndSinkThread();
}

void CameraSessionInternal::SetCapability(const CameraCapability& capability) { capability_ = capability; }

void CameraSessionInternal::RequestKeyFrame() { messagePipe_->Send(MessageId::kRequestKeyFrame, nlohmann::json()); }

void CameraSessionInternal::AppendRequestMessage(nlohmann::json& request) {
  request[keys::kRequestCapability] = capability_;
}

bool CameraSessionInternal::ParseRequestReplyMessage(const nlohmann::json& /*reply*/) { return true; }

void CameraSessionInternal::OnRecvData(std::vector<uint8_t>&& data, uint16_t seq, uint64_t timestamp) {
  if (GetState() != DeviceSessionState::kStarted) {
    KVLOGW(kLogTag, "not started\xEF\xBC\x8C" "dropped");
    return;
  }
  if (!CheckSeq(seq)) {
    KVLOGW(kLogTag, "bad packet received, bad seq:{}, expected seq:{}", seq, DeviceSessionSeq());
    return;
  }
  const auto size = static_cast<uint32_t>(data.size());
  KVLOGT(kLogTag, "recv camera frame, size: {}, timestamp: {}, device_id: {}, seq: {}", size, timestamp, Id(), seq);
  TickRecvFrameRate(size);
  TickBitrate(size);
  Frame frame{std::make_shared<std::vector<uint8_t>>(std::move(data)), timestamp};
  // enqueue signals the semaphore; a failed allocation drops the frame.
  queue_.enqueue(std::move(frame));
}

void CameraSessionInternal::OnStarted() {
  if (sinkThread_.joinable()) EndSinkThread();
  running_ = true;
  sinkThread_ = std::thread([this] { SinkLoop(); });
}

void CameraSessionInternal::OnStopped() { EndSinkThread(); }

void CameraSessionInternal::EndSinkThread() {
  running_ = false;
  // A frame without data wakes a waiting sink thread at once.
  queue_.enqueue(Frame{});
  if (sinkThread_.joinable()) sinkThread_.join();
}

void CameraSessionInternal::SinkLoop() {
  kvlog::v3::SetCurrentThreadName("CameraSessionInternal Sink");
  const auto waitUs = std::chrono::duration_cast<std::chrono::microseconds>(cameraTimings_.queueWait).count();
  while (running_) {
    Frame frame;
    if (!queue_.wait_dequeue_timed(frame, waitUs)) continue;
    if (!frame.data) continue;
    if (tracyplus::Preprocess() && tracyplus::profiler::IsConnected()) tracyplus::profiler::FrameMark("bCameraOutput");
    while (running_) {
      FeedbackBufferSize();
      FeedbackFrameRate();
      bool accepted = false;
      dataReceived_(accepted, frame.data, frame.timestamp);
      TickOutputFrameRate(accepted, static_cast<uint32_t>(frame.data->size()));
      if (accepted) break;
      std::unique_lock<std::mutex> lock(pauseMutex_);
      pauseCondition_.wait_for(lock, cameraTimings_.pause);
    }
  }
}

void CameraSessionInternal::FeedbackBufferSize() {
  FeedbackBufferSize(static_cast<uint64_t>(queue_.size_approx()));
}

void CameraSessionInternal::FeedbackBufferSize(uint64_t count) {
  if (count == lastBufferCount_) return;
  if (lastBufferCount_ <= 3 && count <= 3) return;
  const int64_t now = static_cast<int64_t>(Now());
  if (lastBufferCount_ >= 4 && count >= 4 && now - lastBufferReportTime_ < cameraTimings_.bufferReportMs) return;
  lastBufferCount_ = count;
  lastBufferReportTime_ = now;
  executor_->Post("CameraSessionInternal::FeedbackBufferSize", this, [this, count] {
    messagePipe_->Send(MessageId::kNotifyBufferSize, nlohmann::json{{keys::kBufferCount, count}});
  });
}

void CameraSessionInternal::FeedbackFrameRate() {
  const int64_t now = static_cast<int64_t>(Now());
  if (lastFrameRateReportTime_ == 0) {
    frameRateReportInterval_ = static_cast<int32_t>(cameraTimings_.firstFrameRateReportMs);
    lastFrameRateReportTime_ = now;
  }
  if (now - lastFrameRateReportTime_ < frameRateReportInterval_) return;
  frameRateReportInterval_ = static_cast<int32_t>(cameraTimings_.frameRateReportMs);
  const int32_t rate = OutputFrameRate() + 1;
  if (rate == lastFrameRate_) return;
  lastFrameRateReportTime_ = now;
  lastFrameRate_ = rate;
  executor_->Post("CameraSessionInternal::FeedbackFrameRate", this, [this, rate] {
    messagePipe_->Send(MessageId::kFrameRateFeedback, nlohmann::json{{keys::kFrameRate, rate}});
  });
}

}  // namespace client
}  // namespace byod
}  // namespace vexa
