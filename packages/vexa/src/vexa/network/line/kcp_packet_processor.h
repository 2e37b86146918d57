// Last consumer of the multipath line's datagram chain: every datagram it is
// offered is a KCP segment. Reassembled data is gathered into one byte
// stream; one write is held back while the KCP sender is busy.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vexa/modules/kcp/kcppp.h"
#include "vexa/network/line/multi_path_packet_consumer.h"

namespace vexa {

class KcpPacketProcessor : public MultiPathPacketConsumer {
 public:
  KcpPacketProcessor(asio::io_context& io, uint32_t conv);
  ~KcpPacketProcessor() override;

  // Each KCP datagram goes to output; then the held-back write is tried.
  void SetOutput(std::function<void(const std::vector<uint8_t>&)> output);
  // Always consumes; the sender's address is not used.
  bool Input(const std::string& ip, uint16_t port, const std::vector<uint8_t>& datagram) override;
  // done runs once the bytes are in KCP. While KCP is busy the write is held
  // back; a later write replaces it and its done is dropped uncalled.
  void Write(const std::vector<uint8_t>& bytes, std::function<void()> done);
  // Received bytes so far; the buffer is left empty.
  std::vector<uint8_t> Read();

 private:
  void TrySendPending();

  Kcppp kcp_;
  std::vector<uint8_t> pending_bytes_;
  std::function<void()> pending_done_;
  std::vector<uint8_t> read_bytes_;
};

}  // namespace vexa
