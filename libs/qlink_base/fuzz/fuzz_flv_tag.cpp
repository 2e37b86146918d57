// Received FLV tag bodies through the video and audio readers of one
// helper, so that what a tag stores (parameter sets, the AAC configuration,
// the first tag's flags) carries over to the next. Input: records of a kind
// byte (low bit set: video), a 2-byte big-endian length and the body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_flv_helper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    nub::Log::setLevel(nub::LOG_FATAL + 1);
    return true;
  }();
  (void)quiet;
  rtmp::FlvHelper flv;
  ms::RtmpCodecInfo videoInfo;
  ms::RtmpCodecInfo audioInfo;
  size_t pos = 0;
  while (size - pos >= 3) {
    const bool video = data[pos] & 1;
    size_t len = static_cast<size_t>(data[pos + 1]) << 8 | data[pos + 2];
    pos += 3;
    if (len > size - pos) len = size - pos;
    // A copy of exactly the body, so that a read past it leaves its block.
    const std::string body(reinterpret_cast<const char*>(data + pos), len);
    pos += len;
    std::vector<std::string> frames;
    const int ret = video ? flv.readVideoFrame(body, videoInfo, frames) : flv.readAudioFrame(body, audioInfo, frames);
    if (ret != 0 && ret != -1) std::abort();
    if (video) {
      for (const auto& f : frames)
        if (f.size() < 4 || f.compare(0, 4, std::string("\0\0\0\1", 4)) != 0 || f.size() > body.size() + 4)
          std::abort();
      if (ret == 0 && videoInfo.codec != flv.recvVideoCodec) std::abort();
    } else {
      if (frames.size() > 1) std::abort();
      if (!frames.empty() && frames[0].size() > body.size() + 5) std::abort();
      if (ret == -1 && !frames.empty()) std::abort();
    }
  }
  return 0;
}
