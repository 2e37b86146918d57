// Stream capture: the shareable displays, windows and applications, content
// filters, stream configurations and streams that push frames to outputs.
// Built over the capture layer (ScreenCapture, whose back end is X11 or the
// synthetic one): a display without exclusions is a display stream; a display
// leaving out windows or applications is composed from the remaining windows;
// one window is its own picture, scaled to the configured size when asked.
// Content-query completions run on one serial queue of the layer; operation
// completions and stop notices on the layer's threads; an output's frames on
// the queue given with it, or on the layer's output queue. A running stream
// whose configuration captures audio records the system audio through
// StreamAudio's back end (PulseAudio, or the simulated one that only hands on
// FeedAudio's records). Tests drive the failures through the knobs at the end.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/video/pixel_buffer.h"

namespace platform {

class SerialQueue;
class ScreenCapture;
class StreamAudioCapture;

// The user pressed the system's stop control.
inline constexpr int64_t kStreamErrorUserStopped = -3817;

struct StreamError {
  int64_t code = 0;
  std::string description;  // may be empty
};

struct ShareableDisplay {
  uint32_t id = 0;
  int32_t width = 0;  // points
  int32_t height = 0;
};

struct ShareableApplication {
  std::string bundle_id;  // may be empty
  std::string name;
  uint32_t pid = 0;
  bool operator==(const ShareableApplication& o) const { return bundle_id == o.bundle_id && pid == o.pid; }
  bool operator<(const ShareableApplication& o) const { return pid != o.pid ? pid < o.pid : bundle_id < o.bundle_id; }
};

struct ShareableWindow {
  uint32_t id = 0;
  uint32_t pid = 0;
  std::string bundle_id;
  std::string title;
  int32_t x = 0;  // global points, origin top left
  int32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  bool on_screen = false;
};

struct ShareableContent {
  std::vector<ShareableDisplay> displays;
  std::vector<ShareableWindow> windows;
  std::vector<ShareableApplication> applications;
};

// Exactly one of content and error is set.
using ShareableContentHandler =
    std::function<void(std::shared_ptr<const ShareableContent> content, std::optional<StreamError> error)>;
// Empty on success.
using CompletionHandler = std::function<void(std::optional<StreamError> error)>;

struct ContentFilter {
  enum class Kind { kDisplayExcludingWindows, kDisplayExcludingApplications, kWindow };
  Kind kind = Kind::kDisplayExcludingWindows;
  ShareableDisplay display;
  ShareableWindow window;
  std::vector<uint32_t> excluded_windows;
  std::vector<ShareableApplication> excluded_applications;
  std::vector<uint32_t> excepting_windows;

  static ContentFilter DisplayExcludingWindows(const ShareableDisplay& display, std::vector<uint32_t> windows);
  static ContentFilter DisplayExcludingApplications(const ShareableDisplay& display,
                                                    std::vector<ShareableApplication> applications,
                                                    std::vector<uint32_t> excepting_windows);
  static ContentFilter DesktopIndependentWindow(const ShareableWindow& window);
};

struct StreamConfiguration {
  uint32_t width = 0;  // pixels of the frames
  uint32_t height = 0;
  bool scales_to_fit = false;
  // Seconds as value / timescale; a timescale of 0 counts as one second.
  int64_t minimum_frame_interval_value = 0;
  int32_t minimum_frame_interval_timescale = 0;
  int queue_depth = 8;
  PixelFormatType pixel_format = kPixelFormat420YpCbCr8BiPlanar;
  bool shows_cursor = true;
  bool captures_audio = false;
  bool excludes_current_process_audio = false;

  double MinimumFrameInterval() const;
};

enum class StreamOutputType : int { kScreen = 0, kAudio = 1 };

// The format of an audio sample record.
struct AudioFormatDescription {
  double sample_rate = 0;
  uint32_t channels = 0;
  uint32_t bits_per_channel = 0;
};

// One audio sample record: planar float channels of `frames` samples each.
struct AudioSampleBuffer {
  std::vector<std::vector<float>> planes;
  uint32_t frames = 0;
  std::optional<AudioFormatDescription> format;  // none: no description
};

class Stream;

class StreamOutput {
 public:
  virtual ~StreamOutput() = default;
  // image: the frame (valid during the call; retain it to keep it), or null
  // for a frame without a picture. time: steady-clock nanoseconds.
  virtual void StreamDidOutputSampleBuffer(Stream& stream, PixelBuffer* image, uint64_t time,
                                           StreamOutputType type) = 0;
  // An audio record (valid during the call) of a stream that captures audio.
  virtual void StreamDidOutputAudioSampleBuffer(Stream& stream, const AudioSampleBuffer& buffer) {
    (void)stream;
    (void)buffer;
  }
};

class StreamDelegate {
 public:
  virtual ~StreamDelegate() = default;
  // The stream stopped on its own (with an error, or none).
  virtual void StreamDidStopWithError(Stream& stream, const std::optional<StreamError>& error) = 0;
};

class StreamCapture;

// Holds its outputs and its delegate weakly. Destroying a running stream
// stops it without a completion.
class Stream : public std::enable_shared_from_this<Stream> {
 public:
  ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  // False with the error filled in when the output cannot be added. Null
  // queue: the layer's output queue.
  bool AddStreamOutput(const std::shared_ptr<StreamOutput>& output, StreamOutputType type,
                       std::shared_ptr<SerialQueue> queue, StreamError* error);
  bool RemoveStreamOutput(const std::shared_ptr<StreamOutput>& output, StreamOutputType type, StreamError* error);
  void StartCapture(CompletionHandler completion);
  void StopCapture(CompletionHandler completion);
  void UpdateContentFilter(const ContentFilter& filter, CompletionHandler completion);
  void UpdateConfiguration(const StreamConfiguration& configuration, CompletionHandler completion);

  ContentFilter Filter() const;
  StreamConfiguration Configuration() const;
  bool IsRunning() const;

  // What makes the frames of a running stream.
  class Producer;

 private:
  // Hands the audio capture's records to the stream while it lives.
  struct AudioTap;
  friend class StreamCapture;
  struct Output {
    std::weak_ptr<StreamOutput> output;
    StreamOutputType type;
    std::shared_ptr<SerialQueue> queue;
  };
  Stream(std::shared_ptr<StreamCapture> layer, const ContentFilter& filter, const StreamConfiguration& configuration,
         std::weak_ptr<StreamDelegate> delegate);
  // Under state_mutex_.
  void StartProducer();
  void StopProducer();
  // From a producer: hands the frame to the screen outputs.
  void Deliver(PixelBuffer* image, uint64_t time);
  // Hands an audio record to the audio outputs of a running audio stream.
  void DeliverAudio(const std::shared_ptr<const AudioSampleBuffer>& buffer);
  // The layer's stop knob.
  void StopFromSystem(const std::optional<StreamError>& error);
  // Under state_mutex_: starts the system audio capture of an audio stream
  // (StreamAudio's back end). A capture is ended outside state_mutex_, as
  // its records take that lock.
  void StartAudio();

  std::shared_ptr<StreamCapture> layer_;
  std::weak_ptr<StreamDelegate> delegate_;
  mutable std::mutex state_mutex_;
  ContentFilter filter_;
  StreamConfiguration configuration_;
  bool running_ = false;
  std::unique_ptr<Producer> producer_;
  std::shared_ptr<AudioTap> tap_;
  std::unique_ptr<StreamAudioCapture> audio_;
  mutable std::mutex outputs_mutex_;
  std::vector<Output> outputs_;
};

class StreamCapture : public std::enable_shared_from_this<StreamCapture> {
 public:
  // Null capture: the process-wide capture layer at each use.
  explicit StreamCapture(std::shared_ptr<ScreenCapture> capture = nullptr);
  ~StreamCapture();
  StreamCapture(const StreamCapture&) = delete;
  StreamCapture& operator=(const StreamCapture&) = delete;

  // Asynchronous; the handler runs on the layer's content queue. Desktop
  // windows are never listed by the window list, whatever the first flag.
  void GetShareableContent(bool exclude_desktop_windows, bool on_screen_windows_only, ShareableContentHandler handler);
  // Null when the configuration has no size.
  std::shared_ptr<Stream> CreateStream(const ContentFilter& filter, const StreamConfiguration& configuration,
                                       std::weak_ptr<StreamDelegate> delegate);
  // Restarts the system's capture service: here it only counts.
  void RestartCaptureService();

  // The process-wide layer, made on first use.
  static std::shared_ptr<StreamCapture> Get();
  // Replaces the process-wide layer (null: make again); returns the old one.
  static std::shared_ptr<StreamCapture> Set(std::shared_ptr<StreamCapture> layer);

  // ---- knobs and counters for tests ----
  // Content queries complete after the delay (0: as soon as the queue runs them).
  void SetContentDelay(std::chrono::milliseconds delay);
  // Content queries block their caller until their handler has run.
  void SetContentQueryImmediate(bool immediate);
  void SetContentError(std::optional<StreamError> error);
  void SetAddOutputError(std::optional<StreamError> error);
  void SetStartError(std::optional<StreamError> error);
  // Running streams deliver no frames while set.
  void SetFrameless(bool frameless);
  // Stop completions are kept back until ReleaseStopCompletions.
  void SetWithholdStopCompletion(bool withhold);
  // Runs the kept-back stop completions now.
  void ReleaseStopCompletions();
  // Stops every running stream as the system would and tells its delegate.
  void StopStreams(std::optional<StreamError> error);
  // Feeds one audio record to every running stream that captures audio.
  void FeedAudio(const AudioSampleBuffer& buffer);
  // Waits until the layer's queues have run what they hold now.
  void Drain();

  int RestartCount() const { return restarts_.load(); }
  int RunningStreams() const { return running_.load(); }
  int LiveStreams() const { return live_.load(); }
  int ContentQueries() const { return queries_.load(); }
  int FilterUpdates() const { return filter_updates_.load(); }
  int ConfigurationUpdates() const { return configuration_updates_.load(); }
  // The stream made last, while it lives.
  std::shared_ptr<Stream> LastStream() const;

  std::shared_ptr<ScreenCapture> Capture() const;

 private:
  friend class Stream;
  class Timer;
  std::shared_ptr<const ShareableContent> Query(bool on_screen_only);
  void RunCompletion(CompletionHandler completion, std::optional<StreamError> error);

  std::shared_ptr<ScreenCapture> capture_;
  std::shared_ptr<SerialQueue> content_queue_;
  std::shared_ptr<SerialQueue> operation_queue_;
  std::shared_ptr<SerialQueue> output_queue_;
  std::unique_ptr<Timer> timer_;

  mutable std::mutex mutex_;
  std::chrono::milliseconds content_delay_{0};
  bool immediate_ = false;
  std::optional<StreamError> content_error_;
  std::optional<StreamError> add_output_error_;
  std::optional<StreamError> start_error_;
  bool withhold_stop_ = false;
  std::vector<CompletionHandler> withheld_;
  std::vector<std::weak_ptr<Stream>> streams_;
  std::weak_ptr<Stream> last_;

  std::atomic<bool> frameless_{false};
  std::atomic<int> restarts_{0};
  std::atomic<int> running_{0};
  std::atomic<int> live_{0};
  std::atomic<int> queries_{0};
  std::atomic<int> filter_updates_{0};
  std::atomic<int> configuration_updates_{0};
};

}  // namespace platform
