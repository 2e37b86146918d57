#include "controller/sdk_obj.h"

#include "controller/byod_client_service.h"
#include "controller/code_verify_client_service.h"
#include "controller/device_control_client_service.h"
#include "controller/file_receiver_service.h"
#include "controller/file_sender_service.h"
#include "controller/remote_control_service.h"
#include "controller/screen_share_service.h"
#include "controller/statistics_service.h"
#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"

using utils::kLogTag;

SdkObj::SdkObj(const std::string& uuid, kvs::utils::ScreenShareFlags flags, QObject* parent)
    : QObject(parent), kvs::Orrin(uuid, flags) {
  SetListener(std::make_shared<ConnectListener>(this));
  EnableDriverAutoInstall(false);
}

// Services go first, newest kind first; then the facade.
SdkObj::~SdkObj() {
  byod_client_service_.reset();
  file_receiver_service_.reset();
  file_sender_service_.reset();
  device_control_client_service_.reset();
  code_verify_client_service_.reset();
  statistics_service_.reset();
  remote_control_service_.reset();
  screen_share_service_.reset();
}

template <typename Service, typename Listener>
void SdkObj::Register(std::shared_ptr<Service>& member, ServiceClass service_class) {
  member = std::make_shared<Service>();
  connect(member.get(), &Service::InitSuccess, this, [this, service_class] { emit ServiceInitSuccess(service_class); });
  AddFunction(std::static_pointer_cast<Listener>(member));
}

void SdkObj::InitScreenShareService() {
  Register<ScreenShareService, kvs::IScreenShareListener>(screen_share_service_, kScreenShare);
}

void SdkObj::InitRemoteControlService() {
  Register<RemoteControlService, kvs::IRemoteControlListener>(remote_control_service_, kRemoteControl);
}

void SdkObj::InitStatisticsService() {
  Register<StatisticsService, kvs::IStatisticstener>(statistics_service_, kStatistics);
}

void SdkObj::InitDeviceControlClientService() {
  Register<DeviceControlClientService, kvs::IDeviceControlClientListener>(device_control_client_service_,
                                                                           kDeviceControlClient);
}

void SdkObj::InitCodeVerifyClientService() {
  Register<CodeVerifyClientService, kvs::ICodeVerifyClientListener>(code_verify_client_service_, kCodeVerifyClient);
}

void SdkObj::InitFileSenderService() {
  Register<FileSenderService, kvs::IFileSenderListener>(file_sender_service_, kFileSender);
}

void SdkObj::InitFileRecevierService() {
  Register<FileReceiverService, kvs::IFileReceiverListener>(file_receiver_service_, kFileReceiver);
}

void SdkObj::InitBYODClientService() {
  Register<BYODClientService, kvs::IBYODClientListener>(byod_client_service_, kBYODClient);
}

bool SdkObj::Cancel() {
  const bool result = kvs::Orrin::Cancel();
  if (result) emit Canceled();
  return result;
}

void ConnectListener::OnConnected(int error) {
  KVLOGI(kLogTag, "OnConnected error code {}", error);
  emit sdk_obj_->Connected(error);
}

void ConnectListener::OnDisconnected() {
  KVLOGI(kLogTag, "OnDisconnected");
  emit sdk_obj_->Disconnected();
}

void ConnectListener::OnError(int error) {
  KVLOGE(kLogTag, "OnError error code {}", error);
  emit sdk_obj_->Error(error);
}

void ConnectListener::OnRequestSafeCode() {
  KVLOGI(kLogTag, "OnRequestSafeCode");
  emit sdk_obj_->RequestSafeCode();
}

void ConnectListener::OnHeartBeatLostDurationChanged(uint32_t ms) {
  KVLOGI(kLogTag, "OnHeartBeatLostDurationChanged: {}", ms);
  emit sdk_obj_->HeartBeatLostDurationChanged(ms);
}

void ConnectListener::OnConnectCheckNetwork(uint32_t result, uint32_t elapsed_ms) {
  KVLOGI(kLogTag, "OnConnectCheckNetwork: {} {}", result, elapsed_ms);
  emit sdk_obj_->ConnectCheckNetwork(result, elapsed_ms);
}
