#include "vexa/network/line/kcp_packet_processor.h"

#include <utility>

#include "kvlog/log_fmt.h"

namespace vexa {

KcpPacketProcessor::KcpPacketProcessor(asio::io_context& io, uint32_t conv) : kcp_(io, conv) {
  kcp_.SetReader([this](std::vector<uint8_t>&& message) {
    KVLOGD("VEXA", "Kcp read data: {}", message.size());
    if (read_bytes_.empty()) {
      read_bytes_ = std::move(message);
    } else {
      read_bytes_.insert(read_bytes_.end(), message.begin(), message.end());
    }
  });
}

KcpPacketProcessor::~KcpPacketProcessor() = default;

void KcpPacketProcessor::SetOutput(std::function<void(const std::vector<uint8_t>&)> output) {
  kcp_.SetOutput([this, output = std::move(output)](const std::vector<uint8_t>& datagram) {
    output(datagram);
    TrySendPending();
  });
}

bool KcpPacketProcessor::Input(const std::string& /*ip*/, uint16_t /*port*/, const std::vector<uint8_t>& datagram) {
  kcp_.Input(datagram);
  TrySendPending();
  return true;
}

void KcpPacketProcessor::Write(const std::vector<uint8_t>& bytes, std::function<void()> done) {
  if (!kcp_.IsBusy()) {
    kcp_.Write(bytes);
    if (done) done();
    return;
  }
  pending_bytes_ = bytes;
  // Non-empty marks a held-back write.
  pending_done_ = done ? std::move(done) : [] {};
}

std::vector<uint8_t> KcpPacketProcessor::Read() {
  std::vector<uint8_t> out;
  out.swap(read_bytes_);
  return out;
}

void KcpPacketProcessor::TrySendPending() {
  if (kcp_.IsBusy() || !pending_done_) return;
  // Taken out first: the write below flushes, and the output comes back here.
  std::function<void()> done = std::move(pending_done_);
  pending_done_ = nullptr;
  std::vector<uint8_t> bytes = std::move(pending_bytes_);
  pending_bytes_.clear();
  kcp_.Write(bytes);
  done();
}

}  // namespace vexa
