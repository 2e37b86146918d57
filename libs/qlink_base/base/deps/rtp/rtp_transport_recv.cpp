// The listener side of the transport: datagrams routed to stream buffers,
// write readiness, receive time-outs and the delivery of rebuilt frames.
#include <arpa/inet.h>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_socket_helper.h"
#include "base/deps/rtp/media_server/rtp_packet.h"
#include "base/deps/rtp/rtp_transport.h"

#define TRANS_LOG(level) NUB_LOG(level) << "conn:<" << channel << ">"

namespace rtp {

namespace {

uint32_t Be32(const char* p) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  return (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
}

// A receiver report without blocks (how RFC 4585 early feedback begins) names
// no stream: the media SSRC of the first feedback packet or report block
// behind it does. Packets are walked by their own lengths within size.
uint32_t FeedbackMedia(const char* data, unsigned int size, uint32_t fallback) {
  unsigned int at = 0;
  while (at + 4 <= size) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(data + at);
    const unsigned int len = ((static_cast<unsigned int>(u[2]) << 8 | u[3]) + 1) * 4;
    if (len > size - at) break;
    const int pt = u[1];
    const bool block = (pt == 200 && (u[0] & 0x1F) && len >= 52) || (pt == 201 && (u[0] & 0x1F) && len >= 32);
    if (block) return Be32(data + at + (pt == 200 ? 28 : 8));
    if ((pt == 205 || pt == 206) && len >= 12) return Be32(data + at + 8);
    at += len;
  }
  return fallback;
}

}  // namespace

void RtpTransport::onData(net::UdpSocket* socket, const char* data, unsigned int size, unsigned int ip,
                          unsigned short port) {
  port = ntohs(port);
  // A datagram longer than the read buffer arrives cut: never hand on a part.
  if ((socket && socket->truncated()) || size > kMaxDatagram) {
    TRANS_LOG(::nub::LOG_WARN) << " drop truncated datagram. port:" << port;
    return;
  }
  if (!data || size < 2) return;
  const unsigned char b0 = static_cast<unsigned char>(data[0]);
  const unsigned char b1 = static_cast<unsigned char>(data[1]);
  if (b0 >= 0x80 && b0 <= 0xBF && b1 >= 0xC0 && b1 <= 0xDF)
    onRtcp(data, size, ip, port);
  else
    onRtp(data, size, ip, port);
}

void RtpTransport::onRtcp(const char* data, unsigned int size, unsigned int ip, unsigned short port) {
  if (size < 12) return;
  const uint32_t sender = Be32(data + 4);
  const int type = static_cast<unsigned char>(data[1]);
  uint32_t media = Be32(data + 8);
  if (type == 201 && (data[0] & 0x1F) == 0) media = FeedbackMedia(data, size, media);
  TRANS_LOG(::nub::LOG_INFO) << " recv rtcp. senderSsrc:" << sender << " mediaSsrc(if have):" << media
                             << " type:" << type << " port:" << port;
  nub::SmartPtr<RtpBuffer> buffer;
  uint32_t ssrc = 0;
  if (type == 200) {
    ssrc = sender;
    if (!getRecvBuffer(ssrc, buffer)) return;
  } else if (type == 201 || type == 205 || type == 206) {
    ssrc = media;
    if (!getSendBuffer(ssrc, buffer)) return;
  } else {
    TRANS_LOG(::nub::LOG_DEBUG) << " senderSsrc:" << sender << " mediaSsrc(if have):" << media << " pt:" << type
                                << " port:" << port;
    return;
  }
  auto it = streams.find(ssrc);
  if (it != streams.end() && it->second.remoteRtcpPort == 0) {
    TRANS_LOG(::nub::LOG_INFO) << " recv rtcp. senderSsrc:" << sender << " mediaSsrc(if have):" << media
                               << "set remote port:" << port;
    it->second.remoteRtcpPort = port;
    buffer->remoteRtcpPort = port;
  }
  buffer->inputRtcpPacket(data, static_cast<int>(size), ip, port);
}

void RtpTransport::onRtp(const char* data, unsigned int size, unsigned int ip, unsigned short port) {
  rtp_packet_t pkt;
  if (rtp_packet_deserialize(&pkt, data, static_cast<int>(size)) != 0) {
    TRANS_LOG(::nub::LOG_DEBUG) << " recv bad rtp. size:" << size;
    return;
  }
  const int pt = static_cast<int>(pkt.rtp.pt);
  const uint32_t ssrc = pkt.ssrc;
  const unsigned short seq = static_cast<unsigned short>(pkt.rtp.seq);
  if (!ptMime.count(pt)) {
    TRANS_LOG(::nub::LOG_DEBUG) << " recv unidentified pt:" << pt << " ssrc:" << ssrc;
    return;
  }
  nub::SmartPtr<RtpBuffer> buffer;
  if (getRecvBuffer(ssrc, buffer)) {
    const auto it = streams.find(ssrc);
    const int want = it == streams.end() ? buffer->pt : it->second.pt;
    if (pt != want) {
      TRANS_LOG(::nub::LOG_DEBUG) << " recv Unmatch pt(recv:local):" << pt << "|" << want << " ssrc:" << ssrc;
      return;
    }
    buffer->inputRtpPacket(seq, data, static_cast<int>(size), pkt.timestamp, ip, port);
    return;
  }
  // An SSRC in use (a send stream's) is never learnt: the stream keeps its
  // own description and buffer.
  if (noSsrcState != 1 || streams.count(ssrc) || sendBuffers.count(ssrc)) {
    TRANS_LOG(::nub::LOG_DEBUG) << " recv unidentified ssrc:" << ssrc << " pt:" << pt;
    return;
  }
  if (pt != noSsrcStream.pt) {
    TRANS_LOG(::nub::LOG_DEBUG) << " recv Unmatch pt(recv:local):" << pt << "|" << noSsrcStream.pt
                                << " ssrc:" << ssrc;
    return;
  }
  const std::string& mime = ptMime[pt];
  buffer = makeBuffer(ip, port, 0);
  if (buffer->initBuffer(ssrc, pt, mime.c_str()) != 0) {
    TRANS_LOG(::nub::LOG_ERROR) << " init buffer fail. handle ssrc:" << ssrc;
    upEvent(-102, std::string("create recvbuffer(no ssrc) fail."));
    return;
  }
  noSsrcState = 2;
  learnedSsrc = ssrc;
  noSsrcStream.remoteIp = net::addr_ntoa(ip);
  streams[ssrc] = noSsrcStream;
  recvBuffers[ssrc] = buffer;
  TRANS_LOG(::nub::LOG_INFO) << " create new buffer. handle ssrc:" << ssrc << " pt:" << pt << " mime:" << mime;
  buffer->inputRtpPacket(seq, data, static_cast<int>(size), pkt.timestamp, ip, port);
}

void RtpTransport::upData(const void* data, int size, unsigned int ts, ms::RtpMediaInfo* info) {
  if (callback.dataCallback)
    callback.dataCallback(channel, info, static_cast<const char*>(data), size, ts, &context);
  else
    TRANS_LOG(::nub::LOG_DEBUG) << "not data callback";
}

void RtpTransport::onWrite(net::UdpSocket* socket) {
  bool all = true;
  for (auto& entry : sendBuffers) {
    TRANS_LOG(::nub::LOG_DEBUG) << " retry sending ssrc:" << entry.first;
    nub::SmartPtr<RtpBuffer> buffer = entry.second;
    if (!buffer->outputRtpPacket(true)) all = false;
  }
  if (all && socket) socket->clearBusy();
}

void RtpTransport::onTimeout(net::UdpSocket* socket) {
  NUB_LOG_INFO << "recv timeout";
  upEvent(-101, std::string("data recv timeout"));
  if (socket) socket->setRecvTimeout(recvTimeout);
}

}  // namespace rtp

// The files compile as one unity batch, each with its own.
#undef TRANS_LOG
