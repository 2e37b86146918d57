// One receiver registered by python3-zeroconf in a child process (the
// script zeroconf_peer.py beside this peer), ended by its pid.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace mdns_peer {

class ZeroconfPeer {
 public:
  ZeroconfPeer() = default;
  ~ZeroconfPeer();
  ZeroconfPeer(const ZeroconfPeer&) = delete;
  ZeroconfPeer& operator=(const ZeroconfPeer&) = delete;

  // Empty when python3 with zeroconf can run here, else the reason.
  static std::string Unavailable();

  // Arguments: instance name, host name, A address, complemented pin code.
  // True once the child reports the service registered.
  bool Start(const std::vector<std::string>& args);

 private:
  pid_t pid_ = -1;
};

}  // namespace mdns_peer
