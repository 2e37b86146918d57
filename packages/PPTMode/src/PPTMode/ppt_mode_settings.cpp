#include "PPTMode/ppt_mode_settings.h"

#include <mutex>

#include "PPTMode/protocol/protocol_x3.h"
#include "PPTMode/protocol/protocol_x5.h"

namespace ppt {

namespace {
std::mutex g_mutex;

PPTModeSettings& Current() {
  static PPTModeSettings settings = DefaultPPTModeSettings();
  return settings;
}
}  // namespace

PPTModeSettings DefaultPPTModeSettings() {
  PPTModeSettings s;
  s.x5_ports.assign(ProtocolX5::kRemotePortRange.begin(), ProtocolX5::kRemotePortRange.end());
  s.x3_ports.assign(ProtocolX3::kRemotePortRange.begin(), ProtocolX3::kRemotePortRange.end());
  s.dongle_address = "127.0.0.1";
  return s;
}

PPTModeSettings GetPPTModeSettings() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Current();
}

void SetPPTModeSettings(const PPTModeSettings& settings) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Current() = settings;
}

}  // namespace ppt
