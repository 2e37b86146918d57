#include "vexa/network/station/matcher.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "vexa/network/channel/channel.h"

namespace vexa {

Matcher::Matcher(std::vector<std::unique_ptr<Channel>>& channels) : channels_(channels) {}

std::vector<size_t> Matcher::MatchAvailableChannels(const v1::Requirement& requirement) const {
  if (requirement.channel != -1) {
    const auto index = static_cast<size_t>(static_cast<uint32_t>(requirement.channel));
    if (index < channels_.size()) return {index};
  }
  std::vector<std::pair<size_t, uint8_t>> scored;
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (!channels_[i]) continue;
    const uint8_t score = channels_[i]->Score(requirement);
    if (score > 0) scored.emplace_back(i, score);
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<size_t> result;
  result.reserve(scored.size());
  for (const auto& entry : scored) result.push_back(entry.first);
  return result;
}

size_t Matcher::MatchBestChannel(const v1::Requirement& requirement) const {
  if (requirement.channel != -1) {
    const auto index = static_cast<size_t>(static_cast<uint32_t>(requirement.channel));
    if (index < channels_.size()) return index;
  }
  size_t best = kNone;
  uint8_t best_score = 0;
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (!channels_[i]) continue;
    const uint8_t score = channels_[i]->Score(requirement);
    // Strictly higher: an equal score keeps the lower index.
    if (score > best_score) {
      best = i;
      best_score = score;
    }
  }
  return best;
}

}  // namespace vexa
