// Static facade over the one transport manager. Every function but
// setPortRange runs on the io thread of routing key 3.
#pragma once

#include <string>

#include "qlink_base/rtp_records.h"

namespace rtp {

// Routing key of every RTP task.
const unsigned int kRtpScheduleKey = 3;

class RtpClient {
 public:
  static void setPortRange(int start, int end);
  static int createTransport(ms::RtpCallback cb, const ms::RtpTransportInfo& info, int recvTimeout,
                             const std::string& context);
  static int deleteTransport(int channel);
  static int getTransport(int channel, ms::RtpSocketEnd& end);
  static int addStream(int channel, const ms::MediaDescription& desc);
  static int delStream(int channel, unsigned int ssrc);
  static int pauseStream(int channel, unsigned int ssrc);
  static int resumeStream(int channel, unsigned int ssrc);
  static int inputStream(int channel, unsigned int ssrc, unsigned int ts, const char* data, int size);
  static int requestKeyFrame(int channel, unsigned int ssrc, int type);
  static unsigned int generateSsrc(int channel);
  static int sendRtpHolePunchPacket(int channel, unsigned int ssrc);
  static int sendRtcpHolePunchPacket(int channel, unsigned int ssrc);
  static int enableNack(int channel, unsigned int ssrc, bool on);
};

}  // namespace rtp
