#include "mirror_video/data/pipe_node/cursor_size_optimize_pipe_node.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"

namespace vexa {
namespace video {

namespace {
constexpr uint8_t kMinOpaqueAlpha = 25;
constexpr int kReducedType = 4;
constexpr int kPixelType = 2;
}  // namespace

uint8_t CursorSizeOptimizePipeNode::Reduce(const uint8_t* pixel) {
  if (pixel[3] < kMinOpaqueAlpha) return 0;
  const uint8_t value = static_cast<uint8_t>((pixel[0] & 0xE0) | ((pixel[1] >> 3) & 0x18) | (pixel[2] >> 5));
  return value == 0 ? 1 : value;
}

void CursorSizeOptimizePipeNode::Expand(uint8_t a, uint8_t* pixel) {
  switch (a) {
    case 0xFF: pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0xFF; return;
    case 0x01: pixel[0] = pixel[1] = pixel[2] = 0x00; pixel[3] = 0xFF; return;
    case 0x00: pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0x00; return;
    default:
      pixel[0] = static_cast<uint8_t>((a & 0xE0) | 0x0F);
      pixel[1] = static_cast<uint8_t>(((a << 3) & 0xC0) | 0x1F);
      pixel[2] = static_cast<uint8_t>(((a << 5) & 0xFF) | 0x0F);
      pixel[3] = 0xFF;
  }
}

void CursorSizeOptimizePipeNode::Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) {
  if (data.empty()) {
    if (next_) next_->Pack(data, std::move(meta));
    return;
  }
  // A trailing partial pixel is dropped.
  std::vector<uint8_t> reduced(data.size() / 4);
  for (size_t i = 0; i < reduced.size(); ++i) reduced[i] = Reduce(&data[i * 4]);
  meta["cursorType"] = kReducedType;
  if (next_) next_->Pack(reduced, std::move(meta));
}

void CursorSizeOptimizePipeNode::Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) {
  unsigned type = 0;
  try {
    type = platform::GetJsonInteger<unsigned>(meta.at("cursorType"));
  } catch (const nlohmann::json::exception& e) {
    KVLOGE("MIRROR_VIDEO", "Drop cursor update without its type: {}", e.what());
    return;
  }
  if (type != kReducedType) {
    if (prior_) prior_->Unpack(std::move(data), std::move(meta));
    return;
  }
  std::vector<uint8_t> pixels(data.size() * 4);
  for (size_t i = 0; i < data.size(); ++i) Expand(data[i], &pixels[i * 4]);
  meta["cursorType"] = kPixelType;
  if (prior_) prior_->Unpack(std::move(pixels), std::move(meta));
}

}  // namespace video
}  // namespace vexa
