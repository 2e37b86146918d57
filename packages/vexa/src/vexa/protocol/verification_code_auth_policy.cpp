#include "vexa/protocol/verification_code_auth_policy.h"

#include <openssl/evp.h>

#include "kvlog/log_fmt.h"
#include "vexa/base/config.h"
#include "vexa/base/error_code.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace {

constexpr char kHandleReplyTag[] =
    "virtual void vexa::VerificationCodeAuthPolicy::HandleReply(const nlohmann::json &, IAuthPolicy::ReplyResult)";

}  // namespace

std::string Sha256Sum(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
    KVLOGE("VEXA", "SHA-256 failed");
    return {};
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(2 * size);
  for (unsigned int i = 0; i < size; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0x0f]);
  }
  return out;
}

VerificationCodeAuthPolicy::Builder::Builder() : engine_(std::random_device()()) {}

void VerificationCodeAuthPolicy::Builder::Config(VerificationCodeRequester requester) {
  requester_ = std::move(requester);
}

std::unique_ptr<IAuthPolicy> VerificationCodeAuthPolicy::Builder::BuildForClient() const {
  if (!requester_) {
    KVLOGE("VEXA",
           "Verification code authentication policy is not available, call ConfigVerificationCodeAuthPolicy first");
    return nullptr;
  }
  return std::make_unique<VerificationCodeAuthPolicy>(std::string(), requester_);
}

std::unique_ptr<VerificationCodeAuthPolicy> VerificationCodeAuthPolicy::Builder::Build(int& code) {
  code = distribution_(engine_);
  return std::make_unique<VerificationCodeAuthPolicy>(Digest(code), VerificationCodeRequester());
}

VerificationCodeAuthPolicy::VerificationCodeAuthPolicy(std::string code, VerificationCodeRequester requester)
    : code_(std::move(code)), requester_(std::move(requester)) {}

VerificationCodeAuthPolicy::~VerificationCodeAuthPolicy() { timer_.Cancel(); }

std::string VerificationCodeAuthPolicy::Digest(int code) {
  return Sha256Sum(v1::Config::GetFirstSalt() + std::to_string(code) + v1::Config::GetSecondSalt());
}

std::string VerificationCodeAuthPolicy::Name() { return AuthPolicy::kVerificationCode; }
std::string VerificationCodeAuthPolicy::GetName() const { return Name(); }
nlohmann::json VerificationCodeAuthPolicy::MakeRequest() { return nullptr; }

void VerificationCodeAuthPolicy::HandleRequest(const nlohmann::json&, ReplyResult result) {
  result(make_error_code(Errc::kOk));
}

bool VerificationCodeAuthPolicy::NeedWaitWhenHandleRequest() const { return false; }

nlohmann::json VerificationCodeAuthPolicy::MakeReply() {
  KVLOGI("VEXA", "Make verification code reply, code = ***");
  return {{"code", code_}};
}

void VerificationCodeAuthPolicy::HandleReply(const nlohmann::json& reply, ReplyResult result) {
  KVLOGI("VEXA", "Handle verification code reply");
  const auto it = reply.is_object() ? reply.find("code") : reply.end();
  if (!reply.is_object() || it == reply.end() || !it->is_string()) {
    KVLOGE("VEXA", "Verification code reply without a text code");
    result(make_error_code(Errc::kIllegalMessage));
    return;
  }
  code_ = it->get<std::string>();
  v1::Executor* executor = v1::Executor::Current();
  if (executor == nullptr) {
    KVLOGE("VEXA", "Verification code reply handled outside the executor");
    result(make_error_code(Errc::kUnknownError));
    return;
  }
  timer_.Cancel();
  timer_ = executor->Delay(kHandleReplyTag, this, v1::Config::GetVerificationCodeTimeout(),
                           [result] { result(make_error_code(Errc::kSafeModeCodeTimeout)); });
  if (requester_) {
    requester_(Guard<bool>([this, result](int code) { return Check(code, result); }));
  }
}

bool VerificationCodeAuthPolicy::NeedWaitWhenHandleReply() const { return true; }

bool VerificationCodeAuthPolicy::Check(int code, const ReplyResult& result) {
  const std::string digest = Digest(code);
  KVLOGI("VEXA", "code: ***, hash code: ***");
  if (digest.empty() || digest != code_) {
    KVLOGI("VEXA", "Wrong verification code, input = ***, wanted = ***");
    return false;
  }
  if (timer_.Cancel()) {
    result(make_error_code(Errc::kOk));
    return true;
  }
  KVLOGW("VEXA", "verification code is timeout");
  return false;
}

}  // namespace vexa
