// TCP line: a client form that connects to one address and a server form
// that takes one connection of a listening acceptor. Sends and reads made
// before the connection completes are stored and replayed afterwards.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "vexa/executor/life.h"
#include "vexa/network/line/history_queue.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/socket/i_tcp_acceptor.h"
#include "vexa/network/socket/i_tcp_connector.h"
#include "vexa/network/socket/i_tcp_socket.h"

namespace vexa {

class TcpConnectorDecorator;

class TcpLine : public v1::ILine, private v1::Life {
 public:
  static constexpr size_t kReceiveBufferSize = 51200;
  static constexpr std::chrono::nanoseconds kConnectTimeout{5000000000LL};
  static constexpr std::chrono::nanoseconds kHistoryKeepTime{60000000000LL};
  static constexpr size_t kHistoryBytes = 0x500000;

  // Client form; constructed on the Io thread, starts connecting at once.
  TcpLine(std::shared_ptr<v1::ITcpConnector> connector, const std::string& ip, uint16_t port,
          std::function<void(bool)> on_connected, std::chrono::nanoseconds connectTimeout = kConnectTimeout);
  // Server form; the acceptor already listens.
  TcpLine(std::shared_ptr<v1::ITcpAcceptor> acceptor, std::function<void(bool)> on_accepted);
  ~TcpLine() override;

  Endpoint GetLocalEndpoint() const override;
  Endpoint GetRemoteEndpoint() const override;
  uint8_t Score(const v1::Requirement& requirement) const override;
  std::unique_ptr<v1::ILine> Shadow() override;
  void Send(bool urgent, std::shared_ptr<std::vector<uint8_t>> bytes, SendCallback done) override;
  bool GathersWrites() const override { return true; }
  // Each block goes into the history on its own, the write is one.
  void SendGathered(bool urgent, std::vector<std::shared_ptr<std::vector<uint8_t>>> blocks,
                    SendCallback done) override;
  void Receive(ReceiveHandler handler) override;

  // (sent, received) bytes.
  std::pair<uint64_t, uint64_t> GetSendAndRecvBytes() const;
  // Hands the history over; later calls give null.
  std::unique_ptr<HistoryQueue> GetHistory();
  void HandlePendingOperations();

 private:
  struct ShadowTag {};
  explicit TcpLine(ShadowTag);

  void OnConnected(std::unique_ptr<v1::ITcpSocket> socket, const std::error_code& ec,
                   const std::function<void(bool)>& notify);
  void OnRead(const std::error_code& ec, size_t n, const ReceiveHandler& handler);

  std::shared_ptr<std::vector<uint8_t>> buffer_;
  // The bytes of a short read, copied out so that buffer_ keeps its size.
  std::shared_ptr<std::vector<uint8_t>> short_read_ = std::make_shared<std::vector<uint8_t>>();
  std::unique_ptr<TcpConnectorDecorator> connector_;
  std::shared_ptr<v1::ITcpAcceptor> acceptor_;
  std::unique_ptr<v1::ITcpSocket> socket_;
  std::error_code connect_error_;
  std::deque<std::function<void()>> pending_;
  std::unique_ptr<HistoryQueue> history_;
  uint64_t sent_bytes_ = 0;
  uint64_t received_bytes_ = 0;
};

}  // namespace vexa
