#include "fec_test_util.h"

#include <algorithm>

#include "testsupport/log_file.h"
#include "vexa/modules/fec/fec.h"

namespace fectest {

std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t size) {
  std::vector<uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

size_t CountLog(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

std::array<vexa::FecPacket, 5> BuildGroup(uint32_t group_id, uint8_t k,
                                          const std::vector<std::vector<uint8_t>>& payloads) {
  size_t longest = 0;
  for (size_t i = 0; i < k; ++i) longest = std::max(longest, payloads[i].size());
  std::array<std::vector<uint8_t>, 5> blocks;
  uint8_t* ptrs[5];
  for (int i = 0; i < 5; ++i) {
    blocks[i].assign(longest + 1, 0);
    if (i < k) std::copy(payloads[i].begin(), payloads[i].end(), blocks[i].begin());
    ptrs[i] = blocks[i].data();
  }
  rs_encode2(k, 5, ptrs, static_cast<int>(longest));
  std::array<vexa::FecPacket, 5> group;
  for (int i = 0; i < 5; ++i) {
    group[i].header.group_id = group_id;
    group[i].header.index = static_cast<uint8_t>(i);
    group[i].header.k = k;
    if (i < k) {
      group[i].data = payloads[i];
    } else {
      group[i].data.assign(blocks[i].begin(), blocks[i].begin() + static_cast<long>(longest));
    }
    group[i].header.length = static_cast<uint16_t>(group[i].data.size());
  }
  return group;
}

vexa::FecPacketHeader HeaderOf(const std::vector<uint8_t>& bytes) {
  vexa::FecPacketHeader h;
  if (bytes.size() >= 8) {
    h.group_id = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
    h.index = bytes[4];
    h.k = bytes[5];
    h.length = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
  }
  return h;
}

}  // namespace fectest
