// Listens for an ultrasonic payload: a microphone capturer feeds a
// demodulator built from a modem configuration text, and each payload the
// demodulator gives twice in a row reaches the result callback, on the
// capture's audio thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ultrasound/audio_capturer/audio_capturer.h"
#include "ultrasound/audio_capturer/mac_capturer/mac_capturer.h"
#include "ultrasound/modem/demodulator/demodulator.h"
#include "ultrasound/modem_factory.h"
#include "ultrasound/version.h"

namespace ultrasound {

class UltraReceiver {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  explicit UltraReceiver(const std::string& config);
  ~UltraReceiver();
  UltraReceiver(const UltraReceiver&) = delete;
  UltraReceiver& operator=(const UltraReceiver&) = delete;

  void SetStatusCallback(std::unique_ptr<StatusCallback>&& callback);
  void Init();
  void Start();
  void Stop();

  // T offers a static Filter(const std::vector<bool>&) and a constructor from
  // the bits. Call before Start; without a demodulator it only warns.
  template <typename T, typename U>
  void SetOnResult(std::function<void(const U&)> callback) {
    if (!demodulator_) {
      WarnNoDemodulator();
      return;
    }
    demodulator_->filter_ = [](const std::vector<bool>& bits) { return T::Filter(bits); };
    demodulator_->output_ = [callback = std::move(callback), last = std::vector<bool>()](
                                std::vector<bool> bits) mutable {
      if (bits.empty()) return;
      if (bits != last) {
        last = std::move(bits);
        return;
      }
      callback(T(std::vector<bool>(last)));
    };
  }

  // The monotonic clock of the processing-time watch; set before Start.
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  // Null when the configuration text gave none.
  IDemodulator* demodulator() const { return demodulator_.get(); }

 private:
  void OnAudio(const short* samples, unsigned long count);
  void WarnNoDemodulator();

  std::unique_ptr<IDemodulator> demodulator_;
  std::unique_ptr<MacOSAudioCapturer> capturer_;
  Clock clock_ = [] { return std::chrono::steady_clock::now(); };
  std::atomic<bool> warned_{false};
};

}  // namespace ultrasound
