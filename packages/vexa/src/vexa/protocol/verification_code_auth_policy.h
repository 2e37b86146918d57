// Safe mode: the accepting side shows a number and replies with a salted
// digest of it; the connecting side's user types the number, and only a
// matching entry within the time limit lets the connection go on.
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "vexa/executor/life.h"
#include "vexa/executor/timer.h"
#include "vexa/protocol/auth_policy.h"

namespace vexa {

// Takes the code the user typed; true when it matches.
using VerificationCodeChecker = std::function<bool(int)>;
using VerificationCodeRequester = std::function<void(VerificationCodeChecker)>;

// SHA-256 of the text as 64 upper-case hexadecimal digits.
std::string Sha256Sum(const std::string& text);

class VerificationCodeAuthPolicy : public IAuthPolicy, public v1::Life {
 public:
  class Builder {
   public:
    Builder();
    void Config(VerificationCodeRequester requester);
    // Nothing, with an error line, while no requester is configured.
    std::unique_ptr<IAuthPolicy> BuildForClient() const;
    // Accepting side: draws a code in 1 to 9999 for display and returns a
    // policy that replies with its digest.
    std::unique_ptr<VerificationCodeAuthPolicy> Build(int& code);

   private:
    VerificationCodeRequester requester_;
    std::mt19937 engine_;
    std::uniform_int_distribution<int> distribution_{1, 9999};
  };

  VerificationCodeAuthPolicy(std::string code, VerificationCodeRequester requester);
  ~VerificationCodeAuthPolicy() override;

  // Digest of a code over the two key-agreement salts of the settings.
  static std::string Digest(int code);

  static std::string Name();
  std::string GetName() const override;
  nlohmann::json MakeRequest() override;
  void HandleRequest(const nlohmann::json& request, ReplyResult result) override;
  bool NeedWaitWhenHandleRequest() const override;
  nlohmann::json MakeReply() override;
  // Starts the time-out (a setting) on the calling executor and hands the
  // requester a checker; the result is given once, 0 or -17.
  void HandleReply(const nlohmann::json& reply, ReplyResult result) override;
  bool NeedWaitWhenHandleReply() const override;

 private:
  bool Check(int code, const ReplyResult& result);

  std::string code_;
  VerificationCodeRequester requester_;
  v1::Timer timer_;
};

}  // namespace vexa
