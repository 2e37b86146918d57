// JSON forms of the video records the mirror-video messages carry: the full
// capability object, the older object with a pixel count, and the cursor
// rectangle and video size of the cursor header meta.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "VideoSource/capability.h"
#include "VideoSource/pixmap/pixmap_utils.h"

namespace video_common {

// "codec" and "pixfmt" as four characters, lowest byte first, NULs included;
// "maxWidth", "maxHeight", "maxFrameRate". Reading needs every key and
// upper-cases the characters.
void to_json(nlohmann::json& j, const Capability& capability);
void from_json(const nlohmann::json& j, Capability& capability);

// "x", "y", "w", "h".
void to_json(nlohmann::json& j, const Rect& rect);
void from_json(const nlohmann::json& j, Rect& rect);

// "w", "h".
void to_json(nlohmann::json& j, const Resolution& resolution);
void from_json(const nlohmann::json& j, Resolution& resolution);

}  // namespace video_common

namespace vexa {
namespace video {

// What receivers without the full form announce and expect.
struct OldCapability {
  std::string codec;
  std::string pixfmt;
  uint32_t maxPixelCount = 0;
  uint8_t maxFrameRate = 0;

  OldCapability() = default;
  explicit OldCapability(const video_common::Capability& capability);

  bool operator==(const OldCapability& o) const {
    return codec == o.codec && pixfmt == o.pixfmt && maxPixelCount == o.maxPixelCount &&
           maxFrameRate == o.maxFrameRate;
  }
  bool operator!=(const OldCapability& o) const { return !(*this == o); }
};

void to_json(nlohmann::json& j, const OldCapability& capability);
void from_json(const nlohmann::json& j, OldCapability& capability);

// The sink capabilities of a receiver's setup answer: "capabilities" in the
// full form when dynamic capabilities are negotiated; else "capabilities" in
// the old form; else the "codec" name list, each at 3840 x 2160, 30 fps, NV12.
// A missing key or a value of the wrong kind raises the JSON error.
std::vector<video_common::Capability> ReadSinkCapabilities(const nlohmann::json& answer, bool dynamic_capability);

}  // namespace video
}  // namespace vexa
