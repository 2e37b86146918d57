#include "controller/controller.h"

#include <QFileInfo>
#include <QString>
#include <chrono>
#include <thread>

#include "controller/byod_client_service.h"
#include "controller/code_verify_client_service.h"
#include "controller/file_receiver_service.h"
#include "controller/file_sender_service.h"
#include "controller/remote_control_service.h"
#include "controller/screen_share_service.h"
#include "controller/sdk_obj.h"
#include "controller/statistics_service.h"
#include "data_center/data_center.h"
#include "event_report/event_define.h"
#include "kvlog/log_fmt.h"
#include "orrin/utils/permission/permission_manager.h"
#include "orrin/utils/pincode/pincode.h"
#include "request/request_context.h"
#include "utils/log_tag.h"
#include "utils/process_info.h"
#include "utils/sleep_utils.h"
#include "utils/thread_pool/thread_pool.h"

using utils::kLogTag;

Controller::Controller(const std::string& uuid, kvs::utils::ScreenShareFlags flags, QObject* parent)
    : QObject(parent) {
  sdk_obj_ = std::make_shared<SdkObj>(uuid, flags);
  qRegisterMetaType<ServiceClass>("ServiceClass");
  qRegisterMetaType<connection::StepType>("connection::StepType");
  uuid_ = uuid;
  InitConnection();
  context_ = std::make_shared<request::RequestContext>();
  SetupCommonProperties();
  thread_pool_ = std::make_unique<utils::ThreadPool>(0, 10);
}

Controller::~Controller() = default;

void Controller::InitConnection() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!sdk_obj_) return;
  SdkObj* obj = sdk_obj_.get();
  connect(obj, &SdkObj::Disconnected, this, [this] {
    DataCenter::GetConnectionData()->SetConnected(false);
    emit Disconnected();
  });
  connect(obj, &SdkObj::Error, this, &Controller::Error);
  connect(obj, &SdkObj::RequestSafeCode, this, &Controller::RequestSafeCode);
  connect(obj, &SdkObj::HeartBeatLostDurationChanged, this, &Controller::HeartBeatLostDurationChanged);
  connect(obj, &SdkObj::ConnectCheckNetwork, this, &Controller::ConnectCheckNetwork);
  connect(obj, &SdkObj::ServiceInitSuccess, this, &Controller::ServiceInitSuccess);
}

void Controller::SetupCommonProperties() {
  const std::wstring path = ProcessInfo::GetIccFilePath();
  const QString description = QString::fromStdWString(ProcessInfo::GetIccConfigName(path));
  const QString value = description.isEmpty() ? QFileInfo(QString::fromStdWString(path)).fileName() : description;
  AppendDeviceInfoProperty({"iccName", value.toStdString()});
}

void Controller::InitService() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!sdk_obj_) return;
  sdk_obj_->InitScreenShareService();
  sdk_obj_->InitRemoteControlService();
  sdk_obj_->InitCodeVerifyClientService();
  sdk_obj_->InitDeviceControlClientService();
  sdk_obj_->InitFileRecevierService();
  sdk_obj_->InitFileSenderService();
  sdk_obj_->InitBYODClientService();
}

std::shared_ptr<SdkObj> Controller::GetSdkObj() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return sdk_obj_;
}

std::shared_ptr<ScreenShareService> Controller::GetScreenShareService() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return sdk_obj_ ? sdk_obj_->screen_share_service_ : nullptr;
}

std::shared_ptr<RemoteControlService> Controller::GetRemoteControlService() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return sdk_obj_ ? sdk_obj_->remote_control_service_ : nullptr;
}

std::shared_ptr<StatisticsService> Controller::GetStatisticsService() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return sdk_obj_ ? sdk_obj_->statistics_service_ : nullptr;
}

std::shared_ptr<CodeVerifyClientService> Controller::GetCodeVerifyClientService() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return sdk_obj_ ? sdk_obj_->code_verify_client_service_ : nullptr;
}

std::shared_ptr<FileSenderService> Controller::GetFileSenderService() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return sdk_obj_ ? sdk_obj_->file_sender_service_ : nullptr;
}

std::shared_ptr<FileReceiverService> Controller::GetFileReceiverService() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return sdk_obj_ ? sdk_obj_->file_receiver_service_ : nullptr;
}

std::shared_ptr<BYODClientService> Controller::GetBYODClientService() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return sdk_obj_ ? sdk_obj_->byod_client_service_ : nullptr;
}

std::shared_ptr<request::RequestContext> Controller::GetContext() { return context_; }

void Controller::AppendDeviceInfoProperty(std::pair<std::string, std::string> property) {
  auto obj = sdk_obj_;
  if (!obj) {
    KVLOGE(kLogTag, "sdk_obj_ is null, AppendDeviceInfoProperty {} {}, fail", property.first, property.second);
    return;
  }
  obj->AppendDeviceInfoProperty(property);
}

void Controller::ReleaseSdkObj() {
  KVLOGI(kLogTag, "start");
  emit BeginReleaseSdkObj();
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!sdk_obj_) return;
  const auto begin = std::chrono::steady_clock::now();
  auto next_warning = begin + release_warn_after_;
  while (sdk_obj_.use_count() != 1) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= next_warning) {
      KVLOGE(kLogTag, "sdk_obj_ still held, use count {}", sdk_obj_.use_count());
      next_warning = now + std::chrono::seconds(1);
    }
    MySleep(100);
  }
  sdk_obj_.reset();
  KVLOGI(kLogTag, "end");
}

bool Controller::CheckLocalCode(const QString& code) {
  return !kvs::utils::ParsePinCode(code.toUtf8().toStdString()).ip.empty();
}

bool Controller::CheckSafeModeCode(int code) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!sdk_obj_) return false;
  // The safe-mode code is a secret: it stays out of the log.
  KVLOGI(kLogTag, "Controller call CheckSafeModeCode {}", "***");
  const bool ok = sdk_obj_->CheckSafeModeCode(code);
  KVLOGI(kLogTag, "Controller call CheckSafeModeCode end {}", ok);
  return ok;
}

connection::DeviceInfo Controller::GetLastDeviceInfo() {
  std::lock_guard<std::mutex> lock(device_mutex_);
  return last_device_info_;
}

ConnectInfo Controller::GetLastConnectInfo() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!sdk_obj_) return ConnectInfo{};
  if (!last_connect_info_.code.empty()) {
    const kvs::utils::AddressInfo remote = sdk_obj_->GetRemoteAddresssInfo();
    last_connect_info_.ip = remote.ip;
    last_connect_info_.port = remote.port;
    last_connect_info_.code_type = kvs::utils::ParsePinCode(last_connect_info_.code).ip.empty() ? 1 : 0;
  }
  last_connect_info_.ip_type = static_cast<uint32_t>(event::GetIpTypeFromIp(last_connect_info_.ip));
  last_connect_info_.bssid = GetLastDeviceInfo().wifi_info.bssid;
  return last_connect_info_;
}

bool Controller::CheckLocationPermission() {
  if (!ProcessInfo::Available("12.0")) return true;
  if (!ProcessInfo::Available("13.0")) return kvs::utils::PermissionManager::GetInstance()->CheckLocationAccess();
  if (!ProcessInfo::Available("13.4.1")) return true;
  return kvs::utils::PermissionManager::GetInstance()->CheckLocationAccess();
}
