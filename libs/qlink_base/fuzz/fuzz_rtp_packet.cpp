// Received RTP headers on arbitrary bytes: decoding must fail without
// touching the record or succeed with views inside the input; a decoded
// packet then goes through a session's receive statistics.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/deps/rtp/media_server/rtp_packet.h"
#include "base/deps/rtp/media_server/rtp_session.h"

namespace {

bool Inside(const void* p, int n, const uint8_t* begin, size_t size) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return n >= 0 && b >= begin && b + n <= begin + size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  // A copy of exactly the input's size, so a read past it leaves its block.
  std::vector<uint8_t> copy(data, data + size);
  const uint8_t* bytes = copy.data();
  const int n = static_cast<int>(size);

  rtp_packet_t pkt;
  memset(&pkt, 0xA5, sizeof(pkt));
  const rtp_packet_t before = pkt;
  if (rtp_packet_deserialize(&pkt, bytes, n) != 0) {
    if (memcmp(&pkt, &before, sizeof(pkt)) != 0) std::abort();
    return 0;
  }
  if (pkt.rtp.v != 2 || !Inside(pkt.payload, pkt.payloadlen, bytes, size)) std::abort();
  if (pkt.rtp.x && !Inside(pkt.extension, pkt.extlen, bytes, size)) std::abort();
  if (rtp_packet_getsize_exclude_payload(&pkt) + pkt.payloadlen > n) std::abort();

  // Without padding the header and payload serialise back to the input.
  if (!pkt.rtp.p) {
    std::vector<uint8_t> out(size);
    if (rtp_packet_serialize(&pkt, out.data(), n) != n || out != copy) std::abort();
  }

  // The same packet twice, then its successor, through the statistics.
  rtp_session_t* session = rtp_create(nullptr, nullptr, 1, 0, 90000, 1000000, 0);
  if (!session) return 0;
  for (int i = 0; i < 3; i++) {
    const int r = rtp_onreceived(session, bytes, n);
    if (r < 0 || r > 1) std::abort();
  }
  if (size >= 4) {
    copy[3] = static_cast<uint8_t>(copy[3] + 1);
    if (copy[3] == 0) copy[2] = static_cast<uint8_t>(copy[2] + 1);
    const int r = rtp_onreceived(session, bytes, n);
    if (r < 0 || r > 1) std::abort();
  }
  rtp_member_t* peer = rtp_member_list_find(session->senders, pkt.ssrc);
  if (!peer || rtp_member_list_count(session->senders) != 1) std::abort();
  rtp_destroy(session);
  return 0;
}
