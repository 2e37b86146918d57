// Arbitrary line reads into the channel's processors. The input is a list of
// chunks: stream index (1 byte), length (1 byte, up to the rest), bytes. The
// raw input also goes to both heart-beat readers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <vector>

#include "vexa/data/packet/heart_beat_packet.h"
#include "vexa/network/channel/heart_beat_v1_packet_processor.h"
#include "vexa/network/channel/vexa_v1_packet_processor.h"
#include "vexa/network/channel/vexa_v2_packet_processor.h"
#include "vexa/network/station/port.h"

namespace {

std::shared_ptr<vexa::Port> MakePort(uint32_t pid, const char* consigner) {
  auto port = std::make_shared<vexa::Port>(pid, vexa::v1::Requirement{});
  port->SetConsigner(consigner);
  port->SetConsignee(consigner);
  return port;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const vexa::PortList ports{MakePort(1, "VEXA"), MakePort(7, "HeartBeat")};
  vexa::VexaV1PacketProcessor v1(ports);
  vexa::VexaV2PacketProcessor strict(vexa::IProcessor::kStrict);
  vexa::VexaV2PacketProcessor lenient(vexa::IProcessor::kLenient);
  vexa::HeartBeatV1PacketProcessor beats(ports);

  size_t at = 0;
  while (at + 2 <= size) {
    const uint8_t stream = data[at];
    size_t len = data[at + 1];
    at += 2;
    if (len > size - at) len = size - at;
    const std::vector<uint8_t> chunk(data + at, data + at + len);
    at += len;
    std::error_code ec;
    for (const auto& pair : v1.Unpack(stream, chunk, ec)) {
      if (pair.first != 1 && pair.first != 7) std::abort();
    }
    ec.clear();
    strict.Unpack(stream, chunk, ec);
    ec.clear();
    lenient.Unpack(stream, chunk, ec);
    if (ec) std::abort();
    ec.clear();
    for (const auto& pair : beats.Unpack(stream, chunk, ec)) {
      if (pair.first != 7 || pair.second.size() != vexa::kHeartBeatPacketV2Size) std::abort();
    }
  }

  vexa::HeartBeatV1Packet v1_beat;
  if (vexa::Deserialize(data, size, v1_beat) && size != vexa::kHeartBeatV1PacketSize) std::abort();
  vexa::HeartBeatV2Packet v2_beat;
  if (vexa::Deserialize(data, size, v2_beat) && (size != vexa::kHeartBeatPacketV2Size || v2_beat.seq == 0)) {
    std::abort();
  }
  return 0;
}
