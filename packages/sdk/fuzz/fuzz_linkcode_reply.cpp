// Arbitrary bytes as a link-code information reply and as a token reply:
// the readers end every input as a status and never throw.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "orrin/utils/pincode/code_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const kvs::utils::LinkCodeInfo info = kvs::utils::CodeParser::ParseLinkCodeInfoFromJson(body);
  if (info.status != 0 && info.status != 2 && info.status != 3) std::abort();
  if (info.status != 0 && (!info.meetingCode.empty() || !info.priWispCode.empty() || info.additionalInfo.vexaPort != 0)) {
    std::abort();
  }
  const kvs::utils::CodeParser::TokenReply reply = kvs::utils::CodeParser::ReadTokenReply(body);
  if (reply.error.empty() != (reply.has_token && reply.has_expiry)) std::abort();
  return 0;
}
