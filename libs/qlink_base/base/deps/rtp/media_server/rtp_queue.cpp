#include "rtp_queue.h"

#include <stdlib.h>
#include <string.h>

struct rtp_queue_t {
  rtp_packet_t** ring;
  int capacity;
  int size;
  int position;
  int probation;
  uint16_t last_seq;
  uint16_t first_seq;
  int held_count;
  uint16_t held_next;
  rtp_packet_t* held[3];
  int threshold;
  int frequency;
  rtp_queue_free freepkt;
  void* param;
};

namespace {

const int kGrow = 250;
const int kMaxPackets = 3000;
const int kQueueMaxDropout = 1000;  // a step this large is a jump, not a gap
const int kQueueMaxMisorder = 300;

rtp_packet_t*& At(rtp_queue_t* q, int index) { return q->ring[(q->position + index) % q->capacity]; }

void DropHeld(rtp_queue_t* q) {
  for (int i = 0; i < q->held_count; i++) {
    q->freepkt(q->param, q->held[i]);
    q->held[i] = nullptr;
  }
  q->held_count = 0;
}

void DropAll(rtp_queue_t* q) {
  DropHeld(q);
  for (int i = 0; i < q->size; i++) q->freepkt(q->param, At(q, i));
  q->size = 0;
  q->position = 0;
}

int Append(rtp_queue_t* q, rtp_packet_t* pkt) { return rtp_queue_insert(q, q->size, pkt); }

rtp_packet_t* Take(rtp_queue_t* q) {
  rtp_packet_t* pkt = At(q, 0);
  q->position = (q->position + 1) % q->capacity;
  q->size--;
  q->first_seq = static_cast<uint16_t>(pkt->rtp.seq + 1);
  return pkt;
}

}  // namespace

extern "C" {

rtp_queue_t* rtp_queue_create(int threshold, int frequency, rtp_queue_free freepkt, void* param) {
  rtp_queue_t* q = static_cast<rtp_queue_t*>(calloc(1, sizeof(rtp_queue_t)));
  if (!q) return nullptr;
  q->probation = 1;
  q->threshold = threshold;
  q->frequency = frequency > 0 ? frequency : 90000;
  q->freepkt = freepkt;
  q->param = param;
  return q;
}

int rtp_queue_destroy(rtp_queue_t* q) {
  if (!q) return 0;
  DropAll(q);
  free(q->ring);
  free(q);
  return 0;
}

int rtp_queue_insert(rtp_queue_t* q, int position, rtp_packet_t* pkt) {
  if (position < 0 || position > q->size) return -1;
  if (q->size >= q->capacity) {
    if (q->size >= kMaxPackets) return -7;
    const int capacity = q->capacity + kGrow;
    rtp_packet_t** ring = static_cast<rtp_packet_t**>(calloc(static_cast<size_t>(capacity), sizeof(rtp_packet_t*)));
    if (!ring) return -12;
    // Unwrapped into the new ring, oldest first.
    for (int i = 0; i < q->size; i++) ring[i] = At(q, i);
    free(q->ring);
    q->ring = ring;
    q->capacity = capacity;
    q->position = 0;
  }
  for (int i = q->size; i > position; i--) At(q, i) = At(q, i - 1);
  At(q, position) = pkt;
  q->size++;
  return 1;
}

int rtp_queue_write(rtp_queue_t* q, rtp_packet_t* pkt) {
  const uint16_t s = static_cast<uint16_t>(pkt->rtp.seq);
  if (q->probation) {
    if (q->size == 0 && q->probation == 1) {
      q->first_seq = s;
      q->probation = 0;
    } else if (q->size > 0 && static_cast<int>(s) == static_cast<int>(q->last_seq) + 1) {
      if (--q->probation == 0) q->first_seq = static_cast<uint16_t>(At(q, 0)->rtp.seq);
    } else {
      DropAll(q);
      q->probation = 3;
    }
    q->last_seq = s;
    return Append(q, pkt);
  }

  const int d = static_cast<int16_t>(static_cast<uint16_t>(s - q->last_seq));
  if (d >= 1 && d < kQueueMaxDropout) {
    const int r = Append(q, pkt);
    if (r == 1) {
      DropHeld(q);
      q->last_seq = s;
    }
    return r;
  }
  if (d <= 0 && d >= static_cast<int16_t>(static_cast<uint16_t>(q->first_seq - q->last_seq))) {
    // Binary search on the distance from the last sequence (all <= 0).
    int lo = 0, hi = q->size;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      const int md = static_cast<int16_t>(static_cast<uint16_t>(At(q, mid)->rtp.seq - q->last_seq));
      if (md < d)
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo < q->size && static_cast<uint16_t>(At(q, lo)->rtp.seq) == s) return -1;
    const int r = rtp_queue_insert(q, lo, pkt);
    if (r == 1) DropHeld(q);
    return r;
  }
  if (static_cast<uint16_t>(q->first_seq - s) < kQueueMaxMisorder) return -1;

  // A jump: believed after four consecutive packets.
  if (q->held_count == 3 && s == q->held_next) {
    for (int i = 0; i < 3; i++) {
      const int r = Append(q, q->held[i]);
      if (r != 1) {
        // No room: what was not queued is dropped, the caller keeps pkt.
        for (int j = i; j < 3; j++) q->freepkt(q->param, q->held[j]);
        q->held_count = 0;
        return r;
      }
      q->held[i] = nullptr;
    }
    q->held_count = 0;
    const int r = Append(q, pkt);
    if (r == 1) q->last_seq = s;
    return r;
  }
  if (q->held_count == 0 || s != q->held_next) DropHeld(q);
  q->held[q->held_count++] = pkt;
  q->held_next = static_cast<uint16_t>(s + 1);
  return 1;
}

rtp_packet_t* rtp_queue_read(rtp_queue_t* q) {
  if (q->size == 0 || q->probation) return nullptr;
  rtp_packet_t* oldest = At(q, 0);
  if (static_cast<uint16_t>(oldest->rtp.seq) == q->first_seq) return Take(q);
  const rtp_packet_t* newest = At(q, q->size - 1);
  int64_t span = static_cast<int32_t>(newest->timestamp - oldest->timestamp);
  if (span < 0) span = -span;
  if (span * 1000 / q->frequency < q->threshold) return nullptr;
  return Take(q);
}

}  // extern "C"
