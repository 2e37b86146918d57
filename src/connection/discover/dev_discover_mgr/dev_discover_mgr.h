// Runs every discover way of the client and publishes two lists: the near
// devices (beacon, BLE and ultrasound reports merged into one record per
// receiver) and the LAN devices (the mDNS way's report). All state changes
// run as tasks on one loop thread; a second thread "DevDiscoverMgr" paces the
// publication ticks while scanning runs.
#pragma once

#include <condition_variable>
#include <mutex>
#include <QDateTime>
#include <QObject>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "connection/device_info.h"
#include "connection/discover/idiscover.h"

namespace connection {

class WifiResourceMgr;

// The manager's fixed waits.
struct DevDiscoverTimings {
  // Pace of the publishing thread.
  std::chrono::milliseconds tick{100};
  // Least time between two publications once receivers are known.
  std::chrono::nanoseconds known_interval{std::chrono::seconds(5)};
};

class DevDiscoverMgr : public QObject {
  Q_OBJECT

 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // Receives one way's reports and hands them to the manager's loop.
  class DiscoverListener : public IDiscoverListener {
   public:
    DiscoverListener(DiscoverWay discover_way, DevDiscoverMgr* mgr) : way(discover_way), manager(mgr) {}
    void OnStart() override;
    void OnStop() override;
    void OnError() override;
    void OnDeviceChanged(const std::vector<DeviceInfo>& devices) override;

    DiscoverWay way;
    DevDiscoverMgr* manager;  // outlives every way that holds this
  };

  // Mode numbers as the log lines print them.
  enum Mode : uint8_t { kCreated = 0, kIdle = 1, kSearching = 2, kKnown = 3, kPaused = 4 };

  // The beacon and mDNS ways, and the BLE and ultrasound ways where BLE is
  // supported, less those the environment disables.
  explicit DevDiscoverMgr(QObject* parent = nullptr);
  // The given ways in their order, less those the environment disables. A null
  // clock reads std::chrono::steady_clock.
  DevDiscoverMgr(std::vector<std::shared_ptr<IDiscover>> ways, const DevDiscoverTimings& timings, Clock clock,
                 QObject* parent = nullptr);
  ~DevDiscoverMgr() override;
  DevDiscoverMgr(const DevDiscoverMgr&) = delete;
  DevDiscoverMgr& operator=(const DevDiscoverMgr&) = delete;

  int Init();
  void StartScan();
  void StopScan();
  void ForceRefresh();
  void PausePublish();
  void ResumePublish();
  // Milliseconds from the way's first start to its first report with
  // receivers; -1 until then.
  int32_t GetFirstlyDiscoverDuration(DiscoverWay way);
  bool IsFindedNeardevices() const { return found_near_.load(); }

  // Starts or stops one way; 2 when scanning does not run (start only), the
  // way is disabled or absent, else the way's own result. Loop thread only.
  int Start(DiscoverWay way);
  int Stop(DiscoverWay way);

  uint8_t CurrentMode() const { return mode_.load(); }
  uint32_t EnabledWays() const { return enabled_ways_; }
  // The bits of the ways kept, in the order of their calls.
  std::vector<DiscoverWay> Ways() const;

  // Merges one record into another; uses no manager state.
  static void MergeDiscoverDevice(DeviceInfo& into, const DeviceInfo& from);
  // Drops unreachable records, later records of a known BSSID and nameless
  // records whose connect code is missing or shared.
  static void FilterDiscoverDevices(std::vector<DeviceInfo>& devices);
  // One piece per record joined by "||||"; an mDNS record's connect code is
  // masked.
  static std::string GetDevicesPrintMessage(const std::vector<DeviceInfo>& devices);
  // The set of ways a ";"-separated token list names; unknown tokens are
  // logged and ignored.
  static uint32_t ParseDiscoverWays(const std::string& text);
  // "wifibeacon;mdns;ble;p2p;ultrasound" for the bits set, or "none".
  static std::string DiscoverWaysText(uint32_t ways);

 signals:
  void NearDevicesChanged(const connection::DeviceList& devices);
  void LANDevicesChanged(const connection::DeviceList& devices);

 private:
  struct Loop;

  void Setup(std::vector<std::shared_ptr<IDiscover>> ways);
  void RefreshEnvDiscoverConfig();
  void Post(std::function<void()> task);

  void SyncStart();
  void SyncStopScan(bool log_mode);
  void SyncStop();
  void SyncPause();
  void SyncResume();
  void Run();
  void Tick();

  void HandleReceivedDiscoverDevice(const std::vector<DeviceInfo>& devices, DiscoverWay way);
  void OnReport(const std::vector<DeviceInfo>& devices, DiscoverWay way);
  void NotifyNearDevicesChange(bool notify);
  void NotifyLanDevicesChange();
  void SyncMergeBeaconDevices(std::vector<DeviceInfo>& devices);
  void SyncMergeLanDevices(std::vector<DeviceInfo>& devices);
  void MergeDiscoverDevices(DiscoverWay way, std::vector<DeviceInfo>& into,
                            bool (*same)(const DeviceInfo&, const DeviceInfo&));
  IDiscover* Find(DiscoverWay way) const;

  std::vector<std::shared_ptr<IDiscover>> discovers_;
  std::unique_ptr<Loop> loop_;
  std::shared_ptr<std::thread> loop_thread_;
  std::shared_ptr<WifiResourceMgr> wifi_resource_mgr_;
  std::shared_ptr<std::thread> run_thread_;
  std::atomic<uint8_t> mode_{kCreated};
  uint8_t saved_mode_ = kCreated;
  std::atomic<bool> running_{false};
  std::atomic<bool> found_near_{false};
  std::vector<DeviceInfo> near_devices_;
  std::mutex pause_mutex_;
  std::condition_variable resume_condition_;
  std::mutex first_mutex_;
  std::mutex stop_mutex_;
  std::chrono::steady_clock::time_point last_publish_;
  std::map<DiscoverWay, std::vector<DeviceInfo>> devices_by_way_;
  std::map<DiscoverWay, QDateTime> start_times_;
  std::map<DiscoverWay, int32_t> first_durations_;
  uint32_t enabled_ways_ = 0;

  DevDiscoverTimings timings_;
  Clock clock_;
};

}  // namespace connection
