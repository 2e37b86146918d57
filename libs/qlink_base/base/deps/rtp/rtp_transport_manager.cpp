#include "base/deps/rtp/rtp_transport_manager.h"

#include "base/deps/log/nub_log.h"
#include "base/deps/rtp/rtp_client.h"
#include "base/deps/rtp/rtp_net_manager.h"

namespace rtp {

RtpTransportManager::RtpTransportManager() { RtpNetSetPortRange(49152, 65535); }

RtpTransportManager* RtpTransportManager::instance() {
  static RtpTransportManager ins;
  return &ins;
}

nub::RcVar<RtpTransport> RtpTransportManager::find(int channel) const {
  auto it = transports.find(channel);
  return it == transports.end() ? nub::RcVar<RtpTransport>() : it->second;
}

int RtpTransportManager::createTransport(ms::RtpCallback cb, const ms::RtpTransportInfo& info, int recvTimeout,
                                         const std::string& context) {
  nub::RcVar<RtpTransport> t(new RtpTransport());
  const int ret = t->init(info, cb, recvTimeout, context);
  if (ret < 1) {
    NUB_LOG_ERROR << " create transport fail. ret:" << ret;
    return ret;
  }
  transports[ret] = t;
  return ret;
}

int RtpTransportManager::deleteTransport(int channel) {
  const size_t n = transports.erase(channel);
  NUB_LOG_INFO << "delete transport connid:" << channel << " size:" << n;
  return static_cast<int>(n);
}

int RtpTransportManager::getTransport(int channel, ms::RtpSocketEnd& end) {
  nub::RcVar<RtpTransport> t = find(channel);
  if (!t) return -1;
  t->getLocalEnd(end);
  return 0;
}

#define WITH_TRANSPORT(missing, logged)                            \
  nub::RcVar<RtpTransport> t = find(channel);                      \
  if (!t) {                                                        \
    if (logged) NUB_LOG_INFO << "can't find trans:" << channel;    \
    return missing;                                                \
  }

int RtpTransportManager::addStream(int channel, const ms::MediaDescription& desc) {
  WITH_TRANSPORT(-1, false)
  return t->addStream(desc);
}

int RtpTransportManager::delStream(int channel, unsigned int ssrc) {
  WITH_TRANSPORT(-1, false)
  return t->delStream(ssrc);
}

int RtpTransportManager::pauseStream(int channel, unsigned int ssrc) {
  WITH_TRANSPORT(-1, false)
  return t->pauseStream(ssrc);
}

int RtpTransportManager::resumeStream(int channel, unsigned int ssrc) {
  WITH_TRANSPORT(-1, false)
  return t->resumeStream(ssrc);
}

int RtpTransportManager::inputStream(int channel, unsigned int ssrc, unsigned int ts, const char* data, int size) {
  WITH_TRANSPORT(-1, true)
  return t->inputStream(ssrc, ts, data, size);
}

int RtpTransportManager::requestKeyFrame(int channel, unsigned int ssrc, int type) {
  WITH_TRANSPORT(-1, true)
  return t->requestKeyFrame(ssrc, type);
}

unsigned int RtpTransportManager::generateSsrc(int channel) {
  WITH_TRANSPORT(0u, true)
  return t->generateSsrc();
}

int RtpTransportManager::sendRtpHolePunchPacket(int channel, unsigned int ssrc) {
  WITH_TRANSPORT(-1, true)
  return t->sendRtpHolePunchPacket(ssrc);
}

int RtpTransportManager::sendRtcpHolePunchPacket(int channel, unsigned int ssrc) {
  WITH_TRANSPORT(-1, true)
  return t->sendRtcpHolePunchPacket(ssrc);
}

int RtpTransportManager::enableNack(int channel, unsigned int ssrc, bool on) {
  WITH_TRANSPORT(-1, true)
  return t->enableNack(ssrc, on);
}

int RtpTransportManager::enableSimulation(int channel, unsigned int ssrc, int first, int second) {
  WITH_TRANSPORT(-1, true)
  return t->enableSimulation(ssrc, first, second);
}

void RtpTransportManager::setPortRange(int start, int end) { RtpNetSetPortRange(start, end); }

// ---------------------------------------------------------------- facade

void RtpClient::setPortRange(int start, int end) { RtpTransportManager::instance()->setPortRange(start, end); }

int RtpClient::createTransport(ms::RtpCallback cb, const ms::RtpTransportInfo& info, int recvTimeout,
                               const std::string& context) {
  return RtpTransportManager::instance()->createTransport(cb, info, recvTimeout, context);
}

int RtpClient::deleteTransport(int channel) { return RtpTransportManager::instance()->deleteTransport(channel); }

int RtpClient::getTransport(int channel, ms::RtpSocketEnd& end) {
  return RtpTransportManager::instance()->getTransport(channel, end);
}

int RtpClient::addStream(int channel, const ms::MediaDescription& desc) {
  return RtpTransportManager::instance()->addStream(channel, desc);
}

int RtpClient::delStream(int channel, unsigned int ssrc) {
  return RtpTransportManager::instance()->delStream(channel, ssrc);
}

int RtpClient::pauseStream(int channel, unsigned int ssrc) {
  return RtpTransportManager::instance()->pauseStream(channel, ssrc);
}

int RtpClient::resumeStream(int channel, unsigned int ssrc) {
  return RtpTransportManager::instance()->resumeStream(channel, ssrc);
}

int RtpClient::inputStream(int channel, unsigned int ssrc, unsigned int ts, const char* data, int size) {
  return RtpTransportManager::instance()->inputStream(channel, ssrc, ts, data, size);
}

int RtpClient::requestKeyFrame(int channel, unsigned int ssrc, int type) {
  return RtpTransportManager::instance()->requestKeyFrame(channel, ssrc, type);
}

unsigned int RtpClient::generateSsrc(int channel) { return RtpTransportManager::instance()->generateSsrc(channel); }

int RtpClient::sendRtpHolePunchPacket(int channel, unsigned int ssrc) {
  return RtpTransportManager::instance()->sendRtpHolePunchPacket(channel, ssrc);
}

int RtpClient::sendRtcpHolePunchPacket(int channel, unsigned int ssrc) {
  return RtpTransportManager::instance()->sendRtcpHolePunchPacket(channel, ssrc);
}

int RtpClient::enableNack(int channel, unsigned int ssrc, bool on) {
  return RtpTransportManager::instance()->enableNack(channel, ssrc, on);
}

}  // namespace rtp
