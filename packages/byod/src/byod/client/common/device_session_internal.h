// The core shared by camera and microphone sessions: the state machine,
// the exchange with the panel over the device's message pipe and the
// per-session statistics.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "byod/client/common/device_session_state.h"
#include "byod/common/average_counter.h"
#include "byod/common/byod_types.h"
#include "byod/common/frame_rate_counter.h"
#include "byod/common/i_device_session_message_pipe.h"
#include "byod/common/observer_base.h"
#include "byod/common/steady_clock.h"
#include "vexa/executor/life.h"

namespace vexa {
namespace v1 {
class Executor;
}  // namespace v1

namespace byod {
namespace client {

// Clock and log periods of the statistics; the defaults are the production values.
struct DeviceSessionTimings {
  MillisClock clock = SteadyMillis;
  int64_t outputRateLogMs = 1000;
  int64_t bitrateLogMs = 1000;
  int64_t summaryLogMs = 30000;
};

class DeviceSessionInternal : public ObserverBase, public vexa::v1::Life {
 public:
  using SendRequest = std::function<void(const nlohmann::json&)>;

  // Must run on the Core unit of the session's executor.
  DeviceSessionInternal(const DeviceInfo& deviceInfo, SendRequest sendRequest,
                        std::shared_ptr<IDeviceSessionMessagePipe> messagePipe,
                        DeviceSessionTimings timings = {});
  ~DeviceSessionInternal() override;

  Signal<> started_;
  Signal<> stopped_;
  // handled, data, timestamp (ms); a slot sets handled when it took the frame.
  Signal<bool&, std::shared_ptr<std::vector<uint8_t>>, uint64_t> dataReceived_;
  Signal<ErrorCode> errorOccurred_;
  Signal<> finished_;

  DeviceId Id() const { return id_; }
  DeviceInfo GetDeviceInfo() const { return deviceInfo_; }
  DeviceSessionState GetState() const { return state_; }

  void Start();
  void Stop();
  void Close();
  void OnDeviceRemoved();
  bool CheckSeq(uint16_t seq) const;

  void TickOutputFrameRate(bool processed, uint32_t frameSize);
  void TickRecvFrameRate(uint32_t frameSize);
  void TickBitrate(uint32_t frameSize);

  // Runs the task on Core and waits; inline on the Core thread.
  void RunInCoreThread(const std::string& tag, std::function<void()> task) const;
  template <typename F, typename R = std::invoke_result_t<std::decay_t<F>&>,
            typename = std::enable_if_t<!std::is_void_v<R>>>
  R RunInCoreThread(const std::string& tag, F&& f) const {
    R result{};
    RunInCoreThread(tag, std::function<void()>([&result, &f] { result = f(); }));
    return result;
  }
  // Queues the task on External and returns at once.
  void RunInCallbackThread(const std::string& tag, std::function<void()> task) const;

 protected:
  virtual void AppendRequestMessage(nlohmann::json& request) = 0;
  virtual bool ParseRequestReplyMessage(const nlohmann::json& reply) = 0;

  // Frames the user took within the last second.
  int32_t OutputFrameRate();
  uint64_t Now() const { return timings_.clock(); }
  uint16_t DeviceSessionSeq() const { return deviceSessionSeq_; }

  vexa::v1::Executor* executor_;
  std::shared_ptr<IDeviceSessionMessagePipe> messagePipe_;

 private:
  void OnRequestReply(const nlohmann::json& reply);
  void OnPanelStop();
  void OnError(const nlohmann::json& message);
  void EndStarted();
  void PrintLogIfTimeUp(uint64_t now);

  DeviceSessionTimings timings_;
  DeviceInfo deviceInfo_;
  DeviceId id_;
  uint16_t deviceSessionSeq_ = 0;
  SendRequest sendRequest_;
  DeviceSessionState state_ = DeviceSessionState::kStopped;
  std::string typeText_;

  // The statistics are reached from Core and, for a camera, the sink thread.
  std::mutex statsMutex_;
  FrameRateCounter outputFrameRate_;
  FrameRateCounter recvFrameRate_;
  uint64_t outputCount_ = 0;
  uint64_t lastSummaryTime_ = 0;
  AverageCounter recvBitrate_;
  uint64_t lastBitrateTime_ = 0;
  uint64_t lastOutputRateTime_ = 0;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
