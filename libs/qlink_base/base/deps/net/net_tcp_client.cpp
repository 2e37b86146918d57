#include "base/deps/net/net_tcp_client.h"

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_interface.h"
#include "base/deps/net/net_scheduler.h"

namespace net {

namespace {
volatile long g_next_key = 0;
}

bool TcpClient::create(const std::string& host, unsigned short port, ClientHandler* handler, int timeout,
                       unsigned int key) {
  if (!handler) {
    NUB_LOG_ERROR << "no handler, connect " << host << ":" << port << " failed";
    return false;
  }
  nub::RcVar<ClientContext> context(new ClientContext());
  context->host = host;
  context->port = port;
  context->timeout = timeout;
  context->handler = handler;
  if (key == 0) key = static_cast<unsigned int>(nub::Atomic::increment32(&g_next_key) - 1);
  return Scheduler::instance().schedule(key, &TcpClient::doCreate, context, "TcpClient::connect");
}

void TcpClient::doCreate(const nub::RcVar<ClientContext>& context) {
  Manager::get(0)->createTcpClient(context->host, static_cast<unsigned short>(context->port), context->timeout,
                                   context->handler.get());
}

bool TcpClient::destory(unsigned int connId) { return Interface(connId).async_close(); }

void TcpClient::onHeartbeat() {
  ClientHandler* h = getHandler();
  if (h) h->onHeartbeat(this);
}

void TcpClient::onTimeout() {
  nub::RcVar<Connection> hold(this);
  clientKeepaliveTick();
}

}  // namespace net

namespace net {

unsigned int Manager::createTcpClient(const std::string& host, unsigned short port, int timeout,
                                      ClientHandler* handler) {
  nub::RcVar<Connection> c(new TcpClient(host, port, getConnectionId(), timeout, handler, this));
  return enterClient(c.get(), host, port, handler);
}

unsigned int Manager::enterClient(Connection* c, const std::string& host, unsigned short port,
                                  ClientHandler* handler) {
  const unsigned int id = c->getConnId();
  if (c->status() == TcpConnection::STATUS_FAILED) {
    if (handler) handler->onClose(c, -4, "connect error");
    return 0;
  }
  // A connect refused while constructing was reported already.
  if (c->status() == TcpConnection::STATUS_CLOSED) return 0;
  if (!addConnection(c)) {
    NUB_LOG_ERROR << "add connid: " << id << " to " << host << ":" << port << " failed!";
    return 0;
  }
  NUB_LOG_INFO << "connect connid: " << id << "|" << _step << " (" << id % (_step ? _step : 1) << ") to " << host
               << ":" << port;
  return id;
}

unsigned int Manager::createTcpConnection(int fd, unsigned int peerIp, unsigned short peerPort, int timeout,
                                          ClientHandler* handler) {
  const unsigned int id = getConnectionId();
  nub::RcVar<Connection> c(new TcpConnection(fd, peerIp, peerPort, id, timeout, handler, this));
  if (c->status() != TcpConnection::STATUS_CONNECTED) {
    NUB_LOG_ERROR << "create tcp connection " << addr_ntoa(peerIp) << ":" << peerPort << " failed!";
    return 0;
  }
  if (!addConnection(c.get())) {
    NUB_LOG_ERROR << "add connid: " << id << " from " << addr_ntoa(peerIp) << ":" << peerPort << " failed!";
    return 0;
  }
  NUB_LOG_INFO << "accept connid: " << id << "|" << _step << " (" << id % (_step ? _step : 1) << ") " << c->dump();
  if (handler) handler->onConnected(c.get());
  return id;
}

}  // namespace net
