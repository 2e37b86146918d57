#include "VideoSource/capability.h"

namespace video_common {

namespace {

FourCC CodecOf(const std::string& text) {
  if (text == "h264") return kFourCCH264;
  if (text == "h265") return kFourCCH265;
  if (text == "vp8") return kFourCCVP80;
  if (text == "vp9") return kFourCCVP90;
  if (text == "mjpg") return kFourCCMJPG;
  if (text == "raw") return kFourCCRAW0;
  return FourCC();
}

FourCC PixfmtOf(const std::string& text) {
  for (FourCC code : {kFourCCNV12, kFourCCYUY2, kFourCCAYUV, kFourCCBGRA}) {
    if (text == ToString(code)) return code;
  }
  return FourCC();
}

constexpr uint32_t kUhdPixelCount = 3840 * 2160;

}  // namespace

Capability::Capability(const std::string& codec_text, const std::string& pixfmt_text, uint32_t pixel_count,
                       uint8_t frame_rate)
    : codec(CodecOf(codec_text)),
      pixfmt(PixfmtOf(pixfmt_text)),
      max_width(pixel_count == kUhdPixelCount ? 3840 : 1920),
      max_height(pixel_count == kUhdPixelCount ? 2160 : 1080),
      max_frame_rate(frame_rate) {}

Capability::operator std::string() const {
  std::string text = "[codec = ";
  text += ToString(codec);
  text += ", pixfmt = ";
  text += ToString(pixfmt);
  text += ", max_width = " + std::to_string(max_width);
  text += ", max_height= " + std::to_string(max_height);
  text += ", max_frame_rate = " + std::to_string(static_cast<unsigned>(max_frame_rate));
  text += "]";
  return text;
}

}  // namespace video_common
