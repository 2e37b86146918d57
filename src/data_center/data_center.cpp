#include "data_center/data_center.h"

#include <QVariant>

#include "config/setting.h"
#include "kvlog/log_fmt.h"
#include "orrin/utils/permission/permission_manager.h"
#include "utils/log_tag.h"

// ---- ConnectionData ----

void ConnectionData::SetConnected(bool connected) {
  connected_.store(connected);
  emit ConnectChanged(connected);
}

void ConnectionData::SetBeaconDeviceType(bool wifi_beacon, bool ble, bool ultrasound, bool fourth,
                                         event::BeaconMatchWay way) {
  wifi_beacon_.store(wifi_beacon);
  ble_.store(ble);
  ultrasound_.store(ultrasound);
  fourth_.store(fourth);
  match_way_.store(way);
}

void ConnectionData::SetIgnoreError(bool ignore) {
  std::lock_guard<std::mutex> lock(status_mutex_);
  ignore_error_.store(ignore);
}

void ConnectionData::SetConnectStatus(const ConnectStatus& status) {
  std::lock_guard<std::mutex> lock(status_mutex_);
  status_ = status;
}

ConnectionData::ConnectStatus ConnectionData::GetConnectStatus() const {
  std::lock_guard<std::mutex> lock(status_mutex_);
  return status_;
}

void ConnectionData::SetSWConnectStatus(const SWConnectStatus& status) {
  std::lock_guard<std::mutex> lock(status_mutex_);
  sw_status_ = status;
}

ConnectionData::SWConnectStatus ConnectionData::GetSWConnectStatus() const {
  std::lock_guard<std::mutex> lock(status_mutex_);
  return sw_status_;
}

ConnectionData::P2PConnectStatus ConnectionData::GetP2PConnectStatus() const {
  std::lock_guard<std::mutex> lock(status_mutex_);
  return p2p_status_;
}

// ---- MirrorData ----

void MirrorData::SetReceiverCurrentScreenName(const QString& name) {
  if (name == current_) return;
  current_ = name;
  emit ReceiverCurrentScreenNameChanged();
}

void MirrorData::SetMirrorStatus(bool mirroring) {
  mirroring_.store(mirroring);
  emit MirrorStatusChanged(mirroring);
}

void MirrorData::OnNotifyReceiverScreenInfo(const QStringList& names, const QString& default_screen,
                                            const QString& current) {
  const QString chosen = current.isEmpty() ? default_screen : current;
  bool changed = false;
  if (chosen != current_) {
    current_ = chosen;
    changed = true;
    emit ReceiverCurrentScreenNameChanged();
  }
  if (names != names_) {
    names_ = names;
    changed = true;
    emit ReceiverScreenNameListChanged();
  }
  if (!changed) KVLOGI(utils::kLogTag, "same receiver screen info");
}

// ---- MdnsData ----

void MdnsData::SetMdnsInfo(const std::vector<kvs::utils::MdnsInfo>& list) {
  std::lock_guard<std::mutex> lock(mutex_);
  list_ = list;
}

std::vector<kvs::utils::MdnsInfo> MdnsData::GetMdnsInfo() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return list_;
}

std::string GetReceiverVersionFromIpPincode(const std::vector<kvs::utils::MdnsInfo>& list, const std::string& ip,
                                            const std::string& pin_code) {
  for (const auto& info : list) {
    const bool by_address = !info.ip.empty() && (info.ip == ip || info.local_ip == ip);
    const bool by_code = !info.pin_code.empty() && info.pin_code == pin_code;
    if (by_address || by_code) return info.receiver_app_version;
  }
  return {};
}

// ---- ByodData ----

void ByodData::SetSpeakerStart(bool started) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  KVLOGI(utils::kLogTag, "SetSpeakerStart: {}", started);
  setProperty("micphoneStarted", started);
}

bool ByodData::GetSpeakerHasStarted() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return property("micphoneStarted").toBool();
}

// ---- UltrasonicData ----

void UltrasonicData::SetEnable(bool enable) {
  enabled_.store(enable);
  KVLOGE(utils::kLogTag, "SET ENABLE = {}", enable);
  emit EnableChanged(enable);
}

// ---- BluetoothData ----

BluetoothData::BluetoothData(QObject* parent)
    : QObject(parent), enabled_(kvs::utils::PermissionManager::GetInstance()->CheckBluetoothAccess()) {}

void BluetoothData::SetEnable(bool enable) {
  if (enable != enabled_.load()) emit EnableChanged(enable);
  enabled_.store(enable);
}

// ---- TouchbackData ----

TouchbackData::TouchbackData(QObject* parent) : QObject(parent) {
  opened_ = Setting::GetInstance()->GetValueInternal<bool>(Setting::kEnableTouch);
  if (!kvs::utils::PermissionManager::GetInstance()->CheckPostEventAccess()) {
    opened_ = false;
    Setting::SetValue(Setting::kEnableTouch, false);
  }
}

void TouchbackData::SetToggled(bool open) {
  opened_ = open;
  Setting::SetValue(Setting::kEnableTouch, open);
  emit toggled(open);
}

void TouchbackData::SetEnable(bool enable) {
  enabled_ = enable;
  emit enableChanged(enable);
}

// ---- DataCenter ----

DataCenter* DataCenter::Instance() {
  static DataCenter instance;
  return &instance;
}

ConnectionData* DataCenter::GetConnectionData() { return &Instance()->connection_; }
MdnsData* DataCenter::GetMdnsData() { return &Instance()->mdns_; }
ByodData* DataCenter::GetByodData() { return &Instance()->byod_; }
MirrorData* DataCenter::GetMirrorData() { return &Instance()->mirror_; }
AppData* DataCenter::GetAppData() { return &Instance()->app_; }
UltrasonicData* DataCenter::GetUltrasonicData() { return &Instance()->ultrasonic_; }
BluetoothData* DataCenter::GetBluetoothData() { return &Instance()->bluetooth_; }
TouchbackData* DataCenter::GetTouchbackData() { return &Instance()->touchback_; }
LinkSessionData* DataCenter::GetLinkSessionData() { return &Instance()->link_session_; }

void DataCenter::CreateConnectionData(int id) {
  auto model = std::make_shared<ConnectionData>();
  std::lock_guard<std::mutex> lock(map_mutex_);
  connections_[id] = std::move(model);
}

std::shared_ptr<ConnectionData> DataCenter::GetConnectionData(int id) {
  std::lock_guard<std::mutex> lock(map_mutex_);
  auto it = connections_.find(id);
  return it == connections_.end() ? nullptr : it->second;
}

void DataCenter::RemoveConnectionData(int id) {
  std::lock_guard<std::mutex> lock(map_mutex_);
  connections_.erase(id);
}
