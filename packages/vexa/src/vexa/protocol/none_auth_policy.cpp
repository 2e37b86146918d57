#include "vexa/protocol/none_auth_policy.h"

#include "vexa/base/error_code.h"

namespace vexa {

std::unique_ptr<IAuthPolicy> NoneAuthPolicy::Builder::BuildForClient() const {
  return std::make_unique<NoneAuthPolicy>();
}

std::string NoneAuthPolicy::Name() { return AuthPolicy::kNone; }
std::string NoneAuthPolicy::GetName() const { return Name(); }
nlohmann::json NoneAuthPolicy::MakeRequest() { return nullptr; }
void NoneAuthPolicy::HandleRequest(const nlohmann::json&, ReplyResult result) { result(make_error_code(Errc::kOk)); }
bool NoneAuthPolicy::NeedWaitWhenHandleRequest() const { return false; }
nlohmann::json NoneAuthPolicy::MakeReply() { return nullptr; }
void NoneAuthPolicy::HandleReply(const nlohmann::json&, ReplyResult result) { result(make_error_code(Errc::kOk)); }
bool NoneAuthPolicy::NeedWaitWhenHandleReply() const { return false; }

}  // namespace vexa
