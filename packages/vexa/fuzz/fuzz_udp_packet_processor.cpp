// Arbitrary datagrams into the plain-datagram consumer; every taken payload
// must come back through Read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "vexa/network/line/udp_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vexa::UdpPacketProcessor processor(0x04030201);
  const std::vector<uint8_t> datagram(data, data + size);
  const bool taken = processor.Input("127.0.0.2", 5000, datagram);
  const std::vector<uint8_t> payload = processor.Read();
  if (taken && payload != std::vector<uint8_t>(datagram.begin() + 8, datagram.end())) std::abort();
  if (!taken && !payload.empty()) std::abort();
  if (!processor.Read().empty()) std::abort();
  return 0;
}
