// Strict base64: whatever decodes must encode back to the same text, and
// every byte string must survive an encode and decode.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vexa/base/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> decoded;
  if (vexa::base64::Decode(text, decoded)) {
    if (vexa::base64::Encode(decoded) != text) std::abort();
  } else if (!decoded.empty()) {
    std::abort();
  }

  const std::string encoded = vexa::base64::Encode(data, size);
  std::vector<uint8_t> back;
  if (!vexa::base64::Decode(encoded, back)) std::abort();
  if (back.size() != size || (size != 0 && std::memcmp(back.data(), data, size) != 0)) std::abort();
  return 0;
}
