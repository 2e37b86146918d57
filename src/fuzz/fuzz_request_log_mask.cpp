// Any bytes through the log masking of credentials.
#include <cstddef>
#include <cstdint>
#include <string>

#include "request/mask_secrets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string masked = request::MaskSecrets(text);
  (void)masked;
  return 0;
}
