// FDM demodulator: M of N tones sound in every symbol; the pattern's rank is
// the symbol and its lowest bit ends a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ultrasound/modem/config/fdm_config.h"
#include "ultrasound/modem/demodulator/demodulator.h"

namespace ultrasound {

// Rank of an on/off pattern among the patterns with as many ones; the
// pattern with all its ones first has rank 0.
uint64_t GetCombinationIndex(const std::vector<bool>& pattern);
// C(n, k) from the shared 60 x 60 table; 0 outside it or for k < 0.
uint64_t Combination(int n, int k);

class FdmDemodulator : public IDemodulator {
 public:
  class Parser {
   public:
    explicit Parser(const FdmConfig* config);
    std::vector<bool> Parse(std::vector<double>& magnitudes);
    std::vector<bool> ParseFrame();

    const std::vector<uint64_t>& symbols() const { return symbols_; }

   private:
    const FdmConfig* config_;
    std::vector<uint64_t> symbols_;
  };

  FdmDemodulator(FdmConfig config, int parser_count);
  void Feed(const short* samples, int count) override;

  int parser_count() const { return static_cast<int>(parsers_.size()); }
  int step() const { return step_; }
  size_t buffered() const { return samples_.held(); }
  const FdmConfig& config() const { return config_; }

 private:
  FdmConfig config_;
  std::vector<std::unique_ptr<Parser>> parsers_;
  int turn_ = 0;
  int symbol_size_;
  SampleWindows samples_;
  int step_ = 0;
  std::unordered_map<std::vector<bool>, int> votes_;
  double last_accept_ms_ = 0;
  double stream_ms_ = 0;
};

}  // namespace ultrasound
