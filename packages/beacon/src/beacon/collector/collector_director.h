// Owns the collector and the element parser: collects one scan's networks
// and parses their information elements.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "beacon/beacon_ie_parser.h"
#include "beacon/collector/collector.h"
#include "beacon/error_code.h"

namespace beacon {

class CollectorDirector {
 public:
  struct ManagementFrameInfo {
    std::string ssid;
    std::string bssid;
    int32_t rssi = 0;
    int32_t beacon_interval = 0;
    int32_t channel = 0;
    int32_t channel_flags = 0;
    std::string ie_ssid;
    std::vector<IEVentorItem> vendor_items;
  };

  CollectorDirector();
  ~CollectorDirector();

  // The name comes from KVS_BEACON_IF_NAME or the default; the argument is
  // not used. Replaces any earlier collector.
  ErrorCode Init(const std::string& interface_name);
  // Networks with both SSID and BSSID empty are dropped before parsing.
  ErrorCode SyncGetManagementFrameInfos(std::vector<ManagementFrameInfo>& infos, int timeout, const std::string& text);

 private:
  std::unique_ptr<Collector> collector_;
  BeaconIEParser parser_;
};

}  // namespace beacon
