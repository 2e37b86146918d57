#include "PPTMode/ppt_event_handler.h"

#include "PPTMode/SockManager.h"
#include "PPTMode/log_tag.h"
#include "PPTMode/ppt_mode_settings.h"
#include "kvlog/log_fmt.h"
#include "platform/pointer_events.h"

namespace ppt {

PPTEventHandler::PPTEventHandler() : PPTEventHandler(nullptr, GetPPTModeSettings().dongle_address) {}

PPTEventHandler::PPTEventHandler(std::shared_ptr<platform::PointerEvents> events, std::string dongle_address)
    : events_(events ? std::move(events) : platform::SharedPointerEvents()),
      sock_owner_(std::make_unique<SockManagerOwner>(std::move(dongle_address))) {}

PPTEventHandler::~PPTEventHandler() = default;

void PPTEventHandler::GenerateEventWithKey(uint16_t key_code) {
  events_->PostKey(key_code, true);
  events_->PostKey(key_code, false);
  KVLOGI(kLogTag, "posted event, key code:{}\n", key_code);
}

void PPTEventHandler::PageUp() {
  KVLOGI(kLogTag, "PageUp");
  GenerateEventWithKey(kKeyPageUp);
}

void PPTEventHandler::PageDown() {
  KVLOGI(kLogTag, "PageDown");
  GenerateEventWithKey(kKeyPageDown);
}

void PPTEventHandler::ExitPPT() {
  KVLOGI(kLogTag, "ExitPPT");
  GenerateEventWithKey(kKeyEscape);
}

}  // namespace ppt
