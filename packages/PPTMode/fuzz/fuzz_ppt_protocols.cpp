// Arbitrary panel bytes through the stream cutter, the unstuffing and both parsers.
#include <cstddef>
#include <cstdint>

#include "PPTMode/protocol/protocol_x3.h"
#include "PPTMode/protocol/protocol_x5.h"
#include "PPTMode/protocol/stream_cutter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ppt::ProtocolX5 x5;
  ppt::ProtocolX3 x3;
  x5.ParseData(data, static_cast<uint32_t>(size));
  x3.ParseData(data, static_cast<uint32_t>(size));
  ppt::DecodeData(data, static_cast<uint32_t>(size));
  // Fed in two reads, as a stream would bring them.
  for (auto format : {ppt::StreamCutter::Format::kX5, ppt::StreamCutter::Format::kX3}) {
    ppt::StreamCutter cutter(format, 4096);
    const size_t half = size / 2;
    const struct {
      const uint8_t* bytes;
      size_t length;
    } reads[] = {{data, half}, {size ? data + half : data, size - half}};
    for (const auto& read : reads) {
      for (const auto& message : cutter.Feed(read.bytes, read.length)) {
        const auto length = static_cast<uint32_t>(message.size());
        if (format == ppt::StreamCutter::Format::kX5) {
          x5.ParseData(message.data(), length);
        } else {
          x3.ParseData(message.data(), length);
        }
      }
    }
  }
  return 0;
}
