// The UDP connection a client opens towards one peer: created by a task on
// the io worker its route selects, with a heartbeat and a keep-alive check.
#pragma once

#include <string>

#include "base/deps/net/net_udp_connection.h"
#include "base/deps/utils/nub_container.h"

namespace net {

class ClientContext;

class UdpClient : public UdpConnection {
 public:
  UdpClient(const std::string& localHost, unsigned short localPort, const std::string& peerHost,
            unsigned short peerPort, unsigned int connId, ClientHandler* handler, ManagerHandler* manager)
      : UdpConnection(localHost, localPort, peerHost, peerPort, connId, handler, manager) {}

  // Queue the connect to the worker of route (0: the next value of this
  // form's own counter). The handler learns the id from onConnected.
  static bool create(const std::string& host, unsigned short port, ClientHandler* handler, unsigned int route);
  static bool create(const std::string& localHost, unsigned short localPort, const std::string& peerHost,
                     unsigned short peerPort, ClientHandler* handler, unsigned int route);
  // Closes the connection with that id on its worker.
  static bool destory(unsigned int connId);

  void onHeartbeat();
  // Heartbeat every keep-alive period while datagrams arrive; closes after
  // twice the period without one.
  void onTimeout() override;

  // The connect task's body, on the chosen io worker.
  static void doCreate(const nub::RcVar<ClientContext>& context);
};

}  // namespace net
