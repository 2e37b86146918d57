// Cuts the input into datagrams (a one-byte length before each) and feeds
// them to a control block, flushing and receiving between them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vexa/modules/kcp/ikcp.h"

namespace {
int Discard(const char*, int, ikcpcb*, void*) { return 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  ikcpcb* kcp = ikcp_create(0x01020304, nullptr);
  ikcp_setoutput(kcp, &Discard);
  ikcp_nodelay(kcp, 1, 10, 2, 1);
  kcp->stream = data[0] & 1;
  data++;
  size--;
  IUINT32 now = 1000;
  ikcp_update(kcp, now);
  ikcp_send(kcp, "0123456789", 10);
  std::vector<char> buffer(1 << 16);
  while (size > 0) {
    // Length unit of 4 so datagrams reach several segments.
    size_t n = static_cast<size_t>(data[0]) * 4;
    data++;
    size--;
    if (n > size) n = size;
    std::vector<char> datagram(data, data + n);  // exact size so overreads show
    ikcp_input(kcp, datagram.data(), static_cast<long>(datagram.size()));
    data += n;
    size -= n;
    now += 7;
    ikcp_update(kcp, now);
    ikcp_flush(kcp);
    for (;;) {
      const int r = ikcp_recv(kcp, buffer.data(), static_cast<int>(buffer.size()));
      if (r < 0) break;
    }
  }
  ikcp_release(kcp);
  return 0;
}
