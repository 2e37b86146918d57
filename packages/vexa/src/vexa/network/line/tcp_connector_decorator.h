// Adds a connect time-out to any TCP connector: the callback gets either the
// connector's outcome or, when the time-out comes first, an empty pointer and
// timed_out. Constructed on an executor's Io thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include <asio/steady_timer.hpp>

#include "vexa/executor/life.h"
#include "vexa/network/socket/i_tcp_connector.h"

namespace vexa {

class TcpConnectorDecorator : private v1::Life {
 public:
  explicit TcpConnectorDecorator(std::shared_ptr<v1::ITcpConnector> connector);
  ~TcpConnectorDecorator() override;

  void AsyncConnect(const std::string& address, uint16_t port, v1::ITcpConnector::ConnectCallback callback,
                    std::chrono::nanoseconds timeout);
  std::pair<std::string, uint16_t> GetLocalEndpoint() const;
  std::pair<std::string, uint16_t> GetRemoteEndpoint() const;

 private:
  std::shared_ptr<v1::ITcpConnector> connector_;
  asio::steady_timer timer_;
};

}  // namespace vexa
