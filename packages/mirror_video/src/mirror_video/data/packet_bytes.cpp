#include "mirror_video/data/packet_bytes.h"

#include <algorithm>

#include "kvlog/log_fmt.h"
#include "vexa/base/hex_view.h"

namespace vexa {
namespace video {
namespace packet_bytes {

void LogBadPacket(const uint8_t* data, size_t available) {
  const size_t shown = std::min<size_t>(available, 50);
  KVLOGE("MIRROR_VIDEO", "Receive bad packet, data: {}", vexa::GetHexView(data, shown));
}

}  // namespace packet_bytes
}  // namespace video
}  // namespace vexa
