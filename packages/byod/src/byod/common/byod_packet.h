// The BYOD data packet: a 24-byte big-endian header (device session
// sequence, device type, reserved byte, payload length, device id,
// timestamp) in front of every media unit. The helper mirrors the header
// into the per-packet meta keys "deviceSessionSeq", "deviceType",
// "deviceId" and "timestamp".
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexa/data/pipe_node/custom_packet_pipe_node.h"

namespace vexa {
namespace byod {

struct ByodPacketHeader {
  uint16_t seq = 0;
  uint8_t deviceType = 0;
  uint8_t reserved = 0;
  uint32_t length = 0;
  uint64_t deviceId = 0;
  uint64_t timestamp = 0;
  uint64_t size = 0;  // the payload length, as the framing uses it
};

class ByodPacketHelper {
 public:
  static constexpr size_t kHeaderSize = 24;
  // A declared payload above this is taken for a corrupt header.
  static constexpr uint64_t kMaxPayloadSize = 16 * 1024 * 1024;

  // The header for the payload; the four meta keys are required (the JSON
  // library's error otherwise).
  std::vector<uint8_t> PackHeader(const std::vector<uint8_t>& payload, const nlohmann::json& meta) const;
  // Reads 24 bytes from data and writes the four meta keys. Throws
  // std::length_error for a declared payload above kMaxPayloadSize.
  ByodPacketHeader UnpackHeader(const uint8_t* data, size_t available, nlohmann::json& meta) const;
};

struct ByodPacket {
  using Helper = ByodPacketHelper;
  static constexpr size_t kHeaderSize = ByodPacketHelper::kHeaderSize;
};

}  // namespace byod

namespace v1 {

template <>
struct CustomPacketTraits<byod::ByodPacket> {
  using Helper = byod::ByodPacketHelper;
  static constexpr size_t kHeaderSize = byod::ByodPacket::kHeaderSize;
  static size_t BodySize(const byod::ByodPacketHeader& header) { return static_cast<size_t>(header.size); }
};

}  // namespace v1
}  // namespace vexa
