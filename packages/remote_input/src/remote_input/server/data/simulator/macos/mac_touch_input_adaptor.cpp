#include "remote_input/server/data/simulator/macos/mac_touch_input_adaptor.h"

#include <chrono>
#include <cmath>
#include <cstring>

#include "kvlog/log_fmt.h"

namespace {

constexpr const char* kTag = "REMOTE_INPUT";

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The system's textual form of a point.
std::string PointText(platform::PointerPoint p) { return fmt::format("{{{}, {}}}", p.x, p.y); }

bool SameRect(const platform::DisplayRect& a, const platform::DisplayRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

MACTouchInputAdaptor& MACTouchInputAdaptor::sharedInstance() {
  static MACTouchInputAdaptor* shared = new MACTouchInputAdaptor(platform::SharedPointerEvents());
  return *shared;
}

MACTouchInputAdaptor::MACTouchInputAdaptor(std::shared_ptr<platform::PointerEvents> events,
                                           std::shared_ptr<platform::DisplayList> displays,
                                           std::function<double()> clock)
    : events_(std::move(events)), displays_(std::move(displays)), clock_(std::move(clock)) {
  if (!clock_) clock_ = SteadySeconds;
}

void MACTouchInputAdaptor::SimulateMouseEventWithHIDReport(const uint8_t* report, size_t size) {
  if (report == nullptr || size < kHIDReportSize) return;
  uint16_t x = 0;
  uint16_t y = 0;
  std::memcpy(&x, report + 2, sizeof(x));
  std::memcpy(&y, report + 4, sizeof(y));
  TouchSample sample;
  sample.point = {static_cast<double>(x), static_cast<double>(y)};
  sample.date = clock_();
  sample.state = static_cast<int8_t>(report[1]);
  Enqueue(sample);
  DequeueOperations();
}

void MACTouchInputAdaptor::Enqueue(const TouchSample& sample) {
  event_queue_.push_back(sample);
  if (event_queue_.size() > kMaxQueuedSamples) {
    event_queue_.erase(event_queue_.begin() + 1);
    if (close_checked_ > 0) --close_checked_;
    if (release_checked_ > 0) --release_checked_;
  }
}

void MACTouchInputAdaptor::PopFront() {
  event_queue_.pop_front();
  close_checked_ = 0;
  release_checked_ = 0;
}

void MACTouchInputAdaptor::RefreshRect() {
  platform::DisplayRect rect;
  {
    std::lock_guard<std::mutex> lock(display_mutex_);
    rect = screen_rect_;
  }
  if (!SameRect(rect, rect_)) {
    rect_ = rect;
    close_checked_ = 0;
  }
}

void MACTouchInputAdaptor::DequeueOperations() {
  RefreshRect();
  DequeuePanOperation();
  DequeueTapAndLongPressOperation();
  DequeueFragmentOperation();
}

bool MACTouchInputAdaptor::DequeuePanOperation() {
  if (state_ == 1) {
    while (!event_queue_.empty()) {
      const TouchSample head = event_queue_.front();
      if (head.state == 0) {
        DoMouseUp();
        PopFront();
        state_ = 0;
        return true;
      }
      DoMouseDrag(head.point);
      PopFront();
    }
    return false;
  }
  if (event_queue_.size() < 2) return false;
  const TouchSample start = event_queue_.front();
  size_t i = 1 + close_checked_;
  for (; i < event_queue_.size(); ++i) {
    if (!Close(event_queue_[i].point, start.point)) break;
    ++close_checked_;
  }
  if (i == event_queue_.size()) return false;
  DoMouseDown(start.point);
  PopFront();
  state_ = 1;
  while (!event_queue_.empty() && event_queue_.front().state == 1) {
    DoMouseDrag(event_queue_.front().point);
    PopFront();
  }
  if (!event_queue_.empty()) {
    // The release stays for the fragment dequeuer.
    DoMouseUp();
    state_ = 0;
  }
  return true;
}

bool MACTouchInputAdaptor::DequeueTapAndLongPressOperation() {
  if (state_ == 1 || event_queue_.size() < 2 || event_queue_.front().state != 1) return false;
  size_t release = 1 + release_checked_;
  for (; release < event_queue_.size(); ++release) {
    if (event_queue_[release].state == 0) break;
    ++release_checked_;
  }
  if (release == event_queue_.size()) return false;
  const TouchSample head = event_queue_.front();
  const double duration = event_queue_[release].date - head.date;
  if (duration > kLongPress) {
    DoRightClick(head.point);
  } else if (duration < kShortTap && last_tap_event_ && head.date - last_tap_event_->date < kDoubleTapGap &&
             Close(head.point, last_tap_event_->point)) {
    DoMouseClickCount(last_tap_event_->point, 2);
    KVLOGI(kTag, "double click");
    last_tap_event_.reset();
  } else {
    DoMouseClick(head.point);
    if (duration < kShortTap) last_tap_event_ = head;
  }
  event_queue_.erase(event_queue_.begin(), event_queue_.begin() + static_cast<std::ptrdiff_t>(release) + 1);
  close_checked_ = 0;
  release_checked_ = 0;
  return true;
}

void MACTouchInputAdaptor::DequeueFragmentOperation() {
  while (!event_queue_.empty() && event_queue_.front().state == 0) PopFront();
}

void MACTouchInputAdaptor::SetDisplayID(uint32_t display_id) {
  KVLOGI(kTag, "Touch Input switch extend display mode!!");
  {
    std::lock_guard<std::mutex> lock(display_mutex_);
    if (display_id == display_id_) return;
  }
  platform::DisplayRect rect;
  auto displays = displays_ ? displays_ : platform::DisplayList::Get();
  if (displays) {
    if (auto d = displays->Find(display_id)) rect = {double(d->x), double(d->y), double(d->width), double(d->height)};
  }
  {
    std::lock_guard<std::mutex> lock(display_mutex_);
    if (display_id == display_id_) return;
    display_id_ = display_id;
    screen_rect_ = rect;
  }
  KVLOGI(kTag, "reset remote input screenRect, displayId = {}", display_id);
}

uint32_t MACTouchInputAdaptor::displayID() {
  std::lock_guard<std::mutex> lock(display_mutex_);
  return display_id_;
}

platform::DisplayRect MACTouchInputAdaptor::screenRect() {
  std::lock_guard<std::mutex> lock(display_mutex_);
  return screen_rect_;
}

platform::PointerPoint MACTouchInputAdaptor::LocalPointWithRemotePointInRect(platform::PointerPoint remote,
                                                                             const platform::DisplayRect& rect) {
  return {remote.x * rect.width / 65535.0 + rect.x, remote.y * rect.height / 65535.0 + rect.y};
}

bool MACTouchInputAdaptor::PointCloseToPointInDimension(platform::PointerPoint a, platform::PointerPoint b,
                                                        double width, double height) {
  const double diagonal = std::sqrt(width * width + height * height);
  const double distance = std::hypot(a.x - b.x, a.y - b.y);
  // No display size: only the same point is close.
  if (!(diagonal > 0)) return distance == 0;
  return distance / diagonal < kCloseRatio;
}

platform::PointerPoint MACTouchInputAdaptor::Local(platform::PointerPoint remote) const {
  return LocalPointWithRemotePointInRect(remote, rect_);
}

bool MACTouchInputAdaptor::Close(platform::PointerPoint a, platform::PointerPoint b) const {
  return PointCloseToPointInDimension(a, b, rect_.width, rect_.height);
}

void MACTouchInputAdaptor::DoMouseDown(platform::PointerPoint remote) {
  // A pan that ends before its first drag step releases where it went down,
  // not at the last point of an earlier drag.
  last_point_ = remote;
  events_->LeftDown(Local(remote));
}

void MACTouchInputAdaptor::DoMouseDrag(platform::PointerPoint remote) {
  last_point_ = remote;
  events_->LeftDrag(Local(remote));
}

void MACTouchInputAdaptor::DoMouseUp() { events_->LeftUp(Local(last_point_)); }

void MACTouchInputAdaptor::DoMouseClick(platform::PointerPoint remote) { DoMouseClickCount(remote, 1); }

void MACTouchInputAdaptor::DoMouseClickCount(platform::PointerPoint remote, int count) {
  const platform::PointerPoint local = Local(remote);
  KVLOGI(kTag, "doMouseClick at {}", PointText(local));
  events_->Click(local, count);
}

void MACTouchInputAdaptor::DoRightClick(platform::PointerPoint remote) {
  const platform::PointerPoint local = Local(remote);
  KVLOGI(kTag, "right click at {}", PointText(local));
  events_->RightClick(local);
}

void MACTouchInputAdaptor::DoMouseDoubleClick(platform::PointerPoint remote) {
  DoMouseClick(remote);
  DoMouseClickCount(remote, 2);
}
