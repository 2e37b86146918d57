// The transport's authentication policies: which are enabled, how each is
// configured, and building them by name for the connecting side.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "vexa/protocol/auth_policy.h"
#include "vexa/protocol/dynamic_pin_code_auth_policy.h"
#include "vexa/protocol/manual_confirmation_auth_policy.h"
#include "vexa/protocol/none_auth_policy.h"
#include "vexa/protocol/subsession_token_auth_policy.h"
#include "vexa/protocol/verification_code_auth_policy.h"

namespace vexa {

class SessionManager;

class SecurityManager {
 public:
  SecurityManager();
  ~SecurityManager();

  void ConfigDynamicPinCodeAuthPolicy(const std::string& code);
  void ConfigSubsessionTokenAuthPolicy(SessionManager& sessionManager);
  void ConfigVerificationCodeAuthPolicy(VerificationCodeRequester requester);
  // "none" cannot be changed; unknown names are refused.
  void SetAuthPolicyEnabled(const std::string& name, bool enable);
  // Enabled names in offer order.
  std::vector<std::string> GetAuthPolicies() const;
  // The policy the peer chose, for the connecting side; empty when it cannot
  // be built or, while "verification_code" is enabled, was not enabled.
  std::unique_ptr<IAuthPolicy> CreateAuthPolicyForClient(const std::string& name, const std::string& uuid);

 private:
  std::set<std::string> enabled_;
  NoneAuthPolicy::Builder none_builder_;
  DynamicPinCodeAuthPolicy::Builder pin_code_builder_;
  SubsessionTokenAuthPolicy::Builder subsession_builder_;
  VerificationCodeAuthPolicy::Builder verification_builder_;
  ManualConfirmationAuthPolicy::Builder confirmation_builder_;
};

}  // namespace vexa
