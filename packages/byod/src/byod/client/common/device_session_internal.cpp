#include "byod/client/common/device_session_internal.h"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "byod/common/control_message_keys.h"
#include "byod/log_tag.h"
#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "tracyplus/profiler.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace byod {
namespace client {

namespace {


std::string Dump(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

bool Profiling() { return tracyplus::Preprocess() && tracyplus::profiler::IsConnected(); }

struct ProfileNames {
  const char* output = nullptr;
  const char* outputFrameRate = nullptr;
  const char* recvFrameSize = nullptr;
  const char* recvBitrate = nullptr;
};

ProfileNames NamesOf(DeviceType type) {
  switch (type) {
    case DeviceType::kCamera:
      return {"bCameraOutput", "bCameraOutputFrameRate", "bCameraRecvFrameSize", "bCameraRecvBitrateKbps"};
    case DeviceType::kMic:
      return {"bMicOutput", "bMicOutputFrameRate", "bMicRecvFrameSize", "bMicRecvBitrateKbps"};
    default:
      return {};
  }
}

}  // namespace

DeviceSessionInternal::DeviceSessionInternal(const DeviceInfo& deviceInfo, SendRequest sendRequest,
                                             std::shared_ptr<IDeviceSessionMessagePipe> messagePipe,
                                             DeviceSessionTimings timings)
    : executor_(vexa::v1::Executor::Current()),
      messagePipe_(std::move(messagePipe)),
      timings_(std::move(timings)),
      deviceInfo_(deviceInfo),
      id_(deviceInfo.id),
      sendRequest_(std::move(sendRequest)),
      typeText_(ToString(deviceInfo.type)),
      outputFrameRate_(30, timings_.clock),
      recvFrameRate_(30, timings_.clock),
      recvBitrate_(1000, timings_.clock) {
  if (executor_ == nullptr) throw std::logic_error("device session created off the executor's Core unit");
  messagePipe_->Register(MessageId::kResponseStart, this, [this](const nlohmann::json& reply) { OnRequestReply(reply); });
  messagePipe_->Register(MessageId::kStop, this, [this](const nlohmann::json&) { OnPanelStop(); });
  messagePipe_->Register(MessageId::kOnError, this, [this](const nlohmann::json& message) { OnError(message); });
}

DeviceSessionInternal::~DeviceSessionInternal() {
  KVLOGI(kLogTag, "destruct {}, device id:[{}]", "~DeviceSessionInternal", id_);
}

void DeviceSessionInternal::Start() {
  if (state_ != DeviceSessionState::kStopped) {
    KVLOGW(kLogTag, "state_ != kStopped, current state:{}", static_cast<int>(state_));
    return;
  }
  state_ = DeviceSessionState::kRequest;
  nlohmann::json request = {{keys::kDeviceSessionMessagePipeId, messagePipe_->GetPid()}};
  AppendRequestMessage(request);
  if (sendRequest_) sendRequest_(request);
}

void DeviceSessionInternal::Stop() {
  if (state_ != DeviceSessionState::kRequest && state_ != DeviceSessionState::kStarted) {
    KVLOGW(kLogTag, "state_ != kRequest && state_ != kStarted, current state:{}", static_cast<int>(state_));
    return;
  }
  messagePipe_->Send(MessageId::kStop, nlohmann::json());
  EndStarted();
}

void DeviceSessionInternal::Close() {
  KVLOGI(kLogTag, "close device session, device id:[{}]", id_);
  Stop();
  finished_();
}

void DeviceSessionInternal::OnDeviceRemoved() {
  if (state_ == DeviceSessionState::kStopped) return;
  const bool wasRequest = state_ == DeviceSessionState::kRequest;
  errorOccurred_(ErrorCode::kDeviceRemoved);
  if (wasRequest) {
    // The panel never answered; the state stays as it is.
    finished_();
    return;
  }
  EndStarted();
}

// Emits stopped_ when started, then ends the session.
void DeviceSessionInternal::EndStarted() {
  if (state_ == DeviceSessionState::kStarted) stopped_();
  state_ = DeviceSessionState::kStopped;
  finished_();
}

bool DeviceSessionInternal::CheckSeq(uint16_t seq) const { return deviceSessionSeq_ == 0 || seq == deviceSessionSeq_; }

void DeviceSessionInternal::OnRequestReply(const nlohmann::json& reply) {
  if (state_ != DeviceSessionState::kRequest) return;
  int resultType = 0;
  try {
    if (reply.is_object() && reply.contains(keys::kDeviceSessionSeq)) {
      const auto& seq = reply.at(keys::kDeviceSessionSeq);
      const auto value = platform::JsonInteger<uint16_t>(seq);
      if (!value) throw std::out_of_range("deviceSessionSeq is not a 16-bit number");
      deviceSessionSeq_ = *value;
    }
    resultType = platform::GetJsonInteger<int>(reply.at(keys::kResultType));
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "bad message content {}, {}", Dump(reply), e.what());
    return;
  }
  if (resultType != 0) {
    state_ = DeviceSessionState::kStopped;
    errorOccurred_(static_cast<ErrorCode>(resultType));
    finished_();
    return;
  }
  if (!ParseRequestReplyMessage(reply)) {
    state_ = DeviceSessionState::kStopped;
    errorOccurred_(ErrorCode::kProtocolParsingError);
    finished_();
    return;
  }
  state_ = DeviceSessionState::kStarted;
  started_();
}

void DeviceSessionInternal::OnPanelStop() { EndStarted(); }

void DeviceSessionInternal::OnError(const nlohmann::json& message) {
  int code = 0;
  try {
    code = platform::GetJsonInteger<int>(message.at(keys::kErrorCode));
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "bad message content {}, {}", Dump(message), e.what());
    return;
  }
  if (code == 0) return;
  errorOccurred_(static_cast<ErrorCode>(code));
  EndStarted();
}

void DeviceSessionInternal::TickOutputFrameRate(bool processed, uint32_t frameSize) {
  KVLOGT(kLogTag, "{} processed:{}, frame_size:{}", typeText_, processed, frameSize);
  const ProfileNames names = NamesOf(deviceInfo_.type);
  std::lock_guard<std::mutex> lock(statsMutex_);
  if (processed) {
    if (outputCount_ <= 9) KVLOGI(kLogTag, "{} first[{}] frame_size:{}", typeText_, outputCount_, frameSize);
    outputFrameRate_.Tick();
    ++outputCount_;
    if (names.output && Profiling()) tracyplus::profiler::FrameMark(names.output);
  }
  const uint64_t now = Now();
  PrintLogIfTimeUp(now);
  if (lastOutputRateTime_ == 0) {
    lastOutputRateTime_ = now;
    return;
  }
  const int64_t elapsed = static_cast<int64_t>(now - lastOutputRateTime_);
  if (elapsed < timings_.outputRateLogMs) return;
  const int32_t rate = outputFrameRate_.FrameRate();
  if (names.outputFrameRate && Profiling()) tracyplus::profiler::Plot(names.outputFrameRate, static_cast<int64_t>(rate));
  KVLOGT(kLogTag, "{} frame rate, output: {}fps, interval:{}ms", typeText_, rate, elapsed);
  lastOutputRateTime_ = now;
}

void DeviceSessionInternal::TickRecvFrameRate(uint32_t /*frameSize*/) {
  std::lock_guard<std::mutex> lock(statsMutex_);
  recvFrameRate_.Tick();
  PrintLogIfTimeUp(Now());
}

// Under statsMutex_.
void DeviceSessionInternal::PrintLogIfTimeUp(uint64_t now) {
  if (lastSummaryTime_ == 0) {
    lastSummaryTime_ = now;
    return;
  }
  if (static_cast<int64_t>(now - lastSummaryTime_) < timings_.summaryLogMs) return;
  const std::string prefix = fmt::format("{} last {}s", typeText_, 30);
  KVLOGI(kLogTag, "{} frame rate, recv: {}\noutput: {}", prefix, recvFrameRate_.GetHistoryFrameRateString(),
         outputFrameRate_.GetHistoryFrameRateString());
  KVLOGI(kLogTag, "{} frame count:{}, total count:{}", prefix, outputFrameRate_.GetHistoryFrameRateTotal(), outputCount_);
  lastSummaryTime_ = now;
}

void DeviceSessionInternal::TickBitrate(uint32_t frameSize) {
  const ProfileNames names = NamesOf(deviceInfo_.type);
  if (names.recvFrameSize && Profiling()) tracyplus::profiler::Plot(names.recvFrameSize, static_cast<int64_t>(frameSize));
  std::lock_guard<std::mutex> lock(statsMutex_);
  recvBitrate_.Tick(frameSize);
  const uint64_t now = Now();
  if (lastBitrateTime_ == 0) {
    lastBitrateTime_ = now;
    return;
  }
  const int64_t elapsed = static_cast<int64_t>(now - lastBitrateTime_);
  if (elapsed < timings_.bitrateLogMs) return;
  const double kBps = (recvBitrate_.GetSum() * 1000.0 / static_cast<double>(elapsed)) * 0.0009765625;
  const double kbps = 8 * kBps;
  KVLOGT(kLogTag, "{} bitrate: {:.0f}kbps ({:.0f}KB/s, interval:{}ms)", typeText_, kbps, kBps, elapsed);
  lastBitrateTime_ = now;
  if (names.recvBitrate && Profiling()) tracyplus::profiler::Plot(names.recvBitrate, static_cast<int64_t>(kbps));
}

int32_t DeviceSessionInternal::OutputFrameRate() {
  std::lock_guard<std::mutex> lock(statsMutex_);
  return outputFrameRate_.FrameRate();
}

void DeviceSessionInternal::RunInCoreThread(const std::string& tag, std::function<void()> task) const {
  executor_->Exec(tag, [self = this, task = std::move(task)] {
    (void)self;
    task();
  });
}

void DeviceSessionInternal::RunInCallbackThread(const std::string& tag, std::function<void()> task) const {
  executor_->Callback(tag, [self = this, task = std::move(task)] {
    (void)self;
    task();
  });
}

}  // namespace client
}  // namespace byod
}  // namespace vexa
