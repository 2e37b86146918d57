#include "beacon/protocol/v1/near_protocol_v1.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "beacon/config.h"
#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"

namespace beacon {

namespace {

using json = nlohmann::json;

// The reader's message without the token it last read, which may hold part
// of the pass phrase.
std::string Redacted(const std::string& message) {
  const auto cut = message.find("; last read:");
  return cut == std::string::npos ? message : message.substr(0, cut);
}

// A text member: absent or null keep the default (empty).
void ReadText(const json& doc, const char* key, std::string& out) {
  if (!doc.is_object() || !doc.contains(key)) {
    KVLOGT(kBeaconTag, "key does not exist, key:{}", key);
    out.clear();
    return;
  }
  const json& value = doc.at(key);
  if (value.is_null()) {
    out.clear();
    return;
  }
  out = value.get<std::string>();  // throws type_error for a non-text
}

// A number (or boolean) member cut to the width of the field; absent or null
// give the default. Floats are truncated without going through an
// out-of-range conversion.
template <typename T>
void ReadNumber(const json& doc, const char* key, T& out, T fallback) {
  if (!doc.is_object() || !doc.contains(key)) {
    KVLOGT(kBeaconTag, "key does not exist, key:{}", key);
    out = fallback;
    return;
  }
  const json& value = doc.at(key);
  uint64_t raw = 0;
  switch (value.type()) {
    case json::value_t::null:
      out = fallback;
      return;
    case json::value_t::boolean:
      raw = value.get<bool>() ? 1 : 0;
      break;
    case json::value_t::number_unsigned:
      raw = value.get<uint64_t>();
      break;
    case json::value_t::number_integer:
      raw = static_cast<uint64_t>(value.get<int64_t>());
      break;
    case json::value_t::number_float:
      // Outside +-2^63 the low bits are gone anyway.
      raw = static_cast<uint64_t>(platform::JsonNumber<int64_t>(value).value_or(0));
      break;
    default:
      (void)value.get<int64_t>();  // throws the reader's type_error
      return;
  }
  out = static_cast<T>(raw);
}

}  // namespace

NearProtocolV1::NearProtocolV1() {
  const std::string key = Config::GetV1Key();
  cryptor_.SetCryptoKey(bytes(key.begin(), key.end()));
}

NearProtocolV1::~NearProtocolV1() = default;

bytes NearProtocolV1::Encrypt(const bytes& plaintext) {
  bytes out;
  if (cryptor_.EncryptData(plaintext, out) != kExecSuccess) return {};
  return out;
}

bytes NearProtocolV1::Decrypt(const bytes& payload) {
  bytes out;
  if (cryptor_.DecryptData(payload, out) != kExecSuccess) return {};
  return out;
}

bool NearProtocolV1::Serialize(const NearInfo& info, bytes& out) {
  json doc = json::object();
  doc["dev_name"] = info.dev_name;
  doc["dev_type"] = static_cast<int>(info.dev_type);
  doc["ip"] = info.ip;
  doc["ip_local"] = info.ip_local;
  doc["passwd"] = info.passwd;
  doc["pin_code"] = info.pin_code;
  doc["port"] = static_cast<unsigned int>(info.port);
  doc["ssid"] = info.ssid;
  std::string text;
  try {
    text = doc.dump(-1, ' ', false, json::error_handler_t::strict);
  } catch (const json::exception& e) {
    KVLOGE(kBeaconTag, "NearProtocolV1::Serialize: {}", Redacted(e.what()));
    return false;
  }
  out.assign(text.begin(), text.end());
  return true;
}

bool NearProtocolV1::Deserialize(const bytes& plaintext, NearInfo& info) {
  if (plaintext.empty()) return false;
  // The zero padding, or any NUL, ends the text.
  const auto* begin = reinterpret_cast<const char*>(plaintext.data());
  const size_t length = strnlen(begin, plaintext.size());
  const std::string text(begin, length);
  try {
    const json doc = json::parse(text);
    ReadText(doc, "passwd", info.passwd);
    ReadText(doc, "ip_local", info.ip_local);
    ReadText(doc, "pin_code", info.pin_code);
    ReadText(doc, "dev_name", info.dev_name);
    ReadText(doc, "ip", info.ip);
    ReadNumber<uint8_t>(doc, "dev_type", info.dev_type, 1);
    ReadNumber<uint16_t>(doc, "port", info.port, 0);
  } catch (const std::exception& e) {
    // The text holds the hotspot pass phrase: only its length is logged.
    KVLOGE(kBeaconTag, "Exception when parse NearProtocolV1 json:{}, error:{}", text.size(), Redacted(e.what()));
    return false;
  }
  return true;
}

}  // namespace beacon
