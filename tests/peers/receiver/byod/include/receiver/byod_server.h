// The panel's BYOD service ("byod.server") for tests: answers the client's
// launch with its control pipe, codecs, clock-probe server and data pipes;
// answers the device-list query and start requests; streams the given camera
// access units (30 a second) and microphone packets (every 20 ms) of started
// devices, stamped with its own clock (steady ms + the probe's offset); and
// records every message with the pid it came on. Tests make it send any id
// on any pid.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "receiver/byod_stream_sender.h"
#include "receiver/clock_probe_responder.h"
#include "receiver/receiver_service.h"

namespace vexa {
namespace v1 {
class ControlPipe;
class Executor;
}  // namespace v1
}  // namespace vexa

namespace testpeer {

class ByodServer : public ReceiverService {
 public:
  struct Message {
    uint32_t pid = 0;
    uint32_t id = 0;
    nlohmann::json content;
  };

  // The clock offset of the probe responder and of the stream's stamps.
  static constexpr int64_t kClockOffset = 4000;

  explicit ByodServer(std::vector<std::string> words = {"crypto", "device_session_message_pipe", "mic",
                                                        "stream_split", "udc"});
  ~ByodServer() override;

  std::string GetId() const override { return "byod.server"; }
  std::string GetPartnerId() const override { return "byod.client"; }
  std::vector<std::string> GetFeatures() const override { return words_; }
  std::string Launch(const std::string& sessionId, const vexa::v1::Context& context,
                     const std::string& text) override;
  void Stop(const std::string& sessionId) override;

  // Drops the pipes on the receiver's executor; call before the receiver goes.
  void Release();

  // Set before the launch.
  void SetSetupPatch(nlohmann::json patch);       // merged last; null removes a key
  void SetSetupRaw(std::optional<std::string> raw);  // replaces the answer
  void SetDataStreams(bool camera, bool mic);       // which data keys to offer
  // Device list and "devicesCapabilities" of the answer to 1 (null: left out).
  void SetDevices(nlohmann::json deviceList, nlohmann::json capabilities);
  // Reply to a start of the device; null: silence.
  void SetStartReply(uint64_t deviceId, nlohmann::json reply);
  void SetCameraUnits(std::vector<std::vector<uint8_t>> units);
  void SetMicPackets(std::vector<std::vector<uint8_t>> packets);

  // Sends on the session control pipe (pid 0) or a device session's pid.
  void Send(uint32_t pid, uint32_t id, const nlohmann::json& content);
  uint32_t ControlPid() const;
  std::string LaunchText() const;
  std::vector<Message> Messages() const;
  std::vector<Message> MessagesOf(uint32_t id) const;
  bool WaitForMessage(uint32_t id, size_t count = 1,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
  // Send stamps of the streamed units and packets, per device, in order.
  std::vector<uint64_t> SentStamps(uint64_t deviceId) const;
  ClockProbeResponder& Responder() { return responder_; }
  ByodStreamSender& Sender() { return sender_; }
  static uint64_t Clock();

 private:
  struct Started {
    uint16_t seq = 0;
    bool camera = true;
    size_t next = 0;
  };
  void Register(const std::shared_ptr<vexa::v1::ControlPipe>& pipe);  // receiver Core
  void OnMessage(uint32_t pid, uint32_t id, const nlohmann::json& content);  // receiver Core
  std::shared_ptr<vexa::v1::ControlPipe> PipeFor(uint32_t pid);  // receiver Core
  void StreamLoop();

  const std::vector<std::string> words_;
  ClockProbeResponder responder_;
  ByodStreamSender sender_;
  vexa::v1::Context context_;
  vexa::v1::Executor* executor_ = nullptr;
  // Receiver Core only.
  std::shared_ptr<vexa::v1::ControlPipe> control_;
  std::map<uint32_t, std::shared_ptr<vexa::v1::ControlPipe>> device_pipes_;

  mutable std::mutex mutex_;
  nlohmann::json patch_ = nlohmann::json::object();
  std::optional<std::string> raw_;
  bool camera_stream_ = true;
  bool mic_stream_ = true;
  nlohmann::json device_list_;
  nlohmann::json capabilities_;
  std::map<uint64_t, nlohmann::json> start_replies_;
  std::vector<std::vector<uint8_t>> camera_units_;
  std::vector<std::vector<uint8_t>> mic_packets_;
  std::map<uint64_t, Started> started_;
  std::map<uint32_t, uint64_t> device_of_pid_;
  std::map<uint64_t, std::vector<uint64_t>> sent_stamps_;
  std::vector<Message> messages_;
  std::string launch_text_;
  uint32_t control_pid_ = 0;
  std::atomic<bool> stop_{false};
  std::thread streamer_;
};

}  // namespace testpeer
