// The first byte picks an unpacker; the rest is cut into packets (a 2-byte
// length before each) given increasing sequence numbers. Every frame handed
// out must be readable whole and no larger than the unpackers' limit.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/deps/rtp/media_server/rtp_payload.h"
#include "base/deps/rtp/media_server/rtp_payload_helper.h"

namespace {

struct Codec {
  int payload;
  const char* encoding;
};

const Codec kCodecs[] = {{96, "H264"},  {96, "H265"},    {96, "H266"},      {96, "AV1"},           {96, "VP8"},
                         {96, "VP9"},   {96, "MP4V-ES"}, {96, "MP4A-LATM"}, {96, "mpeg4-generic"}, {14, nullptr},
                         {32, nullptr}, {33, nullptr},   {96, "MP2P"},      {0, nullptr}};

uint64_t g_unpack_sum = 0;

int OnFrame(void*, const void* data, int bytes, uint32_t, int flags) {
  if (bytes <= 0 || bytes > RTP_PAYLOAD_MAX_SIZE + 16 || !data) std::abort();
  if (flags != 0 && flags != RTP_PAYLOAD_FLAG_PACKET_LOST) std::abort();
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (int i = 0; i < bytes; i++) g_unpack_sum += p[i];
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 200000) return 0;
  const Codec& codec = kCodecs[data[0] % (sizeof(kCodecs) / sizeof(kCodecs[0]))];
  rtp_payload_t handler = {nullptr, nullptr, OnFrame};
  rtp_payload_coder_t* coder = rtp_payload_decode_create(codec.payload, codec.encoding, &handler, nullptr);
  if (!coder) std::abort();
  uint16_t seq = 100;
  uint32_t timestamp = 9000;
  for (size_t at = 1; at + 2 <= size;) {
    const size_t n = (static_cast<size_t>(data[at]) << 8) | data[at + 1];
    at += 2;
    const size_t take = n < size - at ? n : size - at;
    // The RTP header: the length's top bit is the marker, a set low bit of
    // the first payload byte moves the timestamp on.
    std::vector<uint8_t> packet(12 + take);
    packet[0] = 0x80;
    packet[1] = static_cast<uint8_t>(((n & 0x8000) ? 0x80 : 0) | codec.payload);
    packet[2] = static_cast<uint8_t>(seq >> 8);
    packet[3] = static_cast<uint8_t>(seq);
    if (take > 0 && (data[at] & 1)) timestamp += 3000;
    for (int i = 0; i < 4; i++) packet[4 + i] = static_cast<uint8_t>(timestamp >> (24 - 8 * i));
    for (size_t i = 0; i < take; i++) packet[12 + i] = data[at + i];
    const int r = rtp_payload_decode_input(coder, packet.data(), static_cast<int>(packet.size()));
    if (r != 1 && r != 0 && r != -1 && r != -22) std::abort();
    at += take;
    ++seq;
  }
  rtp_payload_decode_destroy(coder);
  return 0;
}
