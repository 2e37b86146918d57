#include "base/deps/rtp/rtp_transport.h"

#include <cctype>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_socket_helper.h"
#include "base/deps/rtp/media_server/rtp_session.h"

#define TRANS_LOG(level) NUB_LOG(level) << prefix()

namespace rtp {

const unsigned char ProbationPacketHeader[12] = {0x80, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const unsigned char rtcp[20] = {0x84, 0xCE, 0x00, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {

// An empty text names no peer (inet_addr would make it the broadcast address).
unsigned int ToAddr(const std::string& text) { return text.empty() ? 0 : net::aton_addr(text); }

int SendHook(const void* data, int size, RtpBufferCtx* ctx) { return rtp_buffer_on_send(data, size, *ctx); }
void RecvHook(const void* data, int size, RtpBufferCtx& ctx) { rtp_buffer_on_recv(data, size, ctx); }
void EventHook(void* owner, int code, RtpEventData& data) { rtp_buffer_on_event(owner, code, data); }

void InstallHooks(RtpBuffer* b) {
  b->sendCallback = &SendHook;
  b->recvCallback = &RecvHook;
  b->eventCallback = &EventHook;
}

}  // namespace

bool isIPV4(const std::string& text) {
  if (text.empty()) return true;
  int dots = 0;
  bool digit = false;
  for (char c : text) {
    if (c == '.') {
      if (!digit) return false;
      ++dots;
      digit = false;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else {
      return false;
    }
  }
  return dots == 3;
}

int rtp_buffer_on_send(const void* data, int size, const RtpBufferCtx& ctx) {
  RtpTransport* t = static_cast<RtpTransport*>(ctx.owner);
  if (!t) return -1;
  if (ctx.isRtcp) return t->sendRtcpData(data, size, ctx.ip, ctx.rtcpPort);
  return t->sendRtpData(data, size, ctx.ip, ctx.rtpPort);
}

int rtp_buffer_on_event(void* owner, int code, RtpEventData& data) {
  if (owner) static_cast<RtpTransport*>(owner)->upEvent(code, static_cast<const nub::Json::Value&>(data));
  return 0;
}

int rtp_buffer_on_recv(const void* data, int size, RtpBufferCtx& ctx) {
  RtpTransport* t = static_cast<RtpTransport*>(ctx.owner);
  if (!t) return 0;
  ms::RtpMediaInfo info;
  info.ssrc = ctx.ssrc;
  info.pt = ctx.pt;
  info.mime = ctx.mimetype;
  info.frameType = static_cast<uint32_t>(ctx.frameType);
  info.lost = ctx.flags != 0;
  info.ip = net::addr_ntoa(ctx.ip);
  info.rtpPort = ctx.rtpPort;
  info.rtcpPort = ctx.rtcpPort;
  t->upData(data, size, ctx.ts, &info);
  return 0;
}

void rtp_buffer_init(RtpBuffer* buffer, unsigned int ip, unsigned short rtpPort, unsigned short rtcpPort) {
  InstallHooks(buffer);
  buffer->remoteIp = ip;
  buffer->remoteRtpPort = rtpPort;
  buffer->remoteRtcpPort = rtcpPort;
}

// ---------------------------------------------------------------- life

RtpTransport::~RtpTransport() {
  if (!localIp.empty()) RtpNetDelUsedPort(localIp, {localRtpPort, localRtcpPort});
  RtpSocketManager* m = RtpSocketManager::instance();
  if (channel) m->deleteUdpSocket(channel);
  if (rtcpConnid) m->deleteUdpSocket(rtcpConnid);
}

std::string RtpTransport::prefix() const { return "conn:<" + std::to_string(channel) + ">"; }

// 0 with both sockets made, else the failure code; nothing is left behind.
int RtpTransport::createSockets(const std::string& ip, unsigned short rtpPort, unsigned short rtcpPort,
                                bool probing) {
  RtpSocketManager* m = RtpSocketManager::instance();
  int rtpId = 0;
  RtpNetException e = m->createUdpSocket(rtpId, this, ip, rtpPort, recvTimeout);
  if (e.code != 0) {
    if (probing)
      NUB_LOG_WARN << "detecting bind rtp fail. ip:" << ip << " port:" << rtpPort << " err:" << e.code
                   << " msg:" << e.message;
    else
      NUB_LOG_ERROR << "create rtp socket fail. ip:" << ip << " port:" << rtpPort << " err:" << e.code
                    << " msg:" << e.message;
    return -1;
  }
  if (rtcpMux) {
    channel = rtcpConnid = rtpId;
    return 0;
  }
  int rtcpId = 0;
  e = m->createUdpSocket(rtcpId, this, ip, rtcpPort, 0);
  if (e.code != 0) {
    m->deleteUdpSocket(rtpId);
    if (probing)
      NUB_LOG_WARN << "detecting bind rtcp fail. ip:" << ip << " port:" << rtpPort << " err:" << e.code
                   << " msg:" << e.message;
    else
      NUB_LOG_ERROR << "create rctp socket fail. ip:" << ip << " port:" << rtcpPort << " err:" << e.code
                    << " msg:" << e.message;
    return -1;
  }
  channel = rtpId;
  rtcpConnid = rtcpId;
  return 0;
}

int RtpTransport::init(const ms::RtpTransportInfo& info, ms::RtpCallback cb, int timeout,
                       const std::string& ctx) {
  callback = cb;
  context = ctx;
  recvTimeout = timeout;
  rtcpMux = info.rtcpMux;
  const std::string& ip = info.localIp;
  if (!isIPV4(ip)) {
    NUB_LOG_ERROR << "create transport fail: localIp error." << ip;
    return -1;
  }
  int rtpPort = 0;
  int rtcpPort = 0;
  if (info.localRtpPort) {
    rtpPort = info.localRtpPort;
    rtcpPort = info.localRtcpPort ? info.localRtcpPort : rtpPort + 1;
    if (rtcpPort >= 65536) {
      NUB_LOG_ERROR << "port over 65535. rtp_port:" << rtpPort << " rtcp_port:" << rtcpPort;
      return -2;
    }
    if (RtpNetIsPortUsed(ip, {rtpPort, rtcpPort})) return -3;
    if (createSockets(ip, static_cast<unsigned short>(rtpPort), static_cast<unsigned short>(rtcpPort), false) != 0)
      return -1;
  } else {
    int start = 0, end = 0;
    RtpNetGetPortRange(start, end);
    int candidate = start % 2 ? start + 1 : start;
    bool found = false;
    // A candidate whose RTCP port would pass 65535 is no port at all.
    for (; candidate < end && candidate + 1 <= 65535; candidate += 2) {
      if (candidate < 1) continue;
      if (RtpNetIsPortUsed(ip, {candidate, candidate + 1})) continue;
      if (createSockets(ip, static_cast<unsigned short>(candidate), static_cast<unsigned short>(candidate + 1),
                        true) != 0)
        continue;
      rtpPort = candidate;
      rtcpPort = candidate + 1;
      found = true;
      break;
    }
    if (!found) {
      NUB_LOG_ERROR << "detection fail. detect range: " << ip << " [" << start << "," << end << "]";
      return -1;
    }
  }
  if (rtcpMux) rtcpPort = rtpPort;
  RtpNetAddUsedPort(ip, {rtpPort, rtcpPort});
  localIp = ip;
  localRtpPort = static_cast<unsigned short>(rtpPort);
  localRtcpPort = static_cast<unsigned short>(rtcpPort);
  remoteIp = info.remoteIp;
  remoteRtpPort = info.remoteRtpPort;
  remoteRtcpPort = info.remoteRtcpPort;
  if (!remoteRtcpPort && remoteRtpPort)
    remoteRtcpPort = rtcpMux ? remoteRtpPort : static_cast<unsigned short>(remoteRtpPort + 1);
  NUB_LOG_INFO << "create transprot success. connid:[" << channel << "|" << rtcpConnid << "]. local:" << localIp
               << ":" << localRtpPort << "|" << localRtcpPort << " remote:" << remoteIp << ":" << remoteRtpPort
               << "|" << remoteRtcpPort;
  return channel;
}

// ---------------------------------------------------------------- streams

nub::SmartPtr<RtpBuffer> RtpTransport::makeBuffer(unsigned int ip, unsigned short rtpPort,
                                                  unsigned short rtcpPort) {
  nub::SmartPtr<RtpBuffer> buffer(new RtpBuffer(this));
  rtp_buffer_init(buffer.get(), ip, rtpPort, rtcpPort);
  return buffer;
}

int RtpTransport::addStream(const ms::MediaDescription& d) {
  if (d.ssrc == 0 || d.ssrc == 4294967295u) {
    TRANS_LOG(::nub::LOG_ERROR) << "ssrc could not be 0 or 4294967295 ssrc:" << d.ssrc;
    return -1;
  }
  if (streams.count(d.ssrc)) {
    TRANS_LOG(::nub::LOG_ERROR) << "ssrc already exists. ssrc:" << d.ssrc;
    return -2;
  }
  if (d.direction == 3) {
    if (noSsrcState != 0) {
      TRANS_LOG(::nub::LOG_WARN) << " addStream fail. alreay add a no-ssrc recv stream";
      return -1;
    }
    noSsrcState = 1;
    noSsrcStream = d;
    ptMime[d.pt] = d.mime;
    TRANS_LOG(::nub::LOG_INFO) << " add to map. pt:" << d.pt << " mime:" << d.mime << ", buffer delay build.";
    return 0;
  }
  if (d.direction != 1 && d.direction != 2) {
    TRANS_LOG(::nub::LOG_INFO) << " addStream fail. please set MediaDescription.direction value. value:"
                               << d.direction;
    return -1;
  }
  nub::SmartPtr<RtpBuffer> buffer = makeBuffer(ToAddr(d.remoteIp), d.remoteRtpPort, d.remoteRtcpPort);
  const int rc = d.direction == 1 ? buffer->initBuffer(d.ssrc, d.pt, d.mime.c_str(), 0)
                                  : buffer->initBuffer(d.ssrc, d.pt, d.mime.c_str());
  if (rc != 0) {
    TRANS_LOG(::nub::LOG_ERROR) << " init buffer fail. handle ssrc:" << d.ssrc;
    return -1;
  }
  streams[d.ssrc] = d;
  (d.direction == 1 ? sendBuffers : recvBuffers)[d.ssrc] = buffer;
  ptMime[d.pt] = d.mime;
  TRANS_LOG(::nub::LOG_INFO) << " create new buffer. handle ssrc:" << d.ssrc << " pt:" << d.pt << " mime:" << d.mime;
  TRANS_LOG(::nub::LOG_INFO) << " add to map. pt:" << d.pt << " mime:" << d.mime;
  return 0;
}

int RtpTransport::delStream(unsigned int ssrc) {
  if (ssrc == 0 || (noSsrcState == 2 && ssrc == learnedSsrc)) {
    TRANS_LOG(::nub::LOG_INFO) << " del recv stream(no_ssrc). ssrc:" << ssrc;
    return delRecvStream();
  }
  if (recvBuffers.count(ssrc)) {
    TRANS_LOG(::nub::LOG_INFO) << " del recv stream. ssrc:" << ssrc;
    streams.erase(ssrc);
    recvBuffers.erase(ssrc);
  } else if (sendBuffers.count(ssrc)) {
    TRANS_LOG(::nub::LOG_INFO) << " del send stream. ssrc:" << ssrc;
    streams.erase(ssrc);
    sendBuffers.erase(ssrc);
  } else {
    TRANS_LOG(::nub::LOG_WARN) << " del stream not find. ssrc" << ssrc;
    return -1;
  }
  TRANS_LOG(::nub::LOG_INFO) << " delStream. ssrc:" << ssrc;
  return 0;
}

int RtpTransport::delRecvStream() {
  if (noSsrcState == 0) {
    TRANS_LOG(::nub::LOG_WARN) << "del recv stream(no_ssrc) not find.";
    return -1;
  }
  if (noSsrcState == 2) {
    recvBuffers.erase(learnedSsrc);
    streams.erase(learnedSsrc);
  }
  noSsrcState = 0;
  learnedSsrc = 0;
  TRANS_LOG(::nub::LOG_WARN) << "del recv stream(no_ssrc) success.";
  return 0;
}

bool RtpTransport::getSendBuffer(unsigned int ssrc, nub::SmartPtr<RtpBuffer>& buffer) const {
  auto it = sendBuffers.find(ssrc);
  if (it == sendBuffers.end()) return false;
  buffer = it->second;
  return true;
}

bool RtpTransport::getRecvBuffer(unsigned int ssrc, nub::SmartPtr<RtpBuffer>& buffer) const {
  auto it = recvBuffers.find(ssrc);
  if (it == recvBuffers.end()) return false;
  buffer = it->second;
  return true;
}

bool RtpTransport::getBuffer(unsigned int ssrc, nub::SmartPtr<RtpBuffer>& buffer) const {
  return getSendBuffer(ssrc, buffer) || getRecvBuffer(ssrc, buffer);
}

#define FIND_STREAM_OR_FAIL(ssrc, buffer)                                  \
  nub::SmartPtr<RtpBuffer> buffer;                                         \
  if (!getBuffer(ssrc, buffer)) {                                          \
    TRANS_LOG(::nub::LOG_WARN) << " not find stream. ssrc:" << ssrc;       \
    return -1;                                                             \
  }

int RtpTransport::pauseStream(unsigned int ssrc) {
  FIND_STREAM_OR_FAIL(ssrc, buffer)
  buffer->sendCallback = nullptr;
  buffer->recvCallback = nullptr;
  return 0;
}

int RtpTransport::resumeStream(unsigned int ssrc) {
  FIND_STREAM_OR_FAIL(ssrc, buffer)
  buffer->sendCallback = &SendHook;
  buffer->recvCallback = &RecvHook;
  return 0;
}

int RtpTransport::requestKeyFrame(unsigned int ssrc, int type) {
  FIND_STREAM_OR_FAIL(ssrc, buffer)
  if (type == 4)
    buffer->outputFir();
  else if (type == 1)
    buffer->outputPli();
  return 0;
}

int RtpTransport::enableNack(unsigned int ssrc, bool on) {
  FIND_STREAM_OR_FAIL(ssrc, buffer)
  buffer->enableNack(on);
  return 0;
}

int RtpTransport::enableSimulation(unsigned int ssrc, int, int second) {
  FIND_STREAM_OR_FAIL(ssrc, buffer)
  buffer->enableSimulation(1, second);
  buffer->enableSimulation(2, second);
  return 0;
}

int RtpTransport::inputStream(unsigned int ssrc, unsigned int ts, const char* data, int size) {
  nub::SmartPtr<RtpBuffer> buffer;
  if (!getSendBuffer(ssrc, buffer)) {
    NUB_LOG_WARN << "conn<" << channel << "> [" << ssrc << "] not find stream. ssrc:" << ssrc;
    return -1;
  }
  NUB_LOG_DEBUG << "conn<" << channel << "> [" << ssrc << "] input stream. ssrc:" << ssrc << " ts:" << ts
                << " size:" << size;
  buffer->inputRawStream(0, data, size, ts);
  return 0;
}

unsigned int RtpTransport::generateSsrc() {
  // Random per call (two calls in one second differ) and never one in use.
  unsigned int ssrc = rtp_ssrc();
  while (ssrc == 0 || streams.count(ssrc) || sendBuffers.count(ssrc) || recvBuffers.count(ssrc)) ++ssrc;
  return ssrc;
}

void RtpTransport::getLocalEnd(ms::RtpSocketEnd& end) const {
  end.ip = localIp;
  end.rtpPort = localRtpPort;
  end.rtcpPort = localRtcpPort;
}

// ---------------------------------------------------------------- sending

RtpNetException RtpTransport::sendTo(int connid, const char* data, unsigned int size, unsigned int ip,
                                     unsigned short port) {
  return RtpSocketManager::instance()->sendData(connid, data, size, ip, port);
}

void RtpTransport::clearBusy(int connid) { RtpSocketManager::instance()->cleanBusy(connid); }

int RtpTransport::sendRtpData(const void* data, int size, unsigned int ip, unsigned short port) {
  if (!ip) ip = ToAddr(remoteIp);
  if (!port) port = remoteRtpPort;
  if (!ip || !port) {
    TRANS_LOG(::nub::LOG_WARN) << " undefine remote rtp. addr:" << ip << "|" << port;
    return -1;
  }
  if (size < 0) return -1;
  const RtpNetException e = sendTo(channel, static_cast<const char*>(data), static_cast<unsigned int>(size), ip, port);
  if (e.code < 0) {
    TRANS_LOG(::nub::LOG_ERROR) << " send stream fail. code:" << e.code << " msg:" << e.message
                                << " addr:" << net::addr_ntoa(ip) << "|" << port;
    if (e.code == -2) upEvent(-103, std::to_string(channel) + " not found went send data.");
  }
  return e.code;
}

int RtpTransport::sendRtcpData(const void* data, int size, unsigned int ip, unsigned short port) {
  if (!ip) ip = ToAddr(remoteIp);
  if (!port) port = remoteRtcpPort;
  TRANS_LOG(::nub::LOG_DEBUG) << " send rtcp pack. ip:" << net::addr_ntoa(ip) << " port:" << port;
  if (!ip || !port) {
    TRANS_LOG(::nub::LOG_WARN) << " undefine remote rtcp. addr:" << ip << "|" << port;
    return -1;
  }
  if (size < 0) return -1;
  const RtpNetException e =
      sendTo(rtcpConnid, static_cast<const char*>(data), static_cast<unsigned int>(size), ip, port);
  if (e.code < 0) {
    TRANS_LOG(::nub::LOG_ERROR) << " send rtcp fail. code:" << e.code << " msg:" << e.message
                                << " addr:" << net::addr_ntoa(ip) << "|" << port;
    if (e.code == -2) upEvent(-103, std::to_string(channel) + " not found went send data.");
  }
  return e.code;
}

const ms::MediaDescription* RtpTransport::punchTarget(unsigned int ssrc, bool rtpVariant) const {
  if (ssrc != 0) {
    auto it = streams.find(ssrc);
    return it == streams.end() ? nullptr : &it->second;
  }
  if (noSsrcState == 0) return nullptr;
  if (noSsrcState == 1) return &noSsrcStream;
  auto it = streams.find(learnedSsrc);
  if (it == streams.end()) {
    if (rtpVariant) NUB_LOG_INFO << "error";
    return nullptr;
  }
  return &it->second;
}

int RtpTransport::sendRtpHolePunchPacket(unsigned int ssrc) {
  const ms::MediaDescription* d = punchTarget(ssrc, true);
  if (!d) return -1;
  sendRtpData(ProbationPacketHeader, sizeof ProbationPacketHeader, ToAddr(d->remoteIp), d->remoteRtpPort);
  clearBusy(channel);
  return 0;
}

int RtpTransport::sendRtcpHolePunchPacket(unsigned int ssrc) {
  const ms::MediaDescription* d = punchTarget(ssrc, false);
  if (!d) return -1;
  sendRtcpData(rtcp, sizeof rtcp, ToAddr(d->remoteIp), d->remoteRtcpPort);
  clearBusy(rtcpConnid);
  return 0;
}

// ---------------------------------------------------------------- events

void RtpTransport::upEvent(int code, const nub::Json::Value& data) {
  nub::Json::Value root(nub::Json::objectValue);
  root["channel"] = channel;
  root["data"] = data;
  ms::RtpEvent event;
  event.code = code;
  event.text = root.toStyledString();
  upEvent(code, event);
}

void RtpTransport::upEvent(int code, const std::string& text) {
  nub::Json::Value root(nub::Json::objectValue);
  root["channel"] = channel;
  root["message"] = text;
  ms::RtpEvent event;
  event.code = code;
  event.text = root.toStyledString();
  upEvent(code, event);
}

void RtpTransport::upEvent(int code, const ms::RtpEvent& event) {
  if (callback.eventCallback)
    callback.eventCallback(channel, code, event);
  else
    TRANS_LOG(::nub::LOG_DEBUG) << "not event callback";
}

}  // namespace rtp

// The files compile as one unity batch, each with its own.
#undef TRANS_LOG
