// The camera preview: the placeholder while stopped, frames converted as
// they arrive and shown mirrored with rounded corners, sizes and formats from
// outside, frames from several threads at once. Frames are made here from a
// known picture with libyuv, as the camera's decoder fills them.
#include <gtest/gtest.h>
#include <libyuv/convert.h>

#include <QApplication>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "main_window/connected_page/pages/byod/preview/camera_preview.h"
#include "testsupport/widget_support.h"
#include "virtual_device/video_frame.h"

namespace {

using virtual_device::IVideoFrame;
using virtual_device::Resolution;

constexpr int kPreviewWait = 10000;
const QString kPreviewLabel = QStringLiteral("byod_widgets");
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);

// The colour of the camera's picture at (x, y) of a w x h frame.
using Picture = std::function<QColor(uint32_t x, uint32_t y, uint32_t w, uint32_t h)>;

// Left quarter red, the rest blue.
QColor RedQuarter(uint32_t x, uint32_t, uint32_t w, uint32_t) { return x < w / 4 ? kRed : kBlue; }
Picture Plain(QColor c) {
  return [c](uint32_t, uint32_t, uint32_t, uint32_t) { return c; };
}

// Bytes blue, green, red per pixel, rows of w * 3.
std::vector<uint8_t> Bgr(uint32_t w, uint32_t h, const Picture& picture) {
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 3);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const QColor c = picture(x, y, w, h);
      uint8_t* p = &out[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<uint8_t>(c.blue());
      p[1] = static_cast<uint8_t>(c.green());
      p[2] = static_cast<uint8_t>(c.red());
    }
  }
  return out;
}

// Planes with rows of their own stride: the picture's width (chroma: half,
// rounded up) plus pad bytes.
std::shared_ptr<IVideoFrame> I420(uint32_t w, uint32_t h, const Picture& picture, uint32_t pad = 0) {
  const uint32_t y_stride = w + pad;
  const uint32_t c_stride = (w + 1) / 2 + pad;
  const uint32_t c_rows = (h + 1) / 2;
  auto frame = std::make_shared<virtual_device::I420VideoFrame>(Resolution{w, h}, virtual_device::VideoTimePoint{},
                                                                y_stride, y_stride * h, c_stride, c_stride * c_rows,
                                                                c_stride, c_stride * c_rows);
  const auto bgr = Bgr(w, h, picture);
  const auto y = frame->GetYChannel();
  const auto u = frame->GetUChannel();
  const auto v = frame->GetVChannel();
  EXPECT_EQ(libyuv::RGB24ToI420(bgr.data(), static_cast<int>(w * 3), y.data, static_cast<int>(y.stride), u.data,
                                static_cast<int>(u.stride), v.data, static_cast<int>(v.stride), static_cast<int>(w),
                                static_cast<int>(h)),
            0);
  return frame;
}

std::shared_ptr<IVideoFrame> Rgb24(uint32_t w, uint32_t h, const Picture& picture) {
  auto frame = std::make_shared<virtual_device::RGB24VideoFrame>(Resolution{w, h}, virtual_device::VideoTimePoint{});
  const auto bgr = Bgr(w, h, picture);
  const auto data = frame->GetDataChannel();
  EXPECT_EQ(data.size, bgr.size());
  std::memcpy(data.data, bgr.data(), bgr.size());
  return frame;
}

// The widget painted onto a transparent image, without any background.
QImage Render(QWidget& widget) {
  QImage image(widget.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

::testing::AssertionResult Near(const QImage& image, QPoint at, QColor expected, int tolerance = 24) {
  const QColor got = image.pixelColor(at);
  if (std::abs(got.red() - expected.red()) <= tolerance && std::abs(got.green() - expected.green()) <= tolerance &&
      std::abs(got.blue() - expected.blue()) <= tolerance && std::abs(got.alpha() - expected.alpha()) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "at (" << at.x() << ", " << at.y() << ") "
                                       << got.name(QColor::HexArgb).toStdString() << " instead of "
                                       << expected.name(QColor::HexArgb).toStdString();
}

QPoint At(const QImage& image, double fx, double fy) {
  return QPoint(static_cast<int>(fx * (image.width() - 1)), static_cast<int>(fy * (image.height() - 1)));
}

bool AllTransparent(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) return false;
    }
  }
  return true;
}

struct Preview {
  CameraPreview widget;
  Preview() { widget.resize(386, 216); }
};

TEST(CameraPreviewTest, PlaceholderWhileStopped) {
  Preview p;
  p.widget.UpdateData(I420(64, 36, RedQuarter));
  const QImage image = Render(p.widget);
  const QColor shade(0, 0, 0, 0x40);
  for (QPoint at : {At(image, 0.5, 0.5), At(image, 0.1, 0.5), At(image, 0.9, 0.9), QPoint(7, 0), QPoint(0, 7)}) {
    EXPECT_TRUE(Near(image, at, shade, 2)) << "the placeholder covers the stored image";
  }
  for (QPoint at : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                    QPoint(image.width() - 1, image.height() - 1)}) {
    EXPECT_EQ(qAlpha(image.pixel(at)), 0) << "rounded corner at " << at.x() << ", " << at.y();
  }
  testsupport::SaveScreenshot(&p.widget, kPreviewLabel, QStringLiteral("preview_not_started"));
}

TEST(CameraPreviewTest, StartedBeforeAnyFrameDrawsNothing) {
  Preview p;
  p.widget.SetStart(true);
  EXPECT_TRUE(AllTransparent(Render(p.widget)));
}

// The mark on the left of the camera's picture shows on the right, in the
// same colours, whichever format brought it.
TEST(CameraPreviewTest, FramesShowMirroredWithRoundedCorners) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<IVideoFrame>()> frame;
  };
  const Case cases[] = {
      {"i420", [] { return I420(64, 36, RedQuarter); }},
      {"rgb24", [] { return Rgb24(64, 36, RedQuarter); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preview p;
    p.widget.SetStart(true);
    p.widget.UpdateData(c.frame());
    const QImage image = Render(p.widget);
    EXPECT_TRUE(Near(image, At(image, 0.9, 0.5), kRed));
    EXPECT_TRUE(Near(image, At(image, 0.8, 0.1), kRed));
    EXPECT_TRUE(Near(image, At(image, 0.6, 0.5), kBlue));
    EXPECT_TRUE(Near(image, At(image, 0.1, 0.9), kBlue));
    for (QPoint at : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                      QPoint(image.width() - 1, image.height() - 1)}) {
      EXPECT_LT(qAlpha(image.pixel(at)), 40) << "rounded corner at " << at.x() << ", " << at.y();
    }
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // A repaint draws the prepared picture again, unchanged.
    EXPECT_EQ(Render(p.widget), image);
    if (std::string(c.name) == "i420") testsupport::SaveScreenshot(&p.widget, kPreviewLabel, QStringLiteral("preview_started"));
  }
}

// Sizes the decoder may produce: each paints without reading outside the
// frame's planes, and the odd ones keep their colours where they are.
TEST(CameraPreviewTest, FrameSizes) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<IVideoFrame>()> frame;
    bool quarter;  // red quarter on the left, else plain green
  };
  const Case cases[] = {
      {"1x1", [] { return I420(1, 1, Plain(kGreen)); }, false},
      {"3x2", [] { return I420(3, 2, Plain(kGreen)); }, false},
      {"641x479", [] { return I420(641, 479, RedQuarter); }, true},
      {"1920x1080", [] { return I420(1920, 1080, RedQuarter); }, true},
      {"padded rows", [] { return I420(65, 37, RedQuarter, 19); }, true},
      {"rgb24 above the widget", [] { return Rgb24(801, 601, RedQuarter); }, true},
      {"rgb24 1x1", [] { return Rgb24(1, 1, Plain(kGreen)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preview p;
    p.widget.SetStart(true);
    p.widget.UpdateData(c.frame());
    const QImage image = Render(p.widget);
    if (c.quarter) {
      // Top and bottom rows alike: a chroma row read with the wrong stride
      // drifts further down the picture.
      for (double fy : {0.05, 0.5, 0.95}) {
        EXPECT_TRUE(Near(image, At(image, 0.95, fy), kRed)) << fy;
        EXPECT_TRUE(Near(image, At(image, 0.05, fy), kBlue)) << fy;
        EXPECT_TRUE(Near(image, At(image, 0.6, fy), kBlue)) << fy;
      }
    } else {
      EXPECT_TRUE(Near(image, At(image, 0.5, 0.5), kGreen));
      EXPECT_TRUE(Near(image, At(image, 0.1, 0.9), kGreen));
    }
  }
}

// Frames that cannot be shown leave the stored picture as it was.
TEST(CameraPreviewTest, FramesNotShownKeepThePicture) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<IVideoFrame>()> frame;
  };
  const Case cases[] = {
      {"nv12",
       [] {
         auto f = std::make_shared<virtual_device::NV12VideoFrame>(Resolution{64, 36}, virtual_device::VideoTimePoint{},
                                                                   64, 64 * 36, 64, 64 * 18);
         std::memset(f->GetYChannel().data, 200, 64 * 36);
         std::memset(f->GetUVChannel().data, 30, 64 * 18);
         return std::shared_ptr<IVideoFrame>(f);
       }},
      {"uyvy",
       [] {
         auto f = std::make_shared<virtual_device::UYVYVideoFrame>(Resolution{64, 36}, virtual_device::VideoTimePoint{},
                                                                   128, 128 * 36);
         std::memset(f->GetDataChannel().data, 90, 128 * 36);
         return std::shared_ptr<IVideoFrame>(f);
       }},
      // Chroma rows of w / 2 for an odd width: the last rows would lie past the planes.
      {"i420 chroma planes too small",
       [] {
         auto f = std::make_shared<virtual_device::I420VideoFrame>(Resolution{65, 37}, virtual_device::VideoTimePoint{},
                                                                   65, 65 * 37, 32, 32 * 18, 32, 32 * 18);
         std::memset(f->GetYChannel().data, 80, 65 * 37);
         std::memset(f->GetUChannel().data, 80, 32 * 18);
         std::memset(f->GetVChannel().data, 80, 32 * 18);
         return std::shared_ptr<IVideoFrame>(f);
       }},
      {"rgb24 of no pixels",
       [] {
         return std::shared_ptr<IVideoFrame>(
             std::make_shared<virtual_device::RGB24VideoFrame>(Resolution{0, 36}, virtual_device::VideoTimePoint{}));
       }},
      {"i420 of no rows",
       [] {
         return std::shared_ptr<IVideoFrame>(std::make_shared<virtual_device::I420VideoFrame>(
             Resolution{64, 0}, virtual_device::VideoTimePoint{}, 64, 0, 32, 0, 32, 0));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preview p;
    p.widget.SetStart(true);
    p.widget.UpdateData(I420(64, 36, RedQuarter));
    const QImage before = Render(p.widget);
    ASSERT_TRUE(Near(before, At(before, 0.9, 0.5), kRed));
    p.widget.UpdateData(c.frame());
    EXPECT_EQ(Render(p.widget), before);

    // Arriving before the paint, it leaves the raw picture to be prepared.
    Preview q;
    q.widget.SetStart(true);
    q.widget.UpdateData(I420(64, 36, RedQuarter));
    q.widget.UpdateData(c.frame());
    EXPECT_EQ(Render(q.widget), before);
  }
}

// Frames from four threads while the GUI thread paints; the last frame is
// the one shown.
TEST(CameraPreviewTest, FramesFromSeveralThreads) {
  Preview p;
  p.widget.SetStart(true);
  p.widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.widget, kPreviewWait));
  const QColor colours[] = {kRed, kBlue, QColor(255, 255, 0), QColor(0, 255, 255)};
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (const QColor& colour : colours) {
    threads.emplace_back([&, colour] {
      for (int i = 0; i < 40; ++i) {
        p.widget.UpdateData(i % 2 ? I420(64, 36, Plain(colour)) : Rgb24(64, 36, Plain(colour)));
      }
      ++done;
    });
  }
  int paints = 0;
  while (done.load() < 4) {
    Render(p.widget);
    QApplication::processEvents();
    ++paints;
  }
  for (auto& t : threads) t.join();
  EXPECT_GT(paints, 0);
  p.widget.UpdateData(I420(64, 36, Plain(kGreen)));
  const QImage image = Render(p.widget);
  EXPECT_TRUE(Near(image, At(image, 0.5, 0.5), kGreen));
  EXPECT_TRUE(Near(image, At(image, 0.1, 0.1), kGreen));
  // Repaints queued by the threads run on the GUI thread and change nothing.
  QApplication::processEvents();
  EXPECT_EQ(Render(p.widget), image);
}

}  // namespace
