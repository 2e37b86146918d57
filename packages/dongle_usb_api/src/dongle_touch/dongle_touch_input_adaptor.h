// Turns the dongle's touch samples into pointer events: a tap clicks, two
// quick taps double-click, a long press right-clicks, a moving touch drags.
// All calls come from the HID controller thread, one report at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "dongle_touch/dongle_touch_event.h"
#include "platform/pointer_events.h"

class DongleTouchInputAdaptor {
 public:
  static constexpr double kLongPress = 0.75;
  static constexpr double kShortTap = 0.25;
  static constexpr double kDoubleTapGap = 0.2;
  static constexpr double kCloseRatio = 0.075;

  // The process-wide instance, made on first use with the default back ends.
  static DongleTouchInputAdaptor* SharedInstance();

  // clock: seconds; is_1015_or_later: read at each decision.
  DongleTouchInputAdaptor(std::shared_ptr<platform::PointerEvents> events, std::function<double()> clock,
                          std::function<bool()> is_1015_or_later);

  // report: at least 6 bytes (id 2, state, x, y little-endian).
  void SimulateMouseEventWithHIDReport(const uint8_t* report);
  void DequeueOperations();
  bool DequeuePanOperation();
  bool DequeueTapAndLongPressOperation();
  void DequeueFragmentOperation();
  void SetDisplayID(uint32_t display_id);

  static platform::PointerPoint LocalPointWithRemotePointInRect(platform::PointerPoint remote,
                                                                const platform::DisplayRect& rect);
  static bool PointCloseToPointInDimension(platform::PointerPoint a, platform::PointerPoint b, double width,
                                           double height);

  void DoMouseDown(platform::PointerPoint remote);
  void DoMouseUp(platform::PointerPoint remote);
  void DoMouseDrag(platform::PointerPoint remote);
  void DoMouseClick(platform::PointerPoint remote);
  void DoMouseClickCount(platform::PointerPoint remote, int count);
  void DoRightClick(platform::PointerPoint remote);
  void DoMouseDoubleClick(platform::PointerPoint remote);

  const std::deque<DongleTouchEvent>& eventQueue() const { return event_queue_; }
  int state() const { return state_; }
  const std::optional<DongleTouchEvent>& lastTapEvent() const { return last_tap_event_; }
  const platform::DisplayRect& screenRect() const { return screen_rect_; }
  uint32_t displayID() const { return display_id_; }

 private:
  platform::PointerPoint Local(platform::PointerPoint remote) const;
  bool Close(platform::PointerPoint a, platform::PointerPoint b) const;
  bool Legacy() const { return !is_1015_or_later_(); }

  std::shared_ptr<platform::PointerEvents> events_;
  std::function<double()> clock_;
  std::function<bool()> is_1015_or_later_;
  std::deque<DongleTouchEvent> event_queue_;
  int state_ = 0;
  std::optional<DongleTouchEvent> last_tap_event_;
  platform::DisplayRect screen_rect_;
  uint32_t display_id_ = 0;
};
