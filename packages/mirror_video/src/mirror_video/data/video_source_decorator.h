// The wrapper put around every source a session obtains: logs the source's
// life, watches the video callback for failed deliveries and their retries,
// and reports output sizes and costs every 5 seconds.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "mirror_video/data/video_source.h"

namespace vexa {
namespace video {

class VideoSourceDecorator : public IVideoSource {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr std::chrono::seconds kReportPeriod{5};
  static constexpr size_t kRecentCount = 10;
  static constexpr size_t kCompareLength = 64;

  explicit VideoSourceDecorator(std::shared_ptr<IVideoSource> source, Clock clock = nullptr);
  ~VideoSourceDecorator() override;

  video_common::Capability GetCurrentCapability() override;
  void DisableCapability(const video_common::Capability& capability) override;
  void SetOutput(VideoCallback video, CursorCallback cursor) override;
  void SetFramerate(uint32_t fps) override;
  void SetBitrate(uint32_t rate) override;
  void SetMaxOutputSize(uint16_t width, uint16_t height) override;
  void Start() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  void RequestKeyFrame() override;
  void SetSessionId(const std::string& id) override;

 private:
  struct Watch;
  std::shared_ptr<IVideoSource> source_;
  std::shared_ptr<Watch> watch_;
};

}  // namespace video
}  // namespace vexa
