#include "platform/capture/synthetic_capture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/capture/convert.h"
#include "platform/capture/cursor_blend.h"
#include "platform/capture/frame_ring.h"
#include "platform/capture/frame_time.h"
#include "platform/capture/test_pattern.h"
#include "platform/serial_queue.h"

namespace platform {

namespace {

void FillRect(CapturedImage& image, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t argb) {
  const int64_t x0 = std::max<int64_t>(x, 0);
  const int64_t y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(x + w, image.width);
  const int64_t y1 = std::min<int64_t>(y + h, image.height);
  for (int64_t r = y0; r < y1; ++r) {
    auto* row = reinterpret_cast<uint32_t*>(image.pixels.data() + static_cast<size_t>(r) * image.bytes_per_row);
    std::fill(row + x0, row + std::max(x0, x1), argb);
  }
}
}  // namespace

class SyntheticDisplayStream : public DisplayStream {
 public:
  SyntheticDisplayStream(std::shared_ptr<SyntheticScreenCapture> owner, SyntheticScreenCapture::StreamRecord record,
                         std::shared_ptr<SerialQueue> queue, DisplayStreamHandler handler)
      : owner_(std::move(owner)),
        record_(record),
        queue_(std::move(queue)),
        handler_(std::move(handler)),
        ring_(record.width, record.height, record.format, record.properties.queue_depth) {}

  ~SyntheticDisplayStream() override { Stop(); }

  int32_t Start() override {
    std::lock_guard<std::mutex> lock(owner_->mutex_);
    if (state_ != kNew) return kCaptureInvalidOperation;
    if (owner_->start_error_ != kCaptureSuccess) return owner_->start_error_;
    state_ = kRunning;
    owner_->running_.push_back(this);
    return kCaptureSuccess;
  }

  int32_t Stop() override {
    {
      std::lock_guard<std::mutex> lock(owner_->mutex_);
      if (state_ != kRunning) return kCaptureInvalidOperation;
      state_ = kStopped;
      auto& r = owner_->running_;
      r.erase(std::remove(r.begin(), r.end(), this), r.end());
    }
    auto handler = handler_;
    queue_->Async([handler] { handler(FrameStatus::Stopped, SteadyNowNs(), nullptr, nullptr); });
    return kCaptureSuccess;
  }

  // Under the owner's lock; true when a frame went out.
  bool Deliver(const std::optional<PointerLocation>& pointer, const std::optional<CursorImage>& cursor) {
    PixelBuffer* buffer = ring_.Acquire();
    if (buffer == nullptr) return false;
    const uint32_t w = record_.width;
    const uint32_t h = record_.height;
    const bool with_cursor = record_.properties.show_cursor && pointer && cursor;
    std::vector<UpdateRect> dirty;
    PatternRect s = TestPattern::Square(w, h, frame_);
    PatternRect c = TestPattern::Counter(w, h);
    if (frame_ == 0) {
      dirty.push_back({0, 0, static_cast<double>(w), static_cast<double>(h)});
    } else {
      PatternRect before = TestPattern::Square(w, h, frame_ - 1);
      dirty.push_back({double(before.x), double(before.y), double(before.width), double(before.height)});
      dirty.push_back({double(s.x), double(s.y), double(s.width), double(s.height)});
      dirty.push_back({double(c.x), double(c.y), double(c.width), double(c.height)});
    }
    if (with_cursor) {
      CapturedImage frame(w, h);
      TestPattern::FillBGRA(frame.pixels.data(), frame.bytes_per_row, w, h, frame_);
      // The stream's display is taken as the main one, at the origin.
      const int64_t left = static_cast<int64_t>(std::floor(pointer->x)) - cursor->hot_x;
      const int64_t top = static_cast<int64_t>(h) - static_cast<int64_t>(std::floor(pointer->y)) - cursor->hot_y;
      BlendCursor(frame.pixels.data(), frame.bytes_per_row, w, h, *cursor, left, top);
      CopyBGRA(frame, buffer);
    } else {
      TestPattern::Fill(buffer, frame_);
    }
    ++frame_;
    buffer->Retain();
    auto* update = DisplayStreamUpdate::Create(std::move(dirty), {});
    auto handler = handler_;
    const uint64_t time = SteadyNowNs();
    queue_->Async([handler, buffer, update, time] {
      handler(FrameStatus::Complete, time, buffer, update);
      update->Release();
      buffer->Release();
    });
    return true;
  }

  std::shared_ptr<SerialQueue> queue() const { return queue_; }

 private:
  enum State { kNew, kRunning, kStopped };
  std::shared_ptr<SyntheticScreenCapture> owner_;
  SyntheticScreenCapture::StreamRecord record_;
  std::shared_ptr<SerialQueue> queue_;
  DisplayStreamHandler handler_;
  FrameRing ring_;
  State state_ = kNew;
  uint64_t frame_ = 0;
};

std::unique_ptr<DisplayStream> SyntheticScreenCapture::CreateDisplayStream(uint32_t display, uint32_t width,
                                                                           uint32_t height, PixelFormatType format,
                                                                           const DisplayStreamProperties& properties,
                                                                           std::shared_ptr<SerialQueue> queue,
                                                                           DisplayStreamHandler handler) {
  if (width == 0 || height == 0 || !queue || !handler) return nullptr;
  if (format != kPixelFormat32BGRA && format != kPixelFormat420YpCbCr8BiPlanar) return nullptr;
  StreamRecord record{display, width, height, format, properties};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back(record);
  }
  return std::make_unique<SyntheticDisplayStream>(shared_from_this(), record, std::move(queue), std::move(handler));
}

int SyntheticScreenCapture::DeliverFrame() {
  std::vector<std::shared_ptr<SerialQueue>> queues;
  int delivered = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto* s : running_) {
      if (s->Deliver(pointer_, cursor_)) ++delivered;
      queues.push_back(s->queue());
    }
  }
  for (auto& q : queues) q->Sync([] {});
  return delivered;
}

SyntheticScreenCapture::Look SyntheticScreenCapture::LookOf(uint32_t number) {
  auto it = looks_.find(number);
  return it == looks_.end() ? Look{} : it->second;
}

void SyntheticScreenCapture::Compose(CapturedImage& image, const CaptureBounds& bounds,
                                     const std::vector<WindowInfo>& front_to_back) {
  for (auto it = front_to_back.rbegin(); it != front_to_back.rend(); ++it) {
    FillRect(image, int64_t{it->x} - bounds.x, int64_t{it->y} - bounds.y, it->width, it->height,
             LookOf(it->number).argb);
  }
}

std::shared_ptr<CapturedImage> SyntheticScreenCapture::ImageOfBounds(const CaptureBounds& bounds) {
  if (bounds.width <= 0 || bounds.height <= 0) return nullptr;
  auto windows = OnScreenWindows();
  auto image = std::make_shared<CapturedImage>(bounds.width, bounds.height);
  std::lock_guard<std::mutex> lock(mutex_);
  FillRect(*image, 0, 0, bounds.width, bounds.height, desktop_);
  Compose(*image, bounds, windows);
  return image;
}

std::shared_ptr<CapturedImage> SyntheticScreenCapture::ImageOfWindows(const CaptureBounds& bounds,
                                                                      const std::vector<uint32_t>& windows) {
  if (bounds.width <= 0 || bounds.height <= 0) return nullptr;
  auto list = WindowList::Get();
  std::vector<WindowInfo> infos;
  for (uint32_t n : windows) {
    if (auto info = list->Describe(n)) infos.push_back(*info);
  }
  auto image = std::make_shared<CapturedImage>(bounds.width, bounds.height);
  std::lock_guard<std::mutex> lock(mutex_);
  FillRect(*image, 0, 0, bounds.width, bounds.height, 0xff000000);
  Compose(*image, bounds, infos);
  return image;
}

std::shared_ptr<CapturedImage> SyntheticScreenCapture::ImageOfWindow(uint32_t number) {
  auto list = WindowList::Get();
  auto info = list->Describe(number);
  if (!info || !list->IsListed(number)) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  Look look = LookOf(number);
  const auto w = static_cast<uint32_t>(info->width * look.scale);
  const auto h = static_cast<uint32_t>(info->height * look.scale);
  if (w == 0 || h == 0) return nullptr;
  auto image = std::make_shared<CapturedImage>(w, h);
  FillRect(*image, 0, 0, w, h, look.argb);
  return image;
}

std::optional<CursorImage> SyntheticScreenCapture::Cursor() {
  std::lock_guard<std::mutex> lock(mutex_);
  return cursor_;
}

std::optional<PointerLocation> SyntheticScreenCapture::Pointer() {
  std::lock_guard<std::mutex> lock(mutex_);
  return pointer_;
}

void SyntheticScreenCapture::SetStartError(int32_t error) {
  std::lock_guard<std::mutex> lock(mutex_);
  start_error_ = error;
}

void SyntheticScreenCapture::SetWindowColor(uint32_t number, uint32_t argb, double pixels_per_point) {
  std::lock_guard<std::mutex> lock(mutex_);
  looks_[number] = Look{argb, pixels_per_point};
}

void SyntheticScreenCapture::SetDesktopColor(uint32_t argb) {
  std::lock_guard<std::mutex> lock(mutex_);
  desktop_ = argb;
}

void SyntheticScreenCapture::SetPointer(std::optional<PointerLocation> pointer) {
  std::lock_guard<std::mutex> lock(mutex_);
  pointer_ = pointer;
}

void SyntheticScreenCapture::SetCursor(std::optional<CursorImage> cursor) {
  std::lock_guard<std::mutex> lock(mutex_);
  cursor_ = std::move(cursor);
}

std::vector<SyntheticScreenCapture::StreamRecord> SyntheticScreenCapture::Streams() {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_;
}

}  // namespace platform
