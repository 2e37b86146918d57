#include "base/deps/net/net_udp_client.h"

#include <cstdio>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_interface.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/net/net_tcp_client.h"

namespace net {

namespace {
volatile long g_next_route = 0;
volatile long g_next_local_route = 0;

bool Schedule(const std::string& localHost, unsigned short localPort, const std::string& host, unsigned short port,
              ClientHandler* handler, unsigned int route, volatile long* counter);
}  // namespace

bool UdpClient::create(const std::string& host, unsigned short port, ClientHandler* handler, unsigned int route) {
  return Schedule(std::string(), 0, host, port, handler, route, &g_next_route);
}

bool UdpClient::create(const std::string& localHost, unsigned short localPort, const std::string& peerHost,
                       unsigned short peerPort, ClientHandler* handler, unsigned int route) {
  return Schedule(localHost, localPort, peerHost, peerPort, handler, route, &g_next_local_route);
}

namespace {
bool Schedule(const std::string& localHost, unsigned short localPort, const std::string& host, unsigned short port,
              ClientHandler* handler, unsigned int route, volatile long* counter) {
  if (!handler) {
    NUB_LOG_ERROR << "no handler, connect " << host << ":" << port << " failed";
    return false;
  }
  nub::RcVar<ClientContext> context(new ClientContext());
  context->localHost = localHost;
  context->localPort = localPort;
  context->host = host;
  context->port = port;
  context->handler = handler;
  if (route == 0) route = static_cast<unsigned int>(nub::Atomic::increment32(counter) - 1);
  return Scheduler::instance().schedule(route, &UdpClient::doCreate, context, "UdpClient::connect");
}
}  // namespace

void UdpClient::doCreate(const nub::RcVar<ClientContext>& context) {
  Manager::get(0)->createUdpClient(context->localHost, static_cast<unsigned short>(context->localPort), context->host,
                                   static_cast<unsigned short>(context->port), context->handler.get());
}

bool UdpClient::destory(unsigned int connId) { return Interface(connId).async_close(); }

void UdpClient::onHeartbeat() {
  ClientHandler* h = getHandler();
  if (h) h->onHeartbeat(this);
}

void UdpClient::onTimeout() {
  nub::RcVar<Connection> hold(this);
  const int k = getKeepaliveTimeout();
  const int limit = static_cast<int>(2u * static_cast<unsigned int>(k));
  const int64_t silent = static_cast<int64_t>(::time(nullptr) - lastRecv_) * 1000;
  if (silent >= limit) {
    std::printf("%s recv timeout for %d", dump().c_str(), limit);
    std::fflush(stdout);
    handleOnClose(-1, "keepalive timeout");
    return;
  }
  onHeartbeat();
  if (status_ == STATUS_CONNECTED) arm_timeout(this, k);
}

}  // namespace net

namespace net {

unsigned int Manager::createUdpClient(const std::string& localHost, unsigned short localPort,
                                      const std::string& peerHost, unsigned short peerPort, ClientHandler* handler) {
  nub::RcVar<Connection> c(
      new UdpClient(localHost, localPort, peerHost, peerPort, getConnectionId(), handler, this));
  const unsigned int id = enterClient(c.get(), peerHost, peerPort, handler);
  if (id != 0) static_cast<UdpClient*>(c.get())->handleOnConnected();
  return id;
}

unsigned int Manager::createUdpConnection(int fd, unsigned int peerIp, unsigned short peerPort, int timeout,
                                          const std::string& firstData, ClientHandler* handler, IConnManager* peers) {
  const unsigned int id = getConnectionId();
  nub::RcVar<Connection> c(new UdpConnection(fd, peerIp, peerPort, id, timeout, handler, this, peers));
  if (c->status() != UdpConnection::STATUS_CONNECTED) {
    NUB_LOG_ERROR << "create udp connection " << addr_ntoa(peerIp) << ":" << peerPort << " failed!";
    return 0;
  }
  if (!addConnection(c.get())) {
    NUB_LOG_ERROR << "add connid: " << id << " from " << addr_ntoa(peerIp) << ":" << peerPort << " failed!";
    return 0;
  }
  NUB_LOG_INFO << "accept socket: " << fd << " connid: " << id << "|" << _step << " (" << id % (_step ? _step : 1)
               << ") " << c->dump();
  if (handler) {
    handler->onConnected(c.get());
    handler->onData(c.get(), firstData.data(), static_cast<unsigned int>(firstData.size()));
  }
  return id;
}

}  // namespace net
