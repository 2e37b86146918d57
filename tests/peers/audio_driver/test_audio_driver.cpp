#include "test_audio_driver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

namespace testpeer {

namespace sel = platform::audio_selector;

TestAudioDriver::TestAudioDriver(std::shared_ptr<platform::SimulatedAudioHal> hal, Options options)
    : hal_(std::move(hal)), options_(options), datagram_size_(options.datagram_size) {
  platform::SimulatedAudioHal::DeviceSpec spec;
  spec.uid = kUid;
  spec.name = "Zentor Audio";
  spec.stream_directions = {0};
  spec.driver_properties = true;
  device_ = hal_->AddDevice(spec);
  listener_ = hal_->AddPropertyListener(device_, {sel::kPort, platform::audio_scope::kGlobal, 0},
                                        [this](platform::AudioObjectId, const platform::AudioPropertyAddress&) {
                                          OnPortChanged();
                                        });
  fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
}

TestAudioDriver::~TestAudioDriver() {
  StopStreaming();
  hal_->RemovePropertyListener(listener_);
  hal_->RemoveDevice(device_);
  if (fd_ >= 0) close(fd_);
}

void TestAudioDriver::OnPortChanged() {
  int32_t port = 0;
  uint32_t size = sizeof(port);
  if (hal_->GetPropertyData(device_, {sel::kPort, platform::audio_scope::kGlobal, 0}, 0, nullptr, &size, &port) != 0)
    return;
  double rate = 0;
  size = sizeof(rate);
  if (hal_->GetPropertyData(device_, {sel::kNominalSampleRate, platform::audio_scope::kGlobal, 0}, 0, nullptr, &size,
                            &rate) == 0 &&
      rate > 0) {
    rate_.store(rate);
  }
  port_.store(static_cast<uint16_t>(port));
}

double TestAudioDriver::nominal_rate() const { return rate_.load(); }

void TestAudioDriver::StartStreaming() {
  if (running_.exchange(true)) return;
  thread_ = std::thread([this] { Loop(); });
}

void TestAudioDriver::StopStreaming() {
  if (!running_.exchange(false)) return;
  thread_.join();
}

void TestAudioDriver::Pause(bool paused) { paused_.store(paused); }

void TestAudioDriver::SetDatagramSize(uint32_t size) { datagram_size_.store(size ? size : 1); }

void TestAudioDriver::Signal(uint64_t first, uint32_t count, float* out) {
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t frame = first + i;
    out[2 * i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * double(frame % 48000) / 48000.0));
    out[2 * i + 1] = static_cast<float>(frame % 1000000) / 1000000.0f;
  }
}

bool TestAudioDriver::SendTo(uint16_t port, const void* data, size_t size) {
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ssize_t n = sendto(fd, data, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
  close(fd);
  return n == static_cast<ssize_t>(size);
}

void TestAudioDriver::Loop() {
  using clock = std::chrono::steady_clock;
  uint64_t frame = 0;
  double carry = 0.0;
  std::vector<uint8_t> pending;
  std::vector<float> samples;
  auto next = clock::now();
  while (running_.load()) {
    next += options_.period;
    std::this_thread::sleep_until(next);
    const uint16_t port = port_.load();
    if (paused_.load() || port == 0) {
      pending.clear();
      continue;
    }
    double exact = rate_.load() * options_.speed * std::chrono::duration<double>(options_.period).count() + carry;
    uint32_t frames = static_cast<uint32_t>(exact);
    carry = exact - frames;
    samples.resize(size_t(frames) * 2);
    Signal(frame, frames, samples.data());
    frame += frames;
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
    pending.insert(pending.end(), bytes, bytes + samples.size() * sizeof(float));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const uint32_t size = datagram_size_.load();
    size_t offset = 0;
    while (pending.size() - offset >= size) {
      ssize_t n = sendto(fd_, pending.data() + offset, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
      if (n == static_cast<ssize_t>(size)) {
        datagrams_.fetch_add(1);
        if (options_.keep_sent) {
          std::lock_guard<std::mutex> lock(mutex_);
          auto& log = sent_[port];
          log.insert(log.end(), pending.data() + offset, pending.data() + offset + size);
        }
        cv_.notify_all();
      }
      offset += size;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(offset));
  }
}

std::vector<uint8_t> TestAudioDriver::SentTo(uint16_t port) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = sent_.find(port);
  return it == sent_.end() ? std::vector<uint8_t>() : it->second;
}

bool TestAudioDriver::WaitSent(uint16_t port, uint64_t bytes, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, timeout, [&] {
    auto it = sent_.find(port);
    return it != sent_.end() && it->second.size() >= bytes;
  });
}

}  // namespace testpeer
