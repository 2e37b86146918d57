#include "rtmppeer/test_rtmp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>

#include "base/deps/net/net_framework.h"
#include "base/deps/net/net_manager.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/net/net_tcp_server.h"
#include "base/deps/rtmp/rtmp_amf0.h"
#include "base/deps/rtmp/rtmp_buffer.h"
#include "base/deps/rtmp/rtmp_command.h"
#include "base/deps/rtmp/rtmp_message.h"

namespace rtmppeer {

namespace {

// The listener's routing key: the port given to the TCP server (0).
const unsigned int kServerKey = 0;

void Put24(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>((v >> 16) & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
  out.push_back(static_cast<char>(v & 0xFF));
}

void Put32(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v >> 24));
  Put24(out, v);
}

void PutBasic(std::string& out, int fmt, int csid) {
  if (csid < 64) {
    out.push_back(static_cast<char>((fmt << 6) | csid));
  } else if (csid < 320) {
    out.push_back(static_cast<char>(fmt << 6));
    out.push_back(static_cast<char>(csid - 64));
  } else {
    out.push_back(static_cast<char>((fmt << 6) | 1));
    out.push_back(static_cast<char>((csid - 64) & 0xFF));
    out.push_back(static_cast<char>((csid - 64) >> 8));
  }
}

// A whole message: fmt 0 first, fmt 3 continuations.
std::string Chunked(int type, int csid, uint32_t streamId, uint32_t timestamp, const std::string& payload,
                    uint32_t chunkSize) {
  std::string out;
  const bool extended = timestamp >= 0xFFFFFF;
  size_t offset = 0;
  do {
    const size_t n = std::min<size_t>(chunkSize, payload.size() - offset);
    if (offset == 0) {
      PutBasic(out, 0, csid);
      Put24(out, extended ? 0xFFFFFF : timestamp);
      Put24(out, static_cast<uint32_t>(payload.size()));
      out.push_back(static_cast<char>(type));
      out.push_back(static_cast<char>(streamId & 0xFF));
      out.push_back(static_cast<char>((streamId >> 8) & 0xFF));
      out.push_back(static_cast<char>((streamId >> 16) & 0xFF));
      out.push_back(static_cast<char>((streamId >> 24) & 0xFF));
    } else {
      PutBasic(out, 3, csid);
    }
    if (extended) Put32(out, timestamp);
    out.append(payload, offset, n);
    offset += n;
  } while (offset < payload.size());
  return out;
}

std::string Payload(rtmp::RtmpPacket& packet) {
  packet.create();
  std::string out(static_cast<size_t>(packet.getSize()), '\0');
  rtmp::Buffer buffer(&out[0], static_cast<int>(out.size()));
  packet.encode(&buffer);
  out.resize(static_cast<size_t>(buffer.pos()));
  return out;
}

// details, when given, names the stream, as many servers do in their start statuses.
rtmp::Amf0Object* StatusObject(const std::string& code, const std::string& level, const std::string& details = "") {
  rtmp::Amf0Object* o = rtmp::Amf0Any::object();
  o->set("level", rtmp::Amf0Any::str(level.c_str()));
  o->set("code", rtmp::Amf0Any::str(code.c_str()));
  o->set("description", rtmp::Amf0Any::str(details.empty() ? code.c_str() : (code + " " + details).c_str()));
  if (!details.empty()) o->set("details", rtmp::Amf0Any::str(details.c_str()));
  return o;
}

std::string StatusPayload(const std::string& code, const std::string& level, const std::string& details = "") {
  rtmp::RtmpOnStatusCallPacket packet;
  delete packet.data;
  packet.data = StatusObject(code, level, details);
  return Payload(packet);
}

std::string ControlPayload(rtmp::RtmpPacket& packet) { return Payload(packet); }

void RunFunction(const std::function<void()>& f, int&) { f(); }
void RunPosted(const std::function<void()>& f) { f(); }

}  // namespace

// ---- chunk reader ----

unsigned int ChunkReader::Feed(const char* data, unsigned int size, const std::function<void(const Message&)>& out) {
  static const unsigned kHeader[] = {11, 7, 3, 0};
  unsigned int pos = 0;
  while (pos < size) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(data + pos);
    const unsigned left = size - pos;
    const int fmt = p[0] >> 6;
    int csid = p[0] & 0x3F;
    unsigned basic = 1;
    if (csid == 0) basic = 2;
    if (csid == 1) basic = 3;
    if (left < basic + kHeader[fmt]) return pos;
    if (csid == 0) csid = 64 + p[1];
    if (csid == 1) csid = 64 + p[1] + p[2] * 256;
    Stream s = streams_[csid];
    const uint8_t* h = p + basic;
    unsigned off = basic + kHeader[fmt];
    auto u24 = [](const uint8_t* b) { return (uint32_t(b[0]) << 16) | (uint32_t(b[1]) << 8) | b[2]; };
    uint32_t field = 0;
    if (fmt <= 2) field = u24(h);
    if (fmt <= 1) {
      s.length = u24(h + 3);
      s.type = h[6];
    }
    if (fmt == 0)
      s.streamId = uint32_t(h[7]) | (uint32_t(h[8]) << 8) | (uint32_t(h[9]) << 16) | (uint32_t(h[10]) << 24);
    const bool extended = field == 0xFFFFFF || (fmt == 3 && s.extended);
    if (extended) {
      if (left < off + 4) return pos;
      field = (uint32_t(p[off]) << 24) | u24(p + off + 1);
      off += 4;
    }
    if (fmt <= 2) s.extended = field >= 0xFFFFFF;
    if (!s.open) {
      if (fmt == 0) s.timestamp = field, s.delta = 0;
      if (fmt == 1 || fmt == 2) s.delta = field, s.timestamp += field;
      if (fmt == 3) s.timestamp += s.delta;
      s.payload.clear();
      s.chunks = 0;
    }
    const uint32_t want = std::min<uint32_t>(chunkSize, s.length - static_cast<uint32_t>(s.payload.size()));
    if (left < off + want) return pos;
    s.payload.append(data + pos + off, want);
    ++s.chunks;
    pos += off + want;
    s.open = s.payload.size() < s.length;
    streams_[csid] = s;
    if (s.open) continue;
    Message m;
    m.csid = csid;
    m.type = s.type;
    m.streamId = s.streamId;
    m.timestamp = s.timestamp;
    m.payload = s.payload;
    m.chunks = s.chunks;
    if (m.type == 1 && m.payload.size() >= 4) {
      const uint8_t* b = reinterpret_cast<const uint8_t*>(m.payload.data());
      chunkSize = ((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3]) & 0x7FFFFFFF;
      if (chunkSize == 0) chunkSize = 128;
    }
    out(m);
  }
  return pos;
}

std::vector<Message> ChunkReader::FeedAll(const std::string& bytes) {
  std::vector<Message> out;
  const unsigned used = Feed(bytes.data(), static_cast<unsigned>(bytes.size()), [&](const Message& m) { out.push_back(m); });
  (void)used;
  return out;
}

bool DecodeCommand(const Message& m, Command& cmd) {
  if (m.type != 20) return false;
  cmd = Command();
  cmd.streamId = m.streamId;
  cmd.csid = m.csid;
  rtmp::Buffer buffer(m.payload);
  if (rtmp::Amf0ReadString(&buffer, cmd.name) != 0 || rtmp::Amf0ReadNumber(&buffer, cmd.transactionId) != 0)
    return false;
  if (cmd.name == "connect") return true;
  rtmp::Amf0Any* skip = nullptr;
  if (rtmp::Amf0ReadAny(&buffer, &skip) == 0) delete skip;
  if (cmd.name == "pause") {
    rtmp::Amf0ReadBoolean(&buffer, cmd.pauseFlag);
    rtmp::Amf0ReadNumber(&buffer, cmd.position);
  } else if (cmd.name == "seek") {
    rtmp::Amf0ReadNumber(&buffer, cmd.position);
  } else if (!buffer.empty()) {
    rtmp::Amf0ReadString(&buffer, cmd.streamName);
  }
  return true;
}

// ---- one accepted connection ----

class TestRtmpServer::Session : public net::ClientHandler {
 public:
  explicit Session(TestRtmpServer* server) : server_(server) {}

  void onConnected(net::Connection* c) override { conn_ = c; }
  void onClose(net::Connection*, int, const char*) override {
    conn_ = nullptr;
    std::lock_guard<std::mutex> lock(server_->m_);
    ++server_->closed_;
  }
  void onHeartbeat(net::Connection*) override {}

  int onData(net::Connection* c, const char* data, unsigned int size) override {
    unsigned int used = 0;
    if (stage_ == 0) {
      if (size < 1537) return 0;
      const std::string c0c1(data, 1537);
      std::string s1(1536, '\0');
      for (size_t i = 8; i < s1.size(); ++i) s1[i] = static_cast<char>((i * 131 + 7) & 0xFF);
      {
        std::lock_guard<std::mutex> lock(server_->m_);
        server_->c0c1_ = c0c1;
        server_->s1_ = s1;
      }
      std::string out;
      out.push_back(server_->options_.s0);
      out += s1;
      out.append(c0c1, 1, 1536);
      if (server_->options_.splitHandshake) {
        // The last byte follows in a later round of the worker.
        c->send(out.data(), 3072);
        nub::RcVar<net::ClientHandler> self(this);
        const std::string last = out.substr(3072);
        server_->Post([self, last] { static_cast<Session*>(self.get())->Send(last); });
      } else {
        c->send(out);
      }
      stage_ = 1;
      used = 1537;
    }
    if (stage_ == 1) {
      if (size - used < 1536) return static_cast<int>(used);
      {
        std::lock_guard<std::mutex> lock(server_->m_);
        server_->c2_.assign(data + used, 1536);
      }
      used += 1536;
      stage_ = 2;
    }
    const unsigned int taken = reader_.Feed(data + used, size - used, [&](const Message& m) { Handle(c, m); });
    return static_cast<int>(used + taken);
  }

  void Send(const std::string& bytes) {
    if (conn_) conn_->send(bytes);
  }
  void SendMessage(int type, int csid, uint32_t streamId, uint32_t timestamp, const std::string& payload) {
    Send(Chunked(type, csid, streamId, timestamp, payload, server_->outChunkSize_));
  }
  void Close() {
    if (conn_) conn_->close();
  }
  uint32_t streamId() const { return static_cast<uint32_t>(server_->options_.streamId); }

 private:
  void Handle(net::Connection* c, const Message& m) {
    if (m.type != 20) {
      server_->Record(m, nullptr);
      return;
    }
    Command cmd;
    if (!DecodeCommand(m, cmd)) {
      server_->Record(m, nullptr);
      return;
    }
    server_->Record(m, &cmd);
    Reply(c, cmd);
  }

  void Reply(net::Connection*, const Command& cmd) {
    const Options& o = server_->options_;
    if (cmd.name == "connect") {
      if (o.holdConnectReply) {
        heldConnect_ = cmd.transactionId;
        return;
      }
      ReplyConnect(cmd.transactionId);
    } else if (cmd.name == "createStream") {
      rtmp::RtmpCallResPacket reply(cmd.transactionId);
      reply.commandObject = rtmp::Amf0Any::null();
      if (o.refuseCreateStream) {
        reply.name = "_error";
        reply.response = StatusObject("NetConnection.Call.Failed", "error");
      } else {
        reply.response = rtmp::Amf0Any::number(o.streamId);
      }
      SendMessage(20, 3, 0, 0, Payload(reply));
    } else if (cmd.name == "publish" && o.autoStart) {
      SendMessage(20, 5, cmd.streamId, 0, StatusPayload("NetStream.Publish.Start", "status", cmd.streamName));
    } else if (cmd.name == "play" && o.autoStart) {
      rtmp::RtmpUserControlPacket begin;
      begin.eventType = rtmp::kUserStreamBegin;
      begin.eventData = cmd.streamId;
      SendMessage(4, 2, 0, 0, ControlPayload(begin));
      SendMessage(20, 5, cmd.streamId, 0, StatusPayload("NetStream.Play.Start", "status", cmd.streamName));
    }
  }

 public:
  void ReplyConnect(double transactionId) {
    const Options& o = server_->options_;
    if (o.windowAckSize) {
      rtmp::RtmpSetWindowAckSizePacket ack;
      ack.ackWindowSize = o.windowAckSize;
      SendMessage(5, 2, 0, 0, ControlPayload(ack));
      rtmp::RtmpSetPeerBandwidthPacket bw;
      bw.bandwidth = o.windowAckSize;
      SendMessage(6, 2, 0, 0, ControlPayload(bw));
    }
    if (o.chunkSize != 128) {
      rtmp::RtmpSetChunkSizePacket chunk;
      chunk.chunkSize = o.chunkSize;
      SendMessage(1, 2, 0, 0, ControlPayload(chunk));
      server_->outChunkSize_ = o.chunkSize;
    }
    rtmp::RtmpCallResPacket reply(transactionId);
    if (o.refuseConnect) reply.name = "_error";
    rtmp::Amf0Object* props = rtmp::Amf0Any::object();
    props->set("fmsVer", rtmp::Amf0Any::str("FMS/3,0,1,123"));
    props->set("capabilities", rtmp::Amf0Any::number(31));
    reply.commandObject = props;
    reply.response = o.refuseConnect ? StatusObject("NetConnection.Connect.Rejected", "error")
                                     : StatusObject("NetConnection.Connect.Success", "status");
    SendMessage(20, 3, 0, 0, Payload(reply));
  }
  void ReleaseHeld() {
    if (heldConnect_ > 0) ReplyConnect(heldConnect_);
    heldConnect_ = 0;
  }

 private:
  double heldConnect_ = 0;
  TestRtmpServer* server_;
  net::Connection* conn_ = nullptr;
  int stage_ = 0;
  ChunkReader reader_;
};

// ---- the listener's handler ----

class TestRtmpServer::Listener : public net::ServerHandler {
 public:
  explicit Listener(TestRtmpServer* server) : server_(server) {}
  void onClose(net::Listener*) override {}
  void onListened(net::Listener* l) override {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(l->getSocket(), reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  void onError(net::Listener*, int, const char*) override { failed = true; }
  net::ClientHandler* getClientHandler() override {
    Session* s = new Session(server_);
    std::lock_guard<std::mutex> lock(server_->m_);
    server_->sessions_.push_back(nub::RcVar<net::ClientHandler>(s));
    return s;
  }

  std::atomic<uint16_t> port{0};
  std::atomic<bool> failed{false};

 private:
  TestRtmpServer* server_;
};

TestRtmpServer::TestRtmpServer(const Options& options) : options_(options) {}

TestRtmpServer::~TestRtmpServer() {
  if (port_ == 0) return;
  // No new session after this; both steps run in order on the key-0 worker.
  net::Framework::deleteTcpServer(0);
  RunOnWorker([this] {
    std::vector<nub::RcVar<net::ClientHandler>> sessions;
    {
      std::lock_guard<std::mutex> lock(m_);
      sessions = sessions_;
    }
    for (auto& s : sessions) static_cast<Session*>(s.get())->Close();
  });
  RunOnWorker([] {});
}

bool TestRtmpServer::Start() {
  Listener* l = new Listener(this);
  listener_ = nub::RcVar<net::ServerHandler>(l);
  if (!net::Framework::createTcpServer(l, "127.0.0.1", 0, 0)) return false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (l->port == 0 && !l->failed && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  port_ = l->port;
  return port_ != 0;
}

std::string TestRtmpServer::Url(const std::string& app, const std::string& stream) const {
  return "rtmp://127.0.0.1:" + std::to_string(port_) + "/" + app + "/" + stream;
}

void TestRtmpServer::RunOnWorker(const std::function<void()>& f) {
  int unused = 0;
  net::Scheduler::instance().schedule(kServerKey, &RunFunction, f, unused, "rtmp server");
}

void TestRtmpServer::Post(const std::function<void()>& f) {
  net::Scheduler::instance().schedule(kServerKey, &RunPosted, f, "rtmp server");
}

void TestRtmpServer::Record(const Message& m, const Command* c) {
  std::lock_guard<std::mutex> lock(m_);
  messages_.push_back(m);
  if (c) commands_.push_back(*c);
}

std::string TestRtmpServer::c0c1() {
  std::lock_guard<std::mutex> lock(m_);
  return c0c1_;
}
std::string TestRtmpServer::c2() {
  std::lock_guard<std::mutex> lock(m_);
  return c2_;
}
std::string TestRtmpServer::s1() {
  std::lock_guard<std::mutex> lock(m_);
  return s1_;
}
std::vector<Message> TestRtmpServer::messages() {
  std::lock_guard<std::mutex> lock(m_);
  return messages_;
}
std::vector<Message> TestRtmpServer::messages(int type) {
  std::vector<Message> out;
  for (const auto& m : messages())
    if (m.type == type) out.push_back(m);
  return out;
}
std::vector<Command> TestRtmpServer::commands() {
  std::lock_guard<std::mutex> lock(m_);
  return commands_;
}
std::vector<std::string> TestRtmpServer::commandNames() {
  std::vector<std::string> out;
  for (const auto& c : commands()) out.push_back(c.name);
  return out;
}
int TestRtmpServer::sessions() {
  std::lock_guard<std::mutex> lock(m_);
  return static_cast<int>(sessions_.size());
}
int TestRtmpServer::closedSessions() {
  std::lock_guard<std::mutex> lock(m_);
  return closed_;
}

void TestRtmpServer::SendRaw(const std::string& bytes) {
  RunOnWorker([this, bytes] {
    nub::RcVar<net::ClientHandler> s;
    {
      std::lock_guard<std::mutex> lock(m_);
      if (sessions_.empty()) return;
      s = sessions_.back();
    }
    static_cast<Session*>(s.get())->Send(bytes);
  });
}

void TestRtmpServer::SendMessage(int type, int csid, uint32_t streamId, uint32_t timestamp,
                                 const std::string& payload) {
  SendRaw(Chunked(type, csid, streamId, timestamp, payload, outChunkSize_));
}

void TestRtmpServer::SetChunkSize(uint32_t size) {
  rtmp::RtmpSetChunkSizePacket chunk;
  chunk.chunkSize = size;
  SendMessage(1, 2, 0, 0, ControlPayload(chunk));
  outChunkSize_ = size;
}

void TestRtmpServer::SendStatus(const std::string& code, const std::string& level) {
  SendMessage(20, 5, static_cast<uint32_t>(options_.streamId), 0, StatusPayload(code, level));
}

void TestRtmpServer::SendPing(uint32_t timestamp) {
  rtmp::RtmpUserControlPacket ping;
  ping.eventType = rtmp::kUserPingRequest;
  ping.eventData = timestamp;
  SendMessage(4, 2, 0, 0, ControlPayload(ping));
}

void TestRtmpServer::SendWindowAckSize(uint32_t size) {
  rtmp::RtmpSetWindowAckSizePacket ack;
  ack.ackWindowSize = size;
  SendMessage(5, 2, 0, 0, ControlPayload(ack));
}

void TestRtmpServer::SendResult(double transactionId) {
  rtmp::RtmpCallResPacket reply(transactionId);
  reply.commandObject = rtmp::Amf0Any::null();
  reply.response = rtmp::Amf0Any::null();
  SendMessage(20, 3, 0, 0, Payload(reply));
}

void TestRtmpServer::SendMetaData() {
  rtmp::RtmpOnMetaDataPacket meta;
  meta.metadata->set("width", rtmp::Amf0Any::number(320));
  meta.metadata->set("height", rtmp::Amf0Any::number(240));
  SendMessage(18, 5, static_cast<uint32_t>(options_.streamId), 0, Payload(meta));
}

void TestRtmpServer::SendVideo(uint32_t timestamp, const std::string& body) {
  SendMessage(9, 6, static_cast<uint32_t>(options_.streamId), timestamp, body);
}

void TestRtmpServer::SendAudio(uint32_t timestamp, const std::string& body) {
  SendMessage(8, 7, static_cast<uint32_t>(options_.streamId), timestamp, body);
}

void TestRtmpServer::ReleaseConnectReply() {
  RunOnWorker([this] {
    nub::RcVar<net::ClientHandler> s;
    {
      std::lock_guard<std::mutex> lock(m_);
      if (sessions_.empty()) return;
      s = sessions_.back();
    }
    static_cast<Session*>(s.get())->ReleaseHeld();
  });
}

void TestRtmpServer::Close() {
  RunOnWorker([this] {
    nub::RcVar<net::ClientHandler> s;
    {
      std::lock_guard<std::mutex> lock(m_);
      if (sessions_.empty()) return;
      s = sessions_.back();
    }
    static_cast<Session*>(s.get())->Close();
  });
}

std::string TestRtmpServer::Chunk(int fmt, int csid, uint32_t timestampOrDelta, uint32_t length, int type,
                                  uint32_t streamId, const std::string& data) {
  std::string out;
  PutBasic(out, fmt, csid);
  if (fmt <= 2) Put24(out, std::min<uint32_t>(timestampOrDelta, 0xFFFFFF));
  if (fmt <= 1) {
    Put24(out, length);
    out.push_back(static_cast<char>(type));
  }
  if (fmt == 0) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((streamId >> (8 * i)) & 0xFF));
  }
  if (fmt <= 2 && timestampOrDelta >= 0xFFFFFF) Put32(out, timestampOrDelta);
  return out + data;
}

std::string TestRtmpServer::MessageBytes(int type, int csid, uint32_t streamId, uint32_t timestamp,
                                         const std::string& payload, uint32_t chunkSize) {
  return Chunked(type, csid, streamId, timestamp, payload, chunkSize);
}

std::string TestRtmpServer::CreateStreamResultBytes(double transactionId, double streamId, uint32_t chunkSize,
                                                    const std::string& name) {
  rtmp::RtmpCallResPacket reply(transactionId);
  reply.name = name;
  reply.commandObject = rtmp::Amf0Any::null();
  reply.response = rtmp::Amf0Any::number(streamId);
  return Chunked(20, 3, 0, 0, Payload(reply), chunkSize);
}

std::string TestRtmpServer::CommandBytes(const std::string& name, double transactionId, int csid,
                                         uint32_t chunkSize, uint32_t streamId) {
  rtmp::RtmpCallPacket call;
  call.name = name;
  call.transactionId = transactionId;
  call.commandObject = rtmp::Amf0Any::null();
  return Chunked(20, csid, streamId, 0, Payload(call), chunkSize);
}

std::string TestRtmpServer::StatusBytes(const std::string& code, const std::string& level, uint32_t chunkSize) {
  return Chunked(20, 5, 1, 0, StatusPayload(code, level), chunkSize);
}

std::string TestRtmpServer::ResultBytes(double transactionId, size_t padTo, uint32_t chunkSize,
                                        const std::string& name) {
  rtmp::RtmpCallResPacket reply(transactionId);
  reply.name = name;
  rtmp::Amf0Object* props = rtmp::Amf0Any::object();
  reply.commandObject = props;
  reply.response = StatusObject("NetConnection.Connect.Success", "status");
  std::string payload = Payload(reply);
  if (payload.size() + 8 < padTo) {
    props->set("pad", rtmp::Amf0Any::str(std::string(padTo - payload.size() - 8, 'x').c_str()));
    payload = Payload(reply);
  }
  return Chunked(20, 3, 0, 0, payload, chunkSize);
}

}  // namespace rtmppeer
