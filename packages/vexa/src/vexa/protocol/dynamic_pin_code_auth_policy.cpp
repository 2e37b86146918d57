#include "vexa/protocol/dynamic_pin_code_auth_policy.h"

#include "kvlog/log_fmt.h"
#include "vexa/base/config.h"
#include "vexa/base/error_code.h"

namespace vexa {

void DynamicPinCodeAuthPolicy::Builder::Config(const std::string& code) { code_ = code; }

std::unique_ptr<IAuthPolicy> DynamicPinCodeAuthPolicy::Builder::Build() const {
  if (code_.empty()) {
    KVLOGE("VEXA",
           "Dynamic pin code authentication policy is not available, call ConfigDynamicPinCodeAuthPolicy first");
    return nullptr;
  }
  return std::make_unique<DynamicPinCodeAuthPolicy>(code_);
}

std::unique_ptr<IAuthPolicy> DynamicPinCodeAuthPolicy::Builder::BuildForClient() const { return Build(); }

DynamicPinCodeAuthPolicy::DynamicPinCodeAuthPolicy(std::string code) : code_(std::move(code)) {}

std::string DynamicPinCodeAuthPolicy::Name() { return AuthPolicy::kDynamicPinCode; }
std::string DynamicPinCodeAuthPolicy::GetName() const { return Name(); }

nlohmann::json DynamicPinCodeAuthPolicy::MakeRequest() {
  KVLOGI("VEXA", "Make dynamic pin code request, code = ***");
  return {{"code", code_}};
}

void DynamicPinCodeAuthPolicy::HandleRequest(const nlohmann::json& request, ReplyResult result) {
  const auto it = request.is_object() ? request.find("code") : request.end();
  if (request.is_object() && it != request.end() && !it->is_string()) {
    KVLOGE("VEXA", "Dynamic pin code request with a code that is not a text");
    result(make_error_code(Errc::kIllegalMessage));
    return;
  }
  const bool present = request.is_object() && it != request.end();
  KVLOGI("VEXA", "Handle dynamic pin code  request, code = {}", present ? "***" : "(none)");
  if (!present) {
    result(make_error_code(Errc::kAuthKeyWrong));
    return;
  }
  const std::string& received = it->get_ref<const std::string&>();
  // An empty master code setting means there is none.
  const std::string master = v1::Config::GetMasterAuthKey();
  const bool accepted =
      received == code_ || (!master.empty() && (code_ == master || received == master));
  result(make_error_code(accepted ? Errc::kOk : Errc::kAuthKeyWrong));
}

bool DynamicPinCodeAuthPolicy::NeedWaitWhenHandleRequest() const { return false; }
nlohmann::json DynamicPinCodeAuthPolicy::MakeReply() { return nullptr; }
void DynamicPinCodeAuthPolicy::HandleReply(const nlohmann::json&, ReplyResult result) {
  result(make_error_code(Errc::kOk));
}
bool DynamicPinCodeAuthPolicy::NeedWaitWhenHandleReply() const { return false; }

}  // namespace vexa
