// TLS over a client TCP connection: the library's own TLS client session
// between the socket and the connection's buffers. The handler sees
// plaintext, and onConnected only once the handshake is done.
#pragma once

#include <cstdint>
#include <string>

#include "base/deps/net/net_tcp_client.h"
#include "base/deps/net/net_tcp_connection.h"

struct ssl_ctx_st;
struct ssl_st;

namespace net {

class TcpSslConnection : public TcpConnection {
 public:
  TcpSslConnection(const std::string& host, unsigned short port, unsigned int connId, int timeout,
                   ClientHandler* handler, ManagerHandler* manager);
  ~TcpSslConnection() override;

  unsigned int send(const char* data, unsigned int size) override;
  unsigned int send(const std::string& data) override { return TcpConnection::send(data); }
  bool flush() override;
  void onConnected(const std::string& result) override;
  void onRead() override;
  void onWrite() override;

  bool handshakeDone() const { return handshakeDone_; }
  // Receive passes made by onRead, and handshake steps run: for tests that
  // check the worker does not spin.
  uint64_t readPasses() const { return readPasses_; }
  uint64_t handshakeSteps() const { return handshakeSteps_; }

  // The CA file every later connection verifies its server against (PEM);
  // the server must also carry the connect host as its name.
  static void setCaFile(const std::string& path);
  static std::string caFile();

 protected:
  bool ssl_new();
  void ssl_handshake();
  int ssl_read(char* data, int size);
  int ssl_pending();
  int ssl_send(const char* data, int size);
  void ssl_free();

  bool handshakeDone_ = false;
  ssl_ctx_st* ctx_ = nullptr;
  ssl_st* ssl_ = nullptr;
  std::string host_;
  uint64_t readPasses_ = 0;
  uint64_t handshakeSteps_ = 0;
};

class TcpSslClient : public TcpSslConnection {
 public:
  TcpSslClient(const std::string& host, unsigned short port, unsigned int connId, int timeout,
               ClientHandler* handler, ManagerHandler* manager)
      : TcpSslConnection(host, port, connId, timeout, handler, manager) {}

  // As TcpClient::create and destory, with a key counter of its own.
  static bool create(const std::string& host, unsigned short port, ClientHandler* handler, int timeout,
                     unsigned int key);
  static bool destory(unsigned int connId);

  void onHeartbeat();
  // The connect time-out bounds the handshake too; afterwards the keep-alive
  // check of a plain client.
  void onTimeout() override;

 private:
  static void doCreate(const nub::RcVar<ClientContext>& context);
};

}  // namespace net
