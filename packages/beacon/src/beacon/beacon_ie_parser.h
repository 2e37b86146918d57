// Walks the information elements of one scanned network: its first SSID
// element and its vendor-specific elements (ID 221).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "beacon/beacon_types.h"

namespace beacon {

struct IEVentorItem {
  std::array<unsigned char, 3> oui{};  // in frame order
  unsigned char oui_type = 0;
  bytes data;  // the protocol payload, possibly empty
};

struct IEInfo {
  std::string ssid;
  std::vector<IEVentorItem> vendor_items;  // in frame order
};

class BeaconIEParser {
 public:
  static constexpr unsigned char kSsidElementId = 0;
  static constexpr unsigned char kVendorElementId = 221;
  static constexpr size_t kMinVendorSize = 4;

  // Never fails: short data, a cut last element and short vendor elements are
  // logged and skipped.
  IEInfo Parse(const bytes& ie_data);
};

}  // namespace beacon
