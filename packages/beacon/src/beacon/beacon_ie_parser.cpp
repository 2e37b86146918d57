#include "beacon/beacon_ie_parser.h"

#include <algorithm>

#include "beacon/utils/tlv/tlv_box.h"
#include "kvlog/log_fmt.h"

namespace beacon {

IEInfo BeaconIEParser::Parse(const bytes& ie_data) {
  IEInfo info;
  KVLOGD(kBeaconTag, "BeaconIEParser::Parse: ie_data size={}", ie_data.size());
  if (ie_data.size() < 2) {
    KVLOGD(kBeaconTag, "BeaconIEParser::Parse: ie_data too small (size={}), skipping", ie_data.size());
    return info;
  }
  const size_t shown = std::min<size_t>(ie_data.size(), 32);
  std::string hex;
  for (size_t i = 0; i < shown; ++i) hex += fmt::format("{:02X} ", ie_data[i]);
  KVLOGD(kBeaconTag, "BeaconIEParser::Parse: ie_data first {} bytes: {}", shown, hex);

  const TlvBox box = TlvBox::Parse(ie_data);
  if (box.Contains(kSsidElementId)) {
    info.ssid = box.Get(kSsidElementId).GetString();
    KVLOGD(kBeaconTag, "BeaconIEParser::Parse: SSID found: '{}'", info.ssid);
  } else {
    KVLOGD(kBeaconTag, "BeaconIEParser::Parse: No SSID found");
  }

  const std::vector<Tlv> vendors = box.GetAll(kVendorElementId);
  if (vendors.empty()) {
    KVLOGD(kBeaconTag, "BeaconIEParser::Parse: No vendor IEs found");
  } else {
    KVLOGD(kBeaconTag, "BeaconIEParser::Parse: Found {} vendor IEs", vendors.size());
  }
  for (size_t i = 0; i < vendors.size(); ++i) {
    const bytes value = vendors[i].GetBytes();
    KVLOGD(kBeaconTag, "BeaconIEParser::Parse: vendor IE[{}] size={}", i, value.size());
    if (value.size() < kMinVendorSize) {
      KVLOGD(kBeaconTag, "BeaconIEParser::Parse: vendor IE[{}] size {} is less than minimum required {}, skipping", i,
             value.size(), kMinVendorSize);
      continue;
    }
    KVLOGD(kBeaconTag, "BeaconIEParser::Parse: vendor IE[{}] OUI={:02X}:{:02X}:{:02X}, OUI_TYPE={:02X}", i, value[0],
           value[1], value[2], value[3]);
    IEVentorItem item;
    std::copy(value.begin(), value.begin() + 3, item.oui.begin());
    item.oui_type = value[3];
    item.data.assign(value.begin() + 4, value.end());
    KVLOGD(kBeaconTag, "BeaconIEParser::Parse: vendor IE[{}] data size={}", i, item.data.size());
    info.vendor_items.push_back(std::move(item));
  }
  KVLOGD(kBeaconTag, "BeaconIEParser::Parse: done, vendor_items count={}", info.vendor_items.size());
  return info;
}

}  // namespace beacon
