// Splits packed messages into fragments of at most maxSize bytes (a 4-byte
// header: sequence u16, count u8, index u8) and reassembles received ones.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "vexa/data/pipe_node/error_throttle.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace vexa {
namespace v1 {

class FragmentPipeNode : public LinkedPipeNode {
 public:
  static constexpr size_t kHeaderSize = 4;
  // The received-set has 64 bits; a count above this is never accepted.
  static constexpr uint8_t kMaxReceiveCount = 63;
  static constexpr uint16_t kMaxSequence = 65534;

  explicit FragmentPipeNode(int maxSize);

  std::string GetName() const override { return "Fragment"; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override;
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;

 private:
  void StartPacket(uint16_t seq, uint8_t count, size_t length);
  // Copies a fragment's payload to its place; false when it cannot be placed.
  bool Place(uint8_t index, const uint8_t* payload, size_t length);
  void AbandonPacket(const char* reason);

  size_t payload_size_;
  uint16_t send_seq_ = 0;
  std::vector<uint8_t> send_buffer_;

  uint16_t recv_seq_ = 0;
  uint16_t recv_stride_ = 0;
  uint8_t recv_count_ = 0;
  std::bitset<64> received_;
  std::vector<uint8_t> reassembly_;
  size_t last_length_ = 0;
  bool in_progress_ = false;
  ErrorThrottle drop_log_;
};

}  // namespace v1
}  // namespace vexa
