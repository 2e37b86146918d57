#include "vexa/protocol/establish_helper.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"
#include "vexa/base/base64.h"
#include "vexa/protocol/auth_policy.h"

namespace vexa {
namespace {

using nlohmann::json;

// A member under its first-choice key or, when absent, its alternative; null
// when both are absent.
const json* FindNewOrOld(const json& j, const char* key, const char* alternative) {
  auto it = j.find(key);
  if (it == j.end() && alternative != nullptr) it = j.find(alternative);
  return it == j.end() ? nullptr : &*it;
}

std::string GetNewOrOld(const json& j, const char* key, const char* alternative = nullptr) {
  const json* value = FindNewOrOld(j, key, alternative);
  return value == nullptr ? std::string() : value->get<std::string>();
}

std::optional<std::string> GetOptional(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) return std::nullopt;
  return it->get<std::string>();
}

// An integer member that must fit T; 0 when absent.
template <typename T>
T GetNumber(const json& j, const char* key, const char* alternative = nullptr) {
  const json* value = FindNewOrOld(j, key, alternative);
  if (value == nullptr) return 0;
  if (!value->is_number_integer()) throw std::invalid_argument(fmt::format("\"{}\" is not an integer", key));
  const auto number = platform::JsonInteger<T>(*value);
  if (!number) throw std::out_of_range(fmt::format("\"{}\" is out of range", key));
  return *number;
}

std::vector<uint8_t> DecodeBase64(const std::string& text, const char* what) {
  std::vector<uint8_t> bytes;
  if (!base64::Decode(text, bytes)) throw std::invalid_argument(fmt::format("{} is not valid base64", what));
  return bytes;
}

// Content for a log line: secrets hidden, invalid text replaced.
std::string ForLog(const json& content) {
  return HideSecrets(content).dump(-1, ' ', false, json::error_handler_t::replace);
}


}  // namespace

const char* ToString(MessageId id) {
  switch (id) {
    case MessageId::kShakeHandRequest: return "ShakeHandRequest";
    case MessageId::kHelloRequest: return "HelloRequest";
    case MessageId::kLaunchServiceRequest: return "LaunchServiceRequest";
    case MessageId::kExchangeKeyRequest: return "ExchangeKeyRequest";
    case MessageId::kBrandAuthResult: return "BrandAuthResult";
    case MessageId::kShakeHandResponse: return "ShakeHandResponse";
    case MessageId::kLaunchServiceResponse: return "LaunchServiceResponse";
    case MessageId::kHelloResponse: return "HelloResponse";
    case MessageId::kExchangeKeyResponse: return "ExchangeKeyResponse";
    case MessageId::kBrandAuthReply: return "BrandAuthReply";
    case MessageId::kTransferNotify: return "TransferNotify";
    case MessageId::kHeartBeatTimeoutNotify: return "HeartBeatTimeoutNotify";
    case MessageId::kError: return "Error";
  }
  return "Unknown";
}

json Dump(const HandShakeRequest& request) {
  const std::string key = base64::Encode(request.client_public_key);
  json policies = json::object();
  for (const auto& entry : request.auth_policies) policies[entry.first] = entry.second;
  json services = json::array();
  for (const auto& service : request.services) services.push_back(service);

  json out = {
      {"uuid", request.uuid},
      {"version", 0},
      {"versionName", request.version_name},
      {"features", request.features},
      {"heartBeatConv", static_cast<unsigned>(std::rand())},
      {"heartBeatTimeout", request.heart_beat_timeout},
      {"servicesInfo", std::move(services)},
      {"safeModeNeeded", request.auth_policies.count(AuthPolicy::kVerificationCode) != 0},
      {"key", "vorta"},
      {"encrypt", key},
      {"clientPublicKey", key},
      {"supportedEncryptMethods", request.supported_encrypt_methods},
      {"cryptoMethods", request.supported_encrypt_methods},
      {"authPolicies", std::move(policies)},
      {"pid", GetPid()},
  };
  if (request.brand_info) {
    out["brandInfo"] = {{"brandCamp", request.brand_info->brand_camp}, {"brandName", request.brand_info->brand_name}};
  }
  // Older receivers read the pin code and the token from the top level.
  const auto member = [&request](const char* policy, const char* name) -> std::string {
    auto it = request.auth_policies.find(policy);
    if (it == request.auth_policies.end() || !it->second.is_object()) return {};
    auto value = it->second.find(name);
    return (value != it->second.end() && value->is_string()) ? value->get<std::string>() : std::string();
  };
  if (const std::string code = member(AuthPolicy::kDynamicPinCode, "code"); !code.empty()) out["authKey"] = code;
  if (const std::string token = member(AuthPolicy::kSubsessionToken, "token"); !token.empty()) {
    out["subsessionToken"] = token;
  }
  return out;
}

json Dump(const KeyExchangeRequest& request) {
  const std::string sign = base64::Encode(request.client_sign);
  return {{"client_sign", sign}, {"clientSign", sign}};
}

json Dump(const ServiceLaunchRequest& request) {
  json out = json::object();
  for (const auto& entry : request) out[entry.first] = entry.second;
  return out;
}

json Dump(std::error_code ec) {
  return {{"category", ec.category().name()}, {"code", ec.value()}, {"message", ec.message()}};
}

bool Parse(const json& content, HandShakeReply& reply) {
  try {
    if (!content.is_object()) throw std::invalid_argument("content is not an object");
    HandShakeReply out;
    out.uuid = content.at("uuid").get<std::string>();
    out.version_name = GetNewOrOld(content, "versionName", "version_name");
    if (auto it = content.find("features"); it != content.end()) {
      out.features = it->get<std::vector<std::string>>();
    }
    out.udp_port = GetNumber<uint16_t>(content, "udpPort", "heartBeatPort");
    out.heart_beat_pid = GetNumber<uint32_t>(content, "heartBeatPid", "heartBeatConv");
    out.repairman_pid = GetNumber<uint32_t>(content, "repairmanPid");
    out.multi_path_conv = GetNumber<uint32_t>(content, "multiPathConv");

    if (auto it = content.find("servicesInfo"); it != content.end()) {
      out.services = it->get<std::vector<ServiceInfo>>();
    }
    if (out.services.empty()) {
      if (auto it = content.find("services"); it != content.end()) {
        for (const auto& partner : it->get<std::vector<std::string>>()) {
          ServiceInfo info;
          info.partnerId = partner;
          out.services.push_back(std::move(info));
        }
      }
    }

    const json* policy = nullptr;
    if (auto it = content.find("authPolicy"); it != content.end()) {
      if (!it->is_object()) throw std::invalid_argument("\"authPolicy\" is not an object");
      policy = &*it;
    }
    if (policy != nullptr && !policy->empty()) {
      out.auth_policy_name = policy->begin().key();
      out.auth_policy_content = policy->begin().value();
    } else if (auto code = GetOptional(content, "safeModeCode")) {
      out.auth_policy_name = AuthPolicy::kVerificationCode;
      out.auth_policy_content = {{"code", *code}};
    } else {
      out.auth_policy_name = AuthPolicy::kNone;
      out.auth_policy_content = nullptr;
    }

    out.server_public_key = DecodeBase64(GetNewOrOld(content, "serverPublicKey", "decrypt"), "server public key");
    if (const json* method = FindNewOrOld(content, "cryptoMethod", "encryptMethod")) {
      out.crypto_method = method->get<std::string>();
    } else if (!out.server_public_key.empty()) {
      out.crypto_method = "aes-128-cbc";
    }
    if (auto it = content.find("ips"); it != content.end()) out.addresses = it->get<std::vector<std::string>>();
    reply = std::move(out);
    return true;
  } catch (const std::exception& e) {
    KVLOGE("VEXA", "Exception when parse hand share reply: {}, {}", ForLog(content), e.what());
    return false;
  }
}

bool Parse(const json& content, KeyExchangeReply& reply) {
  std::string sign;
  try {
    if (!content.is_object()) throw std::invalid_argument("content is not an object");
    sign = GetNewOrOld(content, "serverSign", "server_sign");
  } catch (const std::exception& e) {
    KVLOGE("VEXA", "Exception when parse key exchange rep: {}, {}", ForLog(content), e.what());
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!base64::Decode(sign, bytes)) {
    KVLOGE("VEXA", "Exception when base64::decode exchange rep: {}, {}", ForLog(content),
           "server sign is not valid base64");
    return false;
  }
  reply.server_sign = std::move(bytes);
  return true;
}

bool Parse(const json& content, ServiceLaunchReply& reply) {
  try {
    if (!content.is_object()) throw std::invalid_argument("content is not an object");
    ServiceLaunchReply out;
    for (auto it = content.begin(); it != content.end(); ++it) out.emplace(it.key(), it->get<std::string>());
    reply = std::move(out);
    return true;
  } catch (const std::exception& e) {
    KVLOGE("VEXA", "Exception when parse service launch rep: {}, {}", ForLog(content), e.what());
    return false;
  }
}

bool Parse(const json& content, BrandAuthReply& reply) {
  try {
    const json& info = content.at("brandInfo");
    BrandAuthReply out;
    out.brand.brand_camp = info.at("brandCamp").get<std::string>();
    out.brand.brand_name = info.at("brandName").get<std::string>();
    out.result = content.at("brandAuthResult").get<bool>();
    reply = std::move(out);
    return true;
  } catch (const json::exception& e) {
    KVLOGW("VEXA", "invalid json `{}`:{}", content.dump(), e.what());
    return false;
  }
}

}  // namespace vexa
