// The table of the connections living on one io thread, and the connection
// ids it hands out: every id made on io worker i is congruent to i - 1
// modulo the number of io workers, so tasks addressed by it come back here.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/deps/net/net_future.h"
#include "base/deps/net/net_handler.h"
#include "base/deps/utils/nub_container.h"

namespace net {

class IConnManager;

class IConnection : public nub::LockedRefCount {
 public:
  ~IConnection() override = default;
  virtual std::string dump() const = 0;
  virtual int getSocket() = 0;
  virtual int clientId() { return getSocket(); }
  virtual unsigned int getConnId() const = 0;
  // 0 TCP, 1 UDP.
  virtual int type() const = 0;
  // 1 opened by this side, 0 accepted.
  virtual int side() const = 0;
  // 0 connecting, 1 connected, 2 closed, 3 failed.
  virtual int status() const = 0;
  virtual unsigned short getPeerPort() const = 0;
  virtual unsigned int getPeerIp() const = 0;
  virtual unsigned short getLocalPort() const = 0;
  virtual unsigned int getLocalIp() const = 0;
  virtual uint64_t getRecvBytes() const = 0;
  virtual uint64_t getSendBytes() const = 0;
  virtual uint64_t getSentBytes() const = 0;
  virtual void close() = 0;
  virtual void close(int code, const char* reason) = 0;
  virtual unsigned int send(const char* data, unsigned int size) = 0;
  virtual unsigned int send(const std::string& data) {
    return send(data.data(), static_cast<unsigned int>(data.size()));
  }
  virtual void setBufferSize(int send, int recv) = 0;
  virtual int getKeepaliveTimeout() = 0;
  virtual void setKeepaliveTimeout(int ms) = 0;
  virtual ClientHandler* getHandler() = 0;
  virtual bool flush() = 0;
};

// A connection with its table of pending requests, keyed by the request's
// sequence number as decimal text.
class Connection : public IConnection {
 public:
  // Fails every pending request with -2 "connection closed".
  ~Connection() override;
  static std::string keyOf(uint64_t sn);
  // Replaces an entry with the same key.
  void push(uint64_t sn, const nub::RcVar<IFuture>& future);
  void push(const std::string& key, const nub::RcVar<IFuture>& future);
  // Moves the entry into out and erases it; false when there is none.
  bool pop(uint64_t sn, nub::RcVar<IFuture>& out);
  bool pop(const std::string& key, nub::RcVar<IFuture>& out);
  bool erase(const std::string& key);
  size_t pendingCount() const { return pending_.size(); }
  // Fails and removes every pending request.
  void clear();
  // Its manager is going: the connection no longer calls it.
  virtual void detachManager() {}

 private:
  std::map<std::string, nub::RcVar<IFuture>> pending_;
};

// Holds a reference without ever destroying the object: used while the
// object is under construction, when nobody else holds it yet.
struct ConstructionGuard {
  explicit ConstructionGuard(nub::LockedRefCount* o) : object(o) { object->incRef(); }
  ~ConstructionGuard() { object->decRef(); }
  nub::LockedRefCount* object;
};

class Manager : public ManagerHandler {
 public:
  // Number of io workers; set by the scheduler's start.
  static uint32_t _step;

  // The calling thread's manager, seeded with index mod _step on the
  // thread's first call, deleted when the thread ends.
  static Manager* get(unsigned int index);

  explicit Manager(unsigned int seed) : next_(seed) {}
  // A connection someone else still holds no longer reports to it.
  ~Manager() override;

  unsigned int getConnectionId();
  bool addConnection(Connection* connection);
  void removeConnection(unsigned int id);
  // No reference is taken; null when unknown.
  Connection* getConnection(unsigned int id);

  // Tells the connection's owner, then drops the entry.
  void onClose(Connection* connection, int code, const char* reason) override;
  void onConnected(Connection*) override {}
  std::string dump(const std::string&) { return std::string(); }

  // Client connection to host:port; its id, or 0 (the handler heard of a
  // set-up failure through onClose).
  unsigned int createTcpClient(const std::string& host, unsigned short port, int timeout, ClientHandler* handler);
  // The same over TLS.
  unsigned int createTcpSslClient(const std::string& host, unsigned short port, int timeout, ClientHandler* handler);
  // Adopts an accepted socket; its id, or 0 (the descriptor is closed).
  unsigned int createTcpConnection(int fd, unsigned int peerIp, unsigned short peerPort, int timeout,
                                   ClientHandler* handler);
  // Enters a client connection just made; its id, or 0 (a set-up failure
  // reached the handler's onClose).
  unsigned int enterClient(Connection* c, const std::string& host, unsigned short port, ClientHandler* handler);
  // UDP client from localHost:localPort (empty, 0: any) to the peer; its
  // id, or 0 (a set-up failure reached the handler's onClose).
  unsigned int createUdpClient(const std::string& localHost, unsigned short localPort, const std::string& peerHost,
                               unsigned short peerPort, ClientHandler* handler);
  // Adopts the socket a UDP listener made for a new peer and delivers the
  // peer's first datagram; its id, or 0.
  unsigned int createUdpConnection(int fd, unsigned int peerIp, unsigned short peerPort, int timeout,
                                   const std::string& firstData, ClientHandler* handler, IConnManager* peers);

 private:
  uint32_t next_;
  std::map<uint32_t, nub::RcVar<Connection>> connections_;
};

}  // namespace net
