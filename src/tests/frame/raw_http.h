// Raw loopback HTTP for tests: one connection, bytes out, everything the
// peer sends until it closes (or the time-out) back.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace frametest {

// A connected socket to address:port, or -1.
inline int ConnectTo(uint16_t port, const char* address = "127.0.0.1") {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  ::inet_pton(AF_INET, address, &addr.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += size_t(n);
  }
  return true;
}

// Reads until the peer closes; `closed` tells whether it did within the limit.
inline std::string ReadUntilClosed(int fd, bool* closed = nullptr, int limit_ms = 10000) {
  std::string out;
  if (closed) *closed = false;
  char buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, limit_ms) <= 0) return out;
    const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
    if (n <= 0) {
      if (closed) *closed = true;
      return out;
    }
    out.append(buf, size_t(n));
  }
}

// Reads until `count` replies' header ends have arrived (replies without bodies).
inline std::string ReadReplies(int fd, size_t count, int limit_ms = 10000) {
  std::string out;
  char buf[4096];
  auto heads = [&out] {
    size_t n = 0;
    for (size_t at = out.find("\r\n\r\n"); at != std::string::npos; at = out.find("\r\n\r\n", at + 4)) ++n;
    return n;
  };
  while (heads() < count) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, limit_ms) <= 0) return out;
    const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
    if (n <= 0) return out;
    out.append(buf, size_t(n));
  }
  return out;
}

// One request on a fresh connection with "Connection: close"; the whole reply.
inline std::string Exchange(uint16_t port, const std::string& request, const char* address = "127.0.0.1") {
  const int fd = ConnectTo(port, address);
  if (fd < 0) return "";
  SendAll(fd, request);
  std::string reply = ReadUntilClosed(fd);
  ::close(fd);
  return reply;
}

inline std::string Get(uint16_t port, const std::string& path) {
  return Exchange(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

}  // namespace frametest
