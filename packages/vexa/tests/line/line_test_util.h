// Two executors in one process: "Vexa" (client side) and "Panel" (server
// side), with the lines of a case destroyed on their Io threads.
#pragma once

#include <cstddef>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ip/udp.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../socket/socket_test_util.h"
#include "vexa/executor/executor.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/line/line_factory.h"
#include "vexa/network/line/tcp_line.h"
#include "vexa/network/line/udp_line.h"

namespace line_test {

using socket_test::Endpoint;
using socket_test::LogMark;
using socket_test::Records;
using socket_test::WaitFor;
using Bytes = std::vector<uint8_t>;

// Range of this binary; usable ports are kLow + 4 .. kHigh.
constexpr uint16_t kLow = 23400;
constexpr uint16_t kHigh = 23459;
constexpr uint16_t kFirstUsable = kLow + 4;

inline std::shared_ptr<Bytes> Block(const std::string& text) {
  return std::make_shared<Bytes>(text.begin(), text.end());
}
inline std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// First port of the range a listener with address reuse can take now (ports
// of earlier cases may still be in TIME_WAIT).
uint16_t FirstFreeTcpPort();

// Listeners with address reuse on every port of the range.
class RangeHolder {
 public:
  RangeHolder();

 private:
  asio::io_context io_;
  std::vector<std::unique_ptr<asio::ip::tcp::acceptor>> held_;
};

class TwoExecutors : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void OnIo(vexa::v1::Executor& e, const std::function<void()>& f) { e.Io("test", f); }
  void OnCore(vexa::v1::Executor& e, const std::function<void()>& f) { e.Exec("test", f); }
  // Destroys a line on the executor's Io thread.
  void Drop(vexa::v1::Executor& e, std::unique_ptr<vexa::v1::ILine>& line);

  // A connected client (Vexa) / server (Panel) pair made by the factory.
  void Connect(bool noDelay = true);

  std::unique_ptr<vexa::v1::Executor> vexa_;
  std::unique_ptr<vexa::v1::Executor> panel_;
  std::unique_ptr<vexa::v1::ILine> client_;
  std::unique_ptr<vexa::v1::ILine> server_;
};

// Reads on a line until stopped; every read is recorded (on Io).
struct Reader {
  struct Read {
    std::error_code ec;
    uint8_t stream = 0;
    Bytes bytes;
  };
  // Arms the next read after each non-error read.
  void Start(vexa::v1::ILine* line);
  Bytes All() const;

  // Shared with the armed read, which may outlive the reader.
  std::shared_ptr<Records<Read>> reads = std::make_shared<Records<Read>>();
};

// A plain asio UDP socket on its own thread-less io context.
class UdpPeer {
 public:
  explicit UdpPeer(const std::string& ip);
  uint16_t port() const;
  void SendTo(const Bytes& data, uint16_t port);
  // Waits up to limit for one datagram; false on time-out.
  bool Receive(Bytes& out, std::chrono::milliseconds limit = std::chrono::seconds(5));

 private:
  asio::io_context io_;
  asio::ip::udp::socket socket_;
};

}  // namespace line_test
