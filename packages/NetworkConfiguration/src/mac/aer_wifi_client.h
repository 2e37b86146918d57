// The Wi-Fi client over the private framework: one framework handle bound to
// the first Wi-Fi interface, scans (all channels, one channel, the 20 MHz
// 5 GHz channels, or directed at one name), joins from a scan record, and
// the current SSID, BSSID and channel table through the kernel's request
// interface. Failures reach an error handler as NSError records.
#pragma once

#include <plist/plist.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mac/apple80211_binding.h"
#include "mac/wifi_interface.h"

using ErrorHandler = std::function<void(const NSError&)>;

// One network of a scan, read once from its scan record. Keys of the wrong
// type read as absent (texts) or 0 (numbers).
class AERNetwork : public NSObject {
 public:
  // Null for a record that is no dictionary.
  static std::shared_ptr<AERNetwork> initWithScanRecord(plist_t record);
  ~AERNetwork() override;
  AERNetwork(const AERNetwork&) = delete;
  AERNetwork& operator=(const AERNetwork&) = delete;

  const std::optional<std::string>& ssid() const { return ssid_; }
  const std::optional<std::string>& bssid() const { return bssid_; }
  long rssiValue() const { return rssi_; }
  long channelNumber() const { return channel_; }
  bool isIbss() const { return ibss_; }
  const std::optional<std::string>& countryCode() const { return country_; }
  long security() const { return security_; }
  // The record's own copy; lives as long as the network.
  plist_t scanRecord() const { return record_; }

 private:
  explicit AERNetwork(plist_t record);

  std::optional<std::string> ssid_;
  std::optional<std::string> bssid_;
  long rssi_ = 0;
  long channel_ = 0;
  bool ibss_ = false;
  std::optional<std::string> country_;
  long security_ = 4;
  plist_t record_ = nullptr;
};

using AERNetworkList = std::vector<std::shared_ptr<AERNetwork>>;

// Readers of scan-record values with their type checked.
namespace aer {
std::optional<std::string> StringValue(plist_t node);
// Integer value of a number or a decimal text; 0 otherwise.
long long IntegerValue(plist_t node);
bool IsNumberOrText(plist_t node);
}  // namespace aer

namespace AE {

struct WiFiClient {
  template <typename T>
  struct Req {
    int32_t type = 0;
    int32_t value = 0;
    T data{};
    uint32_t length = 0;
  };

  Apple80211Ref Ref = nullptr;
  std::optional<std::string> IfName;

  int32_t open();
  static void error(int32_t status, const ErrorHandler& handler);
  template <typename T>
  int getSet(unsigned long command, Req<T>& request);
  std::vector<uint32_t> channels();
  std::vector<std::pair<uint32_t, uint32_t>> _all_channels();
  std::vector<std::pair<uint32_t, uint32_t>> _5ghz_channels();
  int32_t createIBSSNetwork(const std::string& name, int channel, const std::string& pass_phrase);
};

}  // namespace AE

class AERWiFiClient : public NSObject {
 public:
  // The pass phrase of an ad-hoc network unless configured otherwise.
  static constexpr const char* kDefaultIBSSPassPhrase = "wqhtzvk538";

  // Opens the framework and subscribes to its power and SSID events; null
  // (after one call of the handler) on failure.
  static std::shared_ptr<AERWiFiClient> initWithErrorHandler(const ErrorHandler& handler);
  // As above; the error goes to standard error.
  static std::shared_ptr<AERWiFiClient> init();
  ~AERWiFiClient() override;
  AERWiFiClient(const AERWiFiClient&) = delete;
  AERWiFiClient& operator=(const AERWiFiClient&) = delete;

  bool associateToNetwork(const AERNetwork& network, const NSString* password, const ErrorHandler& handler);
  void disassociate();
  std::optional<AERNetworkList> scan();
  std::optional<AERNetworkList> scanForNetworksWithName(const NSString* name);
  std::optional<AERNetworkList> scanForNetworksWithName(const NSString* name, plist_t params);
  // params may be null; only records whose "SSID_STR" equals a given name
  // exactly are kept.
  std::optional<AERNetworkList> scanForNetworksWithName(const NSString* name, plist_t params,
                                                        const ErrorHandler& handler);
  // 0: every channel.
  std::optional<AERNetworkList> scanForNetworksForChannel(long channel);
  std::optional<AERNetworkList> scanFor5GHzNetworks();
  // A channel list only when both channel and flags are above 0; an empty
  // name gives null without scanning.
  std::optional<AERNetworkList> scanForNetworksWithName(const NSString* name, long channel, long channel_flags,
                                                        const ErrorHandler& handler);
  std::vector<uint32_t> channels();
  bool startIBSSModeWithName(const NSString* name, int channel, const std::string& pass_phrase,
                             const ErrorHandler& handler);
  // Null when the SSID's bytes are not UTF-8; empty when not associated.
  std::optional<std::string> ssidName();
  std::string bSsid();
  // Null installs the empty handler. Runs on the main queue.
  void setOnSSIDChange(std::function<void()> handler);

  // The framework's event callback.
  static void OnEvent(int32_t status, Apple80211Ref handle, uint32_t event, void* data, uint32_t length,
                      void* context);

 private:
  AERWiFiClient() = default;
  std::optional<AERNetworkList> scanWithChannels(const std::vector<std::pair<uint32_t, uint32_t>>& channels);

  AE::WiFiClient _client;
  std::mutex handlers_mutex_;
  std::function<void()> _onPowerStateChange;
  std::function<void()> _onSSIDChange;
};
