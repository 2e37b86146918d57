// Ports, timings and addresses of presentation mode. One process-wide record
// holding the defaults until it is set; objects take a copy when built.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace ppt {

struct PPTModeSettings {
  std::vector<uint16_t> x5_ports;                  // tried first, in order
  std::vector<uint16_t> x3_ports;                  // then these
  std::chrono::milliseconds heartbeat_pass{500};   // a heartbeat goes out every 8 passes
  std::chrono::milliseconds monitor_poll{2000};    // slide-show check interval
  std::chrono::milliseconds monitor_step{100};     // how soon a sleeping monitor sees Stop
  std::string dongle_address;                      // SockManager's datagram target
};

PPTModeSettings DefaultPPTModeSettings();
PPTModeSettings GetPPTModeSettings();
void SetPPTModeSettings(const PPTModeSettings& settings);

}  // namespace ppt
