// Byte 0: server key length (mod 48). Then the server key, then the
// signature (the rest). With bit 7 of byte 1 set, a real receiver's key and
// signature are used, XORed with the input, to reach the deeper checks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_quiet_log.h"
#include "key_agreement_peer.h"
#include "kvlog/log.h"
#include "vexa/modules/ecdhe/secret_key_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = QuietLog();
  (void)quiet;
  if (size < 2) return 0;
  const size_t key_len = std::min<size_t>(data[0] % 48, size - 2);
  const bool mix = (data[1] & 0x80) != 0;
  std::vector<uint8_t> key(data + 2, data + 2 + key_len);
  std::vector<uint8_t> sign(data + 2 + key_len, data + size);

  vexa::SecretKeyClient client("salt-1", "salt-22");
  if (mix) {
    testpeer::KeyAgreementSettings settings = testpeer::KeyAgreementSettings::FromConfig();
    settings.first_salt = "salt-1";
    settings.second_salt = "salt-22";
    static const testpeer::KeyAgreementReceiver::Seed seed{1, 2, 3};
    testpeer::KeyAgreementReceiver peer(seed, settings);
    peer.OnClientPublicKey(client.GetClientPublicKey());
    std::vector<uint8_t> real_key = peer.GetPublicKey();
    std::vector<uint8_t> real_sign = peer.GetSign();
    for (size_t i = 0; i < key.size() && i < real_key.size(); ++i) real_key[i] ^= key[i];
    for (size_t i = 0; i < sign.size() && i < real_sign.size(); ++i) real_sign[i] ^= sign[i];
    if (sign.size() > real_sign.size()) real_sign.insert(real_sign.end(), sign.begin() + real_sign.size(), sign.end());
    key = real_key;
    sign = real_sign;
  }
  client.SetServerPublicKey(key);
  client.GetClientSign();
  client.VerifySign(sign);
  return 0;
}
