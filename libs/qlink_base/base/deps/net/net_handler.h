// Event handlers of the io loop, sockets registered with the thread's
// selector, one-shot timers and the callback interfaces of connections and
// listeners.
#pragma once

#include <cstdio>
#include <exception>
#include <list>
#include <set>
#include <string>

#include "base/deps/net/net_socket_helper.h"
#include "base/deps/net/net_timer.h"
#include "base/deps/utils/nub_container.h"

namespace net {

// Event codes handed to handle().
enum {
  EVENT_ROUND_END = 0,
  EVENT_READ = 1,
  EVENT_WRITE = 2,
  EVENT_TIMEOUT = 8,
};

// Interest bits of a socket.
enum { SEL_READ = 1, SEL_WRITE = 2 };

class Handler {
 public:
  Handler() = default;
  virtual void handle(int event) = 0;
  // Cancels the time-out and marks the address removed for the rest of the
  // round in the calling thread's selector.
  virtual ~Handler();
  Handler(const Handler&) = delete;
  Handler& operator=(const Handler&) = delete;

  bool armed() const { return armed_; }

 private:
  friend class Countdown;
  std::list<Countdown::Timeout>::iterator timeout_;
  bool armed_ = false;
};

class Socket : public Handler, public SocketHelper {
 public:
  Socket() = default;
  ~Socket() override;
  // Changes the registered interest bits; throws without a descriptor.
  virtual void select(int remove, int add);
  virtual void remove();
};

// The socket of a connection: until it is connected its events complete the
// connect; then they are reads, writes and time-outs.
class ClientSocket : public Socket {
 public:
  // Add-flag of select(): wait for the connect to complete.
  enum { SEL_CONNECT = 128 };

  void handle(int event) override;
  void select(int remove, int add) override;
  void remove() override { Socket::remove(); }

  virtual void onRead() = 0;
  virtual void onWrite() = 0;
  virtual void onTimeout() {}
  virtual void onConnected(const std::string&) {}
};

// Arms or cancels a handler's time-out on the calling thread's selector.
void arm_timeout(Handler* handler, int ms);

// The handlers of the calling thread that own themselves (periodic timers,
// which delete themselves when they stop): those still alive when the
// thread ends, and so never run again, are deleted with it.
class ThreadHandlers {
 public:
  static void adopt(Handler* handler);
  // Called by the handler's destructor.
  static void release(Handler* handler);
  ~ThreadHandlers();

 private:
  std::set<Handler*> handlers_;
};

// One-shot timer calling a member of its owner.
template <typename T>
class SimpleTimer : private Handler {
 public:
  typedef void (T::*Callback)();
  SimpleTimer(T* owner, Callback callback) : owner_(owner), callback_(callback) {}
  void handle(int) override {
    if (!owner_) return;
    try {
      (owner_->*callback_)();
    } catch (const std::exception& e) {
      std::fprintf(stdout, "%s\n", e.what());
      std::fflush(stdout);
    }
  }
  virtual void start(int ms) { arm_timeout(this, ms); }
  virtual void stop() { arm_timeout(this, -1); }
  const Handler* handler() const { return this; }

 private:
  T* owner_;
  Callback callback_;
};

class Connection;
class Listener;

class InputHandler {
 public:
  virtual ~InputHandler() = default;
  // Bytes consumed.
  virtual int onData(Connection* connection, const char* data, unsigned int size) = 0;
};

class OutputHandler {
 public:
  virtual ~OutputHandler() = default;
  virtual void onWrite(Connection*) {}
  virtual void onHeartbeat(Connection* connection) = 0;
};

class ManagerHandler {
 public:
  virtual ~ManagerHandler() = default;
  virtual void onClose(Connection* connection, int code, const char* reason) = 0;
  virtual void onConnected(Connection* connection) = 0;
};

class ClientHandler : public InputHandler, public OutputHandler, public ManagerHandler, public nub::LockedRefCount {
 public:
  ~ClientHandler() override = default;
};

class ListenHandler {
 public:
  virtual ~ListenHandler() = default;
  virtual void onClose(Listener* listener) = 0;
  virtual void onListened(Listener* listener) = 0;
  virtual void onError(Listener* listener, int code, const char* reason) = 0;
};

class ServerHandler : public ListenHandler, public nub::LockedRefCount {
 public:
  ~ServerHandler() override = default;
  // Handler of the connections accepted by the listener.
  virtual ClientHandler* getClientHandler() = 0;
};

}  // namespace net
