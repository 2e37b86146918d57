#include "dongle_touch/dongle_touch_input_adaptor.h"

#include <chrono>
#include <cmath>

#include "kvlog/log_fmt.h"

namespace {

constexpr const char* kTouchAdaptorTag = "DKVX_API";
constexpr double kRemoteScale = 8192.0;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

DongleTouchInputAdaptor* DongleTouchInputAdaptor::SharedInstance() {
  // Lives until the process ends; the controller thread may still use it at exit.
  static DongleTouchInputAdaptor* instance =
      new DongleTouchInputAdaptor(platform::SharedPointerEvents(), SteadySeconds, platform::SystemIs1015OrLater);
  return instance;
}

DongleTouchInputAdaptor::DongleTouchInputAdaptor(std::shared_ptr<platform::PointerEvents> events,
                                                 std::function<double()> clock,
                                                 std::function<bool()> is_1015_or_later)
    : events_(std::move(events)), clock_(std::move(clock)), is_1015_or_later_(std::move(is_1015_or_later)) {
  screen_rect_ = events_->MainDisplayBounds();
}

void DongleTouchInputAdaptor::SimulateMouseEventWithHIDReport(const uint8_t* report) {
  DongleTouchEvent event;
  event.point.x = double(uint16_t(report[2] | report[3] << 8));
  event.point.y = double(uint16_t(report[4] | report[5] << 8));
  event.date = clock_();
  event.state = static_cast<signed char>(report[1]);
  event_queue_.push_back(event);
  DequeueOperations();
}

void DongleTouchInputAdaptor::DequeueOperations() {
  DequeuePanOperation();
  DequeueTapAndLongPressOperation();
  DequeueFragmentOperation();
}

bool DongleTouchInputAdaptor::DequeuePanOperation() {
  if (state_ == 1) {
    while (!event_queue_.empty()) {
      DongleTouchEvent event = event_queue_.front();
      if (event.state == 0) {
        if (Legacy()) DoMouseUp(event.point);
        event_queue_.pop_front();
        state_ = 0;
        return true;
      }
      if (Legacy()) DoMouseDrag(event.point);
      event_queue_.pop_front();
    }
    return false;
  }
  if (event_queue_.size() < 2) return false;
  const DongleTouchEvent first = event_queue_.front();
  for (size_t i = 1; i < event_queue_.size(); ++i) {
    if (Close(event_queue_[i].point, first.point)) continue;
    if (Legacy()) DoMouseDown(first.point);
    event_queue_.pop_front();
    state_ = 1;
    while (!event_queue_.empty() && event_queue_.front().state != 0) {
      if (Legacy()) DoMouseDrag(event_queue_.front().point);
      event_queue_.pop_front();
    }
    if (event_queue_.empty()) return true;
    // The lift stays queued; the fragment step removes it.
    if (Legacy()) DoMouseUp(event_queue_.front().point);
    state_ = 0;
    return true;
  }
  return false;
}

bool DongleTouchInputAdaptor::DequeueTapAndLongPressOperation() {
  if (state_ == 1 || event_queue_.size() < 2 || event_queue_.front().state != 1) return false;
  size_t lift = 0;
  for (size_t i = 1; i < event_queue_.size(); ++i) {
    if (event_queue_[i].state == 0) {
      lift = i;
      break;
    }
  }
  if (lift == 0) return false;
  const DongleTouchEvent first = event_queue_.front();
  const double duration = event_queue_[lift].date - first.date;

  if (duration > kLongPress) {
    if (!Legacy()) DoMouseUp(first.point);
    DoRightClick(first.point);
  } else if (duration < kShortTap && last_tap_event_ && first.date - last_tap_event_->date < kDoubleTapGap &&
             Close(first.point, last_tap_event_->point)) {
    DoMouseClickCount(last_tap_event_->point, 2);
    KVLOGI(kTouchAdaptorTag, "double click");
    last_tap_event_.reset();
  } else {
    if (Legacy()) DoMouseClick(first.point);
    if (duration < kShortTap) last_tap_event_ = first;
  }
  event_queue_.erase(event_queue_.begin(), event_queue_.begin() + static_cast<long>(lift) + 1);
  return true;
}

void DongleTouchInputAdaptor::DequeueFragmentOperation() {
  while (!event_queue_.empty() && event_queue_.front().state == 0) event_queue_.pop_front();
}

void DongleTouchInputAdaptor::SetDisplayID(uint32_t display_id) {
  if (display_id == display_id_) return;
  display_id_ = display_id;
  screen_rect_ = events_->DisplayBounds(display_id);
}

platform::PointerPoint DongleTouchInputAdaptor::LocalPointWithRemotePointInRect(platform::PointerPoint remote,
                                                                               const platform::DisplayRect& rect) {
  return {remote.x * rect.width / kRemoteScale + rect.x, remote.y * rect.height / kRemoteScale + rect.y};
}

bool DongleTouchInputAdaptor::PointCloseToPointInDimension(platform::PointerPoint a, platform::PointerPoint b,
                                                           double width, double height) {
  double dx = a.x - b.x;
  double dy = a.y - b.y;
  double diagonal = std::sqrt(width * width + height * height);
  if (diagonal <= 0) return false;
  return std::sqrt(dx * dx + dy * dy) / diagonal < kCloseRatio;
}

platform::PointerPoint DongleTouchInputAdaptor::Local(platform::PointerPoint remote) const {
  return LocalPointWithRemotePointInRect(remote, screen_rect_);
}

bool DongleTouchInputAdaptor::Close(platform::PointerPoint a, platform::PointerPoint b) const {
  return PointCloseToPointInDimension(a, b, screen_rect_.width, screen_rect_.height);
}

void DongleTouchInputAdaptor::DoMouseDown(platform::PointerPoint remote) { events_->LeftDown(Local(remote)); }
void DongleTouchInputAdaptor::DoMouseUp(platform::PointerPoint remote) { events_->LeftUp(Local(remote)); }
void DongleTouchInputAdaptor::DoMouseDrag(platform::PointerPoint remote) { events_->LeftDrag(Local(remote)); }
void DongleTouchInputAdaptor::DoMouseClick(platform::PointerPoint remote) { DoMouseClickCount(remote, 1); }
void DongleTouchInputAdaptor::DoMouseClickCount(platform::PointerPoint remote, int count) {
  events_->Click(Local(remote), count);
}
void DongleTouchInputAdaptor::DoRightClick(platform::PointerPoint remote) { events_->RightClick(Local(remote)); }
void DongleTouchInputAdaptor::DoMouseDoubleClick(platform::PointerPoint remote) {
  DoMouseClick(remote);
  DoMouseClickCount(remote, 2);
}
