// The first byte picks the length width (bit 0: N = 4, else N = 2); the rest
// is a byte stream handed over in chunks whose sizes come from the input.
// Bytes delivered, framing and buffered rest must add up to the input.
#include <cstdlib>

#include "fuzz_node_sink.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"

namespace {

template <size_t N>
void Run(const uint8_t* data, size_t size) {
  auto user = std::make_shared<fuzz_nodes::Sink>();
  auto node = std::make_shared<vexa::v1::StreamSplitPipeNode<N>>();
  auto line = std::make_shared<fuzz_nodes::Sink>();
  fuzz_nodes::Link({user, node, line});
  size_t pos = 0;
  size_t fed = 0;
  while (pos < size) {
    // One byte of chunk size, then that many stream bytes.
    const size_t want = static_cast<size_t>(data[pos++]) + 1;
    const size_t take = want < size - pos ? want : size - pos;
    node->Unpack(std::vector<uint8_t>(data + pos, data + pos + take), nlohmann::json::object());
    fed += take;
    pos += take;
  }
  if (user->unpacked_bytes + N * user->unpacked + node->GetBufferedSize() != fed) std::abort();
  node->Pack(std::vector<uint8_t>(data, data + size), nlohmann::json::object());
  const bool fits = size <= vexa::v1::StreamSplitPipeNode<N>::kMaxLength;
  if (line->packed != (fits ? 1u : 0u) || line->packed_bytes != (fits ? size + N : 0)) std::abort();
  fuzz_nodes::Unlink({user, node, line});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = QuietLog();
  (void)quiet;
  if (size == 0) return 0;
  if (data[0] & 1) {
    Run<4>(data + 1, size - 1);
  } else {
    Run<2>(data + 1, size - 1);
  }
  return 0;
}
