// A qlink server for tests: one protocol client per accepted connection on
// the runtime's io workers. Each test scripts how it answers CONNECT, BIND,
// UNBIND, DISCONNECT and PULL, whether it answers PING, and what it sends on
// its own; every packet it reads is recorded with its decoded body.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/deps/qlink/qlink_client.h"

namespace qlinkpeer {

// One packet the server read.
struct Received {
  unsigned int connId = 0;
  int code = 0;
  unsigned long long sn = 0;
  std::string raw;                       // the whole packet
  std::shared_ptr<qlink::Message> body;  // null: no body, unknown code or undecodable
  std::string error;                     // why the body could not be decoded

  template <typename T>
  const T* as() const {
    return dynamic_cast<const T*>(body.get());
  }
};

// How one kind of request is answered.
struct Answer {
  enum Mode { kReply, kHold, kNever };
  Mode mode = kReply;
  uint8_t code = 0;
  std::string msg;
  std::string cid;
  std::string token;
  // PULL_ACK data; unset: the request's own data.
  std::optional<std::string> data;
  // How many times the answer goes out (2: a duplicate answer).
  int times = 1;
  // CONNECT: "-<connection id>" ends the answered cid and token, so that
  // every connection has its own.
  bool perConnection = false;
};

// A connection as the relay knows it: the cid it connected with (else the
// one it was given), its uid (the bound one once it binds), its token.
struct Peer {
  unsigned int connId = 0;
  std::string cid;
  std::string uid;
  std::string token;
};

// Outcome of a PULL the server sent.
struct PullResult {
  int status = 0;
  qlink::PullAck answer;
};

struct Disconnected {
  unsigned int connId = 0;
  int code = 0;
  std::string reason;
};

class TestQlinkServer : public qlink::QlinkServer {
 public:
  TestQlinkServer();
  ~TestQlinkServer() override;

  // Listens on 127.0.0.1 at a port the system picks; the port, 0 on failure.
  // After Stop it listens again on the port it had. Start and Stop run on
  // the same thread (the listener table is the calling thread's).
  unsigned short Start();
  // Closes the listener and every open connection and waits until they
  // are gone; the next Start takes the same port.
  void Stop();
  unsigned short port() const;

  void SetAnswer(qlink::CMD_CODE request, const Answer& answer);
  // PULLs for which f gives an answer get that one instead of the PULL
  // answer; f runs on the connection's io worker. Null removes it.
  typedef std::function<std::optional<Answer>(const qlink::Pull&)> PullAnswerer;
  void SetPullAnswerer(PullAnswerer f);
  // false: PINGs are recorded and left unanswered (a silent server).
  void SetAnswerPing(bool answer);
  // Sends every held answer now, once the requests recorded so far have
  // been handled (a request is recorded before it is handled, and held
  // then); false when one is still being handled at the deadline or a
  // connection is gone.
  bool ReleaseHeld();

  // Commands on a connection (default: the newest), run on its io worker;
  // false when it is gone.
  bool SendPing(unsigned long long sn, unsigned int connId = 0);
  bool SendPush(const qlink::Push& push, unsigned long long sn, unsigned int connId = 0);
  bool SendPacket(qlink::CMD_CODE code, unsigned long long sn, const qlink::Message* msg, unsigned int connId = 0);
  // The server's own PULL through the protocol client; its outcome lands in
  // pullResults().
  bool SendPull(const qlink::Pull& pull, int timeoutMs, unsigned int connId = 0);
  bool SendRaw(const std::string& bytes, unsigned int connId = 0);
  bool CloseConnection(unsigned int connId = 0);

  std::vector<Received> received();
  std::vector<Received> received(int code);
  std::vector<unsigned int> connections();
  std::vector<Disconnected> disconnects();
  std::vector<PullResult> pullResults();
  // Polls up to a generous limit.
  bool WaitReceived(int code, size_t count = 1);
  bool WaitConnections(size_t count = 1);
  bool WaitDisconnects(size_t count = 1);
  bool WaitPullResults(size_t count = 1);

  // The answer of a routed PULL to the server: these route reply bytes.
  // Unset: code 0, "sccess" and the request's data.
  void SetRouteReply(const std::string& bytes);
  // How long a relayed PULL waits for its callee.
  void SetRelayTimeout(int ms);
  // Route reply bytes (little-endian code, message, data).
  static std::string RouteReply(int32_t code, const std::string& message, const std::string& data);
  std::vector<Peer> peers();
  bool WaitPeers(size_t count);

  // Runs f on the io worker of the connection id and waits until it ran.
  static bool OnWorker(unsigned int key, const std::function<void()>& f);

  // qlink::QlinkServer
  net::ClientHandler* getClientHandler() override;
  void onListened(net::Listener* listener) override;
  void onClose(net::Listener* listener) override;
  void onError(net::Listener* listener, int code, const char* reason) override;
  void onConnected(qlink::QlinkClient* client) override;
  void onDisconnected(qlink::QlinkClient* client, int code, const char* reason) override;
  using qlink::QlinkServer::onDisconnected;

  // Called by the connections on their io threads: record() as a packet
  // arrives, handled() once the server has handled it.
  void record(unsigned int connId, const qlink::QlinkPacket& packet);
  void handled();
  bool answersPing();
  void onRequest(qlink::Qlink* link, qlink::CMD_CODE code, unsigned long long sn, const qlink::Message& msg);
  void addPullResult(int status, const qlink::PullAck& answer);
  void onRoute(qlink::Qlink* link, qlink::CMD_CODE code, unsigned long long sn, const std::string& traceId,
               const std::string& data);
  // Runs f with the connection's client on its io worker, without waiting.
  static void Relay(unsigned int connId, const std::function<void(qlink::QlinkClient*)>& f);

 private:
  struct Held {
    unsigned int connId;
    qlink::CMD_CODE code;
    unsigned long long sn;
    std::shared_ptr<qlink::Message> msg;
    int times;
  };
  unsigned int pick(unsigned int connId);
  bool onConnection(unsigned int connId, const std::function<void(qlink::QlinkClient*)>& f);

  mutable std::mutex m_;
  unsigned short listenPort_ = 0;
  unsigned short listenKey_ = 0;    // the port the listener was asked for
  unsigned short stoppedPort_ = 0;  // the port a Start after Stop takes
  bool listening_ = false;
  bool listenFailed_ = false;
  bool answerPing_ = true;
  std::map<int, Answer> answers_;
  PullAnswerer pullAnswerer_;
  std::vector<Held> held_;
  std::vector<Received> received_;
  int handling_ = 0;  // packets recorded and not yet handled
  std::vector<unsigned int> connections_;
  std::vector<Disconnected> disconnects_;
  std::vector<PullResult> pulls_;
  std::vector<Peer> peers_;
  std::optional<std::string> routeReply_;
  int relayTimeoutMs_ = 30000;
};

}  // namespace qlinkpeer
