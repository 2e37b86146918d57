// The client side of code verification: asks the receiver which operations
// need a code, has it show one, checks and sends the code the user typed,
// and reports the receiver's verdict through a listener on the executor's
// External unit. One object serves every session, keyed by session id.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexa/protocol/i_service.h"
#include "vexa/protocol/vexa.h"

namespace vexa {
namespace v1 {
class Executor;
}  // namespace v1

namespace verify {

inline constexpr char kVersionName[] = "R.1.9.1-74e8d8";

enum VerifyType : uint32_t {
  kNone = 0,
  kCode = 1,
  kDouble = 2,
  kUnknown = 255,
};

const char* ToString(VerifyType type);

struct ClientSession;
class CodeVerifyClient;

namespace testing {
// Runs one received control text through the message handlers of a session,
// as its control pipe would; also for a session whose set-up found no pipe.
void Dispatch(CodeVerifyClient& client, const SessionId& id, const std::string& text);
}  // namespace testing

class CodeVerifyClient : public v1::IService {
 public:
  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnChecked(const SessionId& id, bool passed) = 0;
    virtual void OnTimeout(const SessionId& id) = 0;
  };

  static std::string Id() { return "code_verify.client"; }

  explicit CodeVerifyClient(std::shared_ptr<v1::Executor> executor);
  ~CodeVerifyClient() override;
  CodeVerifyClient(const CodeVerifyClient&) = delete;
  CodeVerifyClient& operator=(const CodeVerifyClient&) = delete;

  std::string GetId() const override;
  std::string GetPartnerId() const override;
  std::vector<std::string> GetFeatures() const override;
  nlohmann::json GetConfigInfo() const override;
  std::string GetVersionName() const override;
  std::string InitSession(const SessionId& id, const v1::Context& context) override;
  bool SetupSession(const SessionId& id, const std::string& config) override;
  void Disconnect(const SessionId& id) override;
  void Shutdown() override;

  // The listener must not be empty.
  void SetListener(std::shared_ptr<IListener> listener);
  VerifyType GetVerifyType(const SessionId& id, const std::string& operation);
  // True when the request went out.
  bool Apply(const SessionId& id, const std::string& operation);
  void Abandon(const SessionId& id);
  uint8_t GetCodeVerifyLength(const SessionId& id);
  // The verdict comes through OnChecked.
  void CheckCodeVerify(const SessionId& id, const std::string& code);

  class CodeVerifyClientImpl;

 private:
  friend void testing::Dispatch(CodeVerifyClient& client, const SessionId& id, const std::string& text);

  std::shared_ptr<v1::Executor> executor_;
  std::unique_ptr<CodeVerifyClientImpl> impl_;
};

}  // namespace verify
}  // namespace vexa
