#include "VideoSource/capturer/snapshot_capturer.h"

#include <spsc_queue/spsc_queue.h>

#include <atomic>
#include <functional>
#include <new>
#include <thread>
#include <utility>

#include "VideoSource/pixmap/host_pixmap.h"
#include "VideoSource/processor/processor.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "kvlog/log.h"
#include "kvlog/log_fmt.h"

namespace videosource {

using Clock = std::chrono::steady_clock;

class SnapshotCapturer::SnapshotCapturerImpl {
 public:
  using Handler = std::function<void(std::unique_ptr<Image>)>;
  struct Request {
    std::shared_ptr<IVideoContent> content;
    Handler handler;
  };

  explicit SnapshotCapturerImpl(TestHooks hooks) : hooks_(std::move(hooks)) {
    thread_ = std::thread([this] { Run(); });
  }

  ~SnapshotCapturerImpl() {
    running_ = false;
    queue_.enqueue(Request{});
    if (thread_.joinable()) thread_.join();
  }

  void AsyncCapture(std::shared_ptr<IVideoContent> content, Handler handler) {
    if (!content) {
      KVLOGW("VIDEO_SOURCE", "Content is nullptr");
      return;
    }
    if (!handler) {
      KVLOGW("VIDEO_SOURCE", "handler is nullptr");
      return;
    }
    KVLOGI("VIDEO_SOURCE", "Queue capture snapshot request for {}", content->GetDescription());
    queue_.enqueue(Request{std::move(content), std::move(handler)});
  }

 private:
  void Run() {
    kvlog::v3::SetCurrentThreadName("SnapshotCapturer");
    auto resource = std::make_shared<MacosResource>();
    std::unique_ptr<VideoCapturerFactory> factory =
        hooks_.builders ? std::make_unique<VideoCapturerFactory>(resource, *hooks_.builders)
                        : std::make_unique<VideoCapturerFactory>(resource);
    CaptureOption option;
    option.hardware_accelerate = false;
    option.capture_cursor = false;
    option.frame_rate = 1;
    option.output_format_allways_bgra = true;
    option.snapshot_mode = true;
    factory->SetOption(option);
    Processor<HostPixmap> processor(resource, video_common::kFourCCBGRA, video_common::kFourCCBGRA, {0, 0});
    processor.CreatePlatfromProcessorIfNeeded(video_common::kFourCCBGRA, video_common::kFourCCBGRA);

    while (running_) {
      Request request;
      if (!queue_.wait_dequeue_timed(request, std::chrono::milliseconds(500))) continue;
      if (!request.content) {
        KVLOGI("VIDEO_SOURCE", "Stop capture snapshot");
        break;
      }
      Serve(request, *factory, processor);
    }
  }

  void Serve(Request& request, VideoCapturerFactory& factory, Processor<HostPixmap>& processor) {
    KVLOGI("VIDEO_SOURCE", "Start capture snapshot for {}", request.content->GetDescription());
    auto capturer = factory.Create(request.content);
    if (!capturer) {
      KVLOGW("VIDEO_SOURCE", "Fail to create capturer");
      request.handler(nullptr);
      return;
    }
    const auto start = Clock::now();
    std::shared_ptr<IPixmap> frame;
    while (!frame) {
      if (Clock::now() - start >= hooks_.timeout) {
        KVLOGW("VIDEO_SOURCE", "Fail to capture snapshot");
        request.handler(nullptr);
        return;
      }
      frame = capturer->Capture();
      if (!frame) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    auto host = processor.Convert(frame);
    if (!host || host->GetContiguousData() == nullptr) {
      request.handler(nullptr);
      return;
    }
    auto image = std::make_unique<Image>();
    image->width = host->GetWidth();
    image->height = host->GetHeight();
    image->stride = host->GetLinesize();
    const size_t length = host->GetTotalLength();
    try {
      const uint8_t* bytes = host->GetContiguousData();
      image->data.assign(bytes, bytes + length);
    } catch (const std::bad_alloc& e) {
      KVLOGE("VIDEO_SOURCE", "Fail to allocate memory({}) for snapshot: {}", length, e.what());
      request.handler(nullptr);
      return;
    }
    KVLOGI("VIDEO_SOURCE", "Captured snapshot: width = {}, height = {}, stride = {}", image->width, image->height,
           image->stride);
    request.handler(std::move(image));
  }

  spsc_queue::SpscQueue<Request> queue_;
  std::atomic<bool> running_{true};
  TestHooks hooks_;
  std::thread thread_;
};

SnapshotCapturer::SnapshotCapturer() : SnapshotCapturer(TestHooks{}) {}

SnapshotCapturer::SnapshotCapturer(TestHooks hooks) : impl_(std::make_unique<SnapshotCapturerImpl>(std::move(hooks))) {}

SnapshotCapturer::~SnapshotCapturer() = default;

std::future<std::unique_ptr<Image>> SnapshotCapturer::AsyncCapture(std::shared_ptr<IVideoContent> content) {
  if (!content) {
    KVLOGW("VIDEO_SOURCE", "Content is nullptr");
    std::promise<std::unique_ptr<Image>> ready;
    ready.set_value(nullptr);
    return ready.get_future();
  }
  auto promise = std::make_shared<std::promise<std::unique_ptr<Image>>>();
  auto future = promise->get_future();
  impl_->AsyncCapture(std::move(content),
                      [promise](std::unique_ptr<Image> image) { promise->set_value(std::move(image)); });
  return future;
}

}  // namespace videosource
