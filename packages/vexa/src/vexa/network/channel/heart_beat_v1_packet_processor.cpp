#include "vexa/network/channel/heart_beat_v1_packet_processor.h"

#include "kvlog/log_fmt.h"
#include "vexa/base/error_code.h"
#include "vexa/data/packet/heart_beat_packet.h"
#include "vexa/log_tag.h"
#include "vexa/network/station/port.h"

namespace vexa {

HeartBeatV1PacketProcessor::HeartBeatV1PacketProcessor(const PortList& ports) : ports_(ports) {}

HeartBeatV1PacketProcessor::~HeartBeatV1PacketProcessor() = default;

std::vector<uint8_t> HeartBeatV1PacketProcessor::Pack(uint32_t pid, const std::vector<uint8_t>& payload) {
  if (!pid_) pid_ = pid;
  HeartBeatV2Packet beat;
  if (!Deserialize(payload.data(), payload.size(), beat)) return {};
  return Serialize(HeartBeatV1Packet(*pid_, beat.seq));
}

IProcessor::Pairs HeartBeatV1PacketProcessor::Unpack(uint8_t, const std::vector<uint8_t>& bytes,
                                                     std::error_code& ec) {
  if (!pid_) pid_ = FindHeartBeatPid();
  if (!pid_) {
    KVLOGW(kLogTag, "Heart beat line id is not found, drop heart beat ");
    ec = make_error_code(Errc::kUnknownUdcPortId);
    return {};
  }
  auto beat = ConvertV1ToV2(bytes);
  if (beat.empty()) {
    if (policy_ == kStrict) ec = make_error_code(Errc::kIllegalPacket);
    return {};
  }
  Pairs pairs;
  pairs.emplace_back(*pid_, std::move(beat));
  return pairs;
}

std::optional<uint32_t> HeartBeatV1PacketProcessor::FindHeartBeatPid() const {
  for (const auto& port : ports_) {
    if (!port) continue;
    const std::string consigner = port->GetConsigner();
    KVLOGI(kLogTag, "Consigner = {}", consigner);
    if (consigner == "HeartBeat") return port->GetPid();
  }
  return std::nullopt;
}

std::vector<uint8_t> HeartBeatV1PacketProcessor::ConvertV1ToV2(const std::vector<uint8_t>& bytes) const {
  HeartBeatV1Packet packet;
  if (!Deserialize(bytes.data(), bytes.size(), packet)) return {};
  if (packet.conv != 0 && packet.conv != *pid_) {
    KVLOGW(kLogTag, "[{}] Receive wrong conv heart beat: `{}`", *pid_, ToString(packet));
    return {};
  }
  return Serialize(HeartBeatV2Packet(packet.seq_num));
}

}  // namespace vexa
