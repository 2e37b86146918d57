#include "AudioSource/recorder/network/socket/asio/asio_tcp_socket.h"

#include <asio/read.hpp>
#include <asio/write.hpp>

#include "AudioSource/log_tag.h"
#include "AudioSource/recorder/network/socket/asio/socket_option.h"
#include "kvlog/log_fmt.h"

namespace audiosource {

namespace {
constexpr int kDscp = 40;

TcpEndpoint ToEndpoint(const asio::ip::tcp::endpoint& ep) { return {ep.address().to_string(), ep.port()}; }
}  // namespace

AsioTcpSocket::AsioTcpSocket(asio::ip::tcp::socket socket) : socket_(std::move(socket)) { EnableDscp(socket_, kDscp); }

AsioTcpSocket::~AsioTcpSocket() {
  KVLOGI(kLogTag, "close tcp socket");
  std::error_code ec;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
  socket_.close(ec);
}

TcpEndpoint AsioTcpSocket::GetLocalEndpoint() const {
  std::error_code ec;
  auto ep = socket_.local_endpoint(ec);
  if (ec) return {"0.0.0.0", 0};
  return ToEndpoint(ep);
}

TcpEndpoint AsioTcpSocket::GetRemoteEndpoint() const {
  if (!remote_address_.empty() && remote_port_ != 0) return {remote_address_, remote_port_};
  std::error_code ec;
  auto ep = socket_.remote_endpoint(ec);
  TcpEndpoint result = ec ? TcpEndpoint{"0.0.0.0", 0} : ToEndpoint(ep);
  remote_address_ = result.first;
  remote_port_ = result.second;
  return result;
}

std::error_code AsioTcpSocket::Receive(std::vector<uint8_t>& buffer, size_t& count) {
  std::error_code ec;
  count = socket_.read_some(asio::buffer(buffer), ec);
  return ec;
}

void AsioTcpSocket::AsyncReceive(std::shared_ptr<std::vector<uint8_t>> buffer, size_t count, ReceiveCallback callback) {
  auto* data = buffer->data();
  const size_t n = std::min(count, buffer->size());
  auto done = Guard([buffer, callback = std::move(callback)](std::error_code ec, size_t got) { callback(ec, got); });
  asio::async_read(socket_, asio::buffer(data, n), std::move(done));
}

void AsioTcpSocket::AsyncReceiveSome(std::shared_ptr<std::vector<uint8_t>> buffer, ReceiveCallback callback) {
  auto* data = buffer->data();
  const size_t n = buffer->size();
  auto done = Guard([buffer, callback = std::move(callback)](std::error_code ec, size_t got) { callback(ec, got); });
  socket_.async_read_some(asio::buffer(data, n), std::move(done));
}

std::error_code AsioTcpSocket::Send(const std::vector<uint8_t>& data) {
  std::error_code ec;
  asio::write(socket_, asio::buffer(data), ec);
  return ec;
}

void AsioTcpSocket::AsyncSend(std::shared_ptr<std::vector<uint8_t>> data, SendCallback callback) {
  auto buf = asio::buffer(*data);
  auto done = Guard([data, callback = std::move(callback)](std::error_code ec, size_t) { callback(ec); });
  asio::async_write(socket_, buf, std::move(done));
}

void AsioTcpSocket::Cancel() {
  std::error_code ec;
  socket_.cancel(ec);
}

}  // namespace audiosource
