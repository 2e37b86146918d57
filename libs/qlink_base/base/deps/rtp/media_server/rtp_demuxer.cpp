#include "rtp_demuxer.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "rtp_payload.h"
#include "rtp_queue.h"
#include "rtp_rtcp.h"
#include "rtp_session.h"

namespace {

// The record first, then the datagram's bytes it points into.
struct DemuxPacket {
  rtp_packet_t pkt;
  int capacity;
  int bytes;
};

uint8_t* Bytes(DemuxPacket* p) { return reinterpret_cast<uint8_t*>(p + 1); }

const int kMaxDatagram = 10 * 1024 * 1024;
const int kSlack = 116;

}  // namespace

struct rtp_demuxer_t {
  uint32_t ssrc;
  uint64_t clock;
  DemuxPacket* spare;
  int spare_capacity;
  int max_bytes;
  rtp_queue_t* queue;
  rtp_payload_coder_t* coder;
  rtp_session_t* session;
  rtp_demuxer_onpacket onpacket;
  void* param;
};

namespace {

// Keeps the larger of p and the spare; frees the other.
void Recycle(rtp_demuxer_t* d, DemuxPacket* p) {
  if (!p) return;
  if (!d->spare || p->capacity > d->spare_capacity) {
    free(d->spare);
    d->spare = p;
    d->spare_capacity = p->capacity;
  } else {
    free(p);
  }
}

void OnQueueFree(void* param, rtp_packet_t* pkt) {
  Recycle(static_cast<rtp_demuxer_t*>(param), reinterpret_cast<DemuxPacket*>(pkt));
}

int OnFrame(void* param, const void* packet, int bytes, uint32_t timestamp, int flags) {
  rtp_demuxer_t* d = static_cast<rtp_demuxer_t*>(param);
  return d->onpacket ? d->onpacket(d->param, packet, bytes, timestamp, flags) : -1;
}

void OnRtcp(void*, const rtcp_msg_t* msg) {
  if (msg->type == RTCP_BYE) {
    printf("finished\n");
    fflush(stdout);
  }
}

}  // namespace

extern "C" {

rtp_demuxer_t* rtp_demuxer_create(int jitter, int frequency, int payload, const char* encoding,
                                  rtp_demuxer_onpacket onpacket, void* param) {
  rtp_demuxer_t* d = static_cast<rtp_demuxer_t*>(calloc(1, sizeof(rtp_demuxer_t)));
  if (!d) return nullptr;
  if (frequency <= 0) frequency = 90000;
  d->max_bytes = kMaxDatagram;
  d->onpacket = onpacket;
  d->param = param;

  static const rtp_payload_t kHandler = {nullptr, nullptr, &OnFrame};
  d->coder = rtp_payload_decode_create(payload, encoding, &kHandler, d);
  d->ssrc = rtp_ssrc();
  rtp_event_t events = {};
  events.on_rtcp = &OnRtcp;
  d->session = rtp_create(&events, d, d->ssrc, static_cast<uint32_t>(rtpclock()), frequency, 2097152, 0);
  d->queue = rtp_queue_create(jitter, frequency, &OnQueueFree, d);
  if (!d->coder || !d->session || !d->queue) {
    rtp_demuxer_destroy(d);
    return nullptr;
  }
  d->clock = rtpclock();
  return d;
}

int rtp_demuxer_destroy(rtp_demuxer_t* d) {
  if (!d) return 0;
  if (d->session) rtp_destroy(d->session);
  if (d->coder) rtp_payload_decode_destroy(d->coder);
  // The queue recycles its packets through the spare; free it last.
  if (d->queue) rtp_queue_destroy(d->queue);
  free(d->spare);
  free(d);
  return 0;
}

int rtp_demuxer_input(rtp_demuxer_t* d, const void* data, int bytes) {
  if (!data || bytes < 12 || bytes > d->max_bytes) return -22;
  const uint8_t type = static_cast<const uint8_t*>(data)[1];
  if (type >= 192 && type <= 223) {
    rtp_onreceived_rtcp(d->session, data, bytes);
    return type;
  }

  DemuxPacket* p = d->spare;
  if (!p || d->spare_capacity < bytes + kSlack) {
    const int capacity = bytes + kSlack > 1500 ? bytes + kSlack : 1500;
    DemuxPacket* fresh = static_cast<DemuxPacket*>(malloc(sizeof(DemuxPacket) + static_cast<size_t>(capacity)));
    if (!fresh) return -12;
    free(d->spare);
    fresh->capacity = capacity;
    d->spare = p = fresh;
    d->spare_capacity = capacity;
  }
  memcpy(Bytes(p), data, static_cast<size_t>(bytes));
  p->bytes = bytes;
  if (rtp_packet_deserialize(&p->pkt, Bytes(p), bytes) != 0) return -12;

  d->spare = nullptr;
  d->spare_capacity = 0;
  const int r = rtp_queue_write(d->queue, &p->pkt);
  if (r < 1) {
    Recycle(d, p);
    return r;
  }

  while (rtp_packet_t* pkt = rtp_queue_read(d->queue)) {
    DemuxPacket* got = reinterpret_cast<DemuxPacket*>(pkt);
    rtp_onreceived(d->session, Bytes(got), got->bytes);
    const int u = rtp_payload_decode_input(d->coder, Bytes(got), got->bytes);
    Recycle(d, got);
    if (u < 0) return u;
  }
  return 0;
}

int rtp_demuxer_rtcp(rtp_demuxer_t* d, void* data, int bytes) {
  const uint64_t now = rtpclock();
  if (d->clock + static_cast<uint64_t>(rtp_rtcp_interval(d->session)) * 1000 >= now) return 0;
  const int r = rtp_rtcp_report(d->session, data, bytes);
  d->clock = now;
  return r;
}

}  // extern "C"
