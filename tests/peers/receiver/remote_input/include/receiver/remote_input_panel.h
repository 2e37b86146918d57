// The panel's end of remote input ("remote_input.s", partner
// "remote_input.r") as a transport service: run at the test receiver through
// ServiceAdapter, or held by a client facade. InitSession takes two pids,
// opens its control pipe and, with "udc", its data pipe "input" (crypto
// node with "crypto"), else a UDP socket on 127.0.0.1, and answers
// {"listenPort","ctrlPid","dataPid"} or a raw text; SetupSession reads
// {"data_port"}. It answers start and stop requests as scripted, sends any
// message and any input bytes on demand, and records everything.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexa/protocol/i_service.h"

namespace vexa {
namespace v1 {
class ControlPipe;
class DataPipe;
class Executor;
}  // namespace v1
}  // namespace vexa

namespace testpeer {

class RemoteInputPanel : public vexa::v1::IService {
 public:
  // A control message as the panel received it.
  struct Message {
    uint32_t id = 0;
    nlohmann::json content;
    std::string desc;  // "idDesc"
  };

  explicit RemoteInputPanel(std::vector<std::string> features = {"udc", "crypto", "pen"});
  ~RemoteInputPanel() override;
  RemoteInputPanel(const RemoteInputPanel&) = delete;
  RemoteInputPanel& operator=(const RemoteInputPanel&) = delete;

  std::string GetId() const override { return "remote_input.s"; }
  std::string GetPartnerId() const override { return "remote_input.r"; }
  std::vector<std::string> GetFeatures() const override { return features_; }
  nlohmann::json GetConfigInfo() const override { return nullptr; }
  std::string GetVersionName() const override { return "R.5.25.2-000000"; }
  std::string InitSession(const std::string& sessionId, const vexa::v1::Context& context) override;
  bool SetupSession(const std::string& sessionId, const std::string& config) override;
  void Disconnect(const std::string& sessionId) override;
  void Shutdown() override;

  // Script: the init answer as a raw text instead of the pids; the content
  // of the 100 answering a 0 (nullopt: no answer); whether a 2 gets its 102.
  void SetRawAnswer(std::optional<std::string> text);
  // Merged into the pids' answer last; a null value removes the key.
  void SetAnswerPatch(nlohmann::json patch);
  void SetStartAnswer(std::optional<nlohmann::json> content);
  void SetStopAnswer(bool answer);

  // Any id and content on the control pipe, on its executor's Core unit.
  void Send(uint32_t id, const nlohmann::json& content, const std::string& desc = "");
  // Input bytes: on the data pipe, else by UDP to the Mac's "data_port"
  // (127.0.0.1), else back to where the Mac's traversal bytes came from.
  // False when there is nowhere to send.
  bool SendInput(const std::vector<uint8_t>& bytes);

  std::vector<Message> Messages() const;
  size_t Count(uint32_t id) const;
  bool WaitForMessage(uint32_t id, size_t count = 1,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
  // The Mac's init texts, in order.
  std::vector<std::string> InitTexts() const;
  std::string Answer() const;
  // Datagrams the UDP socket received, in order.
  std::vector<std::vector<uint8_t>> Datagrams() const;
  uint16_t UdpPort() const;
  // The Mac's address its traversal bytes came from; 0 before any.
  uint16_t MacPort() const;
  int Disconnects() const;

  // Input-event packets in the panel's wire format (big-endian).
  static std::vector<uint8_t> MousePacket(uint16_t x, uint16_t y, uint16_t status);
  static std::vector<uint8_t> WheelPacket(int16_t delta);
  static std::vector<uint8_t> TouchPacket(uint32_t id, uint16_t x, uint16_t y, uint8_t status);
  static std::vector<uint8_t> KeyboardPacket(uint16_t code, uint8_t status);
  static std::vector<uint8_t> Concat(const std::vector<std::vector<uint8_t>>& packets);

 private:
  class RecordingConverter;
  class UdpEnd;

  void Record(Message message);
  void OnStartRequest();
  void OnStopRequest();
  void DropPipes();  // Core

  const std::vector<std::string> features_;
  vexa::v1::Executor* executor_ = nullptr;  // set in InitSession
  std::unique_ptr<vexa::v1::ControlPipe> control_pipe_;  // Core
  std::unique_ptr<vexa::v1::DataPipe> data_pipe_;        // Core
  std::unique_ptr<UdpEnd> udp_;

  mutable std::mutex mutex_;
  std::optional<std::string> raw_answer_;
  nlohmann::json answer_patch_ = nlohmann::json::object();
  std::optional<nlohmann::json> start_answer_ = nlohmann::json{{"result", true}};
  bool stop_answer_ = true;
  std::vector<Message> messages_;
  std::vector<std::string> init_texts_;
  std::string answer_;
  uint16_t data_port_ = 0;
  int disconnects_ = 0;
};

}  // namespace testpeer
