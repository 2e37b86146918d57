#include "main_window/connected_page/pages/byod/preview/camera_preview.h"

#include <libyuv/convert_argb.h>

#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QResizeEvent>

#include "virtual_device/video_frame.h"

namespace {

constexpr qreal kRadius = 7;
// Larger frames are no camera's: refused before any size arithmetic.
constexpr uint32_t kMaxSide = 16384;

bool SizeOk(const virtual_device::Resolution& r) {
  return r.width > 0 && r.height > 0 && r.width <= kMaxSide && r.height <= kMaxSide;
}

// The plane holds rows of at least row_bytes for every one of rows.
bool PlaneFits(const virtual_device::VideoChannel& plane, uint32_t row_bytes, uint32_t rows) {
  if (!plane.data || plane.stride < row_bytes) return false;
  return static_cast<uint64_t>(plane.size) >= static_cast<uint64_t>(plane.stride) * (rows - 1) + row_bytes;
}

}  // namespace

CameraPreview::CameraPreview(QWidget* parent) : QWidget(parent), size_(size()) {}

CameraPreview::~CameraPreview() = default;

void CameraPreview::UpdateData(std::shared_ptr<virtual_device::IVideoFrame> frame) {
  if (frame) UpdateImage(frame);
}

void CameraPreview::SetStart(bool start) { started_ = start; }

void CameraPreview::resizeEvent(QResizeEvent* event) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    size_ = event->size();
  }
  QWidget::resizeEvent(event);
}

void CameraPreview::UpdateImage(const std::shared_ptr<virtual_device::IVideoFrame>& frame) {
  std::lock_guard<std::mutex> lock(mutex_);
  const virtual_device::Resolution res = frame->GetResolution();
  const int width = static_cast<int>(res.width);
  const int height = static_cast<int>(res.height);
  if (frame->pixmapType == virtual_device::kRGB24 && SizeOk(res)) {
    auto rgb = std::static_pointer_cast<virtual_device::RGB24VideoFrame>(frame);
    const virtual_device::VideoChannel data = rgb->GetDataChannel();
    if (PlaneFits(data, res.width * 3, res.height)) {
      frame_ = rgb;
      const QImage raw(data.data, width, height, static_cast<int>(data.stride), QImage::Format_RGB888);
      QImage scaled = size_.isEmpty() ? raw : raw.scaled(size_, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      image_ = scaled.copy();
      new_image_ = true;
    }
  } else if (frame->pixmapType == virtual_device::kI420 && SizeOk(res)) {
    auto i420 = std::static_pointer_cast<virtual_device::I420VideoFrame>(frame);
    const virtual_device::VideoChannel y = i420->GetYChannel();
    const virtual_device::VideoChannel u = i420->GetUChannel();
    const virtual_device::VideoChannel v = i420->GetVChannel();
    const uint32_t chroma_width = (res.width + 1) / 2;
    const uint32_t chroma_rows = (res.height + 1) / 2;
    // Each plane is read with its own stride; one too small for the picture is refused.
    if (PlaneFits(y, res.width, res.height) && PlaneFits(u, chroma_width, chroma_rows) &&
        PlaneFits(v, chroma_width, chroma_rows)) {
      auto rgb = std::make_shared<virtual_device::RGB24VideoFrame>(res, frame->GetTimeStamp());
      const virtual_device::VideoChannel out = rgb->GetDataChannel();
      libyuv::I420ToRGB24(y.data, static_cast<int>(y.stride), u.data, static_cast<int>(u.stride), v.data,
                          static_cast<int>(v.stride), out.data, static_cast<int>(out.stride), width, height);
      frame_ = rgb;
      image_ = QImage(out.data, width, height, static_cast<int>(out.stride), QImage::Format_RGB888);
      new_image_ = true;
    }
  }
  // Other formats (and refused frames) leave the stored image as it was.
  QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

void CameraPreview::paintEvent(QPaintEvent* event) {
  Q_UNUSED(event);
  if (!started_) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#40000000")));
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), kRadius, kRadius, Qt::AbsoluteSize);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (new_image_ && !image_.isNull() && width() > 0 && height() > 0) {
    // The converted bytes are blue, green, red; the image reads them as red, green, blue.
    const QPixmap picture = QPixmap::fromImage(image_.rgbSwapped());
    QPixmap rounded(size());
    rounded.fill(Qt::transparent);
    {
      QPainter painter(&rounded);
      painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
      const QRectF area(0, 0, width() + 1, height() + 1);
      QPainterPath clip;
      clip.addRoundedRect(area, kRadius, kRadius, Qt::AbsoluteSize);
      painter.setClipPath(clip);
      painter.drawPixmap(area, picture, QRectF(picture.rect()));
    }
    image_ = rounded.toImage().mirrored(true, false);
  }
  QPainter painter(this);
  if (!image_.isNull()) painter.drawImage(0, 0, image_);
  new_image_ = false;
  update();
}
