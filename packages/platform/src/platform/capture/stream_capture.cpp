#include "platform/capture/stream_capture.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "platform/capture/convert.h"
#include "platform/capture/cursor_blend.h"
#include "platform/capture/frame_ring.h"
#include "platform/capture/frame_time.h"
#include "platform/capture/screen_capture.h"
#include "platform/capture/stream_audio.h"
#include "platform/display_list.h"
#include "platform/serial_queue.h"
#include "platform/window_list.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

std::mutex g_layer_mutex;
std::shared_ptr<StreamCapture> g_layer;

const StreamError kNotRunning{-3808, "The stream is not running"};
const StreamError kCannotStart{-3802, "The stream cannot be started"};
const StreamError kAlreadyRunning{-3809, "The stream is already running"};

}  // namespace

// ---- filters and configurations ----

ContentFilter ContentFilter::DisplayExcludingWindows(const ShareableDisplay& display, std::vector<uint32_t> windows) {
  ContentFilter f;
  f.kind = Kind::kDisplayExcludingWindows;
  f.display = display;
  f.excluded_windows = std::move(windows);
  return f;
}

ContentFilter ContentFilter::DisplayExcludingApplications(const ShareableDisplay& display,
                                                          std::vector<ShareableApplication> applications,
                                                          std::vector<uint32_t> excepting_windows) {
  ContentFilter f;
  f.kind = Kind::kDisplayExcludingApplications;
  f.display = display;
  f.excluded_applications = std::move(applications);
  f.excepting_windows = std::move(excepting_windows);
  return f;
}

ContentFilter ContentFilter::DesktopIndependentWindow(const ShareableWindow& window) {
  ContentFilter f;
  f.kind = Kind::kWindow;
  f.window = window;
  return f;
}

double StreamConfiguration::MinimumFrameInterval() const {
  if (minimum_frame_interval_timescale <= 0) return 1.0;
  return static_cast<double>(minimum_frame_interval_value) / minimum_frame_interval_timescale;
}

// ---- delayed tasks ----

class StreamCapture::Timer {
 public:
  Timer() : thread_([this] { Run(); }) {}
  ~Timer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  void After(std::chrono::milliseconds delay, std::function<void()> task) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      tasks_.emplace(Clock::now() + delay, std::move(task));
    }
    cv_.notify_all();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!closing_) {
      if (tasks_.empty()) {
        cv_.wait(lock);
        continue;
      }
      auto first = tasks_.begin();
      if (Clock::now() < first->first) {
        cv_.wait_until(lock, first->first);
        continue;
      }
      auto task = std::move(first->second);
      tasks_.erase(first);
      lock.unlock();
      task();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::multimap<Clock::time_point, std::function<void()>> tasks_;
  bool closing_ = false;
  std::thread thread_;
};

// ---- producers ----

class Stream::Producer {
 public:
  virtual ~Producer() = default;
  virtual bool Start() = 0;
};

namespace {

// A display without exclusions: the capture layer's display stream.
class DisplayProducer : public Stream::Producer {
 public:
  DisplayProducer(std::unique_ptr<DisplayStream> stream) : stream_(std::move(stream)) {}
  ~DisplayProducer() override {
    if (started_) stream_->Stop();
  }
  bool Start() override {
    started_ = stream_->Start() == kCaptureSuccess;
    return started_;
  }

 private:
  std::unique_ptr<DisplayStream> stream_;
  bool started_ = false;
};

// Composed pictures at the configured pace, on a thread of its own.
class PumpProducer : public Stream::Producer {
 public:
  using Make = std::function<std::shared_ptr<CapturedImage>()>;
  using Deliver = std::function<void(PixelBuffer*, uint64_t)>;

  PumpProducer(const StreamConfiguration& configuration, Make make, Deliver deliver)
      : configuration_(configuration), make_(std::move(make)), deliver_(std::move(deliver)) {
    double t = configuration.MinimumFrameInterval();
    if (!std::isfinite(t) || t <= 0) t = 1.0 / 60;
    interval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(t, 0.005)));
  }
  ~PumpProducer() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  bool Start() override {
    thread_ = std::thread([this] { Run(); });
    return true;
  }

 private:
  void Run() {
    kvlog::v3::SetCurrentThreadName("StreamCapturePump");
    FrameRing ring(configuration_.width, configuration_.height, configuration_.pixel_format,
                   std::max(configuration_.queue_depth, 1));
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
      const auto next = Clock::now() + interval_;
      lock.unlock();
      if (auto image = make_()) {
        if (PixelBuffer* buffer = ring.Acquire()) {
          if (CopyBGRA(*image, buffer)) deliver_(buffer, SteadyNowNs());
        }
      }
      lock.lock();
      cv_.wait_until(lock, next, [this] { return stopping_; });
    }
  }

  StreamConfiguration configuration_;
  Make make_;
  Deliver deliver_;
  Clock::duration interval_{};
  std::mutex mutex_;
  std::condition_variable cv_;
  bool stopping_ = false;
  std::thread thread_;
};

std::optional<DisplayInfo> FindDisplay(uint32_t id) {
  auto list = DisplayList::Get();
  if (id == 0) id = list->MainDisplayId();
  for (const auto& d : list->Displays()) {
    if (d.id == id) return d;
  }
  return std::nullopt;
}

// The cursor drawn into a picture of the global bounds.
void DrawCursor(ScreenCapture& capture, CapturedImage& image, const CaptureBounds& bounds) {
  auto cursor = capture.Cursor();
  auto pointer = capture.Pointer();
  auto main = FindDisplay(0);
  if (!cursor || !pointer || !main) return;
  const double gy = double(main->y) + main->height - pointer->y;
  BlendCursor(image.pixels.data(), image.bytes_per_row, image.width, image.height, *cursor,
              static_cast<int64_t>(std::floor(pointer->x)) - bounds.x - cursor->hot_x,
              static_cast<int64_t>(std::floor(gy)) - bounds.y - cursor->hot_y);
}

bool Excluded(const WindowInfo& w, const ContentFilter& filter) {
  if (std::find(filter.excepting_windows.begin(), filter.excepting_windows.end(), w.number) !=
      filter.excepting_windows.end()) {
    return false;
  }
  if (std::find(filter.excluded_windows.begin(), filter.excluded_windows.end(), w.number) !=
      filter.excluded_windows.end()) {
    return true;
  }
  for (const auto& app : filter.excluded_applications) {
    if (app.pid != 0 ? app.pid == w.pid : (!app.bundle_id.empty() && app.bundle_id == w.bundle_id)) return true;
  }
  return false;
}

}  // namespace

// ---- stream ----

struct Stream::AudioTap {
  std::mutex mutex;
  Stream* stream = nullptr;
};

Stream::Stream(std::shared_ptr<StreamCapture> layer, const ContentFilter& filter,
               const StreamConfiguration& configuration, std::weak_ptr<StreamDelegate> delegate)
    : layer_(std::move(layer)),
      delegate_(std::move(delegate)),
      filter_(filter),
      configuration_(configuration),
      tap_(std::make_shared<AudioTap>()) {
  tap_->stream = this;
  layer_->live_.fetch_add(1);
}

Stream::~Stream() {
  {
    std::lock_guard<std::mutex> lock(tap_->mutex);
    tap_->stream = nullptr;
  }
  std::unique_ptr<StreamAudioCapture> audio;
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    audio = std::move(audio_);
    if (running_) {
      StopProducer();
      running_ = false;
      layer_->running_.fetch_sub(1);
    }
  }
  audio.reset();
  layer_->live_.fetch_sub(1);
}

void Stream::StartAudio() {
  if (!configuration_.captures_audio) return;
  auto backend = StreamAudio::Get();
  if (!backend) return;
  std::shared_ptr<AudioTap> tap = tap_;
  audio_ = backend->Start(configuration_.excludes_current_process_audio,
                          [tap](std::shared_ptr<const AudioSampleBuffer> buffer) {
                            std::lock_guard<std::mutex> lock(tap->mutex);
                            if (tap->stream) tap->stream->DeliverAudio(buffer);
                          });
  if (!audio_) KVLOGW("PLATFORM", "stream without system audio: the {} capture did not start", backend->Name());
}

bool Stream::AddStreamOutput(const std::shared_ptr<StreamOutput>& output, StreamOutputType type,
                             std::shared_ptr<SerialQueue> queue, StreamError* error) {
  {
    std::lock_guard<std::mutex> lock(layer_->mutex_);
    if (layer_->add_output_error_) {
      if (error) *error = *layer_->add_output_error_;
      return false;
    }
  }
  if (!output) {
    if (error) *error = StreamError{-3801, "No output given"};
    return false;
  }
  std::lock_guard<std::mutex> lock(outputs_mutex_);
  outputs_.push_back(Output{output, type, queue ? std::move(queue) : layer_->output_queue_});
  return true;
}

bool Stream::RemoveStreamOutput(const std::shared_ptr<StreamOutput>& output, StreamOutputType type,
                                StreamError* error) {
  std::lock_guard<std::mutex> lock(outputs_mutex_);
  auto it = std::find_if(outputs_.begin(), outputs_.end(), [&](const Output& o) {
    return o.type == type && !o.output.owner_before(output) && !output.owner_before(o.output);
  });
  if (it == outputs_.end()) {
    if (error) *error = StreamError{-3812, "The output was not added"};
    return false;
  }
  outputs_.erase(it);
  return true;
}

void Stream::StartCapture(CompletionHandler completion) {
  std::optional<StreamError> error;
  {
    std::lock_guard<std::mutex> lock(layer_->mutex_);
    error = layer_->start_error_;
  }
  if (!error) {
    std::lock_guard<std::mutex> lock(state_mutex_);
    if (running_) {
      error = kAlreadyRunning;
    } else {
      StartProducer();
      if (!producer_) {
        error = kCannotStart;
      } else {
        running_ = true;
        layer_->running_.fetch_add(1);
        StartAudio();
      }
    }
  }
  layer_->RunCompletion(std::move(completion), error);
}

void Stream::StopCapture(CompletionHandler completion) {
  std::optional<StreamError> error;
  std::unique_ptr<StreamAudioCapture> audio;
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    if (!running_) {
      error = kNotRunning;
    } else {
      StopProducer();
      audio = std::move(audio_);
      running_ = false;
      layer_->running_.fetch_sub(1);
    }
  }
  audio.reset();
  {
    std::lock_guard<std::mutex> lock(layer_->mutex_);
    if (layer_->withhold_stop_) {
      if (completion)
        layer_->withheld_.push_back([completion, error](std::optional<StreamError>) { completion(error); });
      return;
    }
  }
  layer_->RunCompletion(std::move(completion), error);
}

void Stream::UpdateContentFilter(const ContentFilter& filter, CompletionHandler completion) {
  layer_->filter_updates_.fetch_add(1);
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    filter_ = filter;
    if (running_) {
      StopProducer();
      StartProducer();
    }
  }
  layer_->RunCompletion(std::move(completion), std::nullopt);
}

void Stream::UpdateConfiguration(const StreamConfiguration& configuration, CompletionHandler completion) {
  layer_->configuration_updates_.fetch_add(1);
  std::unique_ptr<StreamAudioCapture> old_audio;
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    const bool audio_changed = configuration.captures_audio != configuration_.captures_audio ||
                               configuration.excludes_current_process_audio !=
                                   configuration_.excludes_current_process_audio;
    configuration_ = configuration;
    if (running_) {
      StopProducer();
      StartProducer();
      if (audio_changed) {
        old_audio = std::move(audio_);
        StartAudio();
      }
    }
  }
  old_audio.reset();
  layer_->RunCompletion(std::move(completion), std::nullopt);
}

ContentFilter Stream::Filter() const {
  std::lock_guard<std::mutex> lock(state_mutex_);
  return filter_;
}

StreamConfiguration Stream::Configuration() const {
  std::lock_guard<std::mutex> lock(state_mutex_);
  return configuration_;
}

bool Stream::IsRunning() const {
  std::lock_guard<std::mutex> lock(state_mutex_);
  return running_;
}

void Stream::StartProducer() {
  producer_.reset();
  auto capture = layer_->Capture();
  if (!capture || configuration_.width == 0 || configuration_.height == 0) return;
  const auto config = configuration_;
  const auto filter = filter_;
  Stream* self = this;
  std::unique_ptr<Producer> made;
  if (filter.kind == ContentFilter::Kind::kDisplayExcludingWindows && filter.excluded_windows.empty()) {
    DisplayStreamProperties properties;
    properties.queue_depth = std::max(config.queue_depth, 1);
    properties.minimum_frame_time = config.MinimumFrameInterval();
    properties.preserve_aspect_ratio = !config.scales_to_fit;
    properties.show_cursor = config.shows_cursor;
    std::weak_ptr<Stream> weak = weak_from_this();
    auto display = capture->CreateDisplayStream(
        filter.display.id, config.width, config.height, config.pixel_format, properties, layer_->output_queue_,
        [weak](FrameStatus status, uint64_t time, PixelBuffer* buffer, DisplayStreamUpdate*) {
          if (status != FrameStatus::Complete || buffer == nullptr) return;
          if (auto stream = weak.lock()) stream->Deliver(buffer, time);
        });
    if (display) made = std::make_unique<DisplayProducer>(std::move(display));
  } else if (filter.kind == ContentFilter::Kind::kWindow) {
    const uint32_t number = filter.window.id;
    made = std::make_unique<PumpProducer>(
        config,
        [capture, number, config]() -> std::shared_ptr<CapturedImage> {
          auto image = capture->ImageOfWindow(number);
          if (!image || config.scales_to_fit) return image;
          // Unscaled: the window at the top left of the frame, cut to it.
          auto canvas = std::make_shared<CapturedImage>(config.width, config.height);
          for (size_t i = 3; i < canvas->pixels.size(); i += 4) canvas->pixels[i] = 0xff;
          const uint32_t w = std::min(image->width, config.width);
          for (uint32_t r = 0; r < std::min(image->height, config.height); ++r) {
            std::memcpy(canvas->pixels.data() + r * canvas->bytes_per_row,
                        image->pixels.data() + r * image->bytes_per_row, size_t{w} * 4);
          }
          return canvas;
        },
        [self](PixelBuffer* b, uint64_t t) { self->Deliver(b, t); });
  } else {
    auto display = FindDisplay(filter.display.id);
    if (display) {
      const CaptureBounds bounds{display->x, display->y, display->width, display->height};
      made = std::make_unique<PumpProducer>(
          config,
          [capture, bounds, filter, config]() -> std::shared_ptr<CapturedImage> {
            std::vector<uint32_t> kept;
            for (const auto& w : capture->OnScreenWindows()) {
              if (!Excluded(w, filter)) kept.push_back(w.number);
            }
            auto image = capture->ImageOfWindows(bounds, kept);
            if (image && config.shows_cursor) DrawCursor(*capture, *image, bounds);
            return image;
          },
          [self](PixelBuffer* b, uint64_t t) { self->Deliver(b, t); });
    }
  }
  if (made && made->Start()) producer_ = std::move(made);
}

void Stream::StopProducer() { producer_.reset(); }

void Stream::Deliver(PixelBuffer* image, uint64_t time) {
  if (layer_->frameless_.load()) return;
  std::vector<Output> outputs;
  {
    std::lock_guard<std::mutex> lock(outputs_mutex_);
    for (const auto& o : outputs_) {
      if (o.type == StreamOutputType::kScreen) outputs.push_back(o);
    }
  }
  std::weak_ptr<Stream> weak = weak_from_this();
  for (const auto& o : outputs) {
    if (o.queue->IsCurrent()) {
      if (auto out = o.output.lock()) out->StreamDidOutputSampleBuffer(*this, image, time, StreamOutputType::kScreen);
      continue;
    }
    image->Retain();
    std::weak_ptr<StreamOutput> output = o.output;
    o.queue->Async([weak, output, image, time] {
      auto stream = weak.lock();
      auto out = output.lock();
      if (stream && out) out->StreamDidOutputSampleBuffer(*stream, image, time, StreamOutputType::kScreen);
      image->Release();
    });
  }
}

void Stream::DeliverAudio(const std::shared_ptr<const AudioSampleBuffer>& buffer) {
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    if (!running_ || !configuration_.captures_audio) return;
  }
  std::vector<Output> outputs;
  {
    std::lock_guard<std::mutex> lock(outputs_mutex_);
    for (const auto& o : outputs_) {
      if (o.type == StreamOutputType::kAudio) outputs.push_back(o);
    }
  }
  std::weak_ptr<Stream> weak = weak_from_this();
  for (const auto& o : outputs) {
    std::weak_ptr<StreamOutput> output = o.output;
    o.queue->Async([weak, output, buffer] {
      auto stream = weak.lock();
      auto out = output.lock();
      if (stream && out) out->StreamDidOutputAudioSampleBuffer(*stream, *buffer);
    });
  }
}

void Stream::StopFromSystem(const std::optional<StreamError>& error) {
  std::unique_ptr<StreamAudioCapture> audio;
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    if (!running_) return;
    StopProducer();
    audio = std::move(audio_);
    running_ = false;
    layer_->running_.fetch_sub(1);
  }
  audio.reset();
  auto self = shared_from_this();
  layer_->operation_queue_->Async([self, error] {
    if (auto delegate = self->delegate_.lock()) delegate->StreamDidStopWithError(*self, error);
  });
}

// ---- layer ----

StreamCapture::StreamCapture(std::shared_ptr<ScreenCapture> capture)
    : capture_(std::move(capture)),
      content_queue_(std::make_shared<SerialQueue>("StreamContent")),
      operation_queue_(std::make_shared<SerialQueue>("StreamOperation")),
      output_queue_(std::make_shared<SerialQueue>("StreamOutput")),
      timer_(std::make_unique<Timer>()) {}

StreamCapture::~StreamCapture() {
  // Delayed queries are dropped; the queues run what they hold.
  timer_.reset();
}

std::shared_ptr<ScreenCapture> StreamCapture::Capture() const { return capture_ ? capture_ : ScreenCapture::Get(); }

std::shared_ptr<const ShareableContent> StreamCapture::Query(bool on_screen_only) {
  auto content = std::make_shared<ShareableContent>();
  for (const auto& d : DisplayList::Get()->Displays()) content->displays.push_back({d.id, d.width, d.height});
  auto list = WindowList::Get();
  std::set<ShareableApplication> apps;
  for (const auto& w : list->Windows()) {
    if (w.pid != 0 || !w.bundle_id.empty()) apps.insert(ShareableApplication{w.bundle_id, w.owner_name, w.pid});
    const bool on_screen = list->IsListed(w.number);
    if (on_screen_only && !on_screen) continue;
    content->windows.push_back({w.number, w.pid, w.bundle_id, w.title, w.x, w.y, w.width, w.height, on_screen});
  }
  content->applications.assign(apps.begin(), apps.end());
  return content;
}

void StreamCapture::GetShareableContent(bool, bool on_screen_windows_only, ShareableContentHandler handler) {
  if (!handler) return;
  queries_.fetch_add(1);
  std::chrono::milliseconds delay;
  bool immediate = false;
  std::optional<StreamError> error;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    delay = content_delay_;
    immediate = immediate_;
    error = content_error_;
  }
  std::weak_ptr<StreamCapture> weak = weak_from_this();
  auto task = [weak, on_screen_windows_only, handler, error] {
    auto self = weak.lock();
    if (!self) return;
    if (error) {
      handler(nullptr, error);
    } else {
      handler(self->Query(on_screen_windows_only), std::nullopt);
    }
  };
  if (immediate) {
    content_queue_->Sync(task);
  } else if (delay.count() > 0) {
    auto queue = content_queue_;
    timer_->After(delay, [queue, task] { queue->Async(task); });
  } else {
    content_queue_->Async(task);
  }
}

std::shared_ptr<Stream> StreamCapture::CreateStream(const ContentFilter& filter,
                                                    const StreamConfiguration& configuration,
                                                    std::weak_ptr<StreamDelegate> delegate) {
  if (configuration.width == 0 || configuration.height == 0) return nullptr;
  std::shared_ptr<Stream> stream(new Stream(shared_from_this(), filter, configuration, std::move(delegate)));
  std::lock_guard<std::mutex> lock(mutex_);
  streams_.erase(std::remove_if(streams_.begin(), streams_.end(), [](const auto& w) { return w.expired(); }),
                 streams_.end());
  streams_.push_back(stream);
  last_ = stream;
  return stream;
}

void StreamCapture::RestartCaptureService() { restarts_.fetch_add(1); }

void StreamCapture::RunCompletion(CompletionHandler completion, std::optional<StreamError> error) {
  if (!completion) return;
  operation_queue_->Async([completion = std::move(completion), error] { completion(error); });
}

std::shared_ptr<StreamCapture> StreamCapture::Get() {
  std::lock_guard<std::mutex> lock(g_layer_mutex);
  if (!g_layer) g_layer = std::make_shared<StreamCapture>();
  return g_layer;
}

std::shared_ptr<StreamCapture> StreamCapture::Set(std::shared_ptr<StreamCapture> layer) {
  std::lock_guard<std::mutex> lock(g_layer_mutex);
  std::swap(g_layer, layer);
  return layer;
}

void StreamCapture::SetContentDelay(std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> lock(mutex_);
  content_delay_ = delay;
}

void StreamCapture::SetContentQueryImmediate(bool immediate) {
  std::lock_guard<std::mutex> lock(mutex_);
  immediate_ = immediate;
}

void StreamCapture::SetContentError(std::optional<StreamError> error) {
  std::lock_guard<std::mutex> lock(mutex_);
  content_error_ = std::move(error);
}

void StreamCapture::SetAddOutputError(std::optional<StreamError> error) {
  std::lock_guard<std::mutex> lock(mutex_);
  add_output_error_ = std::move(error);
}

void StreamCapture::SetStartError(std::optional<StreamError> error) {
  std::lock_guard<std::mutex> lock(mutex_);
  start_error_ = std::move(error);
}

void StreamCapture::SetFrameless(bool frameless) { frameless_.store(frameless); }

void StreamCapture::SetWithholdStopCompletion(bool withhold) {
  std::lock_guard<std::mutex> lock(mutex_);
  withhold_stop_ = withhold;
}

void StreamCapture::ReleaseStopCompletions() {
  std::vector<CompletionHandler> held;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held.swap(withheld_);
  }
  for (auto& c : held) RunCompletion(std::move(c), std::nullopt);
}

void StreamCapture::StopStreams(std::optional<StreamError> error) {
  std::vector<std::shared_ptr<Stream>> streams;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& w : streams_) {
      if (auto s = w.lock()) streams.push_back(std::move(s));
    }
  }
  for (auto& s : streams) s->StopFromSystem(error);
}

void StreamCapture::FeedAudio(const AudioSampleBuffer& buffer) {
  auto shared = std::make_shared<const AudioSampleBuffer>(buffer);
  std::vector<std::shared_ptr<Stream>> streams;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& w : streams_) {
      if (auto s = w.lock()) streams.push_back(std::move(s));
    }
  }
  for (auto& s : streams) s->DeliverAudio(shared);
}

void StreamCapture::Drain() {
  for (int i = 0; i < 2; ++i) {
    content_queue_->Sync([] {});
    output_queue_->Sync([] {});
    operation_queue_->Sync([] {});
  }
}

std::shared_ptr<Stream> StreamCapture::LastStream() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_.lock();
}

}  // namespace platform
