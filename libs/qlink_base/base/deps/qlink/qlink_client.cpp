#include "base/deps/qlink/qlink_client.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>

#include "base/deps/log/nub_log.h"
#include "base/deps/monitor/m_monitor.h"
#include "base/deps/net/net_future.h"
#include "base/deps/net/net_interface.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/net/net_tcp_server.h"
#include "qlink_base/nub_thread.h"

namespace qlink {

namespace {

std::atomic<unsigned long long> g_sn{0};

uint32_t readU32(const unsigned char* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

std::string snText(unsigned long long sn) {
  char text[24];
  std::snprintf(text, sizeof text, "%u", static_cast<unsigned int>(sn));
  return text;
}

// The request task of the callback forms: the caller's callback with a copy
// of the request, the answer slot and the status.
template <typename Request, typename Answer>
class RequestTask : public net::Scheduler::Task {
 public:
  typedef void (*Callback)(int, void* const&, const Request&, const Answer&);
  RequestTask(Callback callback, void* context, const Request& request)
      : callback_(callback), context_(context), request_(request) {}
  int run() override {
    if (callback_) callback_(status, context_, request_, answer);
    return 0;
  }
  const std::string& name() override { return name_; }

  Answer answer;
  int status = 0;

 private:
  Callback callback_;
  void* context_;
  Request request_;
  std::string name_ = "qlink_request";
};

// Caller's callback and context of an asynchronous call by connection id.
template <typename Answer>
struct AsyncContext {
  void (*callback)(int, void* const&, const Answer&);
  void* context;
};

template <typename Answer>
void onAsyncAnswer(int status, AsyncContext<Answer>& c, Answer& answer) {
  if (c.callback) c.callback(status, c.context, answer);
}

// Runs body; a failure is logged with the call's texts and turned into its
// result: a nub::Exception's code, 1 for anything else.
template <typename Body, typename RuntimePrefix, typename OtherPrefix>
int guarded(Body body, RuntimePrefix runtimePrefix, OtherPrefix otherPrefix) {
  try {
    return body();
  } catch (const nub::Exception& e) {
    NUB_LOG_ERROR << runtimePrefix() << " happen error: " << e.what() << "|" << e.getCode();
    return e.getCode();
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << otherPrefix() << " happen error: " << e.what();
    return 1;
  }
}

const std::string& midOf(const Connect& m) { return m.mid; }
const std::string& midOf(const Disconnect& m) { return m.mid; }
const std::string& midOf(const Bind& m) { return m.mid; }
const std::string& midOf(const Unbind& m) { return m.mid; }
const std::string& midOf(const Pull& m) { return m.traceId; }

}  // namespace

// ---------------------------------------------------------------- packet

QlinkPacket::QlinkPacket(CMD_CODE code, unsigned long long sn, const Message* msg) {
  pack_.push_uint32(0);
  pack_.push_uint8(static_cast<uint8_t>(code));
  pack_.push_uint8(0);
  pack_.push_uint32(static_cast<uint32_t>(sn >> 32));
  pack_.push_uint32(static_cast<uint32_t>(sn & 0xFFFFFFFFull));
  if (msg) msg->serialize(pack_);
  pack_.replace_uint32(0, static_cast<uint32_t>(pack_.size()));
}

QlinkPacket::QlinkPacket(const char* bytes, unsigned int size) {
  if (size > 0) pack_.buffer()->append(bytes, size);
}

uint8_t QlinkPacket::code() const { return size() > 4 ? static_cast<uint8_t>(data()[4]) : 0; }

unsigned long long QlinkPacket::seq() const {
  if (size() < HEADER_SIZE) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data()) + 6;
  return (static_cast<unsigned long long>(readU32(p)) << 32) | readU32(p + 4);
}

const char* QlinkPacket::payload() const { return size() < HEADER_SIZE ? data() + size() : data() + HEADER_SIZE; }

unsigned int QlinkPacket::payload_size() const { return size() < HEADER_SIZE ? 0 : size() - HEADER_SIZE; }

int QlinkPacket::parse(nub::Unpack& input, nub::SmartPtr<QlinkPacket>& out) {
  const size_t available = input.size();
  if (available < HEADER_SIZE) return 0;
  const uint32_t length = readU32(reinterpret_cast<const unsigned char*>(input.data()));
  // Longer than the limit, or shorter than its own header: not a packet.
  if (length > MAX_SIZE || length < HEADER_SIZE) {
    NUB_LOG_ERROR << "qlink limit 64K";
    return -1;
  }
  if (available < length) return 0;
  const char* bytes = input.pop_fetch_ptr(length);
  out = nub::SmartPtr<QlinkPacket>(new QlinkPacket(bytes, length));
  return static_cast<int>(length);
}

unsigned long long QlinkPacket::create_sn() { return (g_sn.fetch_add(1, std::memory_order_relaxed) + 1) & 0xFFFFFFFFull; }

QlinkCodec::QlinkCodec(CMD_CODE code, unsigned long long sn, const Message* msg) {
  QlinkPacket packet(code, sn, msg);
  bytes_.assign(packet.data(), packet.size());
}

void QlinkCodec::encode(nub::Pack& pk) const { pk.buffer()->append(bytes_.data(), bytes_.size()); }

// ---------------------------------------------------------------- client

QlinkClient::QlinkClient(Listener* listener) : listener_(listener) {}

QlinkClient::~QlinkClient() {
  delete handler_;
  handler_ = nullptr;
}

int QlinkClient::reply(CMD_CODE code, unsigned long long sn, const Message& msg) {
  QlinkPacket packet(code, sn, &msg);
  if (connection_) connection_->send(packet.data(), packet.size());
  return 0;
}

int QlinkClient::push(const Push& msg) {
  QlinkPacket packet(PUSH, QlinkPacket::create_sn(), &msg);
  if (connection_) connection_->send(packet.data(), packet.size());
  return 0;
}

template <typename Request, typename Answer>
int QlinkClient::request(CMD_CODE code, const Request& msg, void* context,
                         void (*callback)(int, void* const&, const Request&, const Answer&), int timeoutMs,
                         const char* beginText) {
  net::Connection* c = connection_;
  if (!c) {
    NUB_LOG_WARN << "qlink " << getCodeName(code) << " without connection";
    return -2;
  }
  std::unique_ptr<RequestTask<Request, Answer>> task(new RequestTask<Request, Answer>(callback, context, msg));
  const unsigned long long sn = QlinkPacket::create_sn();
  if (beginText) NUB_LOG_INFO << beginText << sn << " mid:" << midOf(msg);
  // An encoding failure leaves here before anything is sent or registered.
  QlinkPacket packet(code, sn, &msg);
  int& status = task->status;
  Answer* answer = &task->answer;
  nub::RcVar<net::AsyncFuture> future(new net::AsyncFuture(timeoutMs, task.release(), status));
  future->setKey(net::Connection::keyOf(sn));
  future->setConnId(c->getConnId());
  future->setResponse(new net::Promise::VariedResponse<Answer>(answer));
  future->tick();
  nub::RcVar<net::Connection> hold(c);
  c->send(packet.data(), packet.size());
  c->push(sn, nub::RcVar<net::IFuture>(future.get()));
  return 0;
}

int QlinkClient::pull(const Pull& msg, void* context, PullCallback callback, int timeoutMs) {
  return request<Pull, PullAck>(PULL, msg, context, callback, timeoutMs, nullptr);
}

int QlinkClient::bind(const Bind& msg, void* context, BindCallback callback, int timeoutMs) {
  return request<Bind, BindAck>(BIND, msg, context, callback, timeoutMs, "begin send qlink BIND pack. sn:");
}

int QlinkClient::unbind(const Unbind& msg, void* context, UnbindCallback callback, int timeoutMs) {
  return request<Unbind, UnbindAck>(UNBIND, msg, context, callback, timeoutMs, "begin send qlink UNBIND pack. sn:");
}

int QlinkClient::connect(const Connect& msg, void* context, ConnectCallback callback, int timeoutMs) {
  return request<Connect, ConnectAck>(CONNECT, msg, context, callback, timeoutMs,
                                      "begin send qlink CONNECT(auth) pack. sn:");
}

int QlinkClient::disconnect(const Disconnect& msg, void* context, DisconnectCallback callback, int timeoutMs) {
  return request<Disconnect, DisconnectAck>(DISCONNECT, msg, context, callback, timeoutMs,
                                            "begin send qlink DISCONNECT pack. sn:");
}

int QlinkClient::close() {
  NUB_LOG_INFO << "qlink close";
  if (connection_) connection_->close();
  return 0;
}

int QlinkClient::close(int code, const char* reason) {
  NUB_LOG_INFO << "qlink close code: " << code << " reason: " << reason;
  if (connection_) connection_->close(code, reason);
  return 0;
}

Qlink::Handler* QlinkClient::detach() {
  NUB_LOG_INFO << "qlink detach";
  Handler* h = handler_;
  handler_ = nullptr;
  handlerContext_ = nullptr;
  // The same object serving as both: the client lets go of it entirely.
  if (h && listener_ && dynamic_cast<void*>(h) == dynamic_cast<void*>(listener_)) listener_ = nullptr;
  return h;
}

int QlinkClient::keealive(int seconds) {
  if (connection_) connection_->setKeepaliveTimeout(seconds * 1000);
  return 0;
}

int QlinkClient::accept(Handler* handler, void* context) {
  handler_ = handler;
  handlerContext_ = context;
  return 0;
}

void QlinkClient::onConnected(net::Connection* connection) {
  NUB_LOG_INFO << "qlink connection init " << connection->dump();
  connection_ = connection;
  if (listener_) listener_->onConnected(this);
}

void QlinkClient::onClose(net::Connection*, int code, const char* reason) {
  if (listener_) listener_->onDisconnected(this, code, reason);
  connection_ = nullptr;
}

int QlinkClient::onData(net::Connection* connection, const char* bytes, unsigned int size) {
  if (size == 0) return 0;
  nub::Unpack input(bytes, size);
  int consumed = 0;
  for (;;) {
    nub::SmartPtr<QlinkPacket> packet;
    const int result = QlinkPacket::parse(input, packet);
    NUB_LOG_INFO << "qlink pack size: " << result << " last size: " << static_cast<unsigned long>(input.size())
                 << " " << connection->dump() << " type: " << connection->type();
    if (result == 0) return consumed;
    if (result < 0) return result;
    dispatch(*packet);
    consumed += result;
    if (input.empty()) return consumed;
  }
}

void QlinkClient::onHeartbeat(net::Connection* connection) {
  const unsigned long long sn = QlinkPacket::create_sn();
  QlinkPacket ping(PING, sn, nullptr);
  connection->send(ping.data(), ping.size());
  mo::QlinkBWDLatencyStat::instance().stat(sn);
  mo::SendDataStat::instance().stat(connection->getSentBytes(), false);
}

namespace {

template <typename T>
T decode(const QlinkPacket& packet) {
  T msg;
  nub::Unpack up(packet.payload(), packet.payload_size());
  msg.deserialize(up);
  return msg;
}

}  // namespace

template <typename Answer>
void QlinkClient::complete(const QlinkPacket& packet, const char* missingText) {
  Answer answer = decode<Answer>(packet);
  nub::RcVar<net::IFuture> future;
  if (!connection_ || !connection_->pop(packet.seq(), future)) {
    NUB_LOG_WARN << missingText << packet.seq() << " not found request context";
    return;
  }
  net::Promise::VariedResponse<Answer> received(&answer);
  if (future->getResponse()) future->getResponse()->copy(&received);
  future->done();
}

void QlinkClient::dispatch(const QlinkPacket& packet) {
  const unsigned long long sn = packet.seq();
  switch (packet.code()) {
    case CONNECT: {
      const Connect msg = decode<Connect>(packet);
      if (handler_) handler_->onConnect(this, sn, msg);
      break;
    }
    case DISCONNECT: {
      const Disconnect msg = decode<Disconnect>(packet);
      if (handler_) handler_->onDisconnect(this, sn, msg);
      break;
    }
    case BIND: {
      const Bind msg = decode<Bind>(packet);
      if (handler_) handler_->onBind(this, sn, msg);
      break;
    }
    case UNBIND: {
      const Unbind msg = decode<Unbind>(packet);
      if (handler_) handler_->onUnbind(this, sn, msg);
      break;
    }
    case PUSH: {
      const Push msg = decode<Push>(packet);
      if (handler_) handler_->onPush(this, sn, msg);
      break;
    }
    case PULL: {
      const Pull msg = decode<Pull>(packet);
      if (handler_) handler_->onPull(this, sn, msg);
      break;
    }
    case CONNECT_ACK:
      complete<ConnectAck>(packet, "connect response sn: ");
      break;
    case DISCONNECT_ACK:
      complete<DisconnectAck>(packet, "disconnect response sn: ");
      break;
    case BIND_ACK:
      complete<BindAck>(packet, "bind response sn: ");
      break;
    case UNBIND_ACK:
      complete<UnbindAck>(packet, "unbind response sn: ");
      break;
    case PULL_ACK:
      complete<PullAck>(packet, "pull response sn: ");
      break;
    case SET_PARAM:
      decode<SetParam>(packet);
      break;
    case SET_PARAM_ACK:
      decode<SetParamAck>(packet);
      break;
    case PING: {
      QlinkPacket pong(PONG, sn, nullptr);
      if (connection_) connection_->send(pong.data(), pong.size());
      break;
    }
    case PONG:
      mo::QlinkBWDLatencyStat::instance().stat(sn);
      break;
    case PUSH_ACK:
      break;
    default:
      NUB_LOG_ERROR << "not support code: " << static_cast<int>(packet.code());
      break;
  }
}

// ---------------------------------------------------------------- calls by connection id

int QlinkClient::push(unsigned int connId, const Push& msg) {
  if (connId == 0) {
    NUB_LOG_ERROR << "qlink traceId:" << msg.traceId << " topic: " << msg.topic << " no connection id";
    return -4;
  }
  return guarded(
      [&] {
        const QlinkCodec codec(PUSH, QlinkPacket::create_sn(), &msg);
        return net::Interface(connId).oneway(codec) ? 0 : 1;
      },
      [&] { return "qlink traceId:" + msg.traceId; },
      [&] { return "qlink traceId:" + msg.traceId + " topic: " + msg.topic; });
}

int QlinkClient::pull(unsigned int connId, const Pull& msg, PullAck& answer, int timeoutMs) {
  if (connId == 0) {
    NUB_LOG_ERROR << "qlink traceId:" << msg.traceId << " topic: " << msg.topic << " no connection id";
    return -4;
  }
  return guarded(
      [&] {
        const unsigned long long sn = QlinkPacket::create_sn();
        const QlinkCodec codec(PULL, sn, &msg);
        return net::Interface(connId).call(snText(sn), codec, answer, timeoutMs) ? 0 : 1;
      },
      [&] { return "qlink traceId:" + msg.traceId; },
      [&] { return "qlink traceId:" + msg.traceId + " topic: " + msg.topic; });
}

int QlinkClient::pull(unsigned int connId, const Pull& msg, void* context, PullAckCallback callback, int timeoutMs) {
  if (connId == 0) {
    NUB_LOG_ERROR << "qlink traceId:" << msg.traceId << " topic: " << msg.topic << " no connection id";
    return -4;
  }
  return guarded(
      [&] {
        const unsigned long long sn = QlinkPacket::create_sn();
        const QlinkCodec codec(PULL, sn, &msg);
        const AsyncContext<PullAck> async{callback, context};
        return net::Interface(connId).async_call(snText(sn), async, codec, &onAsyncAnswer<PullAck>, timeoutMs) ? 0
                                                                                                               : 1;
      },
      [&] { return "qlink traceId:" + msg.traceId; },
      [&] { return "qlink traceId:" + msg.traceId + " topic: " + msg.topic; });
}

int QlinkClient::pullAck(unsigned int connId, const PullAck& msg, unsigned long long sn) {
  if (connId == 0) {
    NUB_LOG_ERROR << "qlink connid: " << 0 << " sn: " << sn << " no connection id";
    return -4;
  }
  const auto prefix = [&] { return "qlink connid: " + std::to_string(connId) + " sn: " + std::to_string(sn); };
  return guarded(
      [&] {
        const QlinkCodec codec(PULL_ACK, sn, &msg);
        return net::Interface(connId).oneway(codec) ? 0 : 1;
      },
      prefix, prefix);
}

int QlinkClient::disconnect(unsigned int connId, const Disconnect& msg, void* context, DisconnectAckCallback callback,
                            int timeoutMs) {
  if (connId == 0) {
    NUB_LOG_ERROR << "qlink traceId:" << msg.mid << " no connection id";
    return -4;
  }
  const auto prefix = [&] { return "qlink traceId:" + msg.mid; };
  return guarded(
      [&] {
        const unsigned long long sn = QlinkPacket::create_sn();
        const QlinkCodec codec(DISCONNECT, sn, &msg);
        const AsyncContext<DisconnectAck> async{callback, context};
        return net::Interface(connId).async_call(snText(sn), async, codec, &onAsyncAnswer<DisconnectAck>, timeoutMs)
                   ? 0
                   : 1;
      },
      prefix, prefix);
}

int QlinkClient::bind(unsigned int connId, const Bind& msg, BindAck& answer, int timeoutMs) {
  if (connId == 0) {
    NUB_LOG_ERROR << "qlink traceId:" << msg.mid << " no connection id";
    return -4;
  }
  const auto prefix = [&] { return "qlink traceId:" + msg.mid; };
  return guarded(
      [&] {
        const unsigned long long sn = QlinkPacket::create_sn();
        NUB_LOG_INFO << "sn:" << sn << " start bind uid:" << msg.uid << " sync wait:" << timeoutMs
                     << "ms, mid:" << msg.mid;
        const QlinkCodec codec(BIND, sn, &msg);
        return net::Interface(connId).call(snText(sn), codec, answer, timeoutMs) ? 0 : 1;
      },
      prefix, prefix);
}

int QlinkClient::unbind(unsigned int connId, const Unbind& msg, UnbindAck& answer, int timeoutMs) {
  if (connId == 0) {
    NUB_LOG_ERROR << "qlink traceId:" << msg.mid << " no connection id";
    return -4;
  }
  const auto prefix = [&] { return "qlink traceId:" + msg.mid; };
  return guarded(
      [&] {
        const unsigned long long sn = QlinkPacket::create_sn();
        NUB_LOG_INFO << "sn:" << sn << " start unbind uid:" << msg.uid << " sync wait:" << timeoutMs
                     << "ms, mid:" << msg.mid;
        const QlinkCodec codec(UNBIND, sn, &msg);
        return net::Interface(connId).call(snText(sn), codec, answer, timeoutMs) ? 0 : 1;
      },
      prefix, prefix);
}

// ---------------------------------------------------------------- server stub

net::ClientHandler* QlinkServer::getClientHandler() { return new QlinkClient(this); }

void QlinkServer::onListened(net::Listener* listener) { port_ = listener ? listener->getPort() : 0; }

void QlinkServer::onClose(net::Listener*) { port_ = 0; }

void QlinkServer::onError(net::Listener*, int, const char*) {}

void QlinkServer::onConnected(QlinkClient*) {}

void QlinkServer::onDisconnected(QlinkClient*, const char*) {}

}  // namespace qlink
