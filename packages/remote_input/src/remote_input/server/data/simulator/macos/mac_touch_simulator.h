// Hands touch records to the gesture adaptor as HID reports, and keeps the
// adaptor's target display current while it is open.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/display_list.h"
#include "remote_input/common/data/input_event.h"

class MACTouchInputAdaptor;

namespace vexa {
namespace ril {

class MacTouchSimulator {
 public:
  // adaptor: null uses the shared adaptor; displays: where the
  // reconfiguration listener goes, null the process's display list.
  explicit MacTouchSimulator(MACTouchInputAdaptor* adaptor = nullptr,
                             std::shared_ptr<platform::DisplayList> displays = nullptr);
  ~MacTouchSimulator();
  MacTouchSimulator(const MacTouchSimulator&) = delete;
  MacTouchSimulator& operator=(const MacTouchSimulator&) = delete;

  // Picks the touch target display and starts following reconfigurations.
  bool Open();
  // Stops following reconfigurations.
  void Close();
  void Handle(const TouchEvent& event);

 private:
  MACTouchInputAdaptor& Adaptor() const;

  MACTouchInputAdaptor* adaptor_;
  std::shared_ptr<platform::DisplayList> displays_;
  std::shared_ptr<platform::DisplayList> listened_;  // the list holding the listener
  uint64_t listener_ = 0;
};

}  // namespace ril
}  // namespace vexa
