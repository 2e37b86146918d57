// Received bytes cut at arbitrary points through the file-packet node, once
// behind a 2-byte stream-split node and once alone: whole packets only, no
// read past the buffer, nothing thrown. The first byte picks the chain; the
// rest are records of a 2-byte length and the chunk bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "file_transfer/common/file_packet_pipe_node.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"

namespace {

class Sink : public vexa::v1::LinkedPipeNode {
 public:
  std::string GetName() const override { return "Sink"; }
  void Pack(const std::vector<uint8_t>&, nlohmann::json&&) override {}
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override {
    // Every payload comes with the fid and type of its header.
    if (!meta.contains("fid") || !meta.contains("type")) std::abort();
    if (data.size() > 65535) std::abort();
    ++count;
    bytes += data.size();
  }
  size_t count = 0;
  size_t bytes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool split = (data[0] & 1) != 0;
  auto sink = std::make_shared<Sink>();
  auto node = std::make_shared<vexa::transfer::FilePacketPipeNode>(vexa::transfer::kReceiverNodeName);
  auto splitter = std::make_shared<vexa::v1::StreamSplitPipeNode<2>>();
  node->SetPrior(sink);
  if (split) {
    splitter->SetPrior(node);
    node->SetNext(splitter);
  }
  vexa::v1::IPipeNode& entry = split ? static_cast<vexa::v1::IPipeNode&>(*splitter) : *node;
  size_t fed = 0;
  try {
    size_t pos = 1;
    while (pos + 2 <= size) {
      const size_t length = (static_cast<size_t>(data[pos]) << 8) | data[pos + 1];
      pos += 2;
      const size_t take = length < size - pos ? length : size - pos;
      entry.Unpack(std::vector<uint8_t>(data + pos, data + pos + take), nlohmann::json::object());
      fed += take;
      pos += take;
    }
  } catch (...) {
    std::abort();
  }
  // Each delivered packet consumed its 16-byte header and its payload.
  if (sink->bytes + 16 * sink->count > fed) std::abort();
  node->SetPrior(nullptr);
  node->SetNext(nullptr);
  splitter->SetPrior(nullptr);
  return 0;
}
