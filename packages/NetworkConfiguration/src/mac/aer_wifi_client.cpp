#include "mac/aer_wifi_client.h"

#include <netinet/ether.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "mac/nc_log.h"
#include "platform/main_queue.h"
#include "platform/wifi/interface_request.h"

namespace {

constexpr int32_t kClientUnsupported = -3903;
constexpr int32_t kClientGeneric = -3900;
constexpr uint32_t kEventPower = 1;
constexpr uint32_t kEventSsid = 2;
constexpr uint32_t kRequestSsid = 1;
constexpr uint32_t kRequestBssid = 9;
constexpr uint32_t kRequestLeave = 22;
constexpr uint32_t kRequestIbss = 24;
constexpr uint32_t kRequestChannels = 27;
constexpr uint64_t kDwellTime = 30;

struct ClientPlistFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using ClientPlist = std::unique_ptr<void, ClientPlistFree>;

plist_t Int(long long value) { return plist_new_uint(static_cast<uint64_t>(value)); }

plist_t ChannelDict(long long channel, long long flags) {
  plist_t dict = plist_new_dict();
  plist_dict_set_item(dict, "CHANNEL", Int(channel));
  plist_dict_set_item(dict, "CHANNEL_FLAGS", Int(flags));
  return dict;
}

ClientPlist DwellParams() {
  ClientPlist params(plist_new_dict());
  plist_dict_set_item(params.get(), "SCAN_DWELL_TIME", plist_new_uint(kDwellTime));
  return params;
}

bool ValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += n + 1;
  }
  return true;
}

}  // namespace

// ---- scan-record values ----

namespace aer {

std::optional<std::string> StringValue(plist_t node) {
  if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
  uint64_t length = 0;
  const char* value = plist_get_string_ptr(node, &length);
  return value ? std::string(value, static_cast<size_t>(length)) : std::string();
}

bool IsNumberOrText(plist_t node) {
  if (!node) return false;
  const plist_type type = plist_get_node_type(node);
  return type == PLIST_UINT || type == PLIST_REAL || type == PLIST_BOOLEAN || type == PLIST_STRING;
}

long long IntegerValue(plist_t node) {
  if (!node) return 0;
  switch (plist_get_node_type(node)) {
    case PLIST_UINT: {
      uint64_t value = 0;
      plist_get_uint_val(node, &value);
      return static_cast<long long>(value);
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      if (!std::isfinite(value) || std::fabs(value) > 9e18) return 0;
      return static_cast<long long>(value);
    }
    case PLIST_BOOLEAN: {
      uint8_t value = 0;
      plist_get_bool_val(node, &value);
      return value ? 1 : 0;
    }
    case PLIST_STRING: {
      const std::string text = StringValue(node).value_or("");
      errno = 0;
      const long long value = std::strtoll(text.c_str(), nullptr, 10);
      return errno == 0 ? value : 0;
    }
    default:
      return 0;
  }
}

}  // namespace aer

// ---- AERNetwork ----

AERNetwork::AERNetwork(plist_t record) : record_(plist_copy(record)) {
  ssid_ = aer::StringValue(plist_dict_get_item(record_, "SSID_STR"));
  bssid_ = aer::StringValue(plist_dict_get_item(record_, "BSSID"));
  rssi_ = static_cast<long>(aer::IntegerValue(plist_dict_get_item(record_, "RSSI")));
  channel_ = static_cast<long>(aer::IntegerValue(plist_dict_get_item(record_, "CHANNEL")));
  ibss_ = aer::IntegerValue(plist_dict_get_item(record_, "AP_MODE")) == 1;
  plist_t country = plist_dict_get_item(record_, "80211D_IE");
  if (!country) {
    country_ = "Unknown";
  } else if (plist_get_node_type(country) == PLIST_DICT) {
    country_ = aer::StringValue(plist_dict_get_item(country, "IE_KEY_80211D_COUNTRY_CODE"));
  }
  if (plist_dict_get_item(record_, "WEP")) {
    security_ = 1;
  } else if (plist_dict_get_item(record_, "WPA_IE") && plist_dict_get_item(record_, "RSN_IE")) {
    security_ = 3;
  } else {
    security_ = 4;
  }
}

std::shared_ptr<AERNetwork> AERNetwork::initWithScanRecord(plist_t record) {
  if (!record || plist_get_node_type(record) != PLIST_DICT) return nullptr;
  return std::shared_ptr<AERNetwork>(new AERNetwork(record));
}

AERNetwork::~AERNetwork() { plist_free(record_); }

// ---- AE::WiFiClient ----

namespace AE {

int32_t WiFiClient::open() {
  NC_LOG_AS(Logi, "open", "init 1");
  if (!ZENTOR80211Init()) return kClientUnsupported;
  NC_LOG_AS(Logi, "open", "init 2");
  int32_t status = Apple80211Open(&Ref);
  NC_LOG_AS(Logi, "open", "init 3");
  if (status != 0) return status;
  plist_t list = nullptr;
  status = Apple80211GetIfListCopy(Ref, &list);
  ClientPlist owned(list);
  if (status == 0) {
    const uint32_t count =
        list && plist_get_node_type(list) == PLIST_ARRAY ? plist_array_get_size(list) : 0;
    if (count == 0) return 0;
    const auto name = aer::StringValue(plist_array_get_item(list, 0));
    status = name ? Apple80211BindToInterface(Ref, plist_array_get_item(list, 0)) : kClientGeneric;
    if (status == 0) {
      IfName = name;
      return 0;
    }
  }
  Apple80211Close(Ref);
  Ref = nullptr;
  return status;
}

void WiFiClient::error(int32_t status, const ErrorHandler& handler) {
  if (!handler) return;
  NSError e;
  e.code = static_cast<long long>(status) + 20000;
  if (status > 0) {
    e.domain = "NSPOSIXErrorDomain";
  } else {
    e.domain = "CWErrorDomain";
    const char* text = Apple80211ErrToStr(status);
    e.description = text ? text : "";
  }
  handler(e);
}

template <typename T>
int WiFiClient::getSet(unsigned long command, Req<T>& request) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) {
    std::perror("AE::WiFiClient::getSet() socket()");
    return kClientUnsupported;
  }
  platform::wifi::InterfaceRequestRecord record;
  std::memset(&record, 0, sizeof(record));
  if (IfName) std::strncpy(record.name, IfName->c_str(), sizeof(record.name) - 1);
  record.type = static_cast<uint32_t>(request.type);
  record.value = static_cast<uint32_t>(request.value);
  record.length = request.length;
  record.data = reinterpret_cast<void*>(request.data);
  errno = 0;
  const int result = platform::wifi::InterfaceRequest(fd, command, &record);
  if (result < 0) std::perror("AE::WiFiClient::getSet() ioctl()");
  request.value = static_cast<int32_t>(record.value);
  ::close(fd);
  return result;
}

std::vector<std::pair<uint32_t, uint32_t>> WiFiClient::_all_channels() {
  auto table = std::make_unique<platform::wifi::ChannelTable>();
  std::memset(table.get(), 0, sizeof(*table));
  Req<platform::wifi::ChannelTable*> request;
  request.type = kRequestChannels;
  request.data = table.get();
  request.length = sizeof(*table);
  getSet(platform::wifi::kInterfaceGetRequest, request);
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (const auto& entry : table->entries) {
    if (entry.channel != 0) out.emplace_back(entry.channel, entry.flags);
  }
  return out;
}

std::vector<uint32_t> WiFiClient::channels() {
  std::vector<uint32_t> out;
  for (const auto& c : _all_channels()) out.push_back(c.first);
  return out;
}

std::vector<std::pair<uint32_t, uint32_t>> WiFiClient::_5ghz_channels() {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (const auto& c : _all_channels()) {
    if ((c.second & platform::wifi::kChannelFlag5GHz) && (c.second & platform::wifi::kChannelFlag20MHz)) {
      out.push_back(c);
    }
  }
  return out;
}

int32_t WiFiClient::createIBSSNetwork(const std::string& name, int channel, const std::string& pass_phrase) {
  if (name.empty()) return kClientGeneric;
  ClientPlist params(plist_new_dict());
  plist_t p = params.get();
  plist_dict_set_item(p, "SSID", plist_new_string(name.c_str()));
  plist_dict_set_item(p, "CHANNEL", Int(channel));
  plist_dict_set_item(p, "CHANNEL_FLAGS", Int(0xAA));
  plist_dict_set_item(p, "AP_MODE_AUTH_LOWER", Int(1));
  plist_dict_set_item(p, "AP_MODE_AUTH_UPPER", Int(0));
  plist_dict_set_item(p, "AP_MODE_CYPHER_TYPE", Int(0));
  plist_dict_set_item(p, "AP_MODE_PHY_MODE", Int(1));
  plist_dict_set_item(p, "AP_MODE_SSID_BYTES", plist_new_data(name.data(), name.size()));
  plist_dict_set_item(p, "AP_MODE_KEY", plist_new_string(pass_phrase.c_str()));
  plist_dict_set_item(p, "AP_MODE_IE_LIST", plist_new_data(name.data(), name.size()));
  return Apple80211Set(Ref, kRequestIbss, 1, p);
}

}  // namespace AE

// ---- AERWiFiClient ----

std::shared_ptr<AERWiFiClient> AERWiFiClient::initWithErrorHandler(const ErrorHandler& handler) {
  std::shared_ptr<AERWiFiClient> client(new AERWiFiClient);
  int32_t status = client->_client.open();
  if (status != 0) {
    AE::WiFiClient::error(status, handler);
    return nullptr;
  }
  Apple80211Ref ref = client->_client.Ref;
  status = Apple80211EventMonitoringInit(ref, &AERWiFiClient::OnEvent, client.get(), &platform::MainQueue());
  if (status == 0) status = Apple80211StartMonitoringEvent(ref, kEventPower);
  if (status == 0) {
    {
      std::lock_guard<std::mutex> lock(client->handlers_mutex_);
      client->_onPowerStateChange = [] {};
    }
    status = Apple80211StartMonitoringEvent(ref, kEventSsid);
  }
  if (status != 0) {
    Apple80211Close(ref);
    client->_client.Ref = nullptr;
    AE::WiFiClient::error(status, handler);
    return nullptr;
  }
  client->setOnSSIDChange(nullptr);
  return client;
}

std::shared_ptr<AERWiFiClient> AERWiFiClient::init() {
  return initWithErrorHandler([](const NSError& e) {
    std::fprintf(stderr, "%s : %s %lld %s\n", "-[AERWiFiClient init]", e.domain.c_str(), e.code, e.description.c_str());
  });
}

AERWiFiClient::~AERWiFiClient() {
  if (_client.Ref) Apple80211Close(_client.Ref);
  _client.Ref = nullptr;
}

void AERWiFiClient::OnEvent(int32_t, Apple80211Ref, uint32_t event, void*, uint32_t, void* context) {
  auto* self = static_cast<AERWiFiClient*>(context);
  if (!self) return;
  std::function<void()> handler;
  {
    std::lock_guard<std::mutex> lock(self->handlers_mutex_);
    if (event == kEventPower) handler = self->_onPowerStateChange;
    if (event == kEventSsid) handler = self->_onSSIDChange;
  }
  if (handler) handler();
}

void AERWiFiClient::setOnSSIDChange(std::function<void()> handler) {
  std::lock_guard<std::mutex> lock(handlers_mutex_);
  _onSSIDChange = handler ? std::move(handler) : [] {};
}

bool AERWiFiClient::associateToNetwork(const AERNetwork& network, const NSString* password,
                                       const ErrorHandler& handler) {
  ClientPlist pass(password ? plist_new_string(password->c_str()) : nullptr);
  const int32_t status = Apple80211Associate(_client.Ref, network.scanRecord(), pass.get());
  if (status == 0) return true;
  AE::WiFiClient::error(status, handler);
  return false;
}

void AERWiFiClient::disassociate() {
  AE::WiFiClient::Req<void*> request;
  request.type = kRequestLeave;
  _client.getSet(platform::wifi::kInterfaceSetRequest, request);
}

std::optional<AERNetworkList> AERWiFiClient::scan() {
  ClientPlist params = DwellParams();
  return scanForNetworksWithName(nullptr, params.get(), ErrorHandler());
}

std::optional<AERNetworkList> AERWiFiClient::scanForNetworksWithName(const NSString* name) {
  return scanForNetworksWithName(name, nullptr);
}

std::optional<AERNetworkList> AERWiFiClient::scanForNetworksWithName(const NSString* name, plist_t params) {
  return scanForNetworksWithName(name, params, [](const NSError&) {});
}

std::optional<AERNetworkList> AERWiFiClient::scanForNetworksWithName(const NSString* name, plist_t params,
                                                                     const ErrorHandler& handler) {
  plist_t result = nullptr;
  const int32_t status = Apple80211Scan(_client.Ref, &result, params);
  ClientPlist owned(result);
  if (status != 0) {
    AE::WiFiClient::error(status, handler);
    return std::nullopt;
  }
  AERNetworkList networks;
  if (!result || plist_get_node_type(result) != PLIST_ARRAY) return networks;
  const uint32_t count = plist_array_get_size(result);
  for (uint32_t i = 0; i < count; ++i) {
    plist_t record = plist_array_get_item(result, i);
    if (!record || plist_get_node_type(record) != PLIST_DICT) continue;
    if (name) {
      const auto ssid = aer::StringValue(plist_dict_get_item(record, "SSID_STR"));
      if (!ssid || *ssid != *name) continue;
    }
    if (auto network = AERNetwork::initWithScanRecord(record)) networks.push_back(std::move(network));
  }
  return networks;
}

std::optional<AERNetworkList> AERWiFiClient::scanWithChannels(
    const std::vector<std::pair<uint32_t, uint32_t>>& channels) {
  ClientPlist params = DwellParams();
  plist_t list = plist_new_array();
  for (const auto& c : channels) plist_array_append_item(list, ChannelDict(c.first, c.second));
  plist_dict_set_item(params.get(), "SCAN_CHANNELS", list);
  return scanForNetworksWithName(nullptr, params.get(), [](const NSError&) {});
}

std::optional<AERNetworkList> AERWiFiClient::scanForNetworksForChannel(long channel) {
  if (channel == 0) return scan();
  std::vector<std::pair<uint32_t, uint32_t>> matching;
  for (const auto& c : _client._all_channels()) {
    if (static_cast<long>(c.first) == channel) matching.push_back(c);
  }
  return scanWithChannels(matching);
}

std::optional<AERNetworkList> AERWiFiClient::scanFor5GHzNetworks() { return scanWithChannels(_client._5ghz_channels()); }

std::optional<AERNetworkList> AERWiFiClient::scanForNetworksWithName(const NSString* name, long channel,
                                                                     long channel_flags,
                                                                     const ErrorHandler& handler) {
  if (!name || name->empty()) return std::nullopt;
  ClientPlist params = DwellParams();
  plist_dict_set_item(params.get(), "SSID_STR", plist_new_string(name->c_str()));
  if (channel > 0 && channel_flags > 0) {
    plist_t list = plist_new_array();
    plist_array_append_item(list, ChannelDict(channel, channel_flags));
    plist_dict_set_item(params.get(), "SCAN_CHANNELS", list);
  }
  return scanForNetworksWithName(nullptr, params.get(), handler);
}

std::vector<uint32_t> AERWiFiClient::channels() { return _client.channels(); }

bool AERWiFiClient::startIBSSModeWithName(const NSString* name, int channel, const std::string& pass_phrase,
                                          const ErrorHandler& handler) {
  const int32_t status = _client.createIBSSNetwork(name ? *name : std::string(), channel, pass_phrase);
  if (status == 0) return true;
  AE::WiFiClient::error(status, handler);
  return false;
}

std::optional<std::string> AERWiFiClient::ssidName() {
  char buffer[32];
  std::memset(buffer, 0, sizeof(buffer));
  AE::WiFiClient::Req<char*> request;
  request.type = kRequestSsid;
  request.data = buffer;
  request.length = sizeof(buffer);
  _client.getSet(platform::wifi::kInterfaceGetRequest, request);
  const std::string text(buffer, ::strnlen(buffer, sizeof(buffer)));
  if (!ValidUtf8(text)) return std::nullopt;
  return text;
}

std::string AERWiFiClient::bSsid() {
  ether_addr address;
  std::memset(&address, 0, sizeof(address));
  AE::WiFiClient::Req<ether_addr*> request;
  request.type = kRequestBssid;
  request.data = &address;
  request.length = sizeof(address);
  _client.getSet(platform::wifi::kInterfaceGetRequest, request);
  char text[18];
  std::snprintf(text, sizeof(text), "%02x:%02x:%02x:%02x:%02x:%02x", address.ether_addr_octet[0],
                address.ether_addr_octet[1], address.ether_addr_octet[2], address.ether_addr_octet[3],
                address.ether_addr_octet[4], address.ether_addr_octet[5]);
  return text;
}
