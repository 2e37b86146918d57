// UDP socket over asio (IPv4); its packets carry DSCP 48.
#pragma once

// A standard header before asio's: asio 1.22 decides on aligned_alloc from a
// libstdc++ macro, and every translation unit must decide the same way.
#include <cstddef>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>

#include "vexa/executor/life.h"
#include "vexa/network/socket/asio/socket_option.h"
#include "vexa/network/socket/i_udp_socket.h"

namespace vexa {

class AsioUdpSocket : public v1::IUdpSocket, private v1::Life {
 public:
  // The protocol number is used by other socket families only.
  AsioUdpSocket(asio::io_context& io, int protocol);
  ~AsioUdpSocket() override;

  std::error_code Bind(const std::string& address, uint16_t port) override;
  std::error_code Connect(const std::string& address, uint16_t port) override;
  Endpoint GetLocalEndpoint() const override;
  std::error_code Receive(std::vector<uint8_t>& buffer, std::string& address, uint16_t& port,
                          size_t& received) override;
  // One receive at a time: the sender is stored in one field.
  void AsyncReceive(std::shared_ptr<std::vector<uint8_t>> buffer, DatagramCallback&& callback) override;
  std::error_code SendTo(const std::vector<uint8_t>& data, const std::string& address, uint16_t port) override;
  void Cancel() override;
  void SetOutboundInterface(const std::string& interfaceAddress) override;
  void JoinMulticastGroup(const std::string& groupAddress, const std::string& interfaceAddress) override;
  void LeaveMulticastGroup(const std::string& groupAddress, const std::string& interfaceAddress) override;

 private:
  asio::io_context& io_;
  UdpDatagram socket_;
  asio::ip::udp::endpoint sender_;
};

}  // namespace vexa
