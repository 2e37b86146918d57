// Drives a VrdScreenRecorder and cuts its PCM into packets of 7680 bytes
// (960 frames of 48 kHz float stereo); subclasses say where a packet goes.
// Hold instances in a shared_ptr: the screen recorder holds its delegate weakly.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "AudioSource/device/macos/sck/VrdScreenRecorder.h"

namespace platform {
class SerialQueue;
}

namespace audiosource {

class PcmPacketiser : public VrdCaptureRecorderDelegate, public std::enable_shared_from_this<PcmPacketiser> {
 public:
  static constexpr size_t kPacketBytes = 7680;

  PcmPacketiser();
  ~PcmPacketiser() override;

  void start();
  void stop();
  void clearBuffer();
  void startSckEngineWithCaptureType(int64_t type, int32_t id);
  void stopSckEngine();

  bool running() const { return running_.load(); }
  std::shared_ptr<platform::SerialQueue> command_queue() const { return command_queue_; }
  std::shared_ptr<VrdScreenRecorder> recorder() const;
  uint64_t balancesLength() const;

  void captureRecorderWithFrame(VrdScreenRecorder& recorder, const VrdCapturedFrame* frame) override;
  void captureRecorderWithDidStopWithError(VrdScreenRecorder& recorder, const std::optional<VrdError>& error) override;
  void captureRecorderWithStartCaptureWithError(VrdScreenRecorder& recorder, const VrdError& error) override;
  void captureRecorderWithPcmBuffer(VrdScreenRecorder& recorder, const uint8_t* data, int32_t length,
                                    const PcmDesc& desc) override;

 protected:
  // Under the data lock, on the command queue.
  virtual void OnStart() {}
  virtual void OnStop() {}
  // Under the data lock, per block: false drops the block.
  virtual bool PrepareBlock() { return true; }
  // Under the data lock: one full packet.
  virtual void Emit(const uint8_t* data, size_t size) = 0;
  // The once-per-process flag of the format line for the concrete class.
  virtual std::atomic<bool>& FormatLogged() = 0;

 private:
  std::shared_ptr<platform::SerialQueue> command_queue_;
  std::atomic<bool> running_{false};
  mutable std::mutex recorder_mutex_;
  std::shared_ptr<VrdScreenRecorder> recorder_;
  // The staging packet and everything a block uses; taken by the audio queue
  // and by start and stop, so that a block never meets a cleared packet or a
  // closed socket.
  mutable std::mutex data_mutex_;
  std::vector<uint8_t> buffer_;
  uint64_t balances_length_ = 0;
  bool accepting_ = false;
};

}  // namespace audiosource
