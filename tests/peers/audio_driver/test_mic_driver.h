// The simulated virtual audio driver's input side: attaches to (or adds) the
// input device "ZentorAudioDevice2_UID" on a simulated HAL, takes datagrams on
// a UDP socket bound to 127.0.0.1, publishes that port through 'mprt' (at
// once, later or never), records each datagram with its source port and
// counts 'iclr' writes, dropping what it holds at each one.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/simulated_audio_hal.h"

namespace testpeer {

class TestMicDriver {
 public:
  static constexpr const char* kUid = "ZentorAudioDevice2_UID";

  enum class Publish { kAtOnce, kLater, kNever };
  struct Options {
    uint16_t port = 0;  // 0: any free port
    Publish publish = Publish::kAtOnce;
  };
  struct Datagram {
    uint16_t source_port = 0;
    std::vector<uint8_t> bytes;
  };

  TestMicDriver(std::shared_ptr<platform::SimulatedAudioHal> hal, Options options);
  explicit TestMicDriver(std::shared_ptr<platform::SimulatedAudioHal> hal) : TestMicDriver(std::move(hal), Options()) {}
  ~TestMicDriver();
  TestMicDriver(const TestMicDriver&) = delete;
  TestMicDriver& operator=(const TestMicDriver&) = delete;

  // False when the socket could not be bound.
  bool ok() const { return fd_ >= 0; }
  platform::AudioObjectId device() const { return device_; }
  std::string DeviceIdText() const { return std::to_string(device_); }
  // The bound port.
  uint16_t port() const { return port_; }

  // Writes the bound port into 'mprt' now, or after the delay on a thread.
  void PublishPort();
  void PublishPortAfter(std::chrono::milliseconds delay);

  // Every datagram received, in order; and those held since the last 'iclr'.
  std::vector<Datagram> Datagrams() const;
  std::vector<Datagram> Held() const;
  size_t datagram_count() const;
  bool WaitDatagrams(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  int clear_count() const { return clears_.load(); }
  // Returns once every datagram sent to the port before the call is
  // recorded (a marker sent after them has come through).
  bool Flush(std::chrono::milliseconds limit = std::chrono::seconds(10));

 private:
  void Receive();
  void OnClear();

  std::shared_ptr<platform::SimulatedAudioHal> hal_;
  platform::AudioObjectId device_ = 0;
  bool added_ = false;
  uint64_t listener_ = 0;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> running_{true};
  std::atomic<int> clears_{0};
  std::thread receiver_;
  std::thread publisher_;
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  std::vector<Datagram> all_;
  size_t held_from_ = 0;
  uint64_t flushes_ = 0;
};

}  // namespace testpeer
