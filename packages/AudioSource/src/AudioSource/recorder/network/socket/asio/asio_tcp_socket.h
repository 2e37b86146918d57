#pragma once

#include <asio/ip/tcp.hpp>

#include "AudioSource/recorder/network/socket/i_tcp_socket.h"
#include "AudioSource/recorder/network/socket/life.h"

namespace audiosource {

class AsioTcpSocket : public ITcpSocket, public Life {
 public:
  explicit AsioTcpSocket(asio::ip::tcp::socket socket);
  ~AsioTcpSocket() override;

  TcpEndpoint GetLocalEndpoint() const override;
  TcpEndpoint GetRemoteEndpoint() const override;
  std::error_code Receive(std::vector<uint8_t>& buffer, size_t& count) override;
  void AsyncReceive(std::shared_ptr<std::vector<uint8_t>> buffer, size_t count, ReceiveCallback callback) override;
  void AsyncReceiveSome(std::shared_ptr<std::vector<uint8_t>> buffer, ReceiveCallback callback) override;
  std::error_code Send(const std::vector<uint8_t>& data) override;
  void AsyncSend(std::shared_ptr<std::vector<uint8_t>> data, SendCallback callback) override;
  void Cancel() override;

 private:
  asio::ip::tcp::socket socket_;
  mutable std::string remote_address_;
  mutable uint16_t remote_port_ = 0;
};

}  // namespace audiosource
