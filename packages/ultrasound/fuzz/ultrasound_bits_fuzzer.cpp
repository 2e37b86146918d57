// The first byte picks the reader: payload bits (one bit per byte) through
// the payload and frame functions, packets through the group combinator, or
// little-endian s16 samples through the MFSK or FDM demodulator.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ultrasound/modem/config/fdm_config.h"
#include "ultrasound/modem/config/mfsk_config.h"
#include "ultrasound/modem/demodulator/fdm_demodulator.h"
#include "ultrasound/modem/demodulator/group_demodulator.h"
#include "ultrasound/modem/demodulator/mfsk_demodulator.h"
#include "ultrasound/screenshare_info.h"
#include "ultrasound/toolkit/toolkit.h"

namespace {

std::vector<short> Samples(const uint8_t* data, size_t size) {
  std::vector<short> samples(size / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<short>(static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
  }
  return samples;
}

void FeedInBlocks(ultrasound::IDemodulator& demod, const std::vector<short>& samples) {
  for (size_t i = 0; i < samples.size(); i += 480) {
    size_t n = samples.size() - i < 480 ? samples.size() - i : 480;
    demod.Feed(samples.data() + i, static_cast<int>(n));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t* body = data + 1;
  const size_t body_size = size - 1;
  switch (data[0] % 4) {
    case 0: {
      std::vector<bool> bits;
      for (size_t i = 0; i < body_size; ++i) bits.push_back((body[i] & 1) != 0);
      if (ultrasound::ScreenshareInfo::Filter(bits)) {
        ultrasound::ScreenshareInfo info(bits);
        (void)info.ToBits();
        (void)(info == ultrasound::ScreenshareInfo(bits));
      }
      (void)ultrasound::BitsToPin(bits);
      (void)ultrasound::GetCheckSum(bits, 10);
      ultrasound::Crop1000(bits);
      break;
    }
    case 1: {
      static ultrasound::Combinator combinator(48, 16);
      std::vector<bool> packet;
      for (size_t i = 0; i < body_size; ++i) {
        if (body[i] & 0x80) {
          (void)combinator.AddBits(packet);
          packet.clear();
        } else {
          packet.push_back((body[i] & 1) != 0);
        }
      }
      (void)combinator.AddBits(packet);
      break;
    }
    case 2: {
      ultrasound::MfskDemodulator demod(ultrasound::MfskConfig(30, 8, 19000, 3, 0.05, 18500, 10), -1);
      demod.filter_ = ultrasound::ScreenshareInfo::Filter;
      demod.output_ = [](std::vector<bool> bits) { ultrasound::ScreenshareInfo info(std::move(bits)); };
      FeedInBlocks(demod, Samples(body, body_size));
      break;
    }
    case 3: {
      auto fdm = std::make_unique<ultrasound::FdmDemodulator>(ultrasound::FdmConfig(30, 16, 4, 3, 10), -1);
      ultrasound::GroupDemodulator group(std::move(fdm), 48, 16);
      FeedInBlocks(group, Samples(body, body_size));
      ultrasound::FdmDemodulator plain(ultrasound::FdmConfig(30, 16, 4, 3, 10), -1);
      FeedInBlocks(plain, Samples(body, body_size));
      break;
    }
  }
  return 0;
}
