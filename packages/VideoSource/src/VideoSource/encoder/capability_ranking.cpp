#include "VideoSource/encoder/capability_ranking.h"

#include <algorithm>
#include <tuple>

namespace videosource {

using video_common::Capability;
using video_common::FourCC;
using video_common::Resolution;

int CodecRank(FourCC codec) {
  if (codec == video_common::kFourCCH264) return 1;
  if (codec == video_common::kFourCCH265) return 2;
  return 0;
}

int PixFmtRank(FourCC pixfmt) {
  if (pixfmt == video_common::kFourCCNV12) return 1;
  if (pixfmt == video_common::kFourCCYUY2) return 2;
  if (pixfmt == video_common::kFourCCAYUV) return 3;
  return 0;
}

uint64_t UsableArea(const Capability& capability, Resolution pixmap) {
  if (capability.max_width == 0 || capability.max_height == 0 || pixmap.width == 0 || pixmap.height == 0) return 0;
  const Resolution zoomed = ZoomOut({capability.max_width, capability.max_height}, pixmap);
  return static_cast<uint64_t>(zoomed.width) * zoomed.height;
}

namespace {

using Key = std::tuple<int64_t, int64_t, int64_t, int64_t>;

// Smaller keys go first.
Key KeyOf(const Capability& c, const EncodeOption& option, Resolution pixmap) {
  const int64_t codec = CodecRank(c.codec);
  const int64_t pixfmt = PixFmtRank(c.pixfmt);
  const int64_t rate = c.max_frame_rate;
  if (option.iqo_mode) {
    return Key{-static_cast<int64_t>(UsableArea(c, pixmap)), -pixfmt, -codec, -rate};
  }
  if (option.hd_mode) {
    return Key{-static_cast<int64_t>(UsableArea(c, pixmap)), -rate, -pixfmt, -codec};
  }
  const int64_t area = static_cast<int64_t>(c.max_width) * c.max_height;
  return Key{codec > 0 ? 0 : 1, pixfmt, -area, -rate};
}

}  // namespace

bool CapabilityBefore(const Capability& a, const Capability& b, const EncodeOption& option, Resolution pixmap) {
  return KeyOf(a, option, pixmap) < KeyOf(b, option, pixmap);
}

void SortCapabilities(std::vector<Capability>& capabilities, const EncodeOption& option, Resolution pixmap) {
  std::vector<std::pair<Key, Capability>> keyed;
  keyed.reserve(capabilities.size());
  for (const auto& c : capabilities) keyed.emplace_back(KeyOf(c, option, pixmap), c);
  std::stable_sort(
      keyed.begin(), keyed.end(),
      [](const std::pair<Key, Capability>& a, const std::pair<Key, Capability>& b) { return a.first < b.first; });
  for (size_t i = 0; i < keyed.size(); ++i) capabilities[i] = keyed[i].second;
}

std::vector<Capability> FilterCapabilities(std::vector<Capability> capabilities, const std::string& fourcc) {
  if (fourcc.empty()) return capabilities;
  std::vector<Capability> kept;
  for (const auto& c : capabilities) {
    const std::string codec = video_common::ToString(c.codec);
    if (fourcc.size() == 4 && codec.size() == 4 && codec == fourcc) kept.push_back(c);
  }
  return kept;
}

std::vector<PreferredPair> GetPreferredPairs(const std::vector<BuilderEntry>& builders, std::vector<Capability> sinks,
                                             const EncodeOption& option, Resolution pixmap,
                                             const std::string& fourcc_filter) {
  std::vector<PreferredPair> pairs;
  if (sinks.empty()) return pairs;
  SortCapabilities(sinks, option, pixmap);

  std::vector<std::vector<Capability>> own(builders.size());
  std::vector<Capability> encoders;
  for (size_t i = 0; i < builders.size(); ++i) {
    own[i] = FilterCapabilities(builders[i].capabilities, fourcc_filter);
    SortCapabilities(own[i], option, pixmap);
    encoders.insert(encoders.end(), builders[i].capabilities.begin(), builders[i].capabilities.end());
  }
  encoders = FilterCapabilities(std::move(encoders), fourcc_filter);
  SortCapabilities(encoders, option, pixmap);

  std::vector<Capability> matches;
  for (const auto& s : sinks) {
    for (const auto& e : encoders) {
      if (s.codec != e.codec || s.pixfmt != e.pixfmt) continue;
      matches.push_back({s.codec, s.pixfmt, std::min(s.max_width, e.max_width), std::min(s.max_height, e.max_height),
                         std::min(s.max_frame_rate, e.max_frame_rate)});
    }
  }
  SortCapabilities(matches, option, pixmap);

  auto add = [&](size_t b, const Capability& m) {
    for (const auto& c : own[b]) {
      if (c.Covers(m)) pairs.push_back({b, m});
    }
  };
  if (option.iqo_mode) {
    for (const auto& m : matches) {
      for (size_t b = 0; b < builders.size(); ++b) add(b, m);
    }
  } else {
    for (size_t b = 0; b < builders.size(); ++b) {
      for (const auto& m : matches) add(b, m);
    }
  }
  return pairs;
}

bool IqoImproves(const Capability& hd, const Capability& iqo, Resolution pixmap) {
  return UsableArea(iqo, pixmap) >= UsableArea(hd, pixmap) && PixFmtRank(hd.pixfmt) < PixFmtRank(iqo.pixfmt);
}

}  // namespace videosource
