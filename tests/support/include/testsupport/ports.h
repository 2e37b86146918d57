// Loopback ports for tests of failing connects.
#pragma once

#include <cstddef>
#include <cstdint>

namespace testsupport {

// A TCP socket listening on 127.0.0.1 at a port of the system's choice, which
// is stored in port; throws std::runtime_error when a step fails.
int ListenLoopback(int backlog, uint16_t& port);

// Listens on 127.0.0.1 with a backlog of 0 and never accepts; one filler
// connection takes the only queue slot, so a further connect is never
// answered (its handshake is dropped).
class FullListener {
 public:
  FullListener();  // throws std::runtime_error when a step fails
  ~FullListener();
  FullListener(const FullListener&) = delete;
  FullListener& operator=(const FullListener&) = delete;
  uint16_t Port() const { return port_; }

 private:
  int fd_ = -1;
  int filler_ = -1;
  uint16_t port_ = 0;
};

// Listens on 127.0.0.1 (a roomy backlog) and never accepts: connects
// succeed and wait in the queue.
class OpenListener {
 public:
  OpenListener();  // throws std::runtime_error when a step fails
  ~OpenListener();
  OpenListener(const OpenListener&) = delete;
  OpenListener& operator=(const OpenListener&) = delete;
  uint16_t Port() const { return port_; }
  // A connection waits to be accepted.
  bool HasPendingConnection() const;

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

// A loopback port on which nothing listens (connects are refused); it stays
// reserved for the life of the process.
uint16_t ClosedPort();

// A loopback port free at the time of the call, for a server started later
// (another program may take it first).
uint16_t FreePort();

// A UDP port free on 127.0.0.1 at the time of the call.
uint16_t FreeUdpPort();

// A UDP port free on 127.0.0.1 whose next port is free too (RTP and its
// RTCP), at the time of the call.
uint16_t FreeUdpPortPair();

// True when some socket is bound to this UDP port on any local address, as
// the kernel's UDP tables (IPv4 and IPv6) show it: a receiver another
// program started is ready for datagrams.
bool UdpPortBound(uint16_t port);

// Bytes waiting in the receive queues of the sockets bound to this UDP port
// (IPv4 and IPv6 tables); 0 when none is bound.
size_t UdpQueued(uint16_t port);

}  // namespace testsupport
