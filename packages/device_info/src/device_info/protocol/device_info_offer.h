// The device-information service: tells the receiver who is connecting and
// keeps what each receiver tells about itself. The properties travel in the
// sub-session's configuration and afterwards as mails on a message pipe.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "device_info/protocol/device_info.h"
#include "vexa/protocol/i_service.h"

namespace vexa {
namespace v1 {
class Executor;
}

namespace info {

constexpr char kDeviceInfoVersion[] = "R.2.17.3-28e912";

class DeviceInfoOffer : public vexa::v1::IService {
 public:
  explicit DeviceInfoOffer(std::shared_ptr<vexa::v1::Executor> executor);
  ~DeviceInfoOffer() override;
  DeviceInfoOffer(const DeviceInfoOffer&) = delete;
  DeviceInfoOffer& operator=(const DeviceInfoOffer&) = delete;

  void SetProperty(const std::string& key, const std::string& value);
  DeviceInfo GetRemoteDeviceInfo(const std::string& sessionId) const;
  // Every property a receiver told, also those DeviceInfo has no field for.
  Properties GetRemoteProperties(const std::string& sessionId) const;

  std::string GetId() const override { return "device_info_offer"; }
  std::string GetPartnerId() const override { return "device_info_offer"; }
  std::vector<std::string> GetFeatures() const override { return {"udc"}; }
  nlohmann::json GetConfigInfo() const override { return nullptr; }
  std::string GetVersionName() const override { return kDeviceInfoVersion; }
  std::string InitSession(const std::string& sessionId, const vexa::v1::Context& context) override;
  bool SetupSession(const std::string& sessionId, const std::string& config) override;
  void Disconnect(const std::string& sessionId) override;
  void Shutdown() override;

  // The local properties for a device and the transport's socket type.
  static Properties LocalProperties(const DeviceInfo& info, int socketType);
  // A copy of the local properties.
  Properties GetLocalProperties() const;
  // A mail as it arrives on the session's pipe (the receive loop's handler).
  void HandleMail(const std::string& sessionId, const std::string& text);

  class DeviceInfoOfferImpl;

 private:
  std::shared_ptr<vexa::v1::Executor> executor_;
  std::unique_ptr<DeviceInfoOfferImpl> impl_;
};

}  // namespace info
}  // namespace vexa
