// Ranking and matching of capabilities for the encoder factory. Each mode
// orders capabilities by a key (a strict weak order, sorted stably):
//   neither HD nor IQO: known codec first, pixel-format rank rising, area
//                       falling, frame rate falling;
//   HD:   usable area, frame rate, pixel-format rank, codec rank, all falling;
//   IQO:  usable area, pixel-format rank, codec rank, frame rate, all falling.
// The usable area is the size zoomed out to fit the pixmap resolution.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "VideoSource/capability.h"
#include "VideoSource/video_option.h"

namespace videosource {

// H264 1, H265 2, others 0.
int CodecRank(video_common::FourCC codec);
// NV12 1, YUY2 2, AYUV 3, others 0.
int PixFmtRank(video_common::FourCC pixfmt);
// Width x height of the capability's size zoomed out into `pixmap`; 0 when
// either has a zero side.
uint64_t UsableArea(const video_common::Capability& capability, video_common::Resolution pixmap);

// Whether a goes strictly before b for this option.
bool CapabilityBefore(const video_common::Capability& a, const video_common::Capability& b, const EncodeOption& option,
                      video_common::Resolution pixmap);
void SortCapabilities(std::vector<video_common::Capability>& capabilities, const EncodeOption& option,
                      video_common::Resolution pixmap);

// Keeps the capabilities whose four codec characters equal `fourcc`; an
// empty `fourcc` keeps everything, one of another length nothing.
std::vector<video_common::Capability> FilterCapabilities(std::vector<video_common::Capability> capabilities,
                                                         const std::string& fourcc);

// A builder with a positive effective priority, in rank order.
struct BuilderEntry {
  std::vector<video_common::Capability> capabilities;
};

struct PreferredPair {
  size_t builder;  // index into the builder entries
  video_common::Capability match;
};

// The matches of sink and encoder capabilities paired with the builders that
// cover them: builder-major, or match-major in IQO mode. Empty without sinks.
std::vector<PreferredPair> GetPreferredPairs(const std::vector<BuilderEntry>& builders,
                                             std::vector<video_common::Capability> sinks, const EncodeOption& option,
                                             video_common::Resolution pixmap, const std::string& fourcc_filter);

// IQO is worth it: its first match keeps at least the HD match's usable area
// and reaches a higher pixel-format rank.
bool IqoImproves(const video_common::Capability& hd, const video_common::Capability& iqo,
                 video_common::Resolution pixmap);

}  // namespace videosource
