// Compiled into every SDK test binary: before any test runs, the cloud
// settings point at a loopback port that refuses connects, so no test can
// reach a default origin. Tests that run the test cloud set their own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>

#include "orrin/utils/cloud/cloud_settings.h"

namespace {

// Bound and never listening for the life of the process: connects are refused.
std::string ClosedLoopbackOrigin() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(addr);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
    return "http://127.0.0.1:9";
  }
  return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
}

struct CloudLoopback {
  CloudLoopback() {
    kvs::utils::CloudSettings settings = kvs::utils::GetCloudSettings();
    const std::string origin = ClosedLoopbackOrigin();
    settings.token_base_url = origin;
    settings.link_code_base_url = origin;
    settings.ca_file.clear();
    kvs::utils::SetCloudSettings(settings);
  }
};

const CloudLoopback gCloudLoopback;

}  // namespace
