#include "connection/policy/promiscuous_policy/promiscuous_policy.h"

#include <QString>
#include <algorithm>

#include "connection/connector/linkcode_connector/linkcode_connector.h"
#include "connection/connector/tcp_connector/tcp_connector.h"
#include "connection/connector/vexa_connector/vexa_connector.h"
#include "connection/connector/wifi_connector/wifi_connector.h"
#include "event_report/connect_event_report.h"
#include "kvlog/log_fmt.h"
#include "orrin/utils/pincode/pincode.h"
#include "utils/log_tag.h"
#include "utils/wifi_utils.h"

using utils::kLogTag;

namespace connection {

namespace {

bool Usable(const IpInfo& address) { return !address.ip.empty() && address.port != 0; }

// ip_infos holds the hotspot address first and the local-network address second.
IpInfo HotspotAddress(const DeviceInfo& d) { return d.ip_infos.size() > 0 ? d.ip_infos[0] : IpInfo{}; }
IpInfo LanAddress(const DeviceInfo& d) { return d.ip_infos.size() > 1 ? d.ip_infos[1] : IpInfo{}; }

bool Reachable(const DeviceInfo& d) {
  return Usable(HotspotAddress(d)) || Usable(LanAddress(d)) || !d.pin_code.empty();
}

bool IsFatal(int r) { return r == -17 || r == -5 || r == -24 || r == -25; }

IpInfo Decode(const std::string& code) {
  const kvs::utils::AddressInfo decoded = kvs::utils::ParsePinCode(code);
  IpInfo out;
  out.ip = decoded.ip;
  out.port = decoded.port;
  return out;
}

std::string UpperPolicyText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

constexpr char kMasked[] = "***";

}  // namespace

PromiscuousPolicy::PromiscuousPolicy(const std::vector<DeviceInfo>& lan_devices,
                                     const std::vector<DeviceInfo>& near_devices, std::string code,
                                     std::weak_ptr<SdkObj> sdk)
    : code_(std::move(code)),
      lan_devices_(lan_devices),
      near_devices_(near_devices),
      target_type_(kCode),
      sdk_(std::move(sdk)) {
  kind_ = 3;
  priority_ = code_.empty() ? 0 : 100;
  KVLOGI(kLogTag, "This prority is {}, type is code", priority_);
  DataCenter::Instance()->CreateConnectionData(id_);
  connection_data_ = DataCenter::Instance()->GetConnectionData(id_);
}

PromiscuousPolicy::PromiscuousPolicy(const DeviceInfo& device, std::weak_ptr<SdkObj> sdk)
    : code_(device.pin_code), target_type_(kDevice), device_(device), sdk_(std::move(sdk)) {
  kind_ = 3;
  priority_ = Reachable(device) ? 100 : 0;
  KVLOGI(kLogTag, "This prority is {}, type is specific device", priority_);
  DataCenter::Instance()->CreateConnectionData(id_);
  connection_data_ = DataCenter::Instance()->GetConnectionData(id_);
}

PromiscuousPolicy::~PromiscuousPolicy() {
  KVLOGI(kLogTag, "policy start deconsturct");
  Stop();
  DataCenter::Instance()->RemoveConnectionData(id_);
  KVLOGI(kLogTag, "policy end deconsturct");
}

int32_t PromiscuousPolicy::Init() {
  KVLOGI(kLogTag, "Init");
  return 0;
}

void PromiscuousPolicy::SetListener(std::shared_ptr<IConnectorPolicyListener> listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  listener_ = std::move(listener);
}

void PromiscuousPolicy::SetPromiscuousListener(std::shared_ptr<IPromiscuousPolicyListener> listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  listener_ = listener;
  promiscuous_listener_ = std::move(listener);
}

std::shared_ptr<IConnectorPolicyListener> PromiscuousPolicy::Listener() {
  std::lock_guard<std::mutex> lock(mutex_);
  return listener_;
}

std::shared_ptr<IConnector> PromiscuousPolicy::Slot(const std::shared_ptr<IConnector>& slot) {
  std::lock_guard<std::mutex> lock(mutex_);
  return slot;
}

DeviceInfo PromiscuousPolicy::Device() {
  std::lock_guard<std::mutex> lock(mutex_);
  return device_;
}

std::string PromiscuousPolicy::Code() {
  std::lock_guard<std::mutex> lock(mutex_);
  return code_;
}

int PromiscuousPolicy::ElapsedMs(std::chrono::steady_clock::time_point since) const {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count());
}

bool PromiscuousPolicy::AskForStep(StepType step) {
  auto listener = Listener();
  return listener ? listener->OnConnectingStep(id_, step) : true;
}

void PromiscuousPolicy::MarkConnectProcessEnd(int r) {
  ConnectionData::ConnectStatus copy;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    status_.elapsed_ms = ElapsedMs(start_time_);
    status_.result = r;
    copy = status_;
  }
  connection_data_->SetConnectStatus(copy);
}

void PromiscuousPolicy::Finish(int r) {
  MarkConnectProcessEnd(r);
  if (auto listener = Listener()) listener->OnConnect(r, id_);
}

int PromiscuousPolicy::ProfileCachePolicy(const IpInfo&) {
  Finish(last_pin_error_.load());
  return event::kPromisCodeBeaconNotMatch;
}

int PromiscuousPolicy::MatchOutcome(BeaconMatchType type) const {
  switch (type) {
    case kMatchCodeMulti:
      return event::kPromisBeaconLocalipMatchMulti;
    case kMatchHotspotIpMulti:
      return event::kPromisBeaconHotipMatchMulti;
    default:
      return event::kPromisBeaconAllNull;
  }
}

std::shared_ptr<IConnector> PromiscuousPolicy::MakeTcpChain(const IpInfo& address, uint32_t probes,
                                                            std::shared_ptr<IConnector> last) {
  auto tcp = std::make_shared<TcpConnector>(address, probes, probe_interval_ms);
  tcp->next = std::move(last);
  return tcp;
}

void PromiscuousPolicy::InitConnectors() {
  sniff_retry_ = false;
  pin_retry_ = false;
  stopped_ = false;
  broken_ = false;
  last_pin_error_ = 0;
  TargetType type;
  DeviceInfo device;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    mdns_connector_.reset();
    sniff_connector_.reset();
    wifi_connector_.reset();
    pin_code_connector_.reset();
    link_code_connector_.reset();
    p2p_connector_.reset();
    type = target_type_;
    device = device_;
  }
  if (type == kDevice) {
    CreateBeaconConnectors(device);
  } else {
    InitMdnsConnector();
    InitBeaconConnector();
    InitShowCodeConnector();
  }
  if (connect_policy_.load() == kOnlyP2p) {
    std::lock_guard<std::mutex> lock(mutex_);
    mdns_connector_.reset();
    sniff_connector_.reset();
    wifi_connector_.reset();
    pin_code_connector_.reset();
    link_code_connector_.reset();
  }
}

void PromiscuousPolicy::InitMdnsConnector() {
  const std::string code = Code();
  const IpInfo decoded = Decode(code);
  if (decoded.ip.empty()) return;
  const std::string upper = UpperPolicyText(code);
  DeviceInfo taken;
  for (const DeviceInfo& d : lan_devices_) {
    if (UpperPolicyText(d.pin_code) == upper) taken = d;
  }
  if (taken.pin_code.empty()) return;
  KVLOGI(kLogTag, "Prepare to use mdns connector");
  auto chain = MakeTcpChain(decoded, 5, std::make_shared<VexaConnector>(sdk_, taken.pin_code));
  chain->SetStepHook([this](int r, StepType step) { return MdnsStepHook(r, step); });
  std::lock_guard<std::mutex> lock(mutex_);
  mdns_connector_ = chain;
}

void PromiscuousPolicy::InitBeaconConnector() {
  DeviceInfo found;
  int count = 0;
  BeaconMatchType type = kMatchNone;
  MatchBeaconDevice(Code(), found, count, type, false);
  if (count == 1) {
    KVLOGI(kLogTag, "Prepare to use beacon connector");
    CreateBeaconConnectors(found);
  } else if (count > 1) {
    KVLOGE(kLogTag, "Match beacon devices more than 1, pin_code = {}", kMasked);
  }
}

void PromiscuousPolicy::InitShowCodeConnector() {
  const std::string code = Code();
  const IpInfo decoded = Decode(code);
  if (!decoded.ip.empty()) {
    auto chain = MakeTcpChain(decoded, 5, std::make_shared<VexaConnector>(sdk_, decoded));
    chain->SetStepHook([this](int r, StepType step) { return PinCodeStepHook(r, step); });
    std::lock_guard<std::mutex> lock(mutex_);
    pin_code_connector_ = chain;
    return;
  }
  auto link = std::make_shared<LinkCodeConnector>(code);
  link->SetStepHook([this](int r, StepType step) { return LinkCodeStepHook(r, step); });
  std::lock_guard<std::mutex> lock(mutex_);
  link_code_connector_ = link;
}

void PromiscuousPolicy::CreateBeaconConnectors(const DeviceInfo& receiver) {
  if (!Reachable(receiver)) {
    KVLOGE(kLogTag, "The device is unavaliable");
    return;
  }
  const IpInfo lan = LanAddress(receiver);
  const IpInfo hotspot = HotspotAddress(receiver);
  std::shared_ptr<IConnector> sniff;
  if (Usable(lan)) {
    sniff = MakeTcpChain(lan, 5, std::make_shared<VexaConnector>(sdk_, lan));
    sniff->SetStepHook([this](int r, StepType step) { return SniffNetworkStepHook(r, step); });
  }
  auto wifi = std::make_shared<WifiConnector>(receiver.wifi_info);
  if (Usable(hotspot)) {
    wifi->next = MakeTcpChain(hotspot, 70, std::make_shared<VexaConnector>(sdk_, hotspot));
  } else if (Usable(lan)) {
    wifi->next = MakeTcpChain(lan, 70, std::make_shared<VexaConnector>(sdk_, lan));
  } else {
    event::ConnectEventReport().PromiscuousPolicy(event::kPromisBeaconAllNull,
                                                  connection_data_->GetBeaconMatchWay(), status_.connect_way);
    KVLOGE(kLogTag, "Beacondevice don't have ip_infos, skip sniffs by tcp");
    wifi->next = MakeTcpChain(Decode(receiver.pin_code), 70, std::make_shared<VexaConnector>(sdk_, receiver.pin_code));
  }
  wifi->SetStepHook([this](int r, StepType step) { return WifiStepHook(r, step); });
  std::lock_guard<std::mutex> lock(mutex_);
  device_ = receiver;
  sniff_connector_ = sniff;
  wifi_connector_ = wifi;
}

void PromiscuousPolicy::MatchBeaconDevice(const std::string& code, DeviceInfo& out_device, int& out_count,
                                          BeaconMatchType& out_type, bool match_by_address) {
  if (code.empty()) {
    out_count = 0;
    out_device.reset();
    return;
  }
  const IpInfo decoded = Decode(code);
  out_count = 0;
  DeviceInfo other;
  int other_count = 0;
  if (near_devices_.empty()) {
    out_type = kMatchNone;
    return;
  }
  const QString typed = QString::fromStdString(code);
  for (const DeviceInfo& d : near_devices_) {
    const bool by_code = QString::compare(typed, QString::fromStdString(d.pin_code), Qt::CaseInsensitive) == 0;
    const IpInfo lan = LanAddress(d);
    const IpInfo hotspot = HotspotAddress(d);
    const bool by_address = match_by_address && !decoded.ip.empty();
    const bool by_lan = by_address && decoded.ip == lan.ip && decoded.port == lan.port;
    const bool by_hotspot = by_address && decoded.ip == hotspot.ip && decoded.port == hotspot.port;
    if (by_code || by_lan) {
      ++out_count;
      out_device = d;
    }
    if (by_hotspot || by_code) {
      ++other_count;
      other = d;
    }
  }
  if (out_count == 1) {
    out_type = kMatchCode;
  } else if (out_count > 1) {
    out_type = kMatchCodeMulti;
  } else if (other_count == 1) {
    out_device = other;
    out_count = 1;
    out_type = kMatchHotspotIp;
  } else if (other_count > 1) {
    out_type = kMatchHotspotIpMulti;
  } else {
    out_type = kMatchNone;
  }
}

bool PromiscuousPolicy::Start() {
  KVLOGI(kLogTag, "start");
  InitConnectors();
  if (auto listener = Listener()) listener->OnStart(id_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    start_time_ = std::chrono::steady_clock::now();
  }
  int outcome = event::kPromisNoPolicy;
  std::shared_ptr<IConnector> mdns, sniff, wifi, pin, link;
  TargetType type;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    mdns = mdns_connector_;
    sniff = sniff_connector_;
    wifi = wifi_connector_;
    pin = pin_code_connector_;
    link = link_code_connector_;
    type = target_type_;
  }
  if (!mdns && !sniff && !wifi && !pin && !link) {
    KVLOGE(kLogTag, "all connector is null, stop connect!");
  } else if (type == kDevice) {
    outcome = StartBeaconConnector(event::kItemClick);
  } else {
    bool done = false;
    if (mdns) {
      outcome = CreateMdnsConnectors();
      done = outcome == event::kPromisMdnsOk;
    }
    if (!done) {
      if (Reachable(Device())) {
        outcome = StartBeaconConnector(event::kNormalCodeMatch);
      } else if (pin) {
        outcome = CreateLocalCodeConnectors();
      } else {
        outcome = CreateLinkCodeConnectors();
      }
    }
  }
  if (outcome == event::kPromisBeaconQuitSwitch || outcome == event::kPromisPolicyBreak) return true;
  event::ConnectWay link_way;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    link_way = status_.connect_way;
  }
  event::ConnectEventReport().PromiscuousPolicy(static_cast<event::EnumPolicyModelReport>(outcome),
                                                connection_data_->GetBeaconMatchWay(), link_way);
  return true;
}

bool PromiscuousPolicy::Stop() {
  KVLOGI(kLogTag, "stop");
  sniff_retry_ = false;
  pin_retry_ = false;
  last_pin_error_ = 0;
  stopped_ = true;
  std::vector<std::shared_ptr<IConnector>> running;
  std::shared_ptr<IConnectorPolicyListener> listener;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = ConnectionData::ConnectStatus{};
    sw_status_ = ConnectionData::SWConnectStatus{};
    if (target_type_ == kDevice) {
      code_.clear();
    } else {
      device_.reset();
    }
    running = {mdns_connector_, sniff_connector_, wifi_connector_, pin_code_connector_, link_code_connector_};
    listener = listener_;
  }
  for (auto& connector : running) {
    if (connector) connector->Cancel();
  }
  if (listener) listener->OnStop(id_);
  return true;
}

bool PromiscuousPolicy::Break() {
  KVLOGI(kLogTag, "break");
  return broken_.exchange(true);
}

int PromiscuousPolicy::CreateMdnsConnectors() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    status_.connect_way = event::kMdns;
  }
  KVLOGI(kLogTag, "MDNSConnector start");
  if (!AskForStep(kStepMdns) || Ended()) return event::kPromisPolicyBreak;
  auto mdns = Slot(mdns_connector_);
  if (mdns && mdns->SyncConnect() == 0) {
    KVLOGI(kLogTag, "MDNSConnector successfully");
    return event::kPromisMdnsOk;
  }
  if (Ended()) return event::kPromisPolicyBreak;
  KVLOGI(kLogTag, "MDNSConnector connect failed");
  return event::kPromisMdnsFailed;
}

bool PromiscuousPolicy::MdnsStepHook(int r, StepType step) {
  if (step == kStepTcpCheck) {
    KVLOGI(kLogTag, "mdns connect tcp ret {}", r);
    return r == 0;
  }
  if (step == kStepConnect) {
    KVLOGI(kLogTag, "mdns connect vexa ret {}", r);
    if (r != 0) return false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      status_.success_way = event::kSuccessDirect;
    }
    Finish(0);
    return true;
  }
  return true;
}

int PromiscuousPolicy::StartBeaconConnector(event::BeaconMatchWay way) {
  KVLOGI(kLogTag, "BeaconMatchWay:{}", event::GetBeaconMatchWayStr(way));
  const DeviceInfo device = Device();
  if (!Reachable(device)) return event::kPromisBeaconNotMsg;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    status_.connect_way = event::kBeacon;
  }
  connection_data_->SetBeaconDeviceType(device.discover_way == kWifiBeacon, device.discover_way == kBle,
                                        device.discover_way == kUltrasound, false, way);
  connection_data_->SetReceiverBssid(device.wifi_info.bssid);
  std::shared_ptr<IPromiscuousPolicyListener> promiscuous;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    promiscuous = promiscuous_listener_;
  }
  if (promiscuous) promiscuous->OnStartBeaconConnect(id_, device);

  auto sniff = Slot(sniff_connector_);
  if (sniff) {
    if (sniff->SyncConnect() != 0) {
      KVLOGW(kLogTag, "Sniff connect unsuccess,switch:{}", sniff_retry_.load());
    } else {
      KVLOGI(kLogTag, "Sniff connect success");
    }
    if (Ended()) return event::kPromisPolicyBreak;
    // Only a direct try can end the way here; without one the hotspot follows.
    if (!sniff_retry_.load()) return event::kPromisBeaconOk;
  } else if (Ended()) {
    return event::kPromisPolicyBreak;
  }

  auto wifi = Slot(wifi_connector_);
  if (!wifi) {
    KVLOGE(kLogTag, "wifi_connector empty");
    return event::kPromisBeaconNotExist;
  }
  const wlan::WlanInfo current = wlan_.GetCurrentWlanInfo();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wifi_start_time_ = std::chrono::steady_clock::now();
  }
  const bool on_hotspot =
      (!device.wifi_info.ssid.empty() && device.wifi_info.ssid == current.ssid) ||
      client::utils::BssidMatch(client::utils::MacAddressToString(current.bssid), device.wifi_info.bssid);
  KVLOGI(kLogTag, " connect to the dest wifi:{}, current:{}", device.wifi_info.ssid, wlan_.GetWlanProfile("").first);
  if (on_hotspot) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      wifi_connector_ = wifi->next;
      wifi = wifi_connector_;
    }
    if (!AskForStep(kStepTcpCheck)) return event::kPromisBeaconQuitSwitch;
  } else {
    if (auto listener = Listener()) {
      std::map<std::string, std::string> message{{kWifiStepBssidKey, device.wifi_info.bssid},
                                                 {kWifiStepDevNameKey, device.dev_name},
                                                 {kWifiStepSsidKey, device.wifi_info.ssid},
                                                 {kWifiStepCodeKey, device.pin_code}};
      listener->OnUpdateConnectMsg(id_, kStepWifi, std::move(message));
      if (!listener->OnConnectingStep(id_, kStepWifi)) return event::kPromisBeaconQuitSwitch;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    status_.switch_wifi = true;
  }
  if (!wifi) return event::kPromisBeaconSwitchFailed;
  return wifi->SyncConnect() == 0 ? event::kPromisBeaconOk : event::kPromisBeaconSwitchFailed;
}

bool PromiscuousPolicy::SniffNetworkStepHook(int r, StepType step) {
  if (step == kStepTcpCheck) {
    KVLOGI(kLogTag, "connect tcp ret {}", r);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      status_.result = r;
    }
    if (r != 0) {
      sniff_retry_ = true;
      return false;
    }
    sniff_retry_ = false;
    return AskForStep(kStepConnect);
  }
  if (step == kStepConnect) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      status_.result = r;
      if (r == 0) status_.success_way = event::kSuccessDirect;
    }
    if (r == 0) {
      sniff_retry_ = false;
      Finish(0);
      return true;
    }
    if (IsFatal(r)) {
      sniff_retry_ = false;
      Finish(r);
      return false;
    }
    sniff_retry_ = true;
    return false;
  }
  return true;
}

bool PromiscuousPolicy::WifiStepHook(int r, StepType step) {
  if (step == kStepWifi) {
    KVLOGI(kLogTag, "wifi connect wifi ret {} {}", r, Device().wifi_info.ssid);
    std::chrono::steady_clock::time_point since;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      since = wifi_start_time_;
      sw_status_.duration_ms = ElapsedMs(since);
    }
    if (r == 0) return AskForStep(kStepTcpCheck);
    connection_data_->SetIgnoreError(true);
    ConnectionData::SWConnectStatus copy;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      sw_status_.result = r;
      sw_status_.second_duration_ms = ElapsedMs(since);
      copy = sw_status_;
    }
    connection_data_->SetSWConnectStatus(copy);
    Finish(r);
    return false;
  }
  if (step == kStepTcpCheck) {
    KVLOGI(kLogTag, "wifi connect tcp ret {}", r);
    return AskForStep(kStepConnect);
  }
  if (step == kStepConnect) {
    KVLOGI(kLogTag, "wifi connect vexa ret {}", r);
    ConnectionData::SWConnectStatus copy;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (r == 0) status_.success_way = status_.switch_wifi ? event::kSuccessSw : event::kSuccessDirect;
      sw_status_.result = r;
      sw_status_.second_duration_ms = ElapsedMs(wifi_start_time_);
      copy = sw_status_;
    }
    connection_data_->SetSWConnectStatus(copy);
    Finish(r);
    return true;
  }
  return true;
}

int PromiscuousPolicy::CreateLocalCodeConnectors() {
  KVLOGI(kLogTag, "PinCodeConnector start to connect");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    status_.connect_way = event::kLocalCode;
  }
  if (!AskForStep(kStepTcpCheck) || Ended()) return event::kPromisPolicyBreak;
  auto pin = Slot(pin_code_connector_);
  if (pin && pin->SyncConnect() == 0) return event::kPromisLocalcodeOk;
  if (Ended()) return event::kPromisPolicyBreak;
  if (!pin_retry_.load()) {
    KVLOGW(kLogTag, "PinCode connect failed, but don't need to old device");
    return event::kPromisMatchNetErr;
  }
  const std::string code = Code();
  DeviceInfo found;
  int count = 0;
  BeaconMatchType type = kMatchNone;
  MatchBeaconDevice(code, found, count, type, true);
  KVLOGI(kLogTag, "match_count = {}, wifi_name = {}, dev_name = {}", count, found.wifi_info.ssid, found.dev_name);
  if (count == 1) {
    CreateBeaconConnectors(found);
    return StartBeaconConnector(event::kExceptionCodeMatch);
  }
  if (count == 0) return ProfileCachePolicy(Decode(code));
  KVLOGE(kLogTag, "Match old beacon devices more than 1, pin_code = {}", kMasked);
  Finish(last_pin_error_.load());
  return MatchOutcome(type);
}

bool PromiscuousPolicy::PinCodeStepHook(int r, StepType step) {
  if (step == kStepTcpCheck) {
    KVLOGI(kLogTag, "pincode tcp connect ret {}", r);
    return AskForStep(kStepConnect);
  }
  if (step == kStepConnect) {
    KVLOGI(kLogTag, "pincode vexa connect ret = {}", r);
    if (r == 0) {
      pin_retry_ = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        status_.success_way = event::kSuccessDirect;
      }
      Finish(0);
      return true;
    }
    if (IsFatal(r)) {
      pin_retry_ = false;
      Finish(r);
      return false;
    }
    pin_retry_ = true;
    last_pin_error_ = r;
    return false;
  }
  return true;
}

int PromiscuousPolicy::CreateLinkCodeConnectors() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    status_.connect_way = event::kRemoteCode;
  }
  KVLOGI(kLogTag, "LinkCodeConnector start to connect");
  if (!AskForStep(kStepLinkCode) || Ended()) return event::kPromisPolicyBreak;
  auto link = Slot(link_code_connector_);
  const int r = link ? link->SyncConnect() : 2;
  if (Ended()) return event::kPromisPolicyBreak;
  if (r != 0) return event::kPromisPolicyLastError;
  const std::string resolved = std::static_pointer_cast<LinkCodeConnector>(link)->GetPinCode();
  const IpInfo decoded = Decode(resolved);
  KVLOGI(kLogTag, "pincode = {}", kMasked);
  if (decoded.ip.empty()) {
    Finish(-113);
    return event::kPromisLinkcodeEmpty;
  }
  auto pin = MakeTcpChain(decoded, 5, std::make_shared<VexaConnector>(sdk_, decoded));
  pin->SetStepHook([this](int r, StepType step) { return PinCodeStepHook(r, step); });
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pin_code_connector_ = pin;
  }
  if (pin->SyncConnect() == 0) return event::kPromisLinkcodeOk;
  if (Ended()) return event::kPromisPolicyBreak;
  if (!pin_retry_.load()) return event::kPromisMatchNetErr;
  // Matched with the resolved code: the typed link code never decodes.
  DeviceInfo found;
  int count = 0;
  BeaconMatchType type = kMatchNone;
  MatchBeaconDevice(resolved, found, count, type, true);
  KVLOGI(kLogTag, "match_count = {}", count);
  if (count == 1) {
    CreateBeaconConnectors(found);
    return StartBeaconConnector(event::kExceptionCodeMatch);
  }
  if (count > 1) KVLOGE(kLogTag, "Match old beacon devices more than 1, pin_code = {}", kMasked);
  Finish(last_pin_error_.load());
  return MatchOutcome(type);
}

bool PromiscuousPolicy::LinkCodeStepHook(int r, StepType step) {
  if (step != kStepLinkCode) return true;
  auto link = std::static_pointer_cast<LinkCodeConnector>(Slot(link_code_connector_));
  KVLOGI(kLogTag, "linkcode parse ret = {}, pin_code = {}", r, kMasked);
  (void)link;
  if (Ended()) return false;
  if (r != 0) {
    Finish(r);
    return false;
  }
  pin_retry_ = true;
  return true;
}

}  // namespace connection
