#include "test_mic_driver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace testpeer {

namespace {

constexpr uint32_t kPortSelector = platform::AudioFourCC("mprt");
constexpr uint32_t kClearSelector = platform::AudioFourCC("iclr");
constexpr char kFlushMarker[] = "TestMicDriver flush";

}  // namespace

TestMicDriver::TestMicDriver(std::shared_ptr<platform::SimulatedAudioHal> hal, Options options)
    : hal_(std::move(hal)) {
  device_ = hal_->DeviceByUid(kUid);
  if (device_ == 0) {
    platform::SimulatedAudioHal::DeviceSpec spec;
    spec.uid = kUid;
    spec.name = "ZENTOR-Audio";
    spec.stream_directions = {1};
    spec.int_properties = {{kPortSelector, 0}};
    spec.writable_int_properties = {{platform::AudioFourCC("hide"), 0}, {kClearSelector, 0}};
    device_ = hal_->AddDevice(spec);
    added_ = true;
  }
  listener_ = hal_->AddPropertyListener(device_, {kClearSelector, platform::audio_scope::kGlobal, 0},
                                        [this](platform::AudioObjectId, const platform::AudioPropertyAddress&) {
                                          OnClear();
                                        });

  fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(options.port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
    socklen_t length = sizeof(address);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Room for a burst of blocks fed at once.
    int buffer = 4 << 20;
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
    receiver_ = std::thread([this] { Receive(); });
  } else if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (options.publish == Publish::kAtOnce) PublishPort();
}

TestMicDriver::~TestMicDriver() {
  running_.store(false);
  if (publisher_.joinable()) publisher_.join();
  if (receiver_.joinable()) receiver_.join();
  if (fd_ >= 0) close(fd_);
  hal_->RemovePropertyListener(listener_);
  if (added_) hal_->RemoveDevice(device_);
}

void TestMicDriver::PublishPort() { hal_->SetInt32Property(device_, kPortSelector, port_); }

void TestMicDriver::PublishPortAfter(std::chrono::milliseconds delay) {
  if (publisher_.joinable()) publisher_.join();
  publisher_ = std::thread([this, delay] {
    const auto end = std::chrono::steady_clock::now() + delay;
    while (running_.load() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (running_.load()) PublishPort();
  });
}

void TestMicDriver::OnClear() {
  auto value = hal_->Int32Property(device_, kClearSelector);
  if (!value || *value == 0) return;
  clears_.fetch_add(1);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held_from_ = all_.size();
  }
  // Ready for the next write of 1 to count as a change.
  hal_->SetInt32Property(device_, kClearSelector, 0);
}

void TestMicDriver::Receive() {
  std::vector<uint8_t> buffer(65536);
  while (running_.load()) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    sockaddr_in from{};
    socklen_t length = sizeof(from);
    ssize_t n = recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0) continue;
    if (n == sizeof(kFlushMarker) && std::memcmp(buffer.data(), kFlushMarker, sizeof(kFlushMarker)) == 0) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++flushes_;
      }
      cv_.notify_all();
      continue;
    }
    Datagram d;
    d.source_port = ntohs(from.sin_port);
    d.bytes.assign(buffer.begin(), buffer.begin() + n);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      all_.push_back(std::move(d));
    }
    cv_.notify_all();
  }
}

std::vector<TestMicDriver::Datagram> TestMicDriver::Datagrams() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return all_;
}

std::vector<TestMicDriver::Datagram> TestMicDriver::Held() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::vector<Datagram>(all_.begin() + static_cast<std::ptrdiff_t>(held_from_), all_.end());
}

size_t TestMicDriver::datagram_count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return all_.size();
}

bool TestMicDriver::Flush(std::chrono::milliseconds limit) {
  uint64_t target = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    target = flushes_ + 1;
  }
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port_);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const ssize_t n = sendto(fd, kFlushMarker, sizeof(kFlushMarker), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
  close(fd);
  if (n != static_cast<ssize_t>(sizeof(kFlushMarker))) return false;
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, limit, [&] { return flushes_ >= target; });
}

bool TestMicDriver::WaitDatagrams(size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, limit, [&] { return all_.size() >= count; });
}

}  // namespace testpeer
