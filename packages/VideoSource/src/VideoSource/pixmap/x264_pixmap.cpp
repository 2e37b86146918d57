#include "VideoSource/pixmap/x264_pixmap.h"

#include <x264.h>

#include <stdexcept>

#include "VideoSource/resource/macos/macos_resource.h"

namespace videosource {

int X264Pixmap::ColorSpaceOf(video_common::FourCC fourcc) {
  switch (fourcc.value) {
    case video_common::kFourCCNV12.value:
      return X264_CSP_NV12;
    case video_common::kFourCCYUY2.value:
      return X264_CSP_YUYV;
    case video_common::kFourCCI444.value:
      return X264_CSP_I444;
    default:
      // The text callers match on, whatever the standard library would say.
      throw std::out_of_range("map::at:  key not found");
  }
}

X264Pixmap::X264Pixmap(std::shared_ptr<MacosResource> resource, video_common::Resolution resolution,
                       video_common::FourCC fourcc)
    : resource_(std::move(resource)), resolution_(resolution), fourcc_(fourcc) {
  const int csp = ColorSpaceOf(fourcc);
  if (resource_) {
    picture_ = resource_->ObtainX264Picture(static_cast<uint16_t>(resolution.width),
                                            static_cast<uint16_t>(resolution.height), csp);
  }
}

uint16_t X264Pixmap::GetLinesizeInternal() const {
  return picture_ ? static_cast<uint16_t>(picture_->img.i_stride[0]) : 0;
}

uint8_t* X264Pixmap::GetContiguousDataInternal() const { return picture_ ? picture_->img.plane[0] : nullptr; }

PlaneDatas X264Pixmap::GetPlaneDatasInternal() const {
  if (!picture_) return {};
  return {picture_->img.plane[0], picture_->img.plane[1], picture_->img.plane[2], picture_->img.plane[3]};
}

void X264Pixmap::SetFrameType(int type) {
  if (picture_) picture_->i_type = type;
}

}  // namespace videosource
