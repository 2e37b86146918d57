// The accepting side's user decides whether the connection may go on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "vexa/executor/life.h"
#include "vexa/protocol/auth_policy.h"

namespace vexa {

class ManualConfirmationAuthPolicy : public IAuthPolicy, public v1::Life {
 public:
  // (user name, time limit, decision).
  using DecisionRequester = std::function<void(const std::string&, int64_t, std::function<void(bool)>)>;

  class Builder {
   public:
    std::unique_ptr<IAuthPolicy> BuildForClient() const;
  };

  explicit ManualConfirmationAuthPolicy(DecisionRequester requester = {});
  ~ManualConfirmationAuthPolicy() override;

  static std::string Name();
  std::string GetName() const override;
  nlohmann::json MakeRequest() override;
  // Asks the requester; a decision after this policy is gone does nothing.
  void HandleRequest(const nlohmann::json& request, ReplyResult result) override;
  bool NeedWaitWhenHandleRequest() const override;
  nlohmann::json MakeReply() override;
  void HandleReply(const nlohmann::json& reply, ReplyResult result) override;
  bool NeedWaitWhenHandleReply() const override;

 private:
  DecisionRequester requester_;
};

}  // namespace vexa
