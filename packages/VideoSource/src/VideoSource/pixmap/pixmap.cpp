#include "VideoSource/pixmap/pixmap.h"

namespace videosource {

Rotation Inverse(Rotation rotation) {
  switch (rotation) {
    case Rotation90:
      return Rotation270;
    case Rotation180:
      return Rotation180;
    case Rotation270:
      return Rotation90;
    default:
      return Rotation0;
  }
}

uint16_t IPixmap::GetWidth() const {
  return static_cast<uint16_t>(Rotate(GetResolution(), Inverse(GetRotation())).width);
}

uint16_t IPixmap::GetHeight() const {
  return static_cast<uint16_t>(Rotate(GetResolution(), Inverse(GetRotation())).height);
}

}  // namespace videosource
