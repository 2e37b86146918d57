#include "base/deps/rtmp/rtmp_connection.h"

#include <exception>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_manager.h"
#include "base/deps/net/net_tcp_client.h"
#include "base/deps/rtmp/rtmp_amf0.h"
#include "base/deps/rtmp/rtmp_buffer.h"
#include "base/deps/rtmp/rtmp_command.h"
#include "base/deps/rtmp/rtmp_message.h"
#include "base/deps/rtmp/rtmp_url.h"
#include "qlink_base/nub_json.h"
#include "qlink_base/nub_thread.h"

namespace rtmp {

namespace {

const char* EventName(int event) {
  switch (event) {
    case RTMP_EVENT_CONNECTED:
      return "connected";
    case RTMP_EVENT_DISCONNECTED:
      return "disconnected";
    case RTMP_EVENT_PLAY:
      return "play";
    case RTMP_EVENT_PUBLISH:
      return "publish";
    case RTMP_EVENT_PAUSE:
      return "pause";
    case RTMP_EVENT_UNPAUSE:
      return "unpause";
    case RTMP_EVENT_SEEK:
      return "seek";
    case RTMP_EVENT_TEARDOWN:
      return "teardown";
    default:
      return nullptr;
  }
}

// A transaction id as the log lines show it: whole numbers without a
// fraction.
std::string IdText(double id) {
  if (id == static_cast<double>(static_cast<long long>(id))) return std::to_string(static_cast<long long>(id));
  return std::to_string(id);
}

// Bytes of the message header of each format.
const int kMessageHeaderBytes[] = {11, 7, 3, 0};

}  // namespace

RtmpConnection::RtmpConnection(int clientId) : _clientId(clientId) {}

RtmpConnection::~RtmpConnection() {
  // The TCP connection holds this object while it is open, so a connection
  // still set here is one being torn down without a close report: it is
  // not touched any more.
  if (_conn != nullptr) {
    _conn = nullptr;
    NUB_LOG_INFO << "rtmp destructed.";
    eventRelay(RTMP_EVENT_DISCONNECTED, 0, "rtmp destructed.");
  }
  _status = RTMP_STATUS_CLOSE;
  _conn = nullptr;
  _streamCallback = nullptr;
  _eventCallback = nullptr;
}

unsigned int RtmpConnection::getConnid() const { return _conn ? _conn->getConnId() : 0; }

// ---- starting a session ----

int RtmpConnection::play(const std::string& url, unsigned int timeout) {
  if (_streamCallback == nullptr) return -2027;
  nub::RcVar<mo::AutoStat> stat(new mo::AutoStat(mo::STAT_RTMP, "play"));
  const int ret = connect(url, 0, timeout);
  if (ret != 0) return ret;
  _stats["play"] = stat;
  return 0;
}

int RtmpConnection::publish(const std::string& url, unsigned int timeout) {
  nub::RcVar<mo::AutoStat> stat(new mo::AutoStat(mo::STAT_RTMP, "publish"));
  const int ret = connect(url, 1, timeout);
  if (ret != 0) return ret;
  _stats["publish"] = stat;
  return 0;
}

int RtmpConnection::connect(const std::string& url, unsigned char mode, unsigned int timeout) {
  if (url.empty()) {
    NUB_LOG_ERROR << "invalid rtmp url:" << LogUrl(url);
    return -2000;
  }
  if (!_url.empty()) {
    NUB_LOG_WARN << "rtmp client have started.";
    return -2001;
  }
  if (DiscoveryUrl(url, _schema, _host, _app, _stream, _port, _param) != 0) {
    NUB_LOG_ERROR << "invalid rtmp url:" << LogUrl(url);
    return -2000;
  }
  if (!net::TcpClient::create(_host, static_cast<unsigned short>(_port & 0xFFFF), this, static_cast<int>(timeout),
                              kRtmpScheduleKey)) {
    NUB_LOG_ERROR << "create tcp client failed. host:" << _host << ", port:" << _port;
    return -2002;
  }
  _url = url;
  _mode = static_cast<int8_t>(mode);
  return 0;
}

bool RtmpConnection::getHostInfo(const std::string& url, std::string& host, unsigned int& port) {
  if (DiscoveryUrl(url, _schema, _host, _app, _stream, _port, _param) != 0) return false;
  host = _host;
  port = _port;
  return true;
}

// ---- TCP callbacks ----

void RtmpConnection::onConnected(net::Connection* conn) {
  _conn = conn;
  NUB_LOG_INFO << "rtmp client connected. _connid:" << conn->getConnId();
  eventRelay(RTMP_EVENT_CONNECTED, 0, "connect success");
  NUB_LOG_INFO << "rtmp client start handshake. url:" << LogUrl(_url);
  conn->send(_handshake.c0c1(), static_cast<unsigned int>(kHandshakeC0C1Size));
  _status = RTMP_STATUS_C1;
}

void RtmpConnection::onHeartbeat(net::Connection*) {}

void RtmpConnection::onClose(net::Connection* conn, int code, const char* reason) {
  NUB_LOG_INFO << "rtmp client disconnected. code:" << code << " reason:" << (reason ? reason : "");
  // The TCP connection keeps its own reference until it lets go.
  nub::RcVar<net::ClientHandler> hold(this);
  auto& clients = rtmpMap();
  auto it = clients.find(_clientId);
  if (it != clients.end() && it->second.get() == this) clients.erase(it);
  _status = RTMP_STATUS_CLOSE;
  _conn = conn;  // the event names the closing connection
  eventRelay(RTMP_EVENT_DISCONNECTED, code, reason ? reason : "");
  _conn = nullptr;
}

int RtmpConnection::onData(net::Connection* conn, const char* data, unsigned int size) {
  switch (_status) {
    case RTMP_STATUS_C1:
      return onHandShakeResponse(conn, data, size);
    case RTMP_STATUS_NONE:
    case RTMP_STATUS_C2:
      NUB_LOG_ERROR << "rtmp client status error. status = " << _status;
      return -1;
    default:
      break;
  }
  acknowledge(conn);
  const int used = onRtmpMessage(conn, data, size);
  NUB_LOG_DEBUG << "used data size:" << used;
  return used;
}

int RtmpConnection::onHandShakeResponse(net::Connection* conn, const char* data, unsigned int size) {
  if (size <= static_cast<unsigned int>(kHandshakeS0S1S2Size - 1)) {
    NUB_LOG_INFO << "data not enough to parse s0s1s2.";
    return 0;
  }
  if (data[0] != 3) return -1;
  NUB_LOG_INFO << "handshake success. url:" << LogUrl(_url);
  _status = RTMP_STATUS_C2;
  const char* c2 = nullptr;
  try {
    c2 = _handshake.c2(data, size);
  } catch (const std::exception&) {
    c2 = nullptr;
  }
  if (c2 == nullptr) {
    NUB_LOG_ERROR << "handshake failed.";
    return -1;
  }
  conn->send(c2, static_cast<unsigned int>(kHandshakeC2Size));
  _status = RTMP_STATUS_HANDSHAKED;
  _ackedBytes = conn->getRecvBytes();
  NUB_LOG_INFO << "hand shake finish. url:" << LogUrl(_url);
  RtmpConnectPacket packet;
  packet.url = _url;
  packet.app = _app;
  if (sendMessage(conn, &packet, 0) != 0) {
    NUB_LOG_ERROR << "send connectApp command failed. url:" << LogUrl(_url);
    return -2011;
  }
  _requests[packet.transactionId] = packet.name;
  return kHandshakeS0S1S2Size;
}

// ---- replies ----

int RtmpConnection::onConnectAppResponse(net::Connection* conn, const RtmpConnectResponse&) {
  _status = RTMP_STATUS_APPCONNECTED;
  NUB_LOG_INFO << "connect app finish. url:" << LogUrl(_url);
  if (_mode == 0) {
    RtmpSetWindowAckSizePacket ack;
    ack.ackWindowSize = _windowAckSize;
    if (sendMessage(conn, &ack, 0) != 0) {
      NUB_LOG_ERROR << "send setWindowAckSize command failed.";
      return -2010;
    }
    RtmpCreateStreamPacket create;
    create.transactionId = 2;
    if (sendMessage(conn, &create, 0) != 0) {
      NUB_LOG_ERROR << "send createStream command failed.";
      return -2012;
    }
    _requests[2] = create.name;
    return 0;
  }
  if (_mode == 1) {
    if (_clientChunkSize != kPublishChunkSize) {
      NUB_LOG_INFO << "update client chunksize from " << _clientChunkSize << " to " << kPublishChunkSize;
      _clientChunkSize = kPublishChunkSize;
      _chunkHelper.setChunkSize(kPublishChunkSize);
      RtmpSetChunkSizePacket chunk;
      chunk.chunkSize = kPublishChunkSize;
      if (sendMessage(conn, &chunk, 0) != 0) {
        NUB_LOG_ERROR << "send setChunkSize command failed.";
        return -2010;
      }
    }
    RtmpFMLEStartPacket release;
    release.transactionId = 2;
    release.streamName = _stream;
    if (sendMessage(conn, &release, 0) != 0) {
      NUB_LOG_ERROR << "send release stream  command failed.";
      return -2010;
    }
    _requests[2] = release.name;
    RtmpFMLEStartPacket fcPublish;
    fcPublish.name = "FCPublish";
    fcPublish.transactionId = 3;
    fcPublish.streamName = _stream;
    if (sendMessage(conn, &fcPublish, 0) != 0) {
      NUB_LOG_ERROR << "send FCPublish command failed.";
      return -2010;
    }
    _requests[3] = fcPublish.name;
    RtmpCreateStreamPacket create;
    create.transactionId = 4;
    if (sendMessage(conn, &create, 0) != 0) {
      NUB_LOG_ERROR << "send createStream command failed.";
      return -2012;
    }
    _requests[4] = create.name;
    return 0;
  }
  NUB_LOG_ERROR << "error happened. rtmp client mode:" << static_cast<int>(_mode);
  return -2022;
}

int RtmpConnection::onCreateStreamResponse(net::Connection* conn, const RtmpCreateStreamResponse& reply) {
  _status = RTMP_STATUS_STREAMCREATED;
  _streamId = static_cast<uint32_t>(static_cast<int64_t>(reply.streamId));
  NUB_LOG_INFO << "create stream finish. url:" << LogUrl(_url) << " streamid:" << _streamId;
  if (_mode == 1) {
    NUB_LOG_INFO << "rtmp client send publish command. url:" << LogUrl(_url);
    RtmpPublishPacket publish;
    publish.streamName = _stream;
    if (sendMessage(conn, &publish, _streamId) != 0) {
      NUB_LOG_ERROR << "send publish command failed.";
      return -2010;
    }
    return 0;
  }
  if (_mode == 0) {
    NUB_LOG_INFO << "rtmp client send play command. url:" << LogUrl(_url);
    RtmpPlayPacket play;
    play.streamName = _stream;
    if (sendMessage(conn, &play, _streamId) != 0) {
      NUB_LOG_ERROR << "send play command failed.";
      return -2010;
    }
    RtmpUserControlPacket buffer;
    buffer.eventType = kUserSetBufferLength;
    buffer.eventData = _streamId;
    buffer.extraData = kPlayBufferLength;
    if (sendMessage(conn, &buffer, 0) != 0) {
      NUB_LOG_ERROR << "send user control command failed.";
      return -2010;
    }
    return 0;
  }
  NUB_LOG_ERROR << "error rtmp client mode:" << static_cast<int>(_mode);
  return -1;
}

void RtmpConnection::onStatusCode(const std::string& code) {
  struct Row {
    const char* code;
    int status;
    const char* stat;
    RtmpEvent event;
    const char* desc;
  };
  static const Row kRows[] = {
      {"NetStream.Play.Start", RTMP_STATUS_PLAY, "play", RTMP_EVENT_PLAY, "play success"},
      {"NetStream.Publish.Start", RTMP_STATUS_PUBLISH, "publish", RTMP_EVENT_PUBLISH, "publish success"},
      {"NetStream.Pause.Notify", RTMP_STATUS_PAUSE, nullptr, RTMP_EVENT_PAUSE, "pause success"},
      {"NetStream.Unpause.Notify", RTMP_STATUS_PLAY, nullptr, RTMP_EVENT_UNPAUSE, "unpause success"},
      {"NetStream.Seek.Notify", RTMP_STATUS_PLAY, nullptr, RTMP_EVENT_SEEK, "seek success"},
  };
  for (const Row& row : kRows) {
    if (code != row.code) continue;
    _status = row.status;
    if (row.stat) _stats.erase(row.stat);
    eventRelay(row.event, 0, row.desc);
    return;
  }
}

void RtmpConnection::refuse(net::Connection* conn) {
  const int code = _mode == 0 ? -2013 : -2014;
  NUB_LOG_ERROR << "rtmp server refused the session. code:" << code;
  conn->close(code, GetErrorMsg(code).c_str());
}

// ---- operations of a running session ----

int RtmpConnection::pause(bool pause) {
  if (_conn == nullptr) {
    NUB_LOG_WARN << "rtmp client not connected.";
    return -2003;
  }
  if (pause && _status != RTMP_STATUS_PLAY) {
    NUB_LOG_WARN << "pause failed. rtmp client is not playing now." << PrintStatus(_status);
    return -2015;
  }
  if (!pause && _status != RTMP_STATUS_PAUSE) {
    NUB_LOG_WARN << "resume failed. rtmp client is not pausing now.";
    return -2016;
  }
  RtmpPausePacket packet;
  packet.isPause = pause;
  if (sendMessage(_conn, &packet, 0) != 0) {
    NUB_LOG_ERROR << "send pause command failed.";
    return -2010;
  }
  return 0;
}

int RtmpConnection::seek(unsigned int ms) {
  if (_conn == nullptr) {
    NUB_LOG_WARN << "rtmp client not connected.";
    return -2003;
  }
  if (_status != RTMP_STATUS_PLAY && _status != RTMP_STATUS_PAUSE) {
    NUB_LOG_WARN << "can not do seek now. " << PrintStatus(_status);
    return -2023;
  }
  if (_status == RTMP_STATUS_PAUSE) pause(false);
  RtmpSeekPacket packet;
  packet.timeMs = ms;
  if (sendMessage(_conn, &packet, _streamId) != 0) {
    NUB_LOG_WARN << "send seek command failed.";
    return -2010;
  }
  return 0;
}

int RtmpConnection::close() {
  if (_conn == nullptr) {
    NUB_LOG_WARN << "rtmp client not connected.";
    return -2003;
  }
  nub::RcVar<net::ClientHandler> hold(this);
  RtmpCloseStreamPacket packet;
  if (sendMessage(_conn, &packet, _streamId) != 0) NUB_LOG_WARN << "send close stream command failed.";
  NUB_LOG_INFO << "rtmp initiative close";
  eventRelay(RTMP_EVENT_TEARDOWN, 0, "rtmp initiative close");
  _status = RTMP_STATUS_CLOSE;
  net::Connection* conn = _conn;
  conn->close();
  return 0;
}

int RtmpConnection::destory() {
  if (_conn == nullptr) return -2003;
  net::Connection* conn = _conn;
  conn->close();
  _conn = nullptr;
  NUB_LOG_INFO << "rtmp destructed.";
  eventRelay(RTMP_EVENT_DISCONNECTED, 0, "rtmp destructed.");
  return 0;
}

int RtmpConnection::setChunkSize(unsigned int size) {
  if (_conn == nullptr) {
    NUB_LOG_WARN << "rtmp client not connected.";
    return -2003;
  }
  if (size == _clientChunkSize) return 0;
  NUB_LOG_INFO << "update client chunksize from " << _clientChunkSize << " to " << size;
  _clientChunkSize = size;
  _chunkHelper.setChunkSize(size);
  RtmpSetChunkSizePacket packet;
  packet.chunkSize = size;
  if (sendMessage(_conn, &packet, 0) != 0) {
    NUB_LOG_ERROR << "send setChunkSize command failed.";
    return -2017;
  }
  return 0;
}

void RtmpConnection::eventRelay(RtmpEvent event, int code, const char* desc) {
  NUB_LOG_DEBUG << "rtmp event relay: " << static_cast<int>(event);
  if (_eventCallback == nullptr) {
    NUB_LOG_WARN << "not set event callback.";
    return;
  }
  const char* name = EventName(event);
  if (name == nullptr) {
    NUB_LOG_ERROR << "unknown rtmp event:" << static_cast<int>(event);
    return;
  }
  nub::Json::Value json;
  json["clientid"] = _clientId;
  json["code"] = code;
  json["connid"] = getConnid();
  json["desc"] = desc ? desc : "";
  json["event"] = name;
  json["url"] = _url;
  const std::string text = json.toStyledString();
  _eventCallback(_clientId, event, text.c_str());
}

// ---- inbound ----

void RtmpConnection::acknowledge(net::Connection* conn) {
  if (_windowAckSize == 0 || conn == nullptr) return;
  const uint64_t received = conn->getRecvBytes();
  if (received < _ackedBytes || received - _ackedBytes < _windowAckSize) return;
  RtmpAcknowledgementPacket ack;
  ack.sequenceNumber = static_cast<uint32_t>(received);
  if (sendMessage(conn, &ack, 0) != 0) {
    NUB_LOG_ERROR << "send acknowledgement failed.";
    return;
  }
  _ackedBytes = received;
}

int RtmpConnection::onRtmpMessage(net::Connection* conn, const char* data, unsigned int size) {
  if (data == nullptr) {
    NUB_LOG_WARN << "error data.";
    return 0;
  }
  unsigned int pos = 0;
  try {
    while (pos < size) {
      Buffer buffer(const_cast<char*>(data) + pos, static_cast<int>(size - pos));
      char fmt = 0;
      int cid = 0;
      if (readBasicHeader(buffer, fmt, cid) != 0) return static_cast<int>(pos);
      ChunkStream& stream = _chunkStreams[cid];
      if (fmt != 0 && !stream.started)
        NUB_LOG_WARN << "chunk stream:" << cid << " starts with a header of format " << static_cast<int>(fmt);
      ChunkMessageHeader header = stream.header;
      bool extended = stream.extended;
      bool continuing = stream.inMessage;
      if (continuing && fmt != 3) {
        NUB_LOG_WARN << "chunk stream:" << cid << " message cut short by a header of format "
                     << static_cast<int>(fmt);
        continuing = false;
      }
      if (!continuing) {
        if (fmt < 3) {
          if (!buffer.require(kMessageHeaderBytes[int(fmt)])) return static_cast<int>(pos);
          const uint8_t* field = reinterpret_cast<const uint8_t*>(buffer.head());
          extended = field[0] == 0xFF && field[1] == 0xFF && field[2] == 0xFF;
        }
        if (readMessageHeader(buffer, fmt, header) != 0) return static_cast<int>(pos);
        if (fmt == 3 && extended) {
          if (!buffer.require(4)) return static_cast<int>(pos);
          buffer.skip(4);
        }
      } else if (extended) {
        if (!buffer.require(4)) return static_cast<int>(pos);
        buffer.skip(4);
      }
      const uint32_t have = continuing ? static_cast<uint32_t>(stream.payload.size()) : 0;
      const uint32_t chunkSize = _serverChunkSize == 0 ? header.length : _serverChunkSize;
      const uint32_t want = header.length - have < chunkSize ? header.length - have : chunkSize;
      if (static_cast<uint32_t>(buffer.left()) < want) {
        NUB_LOG_DEBUG << "data not enough to parse rtmp message. need:" << want << " left:" << buffer.left();
        return static_cast<int>(pos);
      }
      NUB_LOG_DEBUG << "on rtmp message.index:" << pos << " fmt:" << static_cast<int>(fmt) << " chunkId:" << cid
                    << " msgType:" << static_cast<int>(header.type) << " msgTime:" << header.timestamp
                    << " msgSid:" << header.streamId << " msgLen:" << header.length << " chunkBytes:" << want;
      // The chunk is complete: commit the stream's state.
      if (!continuing) stream.payload.clear();
      stream.payload.append(buffer.head(), want);
      buffer.skip(static_cast<int>(want));
      stream.header = header;
      stream.started = true;
      stream.extended = extended;
      pos += static_cast<unsigned int>(buffer.pos());
      if (stream.payload.size() < header.length) {
        stream.inMessage = true;
        continue;
      }
      stream.inMessage = false;
      if (header.length == 0) continue;  // nothing to handle; what follows is read on
      std::string payload;
      payload.swap(stream.payload);
      const Outcome outcome = handleMessage(conn, header, cid, payload);
      if (outcome == kError) return -1;
      if (outcome == kStop) return static_cast<int>(pos);
    }
    NUB_LOG_DEBUG << "total data bytes:" << size << ",   used bytes:" << pos;
    return static_cast<int>(pos);
  } catch (const RtmpException& e) {
    NUB_LOG_ERROR << "parse rtmp message failed. exception:" << e.what();
    return -1;
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "expetion:" << e.what();
    return -1;
  }
}

RtmpConnection::Outcome RtmpConnection::handleMessage(net::Connection* conn, const ChunkMessageHeader& header,
                                                      int, const std::string& payload) {
  Buffer buffer(payload);
  switch (header.type) {
    case kMsgSetChunkSize: {
      NUB_LOG_INFO << "recv set chunk size message(0x01).";
      RtmpSetChunkSizePacket packet;
      packet.decode(&buffer);
      // The top bit is reserved; zero would never advance.
      const uint32_t value = packet.chunkSize & 0x7FFFFFFFu;
      if (value == 0) {
        NUB_LOG_ERROR << "invalid chunk size:" << packet.chunkSize;
        return kError;
      }
      _serverChunkSize = value;
      NUB_LOG_INFO << "update serverChunkSize to:" << value;
      return kContinue;
    }
    case kMsgAcknowledgement: {
      NUB_LOG_INFO << "recv acknowledgement message(0x03).";
      RtmpAcknowledgementPacket packet;
      packet.decode(&buffer);
      return kContinue;
    }
    case kMsgUserControl: {
      NUB_LOG_INFO << "recv user control message(0x04).";
      RtmpUserControlPacket packet;
      if (packet.decode(&buffer) == 0) onUserControlMessage(packet);
      return kContinue;
    }
    case kMsgWindowAckSize: {
      NUB_LOG_INFO << "recv window acknowledgement size message(0x05).";
      RtmpSetWindowAckSizePacket packet;
      if (packet.decode(&buffer) == 0) {
        _windowAckSize = packet.ackWindowSize;
        if (conn) _ackedBytes = conn->getRecvBytes();
      }
      return kContinue;
    }
    case kMsgSetPeerBandwidth:
      NUB_LOG_INFO << "recv set peer bandwidth message(0x06).";
      return kContinue;
    case kMsgAudio: {
      RtmpAudioPacket packet(static_cast<int>(header.length), 0, header.timestamp);
      packet.decode(&buffer);
      onRecvStream(&packet);
      return kContinue;
    }
    case kMsgVideo: {
      RtmpVideoPacket packet(static_cast<int>(header.length), 0, header.timestamp);
      packet.decode(&buffer);
      onRecvStream(&packet);
      return kContinue;
    }
    case kMsgAmf3Data:
    case kMsgAmf3Command:
    case kMsgAmf0Data:
    case kMsgAmf0Command:
      return handleCommand(conn, header.type, payload);
    default:
      NUB_LOG_ERROR << "drop unknown message, type=" << static_cast<int>(header.type);
      return kStop;
  }
}

RtmpConnection::Outcome RtmpConnection::handleCommand(net::Connection* conn, int type, const std::string& payload) {
  const std::string body = type == kMsgAmf3Command && !payload.empty() ? payload.substr(1) : payload;
  Buffer buffer(body);
  std::string name;
  if (Amf0ReadString(&buffer, name) != 0) {
    NUB_LOG_ERROR << "decode command name failed.";
    return kStop;
  }
  if (name == "_result" || name == "_error") return handleReply(conn, name, body);
  Buffer again(body);
  if (type == kMsgAmf3Command || type == kMsgAmf0Command) {
    if (name == "onBWDone") {
      NUB_LOG_INFO << " bandwidth test done.";
    } else if (name == "onStatus") {
      NUB_LOG_INFO << "recv onStatus command.";
      RtmpOnStatusCallPacket packet;
      packet.decode(&again);
      if (packet.data == nullptr) return kContinue;
      nub::Json::Value json;
      // Servers often repeat the stream name, and with it the key, in the status.
      if (packet.data->toJson(json) == 0)
        NUB_LOG_INFO << "onStatus data:" << MaskStreamName(json.toStyledString(), _stream);
      Amf0Any* level = packet.data->getProperty("level");
      if (level == nullptr || !level->isString()) return kContinue;
      const std::string levelText = level->toString();
      NUB_LOG_DEBUG << "onStatus level value:" << levelText;
      if (levelText == "status") {
        Amf0Any* code = packet.data->getProperty("code");
        if (code != nullptr && code->isString()) {
          NUB_LOG_INFO << "onStatus code value:" << code->toString();
          onStatusCode(code->toString());
        }
      } else if (levelText == "error") {
        NUB_LOG_ERROR << "recv error response.";
      }
    } else if (name == "onFCPublish" || name == "onFCUnpublish") {
      NUB_LOG_INFO << "recv " << name << " command.";
    } else {
      NUB_LOG_INFO << "recv rtmp call command:" << name;
      RtmpCallPacket packet;
      packet.decode(&again);
    }
    return kContinue;
  }
  if (type == kMsgAmf0Data) {
    if (name == "|RtmpSampleAccess") {
      NUB_LOG_INFO << "recv RtmpSampleAccess command.";
      return kContinue;
    }
    if (name == "onStatus") {
      NUB_LOG_INFO << "recv onStatusData command.";
      return kContinue;
    }
  }
  NUB_LOG_WARN << "unknown rtmp command name:" << name << ",  commandType:" << type;
  return kStop;
}

RtmpConnection::Outcome RtmpConnection::handleReply(net::Connection* conn, const std::string& name,
                                                    const std::string& body) {
  Buffer buffer(body);
  std::string ignored;
  double transactionId = 0;
  if (Amf0ReadString(&buffer, ignored) != 0 || Amf0ReadNumber(&buffer, transactionId) != 0) {
    NUB_LOG_ERROR << "decode transaction_id failed for " << name;
    return kStop;
  }
  auto it = _requests.find(transactionId);
  if (it == _requests.end()) {
    NUB_LOG_ERROR << "not find request for command:" << name << " transaction_id:" << IdText(transactionId);
    return kStop;
  }
  const std::string command = it->second;
  NUB_LOG_INFO << "find request by transactionId:" << IdText(transactionId) << " request_name:" << command;
  Buffer again(body);
  if (command == "connect") {
    if (name == "_error") {
      refuse(conn);
      return kStop;
    }
    RtmpConnectResponse reply;
    reply.decode(&again);
    return onConnectAppResponse(conn, reply) == 0 ? kContinue : kError;
  }
  if (command == "createStream") {
    if (name == "_error") {
      refuse(conn);
      return kStop;
    }
    RtmpCreateStreamResponse reply(0, 0);
    reply.decode(&again);
    return onCreateStreamResponse(conn, reply) == 0 ? kContinue : kError;
  }
  if (command == "releaseStream" || command == "FCPublish" || command == "FCUnpublish") {
    RtmpFMLEStartResponse reply(0);
    reply.decode(&again);
    return kContinue;
  }
  NUB_LOG_ERROR << "unknown request:" << command << " transaction_id:" << IdText(transactionId);
  return kStop;
}

int RtmpConnection::onUserControlMessage(const RtmpUserControlPacket& packet) {
  switch (packet.eventType) {
    case kUserStreamBegin:
      NUB_LOG_INFO << "recv streamBegin message from server. stream_id:" << packet.eventData;
      break;
    case kUserStreamEOF:
      NUB_LOG_INFO << "recv streamEOF message from server.";
      break;
    case kUserStreamDry:
      NUB_LOG_INFO << "recv streamDry message from server.";
      break;
    case kUserSetBufferLength:
      NUB_LOG_ERROR << "recv error user control message: SrcPCUCSetBufferLength";
      break;
    case kUserStreamIsRecorded:
      NUB_LOG_INFO << "recv streamIsRecord message from server.";
      break;
    case kUserPingRequest: {
      NUB_LOG_INFO << "recv SrcPCUCPingRequest message from server.";
      if (_conn == nullptr) break;
      RtmpUserControlPacket response;
      response.eventType = kUserPingResponse;
      response.eventData = packet.eventData;
      if (sendMessage(_conn, &response, 0) != 0) NUB_LOG_ERROR << "send ping response failed.";
      break;
    }
    default:
      break;
  }
  return 0;
}

int RtmpConnection::onRecvStream(RtmpPacket* packet) {
  const int type = packet->getMessageType();
  if (type != kMsgAudio && type != kMsgVideo) {
    NUB_LOG_ERROR << "invalid rtmp packet. message type:" << type;
    return 0;
  }
  if (_streamCallback == nullptr) return 0;
  RtmpMediaPacket* media = static_cast<RtmpMediaPacket*>(packet);
  ms::RtmpCodecInfo info;
  info.timestamp = media->timestamp;
  std::vector<std::string> frames;
  if (type == kMsgAudio) {
    if (_flvHelper.readAudioFrame(media->payload, info, frames) != 0) {
      NUB_LOG_ERROR << "read audio frame failed.";
      return -1;
    }
    info.codec = static_cast<uint8_t>(info.codec + 10);
  } else if (_flvHelper.readVideoFrame(media->payload, info, frames) != 0) {
    NUB_LOG_ERROR << "read video frame failed.";
    return -1;
  }
  for (const std::string& frame : frames)
    _streamCallback(_clientId, frame.data(), static_cast<unsigned>(frame.size()), &info);
  return 0;
}

// ---- sending ----

int RtmpConnection::sendMessage(net::Connection* conn, RtmpPacket* packet, unsigned int streamId) {
  std::vector<std::string> chunks;
  if (_chunkHelper.create(packet, static_cast<int>(streamId), chunks) != 0) return -1;
  for (const std::string& chunk : chunks) conn->send(chunk.data(), static_cast<unsigned int>(chunk.size()));
  return 0;
}

int RtmpConnection::sendStream(net::Connection* conn, RtmpPacket* packet, unsigned int) {
  try {
    std::vector<std::string> chunks;
    if (_chunkHelper.createMediaChunk(packet, static_cast<int>(_streamId), chunks) != 0) return -1;
    if (chunks.size() == 1) {
      conn->send(chunks.front().data(), static_cast<unsigned int>(chunks.front().size()));
      return 0;
    }
    // One write for the whole message: the same bytes as chunk by chunk.
    size_t total = 0;
    for (const std::string& chunk : chunks) total += chunk.size();
    std::string joined;
    joined.reserve(total);
    for (const std::string& chunk : chunks) joined += chunk;
    if (!joined.empty()) conn->send(joined.data(), static_cast<unsigned int>(joined.size()));
    return 0;
  } catch (const nub::Exception& e) {
    NUB_LOG_ERROR << "sendStream exception ." << e.what() << "|" << e.getCode();
    return -1;
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "sendStream exception:" << e.what();
    return -1;
  }
}

int RtmpConnection::sendRawStream(const char* data, unsigned int size, const ms::RtmpCodecInfo& info) {
  if (_conn == nullptr) {
    NUB_LOG_WARN << "rtmp client not connected.";
    return -2003;
  }
  NUB_LOG_DEBUG << "send stream. codecId:" << static_cast<int>(info.codec) << " stream size:" << size;
  if (data == nullptr || size == 0) {
    NUB_LOG_WARN << "invalid stream data.";
    return -2024;
  }
  const bool video = info.codec >= 1 && info.codec <= 7;
  const bool audio = info.codec >= 10 && info.codec <= 25;
  if (!video && !audio) {
    NUB_LOG_WARN << "unknown media codec:" << static_cast<int>(info.codec);
    return -2018;
  }
  // Media before the server accepted the publish would use up the one-time
  // sequence headers and go out on the wrong stream.
  if (_status != RTMP_STATUS_PUBLISH) {
    NUB_LOG_WARN << "error rtmp client mode.";
    return -2022;
  }
  if (video) {
    std::vector<std::string> nalus;
    if (!_flvHelper.getNalus(data, size, nalus)) {
      NUB_LOG_ERROR << "get nalu failed.";
      return -1;
    }
    for (std::string& nalu : nalus) {
      nub::SmartPtr<RtmpPacket> packet(new RtmpVideoPacket(info.timestamp));
      const int built = packet->buildStream(_flvHelper, nalu, info.codec);
      if (built == 0) {
        if (sendStream(_conn, packet.get(), _streamId) != 0) return -2020;
      } else if (built != 1 && built != 2) {
        NUB_LOG_ERROR << "build video packet failed.";
        return -2008;
      }
    }
    return 0;
  }
  std::vector<std::string> frames;
  if (_flvHelper.getAudioFrames(std::string(data, size), info, frames) != 0) {
    NUB_LOG_ERROR << "get audio frame failed.";
    return -1;
  }
  for (std::string& frame : frames) {
    nub::SmartPtr<RtmpPacket> packet(new RtmpAudioPacket(info.timestamp));
    if (packet->buildStream(_flvHelper, frame, info.codec) != 0) {
      NUB_LOG_ERROR << "build audio packet failed.";
      return -209;
    }
    if (sendStream(_conn, packet.get(), _streamId) != 0) return -2020;
  }
  return 0;
}

int RtmpConnection::sendMetaData(net::Connection* conn, unsigned int videoCodecId, unsigned int width,
                                 unsigned int height) {
  RtmpOnMetaDataPacket packet;
  packet.metadata->set("width", Amf0Any::number(width));
  packet.metadata->set("height", Amf0Any::number(height));
  packet.metadata->set("videocodecid", Amf0Any::number(videoCodecId));
  if (conn == nullptr || sendMessage(conn, &packet, _streamId) != 0) {
    NUB_LOG_ERROR << "send metadata failed.";
    return -2010;
  }
  return 0;
}

// ---- facade ----

int s_client_id = 10000;

nub::RcVar<RtmpConnection> RtmpClient::find(int clientId) {
  auto& clients = rtmpMap();
  auto it = clients.find(clientId);
  if (it == clients.end()) {
    NUB_LOG_WARN << "not find rtmp client for client id:" << clientId;
    return nub::RcVar<RtmpConnection>();
  }
  return nub::RcVar<RtmpConnection>(static_cast<RtmpConnection*>(it->second.get()));
}

int RtmpClient::create(const ms::RtmpCallback& callback) {
  auto& clients = rtmpMap();
  if (clients.size() >= static_cast<size_t>(kMaxClients)) {
    NUB_LOG_ERROR << "rtmp client size over limit. max size:" << kMaxClients;
    return -2025;
  }
  const int id = s_client_id++;
  RtmpConnection* connection = new RtmpConnection(id);
  connection->setStreamCallback(callback.streamCallback);
  connection->setEventCallback(callback.eventCallback);
  clients[id] = nub::RcVar<net::ClientHandler>(connection);
  return id;
}

int RtmpClient::release(int clientId) {
  nub::RcVar<RtmpConnection> c = find(clientId);
  return c ? c->close() : -2026;
}

int RtmpClient::play(int clientId, const std::string& url, unsigned timeoutMs) {
  nub::RcVar<RtmpConnection> c = find(clientId);
  return c ? c->play(url, timeoutMs) : -2026;
}

int RtmpClient::publish(int clientId, const std::string& url, unsigned timeoutMs) {
  nub::RcVar<RtmpConnection> c = find(clientId);
  return c ? c->publish(url, timeoutMs) : -2026;
}

int RtmpClient::pause(int clientId, bool pause) {
  nub::RcVar<RtmpConnection> c = find(clientId);
  return c ? c->pause(pause) : -2026;
}

int RtmpClient::seek(int clientId, unsigned positionMs) {
  nub::RcVar<RtmpConnection> c = find(clientId);
  return c ? c->seek(positionMs) : -2026;
}

int RtmpClient::sendRawStream(int clientId, const char* data, unsigned size, const ms::RtmpCodecInfo& info) {
  nub::RcVar<RtmpConnection> c = find(clientId);
  return c ? c->sendRawStream(data, size, info) : -2026;
}

int RtmpClient::rtmp_sendFlvStream(int, const char*, unsigned) { return -1; }

}  // namespace rtmp
