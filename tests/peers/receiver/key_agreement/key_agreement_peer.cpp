#include "key_agreement_peer.h"

#include <sodium.h>

#include <stdexcept>

#include "vexa/base/config.h"

namespace testpeer {

KeyAgreementSettings KeyAgreementSettings::FromConfig() {
  using vexa::v1::Config;
  return {Config::GetFirstSalt(), Config::GetSecondSalt(), Config::GetLongAuthConstant(),
          Config::GetShortAuthConstant()};
}

KeyAgreementReceiver::KeyAgreementReceiver(std::optional<Seed> seed, KeyAgreementSettings settings)
    : settings_(std::move(settings)),
      public_key_(crypto_sign_PUBLICKEYBYTES),
      secret_key_(crypto_sign_SECRETKEYBYTES) {
  if (sodium_init() < 0) throw std::runtime_error("sodium_init failed");
  Seed s{};
  if (seed) {
    s = *seed;
  } else {
    randombytes_buf(s.data(), s.size());
  }
  crypto_sign_seed_keypair(public_key_.data(), secret_key_.data(), s.data());
}

std::vector<uint8_t> KeyAgreementReceiver::Digest(bool first, const std::vector<uint8_t>& tail) const {
  const std::string& salt = first ? settings_.first_salt : settings_.second_salt;
  // At most 255 salt bytes; after a zero byte the rest reads as zeros.
  const size_t len = salt.size() > 255 ? 255 : salt.size();
  std::vector<uint8_t> data(len, 0);
  for (size_t i = 0; i < len && salt[i] != '\0'; ++i) data[i] = static_cast<uint8_t>(salt[i]);
  const auto& constant = len % 2 == 1 ? settings_.long_constant : settings_.short_constant;
  data.insert(data.end(), constant.begin(), constant.end());
  data.insert(data.end(), tail.begin(), tail.end());
  std::vector<uint8_t> digest(crypto_hash_sha512_BYTES);
  crypto_hash_sha512(digest.data(), data.data(), data.size());
  return digest;
}

bool KeyAgreementReceiver::OnClientPublicKey(const std::vector<uint8_t>& m0) {
  if (m0.size() != 32) return false;
  client_key_ = m0;
  unsigned char own[crypto_scalarmult_curve25519_BYTES];
  unsigned char peer[crypto_scalarmult_curve25519_BYTES];
  if (crypto_sign_ed25519_sk_to_curve25519(own, secret_key_.data()) != 0) return false;
  if (crypto_sign_ed25519_pk_to_curve25519(peer, m0.data()) != 0) return false;
  shared_.assign(32, 0);
  return crypto_scalarmult_curve25519(shared_.data(), own, peer) == 0;
}

std::vector<uint8_t> KeyAgreementReceiver::GetSign() const {
  const std::vector<uint8_t> digest = Digest(sign_over_first_salt_, public_key_);
  std::vector<uint8_t> sign(crypto_sign_BYTES);
  crypto_sign_detached(sign.data(), nullptr, digest.data(), digest.size(), secret_key_.data());
  if (corrupt_sign_) sign[5] ^= 0x01;
  return sign;
}

bool KeyAgreementReceiver::OnClientSign(const std::vector<uint8_t>& m2) {
  if (m2.size() != crypto_sign_BYTES || client_key_.size() != 32 || shared_.empty()) return false;
  const std::vector<uint8_t> digest = Digest(true, client_key_);
  if (crypto_sign_verify_detached(m2.data(), digest.data(), digest.size(), client_key_.data()) != 0) return false;
  key_ = Digest(true, shared_);
  key_.resize(16);
  iv_ = Digest(false, shared_);
  iv_.resize(16);
  return true;
}

}  // namespace testpeer
