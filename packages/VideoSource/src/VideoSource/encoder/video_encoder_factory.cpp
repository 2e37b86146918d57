#include "VideoSource/encoder/video_encoder_factory.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "VideoSource/builder_env.h"
#include "VideoSource/encoder/capability_ranking.h"
#include "VideoSource/encoder/raw_encoder.h"
#include "VideoSource/encoder/videotoolbox/video_toolbox_encoder.h"
#include "VideoSource/encoder/x264/x264_encoder.h"
#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "tracyplus/profiler.h"
#include "tracyplus/tracy_addon.h"

namespace videosource {

using video_common::Capability;
using video_common::Resolution;

namespace {

int GetPriority(const IVideoEncoder::IBuilder& builder, const EncodeOption& option) {
  return BuilderEnvPriority(builder.GetPriority(option), builder.GetName(), "ENCODER");
}

using Builders = std::vector<std::shared_ptr<IVideoEncoder::IBuilder>>;

// Highest effective priority first; equal ones keep their order.
void SortBuilders(Builders& builders, const EncodeOption& option) {
  std::vector<std::pair<int, std::shared_ptr<IVideoEncoder::IBuilder>>> ranked;
  for (auto& b : builders) ranked.emplace_back(GetPriority(*b, option), b);
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < ranked.size(); ++i) builders[i] = ranked[i].second;
}

// VIDEO_SOURCE_USE_SPECIFIC_FOURCC_ENCODER upper-cased; empty when unset.
std::string SpecificFourCC() {
  const char* value = std::getenv("VIDEO_SOURCE_USE_SPECIFIC_FOURCC_ENCODER");
  std::string text = value != nullptr ? value : "";
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

int VideoEncoderFactory::GetPixFmtOrder(video_common::FourCC pixfmt) { return PixFmtRank(pixfmt); }

VideoEncoderFactory::VideoEncoderFactory(std::shared_ptr<MacosResource> resource)
    : resource_(std::move(resource)), option_(GetDefaultOption().encode) {
  builders_.push_back(std::make_shared<RawEncoder::Builder>());
  builders_.push_back(std::make_shared<X264Encoder::Builder>());
  builders_.push_back(std::make_shared<VideoToolboxEncoder::Builder>());
  SortBuilders(builders_, option_);

  const std::string specific = SpecificFourCC();
  for (const auto& builder : builders_) {
    KVLOGI("VIDEO_SOURCE", "Encoder name = {}, priority = {}", builder->GetName(), GetPriority(*builder, option_));
    for (const auto& capability : FilterCapabilities(builder->GetCapabilities(), specific)) {
      KVLOGI("VIDEO_SOURCE", "    Capability: {}", std::string(capability));
    }
  }

  static std::once_flag switches;
  std::call_once(switches, [this] {
    if (!tracyplus::Preprocess()) return;
    for (const auto& builder : builders_) {
      if (GetPriority(*builder, option_) < 0) continue;
      const std::string variable = BuilderUseVariable(builder->GetName(), "ENCODER");
      tracyplus::ParameterRegister(
          variable, true, 0,
          [variable](void*, int value) {
            KVLOGI("VIDEO_SOURCE", "{} is changed to {} by Tracy", variable, value != 0 ? "true" : "false");
            kvlog::v3::SetEnv(variable.c_str(), value != 0 ? "1" : nullptr, true);
          },
          nullptr);
    }
  });
}

void VideoEncoderFactory::SetOption(const EncodeOption& option, Resolution pixmap_resolution) {
  option_ = option;
  pixmap_resolution_ = pixmap_resolution;
}

void VideoEncoderFactory::SetSinkCapabilities(const std::vector<Capability>& capabilities) {
  sink_capabilities_ = capabilities;
  SortCapabilities(sink_capabilities_, option_, pixmap_resolution_);
  KVLOGI("VIDEO_SOURCE", "sink capabilities:");
  for (const auto& capability : sink_capabilities_) {
    KVLOGI("VIDEO_SOURCE", "  capability: {}", std::string(capability));
  }
}

std::vector<VideoEncoderFactory::BuilderAndCapability> VideoEncoderFactory::GetPreferredBuildersAndCapabilities(
    const EncodeOption& option) const {
  Builders builders = builders_;
  SortBuilders(builders, option);
  const std::string specific = SpecificFourCC();
  if (!specific.empty()) KVLOGI("VIDEO_SOURCE", "VIDEO_SOURCE_USE_SPECIFIC_FOURCC_ENCODER: {}", specific);

  Builders active;
  std::vector<BuilderEntry> entries;
  for (const auto& builder : builders) {
    const int priority = GetPriority(*builder, option);
    if (priority <= 0) continue;
    if (priority >= 100) {
      KVLOGW("VIDEO_SOURCE", "{} encoder priority set to {}, only for debug", builder->GetName(), priority);
    }
    active.push_back(builder);
    entries.push_back(BuilderEntry{builder->GetCapabilities()});
  }

  std::vector<BuilderAndCapability> result;
  for (const auto& pair : GetPreferredPairs(entries, sink_capabilities_, option, pixmap_resolution_, specific)) {
    result.emplace_back(active[pair.builder], pair.match);
  }
  return result;
}

Capability VideoEncoderFactory::GetPreferredSinkCapability() {
  const auto preferred = GetPreferredBuildersAndCapabilities(option_);
  if (preferred.empty()) {
    KVLOGC("VIDEO_SOURCE", "NO ENCODER AVAILABLE!!!");
    return Capability{};
  }
  for (const auto& pair : preferred) {
    KVLOGI("VIDEO_SOURCE", "match builder: {}, capability: {}", pair.first->GetName(), std::string(pair.second));
  }
  KVLOGI("VIDEO_SOURCE", "preferred capability: {}", std::string(preferred.front().second));
  return preferred.front().second;
}

bool VideoEncoderFactory::IsSupportIQO() const {
  EncodeOption hd = option_;
  hd.hd_mode = true;
  hd.iqo_mode = false;
  EncodeOption iqo = option_;
  iqo.iqo_mode = true;
  const auto hd_list = GetPreferredBuildersAndCapabilities(hd);
  const auto iqo_list = GetPreferredBuildersAndCapabilities(iqo);
  if (hd_list.empty() || iqo_list.empty()) {
    KVLOGC("VIDEO_SOURCE", "NO ENCODER AVAILABLE!!!");
    return false;
  }
  const Capability& a = hd_list.front().second;
  const Capability& b = iqo_list.front().second;
  KVLOGI("VIDEO_SOURCE", "hd capability: {}", std::string(a));
  KVLOGI("VIDEO_SOURCE", "iqo capability: {}", std::string(b));
  return IqoImproves(a, b, pixmap_resolution_);
}

std::unique_ptr<IVideoEncoder> VideoEncoderFactory::Create() {
  std::unique_ptr<IVideoEncoder> encoder;
  const auto preferred = GetPreferredBuildersAndCapabilities(option_);
  if (preferred.empty()) {
    KVLOGC("VIDEO_SOURCE", "NO ENCODER AVAILABLE!!!");
  }
  for (const auto& pair : preferred) {
    const Capability& match = pair.second;
    EncodeOption option = option_;
    option.max_resolution = ZoomOut(option_.max_resolution, {match.max_width, match.max_height});
    encoder = pair.first->Build(resource_, match, option);
    if (!encoder) {
      KVLOGW("VIDEO_SOURCE", "Fail to create encoder, name = {}, capability = {}", pair.first->GetName(),
             std::string(match));
      continue;
    }
    KVLOGI("VIDEO_SOURCE", "Created encoder, name = {}, capability = {}", pair.first->GetName(), std::string(match));
    Capability label = match;
    for (const auto& sink : sink_capabilities_) {
      if (sink.Covers(match)) {
        label = sink;
        break;
      }
    }
    KVLOGI("VIDEO_SOURCE", "output sink capability: {}", std::string(label));
    IVideoEncoder::Output output = output_;
    encoder->SetOutput([label, output](std::shared_ptr<ISample> sample) {
      if (sample) sample->SetCapability(label);
      if (output) output(std::move(sample));
    });
    break;
  }
  if (!preferred.empty() && !encoder) KVLOGC("VIDEO_SOURCE", "NO ENCODER AVAILABLE!!!");
  if (tracyplus::Preprocess()) {
    const std::string name = encoder ? encoder->GetName() : "None";
    tracyplus::profiler::Message(name.c_str(), name.size());
  }
  return encoder;
}

}  // namespace videosource
