// Datagrams from the input (each a 2-byte big-endian length, then its bytes)
// are parsed as FEC packets and fed to one decoder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_quiet_log.h"
#include "kvlog/log.h"
#include "vexa/modules/fec/fec_decoder.h"
#include "vexa/modules/fec/fec_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = QuietLog();
  (void)quiet;
  size_t delivered = 0;
  vexa::FecDecoder decoder([&delivered](const std::vector<uint8_t>& payload) { delivered += payload.size() + 1; });
  size_t pos = 0;
  while (pos + 2 <= size) {
    const size_t length = (static_cast<size_t>(data[pos]) << 8) | data[pos + 1];
    pos += 2;
    const size_t take = length < size - pos ? length : size - pos;
    vexa::FecPacket packet;
    if (vexa::Deserialize(data + pos, take, packet)) decoder.Feed(std::move(packet));
    pos += take;
  }
  return 0;
}
