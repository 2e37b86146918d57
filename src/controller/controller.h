// The application's facade over the client SDK: owns the SDK object and its
// services and re-emits the SDK object's connection signals.
#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "connection/connector/connector_define.h"
#include "connection/device_info.h"
#include "controller/service_class.h"
#include "orrin/utils/sdk_types.h"

class SdkObj;
class ScreenShareService;
class RemoteControlService;
class StatisticsService;
class CodeVerifyClientService;
class FileSenderService;
class FileReceiverService;
class BYODClientService;

namespace request {
class RequestContext;
}
namespace utils {
class ThreadPool;
}
namespace connection {
class IConnectorPolicy;
}

// The last code connect, as the connection reports read it.
struct ConnectInfo {
  std::string code;
  std::string ip;
  std::string bssid;
  uint16_t port = 0;
  uint32_t code_type = 0;  // 0 a local pin code, 1 a link code
  uint32_t connect_way = 0;
  uint32_t ip_type = 0;
};

class Controller : public QObject {
  Q_OBJECT

 public:
  Controller(const std::string& uuid, kvs::utils::ScreenShareFlags flags, QObject* parent = nullptr);
  ~Controller() override;

  void InitService();

  std::shared_ptr<SdkObj> GetSdkObj();
  std::shared_ptr<ScreenShareService> GetScreenShareService();
  std::shared_ptr<RemoteControlService> GetRemoteControlService();
  std::shared_ptr<StatisticsService> GetStatisticsService();
  std::shared_ptr<CodeVerifyClientService> GetCodeVerifyClientService();
  std::shared_ptr<FileSenderService> GetFileSenderService();
  std::shared_ptr<FileReceiverService> GetFileReceiverService();
  std::shared_ptr<BYODClientService> GetBYODClientService();
  std::shared_ptr<request::RequestContext> GetContext();
  // The client UUID the controller was created with.
  const std::string& GetUuid() const { return uuid_; }

  void AppendDeviceInfoProperty(std::pair<std::string, std::string> property);

  // Stops every connect attempt, then waits until nobody else holds the SDK
  // object and drops it. Past the warning bound it logs the holders' count
  // once per second; past the release bound it waits no longer and leaves
  // the object to its holders for the rest of the process, so that a quit
  // never hangs on a receiver that does not answer.
  void ReleaseSdkObj();
  void SetReleaseWarnAfter(std::chrono::milliseconds bound) { release_warn_after_ = bound; }
  void SetReleaseBound(std::chrono::milliseconds bound) { release_bound_ = bound; }
  // Whether the last ReleaseSdkObj gave up waiting.
  bool ReleaseTimedOut() const { return release_timed_out_; }

  // Starts a connect attempt on the pool; false without SDK object.
  bool Connect(const connection::DeviceInfo& device);
  bool Connect(const std::string& code, const std::vector<connection::DeviceInfo>& lan_devices,
               const std::vector<connection::DeviceInfo>& near_devices);
  // Stops the current attempt; true when there is none.
  bool Cancel();
  // Whether the user cancelled the current attempt (reset by each Connect).
  bool IsCanceled() const { return is_canceled_.load(); }
  // Whether the code decodes to an address (a local pin code).
  bool CheckLocalCode(const QString& code);
  bool CheckSafeModeCode(int code);
  connection::DeviceInfo GetLastDeviceInfo();
  ConnectInfo GetLastConnectInfo();
  // Static: asks only the SDK's permission manager.
  static bool CheckLocationPermission();

 signals:
  void Connected(int error_code);
  void Disconnected();
  void Connecting(connection::StepType step);
  void Canceled();
  void Error(int error_code);
  void RequestSafeCode();
  void HeartBeatLostDurationChanged(uint32_t);
  void ConnectCheckNetwork(uint32_t connec_code, uint32_t duration_ms);
  void ServiceInitSuccess(ServiceClass service_class);
  void OnStartBeaconConnect(const connection::DeviceInfo& device_info);
  void BeginReleaseSdkObj();

 private:
  // Disconnects under mutex_ (src/interrupt_dialog/notice_dialogs.cpp).
  friend class SwitchDeviceDialog;

  void InitConnection();
  void SetupCommonProperties();

  std::shared_ptr<SdkObj> sdk_obj_;
  std::string uuid_;
  std::shared_ptr<request::RequestContext> context_;
  std::recursive_mutex mutex_;
  std::chrono::milliseconds release_warn_after_{5000};
  // With the rest of the shutdown, a quit ends within 3 s.
  std::chrono::milliseconds release_bound_{2000};
  bool release_timed_out_ = false;

  class PolicyListener;
  void StartPolicy(const std::shared_ptr<connection::IConnectorPolicy>& policy);

  std::atomic<bool> is_connecting_{false};
  std::atomic<bool> is_canceled_{false};
  std::mutex device_mutex_;  // guards last_device_info_
  connection::DeviceInfo last_device_info_;
  ConnectInfo last_connect_info_;
  std::unique_ptr<utils::ThreadPool> thread_pool_;
  std::shared_ptr<connection::IConnectorPolicy> connect_policy_;  // under mutex_
  std::atomic<int> current_policy_id_{0};
  std::shared_ptr<PolicyListener> policy_listener_;
  std::vector<std::weak_ptr<connection::IConnectorPolicy>> started_;  // under mutex_
  // Stops every started attempt still alive (outside mutex_).
  void StopAttempts();

  // Attempts on the pool that have not yet let go of their policy. Their
  // connectors are tied to the SDK object, so it outlives them. Shared with
  // the tasks: one left running past the release bound may end after the
  // controller.
  std::shared_ptr<std::atomic<int>> running_policies_ = std::make_shared<std::atomic<int>>(0);
};
