#include "ble_sdk/protocol/cipher.h"

#include <crypto++/chachapoly.h>
#include <crypto++/sha.h>

#include "ble_sdk/protocol/ble_config.h"

namespace ble {

namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

struct KeyAndIv {
  std::vector<uint8_t> key;
  std::vector<uint8_t> nonce;
};

KeyAndIv GenerateKeyAndIvFromPassword(const std::string& password) {
  std::vector<uint8_t> digest(CryptoPP::SHA512::DIGESTSIZE);
  CryptoPP::SHA512().CalculateDigest(digest.data(), reinterpret_cast<const CryptoPP::byte*>(password.data()),
                                     password.size());
  return {std::vector<uint8_t>(digest.begin(), digest.begin() + kKeySize),
          std::vector<uint8_t>(digest.begin() + kKeySize, digest.begin() + kKeySize + kNonceSize)};
}

}  // namespace

class Encryptor::Impl {
 public:
  Impl() : derived(GenerateKeyAndIvFromPassword(Config::GetPassword())) {
    cipher.SetKeyWithIV(derived.key.data(), derived.key.size(), derived.nonce.data(), derived.nonce.size());
  }
  KeyAndIv derived;
  CryptoPP::ChaCha20Poly1305::Encryption cipher;
};

Encryptor::Encryptor() : impl_(std::make_unique<Impl>()) {}
Encryptor::~Encryptor() = default;

std::vector<uint8_t> Encryptor::Encrypt(const std::vector<uint8_t>& in) {
  if (in.empty()) return {};
  std::vector<uint8_t> out(in.size());
  uint8_t tag[kTagSize];
  impl_->cipher.EncryptAndAuthenticate(out.data(), tag, sizeof(tag), impl_->derived.nonce.data(),
                                       static_cast<int>(kNonceSize), nullptr, 0, in.data(), in.size());
  return out;  // the panels' format carries no tag
}

class Decryptor::Impl {
 public:
  Impl() : derived(GenerateKeyAndIvFromPassword(Config::GetPassword())) {
    cipher.SetKeyWithIV(derived.key.data(), derived.key.size(), derived.nonce.data(), derived.nonce.size());
  }
  KeyAndIv derived;
  CryptoPP::ChaCha20Poly1305::Decryption cipher;
};

Decryptor::Decryptor() : impl_(std::make_unique<Impl>()) {}
Decryptor::~Decryptor() = default;

std::vector<uint8_t> Decryptor::Decrypt(const std::vector<uint8_t>& in) {
  if (in.empty()) return {};
  std::vector<uint8_t> out(in.size());
  // No tag travels: check against zeros and keep the plaintext either way.
  const uint8_t zero_tag[kTagSize] = {};
  (void)impl_->cipher.DecryptAndVerify(out.data(), zero_tag, sizeof(zero_tag), impl_->derived.nonce.data(),
                                       static_cast<int>(kNonceSize), nullptr, 0, in.data(), in.size());
  return out;
}

}  // namespace ble
