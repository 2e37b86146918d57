// A plain, unconnected datagram socket on one io worker: sends to any
// address and hands every datagram with its sender to one listener. A send
// that would block turns the socket busy until the owner got its data out.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "base/deps/net/net_handler.h"
#include "base/deps/utils/nub_container.h"

namespace net {

class UdpSocket : public Socket, public nub::LockedRefCount {
 public:
  static const int RECV_BUFFER_SIZE = 1048576;
  static const unsigned int READ_SIZE = 2000;

  class Listener {
   public:
    virtual ~Listener() = default;
    // The sender's address and port are in network order, as the system's
    // address record holds them.
    virtual void onData(UdpSocket* socket, const char* data, unsigned int size, unsigned int ip,
                        unsigned short port) = 0;
    virtual void onWrite(UdpSocket* socket) = 0;
    virtual void onTimeout(UdpSocket* socket) = 0;
  };

  // Throws nub::Exception when the socket cannot be made.
  explicit UdpSocket(Listener* listener);
  ~UdpSocket() override;

  void handle(int event) override;
  void select(int remove, int add) override { Socket::select(remove, add); }
  void remove() override { Socket::remove(); }

  bool bind(const std::string& host, int port);
  bool bind(unsigned int ip, int port);
  // The length, 0 when it would block (the socket is busy now) or
  // 0xFFFFFFFF on an error. Host names are not resolved.
  virtual unsigned int send(const char* data, unsigned int size, const std::string& ip, unsigned short port);
  // port in host order.
  virtual unsigned int send(const char* data, unsigned int size, unsigned int ip, unsigned short port);
  void clearBusy();
  // ms below 1 turns the time-out off.
  void setRecvTimeout(int ms);
  void setBufferSize(int size);
  int getBufferSize();
  int getSocket() const { return SocketHelper::getSocket(); }
  unsigned int getLocalIp() const;
  unsigned short getLocalPort() const;
  std::string dump() const;

  bool busy() const { return busy_; }
  // The datagram being handed to the listener was longer than READ_SIZE and
  // arrives cut.
  bool truncated() const { return truncated_; }
  int recvTimeout() const { return recvTimeout_; }
  uint64_t sentBytes() const { return sentBytes_; }
  uint64_t recvBytes() const { return recvBytes_; }

  virtual void onTimeout();
  virtual void onRead();
  virtual void onWrite();

 private:
  Listener* listener_;
  bool busy_ = false;
  bool truncated_ = false;
  int recvTimeout_ = -1;
  // Milliseconds of the steady clock: a time-out of one second must not
  // fire on a datagram that came just before a wall-clock second began.
  int64_t lastRecvMs_;
  time_t lastSend_ = 0;
  uint64_t sentBytes_ = 0;
  uint64_t recvBytes_ = 0;
  mutable std::string desc_;
};

}  // namespace net
