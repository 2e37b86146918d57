// Synchronous DNS-SD browse over every IPv4 interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mdns_discovery/mdns_record.h"

namespace mdns_discovery {

struct NetworkInterfaceInfo {
  std::string name;
  std::string ip;
  std::string netmask;
  std::string mac;
};

std::vector<NetworkInterfaceInfo> GetSystemNetworkInterfaceInfo();

class IMdnsInterface {
 public:
  virtual ~IMdnsInterface() = default;
  virtual int SyncMdnsQuerry(const std::string& service, const std::string& ip, const std::string& netmask,
                             std::vector<MdnsResponce>& out, uint32_t budget_ms) = 0;
};

class MdnsZeroconf : public IMdnsInterface {
 public:
  int SyncMdnsQuerry(const std::string& service, const std::string& ip, const std::string& netmask,
                     std::vector<MdnsResponce>& out, uint32_t budget_ms) override;
};

using InterfaceListFunc = std::function<std::vector<NetworkInterfaceInfo>()>;

// Aims every engine of the process that uses the default interface list at
// these interfaces and its questions at this address, until destroyed.
class ScopedMdnsTarget {
 public:
  ScopedMdnsTarget(std::vector<NetworkInterfaceInfo> interfaces, const std::string& ip, uint16_t port);
  ~ScopedMdnsTarget();
  ScopedMdnsTarget(const ScopedMdnsTarget&) = delete;
  ScopedMdnsTarget& operator=(const ScopedMdnsTarget&) = delete;

 private:
  bool had_interfaces_ = false;
  std::vector<NetworkInterfaceInfo> previous_interfaces_;
  std::string previous_ip_;
  uint16_t previous_port_ = 0;
};

// The interface list engines use by default: the override when one is set,
// else the system's.
std::vector<NetworkInterfaceInfo> DefaultNetworkInterfaceInfo();

class MdnsDiscovery {
 public:
  MdnsDiscovery();
  // Empty arguments take the defaults.
  MdnsDiscovery(InterfaceListFunc interfaces, std::unique_ptr<IMdnsInterface> mdns);
  ~MdnsDiscovery();
  MdnsDiscovery(const MdnsDiscovery&) = delete;
  MdnsDiscovery& operator=(const MdnsDiscovery&) = delete;

  int SyncMdnsQuerry(const std::string& service, std::vector<MdnsDeviceInfo>& out, uint32_t budget_ms);

  class MdnsDiscoveryImpl;

 private:
  std::unique_ptr<MdnsDiscoveryImpl> impl_;
};

}  // namespace mdns_discovery
