// One way of authenticating a connection. The connecting side sends
// MakeRequest and handles the accepting side's reply; the accepting side
// handles the request and answers with MakeReply. Each completion callable
// is called at most once, with Errc 0 on success.
#pragma once

#include <functional>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

class IAuthPolicy {
 public:
  using ReplyResult = std::function<void(std::error_code)>;

  virtual ~IAuthPolicy() = default;
  virtual std::string GetName() const = 0;
  virtual nlohmann::json MakeRequest() = 0;
  virtual void HandleRequest(const nlohmann::json& request, ReplyResult result) = 0;
  // Handling the request involves a person on the accepting side.
  virtual bool NeedWaitWhenHandleRequest() const = 0;
  virtual nlohmann::json MakeReply() = 0;
  virtual void HandleReply(const nlohmann::json& reply, ReplyResult result) = 0;
  // Handling the reply involves a person on the connecting side.
  virtual bool NeedWaitWhenHandleReply() const = 0;
};

namespace vexa {
namespace AuthPolicy {

inline constexpr const char kNone[] = "none";
inline constexpr const char kSubsessionToken[] = "subsession_token";
inline constexpr const char kVerificationCode[] = "verification_code";
inline constexpr const char kDynamicPinCode[] = "dynamic_pin_code";
inline constexpr const char kManualConfirmation[] = "manual_confirmation";

}  // namespace AuthPolicy
}  // namespace vexa
