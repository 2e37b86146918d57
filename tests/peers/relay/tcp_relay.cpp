#include "relay/tcp_relay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace test_relay {

namespace {

constexpr size_t kChunk = 64 * 1024;
// Reading from a side stops while this much waits to be written to the other.
constexpr size_t kBacklog = 1 << 20;

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

void Reset(int fd) {
  if (fd < 0) return;
  linger lg{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof(lg));
  close(fd);
}

void Close(int fd) {
  if (fd >= 0) close(fd);
}

sockaddr_in MakeAddress(const std::string& ip, uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1) throw std::runtime_error("bad address " + ip);
  return address;
}

}  // namespace

struct TcpRelay::Impl {
  struct Pair {
    int client = -1;
    int target = -1;
    std::vector<uint8_t> to_target;
    std::vector<uint8_t> to_client;
    // Reset client only: the target side is drained until it closes.
    bool draining = false;
  };

  Impl(const std::string& ip, uint16_t port, uint16_t listenPort) : target(MakeAddress(ip, port)) {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) throw std::runtime_error("socket");
    int one = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address = MakeAddress("127.0.0.1", listenPort);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener, 8) != 0) {
      close(listener);
      throw std::runtime_error(std::string("relay cannot listen: ") + std::strerror(errno));
    }
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    SetNonBlocking(listener);
    thread = std::thread([this] { Loop(); });
  }

  ~Impl() {
    stop = true;
    thread.join();
    for (auto& pair : pairs) {
      Close(pair.client);
      Close(pair.target);
    }
    close(listener);
  }

  void Accept() {
    for (;;) {
      int fd = accept(listener, nullptr, nullptr);
      if (fd < 0) return;
      int up = socket(AF_INET, SOCK_STREAM, 0);
      if (up < 0 || connect(up, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0) {
        Close(up);
        Reset(fd);
        continue;
      }
      int one = 1;
      setsockopt(up, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
      SetNonBlocking(fd);
      SetNonBlocking(up);
      Pair pair;
      pair.client = fd;
      pair.target = up;
      pairs.push_back(std::move(pair));
      ++accepted;
    }
  }

  // Caller holds the mutex.
  void ApplyCut(Mode cut) {
    for (auto& pair : pairs) {
      if (pair.draining) continue;
      switch (cut) {
        case Mode::kClose:
          Close(pair.client);
          Close(pair.target);
          pair.client = pair.target = -1;
          break;
        case Mode::kResetBoth:
          Reset(pair.client);
          Reset(pair.target);
          pair.client = pair.target = -1;
          break;
        case Mode::kResetClient:
          Reset(pair.client);
          pair.client = -1;
          pair.draining = true;
          pair.to_target.clear();
          pair.to_client.clear();
          break;
        default:
          break;
      }
    }
    last_cut = std::chrono::steady_clock::now();
    mode = Mode::kForward;
  }

  // Caller holds the mutex. Switches the mode; one-shot modes act at once.
  void Apply(Mode next) {
    if (next == Mode::kForward || next == Mode::kSwallow) {
      mode = next;
      return;
    }
    ApplyCut(next);
  }

  static bool Flush(int fd, std::vector<uint8_t>& buffer, uint64_t* counter) {
    while (!buffer.empty()) {
      const ssize_t n = send(fd, buffer.data(), buffer.size(), MSG_NOSIGNAL);
      if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
      if (counter != nullptr) *counter += static_cast<uint64_t>(n);
      buffer.erase(buffer.begin(), buffer.begin() + n);
    }
    return true;
  }

  void Loop() {
    std::vector<uint8_t> chunk(kChunk);
    while (!stop) {
      std::vector<pollfd> fds;
      size_t polled = 0;
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (pending_cut) {
          Apply(*pending_cut);
          pending_cut.reset();
        }
        pairs.remove_if([](const Pair& pair) { return pair.client < 0 && pair.target < 0; });
        fds.push_back({listener, POLLIN, 0});
        for (auto& pair : pairs) {
          short client_events = pair.to_target.size() < kBacklog ? POLLIN : 0;
          if (!pair.to_client.empty()) client_events |= POLLOUT;
          short target_events = pair.to_client.size() < kBacklog ? POLLIN : 0;
          if (!pair.to_target.empty()) target_events |= POLLOUT;
          fds.push_back({pair.client, client_events, 0});
          fds.push_back({pair.target, target_events, 0});
        }
        polled = pairs.size();
      }
      poll(fds.data(), fds.size(), 5);
      std::lock_guard<std::mutex> lock(mutex);
      auto it = pairs.begin();
      for (size_t k = 0; k < polled && it != pairs.end(); ++k, ++it) {
        Serve(*it, fds[1 + 2 * k].revents, fds[2 + 2 * k].revents, chunk);
      }
      if (fds[0].revents & POLLIN) Accept();
    }
  }

  // Caller holds the mutex.
  void Serve(Pair& pair, short clientEvents, short targetEvents, std::vector<uint8_t>& chunk) {
    if (pair.client >= 0 && (clientEvents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t n = recv(pair.client, chunk.data(), chunk.size(), 0);
      if (n > 0) {
        size_t take = static_cast<size_t>(n);
        bool cut = false;
        if (threshold && client_bytes + take >= *threshold) {
          take = static_cast<size_t>(*threshold - client_bytes);
          cut = true;
        }
        client_bytes += take;
        if (mode == Mode::kForward) {
          pair.to_target.insert(pair.to_target.end(), chunk.begin(), chunk.begin() + static_cast<long>(take));
          if (recording) {
            recorded_to_target.insert(recorded_to_target.end(), chunk.begin(),
                                      chunk.begin() + static_cast<long>(take));
          }
        }
        if (cut) {
          threshold.reset();
          Apply(threshold_mode);
          return;
        }
      } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        // One side went away: close the other in the same way.
        if (n == 0) {
          Close(pair.client);
          Close(pair.target);
        } else {
          Close(pair.client);
          Reset(pair.target);
        }
        pair.client = pair.target = -1;
        return;
      }
    }
    if (pair.target >= 0 && (targetEvents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t n = recv(pair.target, chunk.data(), chunk.size(), 0);
      if (n > 0) {
        target_bytes += static_cast<uint64_t>(n);
        if (mode == Mode::kForward && !pair.draining) {
          pair.to_client.insert(pair.to_client.end(), chunk.begin(), chunk.begin() + n);
          if (recording) recorded_to_client.insert(recorded_to_client.end(), chunk.begin(), chunk.begin() + n);
        }
      } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        Close(pair.target);
        if (pair.client >= 0) {
          if (n == 0) {
            Close(pair.client);
          } else {
            Reset(pair.client);
          }
        }
        pair.client = pair.target = -1;
        return;
      }
    }
    if (pair.target >= 0 && !pair.to_target.empty() && !Flush(pair.target, pair.to_target, &forwarded)) {
      pair.to_target.clear();
    }
    if (pair.client >= 0 && !pair.to_client.empty() && !Flush(pair.client, pair.to_client, nullptr)) {
      pair.to_client.clear();
    }
  }

  const sockaddr_in target;
  int listener = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop{false};
  mutable std::mutex mutex;
  std::list<Pair> pairs;
  Mode mode = Mode::kForward;
  std::unique_ptr<Mode> pending_cut;
  std::unique_ptr<uint64_t> threshold;
  Mode threshold_mode = Mode::kForward;
  uint64_t client_bytes = 0;
  uint64_t target_bytes = 0;
  uint64_t forwarded = 0;
  size_t accepted = 0;
  std::chrono::steady_clock::time_point last_cut{};
  bool recording = false;
  std::vector<uint8_t> recorded_to_target;
  std::vector<uint8_t> recorded_to_client;
  std::thread thread;
};

TcpRelay::TcpRelay(const std::string& targetIp, uint16_t targetPort, uint16_t listenPort)
    : impl_(std::make_unique<Impl>(targetIp, targetPort, listenPort)) {}

TcpRelay::~TcpRelay() = default;

uint16_t TcpRelay::Port() const { return impl_->port_; }

void TcpRelay::SetMode(Mode mode) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (mode == Mode::kForward || mode == Mode::kSwallow) {
    impl_->mode = mode;
    return;
  }
  // Acted on by the relay's thread at its next turn.
  impl_->pending_cut = std::make_unique<Mode>(mode);
}

void TcpRelay::SetModeAfter(uint64_t clientBytes, Mode mode) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->threshold = std::make_unique<uint64_t>(impl_->client_bytes + clientBytes);
  impl_->threshold_mode = mode;
}

uint64_t TcpRelay::ClientBytes() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->client_bytes;
}

uint64_t TcpRelay::TargetBytes() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->target_bytes;
}

uint64_t TcpRelay::ForwardedToTarget() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->forwarded;
}

size_t TcpRelay::Accepted() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->accepted;
}

std::chrono::steady_clock::time_point TcpRelay::LastCut() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->last_cut;
}

void TcpRelay::SetRecording(bool on) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->recording = on;
}

void TcpRelay::ClearRecorded() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->recorded_to_target.clear();
  impl_->recorded_to_client.clear();
}

std::vector<uint8_t> TcpRelay::Recorded(Direction direction) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return direction == Direction::kToTarget ? impl_->recorded_to_target : impl_->recorded_to_client;
}

}  // namespace test_relay
