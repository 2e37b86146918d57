#include "vexa/network/socket/asio/asio_tcp_socket.h"

#include <asio/read.hpp>
#include <asio/write.hpp>

#include "kvlog/log_fmt.h"

namespace vexa {

namespace {
constexpr int kTcpDscp = 40;
}  // namespace

AsioTcpSocket::AsioTcpSocket(TcpStream&& stream) : stream_(std::move(stream)) { EnableDscp(stream_, kTcpDscp); }

AsioTcpSocket::~AsioTcpSocket() {
  KVLOGI("VEXA", "close tcp socket");
  std::error_code ignored;
  stream_.shutdown(asio::socket_base::shutdown_both, ignored);
  stream_.close(ignored);
}

v1::ITcpSocket::Endpoint AsioTcpSocket::GetLocalEndpoint() const {
  std::error_code ec;
  const auto ep = stream_.local_endpoint(ec);
  if (ec) return {"0.0.0.0", 0};
  return {ep.address().to_string(), ep.port()};
}

v1::ITcpSocket::Endpoint AsioTcpSocket::GetRemoteEndpoint() const {
  if (remote_address_.empty() || remote_port_ == 0) {
    std::error_code ec;
    const auto ep = stream_.remote_endpoint(ec);
    if (ec) {
      remote_address_ = "0.0.0.0";
      remote_port_ = 0;
    } else {
      remote_address_ = ep.address().to_string();
      remote_port_ = ep.port();
    }
  }
  return {remote_address_, remote_port_};
}

std::error_code AsioTcpSocket::Receive(std::vector<uint8_t>& buffer, size_t& received) {
  std::error_code ec;
  received = stream_.read_some(asio::buffer(buffer), ec);
  return ec;
}

void AsioTcpSocket::AsyncReceive(std::shared_ptr<std::vector<uint8_t>> buffer, size_t count,
                                 ReceiveCallback callback) {
  auto& room = *buffer;
  asio::async_read(stream_, asio::buffer(room), asio::transfer_exactly(count),
                   Guard([buffer = std::move(buffer), callback = std::move(callback)](const std::error_code& ec,
                                                                                      size_t n) { callback(ec, n); }));
}

void AsioTcpSocket::AsyncReceiveSome(std::shared_ptr<std::vector<uint8_t>> buffer, ReceiveCallback callback) {
  auto& room = *buffer;
  stream_.async_read_some(asio::buffer(room),
                          Guard([buffer = std::move(buffer), callback = std::move(callback)](
                                    const std::error_code& ec, size_t n) { callback(ec, n); }));
}

std::error_code AsioTcpSocket::Send(const std::vector<uint8_t>& data) {
  std::error_code ec;
  asio::write(stream_, asio::buffer(data), ec);
  return ec;
}

void AsioTcpSocket::AsyncSend(std::shared_ptr<std::vector<uint8_t>> data, SendCallback callback) {
  const auto& bytes = *data;
  asio::async_write(stream_, asio::buffer(bytes),
                    Guard([data = std::move(data), callback = std::move(callback)](const std::error_code& ec,
                                                                                   size_t) { callback(ec); }));
}

void AsioTcpSocket::AsyncSendGathered(std::vector<std::shared_ptr<std::vector<uint8_t>>> blocks,
                                      SendCallback callback) {
  std::vector<asio::const_buffer> buffers;
  buffers.reserve(blocks.size());
  for (const auto& block : blocks) {
    if (block && !block->empty()) buffers.emplace_back(block->data(), block->size());
  }
  // The buffers are copied into the operation; the blocks live in the handler.
  asio::async_write(stream_, buffers,
                    Guard([blocks = std::move(blocks), callback = std::move(callback)](const std::error_code& ec,
                                                                                     size_t) { callback(ec); }));
}

void AsioTcpSocket::Cancel() {
  std::error_code ignored;
  stream_.cancel(ignored);
}

}  // namespace vexa
