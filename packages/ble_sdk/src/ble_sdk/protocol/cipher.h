// The packet cipher: RFC 8439 ChaCha20-Poly1305 under a key and nonce taken
// from the SHA-512 of the BLE password (key = bytes 0..31, nonce = 32..43).
// The panels' format carries no tag: it is dropped on writing and not checked
// on reading, and every packet uses the same nonce. An object must not be
// used by two threads at once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ble {

class Encryptor {
 public:
  Encryptor();
  ~Encryptor();
  // Ciphertext as long as the input; empty in, empty out.
  std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& in);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

class Decryptor {
 public:
  Decryptor();
  ~Decryptor();
  // Plaintext as long as the input, unauthenticated; empty in, empty out.
  std::vector<uint8_t> Decrypt(const std::vector<uint8_t>& in);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ble
