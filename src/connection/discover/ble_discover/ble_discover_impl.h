// The BLE way's implementation: the receiver list, the scan's upkeep and the
// handlers that run on its event loop.
#pragma once

#include <array>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ble_sdk/agent/discovery_info_agent.h"
#include "ble_sdk/agent/discovery_listener.h"
#include "connection/discover/ble_discover/ble_discover.h"

namespace connection {

class BleDiscover::BleDiscoverImpl {
 public:
  enum State : int32_t { kCreated = 0, kReady = 1, kStarted = 2, kPaused = 3 };

  // The agent's reports, on the agent's thread: logged and posted.
  class DiscoveryInfoListener : public ble::IDiscoveryListener {
   public:
    explicit DiscoveryInfoListener(BleDiscoverImpl* impl) : impl_(impl) {}
    ~DiscoveryInfoListener() override = default;
    void OnDiscovered(const ble::KvDiscoveryInfo& info) override;
    void OnRssiUpdated(const std::array<uint8_t, 3>& bssid, int rssi) override;
    void OnLost(const std::array<uint8_t, 3>& bssid) override;
    void OnError(ble::ErrorCode code) override;

   private:
    BleDiscoverImpl* impl_;
  };

  BleDiscoverImpl(const BleDiscoverTimings& timings, Clock clock);
  ~BleDiscoverImpl();
  BleDiscoverImpl(const BleDiscoverImpl&) = delete;
  BleDiscoverImpl& operator=(const BleDiscoverImpl&) = delete;

  // Each posts its handler and returns.
  void Init();
  void Start();
  void Stop();
  void Pause();
  void Resume();
  void ForceRefresh();
  // Returns once every handler posted before it has run. Not from the loop thread.
  void Flush();
  void SetDiscoverListener(std::shared_ptr<IDiscoverListener> listener) { listener_ = std::move(listener); }
  void SetEnableP2p(bool enable) { enable_p2p_ = enable; }

  // The scan listener's entries: each posts its handler with its arguments.
  void OnDiscovered(const ble::KvDiscoveryInfo& info);
  void OnRssiUpdated(const std::array<uint8_t, 3>& bssid, int rssi);
  void OnLost(const std::array<uint8_t, 3>& bssid);
  void OnError(ble::ErrorCode code);

  int32_t state() const { return state_.load(); }
  bool running() const { return running_.load(); }

 private:
  void InitHandler();
  void StartHandler();
  void StopHandler();
  void PauseHandler();
  void ResumeHandler();
  void ResumeSteps();
  void Reset();
  void Run();
  void Tick();
  void CallSdkStart();
  void CallSdkStop();
  void ArmPublicationTimer(std::chrono::steady_clock::time_point expiry);
  void DiscoveredHandler(const ble::KvDiscoveryInfo& info);
  void RssiHandler(const std::array<uint8_t, 3>& bssid, int rssi);
  void LostHandler(const std::array<uint8_t, 3>& bssid);
  void ErrorHandler(ble::ErrorCode code);
  void NotifyDeviceChange();
  DeviceInfo ToDevice(const ble::KvDiscoveryInfo& info) const;
  bool P2pOn() const;
  std::chrono::steady_clock::time_point Now() const { return clock_(); }

  const BleDiscoverTimings timings_;
  const Clock clock_;
  std::shared_ptr<IDiscoverListener> listener_;
  std::shared_ptr<DiscoveryInfoListener> scan_listener_;
  std::atomic<int32_t> state_{kCreated};
  std::unique_ptr<ble::DeviceDiscoveryAgent> agent_;
  std::atomic<bool> enable_p2p_{true};
  std::atomic<bool> running_{false};
  std::vector<DeviceInfo> devices_;
  asio::io_context loop_;
  std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> work_guard_;
  std::shared_ptr<std::thread> loop_thread_;
  std::shared_ptr<asio::steady_timer> publication_timer_;
  std::map<std::string, std::chrono::steady_clock::time_point> rssi_publication_times_;
  std::shared_ptr<std::thread> worker_thread_;
  bool error_pending_ = false;
  bool scan_pending_ = false;
  std::chrono::steady_clock::time_point last_scan_start_;
  std::chrono::steady_clock::time_point start_time_;
  std::mutex pause_mutex_;
  std::condition_variable pause_condition_;
};

}  // namespace connection
