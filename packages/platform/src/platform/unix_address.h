#pragma once

#include <sys/un.h>

#include <cstring>
#include <string>

namespace platform {

// Fills a local-socket address; false when the path does not fit.
inline bool FillUnixAddress(const std::string& path, sockaddr_un* addr) {
  if (path.size() >= sizeof(addr->sun_path)) return false;
  std::memset(addr, 0, sizeof(*addr));
  addr->sun_family = AF_UNIX;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace platform
