// AMF0 values read from arbitrary bytes, one after another, then converted
// to JSON, dumped and written back. A read fails with one of the codec's
// result codes and never throws; what was read writes back into exactly its
// own size and reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/deps/rtmp/rtmp_amf0.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // A copy, so that a read past the input lands outside its own block.
  std::vector<char> copy(data, data + size);
  rtmp::Buffer buffer(copy.data(), static_cast<int>(copy.size()));
  while (!buffer.empty()) {
    const int before = buffer.pos();
    rtmp::Amf0Any* value = nullptr;
    const int ret = rtmp::Amf0ReadAny(&buffer, &value);
    if (buffer.pos() < before || buffer.pos() > buffer.size()) std::abort();
    if (ret != 0) {
      if (value || (ret != 2003 && ret != 2004)) std::abort();
      break;
    }
    if (!value) std::abort();

    nub::Json::Value json;
    value->toJson(json);
    int length = -1;
    char* text = value->humanPrint(nullptr, &length);
    // Names and strings may hold zero bytes: the length covers them.
    if (length < 0 || text[length] != '\0') std::abort();
    delete[] text;

    const int total = value->totalSize();
    std::string out(total, '\0');
    rtmp::Buffer writer(&out[0], total);
    if (rtmp::Amf0WriteAny(&writer, value) != 0 || writer.left() != 0) std::abort();
    rtmp::Buffer again(out);
    rtmp::Amf0Any* reread = nullptr;
    if (rtmp::Amf0ReadAny(&again, &reread) != 0) std::abort();
    delete reread;
    delete value;
    if (buffer.pos() == before) break;
  }
  return 0;
}
