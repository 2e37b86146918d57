#include "device_info/protocol/device_info.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "device_info/log_tag.h"
#include "kvlog/log_fmt.h"
#include "platform/host_facts.h"

namespace vexa {
namespace info {

DeviceInfo GetDeviceInfo() {
  DeviceInfo info;
  info.osName = "macOS";
  info.osVersion = platform::SystemVersionText();
  info.deviceName = platform::HostName();
  info.userName = platform::FullUserName();
  info.arch = platform::MachineArch();
  return info;
}

Properties ParseJsonData(const std::string& text) {
  Properties result;
  try {
    const nlohmann::json doc = nlohmann::json::parse(text);
    if (doc.is_null()) return result;
    if (doc.is_object() && doc.contains("properties")) {
      const auto& props = doc.at("properties");
      if (props.is_null()) return result;
      Properties read;
      for (const auto& item : props.items()) read[item.key()] = item.value().get<std::string>();
      return read;
    }
    if (!doc.is_object()) throw nlohmann::json::type_error::create(302, "not an object", &doc);
    for (const auto& item : doc.items()) result[item.key()] = item.value().get<std::string>();
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Exception when parse json, {}", e.what());
  }
  return result;
}

}  // namespace info
}  // namespace vexa
