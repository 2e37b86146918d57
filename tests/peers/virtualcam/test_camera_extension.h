// A camera extension in the test process: publishes a video capture device
// of a display name and a camera object with streams [source, sink] (the
// count is settable), drains the sink stream's queue on a thread of its own
// and records every sample. Its dequeues alter the queue (the sink's
// queue-altered callback runs).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/camera/camera_objects.h"
#include "platform/video/image_sample.h"

namespace testpeer {

class TestCameraExtension {
 public:
  struct Options {
    std::string displayName = "Corvane Virtual Camera";
    int streamCount = 2;
    int32_t queueCapacity = 8;
    // False: only the capture device is published, no camera object.
    bool cameraObject = true;
    // Copy the planes of each sample (off for long runs).
    bool recordPlanes = true;
  };

  struct Sample {
    const void* buffer = nullptr;  // the pixel buffer the sample held
    uint32_t pixelFormat = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> luma;    // width bytes per row
    std::vector<uint8_t> chroma;  // width bytes per row, (height + 1) / 2 rows
    platform::SampleTimingInfo timing;
    bool dataReady = false;
  };

  explicit TestCameraExtension(Options options);
  TestCameraExtension() : TestCameraExtension(Options{}) {}
  ~TestCameraExtension();
  TestCameraExtension(const TestCameraExtension&) = delete;
  TestCameraExtension& operator=(const TestCameraExtension&) = delete;

  const std::string& UniqueID() const { return uid_; }
  platform::CameraObjectID DeviceId() const { return device_; }
  const std::vector<platform::CameraObjectID>& StreamIds() const { return streams_; }
  platform::CameraObjectID SourceStream() const { return streams_.empty() ? 0 : streams_.front(); }
  platform::CameraObjectID SinkStream() const { return streams_.empty() ? 0 : streams_.back(); }

  // Copies of the sink queue fail with the status; starts of the device fail.
  void RefuseQueueCopy(int32_t status);
  void RefuseStreamStart(int32_t status);

  void SetDraining(bool draining);
  std::vector<Sample> Samples() const;
  size_t SampleCount() const;
  // Samples waiting in the sink queue.
  int32_t Pending() const;
  bool WaitForSamples(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

 private:
  void Drain();

  Options options_;
  std::string uid_;
  platform::CameraObjectID device_ = 0;
  std::vector<platform::CameraObjectID> streams_;
  platform::SimpleQueue* consumer_ = nullptr;
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  bool draining_ = true;
  bool quit_ = false;
  std::vector<Sample> samples_;
  std::thread thread_;
};

}  // namespace testpeer
