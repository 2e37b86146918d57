// No authentication: both sides accept at once.
#pragma once

#include <memory>
#include <string>

#include "vexa/protocol/auth_policy.h"

namespace vexa {

class NoneAuthPolicy : public IAuthPolicy {
 public:
  class Builder {
   public:
    std::unique_ptr<IAuthPolicy> BuildForClient() const;
  };

  static std::string Name();
  std::string GetName() const override;
  nlohmann::json MakeRequest() override;
  void HandleRequest(const nlohmann::json& request, ReplyResult result) override;
  bool NeedWaitWhenHandleRequest() const override;
  nlohmann::json MakeReply() override;
  void HandleReply(const nlohmann::json& reply, ReplyResult result) override;
  bool NeedWaitWhenHandleReply() const override;
};

}  // namespace vexa
