#include "orrin/orrin.h"

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>

#include "kvlog/log_fmt.h"
#include "orrin/controller/controller.h"
#include "orrin/log_tag.h"
#include "orrin/orrin_test_hooks.h"
#include "orrin/utils/driver/driver_manager.h"
#include "orrin/utils/network/network_tools.h"
#include "orrin/utils/pincode/code_parser.h"
#include "orrin/utils/pincode/pincode.h"
#include "orrin/utils/prevent_sleep/mac/prevent_sleep.h"
#include "orrin/utils/version/version.h"
#include "vexa/base/config.h"

namespace kvs {

namespace {

constexpr std::chrono::milliseconds kLinkCodeTimeout{20000};
// Typed codes and keys are secrets: the log gets this instead.
constexpr char kHidden[] = "***";

std::mutex g_hook_mutex;
std::function<void()> g_before_check;
std::unique_ptr<utils::CodeParser::Timing> g_link_code_timing;

utils::CodeParser::Timing LinkCodeTiming() {
  std::lock_guard<std::mutex> lock(g_hook_mutex);
  return g_link_code_timing ? *g_link_code_timing : utils::CodeParser::Timing{};
}

void RunBeforeCheckHook() {
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> lock(g_hook_mutex);
    hook = g_before_check;
  }
  if (hook) hook();
}

}  // namespace

class Orrin::OrrinImpl {
 public:
  class ControllerListener : public Controller::IControllerListener {
   public:
    explicit ControllerListener(OrrinImpl* impl) : impl_(impl) {}

    void OnConnected(int error) override {
      KVLOGI(kLogTag, "OnConnected err {}", error);
      if (auto listener = impl_->Listener()) {
        listener->OnConnected(error);
      } else {
        KVLOGW(kLogTag, "OnConnected, IConnectListener may be not set");
      }
    }

    void OnDisconnected(std::error_code ec) override {
      KVLOGI(kLogTag, "OnDisconnected: {}", ec.value());
      utils::RestoreDefaultSleepCategory();
      if (auto listener = impl_->Listener()) {
        listener->OnDisconnected(ec);
        if (ec.value() != 0) listener->OnError(ec.value());
        listener->OnDisconnected();
      } else {
        KVLOGW(kLogTag, "OnDisconnected, ConnectListener may be not set");
      }
    }

    void OnRequestSafeCode() override {
      KVLOGI(kLogTag, "OnRequestSafeCode");
      if (auto listener = impl_->Listener()) {
        listener->OnRequestSafeCode();
      } else {
        KVLOGW(kLogTag, "OnRequestSafeCode, IConnectListener may be not set");
      }
    }

    void OnHeartBeatLostDurationChanged(uint32_t ms) override {
      KVLOGI(kLogTag, "OnHeartBeatLostDurationChanged {}", ms);
      if (auto listener = impl_->Listener()) {
        listener->OnHeartBeatLostDurationChanged(ms);
      } else {
        KVLOGW(kLogTag, "OnHeartBeatLostDurationChanged, IConnectListener may be not set");
      }
    }

   private:
    OrrinImpl* impl_;
  };

  OrrinImpl(const std::string& uuid, utils::ScreenShareFlags flags) : parser_(LinkCodeTiming()) {
    KVLOGI(kLogTag, "OrrinImpl init, uuid: {}, sdk version: {}", uuid, utils::GetVersionName());
    controller_ = std::make_shared<Controller>(uuid, flags);
    controller_->SetListener(std::make_shared<ControllerListener>(this));
    driver_manager_ = std::make_shared<utils::DriverManager>();
  }

  ~OrrinImpl() {
    // No listener call once the end began.
    ending_ = true;
    CancelAttempt();
    // A lookup at the cloud or a running check ends within one probe.
    parser_.Cancel();
    if (task_.valid()) task_.wait();
    controller_->SetListener(nullptr);
    driver_manager_.reset();
    task_ = std::future<void>();
    controller_.reset();
    std::atomic_store(&listener_, std::shared_ptr<IConnectListener>());
  }

  std::shared_ptr<IConnectListener> Listener() const {
    if (ending_) return nullptr;
    return std::atomic_load(&listener_);
  }
  void SetListener(std::shared_ptr<IConnectListener> listener) { std::atomic_store(&listener_, std::move(listener)); }

  bool ConnectAddress(const std::string& ip, uint16_t port) {
    controller_->SetLinkCode(vexa::v1::Config::GetMasterAuthKey());
    if (auto_install_) driver_manager_->InstallDriverIfNeed();
    return controller_->Connect(ip, port);
  }

  bool ConnectCode(const std::string& code) {
    std::lock_guard<std::mutex> lock(task_mutex_);
    if (task_.valid() && task_.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
      KVLOGW(kLogTag, "connect future is busy");
      return false;
    }
    // A fresh attempt: an earlier Cancel does not reach it.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    {
      std::lock_guard<std::mutex> cancel_lock(cancel_mutex_);
      cancel_ = cancel;
    }
    const utils::AddressInfo address = utils::ParsePinCode(code);
    if (!address.ip.empty()) {
      task_ = std::async(std::launch::async, [this, address, code, cancel] { TaskA(address, code, *cancel); });
    } else {
      KVLOGI(kLogTag, "faisl to parse vexa PIN code , start parse linkcode {}", kHidden);
      task_ = std::async(std::launch::async, [this, code, cancel] { TaskB(code, *cancel); });
    }
    return true;
  }

  bool Cancel() {
    CancelAttempt();
    parser_.Cancel();
    controller_->Cancel();
    return true;
  }

  std::shared_ptr<Controller> controller_;
  std::atomic<bool> auto_install_{true};
  std::atomic<bool> ending_{false};

 private:
  void CancelAttempt() {
    {
      std::lock_guard<std::mutex> lock(cancel_mutex_);
      if (cancel_) cancel_->store(true);
    }
    network_.StopFlag().exchange(true);
  }

  // Times the reachability check; logs a failed one.
  std::pair<int, uint32_t> CheckNetwork(const utils::AddressInfo& address) {
    RunBeforeCheckHook();
    const auto start = std::chrono::steady_clock::now();
    const int result = network_.CheckNetworkArrive(address.ip, address.port);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (result != 0) KVLOGE(kLogTag, "check ip {} port {} timeout", address.ip, address.port);
    return {result, static_cast<uint32_t>(elapsed.count())};
  }

  void FinishConnect(const utils::AddressInfo& address) {
    if (auto_install_) driver_manager_->InstallDriverIfNeed();
    controller_->Connect(address.ip, address.port);
  }

  void TaskA(const utils::AddressInfo& address, const std::string& code, const std::atomic<bool>& cancel) {
    controller_->SetLinkCode(code);
    const auto [result, elapsed] = CheckNetwork(address);
    if (cancel) {
      KVLOGW(kLogTag, "connect is cancel while check network is arrive");
      return;
    }
    if (auto listener = Listener()) listener->OnConnectCheckNetwork(static_cast<uint32_t>(result), elapsed);
    FinishConnect(address);
  }

  void TaskB(const std::string& code, const std::atomic<bool>& cancel) {
    const utils::LinkCodeInfo info = parser_.Parse(code, kLinkCodeTimeout);
    int failure = 0;
    switch (info.status) {
      case 5:
        KVLOGE(kLogTag, "parse lincode canceled {}", kHidden);
        failure = -107;
        break;
      case 3:
        KVLOGE(kLogTag, " linkcode input is not exist {}", kHidden);
        failure = -108;
        break;
      case 1:
        KVLOGE(kLogTag, " linkcode network is bad {}", kHidden);
        failure = -109;
        break;
      default:
        if (info.priWispCode.empty()) {
          KVLOGE(kLogTag, "parse lincode error {}", kHidden);
          failure = -100;
        }
        break;
    }
    utils::AddressInfo address;
    if (failure == 0) {
      address = utils::ParsePinCode(info.priWispCode);
      if (address.ip.empty()) {
        // A private code no codec reads is reported like a missing one.
        KVLOGE(kLogTag, "parse lincode error {}", kHidden);
        failure = -100;
      }
    }
    if (failure != 0) {
      if (auto listener = Listener()) listener->OnConnected(failure);
      return;
    }
    controller_->SetLinkCode(code);
    const auto [result, elapsed] = CheckNetwork(address);
    if (auto listener = Listener()) listener->OnConnectCheckNetwork(static_cast<uint32_t>(result), elapsed);
    if (cancel) {
      KVLOGW(kLogTag, "connect is cancel while check network is arrive");
      return;
    }
    FinishConnect(address);
  }

  std::shared_ptr<IConnectListener> listener_;
  utils::CodeParser parser_;
  std::mutex task_mutex_;
  std::future<void> task_;
  std::shared_ptr<utils::DriverManager> driver_manager_;
  utils::NetworkTools network_;
  std::mutex cancel_mutex_;
  std::shared_ptr<std::atomic<bool>> cancel_;
};

bool Orrin::SetPortRange(const std::pair<uint16_t, uint16_t>& range) { return Controller::SetPortRange(range); }

Orrin::Orrin(const std::string& uuid, utils::ScreenShareFlags flags)
    : impl_(std::make_unique<OrrinImpl>(uuid, flags)) {}

Orrin::~Orrin() = default;

void Orrin::SetListener(std::shared_ptr<IConnectListener> listener) { impl_->SetListener(std::move(listener)); }
void Orrin::AddFunction(std::shared_ptr<IFunctionListener> listener) { impl_->controller_->AddFunction(listener); }
void Orrin::EnableDriverAutoInstall(bool enable) { impl_->auto_install_ = enable; }
void Orrin::SetHeartBeatTimeout(uint16_t seconds) { impl_->controller_->SetHeartBeatTimeout(seconds); }
void Orrin::SetSafeModeEnabled(bool enabled) { impl_->controller_->SetSafeModeEnabled(enabled); }
bool Orrin::CheckSafeModeCode(int code) { return impl_->controller_->CheckSafeModeCode(code); }
void Orrin::AppendDeviceInfoProperty(const std::pair<std::string, std::string>& property) {
  impl_->controller_->AppendDeviceInfoProperty(property);
}
std::string Orrin::GetRemoteDeviceName() const { return impl_->controller_->GetRemoteDeviceName(); }
std::string Orrin::GetRemoteDeviceVersion() const { return impl_->controller_->GetRemoteDeviceVersion(); }
utils::AddressInfo Orrin::GetRemoteAddresssInfo() { return impl_->controller_->GetRemoteAddresssInfo(); }
bool Orrin::Connect(const std::string& ip, uint16_t port) { return impl_->ConnectAddress(ip, port); }
bool Orrin::Connect(const std::string& code) { return impl_->ConnectCode(code); }
void Orrin::Disconnect() { impl_->controller_->Disconnect(); }
bool Orrin::Cancel() { return impl_->Cancel(); }

namespace testing {

void SetBeforeCheckHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(g_hook_mutex);
  g_before_check = std::move(hook);
}

void SetLinkCodeTiming(const utils::CodeParser::Timing* timing) {
  std::lock_guard<std::mutex> lock(g_hook_mutex);
  g_link_code_timing = timing ? std::make_unique<utils::CodeParser::Timing>(*timing) : nullptr;
}

std::weak_ptr<vexa::v1::Vexa> GetVexa(Orrin& orrin) { return orrin.impl_->controller_->GetVexa(); }

}  // namespace testing
}  // namespace kvs
