// A UDP connection on one io worker: a client tied to one peer, or the
// connection a UDP server made for one peer. Datagrams reach the handler
// through the input buffer, as bytes do on TCP; the end is reported once.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

#include "base/deps/net/net_handler.h"
#include "base/deps/net/net_manager.h"
#include "base/deps/utils/nub_container.h"
#include "qlink_base/nub_pack.h"

namespace net {

class UdpClientSocket : public ClientSocket {};

// The peers of one UDP listener: (address << 32 | port) to connection id.
// Shared by the listener and every connection it accepted.
class IConnManager : public nub::LockedRefCount {
 public:
  ~IConnManager() override = default;
  static uint64_t keyOf(unsigned int ip, unsigned short port) { return (static_cast<uint64_t>(ip) << 32) | port; }
  void add(unsigned int ip, unsigned short port, unsigned int connId) { peers_[keyOf(ip, port)] = connId; }
  // 0 when the peer has no entry.
  unsigned int find(unsigned int ip, unsigned short port) const;
  void remove(unsigned int ip, int port);
  size_t size() const { return peers_.size(); }

 private:
  std::map<uint64_t, unsigned int> peers_;
};

class UdpConnection : public Connection, public UdpClientSocket {
 public:
  enum { STATUS_CONNECTING = 0, STATUS_CONNECTED = 1, STATUS_CLOSED = 2, STATUS_FAILED = 3 };

  // Client connection from localHost:localPort (empty, 0: any) to a host
  // name or dotted address.
  UdpConnection(const std::string& localHost, unsigned short localPort, const std::string& peerHost,
                unsigned short peerPort, unsigned int connId, ClientHandler* handler, ManagerHandler* manager);
  // The same with addresses in network order.
  UdpConnection(unsigned int localIp, unsigned short localPort, unsigned int peerIp, unsigned short peerPort,
                unsigned int connId, ClientHandler* handler, ManagerHandler* manager);
  // The socket a UDP server made for one peer; timeout is the receive
  // time-out in ms (below 1: none).
  UdpConnection(int fd, unsigned int peerIp, unsigned short peerPort, unsigned int connId, int timeout,
                ClientHandler* handler, ManagerHandler* manager, IConnManager* peers);
  // Takes the peer out of its listener's map.
  ~UdpConnection() override;

  std::string dump() const override;
  int getSocket() override { return SocketHelper::getSocket(); }
  unsigned int getConnId() const override { return connId_; }
  int type() const override { return 1; }
  int side() const override { return side_; }
  int status() const override { return status_; }
  unsigned short getPeerPort() const override { return peerPort_; }
  unsigned int getPeerIp() const override { return peerIp_; }
  unsigned short getLocalPort() const override { return localPort_; }
  unsigned int getLocalIp() const override { return localIp_; }
  uint64_t getRecvBytes() const override { return recvBytes_; }
  uint64_t getSendBytes() const override { return sendBytes_; }
  uint64_t getSentBytes() const override { return sentBytes_; }
  void close() override;
  void close(int code, const char* reason) override;
  // Sends one datagram; always returns size (what went out shows in the
  // sent-byte counter).
  unsigned int send(const char* data, unsigned int size) override;
  unsigned int send(const std::string& data) override { return IConnection::send(data); }
  void setBufferSize(int send, int recv) override;
  int getKeepaliveTimeout() override { return keepalive_; }
  void setKeepaliveTimeout(int ms) override;
  ClientHandler* getHandler() override { return handler_.get(); }
  // Nothing is ever queued.
  bool flush() override { return true; }
  void detachManager() override { manager_ = nullptr; }

  void onTimeout() override;
  void onConnected(const std::string& result) override;
  void onRead() override;
  void onWrite() override {}

  // Tells the handler the manager entered this client; false when the
  // handler threw (the socket then leaves the selector).
  bool handleOnConnected();
  // A datagram of this peer that reached the listener's socket.
  int handleListenerData(const std::string& datagram);

  time_t lastRecv() const { return lastRecv_; }
  size_t inputSize() const { return input_.size(); }

 protected:
  // Reports the end once; false when it was reported before or failed.
  bool handleOnClose(int code, const char* reason);
  void setUp(unsigned int localIp, unsigned short localPort);

  int side_;
  unsigned int peerIp_ = 0;
  unsigned short peerPort_;
  unsigned int localIp_ = 0;
  unsigned short localPort_ = 0;
  int keepalive_ = -1;
  unsigned int connId_;
  int status_;
  time_t lastRecv_;
  time_t lastSend_ = 0;
  uint64_t recvBytes_ = 0;
  uint64_t sendBytes_ = 0;
  uint64_t sentBytes_ = 0;
  ManagerHandler* manager_;
  nub::RcVar<ClientHandler> handler_;
  nub::RcVar<IConnManager> peers_;
  nub::ByteBuffer input_;
  mutable std::string desc_;
};

}  // namespace net
