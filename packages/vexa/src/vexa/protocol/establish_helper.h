// Messages of the establish conversation: ids, the requests the client
// writes and the replies it reads. Parsers never throw: they log and return
// false.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexa/base/config.h"
#include "vexa/network/udc/secret_mask.h"
#include "vexa/protocol/service_info.h"

namespace vexa {

enum class MessageId : uint32_t {
  kShakeHandRequest = 0,
  kHelloRequest = 1,
  kLaunchServiceRequest = 4,
  kExchangeKeyRequest = 5,
  kBrandAuthResult = 6,
  kShakeHandResponse = 100,
  kLaunchServiceResponse = 101,
  kHelloResponse = 103,
  kExchangeKeyResponse = 105,
  kBrandAuthReply = 106,
  kTransferNotify = 202,
  kHeartBeatTimeoutNotify = 203,
  kError = 60000,
};

// The id's description, "Unknown" for a value outside the list.
const char* ToString(MessageId id);

struct HandShakeRequest {
  std::string uuid;
  std::string version_name;
  std::vector<std::string> features;
  uint32_t heart_beat_timeout = 0;  // ms
  std::vector<ServiceInfo> services;
  std::vector<uint8_t> client_public_key;
  std::vector<std::string> supported_encrypt_methods;
  std::map<std::string, nlohmann::json> auth_policies;
  std::optional<BrandInfo> brand_info;
};

struct HandShakeReply {
  std::string uuid;
  std::string version_name;
  std::vector<std::string> features;
  uint16_t udp_port = 0;
  uint32_t heart_beat_pid = 0;
  uint32_t repairman_pid = 0;
  uint32_t multi_path_conv = 0;
  std::vector<ServiceInfo> services;
  std::vector<uint8_t> server_public_key;
  std::string crypto_method;
  std::string auth_policy_name;
  nlohmann::json auth_policy_content;
  std::vector<std::string> addresses;
};

struct KeyExchangeRequest {
  std::vector<uint8_t> client_sign;
};

struct KeyExchangeReply {
  std::vector<uint8_t> server_sign;
};

// The brand check's reply (106).
struct BrandAuthReply {
  BrandInfo brand;
  bool result = false;
};

// Peer service id -> launch configuration of the local service.
struct ServiceLaunchRequest : std::map<std::string, std::string> {
  using std::map<std::string, std::string>::map;
};

// Local service id -> launch configuration of the peer's service.
struct ServiceLaunchReply : std::map<std::string, std::string> {
  using std::map<std::string, std::string>::map;
};

nlohmann::json Dump(const HandShakeRequest& request);
nlohmann::json Dump(const KeyExchangeRequest& request);
nlohmann::json Dump(const ServiceLaunchRequest& request);
// The error object: "category", "code", "message".
nlohmann::json Dump(std::error_code ec);

bool Parse(const nlohmann::json& content, HandShakeReply& reply);
bool Parse(const nlohmann::json& content, KeyExchangeReply& reply);
bool Parse(const nlohmann::json& content, ServiceLaunchReply& reply);
// Logs "invalid json" at warning when a member is missing or mistyped.
bool Parse(const nlohmann::json& content, BrandAuthReply& reply);

}  // namespace vexa
