// Arbitrary bytes through the BYOD data framing and the clock probe's answer
// handling. The first byte picks the path: 0 chunks through the packet node
// (behind a length-prefixed stream), 1 packets through the truncation node,
// 2 a datagram to the probe with a sender the second byte picks. Nothing may
// crash or read past its input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "byod/common/byod_packet.h"
#include "byod/common/ntp_client.h"
#include "byod/common/truncate_packet_pipe_node.h"
#include "kvlog/log.h"
#include "platform/json_integer.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"

namespace {

using json = nlohmann::json;
using Bytes = std::vector<uint8_t>;

class Sink : public vexa::v1::LinkedPipeNode {
 public:
  std::string GetName() const override { return "Sink"; }
  void Pack(const Bytes&, json&&) override {}
  void Unpack(Bytes&& data, json&& meta) override {
    size += data.size();
    // The header keys are always there on a delivered packet.
    (void)platform::GetJsonInteger<uint64_t>(meta.at("deviceId"));
  }
  size_t size = 0;
};

constexpr uint16_t kServerPort = 9;  // discard: the probe's requests go nowhere

vexa::byod::NtpClient& Probe() {
  static vexa::byod::NtpClient* probe = [] {
    vexa::byod::NtpTimings timings;
    timings.roundInterval = std::chrono::hours(1);
    timings.probeTimeout = std::chrono::hours(1);
    timings.loopInterval = std::chrono::hours(1);
    auto* p = new vexa::byod::NtpClient(timings);  // left to the process exit
    p->SetServerEndpoint({"127.0.0.1", "127.0.0.2"}, kServerPort);
    p->Run();
    return p;
  }();
  return *probe;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    kvlog::v3::SetEnv("KVLOG_LEVEL", "off", false);
    kvlog::v3::SetEnv("KVLOG_SINKS", "console", false);
    return true;
  }();
  (void)quiet;
  if (size < 2) return 0;
  const uint8_t mode = data[0] % 3;
  const uint8_t arg = data[1];
  const Bytes rest(data + 2, data + size);

  if (mode == 0) {
    auto split = std::make_shared<vexa::v1::StreamSplitPipeNode<4>>();
    auto node = std::make_shared<vexa::v1::CustomPacketPipeNode<vexa::byod::ByodPacket, true>>("Fuzz");
    auto sink = std::make_shared<Sink>();
    split->SetPrior(node);
    node->SetNext(split);
    node->SetPrior(sink);
    // Chunks of 1 to 64 bytes, straight into the packet node or through the split.
    const size_t chunk = static_cast<size_t>(arg % 64) + 1;
    for (size_t at = 0; at < rest.size(); at += chunk) {
      Bytes piece(rest.begin() + static_cast<std::ptrdiff_t>(at),
                  rest.begin() + static_cast<std::ptrdiff_t>(std::min(rest.size(), at + chunk)));
      if (arg & 0x80) {
        split->Unpack(std::move(piece), json::object());
      } else {
        node->Unpack(std::move(piece), json::object());
      }
    }
    split->SetPrior(nullptr);  // the two nodes hold each other
  } else if (mode == 1) {
    auto node = std::make_shared<vexa::byod::TruncatePacketPipeNode>();
    auto sink = std::make_shared<Sink>();
    node->SetPrior(sink);
    const size_t cut = arg;
    node->Unpack(Bytes(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(std::min(cut, rest.size()))),
                 json{{"deviceId", 1}});
    node->Unpack(Bytes(rest), json{{"deviceId", 1}});
  } else {
    static const char* kSenders[] = {"127.0.0.1", "127.0.0.2", "127.0.0.3", "", "::1", "not an address"};
    const std::string sender = kSenders[arg % 6];
    const uint16_t port = (arg & 0x80) ? static_cast<uint16_t>(kServerPort + 1) : kServerPort;
    Probe().InjectDatagram(rest, sender, port);
  }
  return 0;
}
