// H.264 parameter sets as a video format description ('avc1'): the stand-in
// of building a CoreMedia description from an SPS and a PPS. The SPS is read
// by a bounded reader (no byte past the given size is touched); the
// dimensions are the cropped picture size and at most kH264MaxSide on a side,
// the limit of a hardware decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/video/pixel_buffer.h"
#include "platform/video/sample_buffer.h"

namespace platform {

inline constexpr int32_t kH264MaxSide = 8192;

using VideoFormatDescriptionRef = std::shared_ptr<const VideoFormatDescription>;

struct VideoDimensions {
  int32_t width = 0;
  int32_t height = 0;
};

struct H264SpsInfo {
  int profile_idc = 0;
  int level_idc = 0;
  int sps_id = 0;
  int chroma_format_idc = 1;
  int32_t width = 0;   // cropped
  int32_t height = 0;  // cropped
};

// `data` is one SPS NAL unit, header byte included, start code excluded.
bool ReadH264Sps(const uint8_t* data, size_t size, H264SpsInfo* out);
// `data` is one PPS NAL unit; checks its header and identifiers.
bool CheckH264Pps(const uint8_t* data, size_t size);

// Two sets, SPS then PPS; nal_unit_header_length 1, 2 or 4. On success *out
// is the new description; on failure it is null and the status is
// kFormatDescriptionInvalidParameter.
int32_t VideoFormatDescriptionCreateFromH264ParameterSets(size_t count, const uint8_t* const* sets,
                                                          const size_t* sizes, int nal_unit_header_length,
                                                          VideoFormatDescriptionRef* out);
// 0 × 0 for null.
VideoDimensions VideoFormatDescriptionGetDimensions(const VideoFormatDescription* format);
// The description of a decoded image's format (media subtype = pixel format).
int32_t VideoFormatDescriptionCreateForImageBuffer(const PixelBuffer* image, VideoFormatDescriptionRef* out);
// A one-line text form for the logs.
std::string VideoFormatDescriptionText(const VideoFormatDescription& format);

}  // namespace platform
