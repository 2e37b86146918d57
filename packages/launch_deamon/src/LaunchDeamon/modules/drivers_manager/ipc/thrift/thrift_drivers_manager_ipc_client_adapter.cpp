#include "LaunchDeamon/modules/drivers_manager/ipc/thrift/thrift_drivers_manager_ipc_client_adapter.h"

#include "LaunchDeamon/ipc/log_tag.h"
#include "kvlog/log_fmt.h"

namespace launchdeamon {

ThriftDriversManagerIPCClientAdapter::ThriftDriversManagerIPCClientAdapter(std::shared_ptr<ThriftIPCClient> client)
    : DriversManagerClientIPCAdapter(std::move(client)) {}

int ThriftDriversManagerIPCClientAdapter::Run(const std::function<int(ThriftIPCClient&)>& call) const {
  // The base holds only the Thrift client given to the constructor.
  auto* client = static_cast<ThriftIPCClient*>(client_.get());
  return client ? call(*client) : kIpcOpenFailed;
}

int ThriftDriversManagerIPCClientAdapter::InstallAudioDriver() {
  KVLOGI(kIpcLogTag, "call");
  return Run([](ThriftIPCClient& c) { return c.InstallAudioDriver(); });
}

int ThriftDriversManagerIPCClientAdapter::ResetAudioDriver() {
  KVLOGI(kIpcLogTag, "call");
  return Run([](ThriftIPCClient& c) { return c.ResetAudioDriver(); });
}

int ThriftDriversManagerIPCClientAdapter::InstallCameraDriver() {
  KVLOGI(kIpcLogTag, "call");
  return Run([](ThriftIPCClient& c) { return c.InstallCameraDriver(); });
}

int ThriftDriversManagerIPCClientAdapter::UnInstallCameraDriver() {
  KVLOGI(kIpcLogTag, "call");
  return Run([](ThriftIPCClient& c) { return c.UnInstallCameraDriver(); });
}

int ThriftDriversManagerIPCClientAdapter::EnableService(const std::string& service_name,
                                                        const std::string& service_args) {
  KVLOGI(kIpcLogTag, "call EnableService");
  return Run([&](ThriftIPCClient& c) { return c.EnableService(service_name, service_args); });
}

int ThriftDriversManagerIPCClientAdapter::DisableService(const std::string& service_name,
                                                         const std::string& service_args) {
  KVLOGI(kIpcLogTag, "call DisableService");
  return Run([&](ThriftIPCClient& c) { return c.DisableService(service_name, service_args); });
}

int ThriftDriversManagerIPCClientAdapter::EnableDriver(const std::string& driver_name) {
  KVLOGI(kIpcLogTag, "call EnableDriver");
  return Run([&](ThriftIPCClient& c) { return c.EnableDriver(driver_name); });
}

int ThriftDriversManagerIPCClientAdapter::DisableDriver(const std::string& driver_name) {
  KVLOGI(kIpcLogTag, "call DisableDriver");
  return Run([&](ThriftIPCClient& c) { return c.DisableDriver(driver_name); });
}

}  // namespace launchdeamon
