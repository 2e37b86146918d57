#include "remote_input/server/data/simulator/macos/simulator.h"

#include <sys/time.h>

#include <atomic>
#include <unordered_map>

#include "kvlog/log_fmt.h"
#include "platform/display_list.h"
#include "platform/main_queue.h"
#include "platform/pointer_events.h"
#include "remote_input/common/data/key_mapper.h"
#include "remote_input/log_tag.h"
#include "remote_input/server/data/simulator/macos/mac_touch_simulator.h"

namespace vexa {
namespace ril {

namespace {

constexpr int64_t kDoubleClickMs = 500;
constexpr uint32_t kNoButton = 0xFFFFFFFF;
constexpr uint32_t kLeftButton = 0;
constexpr uint32_t kRightButton = 1;
constexpr uint32_t kCentreButton = 2;

SimulatorTime WallClock() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  return {tv.tv_sec, tv.tv_usec};
}

}  // namespace

class SimulatorImpl {
 public:
  SimulatorImpl(std::shared_ptr<platform::PointerEvents> events, std::shared_ptr<platform::DisplayList> displays,
                std::function<SimulatorTime()> clock, MACTouchInputAdaptor* adaptor)
      : touch_simulator(adaptor, displays),
        events_(events ? std::move(events) : platform::SharedPointerEvents()),
        displays_(std::move(displays)),
        clock_(clock ? std::move(clock) : std::function<SimulatorTime()>(WallClock)) {
    touches.max_load_factor(1.0f);
    last_click_ = clock_();
  }

  void HandleMouse(MouseEvent event);
  void HandleWheel(const WheelEvent& event) { events_->ScrollPixels(event.delta); }
  void HandleTouch(TouchEvent event);
  void HandleKey(const KeyboardEvent& event);

  std::unordered_map<int32_t, TouchEvent> touches;
  MacTouchSimulator touch_simulator;
  std::atomic<bool> open{true};

 private:
  platform::PointerPoint Position(const MouseEvent& event);

  bool held_ = false;
  SimulatorTime last_click_;
  SimulatorTime current_;
  bool click_pending_ = false;

  std::shared_ptr<platform::PointerEvents> events_;
  std::shared_ptr<platform::DisplayList> displays_;
  std::function<SimulatorTime()> clock_;
};

platform::PointerPoint SimulatorImpl::Position(const MouseEvent& event) {
  // The main display's size as the list keeps it; its origin is not added.
  auto displays = displays_ ? displays_ : platform::DisplayList::Get();
  double width = 0, height = 0;
  if (displays) {
    if (auto main = displays->MainDisplay()) {
      width = main->width;
      height = main->height;
    }
  }
  return {width * (event.x / 65535.0), height * (event.y / 65535.0)};
}

void SimulatorImpl::HandleMouse(MouseEvent event) {
  current_ = clock_();
  const int64_t elapsed =
      (current_.seconds - last_click_.seconds) * 1000 + (current_.microseconds - last_click_.microseconds) / 1000;
  // A clock that went back counts as long ago.
  if (static_cast<uint64_t>(elapsed) > static_cast<uint64_t>(kDoubleClickMs)) click_pending_ = false;

  uint32_t type = platform::kMouseEventNull;
  uint32_t button = kNoButton;
  switch (event.status) {
    case 0: type = platform::kMouseEventMoved; break;
    case 1: type = platform::kMouseEventLeftDown, button = kLeftButton; break;
    case 2: type = platform::kMouseEventLeftUp, button = kLeftButton; break;
    case 3: type = platform::kMouseEventOtherDown, button = kCentreButton; break;
    case 4: type = platform::kMouseEventOtherUp, button = kCentreButton; break;
    case 5: type = platform::kMouseEventRightDown, button = kRightButton; break;
    case 6: type = platform::kMouseEventRightUp, button = kRightButton; break;
    default: break;
  }

  if (event.status == 2) {
    if (click_pending_ && elapsed < kDoubleClickMs) {
      const platform::PointerPoint p = Position(event);
      events_->PostMouseEvent(platform::kMouseEventMoved, p, kLeftButton, 0);
      events_->PostMouseEvent(platform::kMouseEventLeftDown, p, kLeftButton, 2);
      events_->PostMouseEvent(platform::kMouseEventLeftUp, p, kLeftButton, 2);
      KVLOGI(kLogTag, "left mouse button double click, check time ms : {}, max is {}", elapsed, kDoubleClickMs);
      held_ = false;
      return;
    }
    KVLOGI(kLogTag, "left mouse button click, check time ms : {} ", elapsed);
    last_click_ = current_;
    click_pending_ = true;
  }

  const platform::PointerPoint p = Position(event);
  events_->PostMouseEvent(type, p, button, 0);
  KVLOGI(kLogTag, "set mouse event {}", type);

  if (event.status == 1) held_ = true;
  if (event.status == 2) {
    held_ = false;
    return;
  }
  if (held_) events_->PostMouseEvent(platform::kMouseEventLeftDragged, p, button, 0);
}

void SimulatorImpl::HandleTouch(TouchEvent event) {
  const int32_t id = static_cast<int32_t>(event.id);
  if (event.status == 2) {
    // The up is reported where the finger was last seen; an unknown id at
    // (0, 0). The entry ends with the touch.
    auto it = touches.find(id);
    if (it != touches.end()) {
      event.x = it->second.x;
      event.y = it->second.y;
      touches.erase(it);
    } else {
      event.x = 0;
      event.y = 0;
    }
  } else {
    touches[id] = event;
  }
  touch_simulator.Handle(event);
}

void SimulatorImpl::HandleKey(const KeyboardEvent& event) {
  const NativeKey key = MapToNativeKey(event.code);
  if (key.code == -1) return;
  // Modifier lists are not applied: each modifier comes as a key of its own.
  const bool down = (event.status & 0xFF) == 0;
  auto events = events_;
  const int32_t native = key.code;
  platform::MainQueue().Async([events, native, down] { events->PostKey(native, down); });
}

Simulator::Simulator() : Simulator(nullptr, nullptr, nullptr, nullptr) {}

Simulator::Simulator(std::shared_ptr<platform::PointerEvents> events, std::shared_ptr<platform::DisplayList> displays,
                     std::function<SimulatorTime()> clock, MACTouchInputAdaptor* adaptor)
    : impl_(std::make_unique<SimulatorImpl>(std::move(events), std::move(displays), std::move(clock), adaptor)) {
  impl_->touch_simulator.Open();
}

Simulator::~Simulator() { impl_->touch_simulator.Close(); }

uint32_t Simulator::GetCorrectorOption() const { return 0; }

void Simulator::Open() { impl_->open = true; }

void Simulator::Close() { impl_->open = false; }

namespace {
bool IsOpen(const SimulatorImpl& impl) {
  if (impl.open) return true;
  KVLOGW(kLogTag, "Simulator is not open");
  return false;
}
}  // namespace

bool Simulator::Handle(const MouseEvent& event) {
  if (!IsOpen(*impl_)) return false;
  impl_->HandleMouse(event);
  return true;
}

bool Simulator::Handle(const WheelEvent& event) {
  if (!IsOpen(*impl_)) return false;
  impl_->HandleWheel(event);
  return true;
}

bool Simulator::Handle(const TouchEvent& event) {
  if (!IsOpen(*impl_)) return false;
  impl_->HandleTouch(event);
  return true;
}

bool Simulator::Handle(const KeyboardEvent& event) {
  if (!IsOpen(*impl_)) return false;
  impl_->HandleKey(event);
  return true;
}

bool Simulator::Handle(const PenEvent& event) {
  if (!IsOpen(*impl_)) return false;
  MouseEvent mouse;
  mouse.x = event.x;
  mouse.y = event.y;
  if (event.status != 0) {
    mouse.status = 0;
    impl_->HandleMouse(mouse);
    mouse.status = 1;
    impl_->HandleMouse(mouse);
  } else {
    mouse.status = 2;
    impl_->HandleMouse(mouse);
  }
  return true;
}

size_t Simulator::TouchTableSize() const { return impl_->touches.size(); }

}  // namespace ril
}  // namespace vexa
