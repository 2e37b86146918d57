// Every RTP transport of the process by channel; used on the RTP io thread.
#pragma once

#include <map>
#include <string>

#include "qlink_base/rtp_records.h"
#include "base/deps/rtp/rtp_transport.h"
#include "base/deps/utils/nub_container.h"

namespace rtp {

class RtpTransportManager {
 public:
  // Made on first use; sets the port range to 49152-65535.
  static RtpTransportManager* instance();

  int createTransport(ms::RtpCallback cb, const ms::RtpTransportInfo& info, int recvTimeout,
                      const std::string& context);
  int deleteTransport(int channel);
  int getTransport(int channel, ms::RtpSocketEnd& end);
  int addStream(int channel, const ms::MediaDescription& desc);
  int delStream(int channel, unsigned int ssrc);
  int pauseStream(int channel, unsigned int ssrc);
  int resumeStream(int channel, unsigned int ssrc);
  int inputStream(int channel, unsigned int ssrc, unsigned int ts, const char* data, int size);
  int requestKeyFrame(int channel, unsigned int ssrc, int type);
  unsigned int generateSsrc(int channel);
  int sendRtpHolePunchPacket(int channel, unsigned int ssrc);
  int sendRtcpHolePunchPacket(int channel, unsigned int ssrc);
  int enableNack(int channel, unsigned int ssrc, bool on);
  int enableSimulation(int channel, unsigned int ssrc, int first, int second);
  void setPortRange(int start, int end);

  // The table's transport, null when unknown.
  nub::RcVar<RtpTransport> find(int channel) const;

  std::map<int, nub::RcVar<RtpTransport>> transports;

 private:
  RtpTransportManager();
};

}  // namespace rtp
