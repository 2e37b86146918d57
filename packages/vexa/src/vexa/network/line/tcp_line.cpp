#include "vexa/network/line/tcp_line.h"

#include <algorithm>

#include "kvlog/log_fmt.h"
#include "vexa/network/line/tcp_connector_decorator.h"

namespace vexa {

TcpLine::TcpLine(std::shared_ptr<v1::ITcpConnector> connector, const std::string& ip, uint16_t port,
                 std::function<void(bool)> on_connected, std::chrono::nanoseconds connectTimeout)
    : buffer_(std::make_shared<std::vector<uint8_t>>(kReceiveBufferSize)),
      history_(std::make_unique<HistoryQueue>(kHistoryKeepTime, kHistoryBytes)) {
  connector_ = std::make_unique<TcpConnectorDecorator>(std::move(connector));
  connector_->AsyncConnect(
      ip, port,
      Guard([this, notify = std::move(on_connected)](std::unique_ptr<v1::ITcpSocket> socket,
                                                     const std::error_code& ec) {
        OnConnected(std::move(socket), ec, notify);
      }),
      connectTimeout);
  KVLOGI("VEXA", "Create TcpLine: {}", fmt::ptr(this));
}

TcpLine::TcpLine(std::shared_ptr<v1::ITcpAcceptor> acceptor, std::function<void(bool)> on_accepted)
    : buffer_(std::make_shared<std::vector<uint8_t>>(kReceiveBufferSize)),
      acceptor_(std::move(acceptor)),
      history_(std::make_unique<HistoryQueue>(kHistoryKeepTime, kHistoryBytes)) {
  acceptor_->AsyncAccept(Guard([this, notify = std::move(on_accepted)](std::unique_ptr<v1::ITcpSocket> socket,
                                                                      const std::error_code& ec) {
    OnConnected(std::move(socket), ec, notify);
  }));
  KVLOGI("VEXA", "Create TcpLine: {}", fmt::ptr(this));
}

TcpLine::TcpLine(ShadowTag) {}

TcpLine::~TcpLine() = default;

void TcpLine::OnConnected(std::unique_ptr<v1::ITcpSocket> socket, const std::error_code& ec,
                          const std::function<void(bool)>& notify) {
  // The notify function is a copy owned by the running completion, so it
  // survives the line.
  const std::function<void(bool)> callback = notify;
  socket_ = std::move(socket);
  connector_.reset();
  acceptor_.reset();
  const bool connected = socket_ != nullptr;
  auto alive = Guard<bool>([] { return true; });
  if (callback) callback(connected);
  if (!alive()) return;
  connect_error_ = ec;
  if (!connected && !connect_error_) connect_error_ = std::make_error_code(std::errc::not_connected);
  HandlePendingOperations();
}

uint8_t TcpLine::Score(const v1::Requirement& requirement) const { return requirement.reliable ? 90 : 60; }

std::unique_ptr<v1::ILine> TcpLine::Shadow() { return std::unique_ptr<TcpLine>(new TcpLine(ShadowTag{})); }

void TcpLine::Send(bool urgent, std::shared_ptr<std::vector<uint8_t>> bytes, SendCallback done) {
  if (connect_error_) {
    if (done) done(connect_error_);
    return;
  }
  if (socket_) {
    if (!bytes) bytes = std::make_shared<std::vector<uint8_t>>();
    sent_bytes_ += bytes->size();
    if (history_) history_->Push(bytes);
    socket_->AsyncSend(std::move(bytes), std::move(done));
    return;
  }
  KVLOGW("VEXA", "socket is not connected, store this Send() operation");
  pending_.push_back([this, urgent, bytes = std::move(bytes), done = std::move(done)]() mutable {
    Send(urgent, std::move(bytes), std::move(done));
  });
}

void TcpLine::SendGathered(bool urgent, std::vector<std::shared_ptr<std::vector<uint8_t>>> blocks,
                           SendCallback done) {
  if (connect_error_) {
    if (done) done(connect_error_);
    return;
  }
  if (socket_) {
    for (auto& block : blocks) {
      if (!block) block = std::make_shared<std::vector<uint8_t>>();
      sent_bytes_ += block->size();
      if (history_) history_->Push(block);
    }
    socket_->AsyncSendGathered(std::move(blocks), std::move(done));
    return;
  }
  KVLOGW("VEXA", "socket is not connected, store this Send() operation");
  pending_.push_back([this, urgent, blocks = std::move(blocks), done = std::move(done)]() mutable {
    SendGathered(urgent, std::move(blocks), std::move(done));
  });
}

void TcpLine::Receive(ReceiveHandler handler) {
  if (connect_error_) {
    if (handler) handler(connect_error_, 0, std::vector<uint8_t>());
    return;
  }
  if (socket_) {
    // Grows back (zero-filling) only after a read of more than half of it.
    if (buffer_->size() != kReceiveBufferSize) buffer_->resize(kReceiveBufferSize);
    socket_->AsyncReceiveSome(buffer_, Guard([this, handler = std::move(handler)](const std::error_code& ec,
                                                                                 size_t n) {
                                OnRead(ec, n, handler);
                              }));
    return;
  }
  KVLOGW("VEXA", "socket is not connected, store this Receive() operation");
  pending_.push_back([this, handler = std::move(handler)]() mutable { Receive(std::move(handler)); });
}

void TcpLine::OnRead(const std::error_code& ec, size_t n, const ReceiveHandler& handler) {
  if (ec) {
    KVLOGE("VEXA", "{} Error({}) when AsyncReceiveSome: {}", fmt::ptr(this), ec.value(), ec.message());
  }
  const ReceiveHandler callback = handler;
  received_bytes_ += n;
  // The buffer is shared, so the bytes stay valid if the handler destroys the line.
  auto bytes = buffer_;
  const size_t got = std::min(n, buffer_->size());
  if (got < buffer_->size()) {
    if (got <= buffer_->size() / 2) {
      // Copying a few bytes out costs less than zero-filling the rest later.
      short_read_->assign(buffer_->begin(), buffer_->begin() + static_cast<std::ptrdiff_t>(got));
      bytes = short_read_;
    } else {
      buffer_->resize(got);
    }
  }
  if (callback) callback(ec, 0, *bytes);
}

void TcpLine::HandlePendingOperations() {
  auto alive = Guard<bool>([] { return true; });
  while (!pending_.empty()) {
    // Off the queue before it runs: the operation may end the line.
    auto operation = std::move(pending_.front());
    pending_.pop_front();
    operation();
    if (!alive()) return;
  }
}

std::pair<uint64_t, uint64_t> TcpLine::GetSendAndRecvBytes() const { return {sent_bytes_, received_bytes_}; }

std::unique_ptr<HistoryQueue> TcpLine::GetHistory() { return std::move(history_); }

v1::ILine::Endpoint TcpLine::GetLocalEndpoint() const {
  if (socket_) return socket_->GetLocalEndpoint();
  if (acceptor_) return acceptor_->GetLocalEndpoint();
  if (connector_) return connector_->GetLocalEndpoint();
  return {"", 0};
}

v1::ILine::Endpoint TcpLine::GetRemoteEndpoint() const {
  if (socket_) return socket_->GetRemoteEndpoint();
  if (acceptor_) return acceptor_->GetRemoteEndpoint();
  if (connector_) return connector_->GetRemoteEndpoint();
  return {"", 0};
}

}  // namespace vexa
