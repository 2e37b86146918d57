// Finds receivers by the ultrasonic connect code they play: the microphone
// listens through the ultrasound receiver while a one-byte BLE notify packet
// is advertised. Every handler runs on a private event loop; a worker thread
// "UltraSoundDiscover" paces the ticks.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "connection/discover/idiscover.h"

namespace connection {

// The way's fixed waits.
struct UltraSoundTimings {
  std::chrono::milliseconds tick{100};
  // A code not heard for this long leaves the list.
  std::chrono::milliseconds lost_time{10000};
  // Least time between two starts of advertising, or of the microphone, after an error.
  std::chrono::milliseconds restart_spacing{3000};
};

class UltraSoundDiscover : public IDiscover {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  class UltraSoundDiscoverImpl;

  UltraSoundDiscover();
  // A null clock reads std::chrono::steady_clock.
  UltraSoundDiscover(const UltraSoundTimings& timings, Clock clock);
  ~UltraSoundDiscover() override;

  int Init() override;
  int Start() override;
  int Stop() override;
  void ForceRefresh() override;
  void Pause() override;
  void Resume() override;
  void SetDiscoverListener(std::shared_ptr<IDiscoverListener> l) override;

  UltraSoundDiscoverImpl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<UltraSoundDiscoverImpl> impl_;
};

}  // namespace connection
