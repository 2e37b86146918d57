#include "platform/capture/screen_capture.h"

#include <cstdlib>
#include <mutex>

#include "platform/backend.h"
#include "platform/capture/synthetic_capture.h"
#include "platform/display_list.h"

namespace platform {

namespace {
std::mutex g_capture_mutex;
std::shared_ptr<ScreenCapture> g_capture;

std::shared_ptr<ScreenCapture> ChooseScreenCapture() {
  std::vector<BackendBuilder<ScreenCapture>> builders{
      {"x11",
       [] {
         const char* d = std::getenv("DISPLAY");
         return d && *d ? 50 : 0;
       },
       [] { return MakeX11ScreenCapture(); }},
      {"synthetic", [] { return 1; }, [] { return std::make_shared<SyntheticScreenCapture>(); }},
  };
  return ChooseBackend<ScreenCapture>("CAPTURE", builders);
}
}  // namespace

std::shared_ptr<ScreenCapture> ScreenCapture::Get() {
  std::lock_guard<std::mutex> lock(g_capture_mutex);
  if (!g_capture) g_capture = ChooseScreenCapture();
  return g_capture;
}

std::shared_ptr<ScreenCapture> ScreenCapture::Set(std::shared_ptr<ScreenCapture> capture) {
  std::lock_guard<std::mutex> lock(g_capture_mutex);
  std::swap(g_capture, capture);
  return capture;
}

std::vector<WindowInfo> ScreenCapture::OnScreenWindows() { return WindowList::Get()->OnScreenWindows(); }

int32_t ScreenCapture::DisplayPixelsHigh(uint32_t display) {
  auto list = DisplayList::Get();
  if (display == 0) display = list->MainDisplayId();
  for (const auto& d : list->Displays()) {
    if (d.id == display) return static_cast<int32_t>(d.height * d.scale);
  }
  return 0;
}

}  // namespace platform
