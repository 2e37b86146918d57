// Arbitrary sink capability lists, option flags and builder subsets through
// the ranking, the preferred list and the IQO decision.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "VideoSource/encoder/capability_ranking.h"

using namespace videosource;
using video_common::Capability;

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  uint8_t U8() { return pos < size ? data[pos++] : 0; }
  uint16_t U16() { return static_cast<uint16_t>(U8() | U8() << 8); }
};

video_common::FourCC Code(uint8_t pick, Reader& r) {
  static const video_common::FourCC known[] = {
      video_common::kFourCCH264, video_common::kFourCCH265, video_common::kFourCCRAW0, video_common::kFourCCNV12,
      video_common::kFourCCBGRA, video_common::kFourCCYUY2, video_common::kFourCCAYUV};
  if (pick < 7) return known[pick];
  return video_common::FourCC(static_cast<uint32_t>(r.U16()) | static_cast<uint32_t>(r.U16()) << 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader r{data, size};
  const uint8_t flags = r.U8();
  EncodeOption option;
  option.hd_mode = flags & 1;
  option.iqo_mode = flags & 2;
  const video_common::Resolution pixmap{r.U16(), r.U16()};
  static const char* filters[] = {"", "RAW0", "H264", "H26", "X"};
  const std::string filter = filters[(flags >> 2) % 5];

  std::vector<BuilderEntry> builders;
  const Capability vt{video_common::kFourCCH264, video_common::kFourCCNV12, 3840, 2160, 60};
  const Capability x264{video_common::kFourCCH264, video_common::kFourCCNV12, 1920, 1080, 30};
  const Capability raw_nv12{video_common::kFourCCRAW0, video_common::kFourCCNV12, 1920, 1080, 30};
  const Capability raw_bgra{video_common::kFourCCRAW0, video_common::kFourCCBGRA, 1920, 1080, 30};
  if (flags & 0x20) builders.push_back({{vt}});
  if (flags & 0x40) builders.push_back({{x264}});
  if (flags & 0x80) builders.push_back({{raw_nv12, raw_bgra}});

  std::vector<Capability> sinks;
  while (r.pos < r.size && sinks.size() < 1000) {
    Capability c;
    c.codec = Code(r.U8() % 9, r);
    c.pixfmt = Code(r.U8() % 9, r);
    c.max_width = r.U16();
    c.max_height = r.U16();
    c.max_frame_rate = r.U8();
    sinks.push_back(c);
  }

  std::vector<Capability> ranked = sinks;
  SortCapabilities(ranked, option, pixmap);
  if (ranked.size() != sinks.size()) abort();
  for (size_t i = 1; i < ranked.size(); ++i) {
    if (CapabilityBefore(ranked[i], ranked[i - 1], option, pixmap)) abort();
  }

  const auto pairs = GetPreferredPairs(builders, sinks, option, pixmap, filter);
  for (const auto& p : pairs) {
    if (p.builder >= builders.size()) abort();
    bool covered = false;
    for (const auto& c : builders[p.builder].capabilities) covered = covered || c.Covers(p.match);
    if (!covered) abort();
  }
  if (sinks.empty() && !pairs.empty()) abort();

  EncodeOption hd = option;
  hd.hd_mode = true;
  hd.iqo_mode = false;
  EncodeOption iqo = option;
  iqo.iqo_mode = true;
  const auto hd_pairs = GetPreferredPairs(builders, sinks, hd, pixmap, filter);
  const auto iqo_pairs = GetPreferredPairs(builders, sinks, iqo, pixmap, filter);
  if (!hd_pairs.empty() && !iqo_pairs.empty()) IqoImproves(hd_pairs.front().match, iqo_pairs.front().match, pixmap);
  return 0;
}
