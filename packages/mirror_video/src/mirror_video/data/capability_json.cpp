#include "mirror_video/data/capability_json.h"

#include <algorithm>
#include "platform/json_integer.h"

namespace video_common {

namespace {

std::string CodeText(FourCC code) {
  std::string text(4, '\0');
  for (size_t i = 0; i < 4; ++i) text[i] = static_cast<char>((code.value >> (8 * i)) & 0xFF);
  return text;
}

FourCC ReadCode(const nlohmann::json& value) {
  const std::string text = value.get<std::string>();
  uint32_t code = 0;
  for (size_t i = 0; i < 4 && i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    code |= static_cast<uint32_t>(static_cast<uint8_t>(c)) << (8 * i);
  }
  return FourCC(code);
}

}  // namespace

void to_json(nlohmann::json& j, const Capability& capability) {
  j = nlohmann::json{{"codec", CodeText(capability.codec)},
                     {"pixfmt", CodeText(capability.pixfmt)},
                     {"maxWidth", capability.max_width},
                     {"maxHeight", capability.max_height},
                     {"maxFrameRate", capability.max_frame_rate}};
}

void from_json(const nlohmann::json& j, Capability& capability) {
  Capability read;
  read.codec = ReadCode(j.at("codec"));
  read.pixfmt = ReadCode(j.at("pixfmt"));
  read.max_width = platform::GetJsonInteger<uint16_t>(j.at("maxWidth"));
  read.max_height = platform::GetJsonInteger<uint16_t>(j.at("maxHeight"));
  read.max_frame_rate = platform::GetJsonInteger<uint8_t>(j.at("maxFrameRate"));
  capability = read;
}

void to_json(nlohmann::json& j, const Rect& rect) {
  j = nlohmann::json{{"x", rect.x}, {"y", rect.y}, {"w", rect.width}, {"h", rect.height}};
}

void from_json(const nlohmann::json& j, Rect& rect) {
  Rect read;
  read.x = platform::GetJsonInteger<int32_t>(j.at("x"));
  read.y = platform::GetJsonInteger<int32_t>(j.at("y"));
  read.width = platform::GetJsonInteger<int32_t>(j.at("w"));
  read.height = platform::GetJsonInteger<int32_t>(j.at("h"));
  rect = read;
}

// The fields are unsigned here but travel as the header's signed values.
void to_json(nlohmann::json& j, const Resolution& resolution) {
  j = nlohmann::json{{"w", static_cast<int32_t>(resolution.width)}, {"h", static_cast<int32_t>(resolution.height)}};
}

void from_json(const nlohmann::json& j, Resolution& resolution) {
  Resolution read;
  read.width = static_cast<uint32_t>(platform::GetJsonInteger<int32_t>(j.at("w")));
  read.height = static_cast<uint32_t>(platform::GetJsonInteger<int32_t>(j.at("h")));
  resolution = read;
}

}  // namespace video_common

namespace vexa {
namespace video {

namespace {

constexpr uint32_t kMaxOldPixelCount = 3840 * 2160;

std::string OldCodecText(video_common::FourCC codec) {
  if (codec == video_common::kFourCCH264) return "h264";
  if (codec == video_common::kFourCCH265) return "h265";
  if (codec == video_common::kFourCCVP80) return "vp8";
  if (codec == video_common::kFourCCRAW0) return "raw";
  if (codec == video_common::kFourCCMJPG) return "mjpeg";
  return std::string();
}

std::string OldPixfmtText(video_common::FourCC pixfmt) {
  for (video_common::FourCC code : {video_common::kFourCCI420, video_common::kFourCCNV12, video_common::kFourCCI422,
                                    video_common::kFourCCYUY2, video_common::kFourCCI444, video_common::kFourCCAYUV}) {
    if (pixfmt == code) return video_common::ToString(code);
  }
  return std::string();
}

}  // namespace

OldCapability::OldCapability(const video_common::Capability& capability)
    : codec(OldCodecText(capability.codec)),
      pixfmt(OldPixfmtText(capability.pixfmt)),
      maxPixelCount(static_cast<uint32_t>(capability.max_width) * capability.max_height),
      maxFrameRate(capability.max_frame_rate) {}

void to_json(nlohmann::json& j, const OldCapability& capability) {
  j = nlohmann::json{{"codec", capability.codec},
                     {"pixfmt", capability.pixfmt},
                     {"maxPixelCount", capability.maxPixelCount},
                     {"maxFrameRate", capability.maxFrameRate}};
}

void from_json(const nlohmann::json& j, OldCapability& capability) {
  OldCapability read;
  read.codec = j.at("codec").get<std::string>();
  read.pixfmt = j.at("pixfmt").get<std::string>();
  read.maxPixelCount = platform::GetJsonInteger<uint32_t>(j.at("maxPixelCount"));
  read.maxFrameRate = platform::GetJsonInteger<uint8_t>(j.at("maxFrameRate"));
  capability = read;
}

std::vector<video_common::Capability> ReadSinkCapabilities(const nlohmann::json& answer, bool dynamic_capability) {
  std::vector<video_common::Capability> list;
  if (dynamic_capability) return answer.at("capabilities").get<std::vector<video_common::Capability>>();
  if (answer.contains("capabilities")) {
    for (const auto& old : answer.at("capabilities").get<std::vector<OldCapability>>()) {
      list.emplace_back(old.codec, old.pixfmt, std::min(old.maxPixelCount, kMaxOldPixelCount), old.maxFrameRate);
    }
    return list;
  }
  for (const auto& codec : answer.at("codec").get<std::vector<std::string>>()) {
    list.emplace_back(codec, "NV12", kMaxOldPixelCount, 30);
  }
  return list;
}

}  // namespace video
}  // namespace vexa
