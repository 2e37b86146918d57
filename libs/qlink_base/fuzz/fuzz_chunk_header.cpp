// Chunk basic and message headers read one after another from arbitrary
// bytes, each message header continuing the state the one before left.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_buffer.h"
#include "base/deps/rtmp/rtmp_chunk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    nub::Log::setLevel(nub::LOG_FATAL + 1);
    return true;
  }();
  (void)quiet;
  if (size > (1u << 20)) return 0;
  std::vector<char> copy(data, data + size);
  rtmp::Buffer buffer(copy.data(), static_cast<int>(copy.size()));
  rtmp::ChunkMessageHeader last;
  while (!buffer.empty()) {
    char fmt = -1;
    int cid = -1;
    const int before = buffer.pos();
    const int ret = rtmp::readBasicHeader(buffer, fmt, cid);
    if (buffer.pos() <= before || buffer.pos() > buffer.size()) std::abort();
    if (ret != 0) {
      if (ret != -1 || buffer.pos() != before + 1) std::abort();
      break;
    }
    if (fmt < 0 || fmt > 3 || cid < 2 || cid > 65599) std::abort();
    const rtmp::ChunkMessageHeader previous = last;
    const int at = buffer.pos();
    if (rtmp::readMessageHeader(buffer, fmt, last) != 0) {
      if (buffer.pos() != at) std::abort();
      break;
    }
    if (buffer.pos() < at || buffer.pos() > buffer.size()) std::abort();
    if (fmt == 3 && (last.timestamp != previous.timestamp + previous.delta || last.length != previous.length ||
                     last.type != previous.type))
      std::abort();
    if (fmt != 0 && last.streamId != previous.streamId) std::abort();
  }
  return 0;
}
