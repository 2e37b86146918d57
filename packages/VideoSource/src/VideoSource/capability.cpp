#include "VideoSource/capability.h"

namespace video_common {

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
