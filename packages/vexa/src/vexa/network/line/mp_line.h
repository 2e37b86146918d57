// A line over one UDP socket and several routes to the peer: reliable bytes
// as KCP segments, urgent datagrams as single packets, always sent on the
// best route; follows address changes on both sides.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <asio/io_context.hpp>

#include "vexa/executor/life.h"
#include "vexa/network/line/i_line.h"

namespace platform {
class InterfaceAddresses;
}

namespace vexa {

class AddressMonitor;
class KcpPacketProcessor;
class MultiPathPacketConsumer;
class RouteInspector;
class UdpPacketProcessor;
namespace v1 {
class IUdpSocket;
}

class MpLine : public v1::ILine, private v1::Life {
 public:
  struct Options {
    std::chrono::milliseconds tick{500};
    std::chrono::milliseconds resend{200};
    std::shared_ptr<platform::InterfaceAddresses> addresses;  // default: platform's choice
  };

  MpLine(asio::io_context& io, uint32_t conv, std::unique_ptr<v1::IUdpSocket> socket,
         const std::vector<std::string>& ips, uint16_t port);
  MpLine(asio::io_context& io, uint32_t conv, std::unique_ptr<v1::IUdpSocket> socket,
         const std::vector<std::string>& ips, uint16_t port, Options options);
  ~MpLine() override;

  Endpoint GetLocalEndpoint() const override;
  Endpoint GetRemoteEndpoint() const override;
  uint8_t Score(const v1::Requirement& requirement) const override;
  std::unique_ptr<v1::ILine> Shadow() override;
  void Send(bool urgent, std::shared_ptr<std::vector<uint8_t>> bytes, SendCallback done) override;
  void Receive(ReceiveHandler handler) override;

  // The head of the consumer chain, for feeding datagrams directly.
  MultiPathPacketConsumer* Chain() const { return head_; }

 private:
  struct ShadowTag {};
  explicit MpLine(ShadowTag);
  void SendToBest(const std::vector<uint8_t>& datagram);
  void StartReceive();
  void OnReceived(const std::error_code& ec, size_t n, const std::string& ip, uint16_t port);
  void Deliver();

  std::shared_ptr<std::vector<uint8_t>> buffer_;
  std::unique_ptr<v1::IUdpSocket> socket_;
  std::unique_ptr<KcpPacketProcessor> kcp_;
  std::unique_ptr<UdpPacketProcessor> udp_;
  std::unique_ptr<RouteInspector> inspector_;
  std::unique_ptr<AddressMonitor> monitor_;
  MultiPathPacketConsumer* head_ = nullptr;
  ReceiveHandler handler_;
};

}  // namespace vexa
