#include "vexa/protocol/security_manager.h"

#include "kvlog/log_fmt.h"

namespace vexa {

SecurityManager::SecurityManager() = default;
SecurityManager::~SecurityManager() = default;

void SecurityManager::ConfigDynamicPinCodeAuthPolicy(const std::string& code) { pin_code_builder_.Config(code); }

void SecurityManager::ConfigSubsessionTokenAuthPolicy(SessionManager& sessionManager) {
  subsession_builder_.Config(sessionManager);
}

void SecurityManager::ConfigVerificationCodeAuthPolicy(VerificationCodeRequester requester) {
  verification_builder_.Config(std::move(requester));
}

void SecurityManager::SetAuthPolicyEnabled(const std::string& name, bool enable) {
  if (name == AuthPolicy::kNone) {
    KVLOGW("VEXA", "None authentication policy is not allowed to disable");
    return;
  }
  if (name != AuthPolicy::kVerificationCode && name != AuthPolicy::kDynamicPinCode &&
      name != AuthPolicy::kSubsessionToken && name != AuthPolicy::kManualConfirmation) {
    KVLOGE("VEXA", "Unknown authentication policy: {}", name);
    return;
  }
  if (enable) {
    enabled_.insert(name);
  } else {
    enabled_.erase(name);
  }
}

std::vector<std::string> SecurityManager::GetAuthPolicies() const {
  std::vector<std::string> names;
  for (const char* name : {AuthPolicy::kSubsessionToken, AuthPolicy::kManualConfirmation,
                           AuthPolicy::kVerificationCode, AuthPolicy::kDynamicPinCode}) {
    if (enabled_.count(name) != 0) names.emplace_back(name);
  }
  return names;
}

std::unique_ptr<IAuthPolicy> SecurityManager::CreateAuthPolicyForClient(const std::string& name,
                                                                        const std::string& uuid) {
  KVLOGI("VEXA", "Create auth policy for client: {}", name);
  // With safe mode on, the peer may not pick a policy that skips the user's
  // check.
  if (enabled_.count(AuthPolicy::kVerificationCode) != 0 && enabled_.count(name) == 0) {
    KVLOGE("VEXA", "Auth policy {} is not enabled while verification code is required", name);
    return nullptr;
  }
  if (name == AuthPolicy::kNone) return none_builder_.BuildForClient();
  if (name == AuthPolicy::kSubsessionToken) return subsession_builder_.BuildForClient(uuid);
  if (name == AuthPolicy::kVerificationCode) return verification_builder_.BuildForClient();
  if (name == AuthPolicy::kDynamicPinCode) return pin_code_builder_.BuildForClient();
  if (name == AuthPolicy::kManualConfirmation) return confirmation_builder_.BuildForClient();
  return nullptr;
}

}  // namespace vexa
