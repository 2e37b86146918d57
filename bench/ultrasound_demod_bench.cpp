// MFSK demodulation of 10 s of 48 kHz audio holding bursts (2000 windows of
// 1440 samples), beside the same windows through an FFTW3 r2c plan read at
// the ten tone bins. Prints both times, anchor / ours and our real-time factor.
#include <fftw3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ultrasound/modem/config/mfsk_config.h"
#include "ultrasound/modem/demodulator/mfsk_demodulator.h"
#include "ultrasound/screenshare_info.h"
#include "ultrasound_peer/test_modulator.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<short> TenSeconds(const ultrasound::MfskConfig& config) {
  std::vector<short> audio;
  ultrasound_peer::Channel channel;
  channel.snr_db = 10;
  channel.tail = 9600;
  std::vector<bool> payload = ultrasound::ScreenshareInfo(true, false, "W8ZK4R").ToBits();
  while (audio.size() < 480000) {
    channel.seed += 1;
    auto burst = ultrasound_peer::TestModulator::Mfsk(config, {payload}, channel);
    audio.insert(audio.end(), burst.begin(), burst.end());
  }
  audio.resize(480000 + 1440 - 240);
  return audio;
}

}  // namespace

int main() {
  ultrasound::MfskConfig config(30, 8, 19000, 3, 0.05, 18500, 10);
  std::vector<short> audio = TenSeconds(config);
  const int rounds = 5;

  int outputs = 0;
  double ours = 1e9;
  for (int r = 0; r < rounds; ++r) {
    ultrasound::MfskDemodulator demod(config, -1);
    demod.filter_ = ultrasound::ScreenshareInfo::Filter;
    demod.output_ = [&outputs](std::vector<bool>) { ++outputs; };
    auto start = Clock::now();
    for (size_t i = 0; i < audio.size(); i += 480) {
      int n = static_cast<int>(std::min<size_t>(480, audio.size() - i));
      demod.Feed(audio.data() + i, n);
    }
    ours = std::min(ours, std::chrono::duration<double>(Clock::now() - start).count());
  }

  const int size = config.GetOneSymbolSampleSize();
  double* in = fftw_alloc_real(size);
  fftw_complex* out = fftw_alloc_complex(size / 2 + 1);
  fftw_plan plan = fftw_plan_dft_r2c_1d(size, in, out, FFTW_MEASURE);
  double anchor = 1e9;
  double sink = 0;
  for (int r = 0; r < rounds; ++r) {
    auto start = Clock::now();
    for (int w = 0; w < 2000; ++w) {
      const short* window = audio.data() + static_cast<size_t>(w) * 240;
      for (int i = 0; i < size; ++i) in[i] = window[i];
      fftw_execute(plan);
      for (int bin : config.GetIndexes()) sink += std::hypot(out[bin][0], out[bin][1]) / size;
    }
    anchor = std::min(anchor, std::chrono::duration<double>(Clock::now() - start).count());
  }
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);

  std::printf("ours: %.3f ms for 10 s of audio (%d outputs)\n", ours * 1e3, outputs / rounds);
  std::printf("anchor (FFTW3 r2c, cached plan): %.3f ms (checksum %.1f)\n", anchor * 1e3, sink);
  std::printf("ratio anchor/ours: %.3f (target >= 0.2)\n", anchor / ours);
  std::printf("real-time factor: %.1f (target >= 50)\n", 10.0 / ours);
  return 0;
}
