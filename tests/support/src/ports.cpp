#include "testsupport/ports.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testsupport {

int ListenLoopback(int backlog, uint16_t& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, backlog) != 0) {
    ::close(fd);
    throw std::runtime_error("listen");
  }
  socklen_t len = sizeof(addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

FullListener::FullListener() {
  fd_ = ListenLoopback(0, port_);
  filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port_);
  if (filler_ < 0 || ::connect(filler_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    if (filler_ >= 0) ::close(filler_);
    ::close(fd_);
    throw std::runtime_error("filler connect");
  }
}

FullListener::~FullListener() {
  ::close(filler_);
  ::close(fd_);
}

OpenListener::OpenListener() { fd_ = ListenLoopback(128, port_); }

OpenListener::~OpenListener() { ::close(fd_); }

bool OpenListener::HasPendingConnection() const {
  pollfd p{fd_, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

uint16_t ClosedPort() {
  // Bound but never listening: connects are refused, and while the socket
  // stays open neither another listener nor an outgoing connect's local port
  // can take the port. Held for the life of the process.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    throw std::runtime_error("bind");
  }
  return ntohs(addr.sin_port);
}

uint16_t FreePort() {
  uint16_t port = 0;
  int fd = ListenLoopback(1, port);
  ::close(fd);
  return port;
}

uint16_t FreeUdpPort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("udp socket");
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    throw std::runtime_error("udp bind");
  }
  ::close(fd);
  return ntohs(a.sin_port);
}

uint16_t FreeUdpPortPair() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const uint16_t port = FreeUdpPort();
    if (port == 0 || port == 65535) continue;
    // The second of the pair: free only if it can be bound too.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("udp socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port + 1));
    const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    if (free) return port;
  }
  throw std::runtime_error("no free pair of UDP ports");
}

namespace {

// Calls row(local port, bytes waiting to be read) for each socket of the
// kernel's UDP tables ("sl local_address rem_address st tx_queue:rx_queue ...",
// addresses as HEX:PORT, numbers in hex).
template <typename Row>
void ForEachUdpSocket(Row&& row) {
  for (const char* table : {"/proc/net/udp", "/proc/net/udp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // column titles
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues;
      if (!(fields >> slot >> local >> remote >> state >> queues)) continue;
      const size_t colon = local.rfind(':');
      const size_t split = queues.find(':');
      if (colon == std::string::npos || split == std::string::npos) continue;
      row(static_cast<uint16_t>(std::stoul(local.substr(colon + 1), nullptr, 16)),
          static_cast<size_t>(std::stoul(queues.substr(split + 1), nullptr, 16)));
    }
  }
}

}  // namespace

bool UdpPortBound(uint16_t port) {
  bool bound = false;
  ForEachUdpSocket([&](uint16_t local, size_t) { bound = bound || local == port; });
  return bound;
}

size_t UdpQueued(uint16_t port) {
  size_t queued = 0;
  ForEachUdpSocket([&](uint16_t local, size_t waiting) { queued += local == port ? waiting : 0; });
  return queued;
}

}  // namespace testsupport
