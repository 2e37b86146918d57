// The SDK's mDNS receiver finder over the mDNS query engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mdns_discovery {
class MdnsDiscovery;
}

namespace kvs::utils {

// One receiver found by mDNS.
struct MdnsInfo {
  std::string host;  // SRV target
  std::string pin_code;
  std::string name;
  std::string bssid;
  std::string ip;  // A record
  std::string local_ip;
  uint16_t port = 0;  // SRV port
  uint8_t support_multiple = 0;
  std::string receiver_app_version;
  std::string password;  // management metadata
  std::string device_type;
};

class MdnsDiscover {
 public:
  MdnsDiscover();
  ~MdnsDiscover();

  // One blocking query of up to timeoutMs; replaces infos with the receivers
  // found. Returns the engine's result (0 success); infos stays empty on
  // failure.
  int GetMdnsInfos(std::vector<MdnsInfo>& infos, uint32_t timeoutMs);

 private:
  std::shared_ptr<mdns_discovery::MdnsDiscovery> mdns_discovery_;
};

}  // namespace kvs::utils
