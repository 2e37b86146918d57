// Arbitrary bytes as a strategy reply, then the upload address it yields (and
// the bytes themselves) through the URL helpers; no look-up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/utils.h"
#include "event_tracking/privacy_security.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string url = tracking::ReadStrategyReply(input);
  for (const std::string* text : {&url, &input}) {
    const std::string origin = tracking::utils::GetOrigin(*text);
    const std::string pathname = tracking::utils::GetPathname(*text);
    if (!origin.empty() && origin.size() + pathname.size() != text->size()) __builtin_trap();
    (void)tracking::utils::GetHost(*text);
    (void)tracking::utils::RemoveProtocolStr(*text);
    (void)tracking::utils::GetProtocol(*text);
  }
  return 0;
}
