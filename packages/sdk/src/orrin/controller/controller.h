// Owns the SDK's transport facade and what hangs on it for one receiver: the
// device-information offer, the authentication settings, connect and
// disconnect, and the feature objects.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "orrin/controller/end_flag.h"
#include "orrin/controller/function_listener.h"
#include "orrin/utils/address_info.h"
#include "orrin/utils/sdk_types.h"
#include "vexa/protocol/vexa.h"

namespace vexa::info {
class DeviceInfoOffer;
}

namespace kvs {

class ScreenShareObj;
class StatisticsObj;
class BYODClientObj;
class FileReceiverObj;
class DeviceControlClientObj;
class CodeVerifyClientObj;
class FileSenderObj;
class RemoteControlObj;

class Controller {
 public:
  class IControllerListener {
   public:
    virtual ~IControllerListener() = default;
    virtual void OnConnected(int error) = 0;
    virtual void OnDisconnected(std::error_code ec) = 0;
    virtual void OnRequestSafeCode() = 0;
    virtual void OnHeartBeatLostDurationChanged(uint32_t ms) = 0;
  };

  class VexaListener : public vexa::v1::Vexa::IListener {
   public:
    explicit VexaListener(Controller* controller) : controller_(controller) {}
    void OnHeartBeatLostDurationChanged(const std::string& id, uint32_t duration) override;
    void OnClosed(const std::string& id, std::error_code ec) override;

   private:
    Controller* controller_;
  };

  // How the destructor waits for other owners of the transport facade.
  struct ReleaseTiming {
    std::chrono::milliseconds poll{50};
    // Past this an error line is written and the facade is let go.
    std::chrono::milliseconds limit{30000};
  };
  static void SetReleaseTiming(const ReleaseTiming& timing);
  static ReleaseTiming GetReleaseTiming();

  Controller(const std::string& uuid, utils::ScreenShareFlags flags);
  virtual ~Controller();
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  static bool SetPortRange(const std::pair<uint16_t, uint16_t>& range);

  // An empty pointer removes the listener.
  void SetListener(std::shared_ptr<IControllerListener> listener);
  void SetLinkCode(const std::string& code);
  bool Connect(const std::string& ip, uint16_t port);
  std::string GetSessionId() const;
  bool CheckSafeModeCode(int code);
  void Cancel();
  void Disconnect();
  void SetHeartBeatTimeout(uint16_t seconds);
  void AddFunction(const std::shared_ptr<IFunctionListener>& listener);
  std::string GetRemoteDeviceName() const;
  std::string GetRemoteDeviceVersion() const;
  utils::AddressInfo GetRemoteAddresssInfo();
  void SetSafeModeEnabled(bool enabled);
  void AppendDeviceInfoProperty(const std::pair<std::string, std::string>& property);

  // The facade the feature objects reach the transport through.
  std::weak_ptr<vexa::v1::Vexa> GetVexa() const { return vexa_; }

 private:
  void CreateVexa();
  void InitDeviceInfo();
  void InitSafeMode();
  void OnConnectDone(std::error_code ec);
  void OnClosed(const std::string& id, std::error_code ec);
  void OnHeartBeatLost(uint32_t ms);
  std::shared_ptr<IControllerListener> Listener() const;
  std::shared_ptr<StatisticsObj> Statistics() const;
  std::shared_ptr<ScreenShareObj> ScreenShare() const;
  void InitScreenShare(const std::shared_ptr<IFunctionListener>& listener);
  void WireStatistics();
  void InitStatistics(const std::shared_ptr<IFunctionListener>& listener);
  void InitFileReceiver(const std::shared_ptr<IFunctionListener>& listener);
  void InitBYOD(const std::shared_ptr<IFunctionListener>& listener);
  void InitDeviceControl(const std::shared_ptr<IFunctionListener>& listener);
  void InitCodeVerify(const std::shared_ptr<IFunctionListener>& listener);
  void InitFileSender(const std::shared_ptr<IFunctionListener>& listener);
  void InitRemoteControl(const std::shared_ptr<IFunctionListener>& listener);

  // Shared with the function objects; set by the destructor.
  EndFlag end_;
  utils::AddressInfo remote_;
  std::mutex address_mutex_;
  std::string uuid_;
  std::mutex mutex_;
  std::list<std::string> closing_ids_;
  std::shared_ptr<vexa::info::DeviceInfoOffer> device_info_;
  utils::ScreenShareFlags flags_ = 0;
  bool safe_mode_ = false;
  std::mutex checker_mutex_;
  std::function<bool(int)> checker_;
  bool dynamic_pin_code_enabled_ = false;
  // Replaced by AddFunction while transport threads read it: atomic access.
  std::shared_ptr<ScreenShareObj> screen_share_obj_;
  std::shared_ptr<StatisticsObj> statistics_obj_;
  std::shared_ptr<FileReceiverObj> file_receiver_obj_;
  std::shared_ptr<BYODClientObj> byod_obj_;
  std::shared_ptr<DeviceControlClientObj> device_control_obj_;
  std::shared_ptr<CodeVerifyClientObj> code_verify_obj_;
  std::shared_ptr<FileSenderObj> file_sender_obj_;
  std::shared_ptr<RemoteControlObj> remote_control_obj_;
  // Read and replaced atomically: events may race SetListener and shutdown.
  std::shared_ptr<IControllerListener> listener_;
  std::shared_ptr<vexa::v1::Vexa> vexa_;
};

}  // namespace kvs
