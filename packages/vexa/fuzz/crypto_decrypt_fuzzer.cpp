// The first byte picks the method (low 3 bits) and the anti-packet-loss flag
// (bit 3); the rest is decrypted as one packet, then the same object takes
// the input again so chained state is exercised too.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_quiet_log.h"
#include "kvlog/log.h"
#include "vexa/modules/crypto/crypto_factory.h"

namespace {

const char* const kMethods[] = {"", "aes-128-ctr-pkcs7", "aes-128-cbc", "aes-128-ctr", "sm4-128-cbc", "bogus"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = QuietLog();
  (void)quiet;
  if (size == 0) return 0;
  vexa::v1::Cipher cipher;
  cipher.method = kMethods[(data[0] & 7) % 6];
  cipher.key.assign(16, 0x3c);
  cipher.iv.assign(16, 0xa5);
  auto dec = vexa::v1::CreateDecryptor(cipher, (data[0] & 8) != 0);
  if (!dec) return 0;
  // A heap copy of exactly the body, so any read past it is caught.
  std::vector<uint8_t> body(data + 1, data + size);
  dec->Crypto(body.data(), static_cast<uint32_t>(body.size()));
  dec->Crypto(body.data(), static_cast<uint32_t>(body.size()));
  return 0;
}
