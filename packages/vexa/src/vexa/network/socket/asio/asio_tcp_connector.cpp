#include "vexa/network/socket/asio/asio_tcp_connector.h"

#include <asio/post.hpp>

#include "kvlog/log_fmt.h"
#include "vexa/network/socket/asio/asio_tcp_socket.h"
#include "vexa/network/socket/asio/local_bind.h"

namespace vexa {

namespace {
constexpr int kKeepAliveIdle = 60;
constexpr int kKeepAliveInterval = 60;
constexpr int kKeepAliveCount = 100;

void CloseQuietly(TcpStream& socket) {
  std::error_code ignored;
  socket.cancel(ignored);
  socket.close(ignored);
}

// A message whose last segment is short must not wait for the peer's delayed
// acknowledgement; the bytes sent stay the same.
void SetNoDelay(TcpStream& socket) {
  std::error_code ec;
  socket.set_option(asio::ip::tcp::no_delay(true), ec);
  if (ec) KVLOGE("VEXA", "Error when setsockopt");
}
}  // namespace

AsioTcpConnector::AsioTcpConnector(asio::io_context& io) : io_(io) {}

AsioTcpConnector::~AsioTcpConnector() {
  if (pending_) CloseQuietly(*pending_);
}

std::unique_ptr<TcpStream> AsioTcpConnector::CreateAndBindSocket(std::error_code& error) {
  auto socket = std::make_unique<TcpStream>(io_);
  socket->open(asio::ip::tcp::v4(), error);
  if (error) return nullptr;
  EnableKeepAlive(*socket, kKeepAliveIdle, kKeepAliveInterval, kKeepAliveCount);
  LocalBind plan;
  error = MakeLocalBind("", 0, plan);
  if (error) {
    KVLOGE("VEXA", "Fail to bind {}:{}, ec[{}]: {}", plan.text, plan.low, error.value(), error.message());
    CloseQuietly(*socket);
    return nullptr;
  }
  for (uint32_t p = plan.low; p <= plan.high; ++p) {
    KVLOGI("VEXA", "Try bind {}:{}", plan.text, p);
    socket->bind(asio::ip::tcp::endpoint(plan.address, static_cast<uint16_t>(p)), error);
    if (!error) return socket;
    KVLOGE("VEXA", "Fail to bind {}:{}, ec[{}]: {}", plan.text, p, error.value(), error.message());
  }
  CloseQuietly(*socket);
  return nullptr;
}

void AsioTcpConnector::AsyncConnect(const std::string& address, uint16_t port, ConnectCallback callback) {
  std::error_code ec;
  const auto ip = asio::ip::make_address(address, ec);
  if (ec) {
    // Reported on a later turn; not tied to this object's life.
    asio::post(io_, [callback = std::move(callback), ec] { callback(nullptr, ec); });
    return;
  }
  if (pending_) {
    CloseQuietly(*pending_);
    pending_.reset();
  }
  pending_ = CreateAndBindSocket(ec);
  if (!pending_) {
    asio::post(io_, [callback = std::move(callback), ec] { callback(nullptr, ec); });
    return;
  }
  remote_address_ = address;
  remote_port_ = port;
  TcpStream* attempt = pending_.get();
  attempt->async_connect(
      asio::ip::tcp::endpoint(ip, port),
      Guard([this, attempt, callback = std::move(callback)](const std::error_code& result) {
        const std::error_code ec = result;
        // A cancelled attempt may have been replaced by a newer one: take
        // only this attempt's socket.
        std::unique_ptr<TcpStream> socket;
        if (pending_.get() == attempt) socket = std::move(pending_);
        if (ec || !socket) {
          const std::error_code reported = ec ? ec : std::error_code(asio::error::operation_aborted);
          KVLOGE("VEXA", "Error({}) when AsyncConnect: {}", reported.value(), reported.message());
          if (socket) CloseQuietly(*socket);
          callback(nullptr, reported);
          return;
        }
        SetNoDelay(*socket);
        callback(std::make_unique<AsioTcpSocket>(std::move(*socket)), std::error_code());
      }));
}

std::unique_ptr<v1::ITcpSocket> AsioTcpConnector::Connect(const std::string& address, uint16_t port,
                                                          std::error_code& error) {
  const auto ip = asio::ip::make_address(address, error);
  if (error) return nullptr;
  auto socket = CreateAndBindSocket(error);
  if (!socket) return nullptr;
  remote_address_ = address;
  remote_port_ = port;
  socket->connect(asio::ip::tcp::endpoint(ip, port), error);
  if (error) {
    CloseQuietly(*socket);
    return nullptr;
  }
  SetNoDelay(*socket);
  return std::make_unique<AsioTcpSocket>(std::move(*socket));
}

void AsioTcpConnector::Cancel() {
  if (!pending_) return;
  CloseQuietly(*pending_);
  pending_.reset();
}

v1::ITcpConnector::Endpoint AsioTcpConnector::GetLocalEndpoint() const {
  if (!pending_) return {"", 0};
  std::error_code ec;
  const auto ep = pending_->local_endpoint(ec);
  if (ec) return {"0.0.0.0", 0};
  return {ep.address().to_string(), ep.port()};
}

v1::ITcpConnector::Endpoint AsioTcpConnector::GetRemoteEndpoint() const {
  if (!pending_) return {"", 0};
  return {remote_address_, remote_port_};
}

}  // namespace vexa
