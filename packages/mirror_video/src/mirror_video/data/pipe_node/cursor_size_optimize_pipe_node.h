// Shrinks 32-bit cursor images to one byte per pixel (3-2-3 bits of the
// first three bytes; 0 transparent, 1 opaque black, 0xFF opaque white) and
// expands them again on receipt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace vexa {
namespace video {

class CursorSizeOptimizePipeNode : public vexa::v1::LinkedPipeNode {
 public:
  std::string GetName() const override { return "Cursor size optimize"; }
  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override;
  // A meta without "cursorType" is logged and the update dropped.
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override;

  static uint8_t Reduce(const uint8_t* pixel);
  static void Expand(uint8_t value, uint8_t* pixel);
};

}  // namespace video
}  // namespace vexa
