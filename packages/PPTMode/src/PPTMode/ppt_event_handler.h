// Performs the panel's page commands as key presses: Page Up, Page Down and
// Escape, each a key down and a key up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class PointerEvents;
}  // namespace platform

class SockManagerOwner;

namespace ppt {

class PPTEventHandler {
 public:
  static constexpr uint16_t kKeyPageUp = 116;
  static constexpr uint16_t kKeyPageDown = 121;
  static constexpr uint16_t kKeyEscape = 53;

  // The process-wide key posting and the configured dongle address.
  PPTEventHandler();
  // Null events take the process-wide key posting.
  PPTEventHandler(std::shared_ptr<platform::PointerEvents> events, std::string dongle_address);
  ~PPTEventHandler();
  PPTEventHandler(const PPTEventHandler&) = delete;
  PPTEventHandler& operator=(const PPTEventHandler&) = delete;

  void GenerateEventWithKey(uint16_t key_code);
  void PageUp();
  void PageDown();
  void ExitPPT();

 private:
  std::shared_ptr<platform::PointerEvents> events_;
  std::unique_ptr<SockManagerOwner> sock_owner_;
};

}  // namespace ppt
