// The pin code shown by the receiver, typed by the user and sent in the
// request; the accepting side compares it with its own.
#pragma once

#include <memory>
#include <string>

#include "vexa/protocol/auth_policy.h"

namespace vexa {

class DynamicPinCodeAuthPolicy : public IAuthPolicy {
 public:
  class Builder {
   public:
    void Config(const std::string& code);
    // Nothing, with an error line, while no code is configured.
    std::unique_ptr<IAuthPolicy> Build() const;
    std::unique_ptr<IAuthPolicy> BuildForClient() const;

   private:
    std::string code_;
  };

  explicit DynamicPinCodeAuthPolicy(std::string code);

  static std::string Name();
  std::string GetName() const override;
  nlohmann::json MakeRequest() override;
  // Accepts the configured code or the master code (a setting); a request
  // without a code is refused.
  void HandleRequest(const nlohmann::json& request, ReplyResult result) override;
  bool NeedWaitWhenHandleRequest() const override;
  nlohmann::json MakeReply() override;
  void HandleReply(const nlohmann::json& reply, ReplyResult result) override;
  bool NeedWaitWhenHandleReply() const override;

 private:
  std::string code_;
};

}  // namespace vexa
