#include "beacon/collector/collector.h"

#include "beacon/collector/mgr_frame/oc2cpp_wifi_interface.h"

namespace beacon {

class Collector::CollectorImpl {
 public:
  explicit CollectorImpl(std::string name) : interface_name(std::move(name)) {}
  virtual ~CollectorImpl() = default;

  std::string interface_name;
  Oc2CppWifiInterface wifi;
};

Collector::Collector(const std::string& interface_name) : impl_(std::make_unique<CollectorImpl>(interface_name)) {}

Collector::~Collector() = default;

ErrorCode Collector::OpenCaptureInterface() { return kExecSuccess; }

ErrorCode Collector::SyncGetNetworkPackage(std::vector<ManagementFrame>& frames, int /*timeout*/,
                                           const std::string& text) {
  impl_->wifi.GetWlanInformationElement(frames, text);
  return kExecSuccess;
}

}  // namespace beacon
