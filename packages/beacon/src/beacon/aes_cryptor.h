// AES-128 in ECB mode with zero padding to whole blocks, as the V1 payload
// uses it. Decryption keeps the padding.
#pragma once

#include <memory>

#include "beacon/beacon_types.h"
#include "beacon/error_code.h"

namespace beacon {

class AesCryptor {
 public:
  AesCryptor();
  virtual ~AesCryptor();

  // Keeps the key zero-padded to a multiple of 16 bytes; its first 16 bytes
  // are the AES-128 key. Always kExecSuccess.
  ErrorCode SetCryptoKey(const bytes& key);
  // Empty input: kSrcCryptoDataEmpty; no key: kCryptoKeyEmpty; out untouched.
  ErrorCode EncryptData(const bytes& in, bytes& out);
  ErrorCode DecryptData(const bytes& in, bytes& out);

  class AesCryptorImpl;

 private:
  std::unique_ptr<AesCryptorImpl> impl_;
};

}  // namespace beacon
