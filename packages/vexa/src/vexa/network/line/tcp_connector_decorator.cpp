#include "vexa/network/line/tcp_connector_decorator.h"

#include <asio/error.hpp>

#include "vexa/executor/executor.h"

namespace vexa {

TcpConnectorDecorator::TcpConnectorDecorator(std::shared_ptr<v1::ITcpConnector> connector)
    : connector_(std::move(connector)), timer_(v1::Executor::GetIoContext()) {}

TcpConnectorDecorator::~TcpConnectorDecorator() = default;

void TcpConnectorDecorator::AsyncConnect(const std::string& address, uint16_t port,
                                         v1::ITcpConnector::ConnectCallback callback,
                                         std::chrono::nanoseconds timeout) {
  using Clock = asio::steady_timer::clock_type;
  const auto now = Clock::now();
  Clock::time_point deadline;
  if (timeout.count() >= 0) {
    deadline = timeout > Clock::time_point::max() - now ? Clock::time_point::max() : now + timeout;
  } else {
    deadline = timeout < Clock::time_point::min() - now ? Clock::time_point::min() : now + timeout;
  }
  timer_.expires_at(deadline);
  timer_.async_wait(Guard([this, callback](const std::error_code& ec) {
    if (ec) return;
    connector_->Cancel();
    callback(nullptr, std::error_code(asio::error::timed_out));
  }));
  connector_->AsyncConnect(
      address, port,
      Guard([this, callback](std::unique_ptr<v1::ITcpSocket> socket, const std::error_code& ec) {
        // A removed wait means the time-out has not been reported.
        if (timer_.cancel() > 0) {
          callback(std::move(socket), ec);
          return;
        }
        socket.reset();
      }));
}

std::pair<std::string, uint16_t> TcpConnectorDecorator::GetLocalEndpoint() const {
  return connector_->GetLocalEndpoint();
}

std::pair<std::string, uint16_t> TcpConnectorDecorator::GetRemoteEndpoint() const {
  return connector_->GetRemoteEndpoint();
}

}  // namespace vexa
