#include "orrin/utils/discover/beacon_discover.h"

#include <utility>

#include "beacon/scanner.h"

namespace kvs::utils {

namespace {
const int kScanTimeoutMs = 6000;
}  // namespace

BeaconDiscover::BeaconDiscover() : scanner_(std::make_shared<beacon::Scanner>()) { scanner_->Init(); }

BeaconDiscover::BeaconDiscover(std::shared_ptr<beacon::Scanner> scanner) : scanner_(std::move(scanner)) {}

BeaconDiscover::~BeaconDiscover() = default;

int BeaconDiscover::GetZentorWifiInfos(std::vector<ZentorWifiInfo>& infos, std::string text) {
  if (!scanner_) return beacon::kUnknownError;
  std::vector<beacon::ScanRecord> records;
  const int ret = scanner_->SyncGetNearInfos(records, kScanTimeoutMs, text);
  infos.reserve(infos.size() + records.size());
  for (const auto& r : records) {
    ZentorWifiInfo info;
    info.ssid = r.info.ssid;
    info.passwd = r.info.passwd;
    info.dev_name = r.info.dev_name;
    info.ip = r.info.ip;
    info.ip_local = r.info.ip_local;
    info.pin_code = r.info.pin_code;
    info.port = r.info.port;
    info.dev_type = r.info.dev_type;
    info.bssid = r.info.bssid;
    info.rssi = r.rssi;
    info.channel = r.channel;
    info.channel_flags = r.channel_flags;
    info.p2p_bssid = r.info.bssid;
    info.support_p2p = r.info.support_p2p == 1;
    infos.push_back(std::move(info));
  }
  return ret;
}

}  // namespace kvs::utils
