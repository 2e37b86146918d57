// The helper daemon's driver operations as a drivers-manager interface.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "LaunchDeamon/ipc/thrift/thrift_ipc_client.h"

namespace launchdeamon {

class DriversManagerIPCInterface {
 public:
  virtual ~DriversManagerIPCInterface() = default;
  virtual int InstallAudioDriver() = 0;
  virtual int ResetAudioDriver() = 0;
  virtual int InstallCameraDriver() = 0;
  virtual int UnInstallCameraDriver() = 0;
  virtual int EnableService(const std::string& service_name, const std::string& service_args) = 0;
  virtual int DisableService(const std::string& service_name, const std::string& service_args) = 0;
  virtual int EnableDriver(const std::string& driver_name) = 0;
  virtual int DisableDriver(const std::string& driver_name) = 0;
};

class IPCClientAdapter {
 public:
  explicit IPCClientAdapter(std::shared_ptr<IPCClient> client) : client_(std::move(client)) {}
  virtual ~IPCClientAdapter() = default;

 protected:
  std::shared_ptr<IPCClient> client_;
};

class DriversManagerClientIPCAdapter : public IPCClientAdapter, public DriversManagerIPCInterface {
 public:
  using IPCClientAdapter::IPCClientAdapter;
};

class ThriftDriversManagerIPCClientAdapter : public DriversManagerClientIPCAdapter {
 public:
  explicit ThriftDriversManagerIPCClientAdapter(std::shared_ptr<ThriftIPCClient> client);

  int InstallAudioDriver() override;
  int ResetAudioDriver() override;
  int InstallCameraDriver() override;
  int UnInstallCameraDriver() override;
  int EnableService(const std::string& service_name, const std::string& service_args) override;
  int DisableService(const std::string& service_name, const std::string& service_args) override;
  int EnableDriver(const std::string& driver_name) override;
  int DisableDriver(const std::string& driver_name) override;

 private:
  // Runs call on the client given to the constructor; without one, the
  // operation fails as a daemon that cannot be reached.
  int Run(const std::function<int(ThriftIPCClient&)>& call) const;
};

}  // namespace launchdeamon
