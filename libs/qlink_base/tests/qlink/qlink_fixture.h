// A qlink client against the test qlink server over loopback: two io
// workers, recorded listener and handler events, and request callbacks that
// count their calls.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../net/tcp_peers.h"
#include "../utils/log_capture.h"
#include "base/deps/net/net_framework.h"
#include "base/deps/qlink/qlink_client.h"
#include "qlink_peer/test_qlink_server.h"
#include "testsupport/wait.h"

namespace qlinktest {

inline bool Logged(int level, const std::string& text) {
  for (const auto& l : Captured())
    if (l.level == level && l.text == text) return true;
  return false;
}

inline int CountLogged(int level, const std::string& text) {
  int n = 0;
  for (const auto& l : Captured())
    if (l.level == level && l.text == text) ++n;
  return n;
}

inline bool LoggedPrefix(int level, const std::string& prefix, const std::string& suffix = std::string()) {
  for (const auto& l : Captured()) {
    if (l.level != level || l.text.rfind(prefix, 0) != 0) continue;
    if (suffix.empty() ||
        (l.text.size() >= prefix.size() + suffix.size() &&
         l.text.compare(l.text.size() - suffix.size(), suffix.size(), suffix) == 0))
      return true;
  }
  return false;
}

// What a client's listener and accepted handler saw.
struct ClientEvents : public qlink::QlinkClient::Listener {
  struct Request {
    int code;
    unsigned long long sn;
    std::string topic;
    std::string data;
  };
  void onConnected(qlink::QlinkClient* client) override {
    std::lock_guard<std::mutex> lock(m);
    connected.push_back({client->connection()->getConnId(), client->connection()->dump()});
  }
  void onDisconnected(qlink::QlinkClient*, int code, const char* reason) override {
    std::lock_guard<std::mutex> lock(m);
    disconnected.push_back({code, reason ? reason : ""});
  }
  void add(const Request& r) {
    std::lock_guard<std::mutex> lock(m);
    requests.push_back(r);
  }
  std::vector<Request> requestList() {
    std::lock_guard<std::mutex> lock(m);
    return requests;
  }
  std::vector<std::pair<int, std::string>> disconnectList() {
    std::lock_guard<std::mutex> lock(m);
    return disconnected;
  }
  size_t connectedCount() {
    std::lock_guard<std::mutex> lock(m);
    return connected.size();
  }

  std::mutex m;
  std::vector<std::pair<unsigned int, std::string>> connected;
  std::vector<std::pair<int, std::string>> disconnected;
  std::vector<Request> requests;
};

// Forwards requests to the events; owned by the client that accepted it.
class RecordingHandler : public qlink::Qlink::Handler {
 public:
  explicit RecordingHandler(ClientEvents* events) : events_(events) {}
  void onPull(qlink::Qlink*, unsigned long long sn, const qlink::Pull& m) override {
    events_->add({qlink::PULL, sn, m.topic, m.data});
  }
  void onPush(qlink::Qlink*, unsigned long long sn, const qlink::Push& m) override {
    events_->add({qlink::PUSH, sn, m.topic, m.data});
  }
  void onBind(qlink::Qlink*, unsigned long long sn, const qlink::Bind& m) override {
    events_->add({qlink::BIND, sn, "", m.uid});
  }
  void onUnbind(qlink::Qlink*, unsigned long long sn, const qlink::Unbind& m) override {
    events_->add({qlink::UNBIND, sn, "", m.uid});
  }
  void onConnect(qlink::Qlink*, unsigned long long sn, const qlink::Connect& m) override {
    events_->add({qlink::CONNECT, sn, "", m.mid});
  }
  void onDisconnect(qlink::Qlink*, unsigned long long sn, const qlink::Disconnect& m) override {
    events_->add({qlink::DISCONNECT, sn, "", m.mid});
  }

 private:
  ClientEvents* events_;
};

// Every call of a request callback, through the context pointer.
template <typename Answer>
struct Calls {
  struct Call {
    int status;
    Answer answer;
  };
  template <typename Request>
  static void OnAnswer(int status, void* const& context, const Request&, const Answer& answer) {
    static_cast<Calls*>(context)->add(status, answer);
  }
  static void OnAnswerById(int status, void* const& context, const Answer& answer) {
    static_cast<Calls*>(context)->add(status, answer);
  }
  void add(int status, const Answer& answer) {
    std::lock_guard<std::mutex> lock(m);
    calls.push_back({status, answer});
  }
  std::vector<Call> list() {
    std::lock_guard<std::mutex> lock(m);
    return calls;
  }
  size_t size() { return list().size(); }
  bool Wait(size_t n = 1) {
    return testsupport::WaitFor([&] { return size() >= n; });
  }
  std::mutex m;
  std::vector<Call> calls;
};

// One client connection to the test server.
struct Session {
  ClientEvents events;
  nub::RcVar<qlink::QlinkClient> client;
  unsigned int id = 0;
};

class QlinkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLogCallback(CaptureA, "");
    net::Framework::start(2);
    server_ = new qlinkpeer::TestQlinkServer();
    port_ = server_->Start();
    ASSERT_NE(port_, 0);
  }
  void TearDown() override {
    latch_.release = true;
    tcppeer::StopWorkers();
    nub::Log::setLogCallback(nullptr, "");
  }

  // Opens a client connection (plain TCP unless tls) and waits until both
  // ends have it.
  Session* Open(bool acceptHandler = true, bool tls = false, unsigned short port = 0) {
    sessions_.emplace_back(new Session());
    Session* s = sessions_.back().get();
    s->client = new qlink::QlinkClient(&s->events);
    const size_t before = server_->connections().size();
    const unsigned short to = port ? port : port_;
    const bool started = tls ? net::Framework::createTcpSslClient(s->client.get(), "127.0.0.1", to, 10000, 1)
                             : net::Framework::createTcpClient(s->client.get(), "127.0.0.1", to, 10000, 1);
    EXPECT_TRUE(started);
    EXPECT_TRUE(testsupport::WaitFor([&] { return s->events.connectedCount() == 1; }));
    EXPECT_TRUE(server_->WaitConnections(before + 1));
    if (s->events.connectedCount() == 0) return s;
    s->id = s->events.connected[0].first;
    if (acceptHandler) OnClient(s, [s] { s->client->accept(new RecordingHandler(&s->events), nullptr); });
    return s;
  }

  // Runs f on the io worker of the session's connection.
  void OnClient(Session* s, const std::function<void()>& f) {
    ASSERT_TRUE(qlinkpeer::TestQlinkServer::OnWorker(s->id, f));
  }

  bool WaitRequests(Session* s, size_t n) {
    return testsupport::WaitFor([&] { return s->events.requestList().size() >= n; });
  }
  bool WaitDisconnected(Session* s) {
    return testsupport::WaitFor([&] { return !s->events.disconnectList().empty(); });
  }

  nub::RcVar<qlinkpeer::TestQlinkServer> server_;
  unsigned short port_ = 0;
  std::vector<std::unique_ptr<Session>> sessions_;
  tcppeer::Latch latch_;
};

}  // namespace qlinktest
