#include "vexa/protocol/manual_confirmation_auth_policy.h"

#include <atomic>

#include "kvlog/log_fmt.h"
#include "vexa/base/config.h"
#include "vexa/base/error_code.h"

namespace vexa {
namespace {

constexpr int64_t kDecisionTimeLimit = 60;

}  // namespace

std::unique_ptr<IAuthPolicy> ManualConfirmationAuthPolicy::Builder::BuildForClient() const {
  return std::make_unique<ManualConfirmationAuthPolicy>();
}

ManualConfirmationAuthPolicy::ManualConfirmationAuthPolicy(DecisionRequester requester)
    : requester_(std::move(requester)) {}

ManualConfirmationAuthPolicy::~ManualConfirmationAuthPolicy() = default;

std::string ManualConfirmationAuthPolicy::Name() { return AuthPolicy::kManualConfirmation; }
std::string ManualConfirmationAuthPolicy::GetName() const { return Name(); }

nlohmann::json ManualConfirmationAuthPolicy::MakeRequest() { return {{"username", v1::Config::GetUsername()}}; }

void ManualConfirmationAuthPolicy::HandleRequest(const nlohmann::json& request, ReplyResult result) {
  KVLOGI("VEXA", "Handle manual confirmation request");
  const auto it = request.is_object() ? request.find("username") : request.end();
  if (!request.is_object() || it == request.end() || !it->is_string()) {
    KVLOGE("VEXA", "Manual confirmation request without a text username");
    result(make_error_code(Errc::kIllegalMessage));
    return;
  }
  if (!requester_) {
    KVLOGE("VEXA", "Manual confirmation has no decision requester");
    result(make_error_code(Errc::kUnsupportedAuthPolicy));
    return;
  }
  // The decision counts once; later calls are ignored.
  auto decided = std::make_shared<std::atomic<bool>>(false);
  requester_(it->get<std::string>(), kDecisionTimeLimit, Guard([result, decided](bool accept) {
               if (decided->exchange(true)) return;
               KVLOGI("VEXA", "Manual confirmation result: {}", accept);
               result(make_error_code(accept ? Errc::kOk : Errc::kDeniedByUser));
             }));
}

bool ManualConfirmationAuthPolicy::NeedWaitWhenHandleRequest() const { return true; }
nlohmann::json ManualConfirmationAuthPolicy::MakeReply() { return nullptr; }
void ManualConfirmationAuthPolicy::HandleReply(const nlohmann::json&, ReplyResult result) {
  result(make_error_code(Errc::kOk));
}
bool ManualConfirmationAuthPolicy::NeedWaitWhenHandleReply() const { return false; }

}  // namespace vexa
