#include "vexa/network/socket/asio/asio_udp_socket.h"

#include <asio/ip/multicast.hpp>

#include "kvlog/log_fmt.h"
#include "vexa/network/socket/asio/local_bind.h"

namespace vexa {

namespace {
constexpr int kUdpDscp = 48;
}  // namespace

AsioUdpSocket::AsioUdpSocket(asio::io_context& io, int /*protocol*/)
    : io_(io), socket_(io), sender_(asio::ip::address_v4::any(), 0) {
  std::error_code ec;
  socket_.open(asio::ip::udp::v4(), ec);
  if (ec) throw std::system_error(ec, "open");
  EnableDscp(socket_, kUdpDscp);
}

AsioUdpSocket::~AsioUdpSocket() {
  KVLOGI("VEXA", "close udp socket");
  std::error_code ignored;
  socket_.shutdown(asio::socket_base::shutdown_both, ignored);
  socket_.close(ignored);
}

std::error_code AsioUdpSocket::Bind(const std::string& address, uint16_t port) {
  LocalBind plan;
  std::error_code ec = MakeLocalBind(address, port, plan);
  if (ec) {
    KVLOGI("VEXA", "Try bind {}:{}", plan.text, plan.low);
    KVLOGE("VEXA", "Fail to bind {}:{}, ec[{}]: {}", plan.text, plan.low, ec.value(), ec.message());
    return ec;
  }
  for (uint32_t p = plan.low; p <= plan.high; ++p) {
    KVLOGI("VEXA", "Try bind {}:{}", plan.text, p);
    socket_.bind(asio::ip::udp::endpoint(plan.address, static_cast<uint16_t>(p)), ec);
    if (!ec) return {};
    KVLOGE("VEXA", "Fail to bind {}:{}, ec[{}]: {}", plan.text, p, ec.value(), ec.message());
  }
  return ec;
}

std::error_code AsioUdpSocket::Connect(const std::string& address, uint16_t port) {
  std::error_code ec;
  const auto ip = asio::ip::make_address(address, ec);
  if (ec) {
    KVLOGE("VEXA", "Fail to connect {}:{}, ec[{}]: {}", address, port, ec.value(), ec.message());
    return ec;
  }
  const asio::ip::udp::endpoint peer(ip, port);
  if (!socket_.is_open()) {
    socket_.open(peer.protocol(), ec);
    if (ec) return ec;
  }
  socket_.connect(peer, ec);
  return ec;
}

v1::IUdpSocket::Endpoint AsioUdpSocket::GetLocalEndpoint() const {
  std::error_code ec;
  const auto ep = socket_.local_endpoint(ec);
  if (ec) return {"0.0.0.0", 0};
  return {ep.address().to_string(), ep.port()};
}

std::error_code AsioUdpSocket::Receive(std::vector<uint8_t>& buffer, std::string& address, uint16_t& port,
                                       size_t& received) {
  std::error_code ec;
  asio::ip::udp::endpoint from;
  received = socket_.receive_from(asio::buffer(buffer), from, 0, ec);
  if (ec) {
    address = "0.0.0.0";
    port = 0;
  } else {
    address = from.address().to_string();
    port = from.port();
  }
  return ec;
}

void AsioUdpSocket::AsyncReceive(std::shared_ptr<std::vector<uint8_t>> buffer, DatagramCallback&& callback) {
  auto& room = *buffer;
  socket_.async_receive_from(
      asio::buffer(room), sender_,
      Guard([this, buffer = std::move(buffer), callback = std::move(callback)](const std::error_code& result,
                                                                               size_t n) {
        const std::error_code ec = result;
        if (ec) {
          callback(ec, n, std::string(), 0);
          return;
        }
        const std::string address = sender_.address().to_string();
        const uint16_t port = sender_.port();
        callback(ec, n, address, port);
      }));
}

std::error_code AsioUdpSocket::SendTo(const std::vector<uint8_t>& data, const std::string& address, uint16_t port) {
  try {
    const asio::ip::udp::endpoint peer(asio::ip::make_address(address), port);
    std::error_code ec;
    socket_.send_to(asio::buffer(data), peer, 0, ec);
    return ec;
  } catch (const std::system_error& e) {
    KVLOGE("VEXA", "Catch a exception when send udp data to {}:{}, {}", address, port, e.what());
    return e.code();
  }
}

void AsioUdpSocket::Cancel() {
  std::error_code ignored;
  socket_.cancel(ignored);
}

void AsioUdpSocket::SetOutboundInterface(const std::string& interfaceAddress) {
  const auto iface = asio::ip::make_address(interfaceAddress).to_v4();
  socket_.set_option(asio::ip::multicast::outbound_interface(iface));
}

void AsioUdpSocket::JoinMulticastGroup(const std::string& groupAddress, const std::string& interfaceAddress) {
  const auto group = asio::ip::make_address(groupAddress).to_v4();
  const auto iface = asio::ip::make_address(interfaceAddress).to_v4();
  socket_.set_option(asio::ip::multicast::join_group(group, iface));
  if (interfaceAddress == "127.0.0.1") socket_.set_option(asio::ip::multicast::enable_loopback(true));
}

void AsioUdpSocket::LeaveMulticastGroup(const std::string& groupAddress, const std::string& interfaceAddress) {
  const auto group = asio::ip::make_address(groupAddress).to_v4();
  const auto iface = asio::ip::make_address(interfaceAddress).to_v4();
  socket_.set_option(asio::ip::multicast::leave_group(group, iface));
}

}  // namespace vexa
