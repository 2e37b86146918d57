// The X11 capture back end against a private Xvfb and a test client's windows.
#include <gtest/gtest.h>
// X11 after gtest: its macros clash with gtest's names.
#include <X11/cursorfont.h>
#include <libyuv/convert_from_argb.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/capture/screen_capture.h"
#include "platform/display_list.h"
#include "platform/serial_queue.h"
#include "x11rig/test_client.h"
#include "x11rig/xvfb_environment.h"

namespace {

static auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment);

using namespace platform;
using namespace std::chrono_literals;

constexpr uint32_t kRoot = 0xff000000u | x11rig::kRootColor;

uint32_t At(const CapturedImage& image, uint32_t x, uint32_t y) {
  const uint8_t* p = image.pixels.data() + y * image.bytes_per_row + x * 4;
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Frames of a stream, kept with their updates.
struct Frames {
  struct Frame {
    FrameStatus status;
    uint64_t time;
    PixelBuffer* buffer;
    std::vector<UpdateRect> dirty;
  };
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<Frame> frames;
  bool keep = true;

  DisplayStreamHandler Handler() {
    return [this](FrameStatus s, uint64_t t, PixelBuffer* b, DisplayStreamUpdate* u) {
      std::lock_guard<std::mutex> lock(mutex);
      frames.push_back({s, t, b && keep ? b->Retain() : nullptr, u ? u->DirtyRects() : std::vector<UpdateRect>{}});
      cv.notify_all();
    };
  }
  size_t Wait(size_t count, std::chrono::milliseconds limit = 5s) {
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait_for(lock, limit, [&] { return frames.size() >= count; });
    return frames.size();
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return frames.size();
  }
  void ReleaseAll() {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& f : frames) {
      if (f.buffer) f.buffer->Release();
      f.buffer = nullptr;
    }
  }
  ~Frames() { ReleaseAll(); }
};

bool Covers(const std::vector<UpdateRect>& rects, double x, double y, double w, double h) {
  // Every corner of the area lies in some rectangle.
  auto in = [&](double px, double py) {
    for (const auto& r : rects) {
      if (px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height) return true;
    }
    return false;
  };
  return in(x, y) && in(x + w - 1, y) && in(x, y + h - 1) && in(x + w - 1, y + h - 1);
}

class X11Capture : public ::testing::Test {
 protected:
  void SetUp() override {
    capture_ = ScreenCapture::Get();
    ASSERT_NE(capture_, nullptr);
    ASSERT_EQ(ScreenCapture::Set(capture_), capture_);
  }
  void TearDown() override {
    for (Window w : made_) client_.Destroy(w);
  }
  Window Make(int x, int y, unsigned w, unsigned h, uint32_t rgb, uint32_t pid = 0) {
    Window win = client_.MakeWindow(x11rig::WindowSpec::Filled("capture", x, y, w, h, rgb, pid));
    made_.push_back(win);
    return win;
  }

  x11rig::TestClient client_;
  std::shared_ptr<ScreenCapture> capture_;
  std::vector<Window> made_;
};

TEST_F(X11Capture, StillImagesOfBoundsWindowsAndOneWindow) {
  Window blue = Make(100, 100, 300, 200, 0x0000ff);
  Window red = Make(150, 150, 100, 100, 0xff0000);  // covers part of blue
  auto all = capture_->ImageOfBounds({0, 0, 1920, 1080});
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(At(*all, 5, 5), kRoot);
  EXPECT_EQ(At(*all, 160, 160), 0xffff0000u);
  EXPECT_EQ(At(*all, 120, 120), 0xff0000ffu);

  // Bounds partly off the screen are black there.
  auto off = capture_->ImageOfBounds({-10, -10, 20, 20});
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(At(*off, 0, 0), 0xff000000u);
  EXPECT_EQ(At(*off, 15, 15), kRoot);

  // Only blue, over black, whole where red covers it.
  auto only_blue = capture_->ImageOfWindows({0, 0, 1920, 1080}, {static_cast<uint32_t>(blue)});
  ASSERT_NE(only_blue, nullptr);
  EXPECT_EQ(At(*only_blue, 160, 160), 0xff0000ffu);
  EXPECT_EQ(At(*only_blue, 5, 5), 0xff000000u);
  // Front to back as listed: red over blue.
  auto both = capture_->ImageOfWindows({100, 100, 400, 300}, {static_cast<uint32_t>(red), static_cast<uint32_t>(blue)});
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(At(*both, 60, 60), 0xffff0000u);
  EXPECT_EQ(At(*both, 10, 10), 0xff0000ffu);
  EXPECT_EQ(At(*both, 350, 250), 0xff000000u);

  auto own = capture_->ImageOfWindow(static_cast<uint32_t>(blue));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->width, 300u);
  EXPECT_EQ(own->height, 200u);
  EXPECT_EQ(At(*own, 60, 60), 0xff0000ffu);  // under red

  // Gone or hidden windows give nothing, and no X error ends the process.
  client_.Unmap(red);
  EXPECT_EQ(capture_->ImageOfWindow(static_cast<uint32_t>(red)), nullptr);
  client_.Destroy(red);
  made_.pop_back();
  EXPECT_EQ(capture_->ImageOfWindow(static_cast<uint32_t>(red)), nullptr);
  EXPECT_EQ(capture_->ImageOfWindow(0x7ffffff), nullptr);
  auto with_gone = capture_->ImageOfWindows({0, 0, 640, 480}, {static_cast<uint32_t>(red), static_cast<uint32_t>(blue)});
  ASSERT_NE(with_gone, nullptr);
  EXPECT_EQ(At(*with_gone, 160, 160), 0xff0000ffu);
}

TEST_F(X11Capture, CursorAndPointerInTheLayersCoordinates) {
  client_.SetRootCursor(XC_crosshair);
  client_.MovePointer(300, 200);
  auto cursor = capture_->Cursor();
  ASSERT_TRUE(cursor.has_value());
  EXPECT_GT(cursor->image.width, 0u);
  EXPECT_GE(cursor->hot_x, 0);
  EXPECT_LT(cursor->hot_x, static_cast<int32_t>(cursor->image.width));
  auto pointer = capture_->Pointer();
  ASSERT_TRUE(pointer.has_value());
  EXPECT_DOUBLE_EQ(pointer->x, 300);
  EXPECT_DOUBLE_EQ(pointer->y, 1080 - 200);
  EXPECT_EQ(ScreenCapture::DisplayPixelsHigh(0), 1080);
}

TEST_F(X11Capture, StreamFramesUpdatesAndOneStopped) {
  Window win = Make(400, 300, 200, 100, 0x00ff00);
  auto queue = std::make_shared<SerialQueue>();
  Frames frames;
  DisplayStreamProperties props;
  props.queue_depth = 4;
  props.minimum_frame_time = 1.0 / 60;
  auto stream = capture_->CreateDisplayStream(0, 1920, 1080, kPixelFormat420YpCbCr8BiPlanar, props, queue,
                                              frames.Handler());
  ASSERT_NE(stream, nullptr);
  const uint64_t before = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
  ASSERT_EQ(stream->Start(), kCaptureSuccess);
  ASSERT_GE(frames.Wait(1), 1u);
  std::this_thread::sleep_for(100ms);  // quiet: no frame is on its way
  const size_t quiet = frames.Count();
  {
    std::lock_guard<std::mutex> lock(frames.mutex);
    const auto& first = frames.frames.front();
    EXPECT_EQ(first.status, FrameStatus::Complete);
    EXPECT_GE(first.time, before);
    ASSERT_NE(first.buffer, nullptr);
    EXPECT_EQ(first.buffer->PixelFormat(), kPixelFormat420YpCbCr8BiPlanar);
    EXPECT_EQ(first.buffer->Width(), 1920u);
    EXPECT_EQ(first.buffer->Height(), 1080u);
    EXPECT_TRUE(Covers(first.dirty, 0, 0, 1920, 1080));
    // NV12 within 2 of libyuv's conversion of the screen.
    auto screen = capture_->ImageOfBounds({0, 0, 1920, 1080});
    ASSERT_NE(screen, nullptr);
    std::vector<uint8_t> y(1920 * 1080), uv(1920 * 540);
    libyuv::ARGBToNV12(screen->pixels.data(), 1920 * 4, y.data(), 1920, uv.data(), 1920, 1920, 1080);
    int worst = 0;
    for (uint32_t r = 0; r < 1080; ++r) {
      for (uint32_t c = 0; c < 1920; ++c) {
        worst = std::max(worst, std::abs(int(first.buffer->BaseAddressOfPlane(0)[r * first.buffer->BytesPerRowOfPlane(0) + c]) -
                                         int(y[r * 1920 + c])));
      }
    }
    for (uint32_t r = 0; r < 540; ++r) {
      for (uint32_t c = 0; c < 1920; ++c) {
        worst = std::max(worst, std::abs(int(first.buffer->BaseAddressOfPlane(1)[r * first.buffer->BytesPerRowOfPlane(1) + c]) -
                                         int(uv[r * 1920 + c])));
      }
    }
    EXPECT_LE(worst, 2);
  }
  client_.Repaint(win, 0xff00ff);
  ASSERT_GT(frames.Wait(quiet + 1), quiet);
  {
    std::lock_guard<std::mutex> lock(frames.mutex);
    EXPECT_TRUE(Covers(frames.frames[quiet].dirty, 400, 300, 200, 100));
  }
  EXPECT_EQ(stream->Stop(), kCaptureSuccess);
  EXPECT_EQ(stream->Stop(), kCaptureInvalidOperation);
  client_.Repaint(win, 0x00ffff);
  std::this_thread::sleep_for(50ms);
  queue->Sync([] {});
  std::lock_guard<std::mutex> lock(frames.mutex);
  int stopped = 0;
  for (const auto& f : frames.frames) stopped += f.status == FrameStatus::Stopped ? 1 : 0;
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(frames.frames.back().status, FrameStatus::Stopped);
}

TEST_F(X11Capture, HeldBuffersSkipFramesAndARateOfZeroIsOnePerSecond) {
  Window win = Make(10, 10, 50, 50, 0x808080);
  auto queue = std::make_shared<SerialQueue>();
  {
    // Two buffers, both kept by the handler: later changes bring nothing.
    Frames frames;
    DisplayStreamProperties props;
    props.queue_depth = 2;
    auto stream = capture_->CreateDisplayStream(0, 1920, 1080, kPixelFormat32BGRA, props, queue, frames.Handler());
    ASSERT_EQ(stream->Start(), kCaptureSuccess);
    frames.Wait(1);
    for (uint32_t i = 0; i < 20 && frames.Count() < 2; ++i) {
      client_.Repaint(win, 0x101010 * (i + 1));
      frames.Wait(2, 100ms);
    }
    ASSERT_EQ(frames.Count(), 2u);
    for (uint32_t i = 0; i < 6; ++i) {
      client_.Repaint(win, 0x202020 + i);
      std::this_thread::sleep_for(30ms);
    }
    EXPECT_EQ(frames.Count(), 2u);
    frames.ReleaseAll();
    for (uint32_t i = 0; i < 50 && frames.Count() < 3; ++i) {
      client_.Repaint(win, 0xabcdef - i);
      frames.Wait(3, 100ms);
    }
    EXPECT_GE(frames.Count(), 3u);
    stream->Stop();
    queue->Sync([] {});  // the Stopped status reaches the frames before they go
  }
  {
    Frames frames;
    frames.keep = false;
    DisplayStreamProperties props;
    props.minimum_frame_time = 1.0 / 0.0;
    auto stream = capture_->CreateDisplayStream(0, 1920, 1080, kPixelFormat32BGRA, props, queue, frames.Handler());
    ASSERT_EQ(stream->Start(), kCaptureSuccess);
    frames.Wait(1);
    for (uint32_t i = 0; i < 10; ++i) {
      client_.Repaint(win, 0x111111 * (i + 1));
      std::this_thread::sleep_for(60ms);
    }
    EXPECT_LE(frames.Count(), 2u);  // 600 ms at one frame per second
    stream->Stop();
    queue->Sync([] {});  // the Stopped status reaches the frames before they go
  }
}

}  // namespace
