#include "ultrasound/modem/demodulator/mfsk_demodulator.h"

#include <chrono>
#include <cmath>

#include "kvlog/log_fmt.h"
#include "ultrasound/tag.h"
#include "ultrasound/toolkit/toolkit.h"

namespace ultrasound {

MfskDemodulator::Parser::Parser(int number, const MfskConfig* config) : number_(number), config_(config) {}

std::pair<double, std::vector<bool>> MfskDemodulator::Parser::Parse(std::vector<double>& magnitudes) {
  int n = static_cast<int>(magnitudes.size());
  if (n == 0) return {0, {}};
  double peak = magnitudes[0];
  double sum = 1e-10;
  for (double m : magnitudes) {
    if (m > peak) peak = m;
    sum += m;
  }
  double noise = n > 1 ? (sum - peak) / (n - 1) : sum;
  double snr = 10 * std::log10(peak / noise);
  average_snr_ = (windows_ * average_snr_ + snr) / (windows_ + 1);
  windows_ += 1;
  DoLog();
  if (previous_ >= 0 && previous_ < n) magnitudes[previous_] = 0;
  int symbol = 0;
  for (int i = 1; i < n; ++i) {
    if (magnitudes[i] > magnitudes[symbol]) symbol = i;
  }
  previous_ = symbol;
  if (symbol == n - 1) {
    double frame_snr = average_snr_;
    average_snr_ = 0;
    windows_ = 0;
    return {frame_snr, ParseFrame()};
  }
  // A frame longer than any payload is noise: keep only its last part.
  if (symbols_.size() >= 4096) symbols_.erase(symbols_.begin(), symbols_.begin() + 2048);
  symbols_.push_back(static_cast<unsigned char>(symbol));
  return {0, {}};
}

std::vector<bool> MfskDemodulator::Parser::ParseFrame() {
  RestoreDuplicate(symbols_, static_cast<unsigned char>(config_->GetDuplicateFlag()));
  int bit_len = config_->GetSymbolBitLen();
  std::vector<bool> bits;
  bits.reserve(symbols_.size() * (bit_len > 0 ? bit_len : 0));
  for (unsigned char s : symbols_) {
    for (int i = bit_len - 1; i >= 0; --i) bits.push_back(((s >> i) & 1) != 0);
  }
  symbols_.clear();
  Crop1000(bits);
  return CheckedPayload(bits, config_->GetCheckSumLen());
}

void MfskDemodulator::Parser::DoLog() {
  int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count();
  if (now - last_log_s_ <= log_interval_s_) return;
  if (log_interval_s_ <= 15) log_interval_s_ *= 2;
  KVLOGI(kTag, "parser[{}] average SNR: {:.2f}db(n:{})", number_, average_snr_, windows_);
  last_log_s_ = now;
}

MfskDemodulator::MfskDemodulator(MfskConfig config, int parser_count)
    : config_(std::move(config)),
      symbol_size_(config_.GetOneSymbolSampleSize()),
      samples_(static_cast<size_t>(symbol_size_ > 0 ? symbol_size_ : 0)) {
  if (parser_count <= 0) {
    parser_count = config_.GetOneSymbolDurationMs() / 5;
    KVLOGI(kTag, "parser_size: {}", parser_count);
  }
  for (int i = 0; i < parser_count; ++i) parsers_.push_back(std::make_unique<Parser>(i, &config_));
  step_ = parser_count > 0 ? symbol_size_ / parser_count : 0;
  votes_.max_load_factor(1.0);
}

void MfskDemodulator::Feed(const short* samples, int count) {
  if (samples == nullptr || count <= 0 || parsers_.empty() || step_ <= 0 || symbol_size_ <= 0) return;
  samples_.Append(samples, count);
  while (const short* window = samples_.Next()) {
    stream_ms_ += step_ / (config_.GetSampleRate() / 1000.0);
    std::vector<double> magnitudes = Fft(window, symbol_size_, config_.GetIndexes());
    Parser& parser = *parsers_[turn_];
    auto result = parser.Parse(magnitudes);
    if (filter_(result.second)) {
      Average& entry = votes_[result.second];
      entry.average_snr = (entry.count * entry.average_snr + result.first) / (entry.count + 1);
      entry.count += 1;
      last_accept_ms_ = stream_ms_;
    }
    if (stream_ms_ - last_accept_ms_ > config_.GetOneSymbolDurationMs() && !votes_.empty()) {
      auto best = votes_.begin();
      for (auto it = votes_.begin(); it != votes_.end(); ++it) {
        if (it->second.count > best->second.count) best = it;
      }
      // The bits carry the connect code: the line keeps only the counts.
      for (const auto& entry : votes_) {
        KVLOG_THROTTLE(std::chrono::milliseconds(10000), kTag, "[{}] cnt of *** = {}, average_snr: {:.6f}db", turn_,
                       entry.second.count, entry.second.average_snr);
      }
      std::vector<bool> chosen = best->first;
      votes_.clear();
      output_(std::move(chosen));
    }
    turn_ = (turn_ + 1) % static_cast<int>(parsers_.size());
    samples_.Advance(static_cast<size_t>(step_));
  }
}

}  // namespace ultrasound
