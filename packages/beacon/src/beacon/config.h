// Settings of the beacon package. Every accessor is static and thread-safe;
// a protocol reads its key when it is made.
#pragma once

#include <mutex>
#include <string>

namespace beacon {

class Config {
 public:
  // The V1 AES key (its first 16 bytes count, zero-padded).
  static std::string GetV1Key();
  static void SetV1Key(const std::string& key);
  // The V2 password from which the ChaCha20 key and nonce are derived.
  static std::string GetV2Password();
  static void SetV2Password(const std::string& password);

  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

 private:
  Config();
  static Config& GetInstance();

  std::mutex mutex_;
  std::string v1_key_;
  std::string v2_password_;
};

}  // namespace beacon
