// The receiver's "device_control.server", scripted as a panel: at launch it
// opens a control pipe per offered kind and answers the setup text (or a raw
// text of the test's); it answers the controllers' requests in the trace
// envelope from its state, records every message per kind, sends
// notifications on demand, and serves levels and screenshots on the data
// pipes the client names.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "receiver/receiver_service.h"
#include "vexa/context/context.h"

namespace vexa {
namespace v1 {
class BasePipe;
class ControlPipe;
class Executor;
}  // namespace v1
}  // namespace vexa

namespace testpeer {

class DeviceControlPanel : public ReceiverService {
 public:
  // One message the panel got on a kind's control pipe.
  struct Message {
    uint32_t id = 0;
    nlohmann::json content;  // the envelope for requests
  };

  DeviceControlPanel();
  ~DeviceControlPanel() override;

  std::string GetId() const override { return "device_control.server"; }
  std::string GetPartnerId() const override { return "device_control.client"; }
  std::string Launch(const std::string& sessionId, const vexa::v1::Context& context,
                     const std::string& text) override;
  void Stop(const std::string& sessionId) override;

  // Before the launch. A kind offered with a feature list (null: the entry
  // has no "featureList"); kinds "mic", "speaker", "camera", "misc", "udi".
  void Offer(const std::string& kind, nlohmann::json featureList = nullptr);
  // The setup answer as given, instead of the one built from the offers.
  void SetRawSetup(std::string text);

  // State the requests are answered from.
  void SetMics(nlohmann::json infos);
  void SetSpeakers(nlohmann::json infos);
  void SetCamera(nlohmann::json info, nlohmann::json modes, int mode, nlohmann::json presets, bool preview);
  // "errorCode" of every set reply.
  void SetErrorCode(int code);
  // Requests of the id on the kind's pipe go unanswered.
  void Stall(const std::string& kind, uint32_t id);
  // Requests of the id are answered with this content instead.
  void AnswerWith(const std::string& kind, uint32_t id, nlohmann::json content);
  // What a screenshot request is answered with on its data pipe.
  void SetScreenShot(std::vector<uint8_t> payload);

  // Not on the receiver's thread; false without a session or pipe.
  bool Notify(const std::string& kind, uint32_t id, const nlohmann::json& content);
  // A level text on the pipe of the latest level check.
  bool SendLevel(const std::string& text);

  std::vector<Message> Received(const std::string& kind) const;
  std::vector<std::string> LaunchTexts() const;
  // The setup answers sent, in order.
  std::vector<std::string> Setups() const;
  // Names and pids of the data pipes opened, in order.
  std::vector<std::pair<std::string, uint32_t>> DataPipes() const;
  bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
  bool WaitReceived(const std::string& kind, uint32_t id, size_t count = 1) const;

 private:
  // Receiver's Core.
  void OnMessage(const std::string& sessionId, const std::string& kind, uint32_t id, const nlohmann::json& content);
  std::optional<nlohmann::json> AnswerOf(const std::string& kind, uint32_t id);
  std::unique_ptr<vexa::v1::BasePipe> OpenData(const std::string& sessionId, uint32_t pid, const std::string& name);

  mutable std::mutex mutex_;
  std::map<std::string, nlohmann::json> offers_;
  std::optional<std::string> raw_setup_;
  nlohmann::json mics_ = nlohmann::json::array();
  nlohmann::json speakers_ = nlohmann::json::array();
  nlohmann::json camera_info_ = {{"id", "cam"}, {"name", "Panel camera"}, {"enable", 1}};
  nlohmann::json modes_ = {1, 2};
  int mode_ = 1;
  nlohmann::json presets_ = nlohmann::json::array();
  bool preview_ = false;
  int error_code_ = 0;
  std::set<std::pair<std::string, uint32_t>> stalled_;
  std::map<std::pair<std::string, uint32_t>, nlohmann::json> answers_;
  std::vector<uint8_t> screenshot_;
  std::map<std::string, std::vector<Message>> received_;
  std::vector<std::string> texts_;
  std::vector<std::string> setups_;
  std::vector<std::pair<std::string, uint32_t>> data_pipes_;
  vexa::v1::Executor* executor_ = nullptr;
  std::string session_;

  // Receiver's Core only.
  std::map<std::string, vexa::v1::Context> contexts_;
  std::map<std::string, std::unique_ptr<vexa::v1::ControlPipe>> pipes_;
  std::unique_ptr<vexa::v1::BasePipe> level_pipe_;
  std::vector<std::unique_ptr<vexa::v1::BasePipe>> shot_pipes_;
};

}  // namespace testpeer
