#include "AudioSource/recorder/network/socket/asio/asio_tcp_connector.h"

#include <asio/post.hpp>

#include "AudioSource/log_tag.h"
#include "AudioSource/recorder/network/socket/asio/asio_tcp_socket.h"
#include "AudioSource/recorder/network/socket/asio/socket_option.h"
#include "kvlog/log_fmt.h"

namespace audiosource {

namespace {
constexpr int kKeepIdleS = 60;
constexpr int kKeepIntervalS = 60;
constexpr int kKeepCount = 100;
}  // namespace

AsioTcpConnector::AsioTcpConnector(asio::io_context& loop) : loop_(loop) {}

AsioTcpConnector::~AsioTcpConnector() {
  if (pending_) {
    std::error_code ec;
    pending_->close(ec);
  }
}

std::unique_ptr<asio::ip::tcp::socket> AsioTcpConnector::CreateSocket(std::error_code& ec) {
  auto socket = std::make_unique<asio::ip::tcp::socket>(loop_);
  socket->open(asio::ip::tcp::v4(), ec);
  if (ec) return nullptr;
  EnableKeepAlive(*socket, kKeepIdleS, kKeepIntervalS, kKeepCount);
  socket->bind(asio::ip::tcp::endpoint(asio::ip::address_v4::any(), 0), ec);
  if (ec) {
    std::error_code ignored;
    socket->close(ignored);
    return nullptr;
  }
  return socket;
}

std::unique_ptr<ITcpSocket> AsioTcpConnector::Connect(const std::string& address, uint16_t port, std::error_code& ec) {
  ec.clear();
  auto addr = asio::ip::make_address(address, ec);
  if (ec) return nullptr;
  auto socket = CreateSocket(ec);
  if (!socket) return nullptr;
  remote_address_ = address;
  remote_port_ = port;
  socket->connect(asio::ip::tcp::endpoint(addr, port), ec);
  if (ec) {
    std::error_code ignored;
    socket->close(ignored);
    return nullptr;
  }
  return std::make_unique<AsioTcpSocket>(std::move(*socket));
}

void AsioTcpConnector::AsyncConnect(const std::string& address, uint16_t port, ConnectCallback callback) {
  std::error_code ec;
  auto addr = asio::ip::make_address(address, ec);
  if (ec) {
    asio::post(loop_, [callback = std::move(callback), ec]() { callback(nullptr, ec); });
    return;
  }
  if (pending_) {
    std::error_code ignored;
    pending_->close(ignored);
    pending_.reset();
  }
  auto socket = CreateSocket(ec);
  if (!socket) {
    asio::post(loop_, [callback = std::move(callback), ec]() { callback(nullptr, ec); });
    return;
  }
  pending_ = std::move(socket);
  remote_address_ = address;
  remote_port_ = port;
  auto* attempt = pending_.get();
  attempt->async_connect(asio::ip::tcp::endpoint(addr, port),
                         Guard([this, attempt, callback = std::move(callback)](std::error_code result) {
                           // Take only this attempt's socket; a newer attempt keeps its own.
                           std::unique_ptr<asio::ip::tcp::socket> socket;
                           if (pending_.get() == attempt) socket = std::move(pending_);
                           if (result || !socket) {
                             if (!result) result = asio::error::operation_aborted;
                             KVLOGE(kLogTag, "Error({}) when AsyncConnect: {}", result.value(), result.message());
                             callback(nullptr, result);
                             if (socket) {
                               std::error_code ignored;
                               socket->close(ignored);
                             }
                             return;
                           }
                           callback(std::make_unique<AsioTcpSocket>(std::move(*socket)), std::error_code());
                         }));
}

void AsioTcpConnector::Cancel() {
  if (!pending_) return;
  std::error_code ignored;
  pending_->cancel(ignored);
  pending_->close(ignored);
  pending_.reset();
}

TcpEndpoint AsioTcpConnector::GetLocalEndpoint() const {
  if (!pending_) return {"", 0};
  std::error_code ec;
  auto ep = pending_->local_endpoint(ec);
  if (ec) return {"0.0.0.0", 0};
  return {ep.address().to_string(), ep.port()};
}

TcpEndpoint AsioTcpConnector::GetRemoteEndpoint() const {
  if (!pending_) return {"", 0};
  return {remote_address_, remote_port_};
}

}  // namespace audiosource
