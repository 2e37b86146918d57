#include "vexa/network/line/udp_line.h"

#include <algorithm>
#include <chrono>

#include "kvlog/log_fmt.h"
#include "vexa/base/le32.h"

namespace vexa {

namespace {

constexpr auto kRemoteChangeLogPeriod = std::chrono::milliseconds(3000);

}  // namespace

UdpLine::UdpLine(const std::string& ip, uint16_t port, std::unique_ptr<v1::IUdpSocket> socket)
    : remote_ip_(ip),
      remote_port_(port),
      buffer_(std::make_shared<std::vector<uint8_t>>(kReceiveBufferSize)),
      datagram_(std::make_shared<std::vector<uint8_t>>()),
      socket_(std::move(socket)) {
  if (!socket_) {
    KVLOGE("VEXA", "UdpLine without a socket");
    return;
  }
  socket_->Bind("", 0);
  const auto local = socket_->GetLocalEndpoint();
  KVLOGI("VEXA", "local endpoint = {}:{}, remote endpoint = {}:{}", local.first, local.second, remote_ip_,
         remote_port_);
}

UdpLine::UdpLine(ShadowTag) {}

UdpLine::~UdpLine() = default;

v1::ILine::Endpoint UdpLine::GetLocalEndpoint() const {
  if (!socket_) return {"", 0};
  return socket_->GetLocalEndpoint();
}

v1::ILine::Endpoint UdpLine::GetRemoteEndpoint() const {
  if (!RemoteKnown()) return {"", 0};
  return {remote_ip_, remote_port_};
}

uint8_t UdpLine::Score(const v1::Requirement& requirement) const { return requirement.reliable ? 0 : 70; }

std::unique_ptr<v1::ILine> UdpLine::Shadow() { return std::unique_ptr<UdpLine>(new UdpLine(ShadowTag{})); }

void UdpLine::Send(bool /*urgent*/, std::shared_ptr<std::vector<uint8_t>> bytes, SendCallback done) {
  if (!RemoteKnown() || !socket_) {
    send_queue_.emplace_back(std::move(bytes), std::move(done));
    return;
  }
  static const std::vector<uint8_t> kEmpty;
  const std::error_code ec = socket_->SendTo(bytes ? *bytes : kEmpty, remote_ip_, remote_port_);
  if (ec) {
    KVLOGE("VEXA", "Error when udp socket SendTo: `{}:{}` ({}):{}", remote_ip_, remote_port_, ec.value(),
           ec.message());
  }
  if (done) done(std::error_code());
}

void UdpLine::ClearSendQueue() {
  // Without a peer every block would only be queued again.
  if (!RemoteKnown() || !socket_) return;
  auto alive = Guard<bool>([] { return true; });
  while (!send_queue_.empty()) {
    // Off the queue before its done runs: the callee may end the line.
    auto entry = std::move(send_queue_.front());
    send_queue_.pop_front();
    Send(false, std::move(entry.first), std::move(entry.second));
    if (!alive()) return;
  }
}

void UdpLine::Receive(ReceiveHandler handler) {
  if (!socket_) {
    KVLOGW("VEXA", "UdpLine has no socket, Receive() ignored");
    return;
  }
  buffer_->resize(kReceiveBufferSize);
  socket_->AsyncReceive(buffer_, Guard([this, handler = std::move(handler)](const std::error_code& ec, size_t n,
                                                                           const std::string& ip, uint16_t port) {
                          OnReceive(ec, n, ip, port, handler);
                        }));
}

void UdpLine::OnReceive(const std::error_code& ec, size_t n, const std::string& ip, uint16_t port,
                        const ReceiveHandler& handler) {
  if (ec) {
    KVLOGE("VEXA", "Error({}) when udp socket AsyncReceiveFrom: {}", ec.value(), ec.message());
  }
  const ReceiveHandler callback = handler;
  const std::string sender_ip = ip;
  // The datagram is copied out, so the receive buffer keeps its full size:
  // growing it back for the next read would clear all of it each time.
  const auto bytes = datagram_;
  bytes->assign(buffer_->begin(), buffer_->begin() + static_cast<std::ptrdiff_t>(std::min(n, buffer_->size())));
  auto alive = Guard<bool>([] { return true; });
  const bool accepted = callback ? callback(std::error_code(), 0, *bytes) : false;
  // The handler may have destroyed the line.
  if (!alive()) return;
  if (!accepted) {
    KVLOGI("VEXA", "Receive invalid data from {}:{}", sender_ip, port);
    return;
  }
  if (ec || sender_ip.empty() || port == 0) return;
  if (!RemoteKnown()) {
    KVLOGI("VEXA", "remote_ip = {}, remote_port = {}", sender_ip, port);
    remote_ip_ = sender_ip;
    remote_port_ = port;
    ClearSendQueue();
    return;
  }
  if (sender_ip == remote_ip_ && port == remote_port_) return;
  KVLOG_THROTTLE_SLOT(0, kRemoteChangeLogPeriod, "VEXA", "remote endpoint changed, from {}:{} to {}:{}", remote_ip_,
                      remote_port_, sender_ip, port);
  remote_ip_ = sender_ip;
  remote_port_ = port;
}

UdpPacketProcessor::UdpPacketProcessor(uint32_t conv) : conv_(conv) {}

UdpPacketProcessor::~UdpPacketProcessor() = default;

bool UdpPacketProcessor::Input(const std::string& /*ip*/, uint16_t /*port*/, const std::vector<uint8_t>& datagram) {
  if (datagram.size() < kHeaderSize) return false;
  if (ReadLe32(datagram.data()) != conv_ || ReadLe32(datagram.data() + 4) != kKind) return false;
  received_.emplace_back(datagram.begin() + kHeaderSize, datagram.end());
  return true;
}

void UdpPacketProcessor::SetOutput(std::function<void(const std::vector<uint8_t>&)> output) {
  output_ = std::move(output);
}

void UdpPacketProcessor::Write(const std::vector<uint8_t>& payload, std::function<void()> done) {
  std::vector<uint8_t> datagram(kHeaderSize + payload.size());
  WriteLe32(datagram.data(), conv_);
  WriteLe32(datagram.data() + 4, kKind);
  std::copy(payload.begin(), payload.end(), datagram.begin() + kHeaderSize);
  if (output_) {
    output_(datagram);
  } else {
    KVLOGE("VEXA", "UdpPacketProcessor has no output, datagram dropped");
  }
  if (done) done();
}

std::vector<uint8_t> UdpPacketProcessor::Read() {
  if (received_.empty()) return {};
  auto payload = std::move(received_.front());
  received_.pop_front();
  return payload;
}

}  // namespace vexa
