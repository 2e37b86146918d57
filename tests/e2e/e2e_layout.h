// The whole-program tests' layout, made by main() before any thread starts:
// one network namespace holding a veth pair (both ends inside) whose end
// "e2e0" carries the program's 192.168.77.1/24 and the multicast route
// 224.0.0.0/4; the receivers' 192.168.77.2 is local by a route alone; a
// private mount namespace whose /sys/class/net lists these links; a private
// Xvfb; a private session bus with the accessibility bus on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace e2e {

constexpr const char* kLink = "e2e0";
constexpr const char* kPeerLink = "e2e1";
// The receivers' address.
constexpr const char* kAddress = "192.168.77.2";
constexpr const char* kProgramAddress = "192.168.77.1";
// The receivers' code port.
constexpr uint16_t kCodePort = 7382;
// The program's window title and data directory name.
constexpr const char* kAppName = "CorvaneClient";
// Pictures a mirroring step must see at least.
constexpr size_t kMinFrames = 30;

// Why the namespace could not be made; empty when the cases run in it.
const std::string& LayoutSkipReason();

}  // namespace e2e
