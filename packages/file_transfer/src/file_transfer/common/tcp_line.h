// A dedicated TCP data line of file transfer: carries bytes as they are, with
// no framing, and reads only when asked, one read per Receive. Operations
// asked for before the connect completes run after it, in order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "file_transfer/common/recv_state.h"
#include "vexa/executor/life.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/socket/i_tcp_connector.h"
#include "vexa/network/socket/i_tcp_socket.h"

namespace vexa {
namespace transfer {

class TcpLine : public v1::ILine, public v1::Life {
 public:
  static constexpr size_t kBufferSize = 51200;

  // A null connector makes a line that never connects (see Shadow).
  TcpLine(std::shared_ptr<v1::ITcpConnector> connector, const std::string& ip, uint16_t port,
          std::function<void(bool)> on_connected, std::shared_ptr<RecvState> recv_state);
  ~TcpLine() override;

  Endpoint GetLocalEndpoint() const override;
  Endpoint GetRemoteEndpoint() const override;
  uint8_t Score(const v1::Requirement& requirement) const override;
  std::unique_ptr<v1::ILine> Shadow() override;
  void Send(bool urgent, std::shared_ptr<std::vector<uint8_t>> bytes, SendCallback done) override;
  void Receive(ReceiveHandler handler) override;

 private:
  void OnConnected(std::unique_ptr<v1::ITcpSocket> socket, const std::error_code& error,
                   const std::function<void(bool)>& on_connected);

  std::shared_ptr<std::vector<uint8_t>> buffer_;
  std::shared_ptr<v1::ITcpConnector> connector_;
  std::unique_ptr<v1::ITcpSocket> socket_;
  std::error_code error_;
  std::deque<std::function<void()>> pending_;
  std::shared_ptr<RecvState> recv_state_;
  // Tells the replay of pending_ whether an operation destroyed the line.
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

// Must run on an Io or Core thread of an executor; the line lives on that
// executor's Io unit and is already connecting when returned.
std::unique_ptr<v1::ILine> CreateClientTcpLine(const std::string& ip, uint16_t port,
                                               std::shared_ptr<RecvState> recv_state);

}  // namespace transfer
}  // namespace vexa
