#include "vexa/network/line/mp_line.h"

#include <asio/error.hpp>

#include "kvlog/log_fmt.h"
#include "vexa/network/line/address_monitor.h"
#include "vexa/network/line/kcp_packet_processor.h"
#include "vexa/network/line/route_inspector.h"
#include "vexa/network/line/udp_line.h"
#include "vexa/network/socket/i_udp_socket.h"

namespace vexa {

namespace {
constexpr size_t kReceiveBufferSize = 1500;
}

MpLine::MpLine(asio::io_context& io, uint32_t conv, std::unique_ptr<v1::IUdpSocket> socket,
               const std::vector<std::string>& ips, uint16_t port)
    : MpLine(io, conv, std::move(socket), ips, port, Options{}) {}

MpLine::MpLine(asio::io_context& io, uint32_t conv, std::unique_ptr<v1::IUdpSocket> socket,
               const std::vector<std::string>& ips, uint16_t port, Options options)
    : buffer_(std::make_shared<std::vector<uint8_t>>(kReceiveBufferSize)), socket_(std::move(socket)) {
  KVLOGI("VEXA", "Create MpLine: {}", static_cast<const void*>(this));
  uint16_t local_port = 0;
  if (socket_) {
    socket_->Bind("", 0);
    local_port = socket_->GetLocalEndpoint().second;
  }
  kcp_ = std::make_unique<KcpPacketProcessor>(io, conv);
  kcp_->SetOutput([this](const std::vector<uint8_t>& d) { SendToBest(d); });
  udp_ = std::make_unique<UdpPacketProcessor>(conv);
  udp_->SetOutput([this](const std::vector<uint8_t>& d) { SendToBest(d); });
  inspector_ = std::make_unique<RouteInspector>(io, static_cast<uint16_t>(conv & 0xFFFF), options.tick);
  inspector_->SetOutput([this](const std::vector<uint8_t>& d, const std::string& ip, uint16_t p) {
    if (socket_ && p != 0 && !ip.empty()) socket_->SendTo(d, ip, p);
  });
  // Routes from the handshake are trusted.
  inspector_->AddRoutes(ips, port, true);
  monitor_ = std::make_unique<AddressMonitor>(io, conv, local_port, options.addresses, options.resend);
  monitor_->SetNotify([this](const std::vector<std::string>& peer_ips, uint16_t peer_port) {
    inspector_->AddRoutes(peer_ips, peer_port);
  });
  monitor_->SetOutput([this](const std::vector<uint8_t>& d) { SendToBest(d); });
  inspector_->next = monitor_.get();
  monitor_->next = udp_.get();
  udp_->next = kcp_.get();
  head_ = inspector_.get();
  StartReceive();
}

MpLine::MpLine(ShadowTag) {}

MpLine::~MpLine() {
  handler_ = nullptr;
  monitor_.reset();
  inspector_.reset();
  udp_.reset();
  kcp_.reset();
  socket_.reset();
  buffer_.reset();
}

v1::ILine::Endpoint MpLine::GetLocalEndpoint() const {
  if (!socket_) return {"", 0};
  return socket_->GetLocalEndpoint();
}

v1::ILine::Endpoint MpLine::GetRemoteEndpoint() const {
  if (!inspector_) return {"", 0};
  return inspector_->ChooseBestRoute();
}

uint8_t MpLine::Score(const v1::Requirement&) const {
  if (!inspector_) return 0;
  return inspector_->ChooseBestRoute().first.empty() ? 0 : 95;
}

std::unique_ptr<v1::ILine> MpLine::Shadow() { return std::unique_ptr<v1::ILine>(new MpLine(ShadowTag{})); }

void MpLine::Send(bool urgent, std::shared_ptr<std::vector<uint8_t>> bytes, SendCallback done) {
  if (!kcp_ || !udp_) return;
  static const std::vector<uint8_t> kEmpty;
  const auto& data = bytes ? *bytes : kEmpty;
  auto finish = [done = std::move(done)]() {
    if (done) done(std::error_code(0, std::system_category()));
  };
  if (urgent) {
    udp_->Write(data, std::move(finish));
  } else {
    kcp_->Write(data, std::move(finish));
  }
}

void MpLine::Receive(ReceiveHandler handler) {
  if (!inspector_) return;
  handler_ = std::move(handler);
  Deliver();
}

void MpLine::SendToBest(const std::vector<uint8_t>& datagram) {
  if (!socket_ || !inspector_ || inspector_->Eof()) return;
  auto best = inspector_->ChooseBestRoute();
  if (best.second == 0 || best.first.empty()) return;
  socket_->SendTo(datagram, best.first, best.second);
}

void MpLine::StartReceive() {
  if (!socket_) return;
  buffer_->resize(kReceiveBufferSize);
  socket_->AsyncReceive(buffer_, Guard([this](const std::error_code& ec, size_t n, const std::string& ip,
                                              uint16_t port) { OnReceived(ec, n, ip, port); }));
}

void MpLine::OnReceived(const std::error_code& ec, size_t n, const std::string& ip, uint16_t port) {
  if (inspector_->Eof()) return;
  if (ec) {
    KVLOGE("VEXA", "Error({}) when recv from {}:{}: {}", ec.value(), ip, port, ec.message());
  } else {
    buffer_->resize(std::min(n, buffer_->size()));
    const std::string sender = ip;
    for (MultiPathPacketConsumer* c = head_; c; c = c->next) {
      if (c->Input(sender, port, *buffer_)) break;
    }
    auto alive = Guard<bool>([] { return true; });
    Deliver();
    // The receive handler may have destroyed the line.
    if (!alive()) return;
    if (inspector_->Eof()) return;
  }
  StartReceive();
}

void MpLine::Deliver() {
  if (!handler_) return;
  ReceiveHandler handler = std::move(handler_);
  handler_ = nullptr;
  if (inspector_->Eof()) {
    handler(asio::error::make_error_code(asio::error::misc_errors::eof), 1, {});
    return;
  }
  auto payload = udp_->Read();
  if (!payload.empty()) {
    handler(std::error_code(), 1, payload);
    return;
  }
  auto bytes = kcp_->Read();
  if (!bytes.empty()) {
    handler(std::error_code(), 0, bytes);
    return;
  }
  handler_ = std::move(handler);
}

}  // namespace vexa
