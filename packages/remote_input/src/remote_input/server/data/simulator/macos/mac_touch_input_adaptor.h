// Turns single-finger touch samples into mouse input on the target display:
// a short tap clicks, two quick taps double-click, a long press right-clicks
// and a moving finger drags with the left button. Samples come from one
// thread at a time; the target display may change from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/display_list.h"
#include "platform/pointer_events.h"

// One queued sample; the remote position in 0..65535 on both axes.
struct TouchSample {
  platform::PointerPoint point;
  int8_t state = 0;  // 1 while touching, 0 for the release
  double date = 0;   // seconds
};

class MACTouchInputAdaptor {
 public:
  static constexpr double kLongPress = 0.75;
  static constexpr double kShortTap = 0.25;
  static constexpr double kDoubleTapGap = 0.2;
  static constexpr double kCloseRatio = 0.075;
  // A still finger would otherwise queue without end; samples between the
  // first and the newest are dropped beyond this.
  static constexpr size_t kMaxQueuedSamples = 1000;
  // Byte 1 contact flag, bytes 2-3 x and 4-5 y in host order.
  static constexpr size_t kHIDReportSize = 6;

  // The process-wide instance: shared pointer events, the process's display
  // list, the monotonic clock.
  static MACTouchInputAdaptor& sharedInstance();

  // displays: null reads platform::DisplayList::Get() at each use; clock:
  // seconds, null reads steady_clock.
  MACTouchInputAdaptor(std::shared_ptr<platform::PointerEvents> events,
                       std::shared_ptr<platform::DisplayList> displays = nullptr,
                       std::function<double()> clock = {});

  // Ignores reports shorter than kHIDReportSize.
  void SimulateMouseEventWithHIDReport(const uint8_t* report, size_t size);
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
  void DoMouseDrag(platform::PointerPoint remote);
  void DoMouseUp();
  void DoMouseClick(platform::PointerPoint remote);
  void DoMouseClickCount(platform::PointerPoint remote, int count);
  void DoRightClick(platform::PointerPoint remote);
  void DoMouseDoubleClick(platform::PointerPoint remote);

  uint32_t displayID();
  platform::DisplayRect screenRect();
  int state() const { return state_; }
  const std::optional<TouchSample>& lastTapEvent() const { return last_tap_event_; }
  size_t QueuedSamples() const { return event_queue_.size(); }

 private:
  platform::PointerPoint Local(platform::PointerPoint remote) const;
  bool Close(platform::PointerPoint a, platform::PointerPoint b) const;
  // Takes the target rectangle for the sample being handled.
  void RefreshRect();
  void PopFront();
  void Enqueue(const TouchSample& sample);

  std::shared_ptr<platform::PointerEvents> events_;
  std::shared_ptr<platform::DisplayList> displays_;
  std::function<double()> clock_;

  // Target display; written from any thread.
  std::mutex display_mutex_;
  uint32_t display_id_ = 0;
  platform::DisplayRect screen_rect_;

  // Sample path only.
  platform::DisplayRect rect_;  // copy of screen_rect_ for this sample
  int state_ = 0;               // 1 while panning
  std::optional<TouchSample> last_tap_event_;
  std::deque<TouchSample> event_queue_;
  platform::PointerPoint last_point_;
  // Samples from index 1 already known close to the head (under rect_) and
  // known not to be releases, so each new sample is looked at once.
  size_t close_checked_ = 0;
  size_t release_checked_ = 0;
};
