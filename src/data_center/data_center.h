// The client's shared state: small models that the connect flow, the
// mirroring controller and the windows write and observe, plus one
// connection model per running connect attempt, keyed by id.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data_center/link_session_data.h"
#include "event_report/event_define.h"
#include "orrin/utils/discover/mdns_discover.h"

class ConnectionData : public QObject {
  Q_OBJECT

 public:
  struct ConnectStatus {
    int32_t result = 0;  // 0 success
    int32_t elapsed_ms = 0;
    bool switch_wifi = false;
    bool p2p = false;
    bool profile = false;
    event::ConnectWay connect_way = event::ConnectWay(0);
    event::ConnectSuccessWay success_way = event::ConnectSuccessWay(0);
  };
  struct SWConnectStatus {
    int32_t duration_ms = 0;
    int32_t result = 0;
    int32_t second_duration_ms = 0;
  };
  using P2PConnectStatus = SWConnectStatus;

  explicit ConnectionData(QObject* parent = nullptr) : QObject(parent) {}

  void SetConnected(bool connected);
  bool IsConnected() const { return connected_.load(); }
  void SetBeaconDeviceType(bool wifi_beacon, bool ble, bool ultrasound, bool fourth, event::BeaconMatchWay way);
  event::BeaconMatchWay GetBeaconMatchWay() const { return match_way_.load(); }
  void SetIgnoreError(bool ignore);
  bool IsIgnoreError() const { return ignore_error_.load(); }
  bool isChangeLocalTips() const { return change_local_tips_.load(); }

  void SetConnectStatus(const ConnectStatus& status);
  ConnectStatus GetConnectStatus() const;
  void SetSWConnectStatus(const SWConnectStatus& status);
  SWConnectStatus GetSWConnectStatus() const;
  P2PConnectStatus GetP2PConnectStatus() const;

  // Set before an attempt ends and read after it: no lock.
  void SetReceiverBssid(const std::string& bssid) { bssid_ = bssid; }
  std::string GetReceiverBssid() const { return bssid_; }

 signals:
  void ConnectChanged(bool connected);

 private:
  std::atomic<bool> connected_{false};
  std::atomic<bool> ignore_error_{false};
  std::atomic<bool> change_local_tips_{false};
  std::atomic<bool> wifi_beacon_{false};
  std::atomic<bool> ble_{false};
  std::atomic<bool> ultrasound_{false};
  std::atomic<bool> fourth_{false};
  std::string bssid_;
  std::atomic<event::BeaconMatchWay> match_way_{event::BeaconMatchWay(0)};
  ConnectStatus status_;
  SWConnectStatus sw_status_;
  P2PConnectStatus p2p_status_;
  mutable std::mutex status_mutex_;
};

class MirrorData : public QObject {
  Q_OBJECT

 public:
  explicit MirrorData(QObject* parent = nullptr) : QObject(parent) {}

  QStringList GetReceiverScreenNameList() const { return names_; }
  QString GetReceiverCurrentScreenName() const { return current_; }
  // The receiver reported more than one screen.
  bool ChooseReceiverScreenEnabled() const { return names_.size() > 1; }
  void SetReceiverCurrentScreenName(const QString& name);
  void SetMirrorStatus(bool mirroring);
  bool IsMirroring() const { return mirroring_.load(); }

 public slots:
  void OnNotifyReceiverScreenInfo(const QStringList& names, const QString& default_screen, const QString& current);

 signals:
  void ReceiverScreenNameListChanged();
  void ReceiverCurrentScreenNameChanged();
  void MirrorStatusChanged(bool mirroring);

 private:
  QStringList names_;
  QString current_;
  // Set on the SDK thread that reports a share's start or stop.
  std::atomic<bool> mirroring_{false};
};

class MdnsData {
 public:
  void SetMdnsInfo(const std::vector<kvs::utils::MdnsInfo>& list);
  std::vector<kvs::utils::MdnsInfo> GetMdnsInfo() const;

 private:
  mutable std::mutex mutex_;
  std::vector<kvs::utils::MdnsInfo> list_;
};

// The app version of the first receiver whose A-record address or second
// address equals the ip (only entries with an A-record address), or whose
// connect code equals the pin code; empty when none matches.
std::string GetReceiverVersionFromIpPincode(const std::vector<kvs::utils::MdnsInfo>& list, const std::string& ip,
                                            const std::string& pin_code);

class ByodData : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool micphoneStarted MEMBER micphone_started_ NOTIFY micphoneStartedChange)

 public:
  explicit ByodData(QObject* parent = nullptr) : QObject(parent) {}

  void SetSpeakerStart(bool started);
  bool GetSpeakerHasStarted() const;

 signals:
  void micphoneStartedChange();

 private:
  mutable std::recursive_mutex mutex_;
  bool micphone_started_ = false;
};

class AppData : public QObject {
  Q_OBJECT

 public:
  explicit AppData(QObject* parent = nullptr) : QObject(parent) {}

  void SetFirstOpen(bool first) { first_open_ = first; }
  bool GetFirstOpen() const { return first_open_; }
  void SetMainWindowVisiable(bool visible) { main_window_visible_ = visible; }
  bool GetMainWindowVisiable() const { return main_window_visible_; }

 private:
  bool first_open_ = false;
  bool main_window_visible_ = false;
};

class UltrasonicData : public QObject {
  Q_OBJECT

 public:
  explicit UltrasonicData(QObject* parent = nullptr) : QObject(parent) {}

  void SetEnable(bool enable);
  bool IsEnable() const { return enabled_.load(); }

 signals:
  void EnableChanged(bool enable);

 private:
  std::atomic<bool> enabled_{false};
};

class BluetoothData : public QObject {
  Q_OBJECT

 public:
  // Starts from whether the Bluetooth permission is granted.
  explicit BluetoothData(QObject* parent = nullptr);

  // On a change, emits before storing: a direct slot still reads the old value.
  void SetEnable(bool enable);
  bool IsEnable() const { return enabled_.load(); }

 signals:
  void EnableChanged(bool enable);

 private:
  std::atomic<bool> enabled_{false};
};

class TouchbackData : public QObject {
  Q_OBJECT

 public:
  // Opened from the user's touch-back switch; off (and the switch stored off)
  // while the accessibility permission is missing.
  explicit TouchbackData(QObject* parent = nullptr);

  void SetToggled(bool open);
  bool IsOpend() const { return opened_; }
  void SetEnable(bool enable);
  bool IsEnabled() const { return enabled_; }

 signals:
  void toggled(bool open);
  void enableChanged(bool enable);

 private:
  bool opened_ = false;
  bool enabled_ = true;
};

class DevCtrlData : public QObject {
  Q_OBJECT

 public:
  explicit DevCtrlData(QObject* parent = nullptr) : QObject(parent) {}

 private:
  bool value_ = true;
};

class DataCenter {
 public:
  static DataCenter* Instance();

  static ConnectionData* GetConnectionData();
  static MdnsData* GetMdnsData();
  static ByodData* GetByodData();
  static MirrorData* GetMirrorData();
  static AppData* GetAppData();
  static UltrasonicData* GetUltrasonicData();
  static BluetoothData* GetBluetoothData();
  static TouchbackData* GetTouchbackData();
  static LinkSessionData* GetLinkSessionData();

  // Per-attempt connection models; creating an existing id replaces the model
  // (holders of the old one keep it).
  void CreateConnectionData(int id);
  std::shared_ptr<ConnectionData> GetConnectionData(int id);
  void RemoveConnectionData(int id);

  DataCenter(const DataCenter&) = delete;
  DataCenter& operator=(const DataCenter&) = delete;

 private:
  DataCenter() = default;

  ConnectionData connection_;
  std::mutex map_mutex_;
  std::map<int, std::shared_ptr<ConnectionData>> connections_;
  MdnsData mdns_;
  ByodData byod_;
  MirrorData mirror_;
  UltrasonicData ultrasonic_;
  AppData app_;
  BluetoothData bluetooth_;
  TouchbackData touchback_;
  LinkSessionData link_session_;
  DevCtrlData dev_ctrl_;
};
