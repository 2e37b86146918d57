#include "mirror_video/data/video_source_decorator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kvlog/log_fmt.h"
#include "mirror_video/log_tag.h"
#include "tracyplus/profiler.h"
#include "tracyplus/tracy_addon.h"

namespace vexa {
namespace video {

namespace {

std::string Join(const std::deque<uint32_t>& values) {
  std::string out;
  for (uint32_t v : values) {
    if (!out.empty()) out += ", ";
    out += std::to_string(v);
  }
  return out;
}

std::string Address(const void* p) {
  char text[32];
  std::snprintf(text, sizeof(text), "%p", p);
  return text;
}
}  // namespace

// Touched only by the wrapped source's output thread, one frame at a time.
struct VideoSourceDecorator::Watch {
  using TimePoint = std::chrono::steady_clock::time_point;

  Clock clock;
  std::vector<uint8_t> saved;
  std::optional<TimePoint> pending_since;
  std::optional<TimePoint> last_report;
  std::deque<uint32_t> sizes;
  std::deque<uint32_t> costs;

  bool Deliver(const VideoCallback& video, const VideoData& frame) {
    if (pending_since) {
      const size_t n = std::min({kCompareLength, frame.size, saved.size()});
      if (n > 0 && std::memcmp(frame.data, saved.data(), n) != 0) KVLOGE(kLogTag, "Please resend the data that output fail");
    } else {
      pending_since = clock();
    }
    const bool ret = video(frame);
    const TimePoint now2 = clock();
    const auto cost = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now2 - *pending_since).count());
    if (ret) {
      if (tracyplus::Preprocess() && tracyplus::profiler::IsConnected()) {
        tracyplus::profiler::FrameMark("Video output");
      }
      Push(sizes, static_cast<uint32_t>(frame.size));
      Push(costs, cost);
      pending_since.reset();
      saved.clear();
    } else if (saved.empty() && frame.size > 0) {
      saved.assign(frame.data, frame.data + frame.size);
    }
    if (!last_report || now2 - *last_report >= kReportPeriod) {
      last_report = now2;
      KVLOGI(kLogTag, "Recent video packets output size: {},  time cost: {}, current packet output ret = {}, has cost {} ms",
             Join(sizes), Join(costs), ret, cost);
      sizes.clear();
      costs.clear();
    }
    return ret;
  }

  static void Push(std::deque<uint32_t>& values, uint32_t v) {
    values.push_back(v);
    while (values.size() > kRecentCount) values.pop_front();
  }
};

VideoSourceDecorator::VideoSourceDecorator(std::shared_ptr<IVideoSource> source, Clock clock)
    : source_(std::move(source)), watch_(std::make_shared<Watch>()) {
  watch_->clock = clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); });
  KVLOGI(kLogTag, "{} created, {}", "VideoSourceDecorator", Address(this));
}

VideoSourceDecorator::~VideoSourceDecorator() {
  KVLOGI(kLogTag, "{} destroyed, {}", "~VideoSourceDecorator", Address(this));
}

video_common::Capability VideoSourceDecorator::GetCurrentCapability() { return source_->GetCurrentCapability(); }
void VideoSourceDecorator::DisableCapability(const video_common::Capability& capability) {
  source_->DisableCapability(capability);
}

void VideoSourceDecorator::SetOutput(VideoCallback video, CursorCallback cursor) {
  VideoCallback wrapped;
  if (video) {
    // The watch is shared so a source that outlives the decorator stays safe.
    wrapped = [watch = watch_, video = std::move(video)](const VideoData& frame) {
      return watch->Deliver(video, frame);
    };
  }
  source_->SetOutput(std::move(wrapped), std::move(cursor));
}

void VideoSourceDecorator::SetFramerate(uint32_t fps) { source_->SetFramerate(fps); }
void VideoSourceDecorator::SetBitrate(uint32_t rate) { source_->SetBitrate(rate); }
void VideoSourceDecorator::SetMaxOutputSize(uint16_t width, uint16_t height) {
  source_->SetMaxOutputSize(width, height);
}
void VideoSourceDecorator::Start() {
  KVLOGI(kLogTag, "{} called, {}", "Start", Address(this));
  source_->Start();
}
void VideoSourceDecorator::Stop() {
  KVLOGI(kLogTag, "{} called, {}", "Stop", Address(this));
  source_->Stop();
}
void VideoSourceDecorator::Pause() { source_->Pause(); }
void VideoSourceDecorator::Resume() { source_->Resume(); }
void VideoSourceDecorator::RequestKeyFrame() { source_->RequestKeyFrame(); }
void VideoSourceDecorator::SetSessionId(const std::string& id) { source_->SetSessionId(id); }

}  // namespace video
}  // namespace vexa
