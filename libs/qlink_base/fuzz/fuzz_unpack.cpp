// The record reader on arbitrary bytes: the first bytes choose a sequence
// of reads, the rest is read by them. Every failure must be one of the
// reader's own errors, must leave the cursor in place and never read past
// the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "qlink_base/nub_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t steps = data[0] % 16 < size - 1 ? data[0] % 16 : size - 1;
  const uint8_t* ops = data + 1;
  const uint8_t* body = data + 1 + steps;
  const size_t length = size - 1 - steps;
  // The body is copied so that a read past it lands outside its own block.
  std::vector<char> copy(body, body + length);
  for (int order : {static_cast<int>(nub::ORDER_BIG), static_cast<int>(nub::ORDER_LITTLE)}) {
    nub::Unpack up(copy.data(), copy.size(), order);
    for (size_t i = 0; i < steps; ++i) {
      const char* at = up.data();
      const size_t left = up.size();
      bool moved_on_error = false;
      try {
        switch (ops[i] % 6) {
          case 0:
            up.pop_uint8();
            break;
          case 1:
            up.pop_uint16();
            break;
          case 2:
            up.pop_uint32();
            break;
          case 3:
            up.pop_uint64();
            break;
          case 4: {
            const std::string s = up.pop_varstr();
            if (s.size() > left) std::abort();
            break;
          }
          default: {
            std::vector<std::string> out;
            nub::unmarshal_container(up, std::back_inserter(out));
            break;
          }
        }
      } catch (const nub::SerializerError&) {
        moved_on_error = up.data() != at || up.size() != left;
      } catch (const nub::UnpackError&) {
        moved_on_error = up.data() != at || up.size() != left;
      }
      // A container keeps the elements read before its failing one.
      if (moved_on_error && ops[i] % 6 != 5) std::abort();
      if (up.data() < copy.data() || up.data() + up.size() != copy.data() + copy.size()) std::abort();
    }
  }
  return 0;
}
