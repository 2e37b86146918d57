#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "VideoSource/resource/macos/macos_resource.h"
#include "kvlog/log_fmt.h"
#include "platform/video/display_stream_update.h"
#include "platform/video/pixel_buffer.h"

namespace videosource {

namespace {
const char kNotFound[] = "map::at:  key not found";
}  // namespace

uint32_t CVPixelPixmap::PixelFormatTypeOf(video_common::FourCC fourcc) {
  if (fourcc == video_common::kFourCCBGRA) return platform::kPixelFormat32BGRA;
  if (fourcc == video_common::kFourCCNV12) return platform::kPixelFormat420YpCbCr8BiPlanar;
  throw std::out_of_range(kNotFound);
}

video_common::FourCC CVPixelPixmap::FourCCOf(uint32_t type) {
  if (type == platform::kPixelFormat32BGRA) return video_common::kFourCCBGRA;
  if (type == platform::kPixelFormat420YpCbCr8BiPlanar) return video_common::kFourCCNV12;
  throw std::out_of_range(kNotFound);
}

CVPixelPixmap::CVPixelPixmap(std::shared_ptr<MacosResource> resource, platform::PixelBuffer* buffer)
    : resource_(std::move(resource)) {
  if (buffer != nullptr) {
    buffer_ = std::shared_ptr<platform::PixelBuffer>(buffer->Retain(), [](platform::PixelBuffer* b) { b->Release(); });
  }
}

CVPixelPixmap::CVPixelPixmap(std::shared_ptr<MacosResource> resource, uint16_t width, uint16_t height,
                             video_common::FourCC fourcc)
    : resource_(std::move(resource)) {
  if (fourcc != video_common::kFourCCBGRA && fourcc != video_common::kFourCCNV12) {
    KVLOGE("VIDEO_SOURCE", "No pixel buffer type for {}", video_common::ToString(fourcc));
    return;
  }
  if (resource_) buffer_ = resource_->ObtainCVPixelBuffer(width, height, PixelFormatTypeOf(fourcc));
}

CVPixelPixmap::CVPixelPixmap(std::shared_ptr<MacosResource> resource, uint16_t width, uint16_t height,
                             video_common::FourCC fourcc, const platform::ImageView& image,
                             const platform::ImageView* cursor, const platform::DrawRect& cursor_rect)
    : CVPixelPixmap(std::move(resource), width, height, fourcc) {
  // The drawing writes BGRA pixels only.
  if (!buffer_ || buffer_->PixelFormat() != platform::kPixelFormat32BGRA) return;
  auto view = static_cast<std::shared_ptr<SimplePixmap>>(*this);
  platform::DrawImage(view->GetContiguousData(), buffer_->Width(), buffer_->Height(), buffer_->BytesPerRow(), image,
                      cursor, cursor_rect);
}

CVPixelPixmap::CVPixelPixmap(std::shared_ptr<MacosResource> resource, const HostPixmap& source)
    : CVPixelPixmap(std::move(resource), source.GetWidth(), source.GetHeight(), source.GetPixelFormat()) {
  Update(source);
}

CVPixelPixmap::~CVPixelPixmap() {
  if (update_ != nullptr) update_->Release();
}

video_common::FourCC CVPixelPixmap::GetPixelFormat() const {
  if (!buffer_) return video_common::FourCC();
  return FourCCOf(buffer_->PixelFormat());
}

video_common::Resolution CVPixelPixmap::GetResolution() const {
  if (!buffer_) return {0, 0};
  return {static_cast<uint16_t>(buffer_->Width()), static_cast<uint16_t>(buffer_->Height())};
}

void CVPixelPixmap::Draw(const HostPixmap& cursor, video_common::Point position) { Draw(cursor, position, Color); }

void CVPixelPixmap::Draw(const HostPixmap&, video_common::Point, BlendType) { KVLOGC("VIDEO_SOURCE", "Not support"); }

void CVPixelPixmap::Save(const std::string& path) const {
  if (auto view = static_cast<std::shared_ptr<SimplePixmap>>(*this)) view->Save(path);
}

CVPixelPixmap::operator std::shared_ptr<SimplePixmap>() const {
  if (!buffer_) return nullptr;
  const video_common::FourCC fourcc = FourCCOf(buffer_->PixelFormat());
  buffer_->LockBaseAddress(0);
  auto buffer = buffer_;
  return std::shared_ptr<SimplePixmap>(
      new SimplePixmap(GetWidth(), GetHeight(), static_cast<uint16_t>(buffer->BytesPerRow()), buffer->BaseAddress(),
                       fourcc, Rotation0),
      [buffer](SimplePixmap* view) {
        delete view;
        buffer->UnlockBaseAddress(0);
      });
}

void CVPixelPixmap::Update(const HostPixmap& source) {
  if (!buffer_) return;
  buffer_->LockBaseAddress(0);
  const ConstPlaneDatas from = source.GetPlaneDatas();
  const Linesizes from_sizes = source.GetLinesizes();
  const Linecounts from_counts = source.GetLinecounts();
  const size_t planes = std::max<size_t>(buffer_->PlaneCount(), 1);
  for (size_t i = 0; i < planes && i < from.size(); ++i) {
    uint8_t* base = buffer_->PlaneCount() == 0 ? buffer_->BaseAddress() : buffer_->BaseAddressOfPlane(i);
    const size_t bytes_per_row = buffer_->PlaneCount() == 0 ? buffer_->BytesPerRow() : buffer_->BytesPerRowOfPlane(i);
    const size_t height = buffer_->PlaneCount() == 0 ? buffer_->Height() : buffer_->HeightOfPlane(i);
    if (base == nullptr || from[i] == nullptr) continue;
    const size_t rows = std::min<size_t>(height, from_counts[i]);
    const size_t bytes = std::min<size_t>(bytes_per_row, from_sizes[i]);
    for (size_t r = 0; r < rows; ++r) std::memcpy(base + r * bytes_per_row, from[i] + r * from_sizes[i], bytes);
  }
  buffer_->UnlockBaseAddress(0);
}

void CVPixelPixmap::SetDisplayStreamUpdate(platform::DisplayStreamUpdate* update) {
  // Retain first: the same update may be set again.
  if (update != nullptr) update->Retain();
  if (update_ != nullptr) update_->Release();
  update_ = update;
}

}  // namespace videosource
