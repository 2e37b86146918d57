// The simulated virtual audio driver: adds the output device
// "ZentorAudioDevice_UID" to a simulated HAL, follows its "port" property and
// nominal rate, and sends headerless float32 stereo PCM to 127.0.0.1:port at
// real-time pace (rate x period frames per period). The signal: left a 1 kHz
// sine, right a frame counter ramp, so that loss or reordering shows.
#pragma once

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

#include "platform/audio/simulated_audio_hal.h"

namespace testpeer {

class TestAudioDriver {
 public:
  static constexpr const char* kUid = "ZentorAudioDevice_UID";

  struct Options {
    std::chrono::microseconds period{10000};
    uint32_t datagram_size = 3840;
    bool keep_sent = true;  // record what was sent, per port
    double speed = 1.0;     // faster than real time when above 1
  };

  TestAudioDriver(std::shared_ptr<platform::SimulatedAudioHal> hal, Options options);
  explicit TestAudioDriver(std::shared_ptr<platform::SimulatedAudioHal> hal)
      : TestAudioDriver(std::move(hal), Options()) {}
  ~TestAudioDriver();

  platform::AudioObjectId device() const { return device_; }
  std::string DeviceIdText() const { return std::to_string(device_); }

  // The sending thread; it sends nothing while the port is 0 or paused.
  void StartStreaming();
  void StopStreaming();
  void Pause(bool paused);
  void SetDatagramSize(uint32_t size);

  uint16_t port() const { return port_.load(); }
  double nominal_rate() const;
  // Everything sent to the port, in order.
  std::vector<uint8_t> SentTo(uint16_t port) const;
  uint64_t datagrams_sent() const { return datagrams_.load(); }
  // Waits until n datagrams have gone to the port; false after the timeout.
  bool WaitSent(uint16_t port, uint64_t bytes, std::chrono::milliseconds timeout) const;

  // The driver's signal for frames [first, first + count), interleaved.
  static void Signal(uint64_t first, uint32_t count, float* out);
  // One datagram to 127.0.0.1:port from the caller's thread.
  static bool SendTo(uint16_t port, const void* data, size_t size);

 private:
  void OnPortChanged();
  void Loop();

  std::shared_ptr<platform::SimulatedAudioHal> hal_;
  Options options_;
  platform::AudioObjectId device_ = 0;
  uint64_t listener_ = 0;
  int fd_ = -1;
  std::atomic<uint16_t> port_{0};
  std::atomic<double> rate_{48000.0};
  std::atomic<bool> paused_{false};
  std::atomic<uint32_t> datagram_size_;
  std::atomic<uint64_t> datagrams_{0};
  std::atomic<bool> running_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  std::map<uint16_t, std::vector<uint8_t>> sent_;
};

}  // namespace testpeer
