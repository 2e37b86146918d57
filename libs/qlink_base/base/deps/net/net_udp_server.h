// Listening UDP sockets on io workers: the first datagram of every new peer
// makes a connection of the worker's manager (on a socket of its own,
// connected to the peer) with the handler the server supplies.
#pragma once

#include <map>
#include <string>

#include "base/deps/net/net_handler.h"
#include "base/deps/net/net_tcp_server.h"
#include "base/deps/net/net_udp_connection.h"
#include "base/deps/utils/nub_container.h"

namespace net {

class UdpServerSocket : public Socket {
 public:
  enum { OPT_REUSE = 1, OPT_NONBLOCK = 2 };
  // Bound to host:port (null or empty: any address); throws nub::Exception
  // when a step fails.
  UdpServerSocket(unsigned short port, const char* host, unsigned int options);
  UdpServerSocket(int fd, unsigned int options);

  void handle(int event) override;
  void select(int remove, int add) override { Socket::select(remove, add); }
  void remove() override { Socket::remove(); }
  // The socket made for the sender, its address and port, its datagram.
  virtual void onAccept(int fd, unsigned int ip, unsigned short port, const std::string& datagram) = 0;
  virtual void onTimeout();

 private:
  void apply(unsigned int options);
};

class UdpListener : public Listener, public UdpServerSocket {
 public:
  UdpListener(AcceptHandler* acceptor, const nub::RcVar<ServerContext>& context);
  unsigned short getPort() const override { return static_cast<unsigned short>(context_->port); }
  int getSocket() override { return SocketHelper::getSocket(); }
  ServerHandler* getHandler() override { return context_->handler.get(); }
  void onAccept(int fd, unsigned int ip, unsigned short port) override { onAccept(fd, ip, port, std::string()); }
  void onAccept(int fd, unsigned int ip, unsigned short port, const std::string& datagram) override;

  // Keep-alive time-out of the accepted connections, in ms.
  int getTimeout() const { return context_->timeout; }
  IConnManager* peers() { return peers_.get(); }
  void addConnection(unsigned int ip, unsigned short port, unsigned int connId) { peers_->add(ip, port, connId); }
  // The peer's connection on this thread's manager; null when unknown.
  Connection* findConnection(unsigned int ip, unsigned short port);

 private:
  AcceptHandler* acceptor_;
  nub::RcVar<IConnManager> peers_;
  nub::RcVar<ServerContext> context_;
};

// One registry of listeners per io worker: a port's listen and close tasks
// both run on the worker the port selects, so the registry is touched by
// that thread only.
class UdpServer : public AcceptHandler {
 public:
  // The calling thread's instance, deleted (with the listeners it holds)
  // when the thread ends.
  static UdpServer* instance();

  // Queues the listen task to the worker the port selects; false for a null
  // handler or a refused task. timeout: keep-alive of accepted connections.
  static bool create(unsigned short port, ServerHandler* handler, int timeout);
  static bool destory(unsigned short port);

  void onAccept(Listener* listener, int fd, unsigned int ip, unsigned short port, const std::string& datagram) override;

  void doCreate(const nub::RcVar<ServerContext>& context);
  void doClose(const unsigned short& port);
  size_t size() const { return listeners_.size(); }

 private:
  static void listenTask(const nub::RcVar<ServerContext>& context);
  static void closeTask(const unsigned short& port);

  std::map<unsigned short, nub::RcVar<UdpListener>> listeners_;
};

}  // namespace net
