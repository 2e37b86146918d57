// Listening TCP sockets on io workers: every accepted socket becomes a
// connection of the worker's manager with the handler the server supplies.
#pragma once

#include <map>
#include <string>

#include "base/deps/net/net_handler.h"
#include "base/deps/utils/nub_container.h"
#include "qlink_base/nub_thread.h"

namespace net {

class Listener : public nub::LockedRefCount {
 public:
  ~Listener() override = default;
  virtual unsigned short getPort() const = 0;
  virtual unsigned short serverId() const { return getPort(); }
  virtual int getSocket() = 0;
  virtual ServerHandler* getHandler() = 0;
  virtual void onAccept(int fd, unsigned int ip, unsigned short port) = 0;
};

class TcpServerSocket : public Socket {
 public:
  enum { OPT_REUSE = 1, OPT_NONBLOCK = 2, OPT_NODELAY = 4 };
  // Bound to ip:port (null or empty: any address) and listening; throws
  // nub::Exception when a step fails.
  TcpServerSocket(unsigned short port, const char* ip, unsigned int options);
  TcpServerSocket(int fd, unsigned int options);

  void handle(int event) override;
  void select(int remove, int add) override { Socket::select(remove, add); }
  void remove() override { Socket::remove(); }
  virtual void onAccept(int fd, unsigned int ip, unsigned short port) = 0;
  virtual void onTimeout();

 private:
  void apply(unsigned int options);
};

class AcceptHandler {
 public:
  virtual ~AcceptHandler() = default;
  virtual void onAccept(Listener* listener, int fd, unsigned int ip, unsigned short port,
                        const std::string& text) = 0;
};

class ServerContext : public nub::LockedRefCount {
 public:
  int port = 0;
  std::string bindAddress;  // empty: any address
  nub::RcVar<ServerHandler> handler;
  int timeout = 0;
};

class TcpListener : public Listener, public TcpServerSocket {
 public:
  TcpListener(AcceptHandler* acceptor, const nub::RcVar<ServerContext>& context);
  unsigned short getPort() const override { return static_cast<unsigned short>(context_->port); }
  int getSocket() override { return SocketHelper::getSocket(); }
  ServerHandler* getHandler() override { return context_->handler.get(); }
  void onAccept(int fd, unsigned int ip, unsigned short port) override;
  // Receive time-out of every accepted connection, in ms.
  int getTimeout() const { return context_->timeout; }

 private:
  AcceptHandler* acceptor_;
  nub::RcVar<ServerContext> context_;
};

// A thread's listener table. Its listen and close tasks run on the worker
// each port selects and hold the table until they ran.
class TcpServer : public AcceptHandler, public nub::LockedRefCount {
 public:
  // The calling thread's instance; the thread's hold on it ends with the
  // thread.
  static TcpServer* instance();

  // Listeners still in the table are kept open to the process end: their
  // worker's selector may still run them.
  ~TcpServer() override;

  // Queues the listen task to the worker the port selects; false for a null
  // handler or a refused task. The outcome reaches the handler. An empty
  // bind address listens on every address.
  static bool create(unsigned short port, ServerHandler* handler, int timeout, const std::string& bindAddress = "");
  static bool destory(unsigned short port);

  void onAccept(Listener* listener, int fd, unsigned int ip, unsigned short port, const std::string& text) override;

  void doCreate(const nub::RcVar<ServerContext>& context);
  void doClose(const unsigned short& port);

  size_t size();

 private:
  nub::Mutex lock_;
  std::map<unsigned short, nub::RcVar<TcpListener>> listeners_;
};

}  // namespace net
