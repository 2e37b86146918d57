#include "base/deps/rtp/rtp_net_manager.h"

#include <climits>

#include "base/deps/log/nub_log.h"

namespace rtp {

int g_port_range_start = 0;
int g_port_range_end = 0;
std::map<std::string, std::set<int>> g_used_port;
nub::SpinLock g_lock;

void RtpNetSetPortRange(int start, int end) {
  g_port_range_start = start;
  g_port_range_end = end;
}

void RtpNetGetPortRange(int& start, int& end) {
  start = g_port_range_start;
  end = g_port_range_end;
}

bool RtpNetIsPortUsed(const std::string& ip, const std::vector<int>& ports) {
  nub::ScopLock<nub::SpinLock> lock(g_lock);
  auto it = g_used_port.find(ip);
  if (it == g_used_port.end()) return false;
  for (int port : ports)
    if (it->second.count(port)) return true;
  return false;
}

bool RtpNetAddUsedPort(const std::string& ip, const std::vector<int>& ports) {
  nub::ScopLock<nub::SpinLock> lock(g_lock);
  auto it = g_used_port.find(ip);
  if (it == g_used_port.end()) {
    NUB_LOG_INFO << "add new [ip:port] to map. ip:" << ip;
    it = g_used_port.emplace(ip, std::set<int>()).first;
  }
  it->second.insert(ports.begin(), ports.end());
  return true;
}

bool RtpNetDelUsedPort(const std::string& ip, const std::vector<int>& ports) {
  nub::ScopLock<nub::SpinLock> lock(g_lock);
  auto it = g_used_port.find(ip);
  if (it == g_used_port.end()) {
    NUB_LOG_WARN << "ip->ports set not find. ip:" << ip;
    return true;
  }
  for (int port : ports) it->second.erase(port);
  return true;
}

RtpSocketManager* RtpSocketManager::instance() {
  // Deleted with its sockets when the thread that drives them ends.
  typedef nub::OwnedThreadLocal<RtpSocketManager, 0> Slot;
  RtpSocketManager* m = Slot::get();
  if (!m) {
    m = new RtpSocketManager();
    Slot::set(m);
  }
  return m;
}

bool RtpSocketManager::allocConnid(int& connid) {
  if (sockets.size() >= kMaxSockets) {
    NUB_LOG_INFO << "current sockets too mush. over " << static_cast<int>(kMaxSockets);
    return false;
  }
  int next = lastConnid;
  do {
    next = next == INT_MAX ? 1 : next + 1;
  } while (sockets.count(next));
  lastConnid = next;
  connid = next;
  return true;
}

RtpNetException RtpSocketManager::createUdpSocket(int& connid, net::UdpSocket::Listener* listener,
                                                  const std::string& ip, unsigned short port, int recvTimeout) {
  int id = 0;
  if (!allocConnid(id)) return RtpNetException(-1, "alloc connid false. limit:" + std::to_string(kMaxSockets));
  nub::RcVar<net::UdpSocket> socket;
  try {
    socket = new net::UdpSocket(listener);
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "create udp socket fail: " << e.what();
    return RtpNetException(-1, "bind false");
  }
  if (!socket->bind(ip, port)) return RtpNetException(-1, "bind false");
  socket->setRecvTimeout(recvTimeout);
  sockets[id] = socket;
  connid = id;
  NUB_LOG_DEBUG << "create udp socket success. connid:" << id << " sockets size:" << sockets.size();
  return RtpNetException();
}

RtpNetException RtpSocketManager::deleteUdpSocket(int connid) {
  const size_t n = sockets.erase(connid);
  NUB_LOG_DEBUG << "delete udp socket success. erase num:" << n << " connid:" << connid
                << " sockets size:" << sockets.size();
  return RtpNetException(static_cast<int>(n), "del size:" + std::to_string(n));
}

RtpNetException RtpSocketManager::sendData(int connid, const char* data, unsigned int size, unsigned int ip,
                                           unsigned short port) {
  auto it = sockets.find(connid);
  if (it == sockets.end()) return RtpNetException(-2, "not find connid!" + std::to_string(connid));
  const unsigned int sent = it->second->send(data, size, ip, port);
  if (sent == 0xFFFFFFFFu) return RtpNetException(-1, "send incomplete or send expection.");
  RtpNetException result;
  result.code = static_cast<int>(sent);
  return result;
}

RtpNetException RtpSocketManager::cleanBusy(int connid) {
  auto it = sockets.find(connid);
  if (it == sockets.end()) return RtpNetException(-2, "not find connid!" + std::to_string(connid));
  it->second->clearBusy();
  return RtpNetException();
}

}  // namespace rtp
