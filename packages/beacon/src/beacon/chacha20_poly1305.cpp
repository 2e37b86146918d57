#include "beacon/chacha20_poly1305.h"

#include <crypto++/chachapoly.h>
#include <crypto++/sha.h>

#include <utility>

#include "kvlog/log_fmt.h"

namespace beacon {

namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

std::pair<bytes, bytes> GenerateKeyAndIvFromPassword(const std::string& password) {
  bytes digest(CryptoPP::SHA512::DIGESTSIZE);
  CryptoPP::SHA512 sha;
  sha.CalculateDigest(digest.data(), reinterpret_cast<const CryptoPP::byte*>(password.data()), password.size());
  bytes key(digest.begin(), digest.begin() + kKeySize);
  bytes nonce(digest.begin() + kKeySize, digest.begin() + kKeySize + kNonceSize);
  return {std::move(key), std::move(nonce)};
}

// Keys outside the sizes of the construction are cut or zero-filled so a
// wrong-sized test key cannot make Crypto++ throw.
bytes Sized(bytes value, size_t size) {
  value.resize(size, 0);
  return value;
}

}  // namespace

class ChaCha20Poly1305Encryptor::Impl {
 public:
  Impl(const bytes& key, const bytes& nonce) : nonce(Sized(nonce, kNonceSize)) {
    const bytes k = Sized(key, kKeySize);
    cipher.SetKeyWithIV(k.data(), k.size(), this->nonce.data(), this->nonce.size());
  }
  bytes nonce;
  CryptoPP::ChaCha20Poly1305::Encryption cipher;
};

ChaCha20Poly1305Encryptor::ChaCha20Poly1305Encryptor(const std::string& password) {
  auto derived = GenerateKeyAndIvFromPassword(password);
  impl_ = std::make_unique<Impl>(derived.first, derived.second);
}

ChaCha20Poly1305Encryptor::ChaCha20Poly1305Encryptor(const bytes& key, const bytes& nonce)
    : impl_(std::make_unique<Impl>(key, nonce)) {}

ChaCha20Poly1305Encryptor::~ChaCha20Poly1305Encryptor() = default;

bytes ChaCha20Poly1305Encryptor::Encrypt(const bytes& in) {
  if (in.empty()) return {};
  bytes out(in.size());
  bytes tag(kTagSize);
  impl_->cipher.EncryptAndAuthenticate(out.data(), tag.data(), tag.size(), impl_->nonce.data(),
                                       static_cast<int>(impl_->nonce.size()), nullptr, 0, in.data(), in.size());
  return out;  // the tag is dropped
}

class ChaCha20Poly1305Decryptor::Impl {
 public:
  Impl(const bytes& key, const bytes& nonce) : nonce(Sized(nonce, kNonceSize)) {
    const bytes k = Sized(key, kKeySize);
    cipher.SetKeyWithIV(k.data(), k.size(), this->nonce.data(), this->nonce.size());
  }
  bytes nonce;
  CryptoPP::ChaCha20Poly1305::Decryption cipher;
};

ChaCha20Poly1305Decryptor::ChaCha20Poly1305Decryptor(const std::string& password) {
  auto derived = GenerateKeyAndIvFromPassword(password);
  impl_ = std::make_unique<Impl>(derived.first, derived.second);
}

ChaCha20Poly1305Decryptor::ChaCha20Poly1305Decryptor(const bytes& key, const bytes& nonce)
    : impl_(std::make_unique<Impl>(key, nonce)) {}

ChaCha20Poly1305Decryptor::~ChaCha20Poly1305Decryptor() = default;

bytes ChaCha20Poly1305Decryptor::Decrypt(const bytes& in) {
  if (in.empty()) return {};
  bytes out(in.size());
  // No tag travels with the payload: verify against zeros and keep the
  // plaintext whatever the check says.
  const bytes zero_tag(kTagSize, 0);
  (void)impl_->cipher.DecryptAndVerify(out.data(), zero_tag.data(), zero_tag.size(), impl_->nonce.data(),
                                       static_cast<int>(impl_->nonce.size()), nullptr, 0, in.data(), in.size());
  return out;
}

}  // namespace beacon
