// Does a receiver accept a TCP connection on an address and port within a
// time limit? One connect, closed at once; no data, no name resolution.
#pragma once

#include <cstdint>
#include <string>

namespace utils {

enum ProtocolType : int {
  TCP = 0,
};

class NetworkTools {
 public:
  // 255 for any type but TCP.
  static int CheckIpAndPortReach(const std::string& ip, uint16_t port, ProtocolType type, int timeoutMs);
  // 0 when connected; the connect's errno (ECANCELED when the limit closed
  // the socket first); 255 when the check itself failed, e.g. for an address
  // that is not numeric IPv4 or IPv6.
  static int CheckIpAndPortReachForTcp(const std::string& ip, uint16_t port, int timeoutMs);
};

}  // namespace utils
