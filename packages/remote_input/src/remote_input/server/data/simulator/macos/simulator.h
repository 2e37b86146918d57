// The data sink that turns the panel's mouse, wheel, touch, key and pen
// records into input on this computer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "remote_input/server/data/data_sink.h"

class MACTouchInputAdaptor;

namespace platform {
class DisplayList;
class PointerEvents;
}  // namespace platform

namespace vexa {
namespace ril {

// Wall-clock time as gettimeofday gives it.
struct SimulatorTime {
  int64_t seconds = 0;
  int64_t microseconds = 0;
};

class SimulatorImpl;

class Simulator : public IDataSink {
 public:
  // The process-wide pointer events, display list, wall clock and touch adaptor.
  Simulator();
  // Each null seam falls back to the process-wide one; displays null reads
  // platform::DisplayList::Get() at each use.
  Simulator(std::shared_ptr<platform::PointerEvents> events, std::shared_ptr<platform::DisplayList> displays,
            std::function<SimulatorTime()> clock, MACTouchInputAdaptor* adaptor = nullptr);
  ~Simulator() override;
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  uint32_t GetCorrectorOption() const override;
  void Open() override;
  void Close() override;
  bool Handle(const MouseEvent& event) override;
  bool Handle(const WheelEvent& event) override;
  bool Handle(const TouchEvent& event) override;
  bool Handle(const KeyboardEvent& event) override;
  bool Handle(const PenEvent& event) override;

  // Touches whose up has not arrived yet.
  size_t TouchTableSize() const;

 private:
  std::unique_ptr<SimulatorImpl> impl_;
};

}  // namespace ril
}  // namespace vexa
