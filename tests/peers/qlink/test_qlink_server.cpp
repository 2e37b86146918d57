#include "qlink_peer/test_qlink_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <exception>

#include "base/deps/net/net_manager.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/net/net_tcp_server.h"
#include "testsupport/wait.h"

namespace qlinkpeer {

namespace {

template <typename T>
std::shared_ptr<qlink::Message> decodeAs(const qlink::QlinkPacket& packet) {
  auto msg = std::make_shared<T>();
  nub::Unpack up(packet.payload(), packet.payload_size());
  msg->deserialize(up);
  return msg;
}

std::shared_ptr<qlink::Message> decodeBody(const qlink::QlinkPacket& packet) {
  switch (packet.code()) {
    case qlink::CONNECT: return decodeAs<qlink::Connect>(packet);
    case qlink::CONNECT_ACK: return decodeAs<qlink::ConnectAck>(packet);
    case qlink::DISCONNECT: return decodeAs<qlink::Disconnect>(packet);
    case qlink::DISCONNECT_ACK: return decodeAs<qlink::DisconnectAck>(packet);
    case qlink::SET_PARAM: return decodeAs<qlink::SetParam>(packet);
    case qlink::SET_PARAM_ACK: return decodeAs<qlink::SetParamAck>(packet);
    case qlink::BIND: return decodeAs<qlink::Bind>(packet);
    case qlink::BIND_ACK: return decodeAs<qlink::BindAck>(packet);
    case qlink::UNBIND: return decodeAs<qlink::Unbind>(packet);
    case qlink::UNBIND_ACK: return decodeAs<qlink::UnbindAck>(packet);
    case qlink::PUSH: return decodeAs<qlink::Push>(packet);
    case qlink::PULL: return decodeAs<qlink::Pull>(packet);
    case qlink::PULL_ACK: return decodeAs<qlink::PullAck>(packet);
    default: return nullptr;
  }
}

void runFunction(const std::function<void()>& f, int&) { f(); }
void runRelay(const std::function<void()>& f) { f(); }

const char kRouteTopic[] = "route/data";

// The route request as the relay reads it, little-endian.
struct RouteRequest {
  uint8_t platform = 0;
  uint32_t type = 0;
  std::string method;
  std::string target;
  std::string data;
};

bool decodeRouteRequest(const std::string& bytes, RouteRequest& out) {
  try {
    nub::Unpack up(bytes.data(), bytes.size(), nub::ORDER_LITTLE);
    out.platform = up.pop_uint8();
    out.type = up.pop_uint32();
    out.method = up.pop_varstr();
    out.target = up.pop_varstr();
    out.data = up.pop_varstr();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A relayed PULL waiting for its callee's answer.
struct RelayCall {
  unsigned int callerId;
  unsigned long long callerSn;
};

void onRelayAnswer(int status, void* const& context, const qlink::Pull&, const qlink::PullAck& answer) {
  std::unique_ptr<RelayCall> call(static_cast<RelayCall*>(context));
  if (status != 0) return;  // the caller sees its own time-out
  const unsigned long long sn = call->callerSn;
  const qlink::PullAck copy = answer;
  TestQlinkServer::Relay(call->callerId, [sn, copy](qlink::QlinkClient* c) { c->reply(qlink::PULL_ACK, sn, copy); });
}

void onServerPull(int status, void* const& context, const qlink::Pull&, const qlink::PullAck& answer) {
  static_cast<TestQlinkServer*>(context)->addPullResult(status, answer);
}

// The server's side of one connection: records each packet before the
// protocol client handles it, and leaves PINGs alone when told to.
class ServerConnection : public qlink::QlinkClient {
 public:
  explicit ServerConnection(TestQlinkServer* server) : qlink::QlinkClient(server), server_(server) {}

 protected:
  void dispatch(const qlink::QlinkPacket& packet) override {
    server_->record(connection() ? connection()->getConnId() : 0, packet);
    struct Handled {
      TestQlinkServer* server;
      ~Handled() { server->handled(); }
    } handled{server_};
    if (packet.code() == qlink::PING && !server_->answersPing()) return;
    qlink::QlinkClient::dispatch(packet);
  }

 private:
  TestQlinkServer* server_;
};

// Requests reach the server; owned (and deleted) by the connection's client.
class RequestHandler : public qlink::Qlink::Handler {
 public:
  explicit RequestHandler(TestQlinkServer* server) : server_(server) {}
  void onPull(qlink::Qlink* q, unsigned long long sn, const qlink::Pull& m) override {
    if (m.topic == kRouteTopic) {
      server_->onRoute(q, qlink::PULL, sn, m.traceId, m.data);
    } else {
      server_->onRequest(q, qlink::PULL, sn, m);
    }
  }
  void onPush(qlink::Qlink* q, unsigned long long sn, const qlink::Push& m) override {
    if (m.topic == kRouteTopic) server_->onRoute(q, qlink::PUSH, sn, m.traceId, m.data);
  }
  void onBind(qlink::Qlink* q, unsigned long long sn, const qlink::Bind& m) override {
    server_->onRequest(q, qlink::BIND, sn, m);
  }
  void onUnbind(qlink::Qlink* q, unsigned long long sn, const qlink::Unbind& m) override {
    server_->onRequest(q, qlink::UNBIND, sn, m);
  }
  void onConnect(qlink::Qlink* q, unsigned long long sn, const qlink::Connect& m) override {
    server_->onRequest(q, qlink::CONNECT, sn, m);
  }
  void onDisconnect(qlink::Qlink* q, unsigned long long sn, const qlink::Disconnect& m) override {
    server_->onRequest(q, qlink::DISCONNECT, sn, m);
  }

 private:
  TestQlinkServer* server_;
};

unsigned int idOf(qlink::Qlink* link) {
  qlink::QlinkClient* client = dynamic_cast<qlink::QlinkClient*>(link);
  return client && client->connection() ? client->connection()->getConnId() : 0;
}

}  // namespace

TestQlinkServer::TestQlinkServer() = default;
TestQlinkServer::~TestQlinkServer() = default;

bool TestQlinkServer::OnWorker(unsigned int key, const std::function<void()>& f) {
  int unused = 0;
  return net::Scheduler::instance().schedule(key, &runFunction, f, unused, "test_qlink_server");
}

unsigned short TestQlinkServer::Start() {
  unsigned short want = 0;
  {
    std::lock_guard<std::mutex> lock(m_);
    want = stoppedPort_;
    listenKey_ = want;
    listenFailed_ = false;
  }
  if (!net::TcpServer::create(want, this, 0, "127.0.0.1")) return 0;
  testsupport::WaitFor(
      [this] {
        std::lock_guard<std::mutex> lock(m_);
        return listenPort_ != 0 || listenFailed_;
      },
      std::chrono::seconds(20));
  return port();
}

void TestQlinkServer::Stop() {
  unsigned short key = 0;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (listenPort_ == 0) return;
    key = listenKey_;
  }
  net::TcpServer::destory(key);
  testsupport::WaitFor(
      [this] {
        std::lock_guard<std::mutex> lock(m_);
        return !listening_;
      },
      std::chrono::seconds(20));
  auto open = [this] {
    std::vector<unsigned int> ids;
    std::lock_guard<std::mutex> lock(m_);
    for (unsigned int id : connections_) {
      bool gone = false;
      for (const auto& d : disconnects_) gone = gone || d.connId == id;
      if (!gone) ids.push_back(id);
    }
    return ids;
  };
  for (unsigned int id : open()) CloseConnection(id);
  testsupport::WaitFor([&] { return open().empty(); }, std::chrono::seconds(20));
  std::lock_guard<std::mutex> lock(m_);
  stoppedPort_ = listenPort_;
  listenPort_ = 0;
}

void TestQlinkServer::onClose(net::Listener* listener) {
  qlink::QlinkServer::onClose(listener);
  std::lock_guard<std::mutex> lock(m_);
  listening_ = false;
}

void TestQlinkServer::onError(net::Listener* listener, int code, const char* reason) {
  qlink::QlinkServer::onError(listener, code, reason);
  std::lock_guard<std::mutex> lock(m_);
  listenFailed_ = true;
}

unsigned short TestQlinkServer::port() const {
  std::lock_guard<std::mutex> lock(m_);
  return listenPort_;
}

void TestQlinkServer::onListened(net::Listener* listener) {
  qlink::QlinkServer::onListened(listener);
  // An ephemeral port: the listener knows only the 0 it was asked for.
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ::getsockname(listener->getSocket(), reinterpret_cast<sockaddr*>(&a), &len);
  std::lock_guard<std::mutex> lock(m_);
  listenPort_ = ntohs(a.sin_port);
  listening_ = true;
}

net::ClientHandler* TestQlinkServer::getClientHandler() { return new ServerConnection(this); }

void TestQlinkServer::onConnected(qlink::QlinkClient* client) {
  client->accept(new RequestHandler(this), nullptr);
  std::lock_guard<std::mutex> lock(m_);
  connections_.push_back(client->connection()->getConnId());
}

void TestQlinkServer::onDisconnected(qlink::QlinkClient* client, int code, const char* reason) {
  const unsigned int id = client->connection() ? client->connection()->getConnId() : 0;
  std::lock_guard<std::mutex> lock(m_);
  disconnects_.push_back({id, code, reason ? reason : ""});
}

void TestQlinkServer::SetAnswer(qlink::CMD_CODE request, const Answer& answer) {
  std::lock_guard<std::mutex> lock(m_);
  answers_[request] = answer;
}

void TestQlinkServer::SetPullAnswerer(PullAnswerer f) {
  std::lock_guard<std::mutex> lock(m_);
  pullAnswerer_ = std::move(f);
}

void TestQlinkServer::SetAnswerPing(bool answer) {
  std::lock_guard<std::mutex> lock(m_);
  answerPing_ = answer;
}

bool TestQlinkServer::answersPing() {
  std::lock_guard<std::mutex> lock(m_);
  return answerPing_;
}

void TestQlinkServer::record(unsigned int connId, const qlink::QlinkPacket& packet) {
  Received r;
  r.connId = connId;
  r.code = packet.code();
  r.sn = packet.seq();
  r.raw.assign(packet.data(), packet.size());
  try {
    r.body = decodeBody(packet);
  } catch (const std::exception& e) {
    r.error = e.what();
  }
  std::lock_guard<std::mutex> lock(m_);
  received_.push_back(std::move(r));
  ++handling_;
}

void TestQlinkServer::handled() {
  std::lock_guard<std::mutex> lock(m_);
  --handling_;
}

void TestQlinkServer::onRequest(qlink::Qlink* link, qlink::CMD_CODE code, unsigned long long sn,
                                const qlink::Message& msg) {
  Answer a;
  PullAnswerer answerer;
  {
    std::lock_guard<std::mutex> lock(m_);
    auto it = answers_.find(code);
    if (it != answers_.end()) a = it->second;
    if (code == qlink::PULL) answerer = pullAnswerer_;
  }
  if (answerer) {
    if (auto own = answerer(static_cast<const qlink::Pull&>(msg))) a = *own;
  }
  if (a.mode == Answer::kNever) return;
  std::shared_ptr<qlink::Message> reply;
  qlink::CMD_CODE replyCode = qlink::CONNECT_ACK;
  switch (code) {
    case qlink::CONNECT: {
      const auto& connect = static_cast<const qlink::Connect&>(msg);
      const unsigned int id = idOf(link);
      auto ack = std::make_shared<qlink::ConnectAck>();
      ack->mid = connect.mid;
      ack->cid = a.cid;
      ack->token = a.token;
      if (a.perConnection) {
        if (!ack->cid.empty()) ack->cid += "-" + std::to_string(id);
        ack->token += "-" + std::to_string(id);
      }
      ack->code = a.code;
      ack->msg = a.msg;
      reply = ack;
      if (a.code == 0) {
        std::lock_guard<std::mutex> lock(m_);
        peers_.push_back({id, connect.cid.empty() ? ack->cid : connect.cid, connect.uid, ack->token});
      }
      break;
    }
    case qlink::BIND: {
      auto ack = std::make_shared<qlink::BindAck>();
      ack->mid = static_cast<const qlink::Bind&>(msg).mid;
      ack->uid = static_cast<const qlink::Bind&>(msg).uid;
      ack->code = a.code;
      ack->msg = a.msg;
      reply = ack;
      replyCode = qlink::BIND_ACK;
      if (a.code == 0) {
        const unsigned int id = idOf(link);
        std::lock_guard<std::mutex> lock(m_);
        for (Peer& p : peers_)
          if (p.connId == id) p.uid = ack->uid;
      }
      break;
    }
    case qlink::UNBIND: {
      auto ack = std::make_shared<qlink::UnbindAck>();
      ack->mid = static_cast<const qlink::Unbind&>(msg).mid;
      ack->uid = static_cast<const qlink::Unbind&>(msg).uid;
      ack->code = a.code;
      ack->msg = a.msg;
      reply = ack;
      replyCode = qlink::UNBIND_ACK;
      break;
    }
    case qlink::DISCONNECT: {
      auto ack = std::make_shared<qlink::DisconnectAck>();
      ack->mid = static_cast<const qlink::Disconnect&>(msg).mid;
      ack->code = a.code;
      ack->msg = a.msg;
      reply = ack;
      replyCode = qlink::DISCONNECT_ACK;
      break;
    }
    case qlink::PULL: {
      auto ack = std::make_shared<qlink::PullAck>();
      ack->data = a.data ? *a.data : static_cast<const qlink::Pull&>(msg).data;
      ack->code = a.code;
      ack->msg = a.msg;
      reply = ack;
      replyCode = qlink::PULL_ACK;
      break;
    }
    default:
      return;
  }
  if (a.mode == Answer::kHold) {
    const unsigned int id = idOf(link);
    std::lock_guard<std::mutex> lock(m_);
    held_.push_back({id, replyCode, sn, reply, a.times});
    return;
  }
  for (int i = 0; i < a.times; ++i) link->reply(replyCode, sn, *reply);
}

bool TestQlinkServer::ReleaseHeld() {
  // A request the test saw recorded may not be held yet.
  bool all = testsupport::WaitFor([this] {
    std::lock_guard<std::mutex> lock(m_);
    return handling_ == 0;
  });
  std::vector<Held> held;
  {
    std::lock_guard<std::mutex> lock(m_);
    held.swap(held_);
  }
  for (const Held& h : held) {
    all = onConnection(h.connId, [&h](qlink::QlinkClient* c) {
      for (int i = 0; i < h.times; ++i) c->reply(h.code, h.sn, *h.msg);
    }) && all;
  }
  return all;
}

unsigned int TestQlinkServer::pick(unsigned int connId) {
  if (connId != 0) return connId;
  std::lock_guard<std::mutex> lock(m_);
  return connections_.empty() ? 0 : connections_.back();
}

bool TestQlinkServer::onConnection(unsigned int connId, const std::function<void(qlink::QlinkClient*)>& f) {
  const unsigned int id = pick(connId);
  if (id == 0) return false;
  bool found = false;
  const bool ran = OnWorker(id, [&] {
    net::Connection* c = net::Manager::get(0)->getConnection(id);
    qlink::QlinkClient* client = c ? dynamic_cast<qlink::QlinkClient*>(c->getHandler()) : nullptr;
    if (!client || !client->connection()) return;
    found = true;
    f(client);
  });
  return ran && found;
}

bool TestQlinkServer::SendPing(unsigned long long sn, unsigned int connId) {
  return SendPacket(qlink::PING, sn, nullptr, connId);
}

bool TestQlinkServer::SendPush(const qlink::Push& push, unsigned long long sn, unsigned int connId) {
  return SendPacket(qlink::PUSH, sn, &push, connId);
}

bool TestQlinkServer::SendPacket(qlink::CMD_CODE code, unsigned long long sn, const qlink::Message* msg,
                                 unsigned int connId) {
  const qlink::QlinkPacket packet(code, sn, msg);
  return SendRaw(std::string(packet.data(), packet.size()), connId);
}

bool TestQlinkServer::SendPull(const qlink::Pull& pull, int timeoutMs, unsigned int connId) {
  int result = -99;
  const bool ok = onConnection(connId, [&](qlink::QlinkClient* c) { result = c->pull(pull, this, &onServerPull, timeoutMs); });
  return ok && result == 0;
}

bool TestQlinkServer::SendRaw(const std::string& bytes, unsigned int connId) {
  return onConnection(connId, [&](qlink::QlinkClient* c) {
    c->connection()->send(bytes.data(), static_cast<unsigned int>(bytes.size()));
  });
}

bool TestQlinkServer::CloseConnection(unsigned int connId) {
  return onConnection(connId, [](qlink::QlinkClient* c) { c->close(); });
}

void TestQlinkServer::Relay(unsigned int connId, const std::function<void(qlink::QlinkClient*)>& f) {
  const std::function<void()> task = [connId, f] {
    net::Connection* c = net::Manager::get(0)->getConnection(connId);
    qlink::QlinkClient* client = c ? dynamic_cast<qlink::QlinkClient*>(c->getHandler()) : nullptr;
    if (client && client->connection()) f(client);
  };
  net::Scheduler::instance().schedule(connId, &runRelay, task, "test_qlink_relay");
}

void TestQlinkServer::SetRouteReply(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(m_);
  routeReply_ = bytes;
}

void TestQlinkServer::SetRelayTimeout(int ms) {
  std::lock_guard<std::mutex> lock(m_);
  relayTimeoutMs_ = ms;
}

std::string TestQlinkServer::RouteReply(int32_t code, const std::string& message, const std::string& data) {
  nub::Pack pk(nub::ORDER_LITTLE);
  pk.push_uint32(static_cast<uint32_t>(code));
  pk.push_varstr(message);
  pk.push_varstr(data);
  return pk.str();
}

std::vector<Peer> TestQlinkServer::peers() {
  std::lock_guard<std::mutex> lock(m_);
  return peers_;
}

bool TestQlinkServer::WaitPeers(size_t count) {
  return testsupport::WaitFor([&] { return peers().size() >= count; }, std::chrono::seconds(20));
}

void TestQlinkServer::onRoute(qlink::Qlink* link, qlink::CMD_CODE code, unsigned long long sn,
                              const std::string& traceId, const std::string& data) {
  RouteRequest req;
  if (!decodeRouteRequest(data, req)) return;  // recorded; nobody answers
  if (req.type == 1) {
    if (code != qlink::PULL) return;
    qlink::PullAck ack;
    ack.traceId = traceId;
    {
      std::lock_guard<std::mutex> lock(m_);
      ack.data = routeReply_ ? *routeReply_ : RouteReply(0, "sccess", req.data);
    }
    link->reply(qlink::PULL_ACK, sn, ack);
    return;
  }
  unsigned int target = 0;
  int timeoutMs = 0;
  {
    std::lock_guard<std::mutex> lock(m_);
    timeoutMs = relayTimeoutMs_;
    for (const Peer& p : peers_) {
      const std::string& key = req.type == 2 ? p.cid : req.type == 3 ? p.uid : req.type == 4 ? p.token : std::string();
      if (req.type >= 2 && req.type <= 4 && key == req.target) target = p.connId;
    }
  }
  if (target == 0) return;
  if (code == qlink::PUSH) {
    qlink::Push push;
    push.traceId = traceId;
    push.topic = kRouteTopic;
    push.data = data;
    Relay(target, [push](qlink::QlinkClient* c) { c->push(push); });
    return;
  }
  qlink::Pull pull;
  pull.traceId = traceId;
  pull.topic = kRouteTopic;
  pull.data = data;
  const unsigned int caller = idOf(link);
  Relay(target, [pull, caller, sn, timeoutMs](qlink::QlinkClient* c) {
    RelayCall* call = new RelayCall{caller, sn};
    if (c->pull(pull, call, &onRelayAnswer, timeoutMs) != 0) delete call;
  });
}

void TestQlinkServer::addPullResult(int status, const qlink::PullAck& answer) {
  std::lock_guard<std::mutex> lock(m_);
  pulls_.push_back({status, answer});
}

std::vector<Received> TestQlinkServer::received() {
  std::lock_guard<std::mutex> lock(m_);
  return received_;
}

std::vector<Received> TestQlinkServer::received(int code) {
  std::vector<Received> out;
  for (auto& r : received())
    if (r.code == code) out.push_back(r);
  return out;
}

std::vector<unsigned int> TestQlinkServer::connections() {
  std::lock_guard<std::mutex> lock(m_);
  return connections_;
}

std::vector<Disconnected> TestQlinkServer::disconnects() {
  std::lock_guard<std::mutex> lock(m_);
  return disconnects_;
}

std::vector<PullResult> TestQlinkServer::pullResults() {
  std::lock_guard<std::mutex> lock(m_);
  return pulls_;
}

bool TestQlinkServer::WaitReceived(int code, size_t count) {
  return testsupport::WaitFor([&] { return received(code).size() >= count; });
}

bool TestQlinkServer::WaitConnections(size_t count) {
  return testsupport::WaitFor([&] { return connections().size() >= count; });
}

bool TestQlinkServer::WaitDisconnects(size_t count) {
  return testsupport::WaitFor([&] { return disconnects().size() >= count; });
}

bool TestQlinkServer::WaitPullResults(size_t count) {
  return testsupport::WaitFor([&] { return pullResults().size() >= count; });
}

}  // namespace qlinkpeer
