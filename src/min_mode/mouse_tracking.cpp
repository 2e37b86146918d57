#include "min_mode/mouse_tracking.h"

#include <xcb/xcb.h>

#include <cstddef>
#include <cstring>

#include <QCoreApplication>
#include <QSet>

#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"

namespace {

// The 32 bytes of the wire event, read during the filter's call (Qt's xcb
// plugin frees the event after it).
xcb_generic_event_t CopyEvent(const void* message) {
  xcb_generic_event_t event{};
  std::memcpy(&event, message, offsetof(xcb_generic_event_t, full_sequence));
  return event;
}

std::function<void(unsigned long)> g_enter_callback;
std::function<void(unsigned long)> g_exit_callback;
// The last call's helper; it lives until the next call or the process ends.
MacTrackingHelper* g_helper = nullptr;

}  // namespace

struct MacTrackingHelper::Impl {
  QSet<unsigned long> views;
};

MacTrackingHelper::MacTrackingHelper() : impl_(new Impl) {}

MacTrackingHelper::~MacTrackingHelper() {
  delete impl_;
  KVLOGI(utils::kLogTag, "helper delloc");
}

void MacTrackingHelper::addTrackingWithView(unsigned long view) {
  if (view == 0) return;
  impl_->views.insert(view);
}

void MacTrackingHelper::removeTrackingWithView(unsigned long view) { impl_->views.remove(view); }

bool MacTrackingHelper::IsTracking(unsigned long view) const { return impl_->views.contains(view); }

void MacTrackingHelper::mouseEntered(unsigned long view) {
  // A copy: the callback may replace itself.
  const auto callback = g_enter_callback;
  if (callback) callback(view);
}

void MacTrackingHelper::mouseExited(unsigned long view) {
  const auto callback = g_exit_callback;
  if (callback) callback(view);
}

bool MacTrackingHelper::nativeEventFilter(const QByteArray& eventType, void* message, long* /*result*/) {
  if (eventType != "xcb_generic_event_t" || !message || impl_->views.isEmpty()) return false;
  const xcb_generic_event_t event = CopyEvent(message);
  const uint8_t type = event.response_type & 0x7f;
  bool enter = false;
  uint32_t window = 0;
  uint8_t mode = 0;
  uint8_t detail = 0;
  // The core crossing events: X sends them whatever window is active (Qt
  // also reads the XInput 2 ones, which would report each crossing twice).
  if (type == XCB_ENTER_NOTIFY || type == XCB_LEAVE_NOTIFY) {
    // Enter and leave share one layout, the 32 bytes of the wire event.
    static_assert(sizeof(xcb_enter_notify_event_t) == offsetof(xcb_generic_event_t, full_sequence));
    xcb_enter_notify_event_t crossing;
    std::memcpy(&crossing, &event, sizeof crossing);
    enter = type == XCB_ENTER_NOTIFY;
    window = crossing.event;
    mode = crossing.mode;
    detail = crossing.detail;
  } else {
    return false;
  }
  // Moves between the window and its own children, and the crossings of
  // grabs, are no entering or leaving of the window.
  if (mode != XCB_NOTIFY_MODE_NORMAL || detail == XCB_NOTIFY_DETAIL_INFERIOR) return false;
  if (!impl_->views.contains(window)) return false;
  if (enter)
    mouseEntered(window);
  else
    mouseExited(window);
  return false;
}

void InitNotifyAndMouseTracking(unsigned long view) {
  auto* helper = new MacTrackingHelper;
  helper->addTrackingWithView(view);
  if (auto* app = QCoreApplication::instance()) {
    if (g_helper) app->removeNativeEventFilter(g_helper);
    app->installNativeEventFilter(helper);
  }
  delete g_helper;
  g_helper = helper;
}

void SetMouseEnterTrackingCallBack(std::function<void(unsigned long)> callback) {
  g_enter_callback = std::move(callback);
}

void SetMouseExitTrackingCallBack(std::function<void(unsigned long)> callback) {
  g_exit_callback = std::move(callback);
}
