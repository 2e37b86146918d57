#include <gtest/gtest.h>

#include "VideoSource/capturer/video_capturer.h"
#include "VideoSource/encoder/video_encoder.h"
#include "VideoSource/pixmap/vector_pixmap.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "VideoSource/sample/vector_sample.h"
#include "VideoSource/video_source_interface.h"
#include "testsupport/env_guard.h"

namespace {

using namespace videosource;

TEST(CaptureOption, IsValid) {
  struct Case {
    bool cursor;
    uint32_t frame_rate;
    bool valid;
  } cases[] = {
      {false, 30, false}, {true, 145, false}, {true, 144, true}, {true, 0, false}, {true, 1, true}, {true, 30, true},
  };
  for (const auto& c : cases) {
    CaptureOption o;
    o.capture_cursor = c.cursor;
    o.frame_rate = c.frame_rate;
    EXPECT_EQ(IsValid(o), c.valid) << ToString(o);
  }
}

TEST(EncodeOption, IsValid) {
  struct Case {
    const char* name;
    void (*change)(EncodeOption&);
    bool valid;
  } cases[] = {
      {"defaults", [](EncodeOption&) {}, true},
      {"min above rate", [](EncodeOption& o) { o.min_frame_rate = 31; }, false},
      {"min equal rate", [](EncodeOption& o) { o.min_frame_rate = 30; }, true},
      {"bitrate 102401", [](EncodeOption& o) { o.bitrate = 102401; }, false},
      {"max_bitrate 102401", [](EncodeOption& o) { o.max_bitrate = 102401; }, false},
      {"width 0", [](EncodeOption& o) { o.max_resolution.width = 0; }, false},
      {"height 0", [](EncodeOption& o) { o.max_resolution.height = 0; }, false},
      {"width 10001", [](EncodeOption& o) { o.max_resolution.width = 10001; }, false},
      {"height 10001", [](EncodeOption& o) { o.max_resolution.height = 10001; }, false},
      {"width negative as signed", [](EncodeOption& o) { o.max_resolution.width = 0xFFFFFFFF; }, false},
      {"frame rate 0", [](EncodeOption& o) { o.frame_rate = 0; }, false},
      {"frame rate 145", [](EncodeOption& o) { o.frame_rate = 145; }, false},
      {"frame rate 144", [](EncodeOption& o) { o.frame_rate = 144; }, true},
      {"limits",
       [](EncodeOption& o) {
         o.bitrate = 102400;
         o.max_bitrate = 102400;
         o.max_resolution = {10000, 10000};
       },
       true},
  };
  for (const auto& c : cases) {
    EncodeOption o;
    c.change(o);
    EXPECT_EQ(IsValid(o), c.valid) << c.name;
  }
}

TEST(CaptureOption, EqualityIgnoresOutputFormatAndSnapshotMode) {
  CaptureOption a, b;
  b.output_format_allways_bgra = !a.output_format_allways_bgra;
  b.snapshot_mode = true;
  EXPECT_TRUE(a == b);
  for (auto change :
       {+[](CaptureOption& o) { o.hardware_accelerate = false; }, +[](CaptureOption& o) { o.capture_cursor = false; },
        +[](CaptureOption& o) { o.frame_rate = 60; }}) {
    CaptureOption c;
    change(c);
    EXPECT_FALSE(a == c);
    EXPECT_TRUE(a != c);
  }
}

TEST(EncodeOption, EqualityComparesAllFields) {
  void (*changes[])(EncodeOption&) = {
      [](EncodeOption& o) { o.hardware_accelerate = false; },
      [](EncodeOption& o) { o.hd_mode = true; },
      [](EncodeOption& o) { o.iqo_mode = true; },
      [](EncodeOption& o) { o.frame_rate = 60; },
      [](EncodeOption& o) { o.min_frame_rate = 5; },
      [](EncodeOption& o) { o.bitrate = 1; },
      [](EncodeOption& o) { o.max_bitrate = 1; },
      [](EncodeOption& o) { o.max_resolution.height = 720; },
  };
  EncodeOption a;
  EXPECT_TRUE(a == EncodeOption{});
  for (auto change : changes) {
    EncodeOption b;
    change(b);
    EXPECT_FALSE(a == b) << ToString(b);
    EXPECT_TRUE(a != b);
  }
}

TEST(Options, Texts) {
  CaptureOption c;
  c.frame_rate = 60;
  c.capture_cursor = false;
  EXPECT_EQ(ToString(c), "frame_rate = 60, capture_cursor = false, hardware accelerate = true");
  EncodeOption e;
  e.bitrate = 8000;
  e.max_bitrate = 12000;
  e.frame_rate = 60;
  e.min_frame_rate = 5;
  e.hd_mode = true;
  e.hardware_accelerate = false;
  e.max_resolution = {3840, 2160};
  EXPECT_EQ(ToString(e),
            "bitrate = 8000, max_bitrate = 12000, frame_rate = 60, min_frame_rate = 5, hd mode = true, hardware "
            "accelerate = false, iqo mode = false, max_resolution = 3840 x 2160");
}

TEST(Options, Defaults) {
  testsupport::EnvGuard unset("VIDEO_SOURCE_CAPTURE_USE_BGRA", std::nullopt);
  DefaultOption d = GetDefaultOption();
  EXPECT_TRUE(d.capture.hardware_accelerate);
  EXPECT_TRUE(d.capture.capture_cursor);
  EXPECT_EQ(d.capture.frame_rate, 30u);
  EXPECT_FALSE(d.capture.output_format_allways_bgra);
  EXPECT_FALSE(d.capture.snapshot_mode);
  EXPECT_TRUE(d.encode.hardware_accelerate);
  EXPECT_FALSE(d.encode.hd_mode);
  EXPECT_FALSE(d.encode.iqo_mode);
  EXPECT_EQ(d.encode.frame_rate, 30);
  EXPECT_EQ(d.encode.min_frame_rate, 0);
  EXPECT_EQ(d.encode.bitrate, 0u);
  EXPECT_EQ(d.encode.max_bitrate, 0u);
  EXPECT_EQ(d.encode.max_resolution, (video_common::Resolution{1920, 1080}));
  EXPECT_TRUE(IsValid(d.capture));
  EXPECT_TRUE(IsValid(d.encode));
}

TEST(Options, BgraVariableIsReadAtEveryCall) {
  for (const char* value : {"", "0", "1"}) {
    testsupport::EnvGuard set("VIDEO_SOURCE_CAPTURE_USE_BGRA", std::string(value));
    EXPECT_TRUE(GetDefaultOption().capture.output_format_allways_bgra) << '"' << value << '"';
  }
  testsupport::EnvGuard unset("VIDEO_SOURCE_CAPTURE_USE_BGRA", std::nullopt);
  EXPECT_FALSE(GetDefaultOption().capture.output_format_allways_bgra);
}

// A raw back end written against the two interfaces: the capturer returns
// grey BGRA frames, the encoder hands their bytes on as samples.
class GreyCapturer : public IVideoCapturer {
 public:
  GreyCapturer(std::shared_ptr<MacosResource> resource, std::shared_ptr<IVideoContent> content)
      : resource_(std::move(resource)), content_(std::move(content)) {}
  std::string GetName() const override { return "Grey"; }
  std::shared_ptr<IVideoContent> GetContent() const override { return content_; }
  bool SetCaptureCursorEnabled(bool) override { return false; }
  bool QueryContentAvailability() override { return true; }
  bool QueryCapturerAvailability() override { return true; }
  std::shared_ptr<IPixmap> Capture() override {
    auto pixmap = std::make_shared<VectorPixmap>(resource_, 16, 4, video_common::kFourCCBGRA, 16);
    std::fill_n(pixmap->GetContiguousData(), pixmap->GetTotalLength(), 0x80);
    return pixmap;
  }

 private:
  std::shared_ptr<MacosResource> resource_;
  std::shared_ptr<IVideoContent> content_;
};

class OptionRawEncoder : public IVideoEncoder {
 public:
  OptionRawEncoder(std::shared_ptr<MacosResource> resource, video_common::Capability capability)
      : resource_(std::move(resource)), capability_(capability) {}
  void SetOutput(Output output) override { output_ = std::move(output); }
  std::string GetName() const override { return "Raw"; }
  bool Encode(std::shared_ptr<IPixmap> pixmap, bool key_frame) override {
    auto vector = std::dynamic_pointer_cast<VectorPixmap>(pixmap);
    if (!vector) return false;
    auto sample = std::make_shared<VectorSample>(resource_, vector->GetVector());
    sample->SetIdr(key_frame);
    sample->SetCapability(capability_);
    if (output_) output_(sample);
    return true;
  }

 private:
  std::shared_ptr<MacosResource> resource_;
  video_common::Capability capability_;
  Output output_;
};

TEST(BackEndInterfaces, CaptureAndEncodeThroughThePool) {
  auto pool = std::make_shared<MacosResource>();
  std::unique_ptr<IVideoCapturer> capturer = std::make_unique<GreyCapturer>(pool, nullptr);
  std::unique_ptr<IVideoEncoder> encoder = std::make_unique<OptionRawEncoder>(
      pool, video_common::Capability{video_common::kFourCCRAW0, video_common::kFourCCBGRA, 16, 4, 30});
  std::vector<std::shared_ptr<ISample>> samples;
  encoder->SetOutput([&](std::shared_ptr<ISample> s) { samples.push_back(std::move(s)); });
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(encoder->Encode(capturer->Capture(), i == 0));
  ASSERT_EQ(samples.size(), 3u);
  EXPECT_TRUE(samples[0]->IsIdr());
  EXPECT_FALSE(samples[1]->IsIdr());
  EXPECT_EQ(samples[2]->GetSize(), 16u * 4 * 4);
  EXPECT_EQ(samples[2]->GetData()[0], 0x80);
  // Each frame's vector went back to the pool: one pixmap vector plus three sample vectors.
  EXPECT_EQ(pool->Size(), 4u);
}

}  // namespace
