#include "mdns_discovery/mdns_discovery.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <netpacket/packet.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <optional>

#include "kvlog/log_fmt.h"
#include "mdns_interface/zeroconf/zeroconf.h"

namespace mdns_discovery {

namespace {
const char kTag[] = "mdns_discovery::MdnsDiscovery";
const char kVersion[] = "R.1.4.8-d8154f";

std::mutex& OverrideMutex() {
  static std::mutex m;
  return m;
}
std::optional<std::vector<NetworkInterfaceInfo>>& InterfaceOverride() {
  static std::optional<std::vector<NetworkInterfaceInfo>> list;
  return list;
}

std::string Dotted(const sockaddr* addr) {
  char buf[INET_ADDRSTRLEN] = {};
  if (addr) inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(addr)->sin_addr, buf, sizeof(buf));
  return buf;
}
}  // namespace

std::vector<NetworkInterfaceInfo> GetSystemNetworkInterfaceInfo() {
  std::vector<NetworkInterfaceInfo> result;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return result;
  for (ifaddrs* it = list; it; it = it->ifa_next) {
    if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET) continue;
    result.push_back({it->ifa_name, Dotted(it->ifa_addr), Dotted(it->ifa_netmask), ""});
  }
  freeifaddrs(list);
  list = nullptr;
  if (getifaddrs(&list) != 0) return result;
  for (ifaddrs* it = list; it; it = it->ifa_next) {
    if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET) continue;
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
    if (ll->sll_halen != 6) continue;
    char mac[18];
    std::snprintf(mac, sizeof(mac), "%02X:%02X:%02X:%02X:%02X:%02X", ll->sll_addr[0], ll->sll_addr[1],
                  ll->sll_addr[2], ll->sll_addr[3], ll->sll_addr[4], ll->sll_addr[5]);
    auto entry = std::find_if(result.begin(), result.end(),
                              [&](const NetworkInterfaceInfo& info) { return info.name == it->ifa_name; });
    if (entry != result.end()) entry->mac = mac;
  }
  freeifaddrs(list);
  return result;
}

ScopedMdnsTarget::ScopedMdnsTarget(std::vector<NetworkInterfaceInfo> interfaces, const std::string& ip,
                                   uint16_t port) {
  {
    std::lock_guard<std::mutex> lock(OverrideMutex());
    had_interfaces_ = InterfaceOverride().has_value();
    if (had_interfaces_) previous_interfaces_ = *InterfaceOverride();
    InterfaceOverride() = std::move(interfaces);
  }
  Zeroconf::Detail::Destination previous = Zeroconf::Detail::CurrentDestination();
  previous_ip_ = previous.ip;
  previous_port_ = previous.port;
  Zeroconf::Detail::SetDestination({ip, port});
}

ScopedMdnsTarget::~ScopedMdnsTarget() {
  {
    std::lock_guard<std::mutex> lock(OverrideMutex());
    if (had_interfaces_) {
      InterfaceOverride() = previous_interfaces_;
    } else {
      InterfaceOverride().reset();
    }
  }
  Zeroconf::Detail::SetDestination({previous_ip_, previous_port_});
}

std::vector<NetworkInterfaceInfo> DefaultNetworkInterfaceInfo() {
  {
    std::lock_guard<std::mutex> lock(OverrideMutex());
    if (InterfaceOverride()) return *InterfaceOverride();
  }
  return GetSystemNetworkInterfaceInfo();
}

int MdnsZeroconf::SyncMdnsQuerry(const std::string& service, const std::string& ip, const std::string& netmask,
                                 std::vector<MdnsResponce>& out, uint32_t budget_ms) {
  std::vector<Zeroconf::Detail::mdns_responce> answers;
  if (!Zeroconf::Detail::Resolve(service, ip, netmask, budget_ms, &answers)) return 3;
  ParseZeroconf2Mdnsrsp(answers, out);
  return 0;
}

class MdnsDiscovery::MdnsDiscoveryImpl {
 public:
  MdnsDiscoveryImpl(InterfaceListFunc interfaces, std::unique_ptr<IMdnsInterface> mdns)
      : interfaces_(interfaces ? std::move(interfaces) : InterfaceListFunc(DefaultNetworkInterfaceInfo)),
        mdns_(mdns ? std::move(mdns) : std::make_unique<MdnsZeroconf>()),
        parser_(MakeParserChain()) {
    KVLOGI(kTag, "mdns_discovery version: {}", kVersion);
  }

  int SyncMdnsQuerry(const std::string& service, std::vector<MdnsDeviceInfo>& out, uint32_t budget_ms) {
    const std::vector<NetworkInterfaceInfo> list = interfaces_();
    const uint32_t count = static_cast<uint32_t>(list.size());
    const uint32_t share = count != 0 && budget_ms >= count ? budget_ms / count : 0;
    std::vector<MdnsResponce> responces;
    for (const auto& entry : list) {
      if (entry.ip == "127.0.0.1") continue;
      responces.clear();
      int ret = mdns_->SyncMdnsQuerry(service, entry.ip, entry.netmask, responces, share);
      if (ret != 0) return ret;
      for (const auto& responce : responces) {
        MdnsDeviceInfo info;
        info.local_ip = entry.ip;
        parser_->ParseData(responce, info);
        std::transform(info.bssid.begin(), info.bssid.end(), info.bssid.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (info.bssid.size() > 255) info.bssid.resize(255);
        bool own = std::any_of(list.begin(), list.end(),
                               [&](const NetworkInterfaceInfo& i) { return i.ip == info.ip; });
        if (!own) out.push_back(std::move(info));
      }
    }
    return 0;
  }

 private:
  InterfaceListFunc interfaces_;
  std::unique_ptr<IMdnsInterface> mdns_;
  std::unique_ptr<IParser> parser_;
};

MdnsDiscovery::MdnsDiscovery() : MdnsDiscovery(nullptr, nullptr) {}

MdnsDiscovery::MdnsDiscovery(InterfaceListFunc interfaces, std::unique_ptr<IMdnsInterface> mdns)
    : impl_(std::make_unique<MdnsDiscoveryImpl>(std::move(interfaces), std::move(mdns))) {}

MdnsDiscovery::~MdnsDiscovery() = default;

int MdnsDiscovery::SyncMdnsQuerry(const std::string& service, std::vector<MdnsDeviceInfo>& out, uint32_t budget_ms) {
  return impl_->SyncMdnsQuerry(service, out, budget_ms);
}

}  // namespace mdns_discovery
