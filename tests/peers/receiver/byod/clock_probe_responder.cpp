#include "receiver/clock_probe_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testpeer {
namespace {

uint64_t SteadyMs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

void PutBig(std::vector<uint8_t>& out, size_t at, uint64_t v) {
  for (size_t i = 0; i < 8; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * (7 - i)));
}

}  // namespace

struct ClockProbeResponder::Impl {
  Impl(const std::string& address, uint16_t port) : ip(address) {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
      close(fd);
      throw std::runtime_error("responder cannot bind " + address);
    }
    socklen_t length = sizeof(local);
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    bound = ntohs(local.sin_port);
    thread = std::thread([this] { Loop(); });
  }
  ~Impl() {
    stop = true;
    thread.join();
    close(fd);
  }

  uint64_t Now() const { return SteadyMs() + static_cast<uint64_t>(offset.load()); }

  std::vector<uint8_t> Answer(uint64_t t0, uint64_t t1) const {
    std::vector<uint8_t> out(24);
    PutBig(out, 0, t0);
    PutBig(out, 8, t1);
    PutBig(out, 16, Now());
    return out;
  }

  void Loop() {
    std::vector<uint8_t> buffer(2048);
    while (!stop) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 5) <= 0) continue;
      sockaddr_in from{};
      socklen_t length = sizeof(from);
      const ssize_t n = recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (n != 8) continue;
      {
        std::lock_guard<std::mutex> lock(mutex);
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof(text));
        last = {text, ntohs(from.sin_port)};
      }
      ++requests;
      if (silent) continue;
      const int64_t allowed = limit.load();
      if (allowed >= 0 && static_cast<int64_t>(answered_since_limit.load()) >= allowed) continue;
      const auto wait = std::chrono::milliseconds(delay_ms.load());
      if (wait.count() > 0) std::this_thread::sleep_for(wait);
      uint64_t t0 = 0;
      for (size_t i = 0; i < 8; ++i) t0 = (t0 << 8) | buffer[i];
      std::vector<uint8_t> out = Answer(t0, Now());
      const size_t size = next_size.exchange(0);
      if (size != 0) out.resize(size, 0);
      sendto(fd, out.data(), out.size(), 0, reinterpret_cast<const sockaddr*>(&from), sizeof(from));
      ++answered_since_limit;
      ++answers;
    }
  }

  std::string ip;
  int fd = -1;
  uint16_t bound = 0;
  std::atomic<int64_t> offset{0};
  std::atomic<int64_t> delay_ms{0};
  std::atomic<int64_t> limit{-1};
  std::atomic<uint64_t> answered_since_limit{0};
  std::atomic<bool> silent{false};
  std::atomic<size_t> next_size{0};
  std::atomic<size_t> requests{0};
  std::atomic<size_t> answers{0};
  std::atomic<bool> stop{false};
  mutable std::mutex mutex;
  std::pair<std::string, uint16_t> last;
  std::thread thread;
};

ClockProbeResponder::ClockProbeResponder(const std::string& ip, uint16_t port)
    : impl_(std::make_unique<Impl>(ip, port)) {}

ClockProbeResponder::~ClockProbeResponder() = default;

std::string ClockProbeResponder::Ip() const { return impl_->ip; }
uint16_t ClockProbeResponder::Port() const { return impl_->bound; }
void ClockProbeResponder::SetOffset(int64_t offsetMs) { impl_->offset = offsetMs; }
void ClockProbeResponder::SetDelay(std::chrono::milliseconds delay) { impl_->delay_ms = delay.count(); }
void ClockProbeResponder::SetAnswerLimit(int64_t n) {
  impl_->answered_since_limit = 0;
  impl_->limit = n;
}
void ClockProbeResponder::SetSilent(bool silent) { impl_->silent = silent; }
void ClockProbeResponder::SetNextAnswerSize(size_t size) { impl_->next_size = size; }
size_t ClockProbeResponder::Requests() const { return impl_->requests; }
size_t ClockProbeResponder::Answers() const { return impl_->answers; }

std::pair<std::string, uint16_t> ClockProbeResponder::LastRequester() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->last;
}

void ClockProbeResponder::SendTo(const std::vector<uint8_t>& bytes, const std::string& ip, uint16_t port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  if (inet_pton(AF_INET, ip.c_str(), &to.sin_addr) != 1) return;
  sendto(impl_->fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

std::vector<uint8_t> ClockProbeResponder::MakeAnswer(uint64_t t0) const { return impl_->Answer(t0, impl_->Now()); }

}  // namespace testpeer
