// The stream-capture layer over the synthetic capture back end and the
// simulated display and window lists.
#include "platform/capture/stream_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <thread>

#include "platform/capture/synthetic_capture.h"
#include "platform/capture/test_pattern.h"
#include "platform/display_list.h"
#include "platform/serial_queue.h"
#include "platform/window_list.h"

namespace {

using namespace platform;
using namespace std::chrono_literals;

constexpr uint32_t kMain = 3;

class StreamRecorder : public StreamOutput, public StreamDelegate {
 public:
  void StreamDidOutputSampleBuffer(Stream&, PixelBuffer* image, uint64_t, StreamOutputType) override {
    std::lock_guard<std::mutex> lock(mutex);
    if (queue) on_queue = on_queue && queue->IsCurrent();
    threads.push_back(std::this_thread::get_id());
    width = image->Width();
    height = image->Height();
    format = image->PixelFormat();
    counter = image->PixelFormat() == kPixelFormat32BGRA ? TestPattern::ReadCounter(image) : 0;
    if (image->PixelFormat() == kPixelFormat32BGRA) {
      const uint8_t* p = image->BaseAddress() + 50 * image->BytesPerRow() + 50 * 4;
      pixel = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    }
    ++frames;
    cv.notify_all();
  }
  void StreamDidStopWithError(Stream&, const std::optional<StreamError>& error) override {
    std::lock_guard<std::mutex> lock(mutex);
    stops.push_back(error ? error->code : 0);
    cv.notify_all();
  }
  bool WaitFrames(int n) {
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, 3s, [&] { return frames >= n; });
  }

  std::mutex mutex;
  std::condition_variable cv;
  std::shared_ptr<SerialQueue> queue;
  bool on_queue = true;
  std::vector<std::thread::id> threads;
  uint32_t width = 0, height = 0, counter = 0, pixel = 0;
  PixelFormatType format = 0;
  int frames = 0;
  std::vector<int64_t> stops;
};

class StreamLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    displays_ = std::make_shared<SimulatedDisplayList>();
    displays_->Add({kMain, "Main", 0, 0, 640, 480, 1.0, {}});
    old_displays_ = DisplayList::Set(displays_);
    windows_ = std::make_shared<SimulatedWindowList>();
    old_windows_ = WindowList::Set(windows_);
    capture_ = std::make_shared<SyntheticScreenCapture>();
    layer_ = std::make_shared<StreamCapture>(capture_);
  }
  void TearDown() override {
    layer_->Drain();
    WindowList::Set(old_windows_);
    DisplayList::Set(old_displays_);
  }
  void Put(uint32_t number, int x, int y, uint32_t w, uint32_t h, uint32_t pid, const std::string& bundle,
           uint32_t argb, bool listed = true) {
    SimulatedWindowList::Window win;
    win.info = WindowInfo{number, "t", "owner", bundle, pid, x, y, w, h, 0};
    win.listed = listed;
    windows_->Put(win);
    capture_->SetWindowColor(number, argb);
  }
  std::shared_ptr<const ShareableContent> Query(bool on_screen_only) {
    std::promise<std::shared_ptr<const ShareableContent>> got;
    layer_->GetShareableContent(
        true, on_screen_only,
        [&](std::shared_ptr<const ShareableContent> c, std::optional<StreamError>) { got.set_value(std::move(c)); });
    return got.get_future().get();
  }
  StreamConfiguration Config(uint32_t w, uint32_t h) {
    StreamConfiguration c;
    c.width = w;
    c.height = h;
    c.minimum_frame_interval_value = 1;
    c.minimum_frame_interval_timescale = 100;
    c.pixel_format = kPixelFormat32BGRA;
    c.shows_cursor = false;
    return c;
  }
  std::optional<StreamError> Run(const std::function<void(CompletionHandler)>& op) {
    std::promise<std::optional<StreamError>> done;
    op([&](std::optional<StreamError> e) { done.set_value(e); });
    return done.get_future().get();
  }

  std::shared_ptr<SimulatedDisplayList> displays_;
  std::shared_ptr<DisplayList> old_displays_;
  std::shared_ptr<SimulatedWindowList> windows_;
  std::shared_ptr<WindowList> old_windows_;
  std::shared_ptr<SyntheticScreenCapture> capture_;
  std::shared_ptr<StreamCapture> layer_;
};

TEST_F(StreamLayer, ShareableContentListsDisplaysWindowsAndApplications) {
  Put(10, 5, 6, 100, 50, 77, "a.app", 0xffff0000);
  Put(11, 0, 0, 30, 30, 77, "a.app", 0xffff0000, false);
  Put(12, 0, 0, 30, 30, 0, "", 0xffff0000);  // no owner known
  auto all = Query(false);
  ASSERT_EQ(all->displays.size(), 1u);
  EXPECT_EQ(all->displays[0].id, kMain);
  EXPECT_EQ(all->displays[0].width, 640);
  ASSERT_EQ(all->windows.size(), 3u);
  EXPECT_EQ(all->windows[2].id, 10u);
  EXPECT_EQ(all->windows[2].pid, 77u);
  EXPECT_EQ(all->windows[2].x, 5);
  EXPECT_EQ(all->windows[2].width, 100u);
  ASSERT_EQ(all->applications.size(), 1u);
  EXPECT_EQ(all->applications[0].bundle_id, "a.app");
  EXPECT_EQ(all->applications[0].pid, 77u);
  EXPECT_EQ(Query(true)->windows.size(), 2u);
}

TEST_F(StreamLayer, QueryKnobsAndOneCompletionQueue) {
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::thread::id> threads;
  std::vector<std::optional<StreamError>> errors;
  auto handler = [&](std::shared_ptr<const ShareableContent> c, std::optional<StreamError> e) {
    std::lock_guard<std::mutex> lock(m);
    EXPECT_NE(c == nullptr, e == std::nullopt);
    threads.push_back(std::this_thread::get_id());
    errors.push_back(e);
    cv.notify_all();
  };
  layer_->GetShareableContent(true, false, handler);
  layer_->SetContentError(StreamError{-3801, "denied"});
  layer_->GetShareableContent(true, false, handler);
  layer_->SetContentError(std::nullopt);
  layer_->SetContentDelay(200ms);
  const auto start = std::chrono::steady_clock::now();
  layer_->GetShareableContent(true, false, handler);
  std::unique_lock<std::mutex> lock(m);
  ASSERT_TRUE(cv.wait_for(lock, 3s, [&] { return errors.size() == 3; }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 190ms);
  EXPECT_FALSE(errors[0].has_value());
  ASSERT_TRUE(errors[1].has_value());
  EXPECT_EQ(errors[1]->code, -3801);
  EXPECT_EQ(errors[1]->description, "denied");
  EXPECT_FALSE(errors[2].has_value());
  EXPECT_EQ(threads[0], threads[1]);
  EXPECT_EQ(threads[1], threads[2]);
  EXPECT_NE(threads[0], std::this_thread::get_id());
}

TEST_F(StreamLayer, DisplayStreamDeliversOnTheOutputsQueue) {
  auto content = Query(false);
  auto recorder = std::make_shared<StreamRecorder>();
  recorder->queue = std::make_shared<SerialQueue>("RecorderQueue");
  auto stream = layer_->CreateStream(ContentFilter::DisplayExcludingWindows(content->displays[0], {}), Config(320, 240),
                                     recorder);
  ASSERT_NE(stream, nullptr);
  StreamError error;
  ASSERT_TRUE(stream->AddStreamOutput(recorder, StreamOutputType::kScreen, recorder->queue, &error));
  EXPECT_FALSE(Run([&](CompletionHandler h) { stream->StartCapture(h); }).has_value());
  EXPECT_EQ(layer_->RunningStreams(), 1);
  capture_->DeliverFrame();
  capture_->DeliverFrame();
  ASSERT_TRUE(recorder->WaitFrames(2));
  std::unique_lock<std::mutex> lock(recorder->mutex);
  EXPECT_TRUE(recorder->on_queue);
  EXPECT_EQ(recorder->width, 320u);
  EXPECT_EQ(recorder->height, 240u);
  EXPECT_EQ(recorder->counter, 1u);
  lock.unlock();
  // Frameless: the stream runs but nothing arrives.
  layer_->SetFrameless(true);
  capture_->DeliverFrame();
  layer_->Drain();
  recorder->queue->Sync([] {});
  {
    std::lock_guard<std::mutex> guard(recorder->mutex);
    EXPECT_EQ(recorder->frames, 2);
  }
  layer_->SetFrameless(false);
  EXPECT_FALSE(Run([&](CompletionHandler h) { stream->StopCapture(h); }).has_value());
  EXPECT_EQ(layer_->RunningStreams(), 0);
  auto again = Run([&](CompletionHandler h) { stream->StopCapture(h); });
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(layer_->LiveStreams(), 1);
  stream.reset();
  EXPECT_EQ(layer_->LiveStreams(), 0);
}

TEST_F(StreamLayer, ExcludedApplicationsAndWindowFilters) {
  Put(20, 0, 0, 200, 200, 5, "back.app", 0xff00ff00);
  Put(21, 0, 0, 100, 100, 6, "front.app", 0xffff0000);  // in front
  auto content = Query(false);
  auto recorder = std::make_shared<StreamRecorder>();
  ShareableApplication front{"front.app", "owner", 6};
  auto stream = layer_->CreateStream(ContentFilter::DisplayExcludingApplications(content->displays[0], {front}, {}),
                                     Config(640, 480), recorder);
  ASSERT_TRUE(stream->AddStreamOutput(recorder, StreamOutputType::kScreen, nullptr, nullptr));
  EXPECT_FALSE(Run([&](CompletionHandler h) { stream->StartCapture(h); }).has_value());
  ASSERT_TRUE(recorder->WaitFrames(1));
  {
    std::lock_guard<std::mutex> lock(recorder->mutex);
    EXPECT_EQ(recorder->pixel, 0xff00ff00u);  // what lies beneath the excluded window
    EXPECT_NE(recorder->threads[0], std::this_thread::get_id());
  }

  // One window on its own, scaled to the configured size.
  ShareableWindow front_window;
  for (const auto& w : content->windows) {
    if (w.id == 21) front_window = w;
  }
  auto config = Config(300, 300);
  config.scales_to_fit = true;
  EXPECT_FALSE(Run([&](CompletionHandler h) { stream->UpdateConfiguration(config, h); }).has_value());
  EXPECT_FALSE(Run([&](CompletionHandler h) {
                 stream->UpdateContentFilter(ContentFilter::DesktopIndependentWindow(front_window), h);
               }).has_value());
  int before = 0;
  {
    std::lock_guard<std::mutex> lock(recorder->mutex);
    before = recorder->frames;
  }
  ASSERT_TRUE(recorder->WaitFrames(before + 2));
  {
    std::lock_guard<std::mutex> lock(recorder->mutex);
    EXPECT_EQ(recorder->width, 300u);
    EXPECT_GE(recorder->pixel >> 16 & 0xff, 0xf0u);
    EXPECT_LE(recorder->pixel & 0xff, 0x10u);
  }
  EXPECT_EQ(layer_->FilterUpdates(), 1);
  EXPECT_EQ(layer_->ConfigurationUpdates(), 1);
}

TEST_F(StreamLayer, KnobsForOutputsStartsAndStops) {
  auto content = Query(false);
  auto recorder = std::make_shared<StreamRecorder>();
  auto stream =
      layer_->CreateStream(ContentFilter::DisplayExcludingWindows(content->displays[0], {}), Config(64, 64), recorder);
  layer_->SetAddOutputError(StreamError{-3805, "nope"});
  StreamError error;
  EXPECT_FALSE(stream->AddStreamOutput(recorder, StreamOutputType::kScreen, nullptr, &error));
  EXPECT_EQ(error.code, -3805);
  layer_->SetAddOutputError(std::nullopt);
  layer_->SetStartError(StreamError{-3802, "no"});
  auto start = Run([&](CompletionHandler h) { stream->StartCapture(h); });
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->code, -3802);
  EXPECT_EQ(layer_->RunningStreams(), 0);
  layer_->SetStartError(std::nullopt);
  EXPECT_FALSE(Run([&](CompletionHandler h) { stream->StartCapture(h); }).has_value());

  layer_->StopStreams(StreamError{kStreamErrorUserStopped, "user"});
  layer_->Drain();
  {
    std::lock_guard<std::mutex> lock(recorder->mutex);
    EXPECT_EQ(recorder->stops, std::vector<int64_t>{kStreamErrorUserStopped});
  }
  EXPECT_EQ(layer_->RunningStreams(), 0);

  // A withheld stop completion runs only when released.
  EXPECT_FALSE(Run([&](CompletionHandler h) { stream->StartCapture(h); }).has_value());
  layer_->SetWithholdStopCompletion(true);
  std::atomic<bool> stopped{false};
  stream->StopCapture([&](std::optional<StreamError>) { stopped = true; });
  layer_->Drain();
  EXPECT_FALSE(stopped.load());
  layer_->ReleaseStopCompletions();
  layer_->Drain();
  EXPECT_TRUE(stopped.load());

  EXPECT_EQ(layer_->RestartCount(), 0);
  layer_->RestartCaptureService();
  EXPECT_EQ(layer_->RestartCount(), 1);
}

}  // namespace
