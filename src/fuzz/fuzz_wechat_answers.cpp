// Any bytes as a WeChat QR login page and as a long-poll answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "request/login/wechat_answers.h"
#include "request/mask_secrets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto id = request::wechat_answer::CutQrId(text);
  if (id && id->size() > text.size()) std::abort();
  const auto answer = request::wechat_answer::ParsePoll(text);
  if (answer.code.size() > text.size()) std::abort();
  const int status = request::wechat_answer::StatusOfErrcode(answer.errcode);
  if (status < 0 || status > 5) std::abort();
  (void)request::MaskSecrets(text);
  return 0;
}
