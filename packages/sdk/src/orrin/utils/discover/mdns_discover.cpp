#include "orrin/utils/discover/mdns_discover.h"

#include "mdns_discovery/mdns_discovery.h"

namespace kvs::utils {

namespace {
const char* const kMdnsServiceName = "_zentormobile._tcp.local";
}  // namespace

MdnsDiscover::MdnsDiscover() : mdns_discovery_(std::make_shared<mdns_discovery::MdnsDiscovery>()) {}

MdnsDiscover::~MdnsDiscover() = default;

int MdnsDiscover::GetMdnsInfos(std::vector<MdnsInfo>& infos, uint32_t timeoutMs) {
  infos.clear();
  std::vector<mdns_discovery::MdnsDeviceInfo> devices;
  const int ret = mdns_discovery_->SyncMdnsQuerry(kMdnsServiceName, devices, timeoutMs);
  if (ret != 0) return ret;
  infos.reserve(devices.size());
  for (const auto& d : devices) {
    MdnsInfo info;
    info.host = d.host;
    info.pin_code = d.pin_code;
    info.name = d.name;
    info.bssid = d.bssid;
    info.ip = d.ip;
    info.local_ip = d.local_ip;
    info.port = d.port;
    info.support_multiple = d.support_multiple ? 1 : 0;
    info.receiver_app_version = d.receiver_app_version;
    info.password = d.password;
    info.device_type = d.device_type;
    infos.push_back(std::move(info));
  }
  return ret;
}

}  // namespace kvs::utils
