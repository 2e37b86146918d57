// Input cut into datagrams fed to the multicast send node's acknowledgement
// and probe input from two members, interleaved with scripted pushes and
// retransmissions and a member removal. Output goes to a port nobody reads.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "mirror_video/data/pipe_node/multicast_send_node.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace {

class MulticastSink : public vexa::v1::LinkedPipeNode {
 public:
  std::string GetName() const override { return "Sink"; }
  void Pack(const std::vector<uint8_t>&, nlohmann::json&&) override {}
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&&) override { bytes += data.size(); }
  size_t bytes = 0;
};

std::vector<uint8_t> Push(uint32_t conv, uint32_t sn) {
  std::vector<uint8_t> b(24 + 4, 0);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(conv >> (8 * i));
  b[4] = vexa::video::MulticastSendNode::kPush;
  for (int i = 0; i < 4; ++i) b[12 + i] = static_cast<uint8_t>(sn >> (8 * i));
  b[20] = 4;
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static asio::io_context io;
  vexa::video::MulticastSendNode::Endpoints endpoints;
  endpoints.group_address = "127.0.0.1";
  endpoints.group_port = 9;
  endpoints.member_port = 9;
  auto node = std::make_shared<vexa::video::MulticastSendNode>(io, endpoints);
  auto sink = std::make_shared<MulticastSink>();
  node->SetPrior(sink);
  const uint32_t conv = node->Reset();
  const char* members[] = {"127.0.0.2", "127.0.0.3"};
  node->SetMembers({members[0], members[1]});
  uint32_t sn = 0;
  size_t at = 0;
  while (at < size) {
    // One control byte: low bits the datagram length, bit 7 the member,
    // bit 6 a push before it, bit 5 a retransmission of the oldest.
    const uint8_t control = data[at++];
    const size_t length = std::min<size_t>(size - at, (control & 0x1F) * 4u);
    if (control & 0x40) node->Pack(Push(conv, sn++), nlohmann::json::object());
    if (control & 0x20) node->Pack(Push(conv, node->Base()), nlohmann::json::object());
    std::vector<uint8_t> datagram(data + at, data + at + length);
    // Most inputs should reach the handlers: give them the node's conversation.
    if (datagram.size() >= 4 && (control & 0x10) == 0) {
      for (int i = 0; i < 4; ++i) datagram[i] = static_cast<uint8_t>(conv >> (8 * i));
    }
    node->OnDatagram(datagram.data(), datagram.size(), members[control >> 7]);
    at += length;
    if (at == size / 2 && (control & 0x08)) node->RemoveMember(members[1]);
  }
  // Sequence numbers wrap: the queue spans next - base modulo 2^32, never more than a window.
  const uint32_t span = node->NextSequence() - node->Base();
  if (node->Acknowledgements().size() != span) std::abort();
  if (span > vexa::video::MulticastSendNode::kWindow) std::abort();
  return 0;
}
