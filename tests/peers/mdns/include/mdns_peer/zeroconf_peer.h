// One receiver registered by python3-zeroconf in a child process (the
// script zeroconf_peer.py beside this peer), ended by its pid, and by the
// kernel when the process that started it ends without its destructor.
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
  // True once the child reports the service registered. The child also ends
  // when the calling thread does: call it from the test's own.
  bool Start(const std::vector<std::string>& args);

  // The child's pid, -1 before Start.
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

}  // namespace mdns_peer
