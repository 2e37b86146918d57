#include "colour_video_source.h"

#include <algorithm>
#include <chrono>

#include "VideoSource/encoder/x264/x264_encoder.h"
#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "VideoSource/sample/sample.h"
#include "platform/video/pixel_buffer.h"

namespace testsource {

namespace {

struct Bgr {
  uint8_t b, g, r;
};

constexpr Bgr kColours[] = {{40, 80, 160}, {200, 60, 30}, {20, 180, 90}, {128, 128, 128}, {230, 210, 40}};
constexpr int kFramesPerColour = 4;

// BT.601 studio range, as the encoder's BGRA to NV12 conversion computes it.
ColourVideoSource::Taken Expected(Bgr c) {
  ColourVideoSource::Taken t;
  t.y = ((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8) + 16;
  t.u = ((112 * c.b - 74 * c.g - 38 * c.r + 128) >> 8) + 128;
  t.v = ((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8) + 128;
  return t;
}

std::shared_ptr<videosource::CVPixelPixmap> Flat(const std::shared_ptr<videosource::MacosResource>& pool,
                                                 uint16_t w, uint16_t h, Bgr c) {
  auto pixmap = std::make_shared<videosource::CVPixelPixmap>(pool, w, h, video_common::kFourCCBGRA);
  platform::PixelBuffer* b = pixmap->GetCVImage();
  for (uint32_t r = 0; r < h; ++r) {
    uint8_t* row = b->BaseAddress() + r * b->BytesPerRow();
    for (uint32_t x = 0; x < w; ++x) {
      row[x * 4] = c.b;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.r;
      row[x * 4 + 3] = 255;
    }
  }
  return pixmap;
}

}  // namespace

ColourVideoSource::ColourVideoSource(video_common::Capability capability, uint16_t width, uint16_t height)
    : capability_(capability), width_(width), height_(height) {}

ColourVideoSource::~ColourVideoSource() { Join(); }

void ColourVideoSource::Record(const std::string& call) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back(call);
}

void ColourVideoSource::SetOutput(VideoCallback video, CursorCallback) {
  std::lock_guard<std::mutex> lock(mutex_);
  video_ = std::move(video);
}

void ColourVideoSource::SetFramerate(uint32_t fps) {
  Record("SetFramerate(" + std::to_string(fps) + ")");
  if (fps > 0) fps_ = fps;
}

void ColourVideoSource::SetMaxOutputSize(uint16_t width, uint16_t height) {
  Record("SetMaxOutputSize(" + std::to_string(width) + "," + std::to_string(height) + ")");
}

void ColourVideoSource::Start() {
  Record("Start");
  Join();
  running_ = true;
  thread_ = std::thread([this] { Run(); });
}

void ColourVideoSource::Stop() {
  Record("Stop");
  Join();
}

void ColourVideoSource::Pause() {
  Record("Pause");
  paused_ = true;
}

void ColourVideoSource::Resume() {
  Record("Resume");
  paused_ = false;
}

void ColourVideoSource::RequestKeyFrame() {
  Record("RequestKeyFrame");
  key_request_ = true;
}

void ColourVideoSource::Join() {
  running_ = false;
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void ColourVideoSource::Run() {
  auto pool = std::make_shared<videosource::MacosResource>();
  videosource::X264Encoder encoder(pool);
  videosource::EncodeOption option;
  option.hardware_accelerate = false;
  option.max_resolution = {width_, height_};
  if (!encoder.Init({video_common::kFourCCH264, video_common::kFourCCNV12, width_, height_, 60}, option)) return;
  std::shared_ptr<videosource::ISample> pending;
  encoder.SetOutput([&pending](std::shared_ptr<videosource::ISample> sample) { pending = std::move(sample); });
  uint64_t drawn = 0;
  Taken pending_colour;
  while (running_) {
    if (paused_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    if (!pending) {
      const Bgr colour = kColours[(drawn / kFramesPerColour) % (sizeof(kColours) / sizeof(kColours[0]))];
      pending_colour = Expected(colour);
      pending_colour.key_requested = key_request_.exchange(false);
      if (!encoder.Encode(Flat(pool, width_, height_, colour), pending_colour.key_requested)) return;
      ++drawn;
      if (!pending) continue;
    }
    VideoCallback video;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      video = video_;
    }
    VideoData frame;
    frame.capability = capability_;
    frame.data = pending->GetData();
    frame.size = pending->GetSize();
    frame.timestamp = drawn;
    if (video && video(frame)) {
      pending.reset();
      std::lock_guard<std::mutex> lock(mutex_);
      taken_.push_back(pending_colour);
      std::this_thread::sleep_for(std::chrono::milliseconds(1000 / std::max<uint32_t>(fps_, 1)));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
}

std::vector<std::string> ColourVideoSource::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

bool ColourVideoSource::Called(const std::string& call) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::find(calls_.begin(), calls_.end(), call) != calls_.end();
}

std::vector<ColourVideoSource::Taken> ColourVideoSource::TakenFrames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return taken_;
}

size_t ColourVideoSource::TakenCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return taken_.size();
}

std::shared_ptr<vexa::video::IVideoSource> ColourVideoSourceFactory::Create(
    const std::vector<video_common::Capability>& sinks) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++creates_;
  if (!yield_ || sinks.empty()) return nullptr;
  last_ = std::make_shared<ColourVideoSource>(sinks.front(), width_, height_);
  return last_;
}

std::shared_ptr<ColourVideoSource> ColourVideoSourceFactory::Last() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_;
}

int ColourVideoSourceFactory::Creates() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return creates_;
}

void ColourVideoSourceFactory::SetYield(bool yield) {
  std::lock_guard<std::mutex> lock(mutex_);
  yield_ = yield;
}

}  // namespace testsource
