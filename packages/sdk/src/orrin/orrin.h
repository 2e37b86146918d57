// The SDK for one receiver: connect by address, connect code or link code,
// disconnect, and the features the application adds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "orrin/connect_listener.h"
#include "orrin/controller/function_listener.h"
#include "orrin/utils/address_info.h"
#include "orrin/utils/sdk_types.h"

namespace vexa::v1 {
class Vexa;
}

namespace kvs {

class Orrin;
namespace testing {
std::weak_ptr<vexa::v1::Vexa> GetVexa(Orrin& orrin);
}

class Orrin {
 public:
  static bool SetPortRange(const std::pair<uint16_t, uint16_t>& range);

  Orrin(const std::string& uuid, utils::ScreenShareFlags flags);
  ~Orrin();
  Orrin(const Orrin&) = delete;
  Orrin& operator=(const Orrin&) = delete;

  void SetListener(std::shared_ptr<IConnectListener> listener);
  void AddFunction(std::shared_ptr<IFunctionListener> listener);
  void EnableDriverAutoInstall(bool enable);
  void SetHeartBeatTimeout(uint16_t seconds);
  void SetSafeModeEnabled(bool enabled);
  bool CheckSafeModeCode(int code);
  void AppendDeviceInfoProperty(const std::pair<std::string, std::string>& property);
  std::string GetRemoteDeviceName() const;
  std::string GetRemoteDeviceVersion() const;
  utils::AddressInfo GetRemoteAddresssInfo();
  // Connect by address, on the caller's thread.
  bool Connect(const std::string& ip, uint16_t port);
  // Connect by connect code or link code on a task of its own; false while
  // an earlier one still runs.
  bool Connect(const std::string& code);
  void Disconnect();
  // Stops a connect in progress; always true.
  bool Cancel();

  class OrrinImpl;

 private:
  friend std::weak_ptr<vexa::v1::Vexa> testing::GetVexa(Orrin& orrin);
  std::unique_ptr<OrrinImpl> impl_;
};

}  // namespace kvs
