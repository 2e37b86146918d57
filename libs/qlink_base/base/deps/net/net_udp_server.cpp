#include "base/deps/net/net_udp_server.h"

#include <cstdio>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_manager.h"
#include "base/deps/net/net_scheduler.h"

namespace net {

UdpServerSocket::UdpServerSocket(unsigned short port, const char* host, unsigned int options) {
  socket(TYPE_DATAGRAM);
  apply(options);
  SocketHelper::bind(port, host);
}

UdpServerSocket::UdpServerSocket(int fd, unsigned int options) {
  attach(fd);
  clearFlags(FLAG_CONNECTED);
  apply(options);
}

void UdpServerSocket::apply(unsigned int options) {
  if (options & OPT_REUSE) {
    setReuse();
    setReusePort();
  }
  if (options & OPT_NONBLOCK) setBlocking(false);
}

void UdpServerSocket::handle(int event) {
  const int fd = SocketHelper::getSocket();
  try {
    if (event == EVENT_READ) {
      std::string datagram;
      unsigned int ip = 0;
      unsigned short port = 0;
      const int peer = acceptfrom(&datagram, &ip, &port);
      if (peer >= 0) onAccept(peer, ip, port, datagram);
    } else if (event == EVENT_TIMEOUT) {
      onTimeout();
    } else {
      NUB_LOG_ERROR << "listen socket: " << fd << " unknow event";
    }
  } catch (const std::exception& e) {
    std::printf("listen socket: %d error: %s", fd, e.what());
    std::fflush(stdout);
  }
}

void UdpServerSocket::onTimeout() { NUB_LOG_ERROR << "listen socket: " << SocketHelper::getSocket() << " timeout"; }

UdpListener::UdpListener(AcceptHandler* acceptor, const nub::RcVar<ServerContext>& context)
    : UdpServerSocket(static_cast<unsigned short>(context->port), nullptr, 7),
      acceptor_(acceptor),
      peers_(new IConnManager()),
      context_(context) {
  select(0, SEL_READ);
}

void UdpListener::onAccept(int fd, unsigned int ip, unsigned short port, const std::string& datagram) {
  if (acceptor_) {
    acceptor_->onAccept(this, fd, ip, port, datagram);
    return;
  }
  NUB_LOG_WARN << "close incoming connection from " << addr_ntoa(ip) << ":" << port << " for no accept handler";
  SocketHelper::soclose(fd);
}

Connection* UdpListener::findConnection(unsigned int ip, unsigned short port) {
  const unsigned int id = peers_->find(ip, port);
  return id == 0 ? nullptr : Manager::get(0)->getConnection(id);
}

UdpServer* UdpServer::instance() {
  typedef nub::OwnedThreadLocal<UdpServer, 0> Slot;
  UdpServer* s = Slot::get();
  if (!s) {
    s = new UdpServer();
    Slot::set(s);
  }
  return s;
}

bool UdpServer::create(unsigned short port, ServerHandler* handler, int timeout) {
  if (!handler) {
    NUB_LOG_ERROR << "no handler, listen port: " << port << " failed";
    return false;
  }
  nub::RcVar<ServerContext> context(new ServerContext());
  context->port = port;
  context->handler = handler;
  context->timeout = timeout;
  return Scheduler::instance().schedule(port, &UdpServer::listenTask, context, "UdpServer::listen");
}

bool UdpServer::destory(unsigned short port) {
  return Scheduler::instance().schedule(port, &UdpServer::closeTask, port, "UdpServer::close");
}

void UdpServer::listenTask(const nub::RcVar<ServerContext>& context) { instance()->doCreate(context); }

void UdpServer::closeTask(const unsigned short& port) { instance()->doClose(port); }

void UdpServer::doCreate(const nub::RcVar<ServerContext>& context) {
  // Socket and bind failures end the task; the worker reports them.
  nub::RcVar<UdpListener> listener(new UdpListener(this, context));
  const unsigned short port = listener->getPort();
  ServerHandler* handler = context->handler.get();
  try {
    if (listeners_.count(port)) {
      NUB_LOG_WARN << "port: " << port << " is exist, bind failed";
      if (handler) handler->onError(listener.get(), 1, "repeat bind");
      return;
    }
    listeners_.emplace(port, listener);
    if (handler) handler->onListened(listener.get());
    NUB_LOG_INFO << "bind port: " << port << " success listen size: " << listeners_.size();
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "bind port: " << port << " happen error: " << e.what();
    if (handler) handler->onError(listener.get(), 2, e.what());
  }
}

void UdpServer::doClose(const unsigned short& port) {
  auto it = listeners_.find(port);
  if (it == listeners_.end()) {
    NUB_LOG_ERROR << "not find port: " << port;
    return;
  }
  nub::RcVar<UdpListener> listener = it->second;
  ServerHandler* handler = listener->getHandler();
  if (handler) handler->onClose(listener.get());
  it = listeners_.find(port);
  if (it != listeners_.end() && it->second.get() == listener.get()) listeners_.erase(it);
  NUB_LOG_INFO << "close listen port: " << port;
}

void UdpServer::onAccept(Listener* listener, int fd, unsigned int ip, unsigned short port,
                         const std::string& datagram) {
  UdpListener* udp = dynamic_cast<UdpListener*>(listener);
  if (!udp) {
    SocketHelper::soclose(fd);
    return;
  }
  UdpConnection* known = dynamic_cast<UdpConnection*>(udp->findConnection(ip, port));
  if (known) {
    SocketHelper::soclose(fd);
    known->handleListenerData(datagram);
    return;
  }
  ServerHandler* server = listener->getHandler();
  ClientHandler* handler = server ? server->getClientHandler() : nullptr;
  const unsigned int id =
      Manager::get(0)->createUdpConnection(fd, ip, port, udp->getTimeout(), datagram, handler, udp->peers());
  if (id != 0) udp->addConnection(ip, port, id);
}

}  // namespace net
