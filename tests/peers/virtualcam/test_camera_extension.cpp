#include "test_camera_extension.h"

#include "platform/camera/capture_devices.h"

namespace testpeer {

namespace {
std::atomic<int> g_counter{0};
}

TestCameraExtension::TestCameraExtension(Options options) : options_(std::move(options)) {
  uid_ = "test-camera-extension-" + std::to_string(g_counter.fetch_add(1));
  platform::CaptureDevices::Publish({options_.displayName, uid_, "test camera extension " + uid_});
  if (options_.cameraObject) {
    device_ = platform::SimulatedCameraObjects::AddDevice(uid_, options_.streamCount, options_.queueCapacity);
    streams_ = platform::SimulatedCameraObjects::StreamsOf(device_);
    if (!streams_.empty()) consumer_ = platform::SimulatedCameraObjects::ConsumerQueue(SinkStream());
  }
  thread_ = std::thread(&TestCameraExtension::Drain, this);
}

TestCameraExtension::~TestCameraExtension() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  cv_.notify_all();
  thread_.join();
  if (consumer_ != nullptr) {
    // Samples left in the queue are the consumer's to release.
    while (const void* e = consumer_->Dequeue()) {
      static_cast<platform::ImageSampleBuffer*>(const_cast<void*>(e))->Release();
    }
    consumer_->Release();
  }
  platform::CaptureDevices::Withdraw(uid_);
  if (device_ != 0) platform::SimulatedCameraObjects::RemoveDevice(device_);
}

void TestCameraExtension::RefuseQueueCopy(int32_t status) {
  platform::SimulatedCameraObjects::SetCopyQueueStatus(SinkStream(), status);
}

void TestCameraExtension::RefuseStreamStart(int32_t status) {
  platform::SimulatedCameraObjects::SetStartStreamStatus(device_, status);
}

void TestCameraExtension::SetDraining(bool draining) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    draining_ = draining;
  }
  cv_.notify_all();
}

std::vector<TestCameraExtension::Sample> TestCameraExtension::Samples() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return samples_;
}

size_t TestCameraExtension::SampleCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return samples_.size();
}

int32_t TestCameraExtension::Pending() const { return consumer_ != nullptr ? consumer_->Count() : 0; }

bool TestCameraExtension::WaitForSamples(size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return cv_.wait_for(lock, limit, [&] { return samples_.size() >= count; });
}

void TestCameraExtension::Drain() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Polls the queue: the sink does not signal the consumer.
      cv_.wait_for(lock, std::chrono::milliseconds(1), [&] { return quit_; });
      if (quit_) return;
      if (!draining_ || consumer_ == nullptr) continue;
    }
    while (const void* element = consumer_->Dequeue()) {
      auto* sample = static_cast<platform::ImageSampleBuffer*>(const_cast<void*>(element));
      Sample s;
      platform::PixelBuffer* buffer = sample->ImageBuffer();
      s.buffer = buffer;
      s.pixelFormat = buffer->PixelFormat();
      s.width = buffer->Width();
      s.height = buffer->Height();
      s.timing = sample->Timing();
      s.dataReady = sample->DataIsReady();
      if (options_.recordPlanes && buffer->PlaneCount() == 2) {
        for (size_t plane = 0; plane < 2; ++plane) {
          std::vector<uint8_t>& out = plane == 0 ? s.luma : s.chroma;
          const uint8_t* base = buffer->BaseAddressOfPlane(plane);
          const size_t stride = buffer->BytesPerRowOfPlane(plane);
          for (size_t row = 0; row < buffer->HeightOfPlane(plane); ++row) {
            out.insert(out.end(), base + row * stride, base + row * stride + s.width);
          }
        }
      }
      sample->Release();
      {
        std::lock_guard<std::mutex> lock(mutex_);
        samples_.push_back(std::move(s));
        if (!draining_ || quit_) {
          cv_.notify_all();
          break;
        }
      }
      cv_.notify_all();
    }
  }
}

}  // namespace testpeer
