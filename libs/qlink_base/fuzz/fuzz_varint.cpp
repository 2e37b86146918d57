// Varint readers and the decimal parser on arbitrary bytes: each reader gets
// the length the input names and must not consume more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "qlink_base/nub_string.h"
#include "base/deps/utils/nub_varint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t pos = 0;
  unsigned which = 0;
  while (pos < size) {
    // One byte names the length of the next call's buffer.
    const size_t want = data[pos++] % 16;
    const size_t length = want < size - pos ? want : size - pos;
    const uint8_t* buf = data + pos;
    int n = 0;
    switch (which++ % 3) {
      case 0: {
        int64_t v = 0;
        n = nub::Varint::read(buf, length, v);
        break;
      }
      case 1: {
        uint32_t v = 0;
        n = nub::Varint::read_u32(buf, length, v);
        break;
      }
      default: {
        uint64_t v = 0;
        n = nub::Varint::read_u64(buf, length, v);
        break;
      }
    }
    if (n < 0 || static_cast<size_t>(n) > length) std::abort();
    pos += length;
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)nub::atoll(text.c_str());
  return 0;
}
