// The Mac's Wi-Fi interface as the Wi-Fi back ends see it: supported
// channels, scans with their full argument list, the system's cached scan
// results, association and the current network. The only back end is
// simulated (no radio here): "simulated", process-wide, driven by tests
// through SimulatedWifiEnvironment(). Texts (SSIDs, BSSIDs) and information
// element bytes are carried as given, never parsed.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/wifi/wifi_clock.h"

namespace platform {
namespace wifi {

struct Channel {
  int number = 0;
  int band = 0;   // 1: 2.4 GHz, 2: 5 GHz
  int width = 0;  // 1: 20 MHz, 2: 40 MHz, 3: 80 MHz
  bool operator==(const Channel& o) const { return number == o.number && band == o.band && width == o.width; }
};

// One network as a scan reports it; empty texts and channel 0 mean none.
struct Network {
  std::string ssid;
  std::string bssid;  // "a4:5e:60:c1:0:ff"
  int rssi = 0;
  int beacon_interval = 0;
  Channel channel;
  std::vector<uint8_t> ie_data;
};

struct ScanArguments {
  std::vector<Channel> channels;  // empty: every channel
  std::optional<std::vector<std::string>> ssid_list;
  std::optional<std::string> legacy_ssid;
  bool include_hidden = false;
  bool merged = false;
  int max_age = 0;
  int max_miss_count = 0;
  int max_wake_count = 0;
  int max_auto_join_count = 0;
  bool wait_for_wifi = false;
  bool wait_for_bluetooth = false;
  int priority = 0;
};

struct Error {
  std::string domain;
  long long code = 0;
  std::string description;
};

class WifiDevice {
 public:
  virtual ~WifiDevice();
  virtual std::vector<Channel> SupportedChannels() = 0;
  // nullopt when the scan returned no set; the error is then set when known.
  virtual std::optional<std::vector<Network>> Scan(const ScanArguments& arguments, std::optional<Error>* error) = 0;
  virtual std::vector<Network> CachedScanResults() = 0;
  // True when the system reports success; on failure the error may be set.
  virtual bool Associate(const Network& network, const std::optional<std::string>& password,
                         std::optional<Error>* error) = 0;
  virtual std::string Ssid() = 0;   // empty when not associated
  virtual std::string Bssid() = 0;  // empty when not associated
  virtual int Rssi() = 0;
  virtual Channel CurrentChannel() = 0;
  virtual void Disassociate() = 0;
};

// The system's default Wi-Fi interface, looked up anew on every call; null
// when the machine has none.
std::shared_ptr<WifiDevice> DefaultWifiInterface();

// ---- The simulated environment ----

struct SimulatedAp {
  enum class Join {
    kSuccess,           // joins (after the pass phrase check)
    kError,             // fails with join_error
    kSuccessElsewhere,  // reports success, the interface stays where it was
    kFalseNoError,      // fails without an error
  };
  std::string ssid;
  std::string bssid;
  int rssi = -50;
  int beacon_interval = 100;
  Channel channel{6, 1, 1};
  std::vector<uint8_t> ie_data;
  std::string pass_phrase;  // empty: an open network
  bool remembered = false;  // in the system's cached scan results
  bool in_range = true;     // seen by scans, joinable
  Join join = Join::kSuccess;
  Error join_error;
  // en0's IPv4 address once joined, after the DHCP delay on the Wi-Fi clock;
  // a link-local address simply stays.
  std::string address = "10.0.0.5";
  std::chrono::milliseconds dhcp_delay{0};
};

struct ScanCall {
  ScanArguments arguments;
  Clock::TimePoint at;
};

struct AssociateCall {
  std::string ssid;
  std::string bssid;
  std::optional<std::string> password;
  Clock::TimePoint at;
};

class SimulatedWifi {
 public:
  // The error of an association with a wrong pass phrase.
  static Error WrongPassPhraseError();

  virtual ~SimulatedWifi();
  // Defaults: the default channels, Wi-Fi on, an interface "en0" without an
  // address, no APs, nothing recorded, no hooks.
  virtual void Reset() = 0;
  virtual void SetChannels(std::vector<Channel> channels) = 0;
  virtual void AddAp(SimulatedAp ap) = 0;
  virtual void SetPower(bool on) = 0;
  virtual void SetInterfacePresent(bool present) = 0;
  // The next count scans return no set.
  virtual void FailNextScans(int count) = 0;
  // Called at the start of every scan, outside the environment's lock.
  virtual void SetScanHook(std::function<void()> hook) = 0;
  // Puts the interface on the AP with that BSSID as if joined earlier (its
  // address at once); empty leaves every network.
  virtual void SetAssociated(const std::string& bssid) = 0;
  virtual std::vector<ScanCall> Scans() const = 0;
  virtual std::vector<AssociateCall> Associates() const = 0;
  // Calls of any WifiDevice operation since Reset.
  virtual int CallCount() const = 0;
};
SimulatedWifi& SimulatedWifiEnvironment();

// The channels of a reset environment: 1, 6, 11 (2.4 GHz, 20 MHz); 36, 40,
// 44, 48, 149 (5 GHz, 20 MHz); 36 and 44 at 40 MHz; 36 at 80 MHz.
std::vector<Channel> DefaultChannels();

}  // namespace wifi
}  // namespace platform
