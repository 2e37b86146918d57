// The receiver's side of the session key agreement, for tests: answers a
// client's M0 with M1 and M3, checks M2 and derives the same key and IV.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testpeer {

struct KeyAgreementSettings {
  std::string first_salt;
  std::string second_salt;
  std::vector<uint8_t> long_constant;   // 64 bytes
  std::vector<uint8_t> short_constant;  // 16 bytes

  // The transport's configured salts and constants.
  static KeyAgreementSettings FromConfig();
};

class KeyAgreementReceiver {
 public:
  using Seed = std::array<uint8_t, 32>;

  explicit KeyAgreementReceiver(std::optional<Seed> seed = std::nullopt,
                                KeyAgreementSettings settings = KeyAgreementSettings::FromConfig());

  // M1.
  std::vector<uint8_t> GetPublicKey() const { return public_key_; }
  // Takes M0; false when it is not a usable key.
  bool OnClientPublicKey(const std::vector<uint8_t>& m0);
  // M3, valid after OnClientPublicKey.
  std::vector<uint8_t> GetSign() const;
  // Checks M2 against M0; on success key and IV are set.
  bool OnClientSign(const std::vector<uint8_t>& m2);

  std::vector<uint8_t> GetKey() const { return key_; }
  std::vector<uint8_t> GetIv() const { return iv_; }
  std::vector<uint8_t> GetSharedSecret() const { return shared_; }

  // Faults a test can switch on.
  void SetCorruptSign(bool on) { corrupt_sign_ = on; }
  void SetSignOverFirstSalt(bool on) { sign_over_first_salt_ = on; }

  // SHA-512 of T(salt) followed by tail, T as the transport builds it.
  std::vector<uint8_t> Digest(bool first, const std::vector<uint8_t>& tail) const;

 private:
  KeyAgreementSettings settings_;
  std::vector<uint8_t> public_key_;
  std::vector<uint8_t> secret_key_;  // seed form: seed followed by public key
  std::vector<uint8_t> client_key_;
  std::vector<uint8_t> shared_;
  std::vector<uint8_t> key_;
  std::vector<uint8_t> iv_;
  bool corrupt_sign_ = false;
  bool sign_over_first_salt_ = false;
};

}  // namespace testpeer
