// The virtual microphone: decodes the panel's microphone packets, resamples
// them to 48000 Hz stereo float and sends one 7680-byte datagram per 20 ms
// block to the audio driver on 127.0.0.1, while the driver's virtual input
// device is shown and the default input.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "virtual_device/virtual_audio_device/audio_frame.h"
#include "virtual_device/virtual_audio_device/virtual_audio_device.h"
#include "virtual_device/virtual_audio_device/virtual_audio_driver.h"

namespace virtual_device {

class VirtualMicrophoneDevice : public IVirtualAudioDevice {
 public:
  class VirtualMicrophoneDeviceImpl;

  struct Options {
    // Where datagrams go when the driver publishes no port.
    uint16_t default_port = audio_driver::kDefaultPort;
    // Start asks the driver for its port every step until it answers or the
    // bound passes; without a bound, until the wall clock's next second.
    std::chrono::milliseconds port_poll_step{50};
    std::optional<std::chrono::milliseconds> port_poll_bound;
  };

  VirtualMicrophoneDevice();
  explicit VirtualMicrophoneDevice(Options options);
  // A started device is stopped first.
  ~VirtualMicrophoneDevice() override;
  VirtualMicrophoneDevice(const VirtualMicrophoneDevice&) = delete;
  VirtualMicrophoneDevice& operator=(const VirtualMicrophoneDevice&) = delete;

  ErrorCode Init() override;
  ErrorCode Start() override;
  ErrorCode Stop() override;
  // Queues the packet for the driver thread; the time point is not used.
  ErrorCode FeedData(std::shared_ptr<std::vector<uint8_t>> packet,
                     std::chrono::steady_clock::time_point time) override;
  // Accepted and dropped.
  ErrorCode FeedRawData(std::shared_ptr<IAudioFrame> frame) override;
  // Stops the device, then decodes with the format from now on; the caller
  // starts it again.
  ErrorCode ChangeDecoderFormat(AudioFormat format) override;
  AudioFormat GetCurDecoderFormat() override;
  std::vector<AudioFormatID> GetSupportedDecodeCodecs() override;

 private:
  friend class VirtualMicrophoneDeviceImpl;
  std::unique_ptr<VirtualMicrophoneDeviceImpl> impl_;
};

}  // namespace virtual_device
