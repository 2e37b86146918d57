// The TCP connection a client opens: created by a task on the io worker its
// key selects, with a heartbeat and a keep-alive check.
#pragma once

#include <string>

#include "base/deps/net/net_tcp_connection.h"
#include "base/deps/utils/nub_container.h"

namespace net {

// A creation request carried from the caller's thread to the io worker.
class ClientContext : public nub::LockedRefCount {
 public:
  int localPort = 0;
  std::string localHost;
  int port = 0;
  std::string host;
  int timeout = 0;
  nub::RcVar<ClientHandler> handler;
};

class TcpClient : public TcpConnection {
 public:
  TcpClient(const std::string& host, unsigned short port, unsigned int connId, int timeout, ClientHandler* handler,
            ManagerHandler* manager)
      : TcpConnection(host, port, connId, timeout, handler, manager) {}

  // Queues the connect to the worker of key (0: the next value of a
  // process-wide counter). The connection reaches the caller only through
  // the handler's onConnected or onClose.
  static bool create(const std::string& host, unsigned short port, ClientHandler* handler, int timeout,
                     unsigned int key);
  // Closes the connection with that id on its worker.
  static bool destory(unsigned int connId);

  void onHeartbeat();
  // Heartbeat every keep-alive period while input arrives; closes after
  // twice the period without input.
  void onTimeout() override;

 private:
  static void doCreate(const nub::RcVar<ClientContext>& context);
};

}  // namespace net
