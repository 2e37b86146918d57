#include "vexa/protocol/subsession_token_auth_policy.h"

#include "kvlog/log_fmt.h"
#include "vexa/base/error_code.h"
#include "vexa/protocol/session.h"
#include "vexa/protocol/session_manager.h"

namespace vexa {

void SubsessionTokenAuthPolicy::Builder::Config(SessionManager& sessionManager) {
  session_manager_ = &sessionManager;
}

std::unique_ptr<IAuthPolicy> SubsessionTokenAuthPolicy::Builder::BuildForClient(const std::string& uuid) const {
  if (token_.empty()) {
    KVLOGE("VEXA",
           "Subsession token authentication policy is not available, call ConfigSubsessionTokenAuthPolicy first");
    return nullptr;
  }
  return std::make_unique<SubsessionTokenAuthPolicy>(nullptr, uuid, token_);
}

SubsessionTokenAuthPolicy::SubsessionTokenAuthPolicy(SessionManager* sessionManager, std::string uuid,
                                                     std::string token)
    : session_manager_(sessionManager), uuid_(std::move(uuid)), token_(std::move(token)) {}

std::string SubsessionTokenAuthPolicy::Name() { return AuthPolicy::kSubsessionToken; }
std::string SubsessionTokenAuthPolicy::GetName() const { return Name(); }

nlohmann::json SubsessionTokenAuthPolicy::MakeRequest() {
  KVLOGI("VEXA", "Make subsession token request, token = ***");
  return {{"uuid", uuid_}, {"token", token_}};
}

void SubsessionTokenAuthPolicy::HandleRequest(const nlohmann::json& request, ReplyResult result) {
  KVLOGI("VEXA", "Handle subsession token request");
  const auto it = request.is_object() ? request.find("uuid") : request.end();
  if (!request.is_object() || it == request.end() || !it->is_string()) {
    KVLOGE("VEXA", "Subsession token request without a text uuid");
    result(make_error_code(Errc::kIllegalMessage));
    return;
  }
  const std::string id = it->get<std::string>();
  if (!v1::IsSubsessionId(id)) {
    KVLOGI("VEXA", "Not subsession");
    result(make_error_code(Errc::kNoMainSession));
    return;
  }
  const auto token = request.find("token");
  if (token == request.end() || !token->is_string() || token->get_ref<const std::string&>().empty()) {
    KVLOGI("VEXA", "Token is empty");
    result(make_error_code(Errc::kNoSubsessionToken));
    return;
  }
  auto main = session_manager_ != nullptr ? session_manager_->Find(v1::GetMainSessionId(id)) : nullptr;
  if (!main) {
    KVLOGI("VEXA", "No main session found");
    result(make_error_code(Errc::kNoMainSession));
    return;
  }
  const uint32_t number = v1::GetSubSessionNumber(id);
  if (number == 0) {
    KVLOGI("VEXA", "No subsession number found");
    result(make_error_code(Errc::kNoSubsessionNumber));
    return;
  }
  if (!main->VerifySubSessionToken(number, token->get<std::string>())) {
    KVLOGI("VEXA", "Subsession token is wrong");
    result(make_error_code(Errc::kBadSubsessionToken));
    return;
  }
  result(make_error_code(Errc::kOk));
}

bool SubsessionTokenAuthPolicy::NeedWaitWhenHandleRequest() const { return false; }
nlohmann::json SubsessionTokenAuthPolicy::MakeReply() { return nullptr; }
void SubsessionTokenAuthPolicy::HandleReply(const nlohmann::json&, ReplyResult result) {
  result(make_error_code(Errc::kOk));
}
bool SubsessionTokenAuthPolicy::NeedWaitWhenHandleReply() const { return false; }

}  // namespace vexa
