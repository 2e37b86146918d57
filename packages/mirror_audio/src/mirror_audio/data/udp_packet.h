// A 6-byte check in front of every datagram of the UDP data pipe: the
// payload's first, middle and last byte, their exclusive-or and "ma".
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexa/data/pipe_node/custom_packet_pipe_node.h"

namespace vexa {
namespace audio {

class UdpPacketHelper;

struct UdpPacket {
  using Helper = UdpPacketHelper;
  static constexpr size_t kHeaderSize = 6;
  static constexpr uint8_t kMagic0 = 0x6D;
  static constexpr uint8_t kMagic1 = 0x61;

  struct Header {
    uint8_t first = 0;
    uint8_t middle = 0;
    uint8_t last = 0;
    uint8_t xorByte = 0;
    uint8_t magic[2] = {0, 0};
    size_t payloadSize = 0;
  };
};

class UdpPacketHelper {
 public:
  // Milliseconds of a steady clock, for the log throttle.
  using Clock = std::function<int64_t()>;
  static constexpr int64_t kLogIntervalMs = 3000;

  UdpPacketHelper();
  explicit UdpPacketHelper(Clock clock) : clock_(std::move(clock)) {}

  // An empty payload cannot be checked; it gets an all-zero header.
  std::vector<uint8_t> PackHeader(const std::vector<uint8_t>& payload, nlohmann::json& meta);
  // available is the whole datagram. Invalid datagrams give a payload
  // length of 0; those of 6 bytes or fewer without a log line.
  UdpPacket::Header UnpackHeader(const uint8_t* data, size_t available, nlohmann::json& meta);

 private:
  Clock clock_;
  std::atomic<int64_t> last_log_ms_{0};
};

// The check node of a datagram pipe. Every datagram is one packet, so a
// datagram that fails the check is dropped whole rather than handed on
// empty with its rest left to be read as the next header.
class UdpPacketPipeNode : public vexa::v1::CustomPacketPipeNode<UdpPacket, true> {
 public:
  explicit UdpPacketPipeNode(std::string name = "Udp packet")
      : vexa::v1::CustomPacketPipeNode<UdpPacket, true>(std::move(name)) {}

  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;

 private:
  UdpPacketHelper check_;
};

}  // namespace audio
}  // namespace vexa
