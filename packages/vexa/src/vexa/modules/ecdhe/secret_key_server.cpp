#include "vexa/modules/ecdhe/secret_key_server.h"

#include "kvlog/log_fmt.h"
#include "vexa/modules/ecdhe/key_agreement.h"

namespace vexa {

SecretKeyServer::SecretKeyServer(const std::string& first_salt, const std::string& second_salt)
    : sign_(64, 0), key_(16, 0), iv_(16, 0) {
  CreateSecretKeyContext(first_salt, second_salt);
}

SecretKeyServer::~SecretKeyServer() { vorta_pv_destroy(context_); }

bool SecretKeyServer::CreateSecretKeyContext(const std::string& first_salt, const std::string& second_salt) {
  context_ = vorta_pv_create(reinterpret_cast<const unsigned char*>(first_salt.data()), first_salt.size(),
                             reinterpret_cast<const unsigned char*>(second_salt.data()), second_salt.size());
  if (context_ == nullptr) {
    KVLOGE("VEXA", "ExchangeSecretKey: create secret context failed");
    return false;
  }
  return true;
}

}  // namespace vexa
