// State of the receiver role of the session key agreement; the client only
// builds and destroys it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct vorta_pv_context;

namespace vexa {

class SecretKeyServer {
 public:
  SecretKeyServer(const std::string& first_salt, const std::string& second_salt);
  ~SecretKeyServer();
  SecretKeyServer(const SecretKeyServer&) = delete;
  SecretKeyServer& operator=(const SecretKeyServer&) = delete;

 private:
  bool CreateSecretKeyContext(const std::string& first_salt, const std::string& second_salt);

  std::vector<uint8_t> client_public_key_;
  std::vector<uint8_t> sign_;
  std::vector<uint8_t> key_;
  std::vector<uint8_t> iv_;
  vorta_pv_context* context_ = nullptr;
};

}  // namespace vexa
