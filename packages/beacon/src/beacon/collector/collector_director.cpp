#include "beacon/collector/collector_director.h"

#include <cstdlib>

#include "kvlog/log_fmt.h"

namespace beacon {

CollectorDirector::CollectorDirector() = default;
CollectorDirector::~CollectorDirector() = default;

ErrorCode CollectorDirector::Init(const std::string& /*interface_name*/) {
  std::string name = kDefualtNetInterfaceName;
  if (const char* env = std::getenv("KVS_BEACON_IF_NAME")) {
    KVLOGI(kBeaconTag, "KVS_BEACON_IF_NAME: {}", env);
    name = env;
  }
  collector_.reset();
  collector_ = std::make_unique<Collector>(name);
  ErrorCode result = collector_->OpenCaptureInterface();
  if (result == kCaptureInterfaceOpened) result = kExecSuccess;
  return result;
}

ErrorCode CollectorDirector::SyncGetManagementFrameInfos(std::vector<ManagementFrameInfo>& infos, int timeout,
                                                         const std::string& text) {
  infos.clear();
  if (!collector_) {
    KVLOGE(kBeaconTag, "collector is nullptr, may be not init");
    return kUnknownError;
  }
  std::vector<Collector::ManagementFrame> frames;
  const ErrorCode result = collector_->SyncGetNetworkPackage(frames, timeout, text);
  for (const auto& frame : frames) {
    if (frame.ap_info.ssid.empty() && frame.ap_info.bssid.empty()) continue;
    IEInfo ie = parser_.Parse(frame.ie_data);
    ManagementFrameInfo info;
    info.ssid = frame.ap_info.ssid;
    info.bssid = frame.ap_info.bssid;
    info.rssi = frame.rssi;
    info.beacon_interval = frame.beacon_interval;
    info.channel = frame.channel;
    info.channel_flags = frame.channel_flags;
    info.ie_ssid = std::move(ie.ssid);
    info.vendor_items = std::move(ie.vendor_items);
    infos.push_back(std::move(info));
  }
  KVLOGD(kBeaconTag, "infos size: {}", frames.size());
  return result;
}

}  // namespace beacon
