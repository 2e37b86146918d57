#include "VideoSource/capturer/video_capturer_factory.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

#include "VideoSource/builder_env.h"
#include "VideoSource/capturer/coregraphicsscreen/core_graphics_screen_capturer.h"
#include "VideoSource/capturer/coregraphicswindow/core_graphics_window_capturer.h"
#include "VideoSource/capturer/sck/sck_capturer.h"
#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "tracyplus/profiler.h"
#include "tracyplus/tracy_addon.h"

namespace videosource {

int32_t VideoCapturerFactory::GetPriority(Builder& builder, const CaptureOption& option) {
  return BuilderEnvPriority(builder.GetPriority(option), builder.GetName(), "CAPTURER");
}

VideoCapturerFactory::VideoCapturerFactory(std::shared_ptr<MacosResource> resource)
    : resource_(std::move(resource)), option_(GetDefaultOption().capture) {
  builders_.push_back(std::make_shared<CoreGraphicsScreenCapturer::Builder>());
  builders_.push_back(std::make_shared<CoreGraphicsWindowCapturer::Builder>());
  builders_.push_back(std::make_shared<CoreGraphicsScreenInPrivateCapturer::Builder>());
  builders_.push_back(std::make_shared<SckCapturer::Builder>());
  Init();
}

VideoCapturerFactory::VideoCapturerFactory(std::shared_ptr<MacosResource> resource, Builders builders)
    : resource_(std::move(resource)), option_(GetDefaultOption().capture), builders_(std::move(builders)) {
  Init();
}

void VideoCapturerFactory::Init() {
  for (const auto& builder : builders_) {
    KVLOGI("VIDEO_SOURCE", "Capturer name = {}, priority = {}", builder->GetName(), builder->GetPriority(option_));
  }
  static std::once_flag switches;
  std::call_once(switches, [this] {
    std::vector<std::string> names;
    for (const auto& builder : builders_) {
      if (builder->GetPriority(option_) >= 0) names.push_back(BuilderUseVariable(builder->GetName(), "CAPTURER"));
    }
    if (!tracyplus::Preprocess()) return;
    for (const auto& variable : names) {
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

std::unique_ptr<IVideoCapturer> VideoCapturerFactory::Create(std::shared_ptr<IVideoContent> content) {
  auto capturer = CreateInternal(content);
  if (tracyplus::Preprocess() && tracyplus::profiler::IsConnected()) {
    const std::string name = capturer ? capturer->GetName() : "None";
    tracyplus::profiler::Message(name.data(), name.size());
  }
  return capturer;
}

std::unique_ptr<IVideoCapturer> VideoCapturerFactory::CreateInternal(const std::shared_ptr<IVideoContent>& content) {
  std::vector<std::pair<int32_t, std::shared_ptr<Builder>>> ranked;
  for (auto& b : builders_) ranked.emplace_back(GetPriority(*b, option_), b);
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t i = 0; i < ranked.size(); ++i) builders_[i] = ranked[i].second;

  for (const auto& [priority, builder] : ranked) {
    if (priority >= 100) {
      KVLOGW("VIDEO_SOURCE", "{} capturer priority set to {}, only for debug", builder->GetName(), priority);
    }
    if (priority <= 0) return nullptr;
    auto capturer = builder->Build(resource_, content, option_);
    if (capturer) {
      KVLOGI("VIDEO_SOURCE", "Create {} capturer, option = {}", builder->GetName(), ToString(option_));
      return capturer;
    }
    KVLOGW("VIDEO_SOURCE", "Fail to create {} capturer", builder->GetName());
  }
  KVLOGC("VIDEO_SOURCE", "NO CAPTURER AVAILABLE!!!");
  return nullptr;
}

}  // namespace videosource
