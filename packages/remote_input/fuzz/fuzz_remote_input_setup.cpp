// Arbitrary bytes as the panel's setup text and, when they parse, as the
// contents of its start reply and error message, through the session's
// readers.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "remote_input/common/network/error_code.h"
#include "remote_input/server/protocol/server_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const auto info = vexa::ril::ReadSetupText(text);
    (void)info;
  } catch (const std::exception&) {
  }
  const auto content = nlohmann::json::parse(text, nullptr, false);
  if (!content.is_discarded()) {
    try {
      (void)vexa::ril::ReadStartReply(content);
    } catch (const std::exception&) {
    }
    const int code = vexa::ril::ReadErrorCode(content);
    (void)vexa::ril::MakeErrorCode(code).message();
  }
  return 0;
}
