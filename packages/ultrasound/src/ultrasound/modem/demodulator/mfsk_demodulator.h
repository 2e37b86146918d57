// MFSK demodulator: one tone per symbol, a start tone between frames, a
// duplicate tone for a repeated symbol; phase parsers vote over the frames.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ultrasound/modem/config/mfsk_config.h"
#include "ultrasound/modem/demodulator/demodulator.h"

namespace ultrasound {

struct Average {
  double average_snr = 0;
  int count = 0;
};

class MfskDemodulator : public IDemodulator {
 public:
  class Parser {
   public:
    Parser(int number, const MfskConfig* config);
    // Decides the symbol of one window; returns the frame's average SNR and
    // payload when a start mark ended a frame, else (0, empty).
    std::pair<double, std::vector<bool>> Parse(std::vector<double>& magnitudes);
    std::vector<bool> ParseFrame();
    void DoLog();

    int previous() const { return previous_; }

   private:
    int number_;
    const MfskConfig* config_;
    std::vector<unsigned char> symbols_;
    int previous_ = -1;
    int log_interval_s_ = 1;
    int64_t last_log_s_ = 0;
    double average_snr_ = 0;
    int windows_ = 0;
  };

  MfskDemodulator(MfskConfig config, int parser_count);
  void Feed(const short* samples, int count) override;

  int parser_count() const { return static_cast<int>(parsers_.size()); }
  int step() const { return step_; }
  size_t buffered() const { return samples_.held(); }
  const MfskConfig& config() const { return config_; }

 private:
  MfskConfig config_;
  std::vector<std::unique_ptr<Parser>> parsers_;
  int turn_ = 0;
  int symbol_size_;
  SampleWindows samples_;
  int step_ = 0;
  std::unordered_map<std::vector<bool>, Average> votes_;
  double last_accept_ms_ = 0;
  double stream_ms_ = 0;
};

}  // namespace ultrasound
