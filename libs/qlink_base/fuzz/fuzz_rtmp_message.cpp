// Received RTMP message bodies: the first byte picks the message type
// (command 20, data 18, user control 4, set chunk size 1, window size 5,
// peer bandwidth 6, audio 8, video 9), the rest is its payload. Decoding
// gives 0 or -1 and stays inside the payload; what decodes and encodes again
// writes exactly the size it announces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_buffer.h"
#include "base/deps/rtmp/rtmp_command.h"
#include "base/deps/rtmp/rtmp_message.h"

namespace {

void Check(rtmp::RtmpPacket& packet, const std::vector<char>& payload, bool reencode) {
  std::vector<char> copy(payload);
  rtmp::Buffer buffer(copy.data(), static_cast<int>(copy.size()));
  int ret = 0;
  try {
    ret = packet.decode(&buffer);
  } catch (const rtmp::RtmpException&) {
    std::abort();  // decoders check lengths before reading
  }
  if (ret != 0 && ret != -1) std::abort();
  if (buffer.pos() < 0 || buffer.pos() > buffer.size()) std::abort();
  if (ret != 0 || !reencode) return;
  const int size = packet.getSize();
  if (size < 0) std::abort();
  std::string out(static_cast<size_t>(size), '\0');
  rtmp::Buffer writer(size ? &out[0] : nullptr, size);
  try {
    if (packet.encode(&writer) == 0 && writer.pos() != size) std::abort();
  } catch (const rtmp::RtmpException&) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    nub::Log::setLevel(nub::LOG_FATAL + 1);
    return true;
  }();
  (void)quiet;
  if (size < 1 || size > (1u << 20)) return 0;
  const std::vector<char> payload(data + 1, data + size);
  const int length = static_cast<int>(payload.size());
  using Make = std::function<rtmp::RtmpPacket*()>;
  std::vector<std::pair<Make, bool>> makers;  // the packet, and whether to encode it again
  switch (data[0]) {
    case 20:
      makers = {
          {[] { return new rtmp::RtmpConnectPacket; }, true},
          {[] { return new rtmp::RtmpConnectResponse; }, false},
          {[] { return new rtmp::RtmpCreateStreamPacket; }, true},
          {[] { return new rtmp::RtmpCreateStreamResponse(0, 0); }, false},
          {[] { return new rtmp::RtmpCloseStreamPacket; }, true},
          {[] { return new rtmp::RtmpPlayPacket; }, true},
          {[] { return new rtmp::RtmpPausePacket; }, true},
          {[] { return new rtmp::RtmpFMLEStartPacket; }, true},
          {[] { return new rtmp::RtmpFMLEStartResponse(0); }, true},
          {[] { return new rtmp::RtmpPublishPacket; }, true},
          {[] { return new rtmp::RtmpCallPacket; }, true},
          {[] { return new rtmp::RtmpOnStatusCallPacket; }, true},
          {[] { return new rtmp::RtmpBandwidthPacket; }, true},
      };
      break;
    case 18:
      makers = {
          {[] { return new rtmp::RtmpOnMetaDataPacket; }, true},
          {[] { return new rtmp::RtmpSampleAccessPacket; }, true},
          {[] { return new rtmp::RtmpOnStatusDataPacket; }, true},
      };
      break;
    case 4: makers = {{[] { return new rtmp::RtmpUserControlPacket; }, true}}; break;
    case 1: makers = {{[] { return new rtmp::RtmpSetChunkSizePacket; }, true}}; break;
    case 5: makers = {{[] { return new rtmp::RtmpSetWindowAckSizePacket; }, true}}; break;
    case 6: makers = {{[] { return new rtmp::RtmpSetPeerBandwidthPacket; }, true}}; break;
    case 8:
      // The whole rest as one message, at the default and at a small chunk size.
      makers = {{[length] { return new rtmp::RtmpAudioPacket(length, 128, 0); }, false},
                {[length] { return new rtmp::RtmpAudioPacket(length / 2, 16, 0xFFFFFF); }, false}};
      break;
    case 9:
      makers = {{[length] { return new rtmp::RtmpVideoPacket(length, 128, 0); }, false},
                {[length] { return new rtmp::RtmpVideoPacket(length / 2, 16, 0x1000000); }, false}};
      break;
    default: return 0;
  }
  for (const auto& m : makers) {
    std::unique_ptr<rtmp::RtmpPacket> packet(m.first());
    Check(*packet, payload, m.second);
  }
  return 0;
}
