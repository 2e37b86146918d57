// Short names of the pixel and stream formats the tests use.
#pragma once

#include "VideoSource/capability.h"

namespace videosource_test {

inline constexpr video_common::FourCC kH264 = video_common::kFourCCH264;
inline constexpr video_common::FourCC kRAW0 = video_common::kFourCCRAW0;
inline constexpr video_common::FourCC kNV12 = video_common::kFourCCNV12;
inline constexpr video_common::FourCC kBGRA = video_common::kFourCCBGRA;
inline constexpr video_common::FourCC kYUY2 = video_common::kFourCCYUY2;

}  // namespace videosource_test
