// The application's one handle on the client SDK: the SDK facade, its
// services and its connection callbacks as Qt signals.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>

#include "controller/service_class.h"
#include "orrin/orrin.h"

class ScreenShareService;
class RemoteControlService;
class StatisticsService;
class CodeVerifyClientService;
class DeviceControlClientService;
class FileSenderService;
class FileReceiverService;
class BYODClientService;

class SdkObj : public QObject, public kvs::Orrin {
  Q_OBJECT

 public:
  SdkObj(const std::string& uuid, kvs::utils::ScreenShareFlags flags, QObject* parent = nullptr);
  ~SdkObj() override;

  void InitScreenShareService();
  void InitRemoteControlService();
  void InitStatisticsService();
  void InitDeviceControlClientService();
  void InitCodeVerifyClientService();
  void InitFileSenderService();
  void InitFileRecevierService();
  void InitBYODClientService();

  // The facade's Cancel, then Canceled when it answered true.
  bool Cancel();

  std::shared_ptr<ScreenShareService> screen_share_service_;
  std::shared_ptr<RemoteControlService> remote_control_service_;
  std::shared_ptr<StatisticsService> statistics_service_;
  std::shared_ptr<CodeVerifyClientService> code_verify_client_service_;
  std::shared_ptr<DeviceControlClientService> device_control_client_service_;
  std::shared_ptr<FileSenderService> file_sender_service_;
  std::shared_ptr<FileReceiverService> file_receiver_service_;
  std::shared_ptr<BYODClientService> byod_client_service_;

 signals:
  void Connected(int error_code);
  void Canceled();
  void Disconnected();
  void Error(int error_code);
  void RequestSafeCode();
  void HeartBeatLostDurationChanged(uint32_t);
  void ConnectCheckNetwork(uint connec_code, uint duration_ms);
  void ServiceInitSuccess(ServiceClass service_class);

 private:
  template <typename Service, typename Listener>
  void Register(std::shared_ptr<Service>& member, ServiceClass service_class);
};

class ConnectListener : public kvs::IConnectListener {
 public:
  explicit ConnectListener(SdkObj* sdk_obj) : sdk_obj_(sdk_obj) {}

  void OnConnected(int error) override;
  void OnDisconnected() override;
  void OnError(int error) override;
  using kvs::IConnectListener::OnDisconnected;
  void OnRequestSafeCode() override;
  void OnHeartBeatLostDurationChanged(uint32_t ms) override;
  void OnConnectCheckNetwork(uint32_t result, uint32_t elapsed_ms) override;

 private:
  SdkObj* sdk_obj_;
};
