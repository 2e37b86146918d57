// A frame held in a pixel buffer: pooled, or adopted from a capturer. It can
// be viewed as a SimplePixmap while the buffer is locked, filled from a host
// pixmap, and carries the display-stream update that came with the frame.
// Buffer types: 'BGRA' (BGRA) and '420v' (NV12). A pixmap whose pooled
// buffer could not be made has size {0, 0}, no view, and ignores Update.
#pragma once

#include <memory>

#include "VideoSource/pixmap/pixmap.h"
#include "VideoSource/pixmap/simple_pixmap.h"

namespace platform {
class PixelBuffer;
class DisplayStreamUpdate;
struct ImageView;
struct DrawRect;
}  // namespace platform

namespace videosource {

class MacosResource;

class CVPixelPixmap : public IPixmap {
 public:
  // Adopts the buffer: one reference is taken and given back when the
  // pixmap and its views are gone.
  CVPixelPixmap(std::shared_ptr<MacosResource> resource, platform::PixelBuffer* buffer);
  // A pooled buffer for BGRA or NV12.
  CVPixelPixmap(std::shared_ptr<MacosResource> resource, uint16_t width, uint16_t height, video_common::FourCC fourcc);
  // A pooled BGRA buffer with the image drawn over it and the cursor, when
  // given, blended into its rectangle (origin bottom-left).
  CVPixelPixmap(std::shared_ptr<MacosResource> resource, uint16_t width, uint16_t height, video_common::FourCC fourcc,
                const platform::ImageView& image, const platform::ImageView* cursor,
                const platform::DrawRect& cursor_rect);
  // A pooled buffer of the source's displayed size and format, filled by Update.
  CVPixelPixmap(std::shared_ptr<MacosResource> resource, const HostPixmap& source);
  ~CVPixelPixmap() override;
  CVPixelPixmap(const CVPixelPixmap&) = delete;
  CVPixelPixmap& operator=(const CVPixelPixmap&) = delete;

  // The buffer type of a pixel format; throws std::out_of_range.
  static uint32_t PixelFormatTypeOf(video_common::FourCC fourcc);
  // The pixel format of a buffer type; throws std::out_of_range.
  static video_common::FourCC FourCCOf(uint32_t type);

  MemoryType GetMemoryType() const override { return CVPixel; }
  video_common::FourCC GetPixelFormat() const override;
  Rotation GetRotation() const override { return Rotation0; }
  video_common::Resolution GetResolution() const override;
  Timestamp GetTimestamp() const override { return timestamp_; }
  void SetTimestamp(Timestamp timestamp) override { timestamp_ = timestamp; }
  void Draw(const HostPixmap& cursor, video_common::Point position) override;
  void Draw(const HostPixmap& cursor, video_common::Point position, BlendType type) override;
  void Save(const std::string& path) const override;

  // A view on the locked buffer; the lock and a buffer reference last as
  // long as the view, even past the pixmap. Null without a buffer.
  explicit operator std::shared_ptr<SimplePixmap>() const;

  // Copies the source's planes row by row: each row takes the shorter of the
  // two row lengths, for the smaller of the two row counts.
  void Update(const HostPixmap& source);

  // Keeps a reference to the update, giving back the one held before.
  void SetDisplayStreamUpdate(platform::DisplayStreamUpdate* update);
  platform::DisplayStreamUpdate* GetDisplayStreamUpdate() const { return update_; }

  // Valid while the pixmap lives; no reference is taken for the caller.
  platform::PixelBuffer* GetCVImage() const { return buffer_.get(); }

 private:
  std::shared_ptr<MacosResource> resource_;
  platform::DisplayStreamUpdate* update_ = nullptr;
  std::shared_ptr<platform::PixelBuffer> buffer_;
  Timestamp timestamp_{};
};

}  // namespace videosource
