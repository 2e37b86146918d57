#include "beacon/scanner.h"

#include "beacon/collector/collector_director.h"
#include "beacon/protocol/protocol_director.h"
#include "kvlog/log_fmt.h"

namespace beacon {

class Scanner::ScannerImpl {
 public:
  ScannerImpl()
      : protocol_director_(std::make_unique<ProtocolDirector>(
            std::vector<ProtocolDirector::Version>{ProtocolDirector::kV2, ProtocolDirector::kV1})) {}

  ~ScannerImpl() {
    protocol_director_.reset();
    collector_director_.reset();
  }

  ErrorCode Init() {
    collector_director_.reset();
    collector_director_ = std::make_unique<CollectorDirector>();
    return collector_director_->Init(kDefualtNetInterfaceName);
  }

  ErrorCode SyncGetNearInfos(std::vector<ScanRecord>& records, int timeout_ms, const std::string& text) {
    records.clear();
    if (!collector_director_) {
      KVLOGE(kBeaconTag, "collector_director_ is nullptr, may be not init");
      return kUnknownError;
    }
    std::vector<CollectorDirector::ManagementFrameInfo> infos;
    const ErrorCode result = collector_director_->SyncGetManagementFrameInfos(infos, timeout_ms, text);
    if (result != kExecSuccess) {
      KVLOGE(kBeaconTag, "error:{}({})", ToString(result), static_cast<int>(result));
      return result;
    }
    KVLOGD(kBeaconTag, "filter before count: {}", infos.size());
    for (const auto& frame : infos) {
      NearInfo info;
      if (ExtractNearInfo(frame, info) != kExecSuccess) continue;
      ScanRecord record;
      record.info = std::move(info);
      record.ssid = frame.ssid;
      record.bssid = frame.bssid;
      record.rssi = frame.rssi;
      record.beacon_interval = frame.beacon_interval;
      record.channel = frame.channel;
      record.channel_flags = frame.channel_flags;
      records.push_back(std::move(record));
    }
    KVLOGD(kBeaconTag, "filter after count: {}", records.size());
    return kExecSuccess;
  }

 private:
  ErrorCode ExtractNearInfo(const CollectorDirector::ManagementFrameInfo& frame, NearInfo& info) {
    const ErrorCode result = protocol_director_->ExtractFromVendorIE(frame.vendor_items, info);
    if (result != kExecSuccess) return result;
    if (info.ssid.empty()) info.ssid = frame.ssid.empty() ? frame.ie_ssid : frame.ssid;
    if (info.bssid.empty()) info.bssid = frame.bssid;
    return kExecSuccess;
  }

  std::unique_ptr<CollectorDirector> collector_director_;
  std::unique_ptr<ProtocolDirector> protocol_director_;
};

Scanner::Scanner() : impl_(std::make_unique<ScannerImpl>()) {}
Scanner::~Scanner() = default;

ErrorCode Scanner::Init() { return impl_->Init(); }

ErrorCode Scanner::SyncGetNearInfos(std::vector<ScanRecord>& records, int timeout_ms, const std::string& text) {
  return impl_->SyncGetNearInfos(records, timeout_ms, text);
}

}  // namespace beacon
