#include "virtual_device/virtual_audio_device/virtual_microphone_device/mac/virtual_microphone_device.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "kvlog/log_fmt.h"
#include "virtual_device/decoder/audio_decoder/audio_decoder_set.h"
#include "virtual_device/log_tag.h"
#include "virtual_device/utils/resample/audio_resample.h"
#include "virtual_device/utils/virtual_device_manager/audio_virtual_device_manager.h"

namespace virtual_device {

namespace {

// Recurring lines: the 250th decoded block, then one in 500; one send in 500.
std::atomic<int> g_resampleLogCountdown{250};
std::atomic<int> g_sendLogCountdown{500};

// True on the call that brings the countdown to 0, which starts it at 500 again.
bool CountDown(std::atomic<int>& countdown) {
  int left = countdown.load(std::memory_order_relaxed);
  for (;;) {
    const int next = left <= 1 ? 500 : left - 1;
    if (countdown.compare_exchange_weak(left, next, std::memory_order_relaxed)) return left <= 1;
  }
}

using WorkGuard = asio::executor_work_guard<asio::io_context::executor_type>;

}  // namespace

class VirtualMicrophoneDevice::VirtualMicrophoneDeviceImpl {
 public:
  VirtualMicrophoneDeviceImpl(VirtualMicrophoneDevice* owner, Options options)
      : owner_(owner),
        options_(options),
        manager_(std::make_shared<virtual_device_manager::AudioVirtualDeviceManager>()) {
    ChangeDecoderFormat(curDecoderFormat_);
  }

  ~VirtualMicrophoneDeviceImpl() {
    std::lock_guard<std::mutex> lock(stateMutex_);
    if (started_.load()) StopLocked();
    StopDriverThread();
  }

  ErrorCode Init() {
    std::lock_guard<std::mutex> lock(stateMutex_);
    initialized_ = true;
    return kSuccess;
  }

  ErrorCode Start() {
    std::lock_guard<std::mutex> lock(stateMutex_);
    if (!initialized_) {
      KVLOGE(kLogTag, "init not success");
      return kDeviceUnavailable;
    }
    if (started_.load()) {
      KVLOGE(kLogTag, "aleady started");
      return kSuccess;
    }
    if (!manager_->OpenInputDevice()) {
      KVLOGE(kLogTag, "open virtual input device failed");
      return kDeviceUnavailable;
    }
    if (!manager_->InputDeviceIsVisiable()) {
      KVLOGE(kLogTag, "device is not visiable");
      manager_->CloseInputDevice();
      return kDeviceUnavailable;
    }
    manager_->SetInputDeviceVisiable(true);
    if (!manager_->BecomeToDefaultInputDevice()) KVLOGE(kLogTag, "set audio input device default failed");

    const uint16_t port = LearnPort();

    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      KVLOGE(kLogTag, "create udp socket failed");
      GiveBackInputDevice();
      return kDeviceUnavailable;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, "127.0.0.1", &address.sin_addr) != 1) {
      KVLOGE(kLogTag, "create server_addr_ failed");
      close(fd);
      GiveBackInputDevice();
      return kDeviceUnavailable;
    }
    fd_ = fd;
    address_ = address;
    addressLength_ = sizeof(address);

    StartDriverThread();
    started_.store(true);
    return kSuccess;
  }

  ErrorCode Stop() {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return StopLocked();
  }

  ErrorCode FeedData(std::shared_ptr<std::vector<uint8_t>> packet) {
    std::lock_guard<std::mutex> lock(stateMutex_);
    if (!initialized_ || !started_.load()) return kNotStarted;
    if (!packet) return kSuccess;
    asio::post(*loop_, [this, packet = std::move(packet), decoder = decoder_] {
      std::lock_guard<std::mutex> decodeLock(decodeMutex_);
      if (decoder) decoder->Decode(packet->data(), packet->size());
    });
    return kSuccess;
  }

  ErrorCode ChangeDecoderFormat(AudioFormat format) {
    std::lock_guard<std::mutex> formatLock(formatMutex_);
    // The state lock too, so that no Start runs the driver thread on a
    // half-changed decoder and resampler.
    std::lock_guard<std::mutex> lock(stateMutex_);
    StopLocked();

    std::shared_ptr<IAudioDecoder> decoder = AudioDecoderSet().FindDecoder(format.formatId);
    if (!decoder) {
      KVLOGE(kLogTag, "could not find decoder");
      return kDecoderNotFound;
    }
    decoder_ = decoder;
    if (!decoder->Init(format)) {
      KVLOGE(kLogTag, "init decoder failed");
      return kDecoderInitFailed;
    }
    curDecoderFormat_ = format;
    decoder->SetOutput(
        [this](const void* data, uint64_t size, const AudioFormat&) { OnDecoded(data, size); });

    resampler_ = std::make_shared<AudioResample>();
    decodedFormat_ = format;
    decodedFormat_.formatId = kPcm;
    // What the decoder writes: 16-bit samples, or floats at 32 bits.
    decodedFormat_.formatType = format.bitDepth == 32 ? kFlt : kS16;
    if (!resampler_->Init(decodedFormat_, driverFormat_)) {
      KVLOGE(kLogTag, "init resample failed");
      return kResamplerInitFailed;
    }
    resampler_->SetOutput(
        [this](const void* data, uint64_t size, const AudioFormat& format) { OnResampled(data, size, format); });
    return kSuccess;
  }

  AudioFormat GetCurDecoderFormat() {
    std::lock_guard<std::mutex> lock(formatMutex_);
    return curDecoderFormat_;
  }

  std::vector<AudioFormatID> GetSupportedDecodeCodecs() const { return supportedCodecs_; }

 private:
  ErrorCode StopLocked() {
    if (!initialized_) {
      KVLOGE(kLogTag, "init not success");
      return kDeviceUnavailable;
    }
    if (!started_.load()) {
      KVLOGE(kLogTag, "aleady stoped");
      return kSuccess;
    }
    // Queued jobs still run but send nothing; the socket closes only once
    // the thread is gone, so no job can write to a reused descriptor.
    started_.store(false);
    StopDriverThread();
    if (fd_ >= 0) {
      close(fd_);
      fd_ = -1;
    }
    if (!manager_->ClearInputDeviceAudioData()) KVLOGE(kLogTag, "clear input device audio cache failed");
    if (!manager_->ResignDefaultInputDevice()) KVLOGE(kLogTag, "resign default input device failed");
    if (!manager_->SetInputDeviceVisiable(false)) KVLOGE(kLogTag, "hidden virtual input device failed");
    manager_->CloseInputDevice();
    return kSuccess;
  }

  // The driver's port, polled for a short while; the default when none comes.
  uint16_t LearnPort() {
    uint16_t port = options_.default_port;
    const auto step = options_.port_poll_step;
    if (options_.port_poll_bound) {
      const auto end = std::chrono::steady_clock::now() + *options_.port_poll_bound;
      while (!manager_->GetInputDevicePort(port)) {
        std::this_thread::sleep_for(step);
        if (std::chrono::steady_clock::now() >= end) break;
      }
    } else {
      const std::time_t noted = std::time(nullptr);
      for (;;) {
        const bool found = manager_->GetInputDevicePort(port);
        std::this_thread::sleep_for(step);
        if (found || !(std::difftime(std::time(nullptr), noted) < 0.5)) break;
      }
    }
    if (!manager_->GetInputDevicePort(port)) {
      KVLOGE(kLogTag, "get audio input device port failed, use default port = {}", port);
    }
    return port;
  }

  // After a failed start: the user's input device back, the virtual one hidden.
  void GiveBackInputDevice() {
    if (!manager_->ResignDefaultInputDevice()) KVLOGE(kLogTag, "resign default input device failed");
    if (!manager_->SetInputDeviceVisiable(false)) KVLOGE(kLogTag, "hidden virtual input device failed");
    manager_->CloseInputDevice();
  }

  void StartDriverThread() {
    // Loop and guard exist before the thread, so a packet fed right after
    // Start is queued on a running loop.
    loop_ = std::make_shared<asio::io_context>();
    guard_ = std::make_shared<WorkGuard>(loop_->get_executor());
    thread_ = std::make_shared<std::thread>([loop = loop_] { loop->run(); });
    pthread_setname_np(thread_->native_handle(), "VirtualMicDrv");
  }

  void StopDriverThread() {
    if (thread_ && thread_->joinable()) {
      KVLOGI(kLogTag, "StopDriverThread");
      guard_.reset();
      thread_->join();
    }
    thread_.reset();
  }

  void OnDecoded(const void* data, uint64_t size) {
    if (!started_.load()) return;
    resampler_->Resample(data, size);
    if (CountDown(g_resampleLogCountdown)) KVLOGI(kLogTag, "resample pcm");
  }

  void OnResampled(const void* data, uint64_t size, const AudioFormat& format) {
    if (!started_.load()) return;
    // Held across the send too: a listener set once the driver has a block
    // never gets that block.
    std::lock_guard<std::mutex> lock(owner_->listenerMutex_);
    SendToDriver(data, size);
    if (!owner_->listener_) return;
    auto frame = std::make_shared<AudioFrame>(size, std::chrono::steady_clock::now(), format);
    if (size) std::memcpy(frame->GetData(), data, size);
    owner_->listener_->OnDecodeData(frame);
  }

  void SendToDriver(const void* data, uint64_t size) {
    const ssize_t sent =
        sendto(fd_, data, size, 0, reinterpret_cast<const sockaddr*>(&address_), addressLength_);
    const int error = errno;
    if (!CountDown(g_sendLogCountdown)) return;
    if (sent == static_cast<ssize_t>(size)) {
      KVLOGI(kLogTag, "udp send pcm to driver");
    } else {
      KVLOGE(kLogTag, "udp send pcm to driver error({}), size({})", error, size);
    }
  }

  VirtualMicrophoneDevice* owner_;
  const Options options_;
  std::shared_ptr<virtual_device_manager::AudioVirtualDeviceManager> manager_;
  std::mutex stateMutex_;
  sockaddr_in address_{};
  socklen_t addressLength_ = 0;
  int fd_ = -1;
  bool initialized_ = false;
  std::atomic<bool> started_{false};
  std::shared_ptr<IAudioDecoder> decoder_;
  std::shared_ptr<AudioResample> resampler_;
  const std::vector<AudioFormatID> supportedCodecs_{kOpus};
  std::mutex formatMutex_;
  std::mutex decodeMutex_;
  AudioFormat curDecoderFormat_{48000, kOpus, kS16, 16, 2, 960};
  AudioFormat decodedFormat_{48000, kPcm, kS16, 16, 2, 960};
  const AudioFormat driverFormat_{48000, kPcm, kFlt, 32, 2, 960};
  std::shared_ptr<std::thread> thread_;
  std::shared_ptr<asio::io_context> loop_;
  std::shared_ptr<WorkGuard> guard_;
};

VirtualMicrophoneDevice::VirtualMicrophoneDevice() : VirtualMicrophoneDevice(Options()) {}

VirtualMicrophoneDevice::VirtualMicrophoneDevice(Options options)
    : impl_(std::make_unique<VirtualMicrophoneDeviceImpl>(this, options)) {}

VirtualMicrophoneDevice::~VirtualMicrophoneDevice() { impl_.reset(); }

ErrorCode VirtualMicrophoneDevice::Init() { return impl_->Init(); }
ErrorCode VirtualMicrophoneDevice::Start() { return impl_->Start(); }
ErrorCode VirtualMicrophoneDevice::Stop() { return impl_->Stop(); }
ErrorCode VirtualMicrophoneDevice::FeedData(std::shared_ptr<std::vector<uint8_t>> packet,
                                            std::chrono::steady_clock::time_point) {
  return impl_->FeedData(std::move(packet));
}
ErrorCode VirtualMicrophoneDevice::FeedRawData(std::shared_ptr<IAudioFrame>) { return kSuccess; }
ErrorCode VirtualMicrophoneDevice::ChangeDecoderFormat(AudioFormat format) {
  return impl_->ChangeDecoderFormat(format);
}
AudioFormat VirtualMicrophoneDevice::GetCurDecoderFormat() { return impl_->GetCurDecoderFormat(); }
std::vector<AudioFormatID> VirtualMicrophoneDevice::GetSupportedDecodeCodecs() {
  return impl_->GetSupportedDecodeCodecs();
}

}  // namespace virtual_device
