#include "receiver/opus_tone.h"

#include <opus/opus.h>

#include <algorithm>
#include <cmath>

namespace testpeer {

std::vector<std::vector<uint8_t>> OpusTonePackets(int packets, double hz) {
  int error = 0;
  OpusEncoder* encoder = opus_encoder_create(48000, 2, OPUS_APPLICATION_AUDIO, &error);
  std::vector<std::vector<uint8_t>> out;
  if (error != OPUS_OK || encoder == nullptr) return out;
  std::vector<int16_t> pcm(960 * 2);
  int64_t n = 0;
  for (int p = 0; p < packets; ++p) {
    for (int i = 0; i < 960; ++i, ++n) {
      const auto v = static_cast<int16_t>(0.5 * 32767 * std::sin(2 * M_PI * hz * double(n) / 48000));
      pcm[size_t(2 * i)] = pcm[size_t(2 * i + 1)] = v;
    }
    std::vector<uint8_t> packet(4000);
    const int size = opus_encode(encoder, pcm.data(), 960, packet.data(), int(packet.size()));
    packet.resize(size_t(std::max(size, 0)));
    out.push_back(std::move(packet));
  }
  opus_encoder_destroy(encoder);
  return out;
}

}  // namespace testpeer
