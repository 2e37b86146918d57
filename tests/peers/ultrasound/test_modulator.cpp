#include "ultrasound_peer/test_modulator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>

#include "ultrasound/modem/demodulator/demodulator.h"
#include "ultrasound/modem/demodulator/fdm_demodulator.h"

namespace ultrasound_peer {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<bool> WithChecksumAndPadding(const std::vector<bool>& payload, int checksum_len, int symbol_bits) {
  std::vector<bool> bits = payload;
  std::vector<bool> sum = ultrasound::GetCheckSum(payload, checksum_len);
  bits.insert(bits.end(), sum.begin(), sum.end());
  bits.push_back(true);
  while (symbol_bits > 0 && bits.size() % symbol_bits != 0) bits.push_back(false);
  return bits;
}

// Each symbol sounds its tones (equal shares of the amplitude) for one symbol length.
std::vector<short> Render(const std::vector<std::vector<double>>& symbol_tones, int symbol_size,
                          const Channel& channel) {
  std::vector<double> signal;
  signal.reserve(symbol_tones.size() * symbol_size);
  double power = 0;
  for (const auto& tones : symbol_tones) {
    double a = tones.empty() ? 0 : channel.amplitude / tones.size();
    for (int i = 0; i < symbol_size; ++i) {
      double t = static_cast<double>(signal.size()) / 48000.0;
      double v = 0;
      for (double f : tones) v += a * std::sin(2 * kPi * f * t);
      power += v * v;
      signal.push_back(v);
    }
  }
  power = signal.empty() ? 0 : power / signal.size();
  double sigma = std::sqrt(power / std::pow(10.0, channel.snr_db / 10.0));
  std::mt19937 rng(channel.seed);
  std::normal_distribution<double> noise(0.0, sigma > 0 ? sigma : 1e-9);
  std::vector<short> out;
  size_t total = channel.offset + signal.size() + channel.tail;
  out.reserve(total);
  for (size_t i = 0; i < total; ++i) {
    double v = noise(rng);
    if (i >= static_cast<size_t>(channel.offset) && i - channel.offset < signal.size()) v += signal[i - channel.offset];
    out.push_back(static_cast<short>(std::clamp(std::lround(v), -32768L, 32767L)));
  }
  return out;
}

}  // namespace

std::vector<int> TestModulator::MfskFrameSymbols(const ultrasound::MfskConfig& config,
                                                 const std::vector<bool>& payload) {
  int symbol_bits = config.GetSymbolBitLen();
  std::vector<bool> bits = WithChecksumAndPadding(payload, config.GetCheckSumLen(), symbol_bits);
  std::vector<int> symbols;
  int previous_data = -1;
  bool previous_was_duplicate = false;
  for (size_t i = 0; i + symbol_bits <= bits.size(); i += symbol_bits) {
    int s = 0;
    for (int j = 0; j < symbol_bits; ++j) s = (s << 1) | (bits[i + j] ? 1 : 0);
    if (s == previous_data && !previous_was_duplicate) {
      symbols.push_back(config.GetDuplicateFlag());
      previous_was_duplicate = true;
    } else {
      symbols.push_back(s);
      previous_was_duplicate = false;
    }
    previous_data = s;
  }
  return symbols;
}

std::vector<int> TestModulator::MfskBurstSymbols(const ultrasound::MfskConfig& config,
                                                 const std::vector<std::vector<bool>>& frames) {
  std::vector<int> symbols{config.GetStartFlag()};
  for (const auto& frame : frames) {
    std::vector<int> s = MfskFrameSymbols(config, frame);
    symbols.insert(symbols.end(), s.begin(), s.end());
    symbols.push_back(config.GetStartFlag());
  }
  return symbols;
}

std::vector<short> TestModulator::Mfsk(const ultrasound::MfskConfig& config,
                                       const std::vector<std::vector<bool>>& frames, const Channel& channel) {
  std::vector<std::vector<double>> tones;
  for (int s : MfskBurstSymbols(config, frames)) tones.push_back({config.GetFrequencies()[s]});
  return Render(tones, config.GetOneSymbolSampleSize(), channel);
}

std::vector<uint64_t> TestModulator::FdmFrameSymbols(const ultrasound::FdmConfig& config,
                                                     const std::vector<bool>& payload) {
  int data_bits = config.GetSymbolBitLen() - 1;
  std::vector<uint64_t> symbols{1};
  if (data_bits <= 0) return symbols;
  std::vector<bool> bits = WithChecksumAndPadding(payload, config.GetCheckSumLen(), data_bits);
  for (size_t i = 0; i + data_bits <= bits.size(); i += data_bits) {
    uint64_t s = 0;
    for (int j = 0; j < data_bits; ++j) s = (s << 1) | (bits[i + j] ? 1 : 0);
    bool last = i + 2 * data_bits > bits.size();
    symbols.push_back((s << 1) | (last ? 1 : 0));
  }
  return symbols;
}

std::vector<bool> TestModulator::FdmPattern(const ultrasound::FdmConfig& config, uint64_t symbol) {
  int a = config.GetM();
  int j = config.GetN();
  std::vector<bool> pattern;
  for (int pos = 0; pos < config.GetN(); ++pos) {
    uint64_t with_one = a > 0 ? ultrasound::Combination(j - 1, a - 1) : 0;
    if (a > 0 && symbol < with_one) {
      pattern.push_back(true);
      --a;
    } else {
      symbol -= with_one;
      pattern.push_back(false);
    }
    --j;
  }
  return pattern;
}

std::vector<short> TestModulator::Fdm(const ultrasound::FdmConfig& config,
                                      const std::vector<std::vector<bool>>& frames, const Channel& channel) {
  std::vector<std::vector<double>> tones;
  for (const auto& frame : frames) {
    for (uint64_t s : FdmFrameSymbols(config, frame)) {
      std::vector<bool> pattern = FdmPattern(config, s);
      std::vector<double> on;
      for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i]) on.push_back(config.GetFrequencies()[i]);
      }
      tones.push_back(on);
    }
  }
  return Render(tones, config.GetOneSymbolSampleSize(), channel);
}

std::vector<std::vector<bool>> TestModulator::GroupPackets(const std::vector<bool>& payload, int per_size,
                                                           int index_len) {
  int share = per_size - 1 - index_len;
  std::vector<std::vector<bool>> packets;
  if (share <= 0) return packets;
  std::vector<bool> data = payload;
  data.push_back(true);
  while (data.size() % share != 0) data.push_back(false);
  size_t count = data.size() / share;
  for (size_t p = 0; p < count; ++p) {
    std::vector<bool> packet;
    for (int i = index_len - 1; i >= 0; --i) packet.push_back(((p >> i) & 1u) != 0);
    packet.push_back(p + 1 == count);
    packet.insert(packet.end(), data.begin() + p * share, data.begin() + (p + 1) * share);
    packets.push_back(packet);
  }
  return packets;
}

bool TestModulator::WriteRaw(const std::string& path, const std::vector<short>& samples) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  for (short s : samples) {
    unsigned char b[2] = {static_cast<unsigned char>(s & 0xff), static_cast<unsigned char>((s >> 8) & 0xff)};
    out.write(reinterpret_cast<const char*>(b), 2);
  }
  return static_cast<bool>(out);
}

}  // namespace ultrasound_peer
