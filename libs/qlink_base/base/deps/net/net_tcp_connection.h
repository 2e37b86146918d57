// A non-blocking TCP connection on one io worker: it connects with a
// time-out, hands every unread byte to its owner's handler, queues output
// the socket refuses and reports its end once.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "base/deps/net/net_handler.h"
#include "base/deps/net/net_manager.h"
#include "base/deps/utils/nub_container.h"
#include "qlink_base/nub_pack.h"

namespace net {

class TcpClientSocket : public ClientSocket {};

class TcpConnection : public Connection, public TcpClientSocket {
 public:
  enum { STATUS_CONNECTING = 0, STATUS_CONNECTED = 1, STATUS_CLOSED = 2, STATUS_FAILED = 3 };
  static const int DEFAULT_CONNECT_TIMEOUT = 5000;

  // Client connection to a host name or to an address (network order).
  TcpConnection(const std::string& host, unsigned short port, unsigned int connId, int timeout,
                ClientHandler* handler, ManagerHandler* manager);
  TcpConnection(unsigned int ip, unsigned short port, unsigned int connId, int timeout, ClientHandler* handler,
                ManagerHandler* manager);
  // Accepted socket; timeout is the receive time-out in ms.
  TcpConnection(int fd, unsigned int ip, unsigned short port, unsigned int connId, int timeout,
                ClientHandler* handler, ManagerHandler* manager);
  ~TcpConnection() override;

  std::string dump() const override;
  int getSocket() override { return SocketHelper::getSocket(); }
  unsigned int getConnId() const override { return connId_; }
  int type() const override { return 0; }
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
  unsigned int send(const char* data, unsigned int size) override;
  unsigned int send(const std::string& data) override { return IConnection::send(data); }
  void setBufferSize(int send, int recv) override;
  int getKeepaliveTimeout() override { return keepalive_; }
  void setKeepaliveTimeout(int ms) override;
  ClientHandler* getHandler() override { return handler_.get(); }
  bool flush() override;
  void detachManager() override { manager_ = nullptr; }

  // Events of a closed or failed connection are ignored.
  void handle(int event) override;
  void onTimeout() override;
  void onConnected(const std::string& result) override;
  void onRead() override;
  void onWrite() override;

  // The connect time-out in ms (client side).
  int getConnectTimeout() const { return connectTimeout_; }
  // Bytes kept unread, and queued for output.
  size_t inputSize() const { return input_.size(); }
  size_t outputSize() const { return output_.size(); }

 protected:
  // A client connection whose connect the derived class starts with
  // beginConnect, so that a connect completing at once reaches its overrides.
  struct DeferConnect {};
  TcpConnection(const std::string& host, unsigned short port, unsigned int connId, int timeout,
                ClientHandler* handler, ManagerHandler* manager, DeferConnect);
  void beginConnect(const std::string& host);
  // Hands the unread input to the handler and consumes what it took.
  void deliverInput();
  // Reports the end once; false when it was reported before or failed.
  bool handleOnClose(int code, const char* reason);
  // A client's keep-alive tick: heartbeat while input arrives, close after
  // twice the period without it.
  void clientKeepaliveTick();
  void startConnect(const std::string& host);

  int side_;
  unsigned int peerIp_;
  unsigned short peerPort_;
  unsigned int localIp_ = 0;
  unsigned short localPort_ = 0;
  int keepalive_ = 0;
  unsigned int connId_;
  int status_;
  time_t lastRecv_ = 0;
  time_t lastSend_ = 0;
  uint64_t recvBytes_ = 0;
  uint64_t sendBytes_ = 0;
  uint64_t sentBytes_ = 0;
  int connectTimeout_ = DEFAULT_CONNECT_TIMEOUT;
  ManagerHandler* manager_;
  nub::RcVar<ClientHandler> handler_;
  nub::ByteBuffer input_;
  nub::ByteBuffer output_;
  mutable std::string desc_;
};

}  // namespace net
