#include "mirror_audio/data/udp_packet.h"

#include <chrono>

#include "kvlog/log_fmt.h"

namespace vexa {
namespace audio {

UdpPacketHelper::UdpPacketHelper()
    : clock_([] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
      }) {}

std::vector<uint8_t> UdpPacketHelper::PackHeader(const std::vector<uint8_t>& payload, nlohmann::json&) {
  std::vector<uint8_t> header;
  header.reserve(UdpPacket::kHeaderSize + payload.size());
  if (payload.empty()) {
    header.assign(UdpPacket::kHeaderSize, 0);
    return header;
  }
  const uint8_t first = payload.front();
  const uint8_t middle = payload[payload.size() / 2];
  const uint8_t last = payload.back();
  header = {first, middle, last, static_cast<uint8_t>(first ^ middle ^ last), UdpPacket::kMagic0, UdpPacket::kMagic1};
  return header;
}

UdpPacket::Header UdpPacketHelper::UnpackHeader(const uint8_t* data, size_t available, nlohmann::json&) {
  UdpPacket::Header header;
  if (available <= UdpPacket::kHeaderSize) return header;
  const size_t n = available - UdpPacket::kHeaderSize;
  const uint8_t* payload = data + UdpPacket::kHeaderSize;
  const bool valid = data[0] == payload[0] && data[1] == payload[n / 2] && data[2] == payload[n - 1] &&
                     data[3] == static_cast<uint8_t>(data[0] ^ data[1] ^ data[2]) && data[4] == UdpPacket::kMagic0 &&
                     data[5] == UdpPacket::kMagic1;
  if (!valid) {
    const std::string detail =
        fmt::format("first: [{}], middle: [{}], last: [{}], xor: [{}]", data[0], data[1], data[2], data[3]);
    const int64_t now = clock_();
    int64_t last = last_log_ms_.load();
    // Of concurrent callers only the one whose swap succeeds logs at info.
    if (now - last >= kLogIntervalMs && last_log_ms_.compare_exchange_strong(last, now)) {
      KVLOGI("MIRROR_AUDIO", "Invalid udp packet: {}", detail);
    } else {
      KVLOGT("MIRROR_AUDIO", "Invalid udp packet: {}", detail);
    }
    return header;
  }
  header.first = data[0];
  header.middle = data[1];
  header.last = data[2];
  header.xorByte = data[3];
  header.magic[0] = data[4];
  header.magic[1] = data[5];
  header.payloadSize = n;
  return header;
}

void UdpPacketPipeNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  nlohmann::json probe = nlohmann::json::object();
  if (check_.UnpackHeader(data.data(), data.size(), probe).payloadSize == 0) return;
  vexa::v1::CustomPacketPipeNode<UdpPacket, true>::Unpack(std::move(data), std::move(meta));
}

}  // namespace audio
}  // namespace vexa
