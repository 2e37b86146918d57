// A simulated display, window list and stream-capture layer for the system
// audio capture tests, and helpers to feed audio records.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/capture/stream_capture.h"
#include "platform/capture/synthetic_capture.h"
#include "platform/display_list.h"
#include "platform/system_version.h"
#include "platform/window_list.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace scktest {

constexpr uint32_t kMain = 7;

inline platform::AudioSampleBuffer Planar(uint32_t frames, uint32_t channels, double rate = 48000, uint32_t bits = 32,
                                          std::function<float(uint32_t frame, uint32_t ch)> value = nullptr) {
  platform::AudioSampleBuffer b;
  b.frames = frames;
  b.format = platform::AudioFormatDescription{rate, channels, bits};
  b.planes.assign(channels, std::vector<float>(frames));
  for (uint32_t c = 0; c < channels; ++c) {
    for (uint32_t f = 0; f < frames; ++f) b.planes[c][f] = value ? value(f, c) : float(c * 100000 + f);
  }
  return b;
}

inline bool Logged(const std::string& text) { return !testsupport::GrepOwnLog(text).empty(); }
inline std::string OwnLogText() {
  std::string all;
  for (const auto& line : testsupport::ReadOwnLog()) all += line + "\n";
  return all;
}

// Waits for a predicate with a generous deadline.
inline bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(5)) { return testsupport::WaitFor(pred, limit); }

class SckLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    displays_ = std::make_shared<platform::SimulatedDisplayList>();
    displays_->Add({kMain, "Main", 0, 0, 320, 200, 2.0, {}});
    displays_->Add({kMain + 1, "Side", 320, 0, 160, 100, 1.0, {}});
    old_displays_ = platform::DisplayList::Set(displays_);
    windows_ = std::make_shared<platform::SimulatedWindowList>();
    old_windows_ = platform::WindowList::Set(windows_);
    capture_ = std::make_shared<platform::SyntheticScreenCapture>();
    layer_ = std::make_shared<platform::StreamCapture>(capture_);
    old_layer_ = platform::StreamCapture::Set(layer_);
  }
  void TearDown() override {
    layer_->Drain();
    platform::StreamCapture::Set(old_layer_);
    platform::WindowList::Set(old_windows_);
    platform::DisplayList::Set(old_displays_);
  }
  void PutWindow(uint32_t number, uint32_t pid, const std::string& bundle, uint32_t w = 100, uint32_t h = 80) {
    platform::SimulatedWindowList::Window win;
    win.info = platform::WindowInfo{number, "t", "owner", bundle, pid, 10, 10, w, h, 0};
    windows_->Put(win);
  }
  // One audio record to every running audio stream.
  void Feed(const platform::AudioSampleBuffer& b) { layer_->FeedAudio(b); }

  platform::ScopedSystemVersion version_{platform::SystemVersion{14, 0, 0}};
  std::shared_ptr<platform::SimulatedDisplayList> displays_;
  std::shared_ptr<platform::DisplayList> old_displays_;
  std::shared_ptr<platform::SimulatedWindowList> windows_;
  std::shared_ptr<platform::WindowList> old_windows_;
  std::shared_ptr<platform::SyntheticScreenCapture> capture_;
  std::shared_ptr<platform::StreamCapture> layer_;
  std::shared_ptr<platform::StreamCapture> old_layer_;
};

}  // namespace scktest
