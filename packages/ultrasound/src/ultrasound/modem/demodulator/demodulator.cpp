#include "ultrasound/modem/demodulator/demodulator.h"

#include <kissfft/kiss_fft.h>
#include <kissfft/kiss_fftr.h>

#include <cmath>
#include <memory>

namespace ultrasound {
namespace {

// One forward plan per thread, remade only when the size changes.
struct Plan {
  int size = 0;
  kiss_fft_cfg cfg = nullptr;
  ~Plan() { kiss_fft_free(cfg); }
  kiss_fft_cfg Get(int n) {
    if (n != size) {
      kiss_fft_free(cfg);
      cfg = kiss_fft_alloc(n, 0, nullptr, nullptr);
      size = n;
    }
    return cfg;
  }
};

// Real-input plan for even sizes: the same bins, half the work.
struct RealPlan {
  int size = 0;
  kiss_fftr_cfg cfg = nullptr;
  ~RealPlan() { kiss_fftr_free(cfg); }
  kiss_fftr_cfg Get(int n) {
    if (n != size) {
      kiss_fftr_free(cfg);
      cfg = kiss_fftr_alloc(n, 0, nullptr, nullptr);
      size = n;
    }
    return cfg;
  }
};

}  // namespace

std::vector<double> Fft(const short* samples, int count, const std::vector<int>& bins) {
  std::vector<double> out(bins.size(), 0.0);
  if (count <= 0 || samples == nullptr) return out;
  if (count % 2 == 0) {
    thread_local RealPlan real_plan;
    thread_local std::vector<kiss_fft_scalar> real_in;
    thread_local std::vector<kiss_fft_cpx> half;
    kiss_fftr_cfg cfg = real_plan.Get(count);
    if (cfg == nullptr) return out;
    real_in.resize(count);
    half.resize(count / 2 + 1);
    for (int i = 0; i < count; ++i) real_in[i] = static_cast<float>(samples[i]);
    kiss_fftr(cfg, real_in.data(), half.data());
    for (size_t i = 0; i < bins.size(); ++i) {
      int b = bins[i];
      if (b < 0 || b >= count) continue;
      // The upper half mirrors the lower one (conjugate symmetry).
      const kiss_fft_cpx& c = half[b <= count / 2 ? b : count - b];
      double re = c.r;
      double im = c.i;
      out[i] = std::sqrt(re * re + im * im) / count;
    }
    return out;
  }
  thread_local Plan plan;
  thread_local std::vector<kiss_fft_cpx> in;
  thread_local std::vector<kiss_fft_cpx> spectrum;
  in.resize(count);
  spectrum.resize(count);
  for (int i = 0; i < count; ++i) {
    in[i].r = static_cast<float>(samples[i]);
    in[i].i = 0.0f;
  }
  kiss_fft_cfg cfg = plan.Get(count);
  if (cfg == nullptr) return out;
  kiss_fft(cfg, in.data(), spectrum.data());
  for (size_t i = 0; i < bins.size(); ++i) {
    int b = bins[i];
    if (b < 0 || b >= count) continue;
    double re = spectrum[b].r;
    double im = spectrum[b].i;
    out[i] = std::sqrt(re * re + im * im) / count;
  }
  return out;
}

std::vector<bool> GetCheckSum(const std::vector<bool>& bits, int len) {
  if (len <= 0) return {};
  std::vector<bool> sum(len, false);
  for (size_t i = 0; i < bits.size(); ++i) sum[i % len] = sum[i % len] != bits[i];
  return sum;
}

void Crop1000(std::vector<bool>& bits) {
  for (size_t i = bits.size(); i-- > 1;) {
    if (bits[i]) {
      bits.resize(i);
      return;
    }
  }
  bits.clear();
}

void RestoreDuplicate(std::vector<unsigned char>& symbols, unsigned char duplicate) {
  for (size_t i = 1; i < symbols.size(); ++i) {
    if (symbols[i] == duplicate) symbols[i] = symbols[i - 1];
  }
}

std::vector<bool> CheckedPayload(const std::vector<bool>& bits, int len) {
  if (len <= 0 || bits.size() <= static_cast<size_t>(len)) return {};
  std::vector<bool> payload(bits.begin(), bits.end() - len);
  std::vector<bool> tail(bits.end() - len, bits.end());
  if (GetCheckSum(payload, len) != tail) return {};
  return payload;
}

void SampleWindows::Append(const short* samples, int count) {
  if (buffer_.size() > window_ * 10) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(read_pos_));
    read_pos_ = 0;
  }
  buffer_.insert(buffer_.end(), samples, samples + count);
}

}  // namespace ultrasound
