// The one connect policy: for a picked receiver or a typed code it builds a
// connector chain per way of reaching the receiver (mDNS record, direct
// address, the receiver's hotspot, the decoded code, a cloud link code) and
// runs the ways in a fixed order until one ends the attempt.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "connection/connector/iconnector.h"
#include "connection/device_info.h"
#include "connection/policy/connector_policy.h"
#include "data_center/data_center.h"
#include "event_report/event_define.h"
#include "mac/wlan.h"

class SdkObj;

namespace connection {

class PromiscuousPolicy : public IConnectorPolicy {
 public:
  enum TargetType { kCode = 1, kDevice = 2 };
  enum ConnectPolicy { kDefault = 0, kOnlyP2p = 1 };
  enum BeaconMatchType {
    kMatchCode = 1,
    kMatchCodeMulti = 2,
    kMatchHotspotIp = 3,
    kMatchHotspotIpMulti = 4,
    kMatchNone = 5,
  };

  PromiscuousPolicy(const std::vector<DeviceInfo>& lan_devices, const std::vector<DeviceInfo>& near_devices,
                    std::string code, std::weak_ptr<SdkObj> sdk);
  PromiscuousPolicy(const DeviceInfo& device, std::weak_ptr<SdkObj> sdk);
  ~PromiscuousPolicy();

  int32_t Init() override;
  bool Start() override;
  bool Stop() override;
  void SetListener(std::shared_ptr<IConnectorPolicyListener> listener) override;
  bool Break() override;
  void SetPromiscuousListener(std::shared_ptr<IPromiscuousPolicyListener> listener) override;

  void SetConnectPolicy(ConnectPolicy policy) { connect_policy_ = policy; }
  ConnectPolicy GetConnectPolicy() const { return connect_policy_; }

  void MatchBeaconDevice(const std::string& code, DeviceInfo& out_device, int& out_count, BeaconMatchType& out_type,
                         bool match_by_address);

  // The probe count and pause of the TCP checks (5 and 70 probes, 50 ms).
  uint32_t probe_interval_ms = 50;

 private:
  void InitConnectors();
  void InitMdnsConnector();
  void InitBeaconConnector();
  void InitShowCodeConnector();
  void CreateBeaconConnectors(const DeviceInfo& receiver);

  int CreateMdnsConnectors();
  int StartBeaconConnector(event::BeaconMatchWay way);
  int CreateLocalCodeConnectors();
  int CreateLinkCodeConnectors();

  bool MdnsStepHook(int r, StepType step);
  bool SniffNetworkStepHook(int r, StepType step);
  bool WifiStepHook(int r, StepType step);
  bool PinCodeStepHook(int r, StepType step);
  bool LinkCodeStepHook(int r, StepType step);

  void MarkConnectProcessEnd(int r);
  int ProfileCachePolicy(const IpInfo& address);
  void Finish(int r);
  bool AskForStep(StepType step);
  bool Ended() const { return stopped_.load() || broken_.load(); }
  int MatchOutcome(BeaconMatchType type) const;
  std::shared_ptr<IConnectorPolicyListener> Listener();
  std::shared_ptr<IConnector> Slot(const std::shared_ptr<IConnector>& slot);
  std::shared_ptr<IConnector> MakeTcpChain(const IpInfo& address, uint32_t probes,
                                           std::shared_ptr<IConnector> last);
  DeviceInfo Device();
  std::string Code();
  int ElapsedMs(std::chrono::steady_clock::time_point since) const;

  // Guards the slots, the listeners, code, device and both status records.
  mutable std::mutex mutex_;
  std::string code_;
  std::vector<DeviceInfo> lan_devices_;
  std::vector<DeviceInfo> near_devices_;
  TargetType target_type_;
  std::atomic<bool> sniff_retry_{false};
  std::atomic<bool> pin_retry_{false};
  std::atomic<bool> stopped_{false};
  std::atomic<bool> broken_{false};
  std::atomic<int32_t> last_pin_error_{0};
  DeviceInfo device_;
  std::weak_ptr<SdkObj> sdk_;
  std::shared_ptr<ConnectionData> connection_data_;
  std::atomic<ConnectPolicy> connect_policy_{kDefault};
  std::shared_ptr<IConnector> mdns_connector_;
  std::shared_ptr<IConnector> sniff_connector_;
  std::shared_ptr<IConnector> wifi_connector_;
  std::shared_ptr<IConnector> pin_code_connector_;
  std::shared_ptr<IConnector> link_code_connector_;
  std::shared_ptr<IConnector> p2p_connector_;
  wlan::Wlan wlan_;
  ConnectionData::ConnectStatus status_;
  ConnectionData::SWConnectStatus sw_status_;
  std::chrono::steady_clock::time_point start_time_;
  std::chrono::steady_clock::time_point wifi_start_time_;
  std::shared_ptr<IPromiscuousPolicyListener> promiscuous_listener_;
};

}  // namespace connection
