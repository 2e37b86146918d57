// Received bytes, handed over in chunks whose sizes come from the input,
// through the four mirror-video header nodes; the cursor node expands
// reduced images and the converter wraps messages above their headers.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kvlog/log.h"
#include "mirror_video/data/capability_packet.h"
#include "mirror_video/data/cursor_packet.h"
#include "mirror_video/data/message_packet.h"
#include "mirror_video/data/pipe_node/cursor_size_optimize_pipe_node.h"
#include "mirror_video/data/pipe_node/message_convert_pipe_node.h"
#include "mirror_video/data/video_packet.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace {

using Nodes = std::vector<std::shared_ptr<vexa::v1::IPipeNode>>;

class HeadersSink : public vexa::v1::LinkedPipeNode {
 public:
  std::string GetName() const override { return "Sink"; }
  bool IsBusy() const override { return false; }
  void Pack(const std::vector<uint8_t>&, nlohmann::json&&) override {}
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&&) override { bytes += data.size(); }
  size_t bytes = 0;
};

void Link(const Nodes& nodes) {
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    nodes[i]->SetNext(nodes[i + 1]);
    nodes[i + 1]->SetPrior(nodes[i]);
  }
}

void Unlink(const Nodes& nodes) {
  for (const auto& node : nodes) {
    node->SetNext(nullptr);
    node->SetPrior(nullptr);
  }
}

template <typename P>
std::shared_ptr<vexa::v1::IPipeNode> Header() {
  return std::make_shared<vexa::v1::CustomPacketPipeNode<P, true>>("Header");
}

void Feed(const Nodes& chain, const uint8_t* data, size_t size) {
  Link(chain);
  size_t pos = 0;
  while (pos < size) {
    const size_t want = static_cast<size_t>(data[pos++]) * 4 + 1;
    const size_t take = want < size - pos ? want : size - pos;
    chain[chain.size() - 2]->Unpack(std::vector<uint8_t>(data + pos, data + pos + take), nlohmann::json::object());
    pos += take;
  }
  Unlink(chain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    kvlog::v3::SetEnv("KVLOG_LEVEL", "off", false);
    kvlog::v3::SetEnv("KVLOG_SINKS", "console", false);
    return true;
  }();
  (void)quiet;
  Feed({std::make_shared<HeadersSink>(), Header<vexa::video::VideoPacket>(), std::make_shared<HeadersSink>()}, data,
       size);
  Feed({std::make_shared<HeadersSink>(), std::make_shared<vexa::video::CursorSizeOptimizePipeNode>(),
        Header<vexa::video::CursorPacket>(), std::make_shared<HeadersSink>()},
       data, size);
  Feed({std::make_shared<HeadersSink>(), std::make_shared<vexa::video::MessageConvertPipeNode>(),
        Header<vexa::video::MessagePacket>(), std::make_shared<HeadersSink>()},
       data, size);
  Feed({std::make_shared<HeadersSink>(), Header<vexa::video::CapabilityPacket>(), std::make_shared<HeadersSink>()},
       data, size);
  // The whole input as one reduced cursor image and as one message text.
  auto user = std::make_shared<HeadersSink>();
  auto cursor = std::make_shared<vexa::video::CursorSizeOptimizePipeNode>();
  Link({user, cursor});
  cursor->Unpack(std::vector<uint8_t>(data, data + size), nlohmann::json{{"cursorType", 4}});
  if (user->bytes != size * 4) std::abort();
  Unlink({user, cursor});
  auto convert = std::make_shared<vexa::video::MessageConvertPipeNode>();
  Link({user, convert});
  convert->Unpack(std::vector<uint8_t>(data, data + size), nlohmann::json{{"id", size}});
  Unlink({user, convert});
  return 0;
}
