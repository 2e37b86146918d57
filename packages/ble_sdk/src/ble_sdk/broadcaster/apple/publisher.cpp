#include "ble_sdk/broadcaster/apple/publisher.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "ble_sdk/protocol/base64.h"
#include "ble_sdk/log_tag.h"
#include "ble_sdk/utils/manager_state.h"
#include "kvlog/log_fmt.h"
#include "platform/bluetooth/ble_radio.h"

namespace ble {

namespace {

constexpr size_t kServiceIdSize = 2;

}  // namespace

// The platform's callbacks, forwarded to the publisher.
class BluetoothLowEnergyPeripheralDelegateInterface {
 public:
  virtual ~BluetoothLowEnergyPeripheralDelegateInterface() = default;
  virtual void LowEnergyPeripheralManagerUpdatedState() = 0;
  virtual void DidStartAdvertising(const std::optional<platform::ble::Error>& error) = 0;
};

class BluetoothLowEnergyPeripheralManagerDelegate : public platform::ble::PeripheralDelegate {
 public:
  explicit BluetoothLowEnergyPeripheralManagerDelegate(BluetoothLowEnergyPeripheralDelegateInterface* publisher)
      : publisher_(publisher) {}
  void PeripheralStateUpdated(platform::ble::ManagerState) override {
    publisher_->LowEnergyPeripheralManagerUpdatedState();
  }
  void AdvertisingStarted(const std::optional<platform::ble::Error>& error) override {
    publisher_->DidStartAdvertising(error);
  }

 private:
  BluetoothLowEnergyPeripheralDelegateInterface* publisher_;
};

class Publisher::PublisherImpl : public BluetoothLowEnergyPeripheralDelegateInterface {
 public:
  ~PublisherImpl() override {
    std::unique_ptr<platform::ble::PeripheralManager> manager;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      manager = std::move(manager_);
    }
    if (manager) manager->ClearDelegate();
    manager.reset();
    delegate_.reset();
  }

  void Start(const std::vector<uint8_t>& data) {
    if (data.size() <= kServiceIdSize) {
      KVLOGE(kLogTag, "advertisement_data.size() <= serviceIdSize");
      return;
    }
    platform::ble::Advertisement advertisement;
    advertisement.service_uuids = {static_cast<uint16_t>(data[0] + 256 * data[1])};
    advertisement.local_name = Base64Encode(std::vector<uint8_t>(data.begin() + kServiceIdSize, data.end()), false);
    KVLOGI(kLogTag, "advertisement_data: {}", advertisement.local_name);
    std::lock_guard<std::mutex> lock(mutex_);
    if (!manager_) {
      first_start_ = true;
      if (!delegate_) delegate_ = std::make_unique<BluetoothLowEnergyPeripheralManagerDelegate>(this);
      manager_ = platform::ble::CreatePeripheralManager(delegate_.get());
    }
    advertising_wanted_ = true;
    advertisement_ = advertisement;
    TryStartAdvertising(advertisement);
  }

  void Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    advertising_wanted_ = false;
    advertisement_.reset();
    if (manager_ && manager_->IsAdvertising()) {
      manager_->StopAdvertising();
      KVLOGI(kLogTag, "Stop advertising");
    } else {
      KVLOGE(kLogTag, "Stop advertising, but not advertising");
    }
  }

  void SetErrorHandler(std::function<void(ErrorCode)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    error_handler_ = std::move(handler);
  }

  void LowEnergyPeripheralManagerUpdatedState() override {
    std::lock_guard<std::mutex> lock(mutex_);
    KVLOGI(kLogTag, "Peripheral manager state updated: {}", manager_ ? static_cast<int>(manager_->State()) : 0);
    if (advertising_wanted_ && advertisement_) TryStartAdvertising(*advertisement_);
  }

  void DidStartAdvertising(const std::optional<platform::ble::Error>& error) override {
    if (error) {
      KVLOGE(kLogTag, "Failed to start advertising: error code = {}, error description : {}", error->code,
             error->description);
    }
  }

 private:
  // With mutex_ held. The current advertisement is only read and replaced
  // under it, so a state report never sees one half replaced.
  void TryStartAdvertising(const platform::ble::Advertisement& advertisement) {
    if (!manager_) {
      KVLOGE(kLogTag, "TryStartAdvertising !low_energy_peripheral_manager_");
      if (error_handler_) error_handler_(ErrorCode::kUnknown);
      advertising_wanted_ = false;
      return;
    }
    const auto state = manager_->State();
    if (state == platform::ble::ManagerState::kPoweredOn) {
      if (advertisement.service_uuids.empty() && advertisement.local_name.empty()) {
        KVLOGE(kLogTag, "TryStartAdvertising empty advertisementData");
        return;
      }
      KVLOGI(kLogTag, "start to advertising");
      manager_->StartAdvertising(advertisement);
      return;
    }
    if (first_start_.exchange(false)) {
      KVLOGI(kLogTag, "is frist time start, ask for permission");
      return;
    }
    KVLOGE(kLogTag, "TryStartAdvertising != CBManagerStatePoweredOn");
    if (error_handler_) error_handler_(ManagerStateToError(state));
  }

  std::mutex mutex_;
  std::unique_ptr<BluetoothLowEnergyPeripheralManagerDelegate> delegate_;
  std::unique_ptr<platform::ble::PeripheralManager> manager_;
  bool advertising_wanted_ = false;
  std::optional<platform::ble::Advertisement> advertisement_;
  std::atomic<bool> first_start_{false};
  std::function<void(ErrorCode)> error_handler_;
};

Publisher::Publisher() : impl_(std::make_unique<PublisherImpl>()) {}
Publisher::~Publisher() = default;
void Publisher::Start(const std::vector<uint8_t>& data) { impl_->Start(data); }
void Publisher::Stop() { impl_->Stop(); }
void Publisher::SetErrorHandler(std::function<void(ErrorCode)> handler) {
  impl_->SetErrorHandler(std::move(handler));
}

}  // namespace ble
