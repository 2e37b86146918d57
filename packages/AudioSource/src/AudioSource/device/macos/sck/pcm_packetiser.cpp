#include "AudioSource/device/macos/sck/pcm_packetiser.h"

#include <algorithm>
#include <cstring>

#include "AudioSource/log_tag.h"
#include "kvlog/log_fmt.h"
#include "platform/display_list.h"
#include "platform/serial_queue.h"

namespace audiosource {

PcmPacketiser::PcmPacketiser()
    : command_queue_(std::make_shared<platform::SerialQueue>("com.audiosource.sck.command")),
      buffer_(kPacketBytes, 0) {}

PcmPacketiser::~PcmPacketiser() {
  std::shared_ptr<VrdScreenRecorder> r;
  {
    std::lock_guard<std::mutex> lock(recorder_mutex_);
    r = std::move(recorder_);
  }
  if (r) r->stopCapture();
}

std::shared_ptr<VrdScreenRecorder> PcmPacketiser::recorder() const {
  std::lock_guard<std::mutex> lock(recorder_mutex_);
  return recorder_;
}

uint64_t PcmPacketiser::balancesLength() const {
  std::lock_guard<std::mutex> lock(data_mutex_);
  return balances_length_;
}

void PcmPacketiser::start() {
  KVLOGI(kLogTag, "start");
  command_queue_->Sync([this] {
    if (running_.load()) return;
    running_ = true;
    stopSckEngine();
    {
      std::lock_guard<std::mutex> lock(data_mutex_);
      OnStop();
      balances_length_ = 0;
      OnStart();
      accepting_ = true;
    }
    startSckEngineWithCaptureType(0, static_cast<int32_t>(platform::DisplayList::Get()->MainDisplayId()));
  });
}

void PcmPacketiser::stop() {
  KVLOGI(kLogTag, "stop");
  command_queue_->Sync([this] {
    if (!running_.load()) return;
    stopSckEngine();
    {
      std::lock_guard<std::mutex> lock(data_mutex_);
      accepting_ = false;
      OnStop();
      balances_length_ = 0;
    }
    running_ = false;
  });
}

void PcmPacketiser::clearBuffer() {
  std::lock_guard<std::mutex> lock(data_mutex_);
  balances_length_ = 0;
}

void PcmPacketiser::startSckEngineWithCaptureType(int64_t type, int32_t id) {
  auto r = VrdScreenRecorder::Create();
  {
    std::lock_guard<std::mutex> lock(recorder_mutex_);
    recorder_ = r;
  }
  r->setDelegate(std::weak_ptr<VrdCaptureRecorderDelegate>(shared_from_this()));
  r->setCapturesAudio(true);
  r->setCaptureFps(1);
  r->setCaptureType(type);
  r->setDisplayID(static_cast<uint32_t>(id));
  r->startCapture();
}

void PcmPacketiser::stopSckEngine() {
  std::shared_ptr<VrdScreenRecorder> r;
  {
    std::lock_guard<std::mutex> lock(recorder_mutex_);
    r = std::move(recorder_);
  }
  if (r) r->stopCapture();
}

void PcmPacketiser::captureRecorderWithFrame(VrdScreenRecorder&, const VrdCapturedFrame*) {}

void PcmPacketiser::captureRecorderWithDidStopWithError(VrdScreenRecorder&, const std::optional<VrdError>& error) {
  KVLOGE(kLogTag, "did stop with error = {}", error ? error->code : 0);
}

void PcmPacketiser::captureRecorderWithStartCaptureWithError(VrdScreenRecorder&, const VrdError& error) {
  KVLOGE(kLogTag, "start capture with error = {}", error.code);
}

void PcmPacketiser::captureRecorderWithPcmBuffer(VrdScreenRecorder&, const uint8_t* data, int32_t length,
                                                 const PcmDesc& desc) {
  if (desc.sampleRate != 48000 || desc.bitsPerChannel != 32 || desc.channels != 2) {
    if (!FormatLogged().exchange(true)) {
      KVLOGE(kLogTag, "format({},{},{}) is invalid", desc.sampleRate, desc.bitsPerChannel, desc.channels);
    }
    return;
  }
  if (!data || length <= 0) return;
  std::lock_guard<std::mutex> lock(data_mutex_);
  if (!accepting_) return;
  if (!PrepareBlock()) return;
  KVLOGD(kLogTag, "start spilt the pcm data(len:{})", length);
  size_t left = static_cast<size_t>(length);
  while (left > 0) {
    const size_t piece = std::min<size_t>(kPacketBytes - balances_length_, left);
    std::memcpy(buffer_.data() + balances_length_, data, piece);
    data += piece;
    left -= piece;
    balances_length_ = (balances_length_ + piece) % kPacketBytes;
    if (balances_length_ == 0) {
      KVLOGD(kLogTag, "send pcm data(len:{})", kPacketBytes);
      Emit(buffer_.data(), kPacketBytes);
    }
  }
  KVLOGD(kLogTag, "deal pcm end");
}

}  // namespace audiosource
