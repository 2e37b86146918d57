// Helpers of the KCP engine tests: a control block whose datagrams are
// captured, and a parser for the segments inside a datagram.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vexa/modules/kcp/ikcp.h"

namespace kcp_test {

struct Segment {
  uint32_t conv, cmd, frg, wnd, ts, sn, una, len;
  std::string data;
};

std::vector<Segment> Parse(const std::string& datagram);
std::string Encode(const Segment& s);

// A control block that appends every datagram to `out`.
class Endpoint {
 public:
  explicit Endpoint(uint32_t conv = 1);
  ~Endpoint();
  Endpoint(const Endpoint&) = delete;
  Endpoint& operator=(const Endpoint&) = delete;

  // The endpoint's settings: mtu 1400, nodelay 1, 10 ms, fast resend 2, no
  // congestion window, stream mode.
  void UseEndpointSettings();
  int Input(const std::string& datagram);
  // All complete messages, each one string.
  std::vector<std::string> DrainMessages();

  ikcpcb* kcp;
  std::vector<std::string> out;
};

}  // namespace kcp_test
