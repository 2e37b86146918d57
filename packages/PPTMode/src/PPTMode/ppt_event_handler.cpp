#include "PPTMode/ppt_event_handler.h"

#include "PPTMode/SockManager.h"
#include "PPTMode/ppt_mode_settings.h"
#include "kvlog/log_fmt.h"
#include "platform/pointer_events.h"

namespace ppt {

namespace {
constexpr const char* kTag = "PPTMode";
}  // namespace

PPTEventHandler::PPTEventHandler() : PPTEventHandler(nullptr, GetPPTModeSettings().dongle_address) {}

PPTEventHandler::PPTEventHandler(std::shared_ptr<platform::PointerEvents> events, std::string dongle_address)
    : events_(events ? std::move(events) : platform::SharedPointerEvents()),
      sock_owner_(std::make_unique<SockManagerOwner>(std::move(dongle_address))) {}

PPTEventHandler::~PPTEventHandler() = default;

void PPTEventHandler::GenerateEventWithKey(uint16_t key_code) {
  events_->PostKey(key_code, true);
  events_->PostKey(key_code, false);
  KVLOGI(kTag, "posted event, key code:{}\n", key_code);
}

void PPTEventHandler::PageUp() {
  KVLOGI(kTag, "PageUp");
  GenerateEventWithKey(kKeyPageUp);
}

void PPTEventHandler::PageDown() {
  KVLOGI(kTag, "PageDown");
  GenerateEventWithKey(kKeyPageDown);
}

void PPTEventHandler::ExitPPT() {
  KVLOGI(kTag, "ExitPPT");
  GenerateEventWithKey(kKeyEscape);
}

}  // namespace ppt
