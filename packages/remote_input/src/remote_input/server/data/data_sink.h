// A consumer of decoded input events. The multicaster applies the
// correctors named by GetCorrectorOption before each Handle.
#pragma once

#include <cstdint>

#include "remote_input/common/data/input_event.h"

namespace vexa {
namespace ril {

// Corrector option bits.
constexpr uint32_t kTouchRotationCorrector = 0x1;
constexpr uint32_t kMouseRotationCorrector = 0x100;
constexpr uint32_t kTouchOriginCorrector = 0x10000;

class IDataSink {
 public:
  virtual ~IDataSink() = default;
  virtual uint32_t GetCorrectorOption() const = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual bool Handle(const MouseEvent& event) = 0;
  virtual bool Handle(const WheelEvent& event) = 0;
  virtual bool Handle(const TouchEvent& event) = 0;
  virtual bool Handle(const KeyboardEvent& event) = 0;
  virtual bool Handle(const PenEvent& event) = 0;
};

}  // namespace ril
}  // namespace vexa
