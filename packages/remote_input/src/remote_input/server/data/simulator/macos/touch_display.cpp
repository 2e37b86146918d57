#include "remote_input/server/data/simulator/macos/touch_display.h"

#include "platform/display_list.h"
#include "platform/system_version.h"
#include "remote_input/server/data/simulator/macos/mac_touch_input_adaptor.h"

namespace vexa {
namespace ril {

namespace {

bool Is1014OrLater() {
  const platform::SystemVersion v = platform::SystemVersion::Current();
  return v.major > 10 || (v.major == 10 && v.minor >= 14);
}

MACTouchInputAdaptor& Adaptor(void* user_info) {
  return user_info ? *static_cast<MACTouchInputAdaptor*>(user_info) : MACTouchInputAdaptor::sharedInstance();
}

}  // namespace

bool IsExtendDisplay(uint32_t display_id) {
  auto list = platform::DisplayList::Get();
  if (!list) return false;
  const auto info = list->Information(display_id);
  if (!info) return false;
  if (Is1014OrLater()) {
    // The system's own virtual displays carry 505 from macOS 11 on.
    return info->vendor_id == kExtendDisplayVendor || info->vendor_id == kVirtualDisplayVendor;
  }
  const auto name = info->product_names.find("en_US");
  return name != info->product_names.end() && name->second == "ExtendDisplay";
}

uint32_t ChooseTouchTargetDisplay() {
  auto list = platform::DisplayList::Get();
  if (!list) return 0;
  for (const auto& d : list->Displays()) {
    if (IsExtendDisplay(d.id) && d.id != 0) return d.id;
  }
  return list->MainDisplayId();
}

void DisplayReconfigurationCallBack(uint32_t display_id, uint32_t flags, void* user_info) {
  if (flags & platform::kDisplayAddFlag) {
    if (IsExtendDisplay(display_id)) Adaptor(user_info).SetDisplayID(display_id);
  } else if (flags & platform::kDisplayRemoveFlag) {
    auto list = platform::DisplayList::Get();
    Adaptor(user_info).SetDisplayID(list ? list->MainDisplayId() : 0);
  }
}

}  // namespace ril
}  // namespace vexa
