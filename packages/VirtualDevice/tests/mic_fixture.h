// The virtual microphone's test computer: a simulated HAL (seen through a
// recorder of every property access) with "Built-in Microphone" as the
// default input, a second input device and the driver's input device of a
// TestMicDriver; Opus packets from libopus and checks of the PCM received.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/simulated_audio_hal.h"
#include "test_mic_driver.h"
#include "virtual_device/virtual_audio_device/virtual_microphone_device/mac/virtual_microphone_device.h"

namespace mictest {

using platform::AudioObjectId;
using virtual_device::VirtualMicrophoneDevice;

// Passes every access on to the simulated HAL and records it.
class RecordingHal : public platform::AudioHal {
 public:
  struct Access {
    bool write = false;
    AudioObjectId object = 0;
    uint32_t selector = 0;
  };

  explicit RecordingHal(std::shared_ptr<platform::SimulatedAudioHal> hal) : hal_(std::move(hal)) {}

  std::vector<Access> Accesses() const;
  size_t Count() const;
  void Clear();

  int32_t GetPropertyDataSize(AudioObjectId object, const platform::AudioPropertyAddress& address,
                              uint32_t qualifier_size, const void* qualifier, uint32_t* size) override;
  int32_t GetPropertyData(AudioObjectId object, const platform::AudioPropertyAddress& address, uint32_t qualifier_size,
                          const void* qualifier, uint32_t* size, void* data) override;
  int32_t SetPropertyData(AudioObjectId object, const platform::AudioPropertyAddress& address, uint32_t qualifier_size,
                          const void* qualifier, uint32_t size, const void* data) override;
  uint64_t AddPropertyListener(AudioObjectId object, const platform::AudioPropertyAddress& address,
                               Listener listener) override;
  void RemovePropertyListener(uint64_t token) override;

 private:
  void Record(bool write, AudioObjectId object, uint32_t selector);

  std::shared_ptr<platform::SimulatedAudioHal> hal_;
  mutable std::mutex mutex_;
  std::vector<Access> accesses_;
};

using Packet = std::shared_ptr<std::vector<uint8_t>>;

// 20 ms packets at 64 kbit/s: left 440 Hz, right 880 Hz, amplitude 0.5.
std::vector<Packet> OpusPackets(int count, int rate = 48000, int channels = 2, int frameSamples = 960);

// One channel of the float stereo datagrams, in order.
std::vector<float> Channel(const std::vector<testpeer::TestMicDriver::Datagram>& datagrams, int channel);

// The best normalised correlation of the samples (from the first, skipped,
// onward) with a 48 kHz sine of amplitude 0.5, over lags 0 to maxLag.
double BestCorrelation(const std::vector<float>& samples, double hz, size_t skip, int maxLag = 960);

float Peak(const std::vector<float>& samples, size_t skip);

// Lines of the own log holding the text.
size_t Lines(const std::string& text);

// Lines holding the text written since construction.
class NewLines {
 public:
  explicit NewLines(std::string text) : text_(std::move(text)), base_(Lines(text_)) {}
  size_t Count() const { return Lines(text_) - base_; }

 private:
  std::string text_;
  size_t base_;
};

// Threads of this process named like the virtual microphone's driver thread.
size_t DriverThreads();
size_t OpenDescriptors();
std::set<int> DescriptorNumbers();

class MicTest : public ::testing::Test {
 public:
  static constexpr uint32_t kHide = platform::AudioFourCC("hide");
  static constexpr uint32_t kPort = platform::AudioFourCC("mprt");
  static constexpr uint32_t kClear = platform::AudioFourCC("iclr");
  static constexpr uint32_t kDefaultInput = platform::AudioFourCC("dIn ");
  static constexpr uint32_t kDefaultOutput = platform::AudioFourCC("dOut");

  explicit MicTest(testpeer::TestMicDriver::Options options = {});
  ~MicTest() override;

  // Options with a short port poll, so that tests without a published port
  // stay quick.
  static VirtualMicrophoneDevice::Options FastOptions();
  std::unique_ptr<VirtualMicrophoneDevice> MakeMic(VirtualMicrophoneDevice::Options options = FastOptions());
  void Feed(VirtualMicrophoneDevice& mic, const std::vector<Packet>& packets);

  // The HAL's writes of one selector, as int32 values.
  std::vector<int32_t> WrittenValues(uint32_t selector) const;
  AudioObjectId virtual_input() const { return driver_->device(); }

  std::shared_ptr<platform::SimulatedAudioHal> hal_ = std::make_shared<platform::SimulatedAudioHal>();
  std::shared_ptr<RecordingHal> recorder_ = std::make_shared<RecordingHal>(hal_);
  platform::ScopedAudioHal scoped_hal_{recorder_};
  AudioObjectId builtin_ = 0;
  AudioObjectId second_ = 0;
  std::unique_ptr<testpeer::TestMicDriver> driver_;
};

// The same computer for one row of a table.
class Rig : public MicTest {
 public:
  using MicTest::MicTest;
  void TestBody() override {}
};

}  // namespace mictest
