// Who this computer is, as told to a receiver, and the property parsing that
// both configurations and mails go through.
#pragma once

#include <map>
#include <string>

namespace vexa {
namespace info {

struct DeviceInfo {
  std::string osName;
  std::string osVersion;
  std::string deviceName;
  std::string userName;
  std::string arch;
  std::string version;
};

// The local facts; version stays empty.
DeviceInfo GetDeviceInfo();

using Properties = std::map<std::string, std::string>;

// The "properties" member when there is one, else every member of the
// object (in key order). Never throws: what cannot be read is logged and
// left out, the members read before it are kept.
Properties ParseJsonData(const std::string& text);

}  // namespace info
}  // namespace vexa
