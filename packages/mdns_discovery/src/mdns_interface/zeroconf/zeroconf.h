// Packet and socket layer of the mDNS browse: one question out of one
// interface, the answers collected within a time budget, and their decoding
// into raw records.
#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct pollfd;

namespace Zeroconf {
namespace Detail {

extern const uint8_t MdnsQueryHeader[12];
extern const uint8_t MdnsQueryFooter[4];
extern const int32_t SockTrue;

struct raw_responce {
  sockaddr_storage peer{};
  std::vector<uint8_t> data;
};

struct mdns_record {
  uint16_t type = 0;
  size_t pos = 0;
  uint16_t len = 0;
  std::string name;
};

struct mdns_responce {
  sockaddr_storage peer{};
  uint16_t qtype = 0;
  std::string name;
  std::vector<uint8_t> data;
  std::vector<mdns_record> records;
};

// The system calls the layer makes; tests replace them to fail one step.
struct SocketCalls {
  std::function<int(int, int, int)> socket = ::socket;
  std::function<int(int, int, int, const void*, socklen_t)> setsockopt = ::setsockopt;
  std::function<int(int, const sockaddr*, socklen_t)> bind = ::bind;
  std::function<ssize_t(int, const void*, size_t, int, const sockaddr*, socklen_t)> sendto = ::sendto;
  std::function<int(pollfd*, unsigned long, int)> poll;
  std::function<ssize_t(int, void*, size_t, int, sockaddr*, socklen_t*)> recvfrom = ::recvfrom;
  std::function<int(int)> close;
  SocketCalls();
};

// Where the question goes (224.0.0.251:5353 unless overridden).
struct Destination {
  std::string ip = "224.0.0.251";
  uint16_t port = 5353;
};

// Process-wide overrides, restored on destruction.
class ScopedSocketCalls {
 public:
  explicit ScopedSocketCalls(SocketCalls calls);
  ~ScopedSocketCalls();
  ScopedSocketCalls(const ScopedSocketCalls&) = delete;
  ScopedSocketCalls& operator=(const ScopedSocketCalls&) = delete;

 private:
  SocketCalls previous_;
};

SocketCalls CurrentSocketCalls();
Destination CurrentDestination();
void SetDestination(const Destination& destination);

bool Resolve(const std::string& service, const std::string& ip, const std::string& netmask, int64_t budget_ms,
             std::vector<mdns_responce>* out);
bool CreateSocket(int* sock);
bool Send(int sock, const std::vector<uint8_t>& query, const std::string& ip, const std::string& netmask);
bool Receive(int sock, int64_t budget_ms, std::vector<raw_responce>* out);
void WriteFqdn(const std::string& name, std::vector<uint8_t>* out);

// Largest datagram kept; longer ones are cut.
constexpr size_t kMaxDatagram = 1500;

bool Parse(const raw_responce& raw, mdns_responce* out);
// A name that loops or runs past the end reads as "" and returns data.size().
size_t ReadFqdn(const std::vector<uint8_t>& data, size_t offset, std::string* out);
bool ReadU16(const std::vector<uint8_t>& data, size_t offset, uint16_t& value);

namespace Log {
void Error(const std::string& text);
void Warning(const std::string& text);
}  // namespace Log

}  // namespace Detail
}  // namespace Zeroconf
