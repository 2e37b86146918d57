#include "remote_input/server/data/simulator/macos/mac_touch_simulator.h"

#include <cstring>

#include "remote_input/server/data/simulator/macos/mac_touch_input_adaptor.h"
#include "remote_input/server/data/simulator/macos/touch_display.h"

namespace vexa {
namespace ril {

MacTouchSimulator::MacTouchSimulator(MACTouchInputAdaptor* adaptor, std::shared_ptr<platform::DisplayList> displays)
    : adaptor_(adaptor), displays_(std::move(displays)) {}

MacTouchSimulator::~MacTouchSimulator() { Close(); }

MACTouchInputAdaptor& MacTouchSimulator::Adaptor() const {
  return adaptor_ ? *adaptor_ : MACTouchInputAdaptor::sharedInstance();
}

bool MacTouchSimulator::Open() {
  Close();
  Adaptor().SetDisplayID(ChooseTouchTargetDisplay());
  listened_ = displays_ ? displays_ : platform::DisplayList::Get();
  if (listened_) {
    MACTouchInputAdaptor* target = adaptor_;
    listener_ = listened_->AddReconfigurationListener(
        [target](uint32_t display_id, uint32_t flags) { DisplayReconfigurationCallBack(display_id, flags, target); });
  }
  return true;
}

void MacTouchSimulator::Close() {
  if (listened_) listened_->RemoveReconfigurationListener(listener_);
  listened_.reset();
  listener_ = 0;
}

void MacTouchSimulator::Handle(const TouchEvent& event) {
  uint8_t report[MACTouchInputAdaptor::kHIDReportSize] = {0, static_cast<uint8_t>(event.status < 2 ? 1 : 0)};
  std::memcpy(report + 2, &event.x, sizeof(event.x));
  std::memcpy(report + 4, &event.y, sizeof(event.y));
  Adaptor().SimulateMouseEventWithHIDReport(report, sizeof(report));
}

}  // namespace ril
}  // namespace vexa
