// Results and identifiers shared by the virtual camera and microphone.
#pragma once

#include <cstdint>

namespace virtual_device {

enum ErrorCode : int32_t {
  kSuccess = 0,
  kNotInitialized = 3,
  kDecoderInitFailed = 4,
  kCameraExtensionNotFound = 5,
  kDeviceUnavailable = 6,
  kNotStarted = 7,
  kUnsupportedFormat = 8,
  kInvalidData = 9,
  kResamplerInitFailed = 11,
  kDecoderNotFound = 12,
};

enum VideoFormatID : int32_t {
  kH264 = 0,
};

struct VideoFormat {
  VideoFormatID formatId = kH264;
};

struct Resolution {
  uint32_t width = 0;
  uint32_t height = 0;
};

enum PixmapType : int32_t {
  kRGB24 = 1,
  kI420 = 2,
  kNV12 = 3,
  kUYVY = 4,
};

}  // namespace virtual_device
