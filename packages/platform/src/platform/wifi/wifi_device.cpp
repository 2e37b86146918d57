#include "platform/wifi/wifi_device.h"

#include <algorithm>
#include <mutex>

#include "platform/backend.h"
#include "platform/net/interface_addresses.h"

namespace platform {
namespace wifi {

namespace {

constexpr const char* kInterfaceName = "en0";
constexpr const char* kErrorDomain = "com.apple.coreWLAN.error";

Network NetworkOf(const SimulatedAp& ap) {
  return {ap.ssid, ap.bssid, ap.rssi, ap.beacon_interval, ap.channel, ap.ie_data};
}

class Environment : public SimulatedWifi, public WifiDevice {
 public:
  Environment() {
    SimulatedAddressSource().SetRefreshHook([this] { PublishDueAddress(); });
    Reset();
  }

  // ---- SimulatedWifi ----
  void Reset() override {
    std::lock_guard<std::mutex> lock(mutex_);
    channels_ = DefaultChannels();
    aps_.clear();
    power_ = true;
    present_ = true;
    failing_scans_ = 0;
    scan_hook_ = nullptr;
    current_.reset();
    pending_address_.reset();
    scans_.clear();
    associates_.clear();
    calls_ = 0;
    PublishLocked(std::string());
  }
  void SetChannels(std::vector<Channel> channels) override {
    std::lock_guard<std::mutex> lock(mutex_);
    channels_ = std::move(channels);
  }
  void AddAp(SimulatedAp ap) override {
    std::lock_guard<std::mutex> lock(mutex_);
    aps_.push_back(std::move(ap));
  }
  void SetPower(bool on) override {
    std::lock_guard<std::mutex> lock(mutex_);
    power_ = on;
    if (!on) LeaveLocked();
  }
  void SetInterfacePresent(bool present) override {
    std::lock_guard<std::mutex> lock(mutex_);
    present_ = present;
    if (!present) current_.reset();
    pending_address_.reset();
    PublishLocked(std::string());
  }
  void FailNextScans(int count) override {
    std::lock_guard<std::mutex> lock(mutex_);
    failing_scans_ = count;
  }
  void SetScanHook(std::function<void()> hook) override {
    std::lock_guard<std::mutex> lock(mutex_);
    scan_hook_ = std::move(hook);
  }
  void SetAssociated(const std::string& bssid) override {
    std::lock_guard<std::mutex> lock(mutex_);
    LeaveLocked();
    if (bssid.empty()) return;
    for (const auto& ap : aps_) {
      if (ap.bssid != bssid) continue;
      current_ = ap;
      PublishLocked(ap.address);
      return;
    }
  }
  std::vector<ScanCall> Scans() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return scans_;
  }
  std::vector<AssociateCall> Associates() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return associates_;
  }
  int CallCount() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

  // ---- WifiDevice ----
  std::vector<Channel> SupportedChannels() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_;
    return power_ ? channels_ : std::vector<Channel>{};
  }

  std::optional<std::vector<Network>> Scan(const ScanArguments& arguments, std::optional<Error>* error) override {
    std::function<void()> hook;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      hook = scan_hook_;
    }
    if (hook) hook();
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_;
    scans_.push_back({arguments, GetClock()->Now()});
    if (!power_) {
      if (error) *error = Error{kErrorDomain, -3931, "Wi-Fi is off"};
      return std::nullopt;
    }
    if (failing_scans_ > 0) {
      --failing_scans_;
      if (error) *error = Error{kErrorDomain, -3905, "scan failed"};
      return std::nullopt;
    }
    std::vector<Network> out;
    for (const auto& ap : aps_) {
      if (!ap.in_range) continue;
      bool on_channel = arguments.channels.empty();
      for (const auto& c : arguments.channels) on_channel = on_channel || c.number == ap.channel.number;
      if (on_channel) out.push_back(NetworkOf(ap));
    }
    return out;
  }

  std::vector<Network> CachedScanResults() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_;
    std::vector<Network> out;
    if (!power_) return out;
    for (const auto& ap : aps_) {
      if (ap.remembered) out.push_back(NetworkOf(ap));
    }
    return out;
  }

  bool Associate(const Network& network, const std::optional<std::string>& password,
                 std::optional<Error>* error) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_;
    associates_.push_back({network.ssid, network.bssid, password, GetClock()->Now()});
    if (!power_) {
      if (error) *error = Error{kErrorDomain, -3931, "Wi-Fi is off"};
      return false;
    }
    const SimulatedAp* ap = nullptr;
    for (const auto& a : aps_) {
      if (a.bssid == network.bssid && a.ssid == network.ssid && a.in_range) ap = &a;
    }
    if (!ap) {
      if (error) *error = Error{kErrorDomain, -3905, "network not found"};
      return false;
    }
    switch (ap->join) {
      case SimulatedAp::Join::kError:
        if (error) *error = ap->join_error;
        return false;
      case SimulatedAp::Join::kFalseNoError:
        return false;
      default:
        break;
    }
    if (!ap->pass_phrase.empty() && (!password || *password != ap->pass_phrase)) {
      if (error) *error = WrongPassPhraseError();
      return false;
    }
    if (ap->join == SimulatedAp::Join::kSuccessElsewhere) return true;
    SimulatedAp joined = *ap;
    LeaveLocked();
    current_ = joined;
    if (joined.dhcp_delay.count() <= 0) {
      PublishLocked(joined.address);
    } else {
      pending_address_ = Pending{joined.address, GetClock()->Now() + joined.dhcp_delay};
    }
    return true;
  }

  std::string Ssid() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_;
    return current_ ? current_->ssid : std::string();
  }
  std::string Bssid() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_;
    return current_ ? current_->bssid : std::string();
  }
  int Rssi() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_;
    return current_ ? current_->rssi : 0;
  }
  Channel CurrentChannel() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_;
    return current_ ? current_->channel : Channel{};
  }
  void Disassociate() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_;
    LeaveLocked();
  }

  bool Present() {
    std::lock_guard<std::mutex> lock(mutex_);
    return present_;
  }

 private:
  struct Pending {
    std::string address;
    Clock::TimePoint due;
  };

  void LeaveLocked() {
    current_.reset();
    pending_address_.reset();
    PublishLocked(std::string());
  }

  void PublishDueAddress() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pending_address_ || GetClock()->Now() < pending_address_->due) return;
    std::string address = pending_address_->address;
    pending_address_.reset();
    PublishLocked(address);
  }

  // Sets en0's entry in the simulated address table (absent without an
  // interface) and announces what changed.
  void PublishLocked(const std::string& address) {
    bool link_changed = false;
    bool address_changed = false;
    const bool present = present_;
    SimulatedAddressSource().Update([&](std::vector<InterfaceAddress>& list) {
      auto it = std::find_if(list.begin(), list.end(), [](const InterfaceAddress& a) { return a.name == kInterfaceName; });
      if (!present) {
        if (it == list.end()) return;
        address_changed = !it->ipv4.empty();
        list.erase(it);
        link_changed = true;
        return;
      }
      if (it == list.end()) {
        list.push_back({kInterfaceName, address, true});
        link_changed = true;
        address_changed = !address.empty();
        return;
      }
      address_changed = it->ipv4 != address;
      it->ipv4 = address;
      it->up = true;
    });
    std::vector<AddressChange> changes;
    if (link_changed) changes.push_back(AddressChange::kLink);
    if (address_changed) changes.push_back(AddressChange::kIpv4);
    if (!changes.empty()) SimulatedAddressSource().AnnounceChanges(std::move(changes));
  }

  mutable std::mutex mutex_;
  std::vector<Channel> channels_;
  std::vector<SimulatedAp> aps_;
  bool power_ = true;
  bool present_ = true;
  int failing_scans_ = 0;
  std::function<void()> scan_hook_;
  std::optional<SimulatedAp> current_;
  std::optional<Pending> pending_address_;
  std::vector<ScanCall> scans_;
  std::vector<AssociateCall> associates_;
  int calls_ = 0;
};

Environment& TheEnvironment() {
  static auto* environment = new Environment;
  return *environment;
}

class SimulatedClient {
 public:
  virtual ~SimulatedClient() = default;
  std::shared_ptr<WifiDevice> Interface() {
    Environment& e = TheEnvironment();
    if (!e.Present()) return nullptr;
    // The environment lives for the process; the handle does not own it.
    return std::shared_ptr<WifiDevice>(std::shared_ptr<WifiDevice>(), static_cast<WifiDevice*>(&e));
  }
};

std::shared_ptr<SimulatedClient> Client() {
  static const std::vector<BackendBuilder<SimulatedClient>> builders = {
      {"simulated", [] { return 1; }, [] { return std::make_shared<SimulatedClient>(); }},
  };
  static const std::shared_ptr<SimulatedClient> client = ChooseBackend<SimulatedClient>("wifi", builders);
  return client;
}

}  // namespace

WifiDevice::~WifiDevice() = default;
SimulatedWifi::~SimulatedWifi() = default;

Error SimulatedWifi::WrongPassPhraseError() { return Error{kErrorDomain, -3924, "invalid pass phrase"}; }

std::shared_ptr<WifiDevice> DefaultWifiInterface() {
  auto client = Client();
  return client ? client->Interface() : nullptr;
}

SimulatedWifi& SimulatedWifiEnvironment() { return TheEnvironment(); }

std::vector<Channel> DefaultChannels() {
  return {{1, 1, 1},  {6, 1, 1},  {11, 1, 1}, {36, 2, 1}, {40, 2, 1}, {44, 2, 1},
          {48, 2, 1}, {149, 2, 1}, {36, 2, 2}, {44, 2, 2}, {36, 2, 3}};
}

}  // namespace wifi
}  // namespace platform
