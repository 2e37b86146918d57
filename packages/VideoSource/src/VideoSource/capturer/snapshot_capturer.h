// Single full-size BGRA pictures of screens and windows, made one request at
// a time on a worker thread of its own with the capture back ends in
// snapshot mode. AsyncCapture has one producer: call it from one thread at a
// time. Requests still waiting at destruction end as broken promises.
#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <optional>

#include "VideoSource/capturer/video_capturer_factory.h"
#include "VideoSource/content/image.h"

namespace videosource {

class SnapshotCapturer {
 public:
  struct TestHooks {
    std::optional<VideoCapturerFactory::Builders> builders;  // unset: the real back ends
    std::chrono::milliseconds timeout{3000};
  };

  SnapshotCapturer();
  // Tests: other builders and time-out.
  explicit SnapshotCapturer(TestHooks hooks);
  ~SnapshotCapturer();
  SnapshotCapturer(const SnapshotCapturer&) = delete;
  SnapshotCapturer& operator=(const SnapshotCapturer&) = delete;

  std::future<std::unique_ptr<Image>> AsyncCapture(std::shared_ptr<IVideoContent> content);

  class SnapshotCapturerImpl;

 private:
  std::unique_ptr<SnapshotCapturerImpl> impl_;
};

}  // namespace videosource
