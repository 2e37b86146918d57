// Local UDP ports taken by RTP transports, per local IP text, with the range
// transports pick from; and the per-thread table of RTP sockets.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/deps/net/net_udp_socket.h"
#include "base/deps/utils/nub_container.h"
#include "qlink_base/nub_thread.h"

namespace rtp {

extern int g_port_range_start;
extern int g_port_range_end;
extern std::map<std::string, std::set<int>> g_used_port;
extern nub::SpinLock g_lock;

void RtpNetSetPortRange(int start, int end);
void RtpNetGetPortRange(int& start, int& end);
bool RtpNetIsPortUsed(const std::string& ip, const std::vector<int>& ports);
bool RtpNetAddUsedPort(const std::string& ip, const std::vector<int>& ports);
bool RtpNetDelUsedPort(const std::string& ip, const std::vector<int>& ports);

// Result of a socket-manager operation; returned, never thrown.
class RtpNetException : public std::exception {
 public:
  RtpNetException() = default;
  RtpNetException(int c, const std::string& m) : code(c), message(m) {}
  ~RtpNetException() override = default;
  const char* what() const noexcept override { return message.c_str(); }

  int code = 0;
  std::string message;
};

// One per thread, unlocked: a socket is made, used and deleted on the thread
// whose selector drives it.
class RtpSocketManager {
 public:
  enum { kMaxSockets = 200 };

  static RtpSocketManager* instance();

  bool allocConnid(int& connid);
  RtpNetException createUdpSocket(int& connid, net::UdpSocket::Listener* listener, const std::string& ip,
                                  unsigned short port, int recvTimeout);
  RtpNetException deleteUdpSocket(int connid);
  RtpNetException sendData(int connid, const char* data, unsigned int size, unsigned int ip, unsigned short port);
  RtpNetException cleanBusy(int connid);

  size_t size() const { return sockets.size(); }

  int lastConnid = 0;
  std::map<int, nub::RcVar<net::UdpSocket>> sockets;
};

}  // namespace rtp
