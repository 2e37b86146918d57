#include "file_transfer/common/tcp_line.h"

#include <utility>

#include "file_transfer/common/file_transfer_protocol.h"
#include "kvlog/log_fmt.h"
#include "vexa/data/packet/socket_factory.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace transfer {

TcpLine::TcpLine(std::shared_ptr<v1::ITcpConnector> connector, const std::string& ip, uint16_t port,
                 std::function<void(bool)> on_connected, std::shared_ptr<RecvState> recv_state)
    : connector_(std::move(connector)), recv_state_(std::move(recv_state)) {
  if (!connector_) return;  // a shadow: no buffer, never connects
  buffer_ = std::make_shared<std::vector<uint8_t>>(kBufferSize, 0);
  // Guarded: a line destroyed while connecting is never called back.
  connector_->AsyncConnect(
      ip, port,
      Guard([this, on_connected = std::move(on_connected)](std::unique_ptr<v1::ITcpSocket> socket,
                                                         const std::error_code& error) {
        OnConnected(std::move(socket), error, on_connected);
      }));
}

TcpLine::~TcpLine() {
  if (connector_) connector_->Cancel();
}

void TcpLine::OnConnected(std::unique_ptr<v1::ITcpSocket> socket, const std::error_code& error,
                          const std::function<void(bool)>& on_connected) {
  socket_ = std::move(socket);
  // The connector may not be released while its own callback runs.
  std::shared_ptr<v1::ITcpConnector> connector = std::move(connector_);
  std::weak_ptr<char> alive = alive_;
  if (on_connected) on_connected(socket_ != nullptr);
  if (alive.expired()) return;
  error_ = error;
  while (!pending_.empty()) {
    auto operation = std::move(pending_.front());
    pending_.pop_front();
    operation();
    if (alive.expired()) return;
  }
}

v1::ILine::Endpoint TcpLine::GetLocalEndpoint() const {
  if (socket_) return socket_->GetLocalEndpoint();
  if (connector_) return connector_->GetLocalEndpoint();
  return {"", 0};
}

v1::ILine::Endpoint TcpLine::GetRemoteEndpoint() const {
  if (socket_) return socket_->GetRemoteEndpoint();
  if (connector_) return connector_->GetRemoteEndpoint();
  return {"", 0};
}

uint8_t TcpLine::Score(const v1::Requirement& requirement) const { return requirement.reliable ? 90 : 60; }

std::unique_ptr<v1::ILine> TcpLine::Shadow() {
  return std::make_unique<TcpLine>(nullptr, std::string(), 0, nullptr, nullptr);
}

void TcpLine::Send(bool urgent, std::shared_ptr<std::vector<uint8_t>> bytes, SendCallback done) {
  if (error_) {
    if (done) done(error_);
    return;
  }
  if (socket_) {
    socket_->AsyncSend(std::move(bytes), std::move(done));
    return;
  }
  pending_.emplace_back([this, urgent, bytes = std::move(bytes), done = std::move(done)]() mutable {
    Send(urgent, std::move(bytes), std::move(done));
  });
}

void TcpLine::Receive(ReceiveHandler handler) {
  if (error_) {
    if (handler) handler(error_, 0, std::vector<uint8_t>());
    return;
  }
  if (recv_state_ && !recv_state_->recving_) {
    // Replaces a read parked earlier. The line may be gone when the gate opens.
    recv_state_->resume_ = Guard([this, handler = std::move(handler)]() mutable { Receive(std::move(handler)); });
    return;
  }
  if (!socket_) {
    pending_.emplace_back([this, handler = std::move(handler)]() mutable { Receive(std::move(handler)); });
    return;
  }
  buffer_->resize(kBufferSize, 0);
  socket_->AsyncReceiveSome(
      buffer_, Guard([this, buffer = buffer_, handler = std::move(handler)](const std::error_code& error, size_t n) {
        if (error) KVLOGE(kLogTag, "Error({}) when AsyncReceiveSome: {}", error.value(), error.message());
        buffer->resize(n);
        if (handler) handler(error, 0, *buffer);
      }));
}

std::unique_ptr<v1::ILine> CreateClientTcpLine(const std::string& ip, uint16_t port,
                                               std::shared_ptr<RecvState> recv_state) {
  v1::Executor* executor = v1::Executor::Current();
  if (executor == nullptr) {
    KVLOGE(kLogTag, "CreateClientTcpLine called off an executor thread");
    return nullptr;
  }
  return executor->Io(
      "std::unique_ptr<vexa::v1::ILine> vexa::transfer::CreateClientTcpLine(const std::string&, uint16_t, "
      "std::shared_ptr<RecvState>)",
      [&]() -> std::unique_ptr<v1::ILine> {
        std::shared_ptr<v1::ITcpConnector> connector = v1::CreateTcpConnector(v1::Executor::GetIoContext());
        if (!connector) return nullptr;
        return std::make_unique<TcpLine>(std::move(connector), ip, port, [](bool) {}, std::move(recv_state));
      });
}

}  // namespace transfer
}  // namespace vexa
