// Pointer-event posting at global screen points, and display bounds.
//
// Back ends of kind "POINTER" (chosen by CreatePointerEvents, see platform/backend.h):
//   "xtest"     injects into the X server named by DISPLAY (XTest, XRandR);
//   "recording" keeps every call in memory for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct PointerPoint {
  double x = 0;
  double y = 0;
};

struct DisplayRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// Typed mouse event numbers.
constexpr uint32_t kMouseEventNull = 0;
constexpr uint32_t kMouseEventLeftDown = 1;
constexpr uint32_t kMouseEventLeftUp = 2;
constexpr uint32_t kMouseEventRightDown = 3;
constexpr uint32_t kMouseEventRightUp = 4;
constexpr uint32_t kMouseEventMoved = 5;
constexpr uint32_t kMouseEventLeftDragged = 6;
constexpr uint32_t kMouseEventOtherDown = 25;
constexpr uint32_t kMouseEventOtherUp = 26;

class PointerEvents {
 public:
  virtual ~PointerEvents() = default;
  virtual void Move(PointerPoint p) = 0;
  virtual void LeftDown(PointerPoint p) = 0;
  virtual void LeftUp(PointerPoint p) = 0;
  virtual void LeftDrag(PointerPoint p) = 0;
  // Move, then left down and up; count is the click count (2 = double click).
  virtual void Click(PointerPoint p, int count) = 0;
  virtual void RightClick(PointerPoint p) = 0;
  // A mouse event by type number and button (0 left, 1 right, 2 centre);
  // click_state 0 leaves the system's own. Back ends without typed events,
  // scrolling or keys post nothing for these.
  virtual void PostMouseEvent(uint32_t /*type*/, PointerPoint /*p*/, uint32_t /*button*/, int /*click_state*/) {}
  // Vertical wheel scroll by pixels, positive up.
  virtual void ScrollPixels(int32_t /*delta*/) {}
  // A key by native (US-layout virtual) key code.
  virtual void PostKey(int32_t /*native_key*/, bool /*down*/) {}
  virtual uint32_t MainDisplayId() = 0;
  // Bounds in global coordinates; empty for an unknown display.
  virtual DisplayRect DisplayBounds(uint32_t display_id) = 0;
  DisplayRect MainDisplayBounds() { return DisplayBounds(MainDisplayId()); }
};

// A back end by name ("xtest", "recording"); without a name ChooseBackend
// decides: XTest when an X display opens, else recording
// (PLATFORM_USE_RECORDING_POINTER forces recording).
std::shared_ptr<PointerEvents> CreatePointerEvents(const std::string& name = "");
// One process-wide instance made by CreatePointerEvents() on first use.
std::shared_ptr<PointerEvents> SharedPointerEvents();

// XTest on the named display (empty: DISPLAY); null when it cannot be opened.
std::shared_ptr<PointerEvents> CreateXTestPointerEvents(const std::string& display_name = "");

class RecordingPointerEvents : public PointerEvents {
 public:
  enum class Kind { kMove, kLeftDown, kLeftUp, kLeftDrag, kClick, kRightClick, kMouseEvent, kScroll, kKey };
  struct Call {
    Kind kind;
    PointerPoint point;
    int count = 0;
    std::string thread_name;  // of the calling thread
    // kMouseEvent
    uint32_t type = 0;
    uint32_t button = 0;
    int click_state = 0;
    int32_t delta = 0;  // kScroll
    // kKey
    int32_t key = 0;
    bool down = false;
  };

  RecordingPointerEvents();
  void Move(PointerPoint p) override { Add(Kind::kMove, p, 0); }
  void LeftDown(PointerPoint p) override { Add(Kind::kLeftDown, p, 0); }
  void LeftUp(PointerPoint p) override { Add(Kind::kLeftUp, p, 0); }
  void LeftDrag(PointerPoint p) override { Add(Kind::kLeftDrag, p, 0); }
  void Click(PointerPoint p, int count) override { Add(Kind::kClick, p, count); }
  void RightClick(PointerPoint p) override { Add(Kind::kRightClick, p, 0); }
  void PostMouseEvent(uint32_t type, PointerPoint p, uint32_t button, int click_state) override;
  void ScrollPixels(int32_t delta) override;
  void PostKey(int32_t native_key, bool down) override;
  uint32_t MainDisplayId() override;
  DisplayRect DisplayBounds(uint32_t display_id) override;

  std::vector<Call> calls() const;
  void Clear();
  // The displays this back end reports; the first is the main display.
  void SetDisplays(std::vector<std::pair<uint32_t, DisplayRect>> displays);

 private:
  void Add(Kind kind, PointerPoint p, int count);
  void Add(Call call);
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::vector<std::pair<uint32_t, DisplayRect>> displays_;
};

// Whether SystemVersion::Current() is 10.15 or later, which changes how
// synthetic pointer gestures are posted.
bool SystemIs1015OrLater();

}  // namespace platform
