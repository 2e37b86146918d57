#include "vexa/modules/ecdhe/secret_key_client.h"

#include "kvlog/log_fmt.h"
#include "vexa/modules/ecdhe/key_agreement.h"

namespace vexa {

SecretKeyClient::SecretKeyClient(const std::string& first_salt, const std::string& second_salt)
    : key_(16, 0), iv_(16, 0) {
  CreateSecretKeyContext(first_salt, second_salt);
}

SecretKeyClient::~SecretKeyClient() { vorta_pv_destroy(context_); }

bool SecretKeyClient::CreateSecretKeyContext(const std::string& first_salt, const std::string& second_salt) {
  context_ = vorta_pv_create(reinterpret_cast<const unsigned char*>(first_salt.data()), first_salt.size(),
                             reinterpret_cast<const unsigned char*>(second_salt.data()), second_salt.size());
  if (context_ == nullptr) {
    KVLOGE("VEXA", "ExchangeSecretKey: create secret context failed");
    return false;
  }
  return true;
}

std::vector<uint8_t> SecretKeyClient::GetClientPublicKey() {
  if (context_ == nullptr) return {};
  std::vector<uint8_t> m0(32);
  if (vorta_pv_get_m0(context_, m0.data()) != 0) {
    KVLOGE("VEXA", "Error when vorta_pv_get_m0");
    return {};
  }
  return m0;
}

void SecretKeyClient::SetServerPublicKey(const std::vector<uint8_t>& key) { server_public_key_ = key; }

std::vector<uint8_t> SecretKeyClient::GetClientSign() {
  if (server_public_key_.size() < 32) {
    KVLOGE("VEXA", "Server public key size({}) is wrong", server_public_key_.size());
    return {};
  }
  std::vector<uint8_t> m2(64);
  if (vorta_pv_verify_m1(context_, m2.data(), server_public_key_.data()) != 0) {
    KVLOGE("VEXA", "Error when vorta_pv_verify_m1");
    return {};
  }
  return m2;
}

bool SecretKeyClient::VerifySign(const std::vector<uint8_t>& sign) {
  if (sign.size() < 64) return false;
  return vorta_pv_verify_m3(context_, key_.data(), iv_.data(), sign.data()) == 0;
}

}  // namespace vexa
