#include "ultrasound/modem/demodulator/fdm_demodulator.h"

#include <algorithm>
#include <array>
#include <utility>

#include "kvlog/log_fmt.h"
#include "ultrasound/tag.h"
#include "ultrasound/toolkit/toolkit.h"

namespace ultrasound {
namespace {

constexpr int kTableSize = 60;
using Table = std::array<std::array<uint64_t, kTableSize>, kTableSize>;

// Row r, column c holds C(r - 1, c - 1).
const Table& CombinationTable() {
  static const Table table = [] {
    Table t{};
    for (int r = 1; r < kTableSize; ++r) {
      t[r][1] = 1;
      for (int c = 2; c <= r; ++c) t[r][c] = t[r - 1][c - 1] + t[r - 1][c];
    }
    return t;
  }();
  return table;
}

}  // namespace

uint64_t Combination(int n, int k) {
  int r = n + 1;
  int c = k + 1;
  if (r < 0 || c < 0 || r >= kTableSize || c >= kTableSize) return 0;
  return CombinationTable()[r][c];
}

uint64_t GetCombinationIndex(const std::vector<bool>& pattern) {
  int a = static_cast<int>(std::count(pattern.begin(), pattern.end(), true));
  int j = static_cast<int>(pattern.size());
  uint64_t rank = 0;
  for (bool bit : pattern) {
    if (bit) {
      --a;
    } else if (a > 0) {
      rank += Combination(j - 1, a - 1);
    }
    --j;
  }
  return rank;
}

FdmDemodulator::Parser::Parser(const FdmConfig* config) : config_(config) {}

std::vector<bool> FdmDemodulator::Parser::Parse(std::vector<double>& magnitudes) {
  std::vector<std::pair<double, int>> tones;
  tones.reserve(magnitudes.size());
  for (size_t i = 0; i < magnitudes.size(); ++i) tones.emplace_back(magnitudes[i], static_cast<int>(i));
  std::sort(tones.begin(), tones.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  std::vector<bool> pattern(magnitudes.size(), false);
  size_t m = std::min(static_cast<size_t>(std::max(config_->GetM(), 0)), tones.size());
  for (size_t i = 0; i < m; ++i) pattern[tones[i].second] = true;
  uint64_t symbol = GetCombinationIndex(pattern);
  // A frame longer than any payload is noise: keep only its last part.
  if (symbols_.size() >= 4096) symbols_.erase(symbols_.begin(), symbols_.begin() + 2048);
  symbols_.push_back(symbol);
  if ((symbol & 1u) != 0) return ParseFrame();
  return {};
}

std::vector<bool> FdmDemodulator::Parser::ParseFrame() {
  int bit_len = config_->GetSymbolBitLen() - 1;
  std::vector<bool> bits;
  for (uint64_t s : symbols_) {
    s >>= 1;
    for (int i = bit_len - 1; i >= 0; --i) bits.push_back(((s >> i) & 1u) != 0);
  }
  symbols_.clear();
  Crop1000(bits);
  return CheckedPayload(bits, config_->GetCheckSumLen());
}

FdmDemodulator::FdmDemodulator(FdmConfig config, int parser_count)
    : config_(std::move(config)),
      symbol_size_(config_.GetOneSymbolSampleSize()),
      samples_(static_cast<size_t>(symbol_size_ > 0 ? symbol_size_ : 0)) {
  if (parser_count <= 0) parser_count = static_cast<int>(config_.GetOneSymbolDurationMs());
  for (int i = 0; i < parser_count; ++i) parsers_.push_back(std::make_unique<Parser>(&config_));
  step_ = parser_count > 0 ? symbol_size_ / parser_count : 0;
  votes_.max_load_factor(1.0);
}

void FdmDemodulator::Feed(const short* samples, int count) {
  if (samples == nullptr || count <= 0 || parsers_.empty() || step_ <= 0 || symbol_size_ <= 0) return;
  samples_.Append(samples, count);
  while (const short* window = samples_.Next()) {
    stream_ms_ += step_ / 48.0;
    std::vector<double> magnitudes = Fft(window, symbol_size_, config_.GetIndexs());
    std::vector<bool> bits = parsers_[turn_]->Parse(magnitudes);
    if (filter_(bits)) {
      votes_[bits] += 1;
      last_accept_ms_ = stream_ms_;
    }
    if (stream_ms_ - last_accept_ms_ > config_.GetOneSymbolDurationMs() && !votes_.empty()) {
      auto best = votes_.begin();
      for (auto it = votes_.begin(); it != votes_.end(); ++it) {
        if (it->second > best->second) best = it;
      }
      // The bits carry the connect code: the line keeps only the counts.
      for (const auto& entry : votes_) KVLOGI(kTag, "cnt of *** = {}", entry.second);
      std::vector<bool> chosen = best->first;
      votes_.clear();
      output_(std::move(chosen));
    }
    turn_ = (turn_ + 1) % static_cast<int>(parsers_.size());
    samples_.Advance(static_cast<size_t>(step_));
  }
}

}  // namespace ultrasound
