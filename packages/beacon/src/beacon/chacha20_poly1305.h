// The V2 payload cipher: the encryption half of RFC 8439's ChaCha20-Poly1305
// under a key and nonce derived from a password (SHA-512: key = bytes 0..31,
// nonce = bytes 32..43). No tag travels: the writer drops it and the reader
// does not check it. Every call uses the same key and nonce.
#pragma once

#include <memory>
#include <string>

#include "beacon/beacon_types.h"

namespace beacon {

class ChaCha20Poly1305Encryptor {
 public:
  explicit ChaCha20Poly1305Encryptor(const std::string& password);
  // Raw 32-byte key and 12-byte nonce (test vectors).
  ChaCha20Poly1305Encryptor(const bytes& key, const bytes& nonce);
  ~ChaCha20Poly1305Encryptor();

  // Ciphertext of in's length; empty in, empty out.
  bytes Encrypt(const bytes& in);

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

class ChaCha20Poly1305Decryptor {
 public:
  explicit ChaCha20Poly1305Decryptor(const std::string& password);
  ChaCha20Poly1305Decryptor(const bytes& key, const bytes& nonce);
  ~ChaCha20Poly1305Decryptor();

  // Plaintext of in's length, unauthenticated; empty in, empty out.
  bytes Decrypt(const bytes& in);

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace beacon
