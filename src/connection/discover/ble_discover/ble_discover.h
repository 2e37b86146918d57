// Finds receivers by the BLE discovery packets they advertise: the discovery
// agent scans and decodes, the way keeps the receiver list and publishes it
// after a quiet period that follows each start. Every handler runs on a
// private event loop; a worker thread "BleDiscover" paces the ticks.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "connection/discover/idiscover.h"

namespace connection {

// The way's fixed waits.
struct BleDiscoverTimings {
  std::chrono::milliseconds tick{100};
  // Nothing is published this long after a start.
  std::chrono::milliseconds quiet_period{5000};
  // The publication timer armed by each Start call.
  std::chrono::milliseconds publication_delay{5000};
  // Least time between two scan starts after an error.
  std::chrono::milliseconds restart_spacing{3000};
  // Least time between two publications asked for by one receiver's RSSI reports.
  std::chrono::milliseconds rssi_throttle{100};
  // The agent reports a receiver lost after this long without a packet.
  std::chrono::milliseconds agent_lost_timeout{30000};
};

class BleDiscover : public IDiscover {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  class BleDiscoverImpl;

  BleDiscover();
  // A null clock reads std::chrono::steady_clock.
  BleDiscover(const BleDiscoverTimings& timings, Clock clock);
  ~BleDiscover() override;

  int Init() override;
  int Start() override;
  int Stop() override;
  void ForceRefresh() override;
  void Pause() override;
  void Resume() override;
  void SetDiscoverListener(std::shared_ptr<IDiscoverListener> l) override;
  void SetEnableP2p(bool enable);

  BleDiscoverImpl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<BleDiscoverImpl> impl_;
};

}  // namespace connection
