// Ranks a station's channels for a port's requirement, best first.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "vexa/network/line/requirement.h"

namespace vexa {

class Channel;

class Matcher {
 public:
  // The list (index = channel index) must outlive the matcher.
  explicit Matcher(std::vector<std::unique_ptr<Channel>>& channels);

  // A requirement naming an existing slot gets that index alone, unscored;
  // otherwise every channel scoring above 0, highest score first, equal
  // scores in index order. Empty slots are skipped.
  std::vector<size_t> MatchAvailableChannels(const v1::Requirement& requirement) const;
  // The first of that list, without building it; kNone when it is empty.
  size_t MatchBestChannel(const v1::Requirement& requirement) const;
  static constexpr size_t kNone = static_cast<size_t>(-1);

 private:
  std::vector<std::unique_ptr<Channel>>& channels_;
};

}  // namespace vexa
