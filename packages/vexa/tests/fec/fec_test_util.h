// Helpers shared by the FEC tests.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "vexa/modules/fec/fec_packet.h"

namespace fectest {

std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t size);

// Lines of this process's log containing text.
size_t CountLog(const std::string& text);

// The five packets of one group (data 0 to k - 1, parity k to 4) as the
// encoder would send them.
std::array<vexa::FecPacket, 5> BuildGroup(uint32_t group_id, uint8_t k,
                                          const std::vector<std::vector<uint8_t>>& payloads);

// Header fields read back from serialised bytes.
vexa::FecPacketHeader HeaderOf(const std::vector<uint8_t>& bytes);

}  // namespace fectest
