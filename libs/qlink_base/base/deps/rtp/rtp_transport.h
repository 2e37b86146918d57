// One RTP endpoint: an RTP and an RTCP socket (one with rtcp-mux), a default
// peer and its streams, each an RtpBuffer keyed by SSRC. Lives on the io
// thread that carries all RTP work and takes no lock.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/deps/net/net_udp_socket.h"
#include "base/deps/rtp/rtp_buffer.h"
#include "base/deps/rtp/rtp_net_manager.h"
#include "qlink_base/rtp_records.h"
#include "base/deps/utils/nub_container.h"
#include "qlink_base/nub_json.h"

namespace rtp {

class RtpTransport;

int rtp_buffer_on_send(const void* data, int size, const RtpBufferCtx& ctx);
int rtp_buffer_on_event(void* owner, int code, RtpEventData& data);
int rtp_buffer_on_recv(const void* data, int size, RtpBufferCtx& ctx);
void rtp_buffer_init(RtpBuffer* buffer, unsigned int ip, unsigned short rtpPort, unsigned short rtcpPort);
bool isIPV4(const std::string& text);

// Fixed hole-punching packets.
extern const unsigned char ProbationPacketHeader[12];
extern const unsigned char rtcp[20];

class RtpTransport : public nub::LockedRefCount, public net::UdpSocket::Listener {
 public:
  enum { kMaxDatagram = net::UdpSocket::READ_SIZE };

  RtpTransport() = default;
  ~RtpTransport() override;

  void onData(net::UdpSocket* socket, const char* data, unsigned int size, unsigned int ip,
              unsigned short port) override;
  void onWrite(net::UdpSocket* socket) override;
  void onTimeout(net::UdpSocket* socket) override;

  int init(const ms::RtpTransportInfo& info, ms::RtpCallback cb, int recvTimeout, const std::string& context);
  int addStream(const ms::MediaDescription& desc);
  int delStream(unsigned int ssrc);
  int delRecvStream();
  int pauseStream(unsigned int ssrc);
  int resumeStream(unsigned int ssrc);
  int inputStream(unsigned int ssrc, unsigned int ts, const char* data, int size);
  int requestKeyFrame(unsigned int ssrc, int type);
  int enableNack(unsigned int ssrc, bool on);
  int enableSimulation(unsigned int ssrc, int first, int second);
  unsigned int generateSsrc();
  int sendRtpHolePunchPacket(unsigned int ssrc);
  int sendRtcpHolePunchPacket(unsigned int ssrc);
  void getLocalEnd(ms::RtpSocketEnd& end) const;
  int sendRtpData(const void* data, int size, unsigned int ip, unsigned short port);
  int sendRtcpData(const void* data, int size, unsigned int ip, unsigned short port);
  void upEvent(int code, const nub::Json::Value& data);
  void upEvent(int code, const std::string& text);
  void upEvent(int code, const ms::RtpEvent& event);
  void upData(const void* data, int size, unsigned int ts, ms::RtpMediaInfo* info);
  bool getBuffer(unsigned int ssrc, nub::SmartPtr<RtpBuffer>& buffer) const;
  bool getSendBuffer(unsigned int ssrc, nub::SmartPtr<RtpBuffer>& buffer) const;
  bool getRecvBuffer(unsigned int ssrc, nub::SmartPtr<RtpBuffer>& buffer) const;

  bool rtcpMux = false;
  std::string localIp;
  std::string remoteIp;
  unsigned short localRtpPort = 0;
  unsigned short localRtcpPort = 0;
  unsigned short remoteRtpPort = 0;
  unsigned short remoteRtcpPort = 0;
  int channel = 0;
  int rtcpConnid = 0;
  int recvTimeout = 0;
  ms::RtpCallback callback;
  std::string context;
  std::map<unsigned int, ms::MediaDescription> streams;
  std::map<int, std::string> ptMime;
  std::map<unsigned int, nub::SmartPtr<RtpBuffer>> sendBuffers;
  std::map<unsigned int, nub::SmartPtr<RtpBuffer>> recvBuffers;
  unsigned int noSsrcState = 0;
  unsigned int learnedSsrc = 0;
  ms::MediaDescription noSsrcStream;

 protected:
  // Every datagram leaves through here; tests replace the sockets.
  virtual RtpNetException sendTo(int connid, const char* data, unsigned int size, unsigned int ip,
                                 unsigned short port);
  virtual void clearBusy(int connid);

 private:
  std::string prefix() const;
  int createSockets(const std::string& ip, unsigned short rtpPort, unsigned short rtcpPort, bool probing);
  nub::SmartPtr<RtpBuffer> makeBuffer(unsigned int ip, unsigned short rtpPort, unsigned short rtcpPort);
  void onRtcp(const char* data, unsigned int size, unsigned int ip, unsigned short port);
  void onRtp(const char* data, unsigned int size, unsigned int ip, unsigned short port);
  const ms::MediaDescription* punchTarget(unsigned int ssrc, bool rtpVariant) const;
};

}  // namespace rtp
