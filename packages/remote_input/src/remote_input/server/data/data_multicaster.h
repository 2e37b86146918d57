// Passes every input event to each data sink, through the correctors the
// sink asks for, and keeps the touches that are down and the keys that are
// pressed so that each gets its up or release: on a clean, on destruction,
// and when it has not been updated for too long. Every public operation
// takes one lock, so the data path and a stop may run on different threads.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "remote_input/common/data/input_event.h"
#include "remote_input/server/data/data_sink.h"
#include "remote_input/server/data/processor/origin_corrector.h"
#include "remote_input/server/data/processor/rotation_corrector.h"

namespace vexa {
namespace ril {

class DataMulticaster {
 public:
  // Milliseconds of a monotonic clock, 64 bits wide so that it never wraps.
  using Clock = std::function<uint64_t()>;
  static constexpr uint64_t kTouchTimeoutMs = 500;
  static constexpr uint64_t kKeyboardTimeoutMs = 15000;

  struct TouchEventRecord {
    TouchEvent event;
    uint64_t last_update = 0;
  };
  struct KeyboardEventRecord {
    KeyboardEvent event;
    uint64_t last_update = 0;
  };

  // A null clock reads steady_clock.
  explicit DataMulticaster(Clock clock = {}, MonitorQueries queries = {});
  ~DataMulticaster();
  DataMulticaster(const DataMulticaster&) = delete;
  DataMulticaster& operator=(const DataMulticaster&) = delete;

  void AddSink(std::shared_ptr<IDataSink> sink);

  void Handle(const MouseEvent& event);
  void Handle(const WheelEvent& event);
  void Handle(const TouchEvent& event);
  void Handle(const KeyboardEvent& event);
  void Handle(const PenEvent& event);

  void CleanEvents();
  void CleanTouchEvents();
  void CleanKeyboardEvents();
  void RemoveOutdateTouchEvent();
  void RemoveOutdateKeyboardEvent();

  size_t HeldTouchCount();
  size_t HeldKeyCount();

 private:
  uint64_t Now() const;
  void CleanTouchEventsLocked();
  void CleanKeyboardEventsLocked();
  // now: the time of the event just handled.
  void RemoveOutdateTouchEventLocked(uint64_t now);
  void RemoveOutdateKeyboardEventLocked(uint64_t now);

  std::mutex mutex_;
  Clock clock_;
  std::vector<std::shared_ptr<IDataSink>> sinks_;
  std::map<int32_t, TouchEventRecord> touches_;
  std::map<uint16_t, KeyboardEventRecord> keys_;
  std::unique_ptr<RotationCorrector> rotation_corrector_;
  std::unique_ptr<OriginCorrector> origin_corrector_;
};

}  // namespace ril
}  // namespace vexa
