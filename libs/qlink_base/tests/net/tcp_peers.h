// Peers of the TCP tests, built on the library's own server: a recording
// client handler (echoing on the accepted side), a server handler that
// hands it out, and a way to run code on an io worker.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/deps/net/net_framework.h"
#include "base/deps/net/net_handler.h"
#include "base/deps/net/net_manager.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/net/net_selector.h"
#include "base/deps/net/net_tcp_connection.h"
#include "base/deps/net/net_tcp_server.h"
#include "testsupport/wait.h"

namespace tcppeer {

inline int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

inline void RunFunction(const std::function<void()>& f, int&) { f(); }

// Raises the soft descriptor limit to at least want; false when the hard
// limit does not allow it.
inline bool AllowDescriptors(rlim_t want) {
  struct rlimit lim;
  if (::getrlimit(RLIMIT_NOFILE, &lim) != 0) return false;
  if (lim.rlim_cur >= want) return true;
  if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < want) return false;
  lim.rlim_cur = want;
  return ::setrlimit(RLIMIT_NOFILE, &lim) == 0;
}

// Runs f on the io worker that key selects and waits until it ran.
inline bool OnWorker(unsigned int key, const std::function<void()>& f) {
  int unused = 0;
  return net::Scheduler::instance().schedule(key, &RunFunction, f, unused, "test");
}

namespace detail {
inline int& SleepRound() {
  static int round = 0;
  return round;
}
// 100 ms steps at first, longer ones while the machine is slow.
inline void GrowingSleep(int ms) {
  const int round = SleepRound()++;
  std::this_thread::sleep_for(std::chrono::milliseconds(ms * (1 + round / 5) * testsupport::SlowBuildFactor()));
}
}  // namespace detail

// Stops the io workers and waits until the library's threads ended, so none
// outlives the process's static objects; patient on a busy machine.
inline void StopWorkers() {
  net::Framework::stop();
  detail::SleepRound() = 0;
  nub::Thread::waitForAllQuit(&detail::GrowingSleep);
}

// A task that holds its worker until released.
struct Latch {
  std::atomic<bool> entered{false};
  std::atomic<bool> release{false};
};
inline void Hold(const Latch* const& latch) {
  Latch* l = const_cast<Latch*>(latch);
  l->entered = true;
  while (!l->release) std::this_thread::yield();
}
inline bool HoldWorker(unsigned int key, Latch* latch) {
  const Latch* l = latch;
  return net::Scheduler::instance().schedule(key, &Hold, l, "latch") &&
         testsupport::WaitFor([latch] { return latch->entered.load(); });
}

struct DataCall {
  std::string data;
  bool terminated = false;
};

struct CloseEvent {
  int code = 0;
  std::string reason;
  int64_t atMs = 0;
};

struct ConnectedEvent {
  unsigned int id = 0;
  std::string dump;
  uint64_t sentAtConnect = 0;
  size_t queuedAtConnect = 0;
  bool armed = false;
  int64_t atMs = 0;
};

// Records every call; the data policy says how many bytes onData consumes
// (default: all; echo sends them back first).
class Recorder : public net::ClientHandler {
 public:
  typedef std::function<int(net::Connection*, const char*, unsigned int)> Policy;

  explicit Recorder(bool echo = false) : echo_(echo) {}

  int onData(net::Connection* c, const char* data, unsigned int size) override {
    {
      std::lock_guard<std::mutex> lock(m_);
      // Large offers are kept by size only.
      calls_.push_back({size <= 65536 ? std::string(data, size) : std::string(), data[size] == '\0'});
      if (size > maxOffered_) maxOffered_ = size;
    }
    if (policy_) {
      const int used = policy_(c, data, size);
      std::lock_guard<std::mutex> lock(m_);
      if (used > 0) received_.append(data, std::min<unsigned int>(size, static_cast<unsigned int>(used)));
      return used;
    }
    if (echo_ && size > 0) c->send(data, size);
    std::lock_guard<std::mutex> lock(m_);
    received_.append(data, size);
    return static_cast<int>(size);
  }
  void onClose(net::Connection*, int code, const char* reason) override {
    std::lock_guard<std::mutex> lock(m_);
    closes_.push_back({code, reason ? reason : "", NowMs()});
  }
  void onConnected(net::Connection* c) override {
    ConnectedEvent e;
    e.id = c->getConnId();
    e.dump = c->dump();
    e.sentAtConnect = c->getSentBytes();
    net::TcpConnection* tcp = dynamic_cast<net::TcpConnection*>(c);
    if (tcp) {
      e.queuedAtConnect = tcp->outputSize();
      e.armed = static_cast<net::Handler*>(tcp)->armed();
    }
    e.atMs = NowMs();
    // The hook runs before the event is seen, so a test that waits for the
    // event also sees what the hook did.
    if (onConnectedHook) onConnectedHook(c);
    std::lock_guard<std::mutex> lock(m_);
    connected_.push_back(e);
  }
  void onHeartbeat(net::Connection* c) override {
    {
      std::lock_guard<std::mutex> lock(m_);
      heartbeats_.push_back(NowMs());
    }
    if (onHeartbeatHook) onHeartbeatHook(c);
  }

  void setPolicy(Policy p) { policy_ = std::move(p); }
  std::function<void(net::Connection*)> onConnectedHook;
  std::function<void(net::Connection*)> onHeartbeatHook;

  std::vector<DataCall> calls() {
    std::lock_guard<std::mutex> lock(m_);
    return calls_;
  }
  std::vector<CloseEvent> closes() {
    std::lock_guard<std::mutex> lock(m_);
    return closes_;
  }
  std::vector<ConnectedEvent> connected() {
    std::lock_guard<std::mutex> lock(m_);
    return connected_;
  }
  std::vector<int64_t> heartbeats() {
    std::lock_guard<std::mutex> lock(m_);
    return heartbeats_;
  }
  std::string received() {
    std::lock_guard<std::mutex> lock(m_);
    return received_;
  }
  size_t receivedSize() {
    std::lock_guard<std::mutex> lock(m_);
    return received_.size();
  }
  unsigned int maxOffered() {
    std::lock_guard<std::mutex> lock(m_);
    return maxOffered_;
  }

  bool WaitConnected(size_t n = 1) {
    return testsupport::WaitFor([&] { return connected().size() >= n; });
  }
  bool WaitClosed(size_t n = 1) {
    return testsupport::WaitFor([&] { return closes().size() >= n; });
  }
  unsigned int firstId() {
    auto c = connected();
    return c.empty() ? 0 : c.front().id;
  }

 private:
  bool echo_;
  Policy policy_;
  std::mutex m_;
  std::vector<DataCall> calls_;
  std::vector<CloseEvent> closes_;
  std::vector<ConnectedEvent> connected_;
  std::vector<int64_t> heartbeats_;
  std::string received_;
  unsigned int maxOffered_ = 0;
};

// Hands out one client handler (an echoing recorder unless given) to every
// accepted connection, and records the listener's events.
class Server : public net::ServerHandler {
 public:
  explicit Server(net::ClientHandler* client = nullptr) : client_(client ? client : new Recorder(true)) {}

  void onClose(net::Listener*) override { ++closed; }
  void onListened(net::Listener* l) override {
    listener = l;
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(l->getSocket(), reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  void onError(net::Listener*, int code, const char* reason) override {
    std::lock_guard<std::mutex> lock(m_);
    errors.push_back(std::to_string(code) + " " + (reason ? reason : ""));
  }
  net::ClientHandler* getClientHandler() override {
    std::lock_guard<std::mutex> lock(m_);
    rounds.push_back(net::Selector::me()->rounds());
    return client_.get();
  }

  Recorder* recorder() { return dynamic_cast<Recorder*>(client_.get()); }
  std::vector<std::string> errorList() {
    std::lock_guard<std::mutex> lock(m_);
    return errors;
  }
  std::vector<uint64_t> roundList() {
    std::lock_guard<std::mutex> lock(m_);
    return rounds;
  }
  bool WaitListening() {
    return testsupport::WaitFor([&] { return port.load() != 0; });
  }

  std::atomic<unsigned short> port{0};
  std::atomic<int> closed{0};
  // The last listener that listened; touch it only on its worker.
  std::atomic<net::Listener*> listener{nullptr};

 private:
  nub::RcVar<net::ClientHandler> client_;
  std::mutex m_;
  std::vector<std::string> errors;
  std::vector<uint64_t> rounds;
};

// Starts a server on a port the system chooses; 0 when it did not listen.
inline unsigned short Listen(Server* server, int timeout = 0) {
  if (!net::Framework::createTcpServer(server, 0, timeout)) return 0;
  return server->WaitListening() ? server->port.load() : 0;
}

}  // namespace tcppeer
