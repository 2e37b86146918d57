#include "ble_sdk/observer/apple/watcher.h"

#include <chrono>
#include <mutex>

#include "ble_sdk/log_tag.h"
#include "ble_sdk/utils/manager_state.h"
#include "kvlog/log_fmt.h"
#include "platform/bluetooth/ble_radio.h"

namespace ble {

namespace {

constexpr uint16_t kServiceUuid = 0x7382;

}  // namespace

// The platform's callbacks, forwarded to the watcher.
class BluetoothLowEnergyCentralDelegateInterface {
 public:
  virtual ~BluetoothLowEnergyCentralDelegateInterface() = default;
  virtual void DiscoveredPeripheral(const platform::ble::Advertisement& advertisement, int rssi) = 0;
  virtual void LowEnergyCentralManagerUpdatedState() = 0;
};

class BluetoothLowEnergyCentralManagerDelegate : public platform::ble::CentralDelegate {
 public:
  explicit BluetoothLowEnergyCentralManagerDelegate(BluetoothLowEnergyCentralDelegateInterface* watcher)
      : watcher_(watcher) {}
  void CentralStateUpdated(platform::ble::ManagerState) override { watcher_->LowEnergyCentralManagerUpdatedState(); }
  void DiscoveredAdvertisement(const platform::ble::Advertisement& advertisement, int rssi) override {
    watcher_->DiscoveredPeripheral(advertisement, rssi);
  }

 private:
  BluetoothLowEnergyCentralDelegateInterface* watcher_;
};

class Watcher::WatcherImpl : public BluetoothLowEnergyCentralDelegateInterface {
 public:
  ~WatcherImpl() override {
    if (manager_) manager_->ClearDelegate();
    manager_.reset();
    delegate_.reset();
  }

  void Start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!delegate_) delegate_ = std::make_unique<BluetoothLowEnergyCentralManagerDelegate>(this);
    if (!manager_) manager_ = platform::ble::CreateCentralManager(delegate_.get());
    scan_wanted_ = true;
    if (state_known_) TryStartDiscovery();
  }

  void Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    scan_wanted_ = false;
    if (manager_ && manager_->IsScanning()) {
      manager_->StopScan();
      KVLOGI(kLogTag, "Stop scan");
    } else {
      KVLOGE(kLogTag, "Stop scan, but not scanning");
    }
  }

  void LowEnergyCentralManagerUpdatedState() override {
    std::lock_guard<std::mutex> lock(mutex_);
    KVLOGI(kLogTag, "Central manager state updated: {}", manager_ ? static_cast<int>(manager_->State()) : 0);
    state_known_ = true;
    if (scan_wanted_) TryStartDiscovery();
  }

  void DiscoveredPeripheral(const platform::ble::Advertisement& advertisement, int rssi) override {
    std::function<void(const std::vector<uint8_t>&, int)> handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      KVLOGD(kLogTag, "duration:{}",
             std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - scan_start_)
                 .count());
      if (!scan_wanted_) return;
      handler = service_data_handler_;
    }
    if (!handler) return;
    // A 16-bit UUID travels least significant byte first: 0x82, 0x73.
    std::vector<uint8_t> data{static_cast<uint8_t>(kServiceUuid & 0xFF), static_cast<uint8_t>(kServiceUuid >> 8)};
    auto it = advertisement.service_data.find(kServiceUuid);
    if (it != advertisement.service_data.end()) data.insert(data.end(), it->second.begin(), it->second.end());
    handler(data, rssi);
  }

  void SetServiceDataHandler(std::function<void(const std::vector<uint8_t>&, int)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    service_data_handler_ = std::move(handler);
  }
  void SetErrorHandler(std::function<void(ErrorCode)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    error_handler_ = std::move(handler);
  }

 private:
  // With mutex_ held.
  void TryStartDiscovery() {
    if (!manager_) {
      KVLOGE(kLogTag, "TryStartDiscovery !low_energy_central_manager_");
      if (error_handler_) error_handler_(ErrorCode::kUnknown);
      scan_wanted_ = false;
      return;
    }
    const auto state = manager_->State();
    if (state == platform::ble::ManagerState::kPoweredOn) {
      KVLOGI(kLogTag, "start to can");
      scan_start_ = std::chrono::steady_clock::now();
      manager_->ScanForServices({kServiceUuid});
      return;
    }
    KVLOGE(kLogTag, "TryStartDiscovery != CBManagerStatePoweredOn");
    if (error_handler_) error_handler_(ManagerStateToError(state));
  }

  std::mutex mutex_;
  std::unique_ptr<BluetoothLowEnergyCentralManagerDelegate> delegate_;
  std::unique_ptr<platform::ble::CentralManager> manager_;
  bool scan_wanted_ = false;
  bool state_known_ = false;
  std::chrono::steady_clock::time_point scan_start_ = std::chrono::steady_clock::now();
  std::function<void(const std::vector<uint8_t>&, int)> service_data_handler_;
  std::function<void(ErrorCode)> error_handler_;
};

Watcher::Watcher() : impl_(std::make_unique<WatcherImpl>()) {}
Watcher::~Watcher() = default;
void Watcher::Start() { impl_->Start(); }
void Watcher::Stop() { impl_->Stop(); }
void Watcher::SetServiceDataHandler(std::function<void(const std::vector<uint8_t>& data, int rssi)> handler) {
  impl_->SetServiceDataHandler(std::move(handler));
}
void Watcher::SetLocalNameHandler(
    std::function<void(const std::string& local_name, const std::vector<uint8_t>& service_uuid, int rssi)>) {}
void Watcher::SetErrorHandler(std::function<void(ErrorCode)> handler) { impl_->SetErrorHandler(std::move(handler)); }

}  // namespace ble
