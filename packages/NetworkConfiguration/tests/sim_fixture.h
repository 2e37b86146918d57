// A reset simulated Wi-Fi on a virtual clock, for every Wi-Fi test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/net/interface_addresses.h"
#include "platform/wifi/wifi_clock.h"
#include "platform/wifi/wifi_device.h"

namespace nc_test {

class SimWifiTest : public ::testing::Test {
 protected:
  SimWifiTest() : clock_(std::make_shared<platform::wifi::VirtualClock>()), scoped_clock_(clock_) {}
  void SetUp() override {
    platform::SimulatedAddressSource().SetOpenFails(false);
    platform::SimulatedAddressSource().Set({});
    sim().Reset();
  }
  void TearDown() override { sim().Reset(); }

  static platform::wifi::SimulatedWifi& sim() { return platform::wifi::SimulatedWifiEnvironment(); }


 public:
  static platform::wifi::SimulatedAp Ap(const std::string& ssid, const std::string& bssid,
                                        platform::wifi::Channel channel = {6, 1, 1}) {
    platform::wifi::SimulatedAp ap;
    ap.ssid = ssid;
    ap.bssid = bssid;
    ap.channel = channel;
    return ap;
  }

 protected:

  // Milliseconds of virtual time since the fixture started.
  long long ElapsedMs() const { return clock_->Elapsed().count(); }
  static long long Ms(platform::wifi::Clock::TimePoint at) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
  }

  std::shared_ptr<platform::wifi::VirtualClock> clock_;
  platform::wifi::ScopedClock scoped_clock_;
};

}  // namespace nc_test
