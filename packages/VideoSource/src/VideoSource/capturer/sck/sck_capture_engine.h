// The stream-capture engine: finds the content among the shareable content,
// runs one stream with a filter and configuration made from the capture
// option, queues every frame as a CVPixelPixmap and reports its progress
// through a status that the capturer polls:
//   0 query outstanding, 1 stopped by the system, 2 failed, 3 started,
//   4 given up by the capturer's watchdog.
// Completions hold the engine weakly and do nothing once it is gone.
#pragma once

#include <spsc_queue/spsc_queue.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "VideoSource/capturer/video_capturer.h"
#include "VideoSource/content/video_content.h"
#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "VideoSource/video_option.h"
#include "platform/capture/stream_capture.h"

namespace videosource {

class MacosResource;

// The stream's delegate: forwards the stop notice to the engine while it lives.
class SCStreamBridge : public platform::StreamDelegate {
 public:
  void StreamDidStopWithError(platform::Stream& stream, const std::optional<platform::StreamError>& error) override;
  void SetBridgeDelegate(std::weak_ptr<platform::StreamDelegate> delegate);

 private:
  std::mutex mutex_;
  std::weak_ptr<platform::StreamDelegate> bridge_delegate_;
};

class SckCapturerEngine : public platform::StreamOutput,
                          public platform::StreamDelegate,
                          public std::enable_shared_from_this<SckCapturerEngine> {
 public:
  using FrameQueue = spsc_queue::SpscQueue<std::unique_ptr<CVPixelPixmap>>;

  // Makes the engine and starts the asynchronous content query.
  static std::shared_ptr<SckCapturerEngine> InitWithResource(std::shared_ptr<MacosResource> resource,
                                                             std::shared_ptr<IVideoContent> content,
                                                             CaptureOption option);
  ~SckCapturerEngine() override;
  SckCapturerEngine(const SckCapturerEngine&) = delete;
  SckCapturerEngine& operator=(const SckCapturerEngine&) = delete;

  // Removes the output and stops the stream, waiting for the stop to
  // complete (at most CloseTimeout). Acts only in status 3. Not on the
  // layer's operation queue.
  void Close();
  // Refreshes the screen filter when needed; the newest frame, waiting up to 10 ms.
  std::shared_ptr<CVPixelPixmap> Capture();
  // Stores a changed option and reconfigures the running stream.
  void SetOption(const CaptureOption& option);
  bool CaptureIsRunning() const;
  bool CanBeReceivedFrame() const { return is_received_frame_.load(); }
  void NotifySckEngineError();
  // Called on the output queue after each queued frame; see IVideoCapturer.
  void SetFrameNotify(std::function<void()> notify);

  std::optional<platform::ContentFilter> GenerateFilterFromWindowContent(const platform::ShareableContent& content);
  std::optional<platform::ContentFilter> GenerateFilterFromScreenContent(const platform::ShareableContent& content);
  std::optional<platform::ContentFilter> UpdateFilterFromScreenContent(const platform::ShareableContent& content);
  // The listed applications that the screen content excludes by bundle or pid.
  std::set<platform::ShareableApplication> ExcludedApplications(const platform::ShareableContent& content) const;
  platform::StreamConfiguration GenerateStreamConfiguration();

  void OnGetShareableContent(std::shared_ptr<const platform::ShareableContent> content,
                             const std::optional<platform::StreamError>& error);
  void UpdateShareableContent(std::shared_ptr<const platform::ShareableContent> content,
                              const std::optional<platform::StreamError>& error);
  void OnOperation(const std::string& operation, const std::optional<platform::StreamError>& error);

  void StreamDidOutputSampleBuffer(platform::Stream& stream, platform::PixelBuffer* image, uint64_t time,
                                   platform::StreamOutputType type) override;
  void StreamDidStopWithError(platform::Stream& stream, const std::optional<platform::StreamError>& error) override;

  int32_t GetStatus() const { return status_.load(); }
  bool IsReceivedFrame() const { return is_received_frame_.load(); }
  bool UserStoppedSharing() const { return user_stopped_sharing_.load(); }
  CaptureOption GetOption() const;
  std::shared_ptr<IVideoContent> GetContent() const { return content_; }
  std::shared_ptr<MacosResource> GetResource() const { return resource_; }
  std::shared_ptr<platform::Stream> GetStream() const;
  std::shared_ptr<SCStreamBridge> GetScDelegate() const;

  // The bound on Close's wait for the stop completion (process-wide).
  static void SetCloseTimeout(std::chrono::milliseconds timeout);
  static std::chrono::milliseconds CloseTimeout();

 private:
  SckCapturerEngine(std::shared_ptr<MacosResource> resource, std::shared_ptr<IVideoContent> content,
                    CaptureOption option);
  void SetStream(std::shared_ptr<platform::Stream> stream);

  FrameQueue pixmaps_;
  std::atomic<bool> user_stopped_sharing_{false};
  std::atomic<bool> is_received_frame_{false};
  std::atomic<int32_t> status_{0};
  mutable std::mutex stream_mutex_;  // guards stream_ and option_
  std::shared_ptr<platform::Stream> stream_;
  // Touched only by the content-query completions (one serial queue).
  std::optional<std::set<platform::ShareableApplication>> exclude_apps_;
  mutable std::mutex delegate_mutex_;
  std::shared_ptr<SCStreamBridge> sc_delegate_;
  CaptureOption option_;
  const std::shared_ptr<IVideoContent> content_;
  const std::shared_ptr<MacosResource> resource_;
  std::mutex close_mutex_;
  FrameNotify frame_notify_;
};

}  // namespace videosource
