// The receiver's "code_verify.server": sends a set-up text naming its
// control pipe, "shows" a code on each apply (message 2, the code encrypted
// with the session cipher in Base64), judges each check (message 4, or 10
// for an operation of type 2) and records every text it reads.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "receiver/receiver_service.h"
#include "vexa/context/context.h"

namespace vexa {
namespace v1 {
class ControlPipe;
class Executor;
}  // namespace v1
}  // namespace vexa

namespace testpeer {

class CodeVerifyPanel : public ReceiverService {
 public:
  struct Message {
    std::string session;
    std::string text;
    nlohmann::json json;
    std::string code;  // a check's code, decrypted
  };

  CodeVerifyPanel();
  ~CodeVerifyPanel() override;

  std::string GetId() const override { return "code_verify.server"; }
  std::string GetPartnerId() const override { return "code_verify.client"; }
  std::string Launch(const std::string& sessionId, const vexa::v1::Context& context,
                     const std::string& text) override;
  void Stop(const std::string& sessionId) override;

  // The set-up text: these members plus "ctrlPid" (unless withPid is false).
  void SetSetup(nlohmann::json setup, bool withPid = true);
  // The set-up text exactly, with no control pipe opened.
  void SetRawSetup(std::string text);
  void SetCode(std::string code);
  // Off: applies and checks are recorded but not answered.
  void SetAnswering(bool on);

  // Sends a message now ("id" and members); false without a pipe. Not on the
  // receiver's thread.
  bool Send(const std::string& sessionId, const nlohmann::json& message);
  // The code encrypted as message 2 carries it.
  std::string Seal(const std::string& sessionId, const std::string& code);

  std::vector<Message> Messages() const;
  std::vector<std::string> LaunchTexts() const;
  uint32_t LastNumber() const;
  bool WaitForMessages(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

 private:
  // Receiver's Core.
  void OnMessage(const std::string& sessionId, uint32_t id, const nlohmann::json& message, const std::string& text);
  void SendOnCore(const std::string& sessionId, const nlohmann::json& message);
  std::string SealOnCore(const std::string& sessionId, const std::string& code);
  std::string OpenOnCore(const std::string& sessionId, const std::string& text);
  template <typename F>
  auto OnCore(const char* tag, F&& f);

  mutable std::mutex mutex_;
  std::vector<Message> messages_;
  std::vector<std::string> texts_;
  nlohmann::json setup_;
  bool with_pid_ = true;
  std::optional<std::string> raw_;
  std::string code_ = "482913";
  bool answering_ = true;
  uint32_t last_number_ = 0;
  std::string last_operation_;
  vexa::v1::Executor* executor_ = nullptr;

  // Receiver's Core only.
  std::map<std::string, vexa::v1::Context> contexts_;
  std::map<std::string, std::unique_ptr<vexa::v1::ControlPipe>> pipes_;
};

}  // namespace testpeer
