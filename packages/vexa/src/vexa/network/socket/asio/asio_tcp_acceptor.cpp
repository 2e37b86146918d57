#include "vexa/network/socket/asio/asio_tcp_acceptor.h"

#include <asio/steady_timer.hpp>

#include <chrono>

#include "kvlog/log_fmt.h"
#include "vexa/network/socket/asio/asio_tcp_socket.h"
#include "vexa/network/socket/asio/local_bind.h"
#include "vexa/network/socket/asio/socket_option.h"

namespace vexa {

namespace {
constexpr int kBacklog = 128;
constexpr std::chrono::milliseconds kAcceptRetryDelay{100};
}  // namespace

AsioTcpAcceptor::AsioTcpAcceptor(asio::io_context& io, bool reuseAddress, bool noDelay)
    : io_(io), acceptor_(io), reuse_address_(reuseAddress), no_delay_(noDelay) {
  acceptor_.open(asio::ip::tcp::v4());
  if (reuse_address_) acceptor_.set_option(asio::socket_base::reuse_address(true));
}

AsioTcpAcceptor::~AsioTcpAcceptor() {
  std::error_code ignored;
  acceptor_.close(ignored);
}

std::error_code AsioTcpAcceptor::Reopen() {
  std::error_code ec;
  acceptor_.close(ec);
  acceptor_.open(asio::ip::tcp::v4(), ec);
  if (!ec && reuse_address_) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
  return ec;
}

std::error_code AsioTcpAcceptor::DoListen(const asio::ip::address& address, uint16_t port) {
  std::error_code ec;
  acceptor_.bind(asio::ip::tcp::endpoint(address, port), ec);
  if (ec) return ec;
  acceptor_.listen(kBacklog, ec);
  if (ec) {
    // Bound but not listening: start over unbound so the next port can bind.
    Reopen();
    return ec;
  }
  const auto local = GetLocalEndpoint();
  KVLOGI("VEXA", "Listen at {}:{}", local.first, local.second);
  return {};
}

std::error_code AsioTcpAcceptor::Listen(const std::string& address, uint16_t port) {
  LocalBind plan;
  std::error_code ec = MakeLocalBind(address, port, plan);
  if (ec) {
    KVLOGE("VEXA", "Error when listen at {}: {}", plan.low, ec.message());
    return ec;
  }
  for (uint32_t p = plan.low; p <= plan.high; ++p) {
    ec = DoListen(plan.address, static_cast<uint16_t>(p));
    if (!ec) return ec;
    KVLOGE("VEXA", "Error when listen at {}: {}", p, ec.message());
  }
  KVLOGE("VEXA", "No available port, fail to listen");
  return ec;
}

std::unique_ptr<v1::ITcpSocket> AsioTcpAcceptor::Accept(std::error_code& error) {
  TcpStream socket(io_);
  acceptor_.accept(socket, error);
  if (error) return nullptr;
  if (no_delay_) EnableNoDelay(socket, true);
  return std::make_unique<AsioTcpSocket>(std::move(socket));
}

void AsioTcpAcceptor::AsyncAccept(AcceptCallback callback) {
  auto socket = std::make_shared<TcpStream>(io_);
  auto& target = *socket;
  acceptor_.async_accept(target, Guard([this, callback = std::move(callback),
                                        socket = std::move(socket)](const std::error_code& result) {
                           const std::error_code ec = result;
                           if (ec == asio::error::try_again) {
                             auto timer = std::make_shared<asio::steady_timer>(io_, kAcceptRetryDelay);
                             auto& t = *timer;
                             t.async_wait(Guard([this, timer, callback](const std::error_code& waited) {
                               if (waited) {
                                 KVLOGI("VEXA", "Error({}) when timer async wait: {}", waited.value(),
                                        waited.message());
                                 return;
                               }
                               AsyncAccept(callback);
                             }));
                             return;
                           }
                           if (ec) {
                             KVLOGE("VEXA", "Error({}) when async_accept: {}", ec.value(), ec.message());
                             callback(nullptr, ec);
                             return;
                           }
                           if (no_delay_) EnableNoDelay(*socket, true);
                           callback(std::make_unique<AsioTcpSocket>(std::move(*socket)), std::error_code());
                         }));
}

void AsioTcpAcceptor::Cancel() {
  std::error_code ignored;
  acceptor_.cancel(ignored);
}

v1::ITcpAcceptor::Endpoint AsioTcpAcceptor::GetLocalEndpoint() const {
  std::error_code ec;
  const auto ep = acceptor_.local_endpoint(ec);
  if (ec) return {"0.0.0.0", 0};
  return {ep.address().to_string(), ep.port()};
}

v1::ITcpAcceptor::Endpoint AsioTcpAcceptor::GetRemoteEndpoint() const { return {"", 0}; }

}  // namespace vexa
