// Helpers of the socket tests: an executor whose Io thread runs the cases,
// descriptor lookup and option reads, port holders and a silent peer.
#pragma once

// A standard header before asio's: asio 1.22 decides on aligned_alloc from a
// libstdc++ macro, and every translation unit must decide the same way.
#include <cstddef>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "vexa/executor/executor.h"

namespace socket_test {

// Range set for the binary; usable ports are kLow + 4 .. kHigh.
constexpr uint16_t kLow = 21700;
constexpr uint16_t kHigh = 21759;
constexpr uint16_t kFirstUsable = kLow + 4;

using Endpoint = std::pair<std::string, uint16_t>;

// Runs the cases' code on an executor's Io thread.
class IoFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs f on Io and waits.
  void OnIo(const std::function<void()>& f);
  asio::io_context& Io();

  std::unique_ptr<vexa::v1::Executor> executor_;
};

// Own log lines containing text, counted from a mark.
class LogMark {
 public:
  LogMark();
  std::vector<std::string> Lines(const std::string& text) const;
  size_t Count(const std::string& text) const { return Lines(text).size(); }

 private:
  size_t start_;
};

// Descriptor of this process whose local (and, when given, peer) address match.
int FindFd(const Endpoint& local, const Endpoint& peer = {"", 0}, int type = 0);
int GetIntOption(int fd, int level, int name);
// SO_LINGER 0: the close resets the connection and leaves no TIME_WAIT on
// the range's ports.
void AbortOnClose(int fd);
// Ephemeral local ports for cases that do not test the range.
void UseSystemPorts();

// Listening TCP sockets (0.0.0.0) and bound UDP sockets holding ports.
class PortHolder {
 public:
  PortHolder();
  ~PortHolder();
  void HoldTcp(uint16_t port);
  void HoldUdp(uint16_t port);
  void ReleaseTcp(uint16_t port);

 private:
  asio::io_context io_;
  std::vector<std::unique_ptr<asio::ip::tcp::acceptor>> tcp_;
  std::vector<std::unique_ptr<asio::ip::udp::socket>> udp_;
};

// A listener with backlog 0 that never accepts and already holds one
// waiting connection: further connects to it stay pending.
class SilentPeer {
 public:
  SilentPeer();
  ~SilentPeer();
  uint16_t port() const { return port_; }

 private:
  int listener_ = -1;
  std::vector<int> fillers_;
  uint16_t port_ = 0;
};

// A port on 127.0.0.1 with nothing listening.
uint16_t RefusedPort();

bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Values reported by callbacks on Io, read by the test thread.
template <typename T>
class Records {
 public:
  void Add(T value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.push_back(std::move(value));
  }
  std::vector<T> Get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_;
  }
  size_t Size() const { return Get().size(); }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.clear();
  }
  bool WaitSize(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
    return WaitFor([&] { return Size() >= n; }, limit);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<T> values_;
};

// Equal codes, or both cleared (whatever their category).
inline bool SameCode(const std::error_code& a, const std::error_code& b) { return (!a && !b) || a == b; }

struct Outcome {
  bool has_socket = false;
  std::error_code ec;
};

}  // namespace socket_test
