#include "vexa/base/config.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <iterator>

#include "kvlog/log_fmt.h"

namespace vexa {

int GetPid() { return static_cast<int>(::getpid()); }

namespace v1 {

void SleepFor(int milliseconds) {
  if (milliseconds <= 0) return;
  ::usleep(static_cast<useconds_t>(milliseconds) * 1000);
}

namespace {

// Defaults of the key-agreement settings; both ends must hold the same values.
constexpr char kDefaultFirstSalt[] = "UCONX8";
constexpr char kDefaultSecondSalt[] = "QsR1tge";
constexpr char kDefaultMasterAuthKey[] = "ZQVKMX";
constexpr uint8_t kDefaultLongAuthConstant[kLongAuthConstantSize] = {
    0xd6, 0xa4, 0x41, 0x2a, 0x6a, 0x0d, 0x0e, 0xf4, 0x94, 0x88, 0x54, 0x45, 0x17, 0x19, 0xd9, 0xf4,
    0x37, 0x98, 0x62, 0x83, 0x57, 0x6d, 0x95, 0x51, 0x9f, 0x0f, 0xbc, 0x79, 0xb1, 0x8d, 0x3e, 0xdc,
    0xe3, 0x71, 0x1c, 0x99, 0xf6, 0xae, 0xce, 0x07, 0x47, 0x14, 0x9c, 0x4c, 0x68, 0xa6, 0x72, 0xe0,
    0xdc, 0x6a, 0x24, 0xfb, 0x74, 0x1a, 0x2e, 0xaf, 0xf5, 0x8f, 0x92, 0x66, 0xf3, 0xee, 0x8a, 0x56};
constexpr uint8_t kDefaultShortAuthConstant[kShortAuthConstantSize] = {
    0x8b, 0xf6, 0x9c, 0x24, 0x54, 0x5c, 0xfe, 0x14, 0x99, 0xa8, 0xd8, 0x77, 0x5f, 0x2c, 0x3f, 0x7c};

}  // namespace

Config::Config()
    : encrypt_methods_(std::begin(kCryptoMethods), std::end(kCryptoMethods)),
      first_salt_(kDefaultFirstSalt),
      second_salt_(kDefaultSecondSalt),
      long_auth_constant_(std::begin(kDefaultLongAuthConstant), std::end(kDefaultLongAuthConstant)),
      short_auth_constant_(std::begin(kDefaultShortAuthConstant), std::end(kDefaultShortAuthConstant)),
      master_auth_key_(kDefaultMasterAuthKey) {}

Config::~Config() = default;

Config& Config::GetInstance() {
  static Config instance;
  return instance;
}

bool Config::SetPortRange(const PortRange& range) {
  const uint16_t low = range.first;
  const uint16_t high = range.second;
  const bool none = low == 0 && high == 0;
  const bool valid = low >= 1025 && high >= low && static_cast<uint16_t>(high - low) >= 24;
  if (!none && !valid) {
    KVLOGE("VEXA", "Fail to set port range [{}, {}]", low, high);
    return false;
  }
  KVLOGI("VEXA", "Set port range ({},{})", low, high);
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  self.port_range_ = range;
  return true;
}

Config::PortRange Config::GetPortRange() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  const PortRange range = self.port_range_;
  if (range.first == 0 && range.second == 0) return range;
  return {static_cast<uint16_t>(range.first + 4), range.second};
}

void Config::SetBindIp(const std::string& ip) {
  // The address ends up in every bind and listen, so only a parsable one is kept.
  if (!ip.empty()) {
    in_addr addr{};
    if (::inet_pton(AF_INET, ip.c_str(), &addr) != 1) {
      KVLOGE("VEXA", "Refuse to set bind ip to {}, not an IPv4 address", ip);
      return;
    }
  }
  KVLOGI("VEXA", "Set bind ip to {}", ip);
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  self.bind_ip_ = ip;
}

std::string Config::GetBindIp() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.bind_ip_;
}

std::vector<std::string> Config::GetSupportedEncryptMethods() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  if (!self.encryption_enabled_) return {};
  return self.encrypt_methods_;
}

std::string Config::GetUsername() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.username_;
}

int Config::GetSocketType() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.socket_type_;
}

bool Config::IsReconnectionEnabled() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.reconnection_enabled_;
}

bool Config::IsMultiPathEnabled() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.multipath_enabled_;
}

std::unique_ptr<BrandInfo> Config::GetBrandInfo() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  if (!self.brand_info_) return nullptr;
  return std::make_unique<BrandInfo>(*self.brand_info_);
}

Config::BrandChecker Config::GetBrandChecker() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.brand_checker_;
}

std::string Config::GetFirstSalt() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.first_salt_;
}

void Config::SetFirstSalt(const std::string& salt) {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  self.first_salt_ = salt;
}

std::string Config::GetSecondSalt() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.second_salt_;
}

void Config::SetSecondSalt(const std::string& salt) {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  self.second_salt_ = salt;
}

std::vector<uint8_t> Config::GetLongAuthConstant() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.long_auth_constant_;
}

bool Config::SetLongAuthConstant(const std::vector<uint8_t>& value) {
  if (value.size() != kLongAuthConstantSize) {
    KVLOGE("VEXA", "Refuse auth constant of {} bytes, need {}", value.size(), kLongAuthConstantSize);
    return false;
  }
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  self.long_auth_constant_ = value;
  return true;
}

std::vector<uint8_t> Config::GetShortAuthConstant() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.short_auth_constant_;
}

bool Config::SetShortAuthConstant(const std::vector<uint8_t>& value) {
  if (value.size() != kShortAuthConstantSize) {
    KVLOGE("VEXA", "Refuse auth constant of {} bytes, need {}", value.size(), kShortAuthConstantSize);
    return false;
  }
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  self.short_auth_constant_ = value;
  return true;
}

std::string Config::GetMasterAuthKey() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.master_auth_key_;
}

void Config::SetMasterAuthKey(const std::string& key) {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  self.master_auth_key_ = key;
}

std::chrono::milliseconds Config::GetVerificationCodeTimeout() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.verification_code_timeout_;
}

void Config::SetVerificationCodeTimeout(std::chrono::milliseconds timeout) {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  self.verification_code_timeout_ = timeout;
}

std::chrono::milliseconds Config::GetEstablishTimeout() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.establish_timeout_;
}

void Config::SetEstablishTimeout(std::chrono::milliseconds timeout) {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  self.establish_timeout_ = timeout;
}

std::chrono::milliseconds Config::GetEstablishUserWaitTimeout() {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  return self.establish_user_wait_timeout_;
}

void Config::SetEstablishUserWaitTimeout(std::chrono::milliseconds timeout) {
  Config& self = GetInstance();
  std::lock_guard<std::mutex> lock(self.mutex_);
  self.establish_user_wait_timeout_ = timeout;
}

}  // namespace v1
}  // namespace vexa
