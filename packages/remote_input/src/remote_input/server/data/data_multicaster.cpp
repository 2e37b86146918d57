#include "remote_input/server/data/data_multicaster.h"

#include <chrono>

#include "kvlog/log_fmt.h"
#include "remote_input/log_tag.h"

namespace vexa {
namespace ril {

namespace {

constexpr uint8_t kTouchDown = 0;
constexpr uint8_t kTouchMove = 1;
constexpr uint8_t kTouchUp = 2;
constexpr uint8_t kKeyPress = 0;
constexpr uint8_t kKeyRelease = 1;

uint64_t Age(uint64_t now, uint64_t last) { return now > last ? now - last : 0; }

}  // namespace

DataMulticaster::DataMulticaster(Clock clock, MonitorQueries queries)
    : clock_(std::move(clock)),
      rotation_corrector_(std::make_unique<RotationCorrector>(queries)),
      origin_corrector_(std::make_unique<OriginCorrector>(queries)) {}

DataMulticaster::~DataMulticaster() {
  std::lock_guard<std::mutex> lock(mutex_);
  CleanTouchEventsLocked();
  CleanKeyboardEventsLocked();
}

uint64_t DataMulticaster::Now() const {
  if (clock_) return clock_();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

void DataMulticaster::AddSink(std::shared_ptr<IDataSink> sink) {
  if (!sink) return;
  std::lock_guard<std::mutex> lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void DataMulticaster::Handle(const MouseEvent& event) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& sink : sinks_) {
    MouseEvent copy = event;
    if (sink->GetCorrectorOption() & kMouseRotationCorrector) copy = rotation_corrector_->Correct(copy);
    sink->Handle(copy);
  }
}

void DataMulticaster::Handle(const WheelEvent& event) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& sink : sinks_) sink->Handle(event);
}

void DataMulticaster::Handle(const PenEvent& event) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& sink : sinks_) sink->Handle(event);
}

void DataMulticaster::Handle(const TouchEvent& event) {
  std::lock_guard<std::mutex> lock(mutex_);
  const int32_t id = static_cast<int32_t>(event.id);
  const uint64_t now = Now();
  switch (event.status) {
    case kTouchUp: {
      auto it = touches_.find(id);
      if (it == touches_.end()) return;
      touches_.erase(it);
      break;
    }
    case kTouchMove: {
      auto it = touches_.find(id);
      if (it == touches_.end()) {
        KVLOGW(kLogTag, "Touch move event before touch down, ignored");
        return;
      }
      it->second = {event, now};
      break;
    }
    case kTouchDown:
      touches_[id] = {event, now};
      break;
    default:
      break;
  }
  for (const auto& sink : sinks_) {
    TouchEvent copy = event;
    const uint32_t option = sink->GetCorrectorOption();
    if (option & kTouchRotationCorrector) copy = rotation_corrector_->Correct(copy);
    if (option & kTouchOriginCorrector) copy = origin_corrector_->Correct(copy);
    sink->Handle(copy);
  }
  RemoveOutdateTouchEventLocked(now);
}

void DataMulticaster::Handle(const KeyboardEvent& event) {
  std::lock_guard<std::mutex> lock(mutex_);
  const uint64_t now = Now();
  switch (event.status) {
    case kKeyRelease: {
      auto it = keys_.find(event.code);
      if (it == keys_.end()) {
        KVLOGW(kLogTag, "Keyboard release event {} has been up", ToString(event));
        return;
      }
      keys_.erase(it);
      break;
    }
    case kKeyPress:
      keys_[event.code] = {event, now};
      break;
    default:
      break;
  }
  for (const auto& sink : sinks_) sink->Handle(event);
  RemoveOutdateKeyboardEventLocked(now);
}

void DataMulticaster::CleanEvents() {
  std::lock_guard<std::mutex> lock(mutex_);
  CleanTouchEventsLocked();
  CleanKeyboardEventsLocked();
}

void DataMulticaster::CleanTouchEvents() {
  std::lock_guard<std::mutex> lock(mutex_);
  CleanTouchEventsLocked();
}

void DataMulticaster::CleanKeyboardEvents() {
  std::lock_guard<std::mutex> lock(mutex_);
  CleanKeyboardEventsLocked();
}

void DataMulticaster::RemoveOutdateTouchEvent() {
  std::lock_guard<std::mutex> lock(mutex_);
  RemoveOutdateTouchEventLocked(Now());
}

void DataMulticaster::RemoveOutdateKeyboardEvent() {
  std::lock_guard<std::mutex> lock(mutex_);
  RemoveOutdateKeyboardEventLocked(Now());
}

size_t DataMulticaster::HeldTouchCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return touches_.size();
}

size_t DataMulticaster::HeldKeyCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return keys_.size();
}

void DataMulticaster::CleanTouchEventsLocked() {
  for (const auto& [id, record] : touches_) {
    KVLOGW(kLogTag, "Clean touch event {}", ToString(record.event));
    TouchEvent up = record.event;
    up.status = kTouchUp;
    for (const auto& sink : sinks_) sink->Handle(up);
  }
  touches_.clear();
}

void DataMulticaster::CleanKeyboardEventsLocked() {
  for (const auto& [code, record] : keys_) {
    KVLOGW(kLogTag, "Clean keyboard event {}", ToString(record.event));
    KeyboardEvent release = record.event;
    release.status = kKeyRelease;
    for (const auto& sink : sinks_) sink->Handle(release);
  }
  keys_.clear();
}

void DataMulticaster::RemoveOutdateTouchEventLocked(uint64_t now) {
  std::vector<int32_t> outdated;
  for (const auto& [id, record] : touches_) {
    if (Age(now, record.last_update) > kTouchTimeoutMs) {
      KVLOGW(kLogTag, "Remove outdate touch event {}, last update time: {}, now: {}", ToString(record.event),
             record.last_update, now);
      outdated.push_back(id);
    }
  }
  for (int32_t id : outdated) {
    auto it = touches_.find(id);
    TouchEvent up = it->second.event;
    up.status = kTouchUp;
    for (const auto& sink : sinks_) sink->Handle(up);
    touches_.erase(it);
  }
}

void DataMulticaster::RemoveOutdateKeyboardEventLocked(uint64_t now) {
  std::vector<uint16_t> outdated;
  for (const auto& [code, record] : keys_) {
    if (Age(now, record.last_update) > kKeyboardTimeoutMs) {
      KVLOGW(kLogTag, "Remove outdate key event {}, last update time: {}, now: {}", ToString(record.event),
             record.last_update, now);
      outdated.push_back(code);
    }
  }
  for (uint16_t code : outdated) {
    auto it = keys_.find(code);
    KeyboardEvent release = it->second.event;
    release.status = kKeyRelease;
    for (const auto& sink : sinks_) sink->Handle(release);
    keys_.erase(it);
  }
}

}  // namespace ril
}  // namespace vexa
