// Process-wide settings of the transport, plus a few base services (process
// id, millisecond sleep). Every accessor is static and thread-safe.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace vexa {

// Encryption methods offered in the handshake, in order of preference.
// Sizes of the key-agreement authenticity constants.
inline constexpr size_t kLongAuthConstantSize = 64;
inline constexpr size_t kShortAuthConstantSize = 16;

inline constexpr const char* kCryptoMethods[] = {"aes-128-ctr-pkcs7", "aes-128-cbc", "aes-128-ctr", "sm4-128-cbc"};

struct BrandInfo {
  std::string brand_camp;
  std::string brand_name;
};

int GetPid();

namespace v1 {

void SleepFor(int milliseconds);

class Config {
 public:
  using PortRange = std::pair<uint16_t, uint16_t>;
  using BrandChecker = std::function<bool(const BrandInfo&)>;

  static Config& GetInstance();

  // (0, 0), or low >= 1025 with at least 24 ports between low and high.
  static bool SetPortRange(const PortRange& range);
  // The four lowest ports of a configured range are kept back.
  static PortRange GetPortRange();
  // Empty (any local address) or a dotted IPv4 address; anything else is refused.
  static void SetBindIp(const std::string& ip);
  static std::string GetBindIp();
  static std::vector<std::string> GetSupportedEncryptMethods();
  static std::string GetUsername();
  // 0: platform sockets; 1: sockets tunnelled through the USB dongle.
  static int GetSocketType();
  static bool IsReconnectionEnabled();
  static bool IsMultiPathEnabled();
  static std::unique_ptr<BrandInfo> GetBrandInfo();
  static BrandChecker GetBrandChecker();

  // Key-agreement settings shared by both ends of a session: the two salts
  // and the two authenticity constants (64 and 16 bytes). An exchange copies
  // them when it is created.
  static std::string GetFirstSalt();
  static void SetFirstSalt(const std::string& salt);
  static std::string GetSecondSalt();
  static void SetSecondSalt(const std::string& salt);
  static std::vector<uint8_t> GetLongAuthConstant();
  // Refused (false) unless exactly 64 bytes.
  static bool SetLongAuthConstant(const std::vector<uint8_t>& value);
  static std::vector<uint8_t> GetShortAuthConstant();
  // Refused (false) unless exactly 16 bytes.
  static bool SetShortAuthConstant(const std::vector<uint8_t>& value);

  // Pin code that the accepting side takes in place of any configured one;
  // empty: no master code.
  static std::string GetMasterAuthKey();
  static void SetMasterAuthKey(const std::string& key);
  // How long the connecting side waits for its user's verification code.
  static std::chrono::milliseconds GetVerificationCodeTimeout();
  static void SetVerificationCodeTimeout(std::chrono::milliseconds timeout);
  // How long the establish flow waits for each message of the receiver.
  static std::chrono::milliseconds GetEstablishTimeout();
  static void SetEstablishTimeout(std::chrono::milliseconds timeout);
  // The wait for the handshake reply when an offered policy involves the
  // receiver's user.
  static std::chrono::milliseconds GetEstablishUserWaitTimeout();
  static void SetEstablishUserWaitTimeout(std::chrono::milliseconds timeout);

  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

 private:
  friend class ConfigTestPeer;  // tests only

  Config();
  ~Config();

  mutable std::mutex mutex_;
  std::string username_;
  PortRange port_range_{7382, 7435};
  std::string bind_ip_;
  bool encryption_enabled_ = true;
  std::vector<std::string> encrypt_methods_;
  int socket_type_ = 0;
  bool reconnection_enabled_ = true;
  bool multipath_enabled_ = true;
  std::unique_ptr<BrandInfo> brand_info_;
  BrandChecker brand_checker_;
  std::string first_salt_;
  std::string second_salt_;
  std::vector<uint8_t> long_auth_constant_;
  std::vector<uint8_t> short_auth_constant_;
  std::string master_auth_key_;
  std::chrono::milliseconds verification_code_timeout_{60000};
  std::chrono::milliseconds establish_timeout_{5000};
  std::chrono::milliseconds establish_user_wait_timeout_{65000};
};

}  // namespace v1
}  // namespace vexa
