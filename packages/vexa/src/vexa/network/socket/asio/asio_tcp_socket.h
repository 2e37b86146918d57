// A connected TCP stream over asio, made by the asio acceptor and connector.
#pragma once

#include <string>

#include "vexa/executor/life.h"
#include "vexa/network/socket/asio/socket_option.h"
#include "vexa/network/socket/i_tcp_socket.h"

namespace vexa {

class AsioTcpSocket : public v1::ITcpSocket, private v1::Life {
 public:
  // Takes over the descriptor; its packets carry DSCP 40.
  explicit AsioTcpSocket(TcpStream&& stream);
  ~AsioTcpSocket() override;

  Endpoint GetLocalEndpoint() const override;
  // Cached once the peer has been seen, so it survives a broken connection.
  Endpoint GetRemoteEndpoint() const override;
  std::error_code Receive(std::vector<uint8_t>& buffer, size_t& received) override;
  void AsyncReceive(std::shared_ptr<std::vector<uint8_t>> buffer, size_t count, ReceiveCallback callback) override;
  void AsyncReceiveSome(std::shared_ptr<std::vector<uint8_t>> buffer, ReceiveCallback callback) override;
  std::error_code Send(const std::vector<uint8_t>& data) override;
  void AsyncSend(std::shared_ptr<std::vector<uint8_t>> data, SendCallback callback) override;
  // One gathered write (writev) of every block, without joining them.
  void AsyncSendGathered(std::vector<std::shared_ptr<std::vector<uint8_t>>> blocks, SendCallback callback) override;
  void Cancel() override;

 private:
  TcpStream stream_;
  mutable std::string remote_address_;
  mutable uint16_t remote_port_ = 0;
};

}  // namespace vexa
