// Records of the input (2-byte length, bytes) are received fragments of one
// fragment node; every reassembled packet must fit what 63 fragments can hold.
#include <cstdlib>

#include "fuzz_node_sink.h"
#include "vexa/data/pipe_node/fragment_pipe_node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = QuietLog();
  (void)quiet;
  auto user = std::make_shared<fuzz_nodes::Sink>();
  auto node = std::make_shared<vexa::v1::FragmentPipeNode>(1400);
  auto line = std::make_shared<fuzz_nodes::Sink>();
  fuzz_nodes::Link({user, node, line});
  size_t largest = 0;
  fuzz_nodes::ForEachRecord(data, size, [&](const uint8_t* p, size_t n) {
    largest = n > largest ? n : largest;
    node->Unpack(std::vector<uint8_t>(p, p + n), nlohmann::json::object());
  });
  if (user->unpacked_bytes > user->unpacked * 63 * largest) std::abort();
  // The reassembled bytes may also leave again whole.
  if (size > 0) node->Pack(std::vector<uint8_t>(data, data + size), nlohmann::json::object());
  if (size <= 255 * 1396 && line->packed_bytes != (size > 0 ? size + 4 * line->packed : 0)) std::abort();
  fuzz_nodes::Unlink({user, node, line});
  return 0;
}
