// Per-stream RTP engine: the send ring with retransmission, the receive
// window with timestamp buckets and frame rebuilding, and the RTCP feedback
// and reports of one SSRC. It reaches the outside only through its hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/deps/net/net_handler.h"
#include "base/deps/utils/nub_container.h"
#include "qlink_base/nub_json.h"

struct rtp_payload_coder_t;
struct rtp_session_t;
struct rtcp_msg_t;

namespace rtp {

// One ring slot.
class RtpRawPacket {
 public:
  RtpRawPacket() = default;
  ~RtpRawPacket();
  RtpRawPacket(const RtpRawPacket&) = delete;
  RtpRawPacket& operator=(const RtpRawPacket&) = delete;

  void init(unsigned short seq, unsigned int ts, unsigned short size);
  void clear(bool release);
  // keep: grow the owned storage to at least size; otherwise free it.
  bool alloc(int size, bool keep);
  // Points at the caller's bytes without owning them.
  bool pkgRef(unsigned short seq, unsigned int ts, const void* data, int size);
  bool pkgCopy(unsigned short seq, unsigned int ts, const void* data, int size);

  bool used = false;
  unsigned int ts = 0;
  unsigned short seq = 0;
  unsigned short size = 0;
  unsigned short capacity = 0;
  unsigned char* data = nullptr;
};

// Receive side: the packets of one frame timestamp.
class RtpBucket {
 public:
  unsigned short begin = 0;
  unsigned short end = 0;
  unsigned int count = 0;
  unsigned int ts = 0;
  uint64_t createMs = 0;
};

struct NackState {
  uint8_t retries = 0;
  uint64_t lastMs = 0;
};

struct RtpBufferCtx {
  bool isRtcp = false;
  void* owner = nullptr;
  unsigned int ssrc = 0;
  unsigned int ts = 0;
  int pt = 0;
  std::string mimetype;
  unsigned int flags = 0;
  int frameType = 0;
  unsigned short rtpPort = 0;
  unsigned short rtcpPort = 0;
  unsigned int ip = 0;
};

class RtpEventData : public nub::Json::Value {
 public:
  explicit RtpEventData(unsigned int ssrc);
  RtpEventData(unsigned int ssrc, const std::string& message);
};

// Event codes of the event hook.
enum {
  RTP_EVENT_BEGIN = 10100,
  RTP_EVENT_KEYFRAME_REQUEST = 206,
  RTP_EVENT_NO_MEMORY = -200,
  RTP_EVENT_JUMP = -201,
  RTP_EVENT_DISCARD_BUCKET = -202,
  RTP_EVENT_DISCARD_UNSENT = -204,
  RTP_EVENT_DISCARD_NACK = -205,
  RTP_EVENT_OUT_OF_RANGE = -206,
  RTP_EVENT_INTERNAL = -207,
};

typedef std::function<int(const void* data, int len, RtpBufferCtx* ctx)> RtpSendHook;
typedef std::function<void(const void* data, int len, RtpBufferCtx& ctx)> RtpRecvHook;
typedef std::function<void(void* owner, int code, RtpEventData& data)> RtpEventHook;
// Milliseconds of the wall clock.
typedef std::function<uint64_t()> RtpClock;

extern int s_EnableSendLost;
extern int s_EnableRecvLost;
bool simulateSendLost();
bool simulateRecvLost();

// Callback records of the coder and the session; param is the buffer.
void* rtp_payload_alloc(void* param, int bytes);
void rtp_payload_free(void* param, void* packet);
int rtp_encode_packet(void* param, const void* packet, int bytes, uint32_t ts, int flags);
int rtp_decode_packet(void* param, const void* frame, int bytes, uint32_t ts, int flags);
void rtp_handle_rtcp(void* param, const struct ::rtcp_msg_t* msg);

class RtpBuffer : public net::Handler {
 public:
  enum { kRingSlots = 65536, kReportMs = 10000, kNackMs = 3, kNackSpacingMs = 20, kNackTries = 3 };

  explicit RtpBuffer(void* owner);
  ~RtpBuffer() override;

  // NACK timer.
  void handle(int event) override;

  // Send direction, first number seq; 0 or -1.
  int initBuffer(unsigned int ssrc, int pt, const char* mimetype, unsigned short seq);
  // Receive direction; 0 or -1.
  int initBuffer(unsigned int ssrc, int pt, const char* mimetype);

  int doSendCallback(const void* data, int len, bool isRtcp);
  void getContext(RtpBufferCtx& ctx) const;
  int doRecvCallback(const void* data, int len, const RtpBufferCtx& ctx);
  void doEventCallback(int code, const RtpEventData& data);

  void clearBuffer();
  void resetRtpCtx();
  void resetRtpCoder();
  void resetBuffer();

  bool enableSimulation(int type, int enable);
  std::string dump() const;

  // Receive path.
  int inputRtpPacket(unsigned short seq, const char* data, int len, unsigned int ts, unsigned int ip,
                     unsigned short port);
  RtpBucket* fillBucket(unsigned int ts, unsigned short seq, bool marker);
  int inputDecoder(unsigned short seq, const void* data, int len);
  bool updateCheck();
  bool outputRawStream(const void* data, int len, RtpBufferCtx& ctx);

  // Send path.
  bool inputRawStream(unsigned short seq, const char* data, int len, unsigned int ts);
  void* getNextPacket(int size);
  int savePacket(int size, unsigned short seq, unsigned int ts);
  bool outputRtpPacket(bool unused);
  int handleNack(int count, void* items);
  bool sendNackPkg(const std::vector<unsigned short>& seqs);
  void getPackets(const std::set<unsigned short>& seqs, std::vector<RtpRawPacket*>& found,
                  std::vector<unsigned short>& notFound);

  // Feedback and reports.
  int addNack(unsigned short end, unsigned short begin);
  bool outputNack();
  void startNackTimer(int ms);
  void stopNackTimer();
  bool enableNack(bool enable);
  bool outputPli();
  bool outputFir();
  void outputReport();
  bool inputRtcpPacket(const char* data, int len, unsigned int ip, unsigned short port);
  int handleRtcpPacket(void* msg);

  // Replaces the wall clock used for bucket ages and NACK spacing.
  void setClock(RtpClock clock) { clock_ = std::move(clock); }
  uint64_t nowMs() const;

  // Packer and unpacker callbacks.
  void encodedPacket(const void* packet, int bytes, int flags);

  void* owner;
  bool started = false;
  bool useNack = true;
  bool nackRun = false;
  bool sendFinish = false;
  int order = 0;
  int pt = 0;
  unsigned int ssrc = 0;
  std::string mimetype;
  rtp_payload_coder_t* coder = nullptr;
  rtp_session_t* rtpCtx = nullptr;
  unsigned int cur_ts = 0;
  unsigned short snd_seq = 0;
  unsigned short rcv_seq = 0;
  unsigned short end_seq = 0;
  unsigned short pkg_size = 0;
  unsigned short capacity = 4096;
  unsigned short frequency = 0;
  uint8_t fir_count = 1;
  unsigned int remoteIp = 0;
  unsigned short remoteRtpPort = 0;
  unsigned short remoteRtcpPort = 0;
  RtpSendHook sendCallback;
  RtpRecvHook recvCallback;
  RtpEventHook eventCallback;
  std::map<unsigned int, nub::SmartPtr<RtpBucket>> _buckets;
  net::SimpleTimer<RtpBuffer> reportTimer;
  std::map<unsigned short, NackState> nackSet;
  std::set<unsigned short> querySet;
  RtpRawPacket packets[kRingSlots];
  int frameMax = 4194304;
  int frameLen = 0;
  int frameCap = 0;
  unsigned char* frameBuf = nullptr;
  int lastNalType = -1;
  uint64_t frameTs = UINT64_MAX;
  unsigned int frameFlags = 0;
  // Packets sent again on a NACK.
  uint64_t resendCount = 0;

 private:
  void emptySlots();
  void destroyCoder();
  bool createCoder(unsigned short seq);
  bool createRtpContext();
  void raise(int code, RtpEventData& data);
  void raiseMessage(int code, const std::string& message);
  std::string prefix() const;
  // Accepts a packet as the first of a stream (window opened at seq).
  void beginStream(unsigned short seq, unsigned int ts);
  int acceptPacket(unsigned short seq, const char* data, int len, unsigned int ts, bool marker);
  int drain();
  bool growFrame(int need);
  void deliverFrame();
  // Consecutive out-of-range packets that may be a restarted sender.
  bool probeRestart(unsigned short seq);

  RtpClock clock_;
  unsigned short probeNext_ = 0;
  int probeCount_ = 0;
};

}  // namespace rtp
