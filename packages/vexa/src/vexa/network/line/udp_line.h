// UDP line: one socket, one remote endpoint. The remote may be unknown at
// creation; it is learnt from, and then follows, the sender of every datagram
// the receiver accepts. Sends never fail towards the caller.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "kvlog/log.h"
#include "vexa/executor/life.h"
#include "vexa/network/line/i_line.h"
#include "vexa/network/line/multi_path_packet_consumer.h"
#include "vexa/network/socket/i_udp_socket.h"

namespace vexa {

class UdpLine : public v1::ILine, public kvlog::Throttler<3>, private v1::Life {
 public:
  static constexpr size_t kReceiveBufferSize = 0x8000;

  // An empty ip with port 0 means the remote is learnt from the first
  // accepted datagram. Binds the socket to the configured address and range.
  UdpLine(const std::string& ip, uint16_t port, std::unique_ptr<v1::IUdpSocket> socket);
  ~UdpLine() override;

  Endpoint GetLocalEndpoint() const override;
  Endpoint GetRemoteEndpoint() const override;
  uint8_t Score(const v1::Requirement& requirement) const override;
  std::unique_ptr<v1::ILine> Shadow() override;
  void Send(bool urgent, std::shared_ptr<std::vector<uint8_t>> bytes, SendCallback done) override;
  void Receive(ReceiveHandler handler) override;

  // Sends the blocks queued while the remote was unknown.
  void ClearSendQueue();

 private:
  struct ShadowTag {};
  explicit UdpLine(ShadowTag);

  bool RemoteKnown() const { return !remote_ip_.empty() && remote_port_ != 0; }
  void OnReceive(const std::error_code& ec, size_t n, const std::string& ip, uint16_t port,
                 const ReceiveHandler& handler);

  std::string remote_ip_;
  uint16_t remote_port_ = 0;
  std::shared_ptr<std::vector<uint8_t>> buffer_;
  // The last datagram, as the handler sees it.
  std::shared_ptr<std::vector<uint8_t>> datagram_;
  std::unique_ptr<v1::IUdpSocket> socket_;
  std::deque<std::pair<std::shared_ptr<std::vector<uint8_t>>, SendCallback>> send_queue_;
};

// Plain-datagram framing of the multipath line's unreliable blocks: a
// little-endian conversation id and kind 0x00010000, then the payload.
class UdpPacketProcessor : public MultiPathPacketConsumer {
 public:
  static constexpr uint32_t kKind = 0x00010000;
  static constexpr size_t kHeaderSize = 8;

  explicit UdpPacketProcessor(uint32_t conv);
  ~UdpPacketProcessor() override;

  bool Input(const std::string& ip, uint16_t port, const std::vector<uint8_t>& datagram) override;
  void SetOutput(std::function<void(const std::vector<uint8_t>&)> output);
  void Write(const std::vector<uint8_t>& payload, std::function<void()> done);
  // Oldest received payload; empty when none waits.
  std::vector<uint8_t> Read();

 private:
  uint32_t conv_;
  std::function<void(const std::vector<uint8_t>&)> output_;
  std::deque<std::vector<uint8_t>> received_;
};

}  // namespace vexa
