#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "kvlog/log_fmt.h"
#include "mdns_interface/zeroconf/zeroconf.h"

namespace Zeroconf {
namespace Detail {

const uint8_t MdnsQueryHeader[12] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const uint8_t MdnsQueryFooter[4] = {0x00, 0x0C, 0x80, 0x01};
const int32_t SockTrue = 1;

namespace {
const char kTag[] = "mdns_discovery::MdnsDiscovery";

std::mutex& OverrideMutex() {
  static std::mutex m;
  return m;
}
SocketCalls& Calls() {
  static SocketCalls calls;
  return calls;
}
Destination& Dest() {
  static Destination dest;
  return dest;
}
}  // namespace

SocketCalls::SocketCalls()
    : poll([](pollfd* fds, unsigned long n, int timeout) { return ::poll(fds, n, timeout); }),
      close(::close) {}

ScopedSocketCalls::ScopedSocketCalls(SocketCalls calls) {
  std::lock_guard<std::mutex> lock(OverrideMutex());
  previous_ = Calls();
  Calls() = std::move(calls);
}

ScopedSocketCalls::~ScopedSocketCalls() {
  std::lock_guard<std::mutex> lock(OverrideMutex());
  Calls() = std::move(previous_);
}

SocketCalls CurrentSocketCalls() {
  std::lock_guard<std::mutex> lock(OverrideMutex());
  return Calls();
}

Destination CurrentDestination() {
  std::lock_guard<std::mutex> lock(OverrideMutex());
  return Dest();
}

void SetDestination(const Destination& destination) {
  std::lock_guard<std::mutex> lock(OverrideMutex());
  Dest() = destination;
}

namespace Log {
void Error(const std::string& text) { KVLOGE(kTag, "zeroconfg error {}", text); }
void Warning(const std::string& text) { KVLOGW(kTag, "zeroconfg warning {}", text); }
}  // namespace Log

void WriteFqdn(const std::string& name, std::vector<uint8_t>* out) {
  size_t placeholder = out->size();
  out->push_back(0);
  size_t count = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '.') {
      if (count == 0) continue;
      (*out)[placeholder] = static_cast<uint8_t>(count);
      placeholder = out->size();
      out->push_back(0);
      count = 0;
      continue;
    }
    if (++count >= 256) {
      out->clear();
      return;
    }
    out->push_back(static_cast<uint8_t>(name[i]));
  }
}

bool CreateSocket(int* sock) {
  SocketCalls calls = CurrentSocketCalls();
  int fd = calls.socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) {
    Log::Error("Failed to create socket with code " + std::to_string(errno));
    return false;
  }
  if (calls.setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &SockTrue, sizeof(SockTrue)) != 0) {
    Log::Error("Failed to set socket option SO_BROADCAST with code " + std::to_string(errno));
    calls.close(fd);
    return false;
  }
  *sock = fd;
  return true;
}

bool Send(int sock, const std::vector<uint8_t>& query, const std::string& ip, const std::string& netmask) {
  SocketCalls calls = CurrentSocketCalls();
  unsigned char b[4] = {};
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = 0;
  if (std::sscanf(ip.c_str(), "%hhu.%hhu.%hhu.%hhu", &b[0], &b[1], &b[2], &b[3]) == 4) {
    std::memcpy(&local.sin_addr, b, 4);
  }
  if (calls.bind(sock, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
    Log::Warning("bind addr fail");
  }
  Destination dest = CurrentDestination();
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(dest.port);
  inet_pton(AF_INET, dest.ip.c_str(), &to.sin_addr);
  ssize_t sent = calls.sendto(sock, query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
  if (sent < 0) {
    Log::Error("Failed to send the query with code " + std::to_string(errno));
    return false;
  }
  return true;
}

bool Receive(int sock, int64_t budget_ms, std::vector<raw_responce>* out) {
  SocketCalls calls = CurrentSocketCalls();
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const int64_t total_us = budget_ms * 1000;
  const int timeout = budget_ms < 0 ? 0 : static_cast<int>(std::min<int64_t>(budget_ms, INT32_MAX));
  for (;;) {
    pollfd pfd{};
    pfd.fd = sock;
    pfd.events = POLLIN;
    int ready = calls.poll(&pfd, 1, timeout);
    if (ready < 0) {
      Log::Error("Failed to wait on socket with code " + std::to_string(errno));
      return false;
    }
    if (ready > 0) {
      raw_responce raw;
      raw.data.assign(kMaxDatagram, 0);
      socklen_t len = sizeof(raw.peer);
      ssize_t got = calls.recvfrom(sock, raw.data.data(), raw.data.size(), 0, reinterpret_cast<sockaddr*>(&raw.peer),
                                   &len);
      if (got < 0) {
        Log::Error("Failed to receive with code " + std::to_string(errno));
        return false;
      }
      raw.data.resize(static_cast<size_t>(got));
      out->push_back(std::move(raw));
    }
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    if (elapsed > total_us) return true;
  }
}

bool Resolve(const std::string& service, const std::string& ip, const std::string& netmask, int64_t budget_ms,
             std::vector<mdns_responce>* out) {
  out->clear();
  std::vector<uint8_t> query(MdnsQueryHeader, MdnsQueryHeader + sizeof(MdnsQueryHeader));
  WriteFqdn(service, &query);
  query.insert(query.end(), MdnsQueryFooter, MdnsQueryFooter + sizeof(MdnsQueryFooter));

  int fd = -1;
  if (!CreateSocket(&fd)) return false;
  SocketCalls calls = CurrentSocketCalls();
  std::shared_ptr<int> holder(new int(fd), [calls](int* s) {
    calls.close(*s);
    delete s;
  });
  if (!Send(*holder, query, ip, netmask)) return false;
  std::vector<raw_responce> datagrams;
  if (!Receive(*holder, budget_ms, &datagrams)) return false;
  for (const auto& raw : datagrams) {
    mdns_responce responce;
    if (Parse(raw, &responce)) out->push_back(std::move(responce));
  }
  return true;
}

}  // namespace Detail
}  // namespace Zeroconf
