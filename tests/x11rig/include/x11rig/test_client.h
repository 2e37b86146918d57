// An X client for tests that plays the programs and the window manager:
// it makes top-level windows with a title, a fill colour, _NET_WM_PID,
// WM_CLASS and _NET_WM_ICON, changes them as a user would, and publishes
// _NET_ACTIVE_WINDOW (and _NET_CLIENT_LIST_STACKING on request), which Xvfb
// has no window manager to do.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace x11rig {

struct IconSpec {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> argb;  // width x height, rows top-down; empty: one colour
  uint32_t fill = 0xff000000;
};

struct WindowSpec {
  std::string title;
  bool utf8_title = true;           // _NET_WM_NAME as well as WM_NAME
  uint32_t fill = 0xffffff;         // RGB
  int x = 0;
  int y = 0;
  unsigned width = 200;
  unsigned height = 200;
  uint32_t pid = 0;                 // 0: none
  std::string wm_instance;          // WM_CLASS; both empty: none
  std::string wm_class;
  std::vector<IconSpec> icons;      // _NET_WM_ICON entries in order
  std::vector<uint32_t> raw_icon;   // used instead of icons when not empty
  bool input_only = false;
  bool desktop = false;             // _NET_WM_WINDOW_TYPE_DESKTOP
  bool map = true;

  // A mapped window of one colour at (x, y).
  static WindowSpec Filled(std::string title, int x, int y, unsigned width, unsigned height, uint32_t rgb,
                           uint32_t pid = 0) {
    WindowSpec spec;
    spec.title = std::move(title);
    spec.x = x;
    spec.y = y;
    spec.width = width;
    spec.height = height;
    spec.fill = rgb;
    spec.pid = pid;
    return spec;
  }
};

class TestClient {
 public:
  // Connects to $DISPLAY; aborts the test binary when it cannot.
  TestClient();
  ~TestClient();
  TestClient(const TestClient&) = delete;
  TestClient& operator=(const TestClient&) = delete;

  Display* display() const { return display_; }

  Window MakeWindow(const WindowSpec& spec);
  void Map(Window w);
  // WM_STATE Iconic and unmapped, as a window manager minimises.
  void Iconify(Window w);
  void Unmap(Window w);
  void Retitle(Window w, const std::string& title);
  void Raise(Window w);
  void Move(Window w, int x, int y);
  void Resize(Window w, unsigned width, unsigned height);
  void Repaint(Window w, uint32_t rgb);
  void Destroy(Window w);

  void SetActive(Window w);
  // _NET_WM_WINDOW_OPACITY: 0 transparent .. 0xffffffff opaque.
  void SetOpacity(Window w, uint32_t opacity);
  // Publishes the stacking list (bottom to top) of the windows this client
  // made and still has; after PublishStacking(false) the property is removed.
  void PublishStacking(bool on);
  // Replaces (or adds) the RandR monitor of that name. It claims no output
  // unless claims_output, which gives it the server's only output (as the
  // rig's left monitor has it), so that output's automatic monitor goes.
  void SetMonitor(const std::string& name, int x, int y, int width, int height, bool primary = false,
                  bool claims_output = false);
  void DeleteMonitor(const std::string& name);
  // Deletes every monitor a client set, leaving the automatic one.
  void DeleteClientMonitors();
  // Shows a mode of that size (made when the server has none) on the CRTC of
  // the server's only output; false when the server refuses.
  bool SetOutputSize(int width, int height);
  // _NET_WORKAREA on the root (one desktop), as a window manager publishes
  // the area that panels and docks leave free.
  void SetWorkArea(int x, int y, int width, int height);
  void MovePointer(int x, int y);
  // Through XTest, as a user's mouse and keyboard: a motion to (x, y), a
  // click of the button where the pointer is, and the keys (X key codes)
  // pressed in order and released in reverse.
  void FakeMotion(int x, int y);
  void FakeClick(unsigned button = 1);
  // One half of a click, for a drag: the button down or up where the pointer is.
  void FakeButton(bool down, unsigned button = 1);
  void FakeKeys(const std::vector<unsigned>& keycodes);
  // The window is mapped and all its ancestors are.
  bool Viewable(Window w);
  void SetRootCursor(unsigned shape);
  // Waits until the server has handled every request.
  void Sync();

 private:
  void Fill(Window w, uint32_t rgb);
  void UpdateStacking();

  Display* display_ = nullptr;
  Window root_ = 0;
  std::vector<Window> stack_;  // bottom to top
  bool publish_stacking_ = false;
};

}  // namespace x11rig
