// The application's one client of the helper daemon, and the driver
// operation it uses.
#pragma once

#include <memory>
#include <string>

namespace launchdeamon {
class ThriftIPCClient;
class ThriftDriversManagerIPCClientAdapter;
}  // namespace launchdeamon

class ThriftDriversManager {
 public:
  explicit ThriftDriversManager(std::shared_ptr<launchdeamon::ThriftIPCClient> client);
  // True when the daemon reset the audio driver.
  bool ResetAudioDriver();

 private:
  std::shared_ptr<launchdeamon::ThriftIPCClient> client_;
  std::shared_ptr<launchdeamon::ThriftDriversManagerIPCClientAdapter> adapter_;
};

class ThriftRpc {
 public:
  // The daemon's interface version every call carries.
  static constexpr const char* kDaemonVersion = "R.0.5.14-b407ef";
  static constexpr int kConnectTimeoutMs = 5;

  static ThriftRpc& GetInstance();

  // Over a client of the daemon's own address, or the given one.
  ThriftRpc();
  explicit ThriftRpc(std::shared_ptr<launchdeamon::ThriftIPCClient> client);

  std::shared_ptr<ThriftDriversManager> GetDriversManager() const { return drivers_manager_; }
  // Prepares the client with uuid and checks that the daemon answers.
  bool Init(const std::string& uuid);

 private:
  std::shared_ptr<launchdeamon::ThriftIPCClient> client_;
  std::shared_ptr<ThriftDriversManager> drivers_manager_;
};
