// The virtual display as a RandR monitor of a private Xvfb, seen by the
// display list, the screen contents and screen capture.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "VideoSource/content/screen_content_manager.h"
#include "platform/capture/screen_capture.h"
#include "platform/display_configuration.h"
#include "platform/display_list.h"
#include "platform/main_queue.h"
#include "platform/serial_queue.h"
#include "platform/system_version.h"
#include "testsupport/wait.h"
#include "virtual_screen/virtual_screen.h"
#include "x11rig/test_client.h"
#include "x11rig/xvfb_environment.h"

namespace {

// Room right of the two 1920x1080 monitors for a 2560x1440 display.
auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment(6400, 1440));

struct Frames {
  std::mutex mutex;
  std::condition_variable cv;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t centre = 0;  // BGRA as read
  int count = 0;
};

TEST(VirtualScreenX11Test, OpenAddsACapturableMonitorAndCloseRemovesIt) {
  platform::ScopedSystemVersion version({14, 0, 0});
  auto list = platform::DisplayList::Get();
  ASSERT_TRUE(list);
  ASSERT_TRUE(platform::DisplayConfiguration::Get()) << "no X11 display configuration";
  const size_t before = list->Displays().size();

  virtual_screen::VirtualScreen screen;
  ASSERT_EQ(screen.Init(), 0);
  ASSERT_EQ(screen.SetResolution({1920, 1080}), 0);
  ASSERT_EQ(screen.Open(), 0);
  const uint64_t id = screen.GetScreenId();
  ASSERT_NE(id, 0u);

  auto display = list->Find(uint32_t(id));
  ASSERT_TRUE(display);
  EXPECT_EQ(display->width, 1920);
  EXPECT_EQ(display->height, 1080);
  EXPECT_EQ(display->x, 2 * x11rig::kMonitorWidth);  // right of the others
  ASSERT_TRUE(display->information);
  EXPECT_EQ(display->information->vendor_id, 505u);

  bool listed = false;
  for (const auto& content : videosource::ScreenContentManager::GetAvaiableContents()) {
    if (content->GetId() == id) listed = true;
  }
  EXPECT_TRUE(listed);

  // A window on the new monitor shows in its frames.
  x11rig::TestClient client;
  client.MakeWindow(x11rig::WindowSpec::Filled("on-virtual", display->x + 760, 340, 400, 400, 0x30c050));
  client.Sync();

  Frames frames;
  auto queue = std::make_shared<platform::SerialQueue>("vdsp-frames");
  platform::DisplayStreamProperties props;
  auto stream = platform::ScreenCapture::Get()->CreateDisplayStream(
      uint32_t(id), uint32_t(display->width), uint32_t(display->height), platform::kPixelFormat32BGRA, props, queue,
      [&](platform::FrameStatus status, uint64_t, platform::PixelBuffer* buffer, platform::DisplayStreamUpdate*) {
        if (status != platform::FrameStatus::Complete || !buffer) return;
        std::lock_guard<std::mutex> lock(frames.mutex);
        frames.width = uint32_t(buffer->Width());
        frames.height = uint32_t(buffer->Height());
        buffer->LockBaseAddress(0);
        const uint8_t* row = buffer->BaseAddress() + size_t(buffer->Height() / 2) * buffer->BytesPerRow();
        const uint8_t* px = row + size_t(buffer->Width() / 2) * 4;
        frames.centre = uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | px[0];
        buffer->UnlockBaseAddress(0);
        ++frames.count;
        frames.cv.notify_all();
      });
  ASSERT_TRUE(stream);
  ASSERT_EQ(stream->Start(), platform::kCaptureSuccess);
  {
    std::unique_lock<std::mutex> lock(frames.mutex);
    EXPECT_TRUE(frames.cv.wait_for(lock, std::chrono::seconds(10), [&] { return frames.count > 0; }));
    EXPECT_EQ(frames.width, 1920u);
    EXPECT_EQ(frames.height, 1080u);
    EXPECT_EQ(frames.centre, 0x30c050u);
  }
  stream->Stop();
  stream.reset();
  queue.reset();

  ASSERT_EQ(screen.Close(), 0);
  EXPECT_EQ(screen.GetScreenId(), 0u);
  EXPECT_FALSE(list->Find(uint32_t(id)));
  EXPECT_EQ(list->Displays().size(), before);
}

}  // namespace
