// One uncompressed frame (or cursor image) as it travels from capture through
// conversion to an encoder, passed around by shared pointer.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "VideoSource/pixmap/pixmap_utils.h"

namespace videosource {

using Timestamp = std::chrono::steady_clock::time_point;

// Where the pixels live; also what a processor is asked to produce.
enum MemoryType : uint32_t {
  Host = 0,
  CVPixel = 2,
};

// Kinds of cursor image.
enum BlendType : uint32_t {
  Color = 0,        // BGRA with per-pixel alpha
  Monochrome = 1,   // MONO: AND mask, then XOR mask
  MaskedColor = 2,  // BGRA whose fourth byte is an XOR mask
};

class HostPixmap;

class IPixmap {
 public:
  virtual ~IPixmap() = default;
  virtual MemoryType GetMemoryType() const = 0;
  virtual video_common::FourCC GetPixelFormat() const = 0;
  virtual Rotation GetRotation() const = 0;
  // The stored size.
  virtual video_common::Resolution GetResolution() const = 0;
  virtual Timestamp GetTimestamp() const = 0;
  virtual void SetTimestamp(Timestamp timestamp) = 0;
  virtual void Draw(const HostPixmap& cursor, video_common::Point position) = 0;
  virtual void Draw(const HostPixmap& cursor, video_common::Point position, BlendType type) = 0;
  virtual void Save(const std::string& path) const = 0;

  // The displayed size.
  uint16_t GetWidth() const;
  uint16_t GetHeight() const;
};

// The rotation that undoes `rotation`.
Rotation Inverse(Rotation rotation);

}  // namespace videosource
