#include "orrin/controller/controller.h"

#include <algorithm>
#include <thread>

#include "device_info/protocol/device_info_offer.h"
#include "kvlog/log_fmt.h"
#include "orrin/listener/byod_client_listener.h"
#include "orrin/listener/code_verify_client_listener.h"
#include "orrin/listener/device_control_client_listener.h"
#include "orrin/listener/file_receiver_listener.h"
#include "orrin/listener/file_sender_listener.h"
#include "orrin/listener/remote_control_listener.h"
#include "orrin/listener/screen_share_listener.h"
#include "orrin/listener/statistics_listener.h"
#include "orrin/log_tag.h"
#include "orrin/manager/byod_client_manager.h"
#include "orrin/manager/code_verify_client_manager.h"
#include "orrin/manager/device_control_client_manager.h"
#include "orrin/manager/file_receiver_manager.h"
#include "orrin/manager/file_sender_manager.h"
#include "orrin/manager/remote_control_manager.h"
#include "orrin/manager/screen_share_manager.h"
#include "orrin/manager/statistics_manager.h"
#include "orrin/object/byod_client_obj.h"
#include "orrin/object/code_verify_client_obj.h"
#include "orrin/object/device_control_client_obj.h"
#include "orrin/object/file_receiver_obj.h"
#include "orrin/object/file_sender_obj.h"
#include "orrin/object/remote_control_obj.h"
#include "orrin/object/screen_share_obj.h"
#include "orrin/object/statistics_obj.h"
#include "orrin/utils/app_nap/app_nap.h"
#include "orrin/utils/resolution/mac/resulotion.h"
#include "remote_input/server/data/processor/screen.h"
#include "vexa/base/config.h"
#include "orrin/object/sdk_trace.h"

namespace kvs {

std::atomic<bool> gEndVexa{false};

namespace {

std::mutex g_controller_timing_mutex;
Controller::ReleaseTiming g_timing;

}  // namespace

void Controller::SetReleaseTiming(const ReleaseTiming& timing) {
  std::lock_guard<std::mutex> lock(g_controller_timing_mutex);
  g_timing = timing;
}

Controller::ReleaseTiming Controller::GetReleaseTiming() {
  std::lock_guard<std::mutex> lock(g_controller_timing_mutex);
  return g_timing;
}

Controller::Controller(const std::string& uuid, utils::ScreenShareFlags flags) : uuid_(uuid), flags_(flags) {
  KVLOGI(kLogTag, "init controller");
  const auto size = utils::GetResolution();
  vexa::ril::Screen::GetInstance().UpdateSize({size.first, size.second});
  SetPortRange({0, 0});
  CreateVexa();
  InitDeviceInfo();
  InitSafeMode();
}

Controller::~Controller() {
  // Only this controller's callbacks end: another SDK object in the process
  // keeps reporting.
  end_.Set();
  if (vexa_) {
    KVLOGI(kLogTag, "release vexa");
    vexa_->SetListener(nullptr);
    const ReleaseTiming timing = GetReleaseTiming();
    const auto start = std::chrono::steady_clock::now();
    while (vexa_.use_count() > 1) {
      if (std::chrono::steady_clock::now() - start >= timing.limit) {
        KVLOGE(kLogTag, "vexa still used by {} owners after {} ms, release it", vexa_.use_count() - 1,
               timing.limit.count());
        break;
      }
      KVLOGI(kLogTag, "vexa use count {}", vexa_.use_count());
      std::this_thread::sleep_for(timing.poll);
    }
    vexa_.reset();
    KVLOGI(kLogTag, "release vexa end");
  }
  std::atomic_store(&listener_, std::shared_ptr<IControllerListener>());
}

bool Controller::SetPortRange(const std::pair<uint16_t, uint16_t>& range) {
  KVLOGI(kLogTag, "set vexa port range {} {}", range.first, range.second);
  return vexa::v1::Config::SetPortRange({range.first, range.second});
}

void Controller::CreateVexa() {
  vexa_ = std::make_shared<vexa::v1::Vexa>(uuid_);
  vexa_->SetListener(std::make_shared<VexaListener>(this));
  vexa_->SetHeartBeatTimeout(std::chrono::milliseconds(30000));
  gEndVexa = false;
}

void Controller::InitDeviceInfo() {
  KVLOGI(kLogTag, "init device info");
  device_info_ = std::make_shared<vexa::info::DeviceInfoOffer>(vexa_->GetExecutor());
  vexa_->AddService(device_info_);
}

void Controller::InitSafeMode() {
  if (!vexa_) {
    KVLOGE(kLogTag, "vexa is nullptr");
    return;
  }
  vexa::VerificationCodeRequester requester;
  if (safe_mode_) {
    requester = [this](vexa::VerificationCodeChecker checker) {
      {
        std::lock_guard<std::mutex> lock(checker_mutex_);
        checker_ = std::move(checker);
      }
      KVLOGI(kLogTag, "OnRequestSafeCode");
      if (auto listener = Listener()) {
        listener->OnRequestSafeCode();
      } else {
        KVLOGE(kLogTag, "OnRequestSafeCode but listener is nullptr");
      }
    };
  }
  vexa_->ConfigVerificationCodeAuthPolicy(std::move(requester));
  vexa_->SetAuthPolicyEnabled("verification_code", safe_mode_);
  KVLOGI(kLogTag, "dynamic_pin_code_auth_enabled = {}", dynamic_pin_code_enabled_);
  vexa_->SetAuthPolicyEnabled("dynamic_pin_code", dynamic_pin_code_enabled_);
}

std::shared_ptr<Controller::IControllerListener> Controller::Listener() const {
  return std::atomic_load(&listener_);
}

void Controller::SetListener(std::shared_ptr<IControllerListener> listener) {
  std::atomic_store(&listener_, std::move(listener));
}

void Controller::SetLinkCode(const std::string& code) {
  // The code is the session's key: never in the log.
  KVLOGI(kLogTag, "set linkcode {}", "***");
  if (!vexa_) {
    KVLOGE(kLogTag, "vexa is nullptr");
    return;
  }
  vexa_->ConfigDynamicPinCodeAuthPolicy(code);
}

bool Controller::Connect(const std::string& ip, uint16_t port) {
  KVLOGI(kLogTag, "connect vexa {} {}", ip, port);
  {
    std::lock_guard<std::mutex> lock(address_mutex_);
    remote_ = utils::AddressInfo{ip, port};
  }
  if (!vexa_) {
    KVLOGE(kLogTag, "vexa is nullptr");
    return false;
  }
  return vexa_->Connect(ip, port, [this](const std::string&, std::error_code ec) { OnConnectDone(ec); });
}

void Controller::OnConnectDone(std::error_code ec) {
  SdkTrace trace("operator()");
  // The controller may be on its way out: nothing more may reach it.
  if (end_.IsSet()) return;
  KVLOGI(kLogTag, "connect ret: {}, msg: {}", ec.value(), ec.message());
  if (ec.value() == 0) {
    if (auto statistics = Statistics()) {
      const utils::AddressInfo remote = GetRemoteAddresssInfo();
      statistics->SetRemoteIpPort(remote.ip, remote.port);
    }
  }
  if (auto listener = Listener()) listener->OnConnected(ec.value());
  utils::AppNapDisable();
}

std::string Controller::GetSessionId() const {
  if (!vexa_) {
    KVLOGE(kLogTag, "vexa is nullptr");
    return {};
  }
  const auto sessions = vexa_->GetAllSessions();
  return sessions.empty() ? std::string() : sessions.front();
}

bool Controller::CheckSafeModeCode(int code) {
  std::function<bool(int)> checker;
  {
    std::lock_guard<std::mutex> lock(checker_mutex_);
    checker = checker_;
  }
  if (!checker) {
    KVLOGE(kLogTag, "checker is null");
    return false;
  }
  if (checker(code)) {
    KVLOGI(kLogTag, "safe mode check pass");
    return true;
  }
  KVLOGW(kLogTag, "safe mode check fail");
  return false;
}

void Controller::Cancel() {
  KVLOGI(kLogTag, "cancel vexa");
  if (!vexa_) {
    KVLOGE(kLogTag, "vexa is nullptr");
    return;
  }
  vexa_->Cancel();
}

void Controller::Disconnect() {
  KVLOGI(kLogTag, "disconnect vexa");
  std::lock_guard<std::mutex> lock(mutex_);
  if (!vexa_) {
    KVLOGE(kLogTag, "vexa is nullptr");
    return;
  }
  const auto sessions = vexa_->GetAllSessions();
  closing_ids_.assign(sessions.begin(), sessions.end());
  for (const auto& id : sessions) {
    KVLOGI(kLogTag, "close id {}", id);
    vexa_->CloseSession(id);
  }
}

void Controller::SetHeartBeatTimeout(uint16_t seconds) {
  KVLOGI(kLogTag, "set vexa beat timeout {}", seconds);
  if (!vexa_) {
    KVLOGE(kLogTag, "vexa is nullptr");
    return;
  }
  vexa_->SetHeartBeatTimeout(std::chrono::milliseconds(static_cast<uint32_t>(seconds) * 1000));
}

void Controller::AddFunction(const std::shared_ptr<IFunctionListener>& listener) {
  if (!listener) return;
  // The eight kinds are tried in order: screen share, remote control,
  // statistics, file receiver, file sender, BYOD, code verification and
  // device control. Each creates its object, calls its Init with the facade
  // and hands its manager to the listener; statistics and screen share are
  // wired together once both exist.
  InitScreenShare(listener);
  InitRemoteControl(listener);
  InitStatistics(listener);
  InitFileReceiver(listener);
  InitFileSender(listener);
  InitBYOD(listener);
  InitCodeVerify(listener);
  InitDeviceControl(listener);
  WireStatistics();
}

std::shared_ptr<ScreenShareObj> Controller::ScreenShare() const { return std::atomic_load(&screen_share_obj_); }

void Controller::InitScreenShare(const std::shared_ptr<IFunctionListener>& listener) {
  auto share_listener = std::dynamic_pointer_cast<IScreenShareListener>(listener);
  if (!share_listener) return;
  auto object = std::make_shared<ScreenShareObj>();
  object->SetEndFlag(end_);
  object->Init(share_listener, vexa_, flags_);
  std::atomic_store(&screen_share_obj_, object);
  share_listener->OnInitSuccess(std::make_shared<ScreenShareManager>(object));
}

void Controller::WireStatistics() {
  auto screen_share = ScreenShare();
  auto statistics = Statistics();
  if (!screen_share || !statistics) return;
  // Weak: a later statistics AddFunction frees the object while the video
  // output thread may still call these.
  std::weak_ptr<StatisticsObj> weak = statistics;
  screen_share->SetFrameSendCb([weak](const uint8_t* data, uint32_t size) {
    if (auto object = weak.lock()) object->FrameSendCb(data, size);
  });
  screen_share->SetCapturerChangedNotify([weak](const std::string& name) {
    if (auto object = weak.lock()) object->CapturerChanged(name);
  });
  screen_share->SetEncoderChangedNotify([weak](const std::string& name) {
    if (auto object = weak.lock()) object->EncoderChanged(name);
  });
}

std::shared_ptr<StatisticsObj> Controller::Statistics() const { return std::atomic_load(&statistics_obj_); }

void Controller::InitStatistics(const std::shared_ptr<IFunctionListener>& listener) {
  auto statistics_listener = std::dynamic_pointer_cast<IStatisticstener>(listener);
  if (!statistics_listener) return;
  auto object = std::make_shared<StatisticsObj>();
  object->Init(statistics_listener, vexa_);
  // The earlier object (if any) is released here: its thread ends and its
  // managers find it gone.
  std::atomic_store(&statistics_obj_, object);
  statistics_listener->OnInitSuccess(std::make_shared<StatisticsManager>(object));
}

void Controller::InitFileReceiver(const std::shared_ptr<IFunctionListener>& listener) {
  auto receiver_listener = std::dynamic_pointer_cast<IFileReceiverListener>(listener);
  if (!receiver_listener) return;
  auto object = std::make_shared<FileReceiverObj>();
  object->SetEndFlag(end_);
  object->Init(receiver_listener, vexa_);
  file_receiver_obj_ = object;
  receiver_listener->OnInitSuccess(std::make_shared<FileReceiverManager>(object));
}

void Controller::InitBYOD(const std::shared_ptr<IFunctionListener>& listener) {
  auto byod_listener = std::dynamic_pointer_cast<IBYODClientListener>(listener);
  if (!byod_listener) return;
  auto object = std::make_shared<BYODClientObj>();
  object->SetEndFlag(end_);
  object->Init(byod_listener, vexa_);
  byod_obj_ = object;
  byod_listener->OnInitSuccess(std::make_shared<BYODClientManager>(object));
}

void Controller::InitDeviceControl(const std::shared_ptr<IFunctionListener>& listener) {
  auto control_listener = std::dynamic_pointer_cast<IDeviceControlClientListener>(listener);
  if (!control_listener) return;
  auto object = std::make_shared<DeviceControlClientObj>();
  object->Init(control_listener, vexa_);
  device_control_obj_ = object;
  control_listener->OnInitSuccess(std::make_shared<DeviceControlClientManager>(object));
}

void Controller::InitRemoteControl(const std::shared_ptr<IFunctionListener>& listener) {
  auto remote_listener = std::dynamic_pointer_cast<IRemoteControlListener>(listener);
  if (!remote_listener) return;
  auto object = std::make_shared<RemoteControlObj>();
  object->SetEndFlag(end_);
  object->Init(remote_listener, vexa_);
  std::atomic_store(&remote_control_obj_, object);
  remote_listener->OnInitSuccess(std::make_shared<RemoteControlManager>(object));
}

void Controller::InitFileSender(const std::shared_ptr<IFunctionListener>& listener) {
  auto sender_listener = std::dynamic_pointer_cast<IFileSenderListener>(listener);
  if (!sender_listener) return;
  auto object = std::make_shared<FileSenderObj>();
  object->SetEndFlag(end_);
  object->Init(sender_listener, vexa_);
  std::atomic_store(&file_sender_obj_, object);
  sender_listener->OnInitSuccess(std::make_shared<FileSenderManager>(object));
}

void Controller::InitCodeVerify(const std::shared_ptr<IFunctionListener>& listener) {
  auto verify_listener = std::dynamic_pointer_cast<ICodeVerifyClientListener>(listener);
  if (!verify_listener) return;
  auto object = std::make_shared<CodeVerifyClientObj>();
  object->SetEndFlag(end_);
  object->Init(verify_listener, vexa_);
  std::atomic_store(&code_verify_obj_, object);
  verify_listener->OnInitSuccess(std::make_shared<CodeVerifyClientManager>(object));
}

std::string Controller::GetRemoteDeviceName() const {
  const std::string id = GetSessionId();
  if (id.empty()) {
    KVLOGW(kLogTag, "session_ids is empty, return null");
    return {};
  }
  if (!device_info_) {
    KVLOGE(kLogTag, "DeviceInfoOffer is nullptr");
    return {};
  }
  const std::string name = device_info_->GetRemoteDeviceInfo(id).deviceName;
  KVLOGI(kLogTag, "get remote device name {}", name);
  return name;
}

std::string Controller::GetRemoteDeviceVersion() const {
  const std::string id = GetSessionId();
  if (id.empty()) {
    KVLOGW(kLogTag, "session_ids is empty, return null");
    return {};
  }
  if (!device_info_) {
    KVLOGE(kLogTag, "DeviceInfoOffer is nullptr");
    return {};
  }
  const std::string version = device_info_->GetRemoteDeviceInfo(id).version;
  KVLOGI(kLogTag, "get remote device version {}", version);
  return version;
}

utils::AddressInfo Controller::GetRemoteAddresssInfo() {
  std::lock_guard<std::mutex> lock(address_mutex_);
  return remote_;
}

void Controller::SetSafeModeEnabled(bool enabled) {
  KVLOGI(kLogTag, "SetSafeModeEnabled: {}", enabled);
  safe_mode_ = enabled;
  InitSafeMode();
}

void Controller::AppendDeviceInfoProperty(const std::pair<std::string, std::string>& property) {
  if (!device_info_) {
    KVLOGE(kLogTag, "DeviceInfoOffer is nullptr, set property fail");
    return;
  }
  device_info_->SetProperty(property.first, property.second);
}

void Controller::OnClosed(const std::string& id, std::error_code ec) {
  SdkTrace trace("OnClosed");
  if (end_.IsSet()) return;
  KVLOGI(kLogTag, "on Closed id {}, ec: {}, msg: {}", id, ec.value(), ec.message());
  std::lock_guard<std::mutex> lock(mutex_);
  if (end_.IsSet()) return;
  closing_ids_.remove(id);
  if (!closing_ids_.empty()) {
    KVLOGI(kLogTag, "ids is not empty, return ");
    return;
  }
  if (end_.IsSet()) return;
  if (auto statistics = Statistics()) statistics->SetRemoteIpPort("", 0);
  if (end_.IsSet()) return;
  utils::AppNapRestore();
  if (end_.IsSet()) return;
  if (auto screen_share = ScreenShare()) screen_share->ResetMirrorState();
  if (end_.IsSet()) return;
  if (auto listener = Listener()) {
    listener->OnDisconnected(ec);
  } else {
    KVLOGW(kLogTag, "on close, but listener may not be set");
  }
}

void Controller::OnHeartBeatLost(uint32_t ms) {
  SdkTrace trace("OnHeartBeatLostDurationChanged");
  if (end_.IsSet()) return;
  if (auto listener = Listener()) {
    KVLOGE(kLogTag, "heart lost duration change {}", ms);
    listener->OnHeartBeatLostDurationChanged(ms);
  } else {
    KVLOGW(kLogTag, "heart lost duration change {} , but listener may not be set", ms);
  }
}

void Controller::VexaListener::OnHeartBeatLostDurationChanged(const std::string&, uint32_t duration) {
  controller_->OnHeartBeatLost(duration);
}

void Controller::VexaListener::OnClosed(const std::string& id, std::error_code ec) {
  controller_->OnClosed(id, ec);
}

}  // namespace kvs
