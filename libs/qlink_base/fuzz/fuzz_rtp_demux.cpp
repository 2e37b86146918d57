// Datagrams through the demuxer: the first byte picks the unpacker and the
// jitter, the rest is cut into datagrams (a 2-byte length before each).
// RTP goes through the reorder queue and the unpacker, RTCP to the session.
#include <cstdint>
#include <cstdlib>

#include "base/deps/rtp/media_server/rtp_demuxer.h"

namespace {

struct Codec {
  int payload;
  const char* encoding;
};

const Codec kCodecs[] = {{96, "H264"}, {96, "H265"}, {96, "VP8"}, {96, "MP4A-LATM"}, {14, nullptr}, {33, nullptr}};

uint64_t g_demux_sum = 0;

int OnFrame(void*, const void* data, int bytes, uint32_t, int) {
  if (bytes < 0 || (bytes > 0 && !data)) std::abort();
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (int i = 0; i < bytes; i++) g_demux_sum += p[i];
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 200000) return 0;
  const Codec& codec = kCodecs[data[0] % (sizeof(kCodecs) / sizeof(kCodecs[0]))];
  rtp_demuxer_t* d = rtp_demuxer_create((data[0] >> 4) * 20, 0, codec.payload, codec.encoding, &OnFrame, nullptr);
  if (!d) std::abort();
  size_t at = 1;
  while (at + 2 <= size) {
    size_t n = (static_cast<size_t>(data[at]) << 8) | data[at + 1];
    at += 2;
    if (n > size - at) n = size - at;
    const int r = rtp_demuxer_input(d, data + at, static_cast<int>(n));
    if (r > 223) std::abort();
    at += n;
  }
  uint8_t report[1500];
  rtp_demuxer_rtcp(d, report, sizeof(report));
  rtp_demuxer_destroy(d);
  return 0;
}
