// Received bytes, handed over in chunks whose sizes come from the input,
// through the audio and message header nodes (the converter above the
// message one); the input cut into datagrams through the UDP check node;
// the whole input as one message text for the converter.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kvlog/log.h"
#include "mirror_audio/data/audio_packet.h"
#include "mirror_audio/data/message_convert_pipe_node.h"
#include "mirror_audio/data/message_packet.h"
#include "mirror_audio/data/udp_packet.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace {

using Nodes = std::vector<std::shared_ptr<vexa::v1::IPipeNode>>;

class Sink : public vexa::v1::LinkedPipeNode {
 public:
  std::string GetName() const override { return "Sink"; }
  bool IsBusy() const override { return false; }
  void Pack(const std::vector<uint8_t>&, nlohmann::json&&) override {}
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&&) override {
    bytes += data.size();
    ++count;
  }
  size_t bytes = 0;
  size_t count = 0;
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

// Chunk sizes from the input: one length byte, then that many bytes (x4+1).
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
  Feed({std::make_shared<Sink>(), std::make_shared<vexa::v1::CustomPacketPipeNode<vexa::audio::AudioPacket, true>>("A"),
        std::make_shared<Sink>()},
       data, size);
  Feed({std::make_shared<Sink>(), std::make_shared<vexa::audio::MessageConvertPipeNode>(),
        std::make_shared<vexa::v1::CustomPacketPipeNode<vexa::audio::MessagePacket, true>>("M"),
        std::make_shared<Sink>()},
       data, size);

  // Every chunk a datagram: what passes is the datagram less its 6 bytes.
  auto user = std::make_shared<Sink>();
  auto check = std::make_shared<vexa::audio::UdpPacketPipeNode>();
  Link({user, check});
  size_t pos = 0;
  size_t expected = 0;
  while (pos < size) {
    const size_t want = static_cast<size_t>(data[pos++]) + 1;
    const size_t take = want < size - pos ? want : size - pos;
    const size_t before = user->count;
    check->Unpack(std::vector<uint8_t>(data + pos, data + pos + take), nlohmann::json::object());
    if (user->count != before) {
      if (take <= 6) std::abort();
      expected += take - 6;
    }
    pos += take;
  }
  if (user->bytes != expected) std::abort();
  Unlink({user, check});

  auto text = std::make_shared<Sink>();
  auto convert = std::make_shared<vexa::audio::MessageConvertPipeNode>();
  Link({text, convert});
  convert->Unpack(std::vector<uint8_t>(data, data + size), nlohmann::json{{"id", size}});
  Unlink({text, convert});
  return 0;
}
