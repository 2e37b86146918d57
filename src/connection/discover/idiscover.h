// One way of finding receivers (mDNS, Wi-Fi beacons, BLE, ultrasound) and the
// listener that receives its findings.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "connection/device_info.h"

namespace connection {

// Calls arrive on the way's own thread. Listeners are held and destroyed
// through shared pointers of their concrete type.
class IDiscoverListener {
 public:
  // Optional notices; the default does nothing.
  virtual void OnStart() {}
  virtual void OnStop() {}
  virtual void OnError() {}
  // The way's whole current list; empty when it knows no receiver.
  virtual void OnDeviceChanged(const std::vector<DeviceInfo>& devices) = 0;

 protected:
  ~IDiscoverListener() = default;
};

class IDiscover {
 public:
  explicit IDiscover(DiscoverWay discover_way) : way(discover_way) {}
  virtual ~IDiscover() = default;
  IDiscover(const IDiscover&) = delete;
  IDiscover& operator=(const IDiscover&) = delete;

  virtual int Init() = 0;
  virtual int Start() = 0;
  // Harmless on a way that is not running.
  virtual int Stop() = 0;
  virtual void ForceRefresh() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // Replaces (and releases) the earlier listener. Set before Start.
  virtual void SetDiscoverListener(std::shared_ptr<IDiscoverListener> l) { listener = std::move(l); }

  std::shared_ptr<IDiscoverListener> listener;
  const DiscoverWay way;  // this way's single bit
};

}  // namespace connection
