#include "controller/controller.h"

#include <QFileInfo>
#include <QString>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "connection/policy/connect_policy_factory.h"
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

namespace {

// What a shutdown gave up waiting for stays alive, unreachable to the
// destructors that run at the process's exit.
void KeepForever(std::function<void()> holder) {
  static std::mutex mutex;
  static auto* kept = new std::vector<std::function<void()>>;
  std::lock_guard<std::mutex> lock(mutex);
  kept->push_back(std::move(holder));
}

}  // namespace

// Forwards the current policy's reports to the controller until detached.
class Controller::PolicyListener : public connection::IPromiscuousPolicyListener {
 public:
  explicit PolicyListener(Controller* controller) : controller_(controller) {}

  void Detach() {
    std::lock_guard<std::mutex> lock(mutex_);
    controller_ = nullptr;
  }

  void OnConnect(int error_code, int policy_id) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Current(policy_id, false)) return;
    KVLOGI(kLogTag, "connect policy OnConnect {}", error_code);
    DataCenter::GetConnectionData()->SetConnected(error_code == 0);
    emit controller_->Connected(error_code);
    controller_->is_connecting_ = false;
  }

  void OnStart(int policy_id) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Current(policy_id, false)) return;
    KVLOGE(kLogTag, "connect policy OnStart");
    emit controller_->Connecting(connection::kStepStart);
  }

  void OnStop(int policy_id) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Current(policy_id, false)) return;
    KVLOGE(kLogTag, "connect policy OnStop");
    if (!DataCenter::GetConnectionData()->IsConnected()) emit controller_->Canceled();
    controller_->is_connecting_ = false;
  }

  bool OnConnectingStep(int policy_id, connection::StepType step) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Current(policy_id, false)) return false;
    emit controller_->Connecting(step);
    return !controller_->is_canceled_.load();
  }

  void OnUpdateConnectMsg(int policy_id, connection::StepType step,
                          std::map<std::string, std::string> message) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Current(policy_id, true)) return;
    if (step != connection::kStepWifi || message.empty()) return;
    connection::DeviceInfo device;
    auto take = [&message](const char* key, std::string& into) {
      auto it = message.find(key);
      if (it != message.end()) into = it->second;
    };
    take(connection::kWifiStepDevNameKey, device.dev_name);
    take(connection::kWifiStepSsidKey, device.wifi_info.ssid);
    take(connection::kWifiStepBssidKey, device.wifi_info.bssid);
    take(connection::kWifiStepCodeKey, device.pin_code);
    std::lock_guard<std::mutex> device_lock(controller_->device_mutex_);
    controller_->last_device_info_ = std::move(device);
  }

  void OnStartBeaconConnect(int policy_id, const connection::DeviceInfo& device) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Current(policy_id, false)) return;
    emit controller_->OnStartBeaconConnect(device);
  }

 private:
  // Under mutex_: false for a detached listener or an older policy.
  bool Current(int policy_id, bool error_level) {
    if (!controller_) return false;
    const int current = controller_->current_policy_id_.load();
    if (policy_id == current) return true;
    if (error_level) {
      KVLOGE(kLogTag, "connect policy dismatch, policy may be older {} {}", policy_id, current);
    } else {
      KVLOGW(kLogTag, "connect policy dismatch, policy may be older {} {}", policy_id, current);
    }
    return false;
  }

  std::mutex mutex_;
  Controller* controller_;
};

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
  policy_listener_ = std::make_shared<PolicyListener>(this);
}

Controller::~Controller() {
  StopAttempts();
  policy_listener_->Detach();
  // The running attempts end soon after the stop; one that does not within
  // the release bound keeps its worker, and the pool with it, for the rest
  // of the process rather than holding up the exit.
  const auto deadline =
      std::chrono::steady_clock::now() + (release_timed_out_ ? std::chrono::milliseconds(0) : release_bound_);
  while (running_policies_->load() != 0 && std::chrono::steady_clock::now() < deadline) MySleep(20);
  if (running_policies_->load() != 0) {
    KVLOGE(kLogTag, "connect attempts still running {}, their pool is left behind", running_policies_->load());
    KeepForever([pool = thread_pool_.release()] { (void)pool; });
    return;
  }
  thread_pool_.reset();
}

void Controller::StopAttempts() {
  is_canceled_ = true;
  is_connecting_ = false;
  std::vector<std::weak_ptr<connection::IConnectorPolicy>> started;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    started = started_;
  }
  // Older attempts run on too: stop every one still alive.
  for (auto& weak : started) {
    if (auto policy = weak.lock()) policy->Stop();
  }
}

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
  // An attempt waiting for a receiver (its answer, a safe code) holds the
  // SDK object until it ends: it is stopped first.
  StopAttempts();
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  release_timed_out_ = false;
  if (!sdk_obj_) return;
  const auto begin = std::chrono::steady_clock::now();
  const auto deadline = begin + release_bound_;
  auto next_warning = begin + release_warn_after_;
  // A connector ending on the pool disconnects from the SDK object: it goes
  // only once no attempt there holds one.
  while (sdk_obj_.use_count() != 1 || running_policies_->load() != 0) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      KVLOGE(kLogTag,
             "sdk_obj_ still held after {} ms, use count {}, connect attempts still running {}: left to its holders",
             std::chrono::duration_cast<std::chrono::milliseconds>(now - begin).count(), sdk_obj_.use_count(),
             running_policies_->load());
      release_timed_out_ = true;
      // Never destroyed: whoever still holds it may use it until the process ends.
      KeepForever([obj = std::move(sdk_obj_)] { (void)obj; });
      KVLOGI(kLogTag, "end");
      return;
    }
    if (now >= next_warning) {
      KVLOGE(kLogTag, "sdk_obj_ still held, use count {}", sdk_obj_.use_count());
      const int running = running_policies_->load();
      if (running != 0) KVLOGE(kLogTag, "connect attempts still running {}", running);
      next_warning = now + std::chrono::seconds(1);
    }
    MySleep(20);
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

bool Controller::Connect(const connection::DeviceInfo& device) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!sdk_obj_) return false;
  is_canceled_ = false;
  {
    std::lock_guard<std::mutex> device_lock(device_mutex_);
    last_device_info_.reset();
    is_connecting_ = true;
    last_device_info_ = device;
    last_device_info_.attached = std::weak_ptr<SdkObj>(sdk_obj_);
  }
  StartPolicy(connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy(device, sdk_obj_));
  return true;
}

bool Controller::Connect(const std::string& code, const std::vector<connection::DeviceInfo>& lan_devices,
                         const std::vector<connection::DeviceInfo>& near_devices) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!sdk_obj_) return false;
  is_canceled_ = false;
  {
    const connection::DeviceInfo* match = nullptr;
    int count = 0;
    for (const auto& d : near_devices) {
      if (d.pin_code == code) {
        match = &d;
        ++count;
      }
    }
    std::lock_guard<std::mutex> device_lock(device_mutex_);
    if (count == 1) {
      last_device_info_ = *match;
    } else {
      last_device_info_.reset();
      last_device_info_.pin_code = code;
    }
  }
  last_connect_info_.code = code;
  last_connect_info_.code_type = kvs::utils::ParsePinCode(code).ip.empty() ? 1 : 0;
  last_connect_info_.connect_way = 2;
  // Connect codes are secrets: they stay out of the log.
  KVLOGI(kLogTag, "connect {}", "***");
  is_connecting_ = true;
  StartPolicy(
      connection::ConnectPolicyFactory::GetInstance().GetPromiscuousPolicy(code, lan_devices, near_devices, sdk_obj_));
  return true;
}

void Controller::StartPolicy(const std::shared_ptr<connection::IConnectorPolicy>& policy) {
  policy->SetPromiscuousListener(policy_listener_);
  connect_policy_ = policy;
  current_policy_id_ = policy->id();
  started_.erase(std::remove_if(started_.begin(), started_.end(), [](const auto& w) { return w.expired(); }),
                 started_.end());
  started_.push_back(policy);
  policy->Init();
  KVLOGE(kLogTag, "start policy {}", policy->kind());
  ++*running_policies_;
  try {
    thread_pool_->enqueue([running = running_policies_, task_policy = policy]() mutable {
      // Counted down only after this task's hold on the policy is gone: an
      // older policy, and its connectors with it, ends here on the pool.
      struct Done {
        std::atomic<int>& count;
        ~Done() { --count; }
      } done{*running};
      std::shared_ptr<connection::IConnectorPolicy> held = std::move(task_policy);
      held->Start();
    });
  } catch (...) {
    --*running_policies_;
    throw;
  }
}

bool Controller::Cancel() {
  is_canceled_ = true;
  is_connecting_ = false;
  std::shared_ptr<connection::IConnectorPolicy> policy;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    policy = connect_policy_;
  }
  return policy ? policy->Stop() : true;
}
