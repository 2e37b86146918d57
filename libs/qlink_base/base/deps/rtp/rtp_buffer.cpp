#include "base/deps/rtp/rtp_buffer.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <sstream>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtp/media_server/rtp_packet.h"
#include "base/deps/rtp/media_server/rtp_payload.h"
#include "base/deps/rtp/media_server/rtp_rtcp.h"
#include "base/deps/rtp/media_server/rtp_session.h"
#include "qlink_base/nub_string.h"
#include "qlink_base/nub_thread.h"

#define RTPBUF_LOG(level) NUB_LOG(level) << prefix()

namespace rtp {

int s_EnableSendLost = 0;
int s_EnableRecvLost = 0;

namespace {

const unsigned short kAheadLimit = 2000;
const unsigned short kExpiredWarn = 1501;
const unsigned short kBehindLimit = 2000;
const uint64_t kBucketAgeMs = 201;
const size_t kBucketsGiveUp = 9;
const size_t kMaxPendingResends = 200;
const int kMaxNackItems = 15;
const int kRestartRun = 3;

// Serial number arithmetic modulo 65536.
inline unsigned short diff16(unsigned short a, unsigned short b) { return static_cast<unsigned short>(a - b); }

bool countLoss(int enabled, unsigned int& counter) {
  if (!enabled) return false;
  ++counter;
  return counter % 50 == 0;
}

}  // namespace

bool simulateSendLost() {
  static unsigned int counter = 0;
  return countLoss(s_EnableSendLost, counter);
}

bool simulateRecvLost() {
  static unsigned int counter = 0;
  return countLoss(s_EnableRecvLost, counter);
}

// ---------------------------------------------------------------- slots

RtpRawPacket::~RtpRawPacket() {
  if (capacity) free(data);
}

void RtpRawPacket::init(unsigned short s, unsigned int t, unsigned short n) {
  if (used) {
    NUB_LOG_ERROR << "unexpected error! reinit : lastSeq:" << seq << " newSeq:" << s << " lastTs:" << ts
                  << " newTs:" << t;
  }
  used = true;
  seq = s;
  ts = t;
  size = n;
}

void RtpRawPacket::clear(bool release) {
  if (release && capacity) {
    free(data);
    capacity = 0;
    data = nullptr;
  }
  used = false;
  ts = 0;
  seq = 0;
  size = 0;
}

bool RtpRawPacket::alloc(int n, bool keep) {
  if (!keep) {
    if (capacity) free(data);
    capacity = 0;
    data = nullptr;
    return true;
  }
  if (n < 0 || n > 65535) return false;
  if (capacity < n) {
    if (capacity) free(data);
    data = static_cast<unsigned char*>(malloc(n > 0 ? n : 1));
    if (!data) {
      capacity = 0;
      return false;
    }
    capacity = static_cast<unsigned short>(n);
  }
  return true;
}

bool RtpRawPacket::pkgRef(unsigned short s, unsigned int t, const void* bytes, int n) {
  if (capacity) free(data);
  capacity = 0;
  data = static_cast<unsigned char*>(const_cast<void*>(bytes));
  init(s, t, static_cast<unsigned short>(n));
  return true;
}

bool RtpRawPacket::pkgCopy(unsigned short s, unsigned int t, const void* bytes, int n) {
  if (!alloc(n, true)) return false;
  if (n > 0) memcpy(data, bytes, n);
  init(s, t, static_cast<unsigned short>(n));
  return true;
}

// ---------------------------------------------------------------- events

RtpEventData::RtpEventData(unsigned int ssrc) : nub::Json::Value(nub::Json::objectValue) {
  (*this)["ssrc"] = nub::Json::UInt(ssrc);
}

RtpEventData::RtpEventData(unsigned int ssrc, const std::string& message) : RtpEventData(ssrc) {
  (*this)["message"] = message;
}

// ---------------------------------------------------------------- C callbacks

void* rtp_payload_alloc(void* param, int bytes) { return static_cast<RtpBuffer*>(param)->getNextPacket(bytes); }

void rtp_payload_free(void*, void*) {}

int rtp_encode_packet(void* param, const void* packet, int bytes, uint32_t, int flags) {
  static_cast<RtpBuffer*>(param)->encodedPacket(packet, bytes, flags);
  return 0;
}

int rtp_decode_packet(void* param, const void* frame, int bytes, uint32_t ts, int flags) {
  RtpBuffer* b = static_cast<RtpBuffer*>(param);
  NUB_LOG_DEBUG << " [" << b->ssrc << "] decode to frame. size:" << bytes << " ts:" << ts << " flags:" << flags;
  RtpBufferCtx ctx;
  ctx.ts = ts;
  ctx.flags = static_cast<unsigned int>(flags);
  ctx.frameType = 0;
  b->outputRawStream(frame, bytes, ctx);
  return 0;
}

void rtp_handle_rtcp(void* param, const rtcp_msg_t* msg) {
  static_cast<RtpBuffer*>(param)->handleRtcpPacket(const_cast<rtcp_msg_t*>(msg));
}

// ---------------------------------------------------------------- buffer

RtpBuffer::RtpBuffer(void* o) : owner(o), reportTimer(this, &RtpBuffer::outputReport) {
  reportTimer.start(kReportMs);
}

RtpBuffer::~RtpBuffer() {
  nackRun = false;
  stopNackTimer();
  reportTimer.stop();
  clearBuffer();
  if (rtpCtx) rtp_destroy(rtpCtx);
  rtpCtx = nullptr;
  destroyCoder();
  free(frameBuf);
  frameBuf = nullptr;
}

uint64_t RtpBuffer::nowMs() const {
  if (clock_) return clock_();
  return static_cast<uint64_t>(nub::nowMs());
}

std::string RtpBuffer::prefix() const { return " [" + std::to_string(ssrc) + "] "; }

void RtpBuffer::emptySlots() {
  for (RtpRawPacket& p : packets) {
    if (p.used || p.capacity) p.clear(true);
  }
}

void RtpBuffer::clearBuffer() {
  started = false;
  emptySlots();
  _buckets.clear();
  cur_ts = 0;
  snd_seq = 0;
  rcv_seq = 0;
  end_seq = 0;
  pkg_size = 0;
  probeCount_ = 0;
}

void RtpBuffer::destroyCoder() {
  if (!coder) return;
  if (order == 1)
    rtp_payload_encode_destroy(coder);
  else
    rtp_payload_decode_destroy(coder);
  coder = nullptr;
}

bool RtpBuffer::createCoder(unsigned short seq) {
  // The coders copy their record.
  const rtp_payload_t encodeRecord{rtp_payload_alloc, rtp_payload_free, rtp_encode_packet};
  const rtp_payload_t decodeRecord{nullptr, nullptr, rtp_decode_packet};
  if (order == 1)
    coder = rtp_payload_encode_create(pt, mimetype.c_str(), seq, ssrc, &encodeRecord, this);
  else
    coder = rtp_payload_decode_create(pt, mimetype.c_str(), &decodeRecord, this);
  return coder != nullptr;
}

bool RtpBuffer::createRtpContext() {
  // The session copies its handlers.
  rtp_event_t events{};
  events.on_rtcp = rtp_handle_rtcp;
  if (order == 1)
    rtpCtx = rtp_create(&events, this, ssrc, 0, 0, 0, 1);
  else
    rtpCtx = rtp_create(&events, this, 4294967295u, 0, 0, 0, 0);
  return rtpCtx != nullptr;
}

int RtpBuffer::initBuffer(unsigned int s, int p, const char* name, unsigned short seq) {
  clearBuffer();
  destroyCoder();
  if (rtpCtx) rtp_destroy(rtpCtx);
  rtpCtx = nullptr;
  order = 1;
  pt = p;
  ssrc = s;
  mimetype = name ? name : "";
  createCoder(seq);
  createRtpContext();
  if (coder && rtpCtx) {
    end_seq = snd_seq = seq;
    pkg_size = 0;
    sendFinish = true;
    return 0;
  }
  RTPBUF_LOG(::nub::LOG_WARN) << "rtp buffer create fail. coder:" << static_cast<void*>(coder)
                              << " rtpCtx:" << static_cast<void*>(rtpCtx);
  if (rtpCtx) rtp_destroy(rtpCtx);
  rtpCtx = nullptr;
  destroyCoder();
  return -1;
}

int RtpBuffer::initBuffer(unsigned int s, int p, const char* name) {
  clearBuffer();
  destroyCoder();
  if (rtpCtx) rtp_destroy(rtpCtx);
  rtpCtx = nullptr;
  order = 0;
  pt = p;
  ssrc = s;
  mimetype = name ? name : "";
  createCoder(0);
  createRtpContext();
  if (coder && rtpCtx) {
    started = false;
    return 0;
  }
  RTPBUF_LOG(::nub::LOG_WARN) << "rtp buffer create fail. coder:" << static_cast<void*>(coder)
                              << " rtpCtx:" << static_cast<void*>(rtpCtx);
  if (rtpCtx) rtp_destroy(rtpCtx);
  rtpCtx = nullptr;
  destroyCoder();
  return -1;
}

void RtpBuffer::getContext(RtpBufferCtx& ctx) const {
  ctx.owner = owner;
  ctx.ssrc = ssrc;
  ctx.pt = pt;
  ctx.mimetype = mimetype;
  ctx.ip = remoteIp;
  ctx.rtpPort = remoteRtpPort;
  if (remoteRtcpPort)
    ctx.rtcpPort = remoteRtcpPort;
  else
    ctx.rtcpPort = remoteRtpPort ? static_cast<unsigned short>(remoteRtpPort + 1) : 0;
}

int RtpBuffer::doSendCallback(const void* data, int len, bool isRtcp) {
  if (!sendCallback) return len;
  RtpBufferCtx ctx;
  getContext(ctx);
  ctx.isRtcp = isRtcp;
  return sendCallback(data, len, &ctx);
}

int RtpBuffer::doRecvCallback(const void* data, int len, const RtpBufferCtx& ctx) {
  if (!recvCallback) return 0;
  RtpBufferCtx copy = ctx;
  recvCallback(data, len, copy);
  return 0;
}

void RtpBuffer::doEventCallback(int code, const RtpEventData& data) {
  if (!eventCallback) return;
  RtpEventData copy = data;
  eventCallback(owner, code, copy);
}

void RtpBuffer::raise(int code, RtpEventData& data) {
  if (eventCallback) eventCallback(owner, code, data);
}

void RtpBuffer::raiseMessage(int code, const std::string& message) {
  RtpEventData data(ssrc, message);
  raise(code, data);
}

void RtpBuffer::resetRtpCtx() {
  if (!rtpCtx) return;
  rtp_destroy(rtpCtx);
  rtpCtx = nullptr;
  createRtpContext();
}

void RtpBuffer::resetRtpCoder() {
  if (!coder) return;
  destroyCoder();
  createCoder(0);
}

void RtpBuffer::resetBuffer() {
  clearBuffer();
  resetRtpCtx();
  resetRtpCoder();
}

bool RtpBuffer::enableSimulation(int type, int enable) {
  if (type == 1)
    s_EnableSendLost = enable;
  else if (type == 2)
    s_EnableRecvLost = enable;
  return true;
}

std::string RtpBuffer::dump() const {
  std::ostringstream os;
  os << "\n----------------- Buffer Dump BEGIN -------\n";
  os << "- order(0-recv | 1-send):" << order << "\n";
  os << "- ssrc:" << ssrc << "\n";
  os << "- pt:" << pt << "\n";
  os << "- mimetype:" << mimetype << "\n";
  os << "- useNack:" << (useNack ? 1 : 0) << "\n";
  os << "- nackRun:" << (nackRun ? 1 : 0) << "\n";
  os << "- fir_count:" << static_cast<unsigned>(fir_count) << "\n";
  os << "- cur_ts:" << cur_ts << "\n";
  os << "- snd_seq:" << snd_seq << "\n";
  os << "- rcv_seq:" << rcv_seq << "\n";
  os << "- end_seq:" << end_seq << "\n";
  os << "- pkg_size:" << pkg_size << "\n";
  os << "- capacity:" << capacity << "\n";
  os << "- frequency:" << frequency << "\n";
  os << "- sendFinish:" << (sendFinish ? 1 : 0) << "\n";
  os << "- remote: ip:" << remoteIp << " port:[" << remoteRtpPort << "|" << remoteRtcpPort << "]";
  os << "- buckets list:" << _buckets.size() << "\n";
  int n = 0;
  for (const auto& entry : _buckets) {
    ++n;
    RtpBucket* b = entry.second.get();
    os << "--- bucket [" << n << "] ts:" << entry.first << " ptr:" << static_cast<const void*>(b);
    if (b) os << " unhandle size:" << b->count << " range:[" << b->begin << "," << b->end << "]";
    os << "\n";
  }
  os << "----------------- Buffer Dump END -------\n";
  return os.str();
}

// ---------------------------------------------------------------- receive

void RtpBuffer::beginStream(unsigned short seq, unsigned int ts) {
  started = true;
  cur_ts = ts;
  rcv_seq = static_cast<unsigned short>(seq - 1);
  end_seq = static_cast<unsigned short>(seq + 1);
  probeCount_ = 0;
  raiseMessage(RTP_EVENT_BEGIN, " begin seq:" + std::to_string(seq) + " ts:" + std::to_string(ts));
}

bool RtpBuffer::probeRestart(unsigned short seq) {
  if (probeCount_ > 0 && seq == probeNext_)
    ++probeCount_;
  else
    probeCount_ = 1;
  probeNext_ = static_cast<unsigned short>(seq + 1);
  if (probeCount_ < kRestartRun) return false;
  // A restarted sender: drop what the old window held and open a new one.
  RTPBUF_LOG(::nub::LOG_WARN) << "restart window at seq:" << seq;
  for (RtpRawPacket& p : packets) {
    if (p.used) p.clear(true);
  }
  _buckets.clear();
  nackSet.clear();
  pkg_size = 0;
  probeCount_ = 0;
  return true;
}

int RtpBuffer::inputRtpPacket(unsigned short seq, const char* data, int len, unsigned int ts, unsigned int ip,
                              unsigned short port) {
  if (simulateRecvLost()) return 0;
  if (remoteIp && remoteRtpPort) {
    if (ip != remoteIp || port != remoteRtpPort) return -2;
  } else {
    remoteIp = ip;
    remoteRtpPort = port;
  }
  rtp_packet_t pkt;
  if (!data || len <= 0 || rtp_packet_deserialize(&pkt, data, len) != 0) {
    RTPBUF_LOG(::nub::LOG_ERROR) << "rtp deserialize fail";
    return 0;
  }
  const bool marker = pkt.rtp.m != 0;
  if (!started) {
    beginStream(seq, ts);
    return acceptPacket(seq, data, len, ts, marker);
  }
  const unsigned short ahead = diff16(seq, end_seq);
  const unsigned short behind = diff16(rcv_seq, seq);
  // The window never spans half the number space, so serial order stays defined.
  const bool windowFits = diff16(static_cast<unsigned short>(seq + 1), rcv_seq) < 32768;
  if (ahead <= kAheadLimit && windowFits) {
    probeCount_ = 0;
    addNack(seq, end_seq);
    end_seq = static_cast<unsigned short>(seq + 1);
    return acceptPacket(seq, data, len, ts, marker);
  }
  if (behind <= kBehindLimit) {
    probeCount_ = 0;
    if (behind >= kExpiredWarn)
      RTPBUF_LOG(::nub::LOG_WARN) << "discard expired seq:" << seq << " delay offset:" << behind;
    RTPBUF_LOG(::nub::LOG_INFO) << "discard expired seq:" << seq << " delay offset:" << behind;
  } else if (behind >= 32769 && ahead >= 32769) {
    probeCount_ = 0;
    RTPBUF_LOG(::nub::LOG_DEBUG) << "in range:(" << rcv_seq << "," << end_seq << ") seq:" << seq;
    if (!packets[seq].used) return acceptPacket(seq, data, len, ts, marker);
    RTPBUF_LOG(::nub::LOG_INFO) << "discard duplicate seq:" << seq;
  } else {
    const std::string d = dump();
    RTPBUF_LOG(::nub::LOG_ERROR) << "discard out of range seq:" << seq << d;
    raiseMessage(RTP_EVENT_OUT_OF_RANGE, "recv out of range seq:" + std::to_string(seq) + d);
    if (probeRestart(seq)) {
      beginStream(seq, ts);
      return acceptPacket(seq, data, len, ts, marker);
    }
  }
  rtp_onreceived(rtpCtx, data, len);
  const int r = drain();
  return r < 0 ? r : 1;
}

int RtpBuffer::acceptPacket(unsigned short seq, const char* data, int len, unsigned int ts, bool marker) {
  RtpBucket* bucket = fillBucket(ts, seq, marker);
  if (!bucket) {
    RTPBUF_LOG(::nub::LOG_ERROR) << "bucket mem error";
    return 0;
  }
  if (seq == static_cast<unsigned short>(rcv_seq + 1)) {
    if (packets[seq].used) RTPBUF_LOG(::nub::LOG_ERROR) << "error packet:" << seq << dump();
    if (marker)
      RTPBUF_LOG(::nub::LOG_DEBUG) << "input decoder. seq:" << seq << " ts:" << ts << " cur_ts:" << cur_ts
                                   << " mark:" << marker << " size:" << len;
    if (ts != cur_ts) {
      const size_t erased = _buckets.erase(cur_ts);
      RTPBUF_LOG(::nub::LOG_INFO) << "handle bucket finish(orderly). ts:" << cur_ts << " newTs:" << ts
                                  << " seq:" << rcv_seq << " erase:" << static_cast<unsigned>(erased);
      if (!erased)
        raiseMessage(RTP_EVENT_INTERNAL, "delete bucket ts" + std::to_string(cur_ts) + " fail." + dump());
      cur_ts = ts;
    }
    inputDecoder(seq, data, len);
    rcv_seq = seq;
    if (bucket->count) --bucket->count;
  } else {
    RTPBUF_LOG(::nub::LOG_INFO) << "disorder. seq:(" << rcv_seq << "|" << seq << "|" << end_seq << "] ts:" << ts
                                << " cur_ts:" << cur_ts;
    RtpRawPacket& slot = packets[seq];
    if (slot.used) slot.clear(false);
    if (!slot.pkgCopy(seq, ts, data, len)) {
      slot.clear(true);
      RTPBUF_LOG(::nub::LOG_ERROR) << "mem alloc fail. << seq: " << seq;
      raiseMessage(RTP_EVENT_NO_MEMORY, "alloc mem fail. seq:" + std::to_string(seq) + " ts:" + std::to_string(ts));
      if (bucket->count) --bucket->count;
    } else {
      ++pkg_size;
    }
  }
  const int r = drain();
  return r < 0 ? r : 1;
}

int RtpBuffer::drain() {
  for (;;) {
    unsigned short next = static_cast<unsigned short>(rcv_seq + 1);
    if (!packets[next].used) {
      updateCheck();
      return 1;
    }
    auto it = _buckets.find(cur_ts);
    if (it == _buckets.end() || !it->second) {
      raiseMessage(RTP_EVENT_INTERNAL, "err:_buckets[_cur_ts]=0. " + dump());
      return -1;
    }
    RtpBucket* bucket = it->second.get();
    if (bucket->count)
      RTPBUF_LOG(::nub::LOG_DEBUG) << "handle " << cur_ts << " bucket. from seq:" << next
                                   << " bucket size:" << bucket->count << " end:" << bucket->end;
    if (bucket->count && next != static_cast<unsigned short>(bucket->end + 1)) {
      while (packets[next].used) {
        RtpRawPacket& slot = packets[next];
        if (inputDecoder(slot.seq, slot.data, slot.size) == 0)
          RTPBUF_LOG(::nub::LOG_WARN) << "discard packet seq(unexpect):" << slot.seq;
        slot.clear(true);
        rcv_seq = next;
        if (pkg_size) --pkg_size;
        if (bucket->count) --bucket->count;
        const bool last = next == bucket->end || bucket->count == 0;
        next = static_cast<unsigned short>(next + 1);
        if (last) break;
      }
    }
    if (!packets[next].used) {
      updateCheck();
      return 1;
    }
    const unsigned int nextTs = packets[next].ts;
    if (bucket->count > 0) RTPBUF_LOG(::nub::LOG_WARN) << " warn rtp bucket:" << dump();
    if (nextTs == cur_ts || _buckets.find(nextTs) == _buckets.end()) {
      const std::string d = dump();
      RTPBUF_LOG(::nub::LOG_WARN) << "next ts:" << nextTs << d;
      raiseMessage(RTP_EVENT_INTERNAL,
                   "next_seq ts equal to _cur_ts or next_ts without a bucket. next_ts" + std::to_string(nextTs) + d);
    }
    const unsigned int oldTs = cur_ts;
    _buckets.erase(cur_ts);
    cur_ts = nextTs;
    RTPBUF_LOG(::nub::LOG_INFO) << "handle bucket finish(cycle). ts:" << oldTs << " newTs:" << cur_ts
                                << " new seq:" << next;
  }
}

RtpBucket* RtpBuffer::fillBucket(unsigned int ts, unsigned short seq, bool) {
  auto it = _buckets.find(ts);
  if (it == _buckets.end()) {
    RtpBucket* b = new RtpBucket();
    b->ts = ts;
    b->createMs = nowMs();
    it = _buckets.emplace(ts, nub::SmartPtr<RtpBucket>(b)).first;
  }
  RtpBucket* b = it->second.get();
  if (!b) return nullptr;
  if (b->count == 0) {
    b->begin = b->end = seq;
  } else if (diff16(seq, b->end) != 0 && diff16(seq, b->end) < 32768) {
    b->end = seq;
  } else if (diff16(b->begin, seq) != 0 && diff16(b->begin, seq) < 32768) {
    b->begin = seq;
  }
  ++b->count;
  return b;
}

int RtpBuffer::inputDecoder(unsigned short seq, const void* data, int len) {
  const int r = rtp_payload_decode_input(coder, data, len);
  rtp_onreceived(rtpCtx, data, len);
  if (r < 0)
    RTPBUF_LOG(::nub::LOG_ERROR) << "decoder error:" << r << " ssrc:" << ssrc << " seq:" << seq;
  else if (r == 0)
    RTPBUF_LOG(::nub::LOG_WARN) << "decoder discard seq:" << seq << " size:" << len;
  return r;
}

bool RtpBuffer::updateCheck() {
  auto it = _buckets.find(cur_ts);
  if (it == _buckets.end() || !it->second) {
    raiseMessage(RTP_EVENT_INTERNAL, "err:_buckets[_cur_ts]=0. " + dump());
    return true;
  }
  const size_t sum = _buckets.size();
  if (sum < 2) return true;
  RtpBucket* bucket = it->second.get();
  if (sum < kBucketsGiveUp && nowMs() - bucket->createMs < kBucketAgeMs) return true;
  RTPBUF_LOG(::nub::LOG_INFO) << "discard old bucket. cur_ts:" << cur_ts << " bucket sum:" << sum;
  const unsigned short bucketEnd = bucket->end;
  while (rcv_seq != bucketEnd && diff16(bucketEnd, rcv_seq) < 32768) {
    const unsigned short n = static_cast<unsigned short>(rcv_seq + 1);
    RtpRawPacket& slot = packets[n];
    if (slot.used) {
      if (inputDecoder(slot.seq, slot.data, slot.size) == 0)
        RTPBUF_LOG(::nub::LOG_WARN) << "discard packet seq(unHandle):" << slot.seq;
      slot.clear(true);
      if (pkg_size) --pkg_size;
      if (bucket->count) --bucket->count;
    } else {
      RTPBUF_LOG(::nub::LOG_ERROR) << "discard packet seq(no recv):" << n;
    }
    rcv_seq = n;
  }
  _buckets.erase(it);
  const unsigned short lastSeq = rcv_seq;
  unsigned short next = static_cast<unsigned short>(rcv_seq + 1);
  // The scan stops at the window's end: nothing is held beyond it.
  while (!packets[next].used && next != end_seq) {
    RTPBUF_LOG(::nub::LOG_ERROR) << "jump packet seq(no recv):" << next;
    next = static_cast<unsigned short>(next + 1);
  }
  const unsigned int oldTs = cur_ts;
  if (packets[next].used) {
    if (next != static_cast<unsigned short>(rcv_seq + 1)) {
      RtpEventData data(ssrc, "jump pkg seq:(" + std::to_string(rcv_seq) + "," + std::to_string(next) +
                                  ") ts:" + std::to_string(cur_ts));
      data["discard_seq"] = static_cast<int>(static_cast<unsigned short>(rcv_seq + 1));
      raise(RTP_EVENT_JUMP, data);
    }
    cur_ts = packets[next].ts;
    rcv_seq = static_cast<unsigned short>(next - 1);
  } else if (!_buckets.empty()) {
    cur_ts = _buckets.begin()->first;
  }
  RTPBUF_LOG(::nub::LOG_INFO) << "handle bucket finish(uncomplete). ts:" << oldTs << " newTs:" << cur_ts
                              << " lastSeq:" << lastSeq << " newSeq:" << rcv_seq;
  RtpEventData data(ssrc);
  data["discard_bucket"] = nub::Json::UInt(oldTs);
  raise(RTP_EVENT_DISCARD_BUCKET, data);
  return true;
}

bool RtpBuffer::growFrame(int need) {
  const long long want = static_cast<long long>(need) + frameCap + 512;
  const int size = static_cast<int>((want % 268435456) / 512 * 512);
  unsigned char* p = nullptr;
  if (size > 0 && size <= frameMax) p = static_cast<unsigned char*>(realloc(frameBuf, size));
  if (!p) {
    frameLen = 0;
    frameTs = UINT64_MAX;
    lastNalType = -1;
    RTPBUF_LOG(::nub::LOG_ERROR) << "realloc mem fail. buffer size:" << frameCap << " append size:" << need;
    raiseMessage(RTP_EVENT_NO_MEMORY, "malloc fail. buffer size:" + std::to_string(frameCap) + " try alloc " +
                                          std::to_string(need) + " bytes.");
    return false;
  }
  frameBuf = p;
  frameCap = size;
  return true;
}

void RtpBuffer::deliverFrame() {
  if (frameLen <= 0) return;
  RtpBufferCtx ctx;
  getContext(ctx);
  ctx.ts = static_cast<unsigned int>(frameTs);
  ctx.flags = frameFlags;
  ctx.frameType = (lastNalType == 5 || lastNalType == 7 || lastNalType == 8) ? lastNalType : 0;
  if (recvCallback) recvCallback(frameBuf, frameLen, ctx);
  frameFlags = 0;
  frameLen = 0;
}

bool RtpBuffer::outputRawStream(const void* data, int len, RtpBufferCtx& ctx) {
  getContext(ctx);
  if (mimetype != "H264") {
    if (recvCallback) recvCallback(data, len, ctx);
    return true;
  }
  // Empty units carry nothing to gather.
  if (len <= 0 || !data) return true;
  const int nalType = static_cast<const unsigned char*>(data)[0] & 0x1F;
  if (frameTs != ctx.ts || lastNalType == 7 || lastNalType == 8) deliverFrame();
  frameTs = ctx.ts;
  lastNalType = nalType;
  if (frameCap - frameLen < 4) {
    // Start-code step: the new size is (frameCap + 516) rounded down to 512.
    if (!growFrame(4)) return false;
  }
  static const unsigned char kStart[4] = {0, 0, 0, 1};
  memcpy(frameBuf + frameLen, kStart, 4);
  frameLen += 4;
  if (frameFlags == 0) frameFlags = ctx.flags;
  if (frameCap - frameLen < len) {
    if (!growFrame(len)) return false;
    if (frameCap - frameLen < len) {
      frameLen = 0;
      frameTs = UINT64_MAX;
      lastNalType = -1;
      return false;
    }
  }
  memcpy(frameBuf + frameLen, data, len);
  frameLen += len;
  return true;
}

// ---------------------------------------------------------------- send

bool RtpBuffer::inputRawStream(unsigned short seq, const char* data, int len, unsigned int ts) {
  if (!coder || order != 1) return true;
  const int code = rtp_payload_encode_input(coder, data, len, ts);
  if (code != 0) RTPBUF_LOG(::nub::LOG_WARN) << "encode fail. ts:" << ts << " seq:" << seq << " code:" << code;
  return code != 0;
}

void* RtpBuffer::getNextPacket(int size) {
  if (diff16(end_seq, snd_seq) >= capacity) {
    const unsigned short drop = capacity / 16;
    const std::string message = "discard unsend pkg, range:[" + std::to_string(snd_seq) + "," +
                                std::to_string(end_seq) + "] discard sum:" + std::to_string(drop);
    if (capacity >= 16) {
      for (unsigned short i = 0; i < drop; ++i) {
        RtpRawPacket& slot = packets[static_cast<unsigned short>(snd_seq + i) % capacity];
        slot.clear(false);
      }
      snd_seq = static_cast<unsigned short>(snd_seq + drop);
      pkg_size = static_cast<unsigned short>(pkg_size - drop);
    }
    RTPBUF_LOG(::nub::LOG_WARN) << message;
    raiseMessage(RTP_EVENT_DISCARD_UNSENT, message);
  }
  RtpRawPacket& slot = packets[end_seq % capacity];
  if (slot.capacity < size) {
    if (!slot.alloc(size, true)) {
      slot.alloc(0, false);
      raiseMessage(RTP_EVENT_NO_MEMORY, "alloc mem fail. seq:" + std::to_string(end_seq));
      return nullptr;
    }
  }
  return slot.data;
}

void RtpBuffer::encodedPacket(const void*, int bytes, int flags) {
  uint16_t seq = 0;
  uint32_t ts = 0;
  rtp_payload_encode_getinfo(coder, &seq, &ts);
  RTPBUF_LOG(::nub::LOG_DEBUG) << "encode to rtp packet. seq:" << seq << " size:" << bytes << " ts:" << ts
                               << " flags:" << flags;
  savePacket(bytes, seq, ts);
  outputRtpPacket(false);
}

int RtpBuffer::savePacket(int size, unsigned short seq, unsigned int ts) {
  RtpRawPacket& slot = packets[seq % capacity];
  slot.init(seq, ts, static_cast<unsigned short>(size));
  sendFinish = false;
  end_seq = static_cast<unsigned short>(end_seq + 1);
  if (pkg_size < capacity) ++pkg_size;
  return pkg_size;
}

bool RtpBuffer::outputRtpPacket(bool) {
  if (!sendNackPkg(std::vector<unsigned short>())) RTPBUF_LOG(::nub::LOG_ERROR) << "error send nack";
  while (snd_seq != end_seq) {
    RtpRawPacket& slot = packets[snd_seq % capacity];
    if (!slot.used) {
      // Nothing stored for this number: report it and move past it.
      raiseMessage(RTP_EVENT_INTERNAL, "send pkg but pkg without data. seq:" + std::to_string(snd_seq) + dump());
      snd_seq = static_cast<unsigned short>(snd_seq + 1);
      continue;
    }
    if (!simulateSendLost()) {
      const int sent = doSendCallback(slot.data, slot.size, false);
      if (sent != slot.size) {
        if (sent == 0) RTPBUF_LOG(::nub::LOG_DEBUG) << "send queue full. retry after. seq:" << snd_seq;
        return false;
      }
    }
    rtp_onsend(rtpCtx, slot.data, slot.size);
    slot.used = false;
    snd_seq = static_cast<unsigned short>(snd_seq + 1);
  }
  sendFinish = true;
  return true;
}

int RtpBuffer::handleNack(int count, void* items) {
  if (!useNack || count <= 0 || !items) return 0;
  const rtcp_nack_t* list = static_cast<const rtcp_nack_t*>(items);
  std::vector<unsigned short> seqs;
  std::string text;
  for (int i = 0; i < count; ++i) {
    seqs.push_back(list[i].pid);
    for (int bit = 0; bit < 16; ++bit)
      if (list[i].blp & (1u << bit)) seqs.push_back(static_cast<unsigned short>(list[i].pid + bit + 1));
    text += std::to_string(list[i].pid) + "|" + std::to_string(list[i].blp) + " ";
  }
  if (!text.empty()) RTPBUF_LOG(::nub::LOG_INFO) << "handle nack: " << text;
  sendNackPkg(seqs);
  return 0;
}

bool RtpBuffer::sendNackPkg(const std::vector<unsigned short>& seqs) {
  if (!querySet.empty() && querySet.size() + seqs.size() > kMaxPendingResends) {
    const std::string message = "discard not send nack. size:" + std::to_string(querySet.size());
    RTPBUF_LOG(::nub::LOG_WARN) << message;
    raiseMessage(RTP_EVENT_DISCARD_NACK, message);
    querySet.clear();
  }
  querySet.insert(seqs.begin(), seqs.end());
  if (querySet.empty()) return true;
  std::vector<RtpRawPacket*> found;
  std::vector<unsigned short> notFound;
  getPackets(querySet, found, notFound);
  if (!notFound.empty() || querySet.size() > kMaxPendingResends)
    RTPBUF_LOG(::nub::LOG_WARN) << " query seq size:" << querySet.size()
                                << " unfind size:" << static_cast<unsigned>(notFound.size());
  if (!notFound.empty())
    raiseMessage(RTP_EVENT_DISCARD_NACK, "discard not send nack. size:" + std::to_string(querySet.size()));
  for (RtpRawPacket* slot : found) {
    const int sent = doSendCallback(slot->data, slot->size, false);
    if (sent != slot->size) {
      RTPBUF_LOG(::nub::LOG_WARN) << "resend rtp fail. seq:" << slot->seq << " size:" << slot->size
                                  << " send:" << sent;
      return false;
    }
    ++resendCount;
    querySet.erase(slot->seq);
  }
  return true;
}

void RtpBuffer::getPackets(const std::set<unsigned short>& seqs, std::vector<RtpRawPacket*>& found,
                           std::vector<unsigned short>& notFound) {
  for (unsigned short n : seqs) {
    if (n == end_seq || diff16(end_seq, n) > pkg_size) {
      notFound.push_back(n);
      continue;
    }
    RtpRawPacket& slot = packets[n % capacity];
    if (slot.seq != n || !slot.data) {
      // Never resend another packet than the one asked for.
      raiseMessage(RTP_EVENT_INTERNAL, "getPacket happen unmatch. find:" + std::to_string(n) +
                                           " real:" + std::to_string(slot.seq) + dump());
      notFound.push_back(n);
      continue;
    }
    found.push_back(&slot);
  }
}

// ---------------------------------------------------------------- feedback

int RtpBuffer::addNack(unsigned short end, unsigned short begin) {
  if (begin == end || !useNack) return 0;
  RTPBUF_LOG(::nub::LOG_INFO) << "add nack : begin:" << begin << " end:" << end;
  int added = 0;
  for (unsigned short n = begin; n != end; n = static_cast<unsigned short>(n + 1)) {
    if (packets[n].used || nackSet.count(n)) continue;
    nackSet.emplace(n, NackState());
    RTPBUF_LOG(::nub::LOG_DEBUG) << "nackSet add seq:" << n;
    ++added;
  }
  if (added && useNack && !nackRun) {
    net::arm_timeout(this, kNackMs);
    nackRun = true;
  }
  return added;
}

void RtpBuffer::handle(int) {
  nackRun = false;
  try {
    if (outputNack()) {
      net::arm_timeout(this, -1);
    } else if (useNack && !nackRun) {
      net::arm_timeout(this, kNackMs);
      nackRun = true;
    }
  } catch (const std::exception& e) {
    RTPBUF_LOG(::nub::LOG_WARN) << "nackTimer exception: " << e.what();
  }
}

bool RtpBuffer::outputNack() {
  if (!useNack) return true;
  for (auto it = nackSet.begin(); it != nackSet.end();) {
    const unsigned short n = it->first;
    const bool inside = diff16(rcv_seq, n) >= 32769 && diff16(n, end_seq) >= 32769;
    if (it->second.retries >= kNackTries || !inside || packets[n].used)
      it = nackSet.erase(it);
    else
      ++it;
  }
  if (nackSet.empty()) return true;
  const uint64_t now = nowMs();
  std::vector<unsigned short> due;
  auto take = [&](std::map<unsigned short, NackState>::iterator from, std::map<unsigned short, NackState>::iterator to) {
    for (auto it = from; it != to; ++it) {
      if (now - it->second.lastMs > kNackSpacingMs - 1) {
        ++it->second.retries;
        it->second.lastMs = now;
        due.push_back(it->first);
      }
    }
  };
  auto split = nackSet.upper_bound(rcv_seq);
  take(split, nackSet.end());
  take(nackSet.begin(), split);
  if (due.empty()) return false;
  rtcp_nack_t items[kMaxNackItems];
  int count = 0;
  for (unsigned short n : due) {
    if (count > 0) {
      const unsigned short d = diff16(n, items[count - 1].pid);
      if (d >= 1 && d <= 16) {
        items[count - 1].blp = static_cast<uint16_t>(items[count - 1].blp | (1u << (d - 1)));
        continue;
      }
    }
    if (count == kMaxNackItems) break;
    items[count].pid = n;
    items[count].blp = 0;
    ++count;
  }
  for (int i = 0; i < count; ++i)
    RTPBUF_LOG(::nub::LOG_INFO) << "count:" << i << " pid:" << items[i].pid << " blp:" << items[i].blp;
  rtcp_rtpfb_t fb;
  memset(&fb, 0, sizeof(fb));
  fb.media = ssrc;
  fb.u.nack.nack = items;
  fb.u.nack.count = count;
  unsigned char buf[256];
  const int n = rtp_rtcp_rtpfb(rtpCtx, buf, sizeof(buf), RTCP_RTPFB_NACK, &fb);
  if (n < 1 || n > static_cast<int>(sizeof(buf))) {
    RTPBUF_LOG(::nub::LOG_WARN) << "nack create fail.";
  } else {
    const int sent = doSendCallback(buf, n, true);
    if (sent != n)
      RTPBUF_LOG(::nub::LOG_WARN) << "nack send fail. send:" << sent << ":" << n << " data:"
                                  << nub::toHexString(buf, n);
  }
  return false;
}

void RtpBuffer::startNackTimer(int ms) {
  if (useNack && !nackRun) {
    net::arm_timeout(this, ms);
    nackRun = true;
  }
}

void RtpBuffer::stopNackTimer() {
  nackRun = false;
  if (armed()) net::arm_timeout(this, -1);
}

bool RtpBuffer::enableNack(bool enable) {
  useNack = enable;
  RTPBUF_LOG(::nub::LOG_INFO) << "use nack:" << (enable ? "true" : "false");
  return true;
}

bool RtpBuffer::outputPli() {
  RTPBUF_LOG(::nub::LOG_INFO) << "send pli.";
  rtcp_psfb_t fb;
  memset(&fb, 0, sizeof(fb));
  fb.media = ssrc;
  unsigned char buf[1024];
  const int n = rtpCtx ? rtp_rtcp_psfb(rtpCtx, buf, sizeof(buf), RTCP_PSFB_PLI, &fb) : 0;
  if (n < 1 || n > static_cast<int>(sizeof(buf))) {
    RTPBUF_LOG(::nub::LOG_WARN) << "pli create fail.";
    return false;
  }
  const int sent = doSendCallback(buf, n, true);
  if (sent == n) return true;
  RTPBUF_LOG(::nub::LOG_WARN) << " remote:" << remoteIp << ":" << remoteRtpPort << " pli send fail. send:" << sent
                              << ":" << n << " data:" << nub::toHexString(buf, n);
  return false;
}

bool RtpBuffer::outputFir() {
  RTPBUF_LOG(::nub::LOG_INFO) << "send fir.";
  rtcp_fir_t entry;
  entry.ssrc = ssrc;
  entry.sn = fir_count;
  rtcp_psfb_t fb;
  memset(&fb, 0, sizeof(fb));
  fb.media = ssrc;
  fb.u.fir.fir = &entry;
  fb.u.fir.count = 1;
  unsigned char buf[1024];
  const int n = rtpCtx ? rtp_rtcp_psfb(rtpCtx, buf, sizeof(buf), RTCP_PSFB_FIR, &fb) : 0;
  if (n < 1 || n > static_cast<int>(sizeof(buf))) {
    RTPBUF_LOG(::nub::LOG_WARN) << "fir create fail.";
    return false;
  }
  const int sent = doSendCallback(buf, n, true);
  if (sent == n) {
    fir_count = static_cast<uint8_t>(fir_count + 1);
    return true;
  }
  RTPBUF_LOG(::nub::LOG_WARN) << " remote:" << remoteIp << ":" << remoteRtpPort << " fir send fail. send:" << sent
                              << ":" << n << " data:" << nub::toHexString(buf, n);
  return false;
}

void RtpBuffer::outputReport() {
  RTPBUF_LOG(::nub::LOG_INFO) << "send report(RR:0 SR:1):" << order;
  if (rtpCtx) {
    unsigned char buf[256];
    const int n = order == 1 ? rtcp_sr_pack(rtpCtx, buf, sizeof(buf)) : rtcp_rr_pack(rtpCtx, buf, sizeof(buf));
    if (n > 0 && n <= static_cast<int>(sizeof(buf))) {
      const int sent = doSendCallback(buf, n, true);
      if (sent != n)
        RTPBUF_LOG(::nub::LOG_WARN) << " remote:" << remoteIp << ":" << remoteRtpPort
                                    << " report SR/RR send fail. send:" << sent << ":" << n
                                    << " data:" << nub::toHexString(buf, n);
    }
  }
  reportTimer.start(kReportMs);
}

bool RtpBuffer::inputRtcpPacket(const char* data, int len, unsigned int ip, unsigned short port) {
  if (ip != remoteIp) {
    RTPBUF_LOG(::nub::LOG_WARN) << "unknow rtcp remote ip:" << ip << " buffer remote:" << remoteIp;
    return false;
  }
  if (remoteRtcpPort == 0) {
    RTPBUF_LOG(::nub::LOG_INFO) << "set remote port:" << port;
    remoteRtcpPort = port;
  }
  RTPBUF_LOG(::nub::LOG_DEBUG) << "ssrc:" << ssrc << " input rtcp :" << port;
  if (!rtpCtx || !data || len <= 0) return false;
  return rtp_onreceived_rtcp(rtpCtx, data, len) != 0;
}

int RtpBuffer::handleRtcpPacket(void* m) {
  const rtcp_msg_t* msg = static_cast<const rtcp_msg_t*>(m);
  RtpEventData data(ssrc);
  const unsigned type = msg->type & 0xFF;
  const unsigned format = (msg->type >> 8) & 0xFF;
  RTPBUF_LOG(::nub::LOG_INFO) << "rtcp type:" << type << " type:" << format;
  if (type == RTCP_RR) {
    RTPBUF_LOG(::nub::LOG_INFO) << "recv rr";
  } else if (type == RTCP_RTPFB && format == RTCP_RTPFB_NACK) {
    handleNack(msg->u.rtpfb.u.nack.count, msg->u.rtpfb.u.nack.nack);
  } else if (type == RTCP_PSFB && (format == RTCP_PSFB_PLI || format == RTCP_PSFB_FIR)) {
    data["onrtcp_ssrc"] = nub::Json::UInt(msg->u.psfb.media);
    data["onrtcp_type"] = static_cast<int>(format);
    raise(RTP_EVENT_KEYFRAME_REQUEST, data);
  }
  return 0;
}

}  // namespace rtp

#undef RTPBUF_LOG
