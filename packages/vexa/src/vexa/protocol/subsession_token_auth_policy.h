// Opens a sub-session of an established session: the request carries the
// claimed id and a token that the main session issued.
#pragma once

#include <memory>
#include <string>

#include "vexa/protocol/auth_policy.h"

namespace vexa {

class SessionManager;

class SubsessionTokenAuthPolicy : public IAuthPolicy {
 public:
  class Builder {
   public:
    void Config(SessionManager& sessionManager);
    // Nothing, with an error line, while there is no token.
    std::unique_ptr<IAuthPolicy> BuildForClient(const std::string& uuid) const;

   private:
    SessionManager* session_manager_ = nullptr;
    std::string token_;
  };

  SubsessionTokenAuthPolicy(SessionManager* sessionManager, std::string uuid, std::string token);

  static std::string Name();
  std::string GetName() const override;
  nlohmann::json MakeRequest() override;
  void HandleRequest(const nlohmann::json& request, ReplyResult result) override;
  bool NeedWaitWhenHandleRequest() const override;
  nlohmann::json MakeReply() override;
  void HandleReply(const nlohmann::json& reply, ReplyResult result) override;
  bool NeedWaitWhenHandleReply() const override;

 private:
  SessionManager* session_manager_;
  std::string uuid_;
  std::string token_;
};

}  // namespace vexa
