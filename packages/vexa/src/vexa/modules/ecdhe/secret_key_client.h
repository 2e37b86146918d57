// Client role of the session key agreement.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct vorta_pv_context;

namespace vexa {

class SecretKeyClient {
 public:
  SecretKeyClient(const std::string& first_salt, const std::string& second_salt);
  ~SecretKeyClient();
  SecretKeyClient(const SecretKeyClient&) = delete;
  SecretKeyClient& operator=(const SecretKeyClient&) = delete;

  // M0: the own public key; empty without a context.
  std::vector<uint8_t> GetClientPublicKey();
  // M1: the receiver's public key; only its first 32 bytes are used.
  void SetServerPublicKey(const std::vector<uint8_t>& key);
  // M2: the own signature; empty on failure.
  std::vector<uint8_t> GetClientSign();
  // M3: true when the receiver's signature holds; key and IV are then set.
  bool VerifySign(const std::vector<uint8_t>& sign);
  std::vector<uint8_t> GetSecretKey() const { return key_; }
  std::vector<uint8_t> GetSecretIv() const { return iv_; }

 private:
  bool CreateSecretKeyContext(const std::string& first_salt, const std::string& second_salt);

  std::vector<uint8_t> server_public_key_;
  std::vector<uint8_t> key_;
  std::vector<uint8_t> iv_;
  vorta_pv_context* context_ = nullptr;
};

}  // namespace vexa
