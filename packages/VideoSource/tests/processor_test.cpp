#include "VideoSource/processor/processor.h"

#include <gtest/gtest.h>

#include "fourcc_names.h"
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/scale_argb.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <random>
#include <string>
#include <vector>

#include "VideoSource/pixmap/device/cvpixel/cvpixel_pixmap.h"
#include "VideoSource/pixmap/simple_pixmap.h"
#include "VideoSource/pixmap/vector_pixmap.h"
#include "VideoSource/pixmap/x264_pixmap.h"
#include "VideoSource/processor/libyuv_processor.h"
#include "VideoSource/resource/macos/macos_resource.h"
#include "platform/video/pixel_buffer.h"
#include "testsupport/child_process.h"
#include "testsupport/env_guard.h"
#include "tracyplus/profiler.h"
#include "testsupport/log_file.h"

namespace {

using namespace videosource;
using testsupport::EnvGuard;
using video_common::FourCC;
using video_common::Resolution;
using videosource_test::kBGRA;
using videosource_test::kNV12;
using videosource_test::kYUY2;

void FillRandom(uint8_t* data, size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(rng());
}

std::shared_ptr<VectorPixmap> RandomPixmap(const std::shared_ptr<MacosResource>& pool, uint16_t w, uint16_t h,
                                           FourCC fourcc, uint8_t align, uint32_t seed) {
  auto pixmap = std::make_shared<VectorPixmap>(pool, w, h, fourcc, align);
  FillRandom(pixmap->GetContiguousData(), pixmap->GetTotalLength(), seed);
  return pixmap;
}

// Lines written to the own log since the mark.
class LogMark {
 public:
  LogMark() : start_(testsupport::ReadOwnLog().size()) {}
  std::vector<std::string> Lines() const {
    auto all = testsupport::ReadOwnLog();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(start_, all.size())), all.end());
  }
  size_t Count(const std::string& text) const {
    size_t n = 0;
    for (const auto& line : Lines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

 private:
  size_t start_;
};

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class ProcessorTest : public ::testing::Test {
 protected:
  std::shared_ptr<MacosResource> pool_ = std::make_shared<MacosResource>();
};

TEST_F(ProcessorTest, DefaultHostListScalesWithLibyuvLikeDirectCalls) {
  auto input = RandomPixmap(pool_, 1920, 1080, kBGRA, 1, 7);
  LogMark mark;
  Processor<X264Pixmap> processor(pool_, kBGRA, kNV12, {1280, 720});
  auto picture = std::make_shared<X264Pixmap>(pool_, Resolution{1280, 720}, kNV12);
  ASSERT_EQ(processor.Convert(*input, picture), picture);

  const auto lines = mark.Lines();
  std::optional<size_t> init, create;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("init libyuv prcessor") != std::string::npos && !init) init = i;
    if (lines[i].find("Create ") != std::string::npos && lines[i].find(" processor") != std::string::npos) {
      EXPECT_TRUE(EndsWith(lines[i],
                           "] Create libyuv processor, input pixfmt = BGRA, output pixfmt = NV12, "
                           "output resolution = 1280x720"))
          << lines[i];
      EXPECT_NE(lines[i].find("InitProcessors()"), std::string::npos) << lines[i];
      create = i;
    }
  }
  ASSERT_TRUE(init && create);
  EXPECT_LT(*init, *create);

  std::vector<uint8_t> scaled(1280 * 720 * 4), y(1280 * 720), uv(1280 * 360);
  ASSERT_EQ(libyuv::ARGBScale(input->GetContiguousData(), input->GetLinesize(), 1920, 1080, scaled.data(), 1280 * 4,
                              1280, 720, libyuv::kFilterBox),
            0);
  ASSERT_EQ(libyuv::ARGBToNV12(scaled.data(), 1280 * 4, y.data(), 1280, uv.data(), 1280, 1280, 720), 0);
  const auto planes = picture->GetPlaneDatas();
  const auto sizes = picture->GetLinesizes();
  for (int r = 0; r < 720; ++r) {
    ASSERT_EQ(0, memcmp(planes[0] + r * sizes[0], y.data() + r * 1280, 1280)) << "Y row " << r;
  }
  for (int r = 0; r < 360; ++r) {
    ASSERT_EQ(0, memcmp(planes[1] + r * sizes[1], uv.data() + r * 1280, 1280)) << "UV row " << r;
  }
}

struct CandidateCase {
  const char* name;
  bool pixel_buffer_target;
  std::vector<const char*> env;
  std::vector<std::string> expected;
};

// The case's name in GoogleTest's listing.

void PrintTo(const CandidateCase& c, std::ostream* os) { *os << c.name; }

class CandidateTest : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(CandidateTest, ListFollowsTheEnvironment) {
  const auto& c = GetParam();
  std::vector<std::unique_ptr<EnvGuard>> guards;
  for (const char* name : {"VIDEO_SOURCE_USE_NONE_PROCESSOR", "VIDEO_SOURCE_USE_LIBYUV_PROCESSOR",
                           "VIDEO_SOURCE_USE_CORE_IMAGE_PROCESSOR"}) {
    bool set = false;
    for (const char* e : c.env) set = set || std::string(e) == name;
    // Set to the empty string: only presence counts.
    guards.push_back(std::make_unique<EnvGuard>(name, set ? std::optional<std::string>("") : std::nullopt));
  }
  PlatformProcessors list = c.pixel_buffer_target ? Processor<CVPixelPixmap>::CollectPlatfromProcessors()
                                                  : Processor<VectorPixmap>::CollectPlatfromProcessors();
  std::vector<std::string> names;
  for (const auto& p : list) names.push_back(p->GetName());
  EXPECT_EQ(names, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CandidateTest,
    ::testing::Values(
        CandidateCase{"PixelBufferDefault", true, {}, {"CoreImage"}},
        CandidateCase{"PixelBufferNone", true, {"VIDEO_SOURCE_USE_NONE_PROCESSOR"}, {}},
        CandidateCase{"PixelBufferNoneWinsOverLibyuv",
                      true,
                      {"VIDEO_SOURCE_USE_NONE_PROCESSOR", "VIDEO_SOURCE_USE_LIBYUV_PROCESSOR"},
                      {}},
        CandidateCase{"PixelBufferLibyuv", true, {"VIDEO_SOURCE_USE_LIBYUV_PROCESSOR"}, {"libyuv", "CoreImage"}},
        CandidateCase{"PixelBufferIgnoresCoreImage", true, {"VIDEO_SOURCE_USE_CORE_IMAGE_PROCESSOR"}, {"CoreImage"}},
        CandidateCase{"HostDefault", false, {}, {"libyuv", "CoreImage"}},
        CandidateCase{"HostCoreImage", false, {"VIDEO_SOURCE_USE_CORE_IMAGE_PROCESSOR"}, {"CoreImage", "libyuv"}},
        CandidateCase{"HostIgnoresNone", false, {"VIDEO_SOURCE_USE_NONE_PROCESSOR"}, {"libyuv", "CoreImage"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcessorTest, NoneVariableLeavesPixelBufferTargetsWithoutProcessor) {
  EnvGuard none("VIDEO_SOURCE_USE_NONE_PROCESSOR", "");
  LogMark mark;
  Processor<CVPixelPixmap> processor(pool_, kBGRA, kNV12, {0, 0});
  EXPECT_EQ(processor.GetPlatformProcessor(), nullptr);
  auto input = std::make_shared<CVPixelPixmap>(pool_, 64, 32, kBGRA);
  EXPECT_EQ(processor.Convert(input), nullptr);
  bool error = false;
  for (const auto& line : mark.Lines()) {
    if (line.find("NO processor created") != std::string::npos) error = error || line.find("[E]") != std::string::npos;
  }
  EXPECT_EQ(mark.Count("NO processor created"), 2u);
  EXPECT_TRUE(error);

  // The host kinds do not look at the variable.
  Processor<VectorPixmap> host(pool_, kBGRA, kNV12, {0, 0});
  ASSERT_NE(host.GetPlatformProcessor(), nullptr);
  EXPECT_EQ(host.GetPlatformProcessor()->GetName(), "libyuv");
}

TEST_F(ProcessorTest, UnlistedPairLogsEveryCandidateOnEveryConvert) {
  Processor<VectorPixmap> processor(pool_, FourCC(0), kYUY2, {0, 0});
  auto input = RandomPixmap(pool_, 64, 32, kNV12, 1, 3);
  LogMark mark;
  EXPECT_EQ(processor.Convert(input), nullptr);
  EXPECT_EQ(processor.Convert(input), nullptr);
  EXPECT_EQ(mark.Count("libyuv processor not support convert from NV12 to YUY2"), 2u);
  EXPECT_EQ(mark.Count("CoreImage processor not support convert from NV12 to YUY2"), 2u);
  EXPECT_EQ(mark.Count("NO processor created"), 2u);
  // Order within one attempt.
  const auto lines = mark.Lines();
  std::vector<std::string> order;
  for (const auto& l : lines) {
    if (l.find("libyuv processor not support") != std::string::npos) order.push_back("libyuv");
    if (l.find("CoreImage processor not support") != std::string::npos) order.push_back("CoreImage");
    if (l.find("NO processor created") != std::string::npos) order.push_back("none");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"libyuv", "CoreImage", "none", "libyuv", "CoreImage", "none"}));
}

TEST_F(ProcessorTest, InputFormatChangeSelectsAgain) {
  LogMark mark;
  Processor<VectorPixmap> processor(pool_, kBGRA, kNV12, {640, 360});
  EXPECT_EQ(mark.Count("Create libyuv processor, input pixfmt = BGRA"), 1u);
  auto bgra = RandomPixmap(pool_, 1280, 720, kBGRA, 1, 1);
  ASSERT_NE(processor.Convert(bgra), nullptr);
  auto nv12 = RandomPixmap(pool_, 1280, 720, kNV12, 1, 2);
  auto out = processor.Convert(nv12);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->GetResolution(), (Resolution{640, 360}));
  EXPECT_EQ(mark.Count("Create libyuv processor, input pixfmt = NV12, output pixfmt = NV12"), 1u);
  ASSERT_NE(processor.Convert(nv12), nullptr);
  EXPECT_EQ(mark.Count("Create libyuv processor"), 2u);
}

TEST_F(ProcessorTest, PassThroughReturnsTheInput) {
  Processor<CVPixelPixmap> buffers(pool_, kBGRA, kBGRA, {0, 0});
  auto buffer = std::make_shared<CVPixelPixmap>(pool_, 64, 32, kBGRA);
  EXPECT_EQ(buffers.Convert(buffer), buffer);

  Processor<VectorPixmap> vectors(pool_, kBGRA, kBGRA, {0, 0});
  auto host = RandomPixmap(pool_, 64, 32, kBGRA, 1, 5);
  EXPECT_EQ(vectors.Convert(host), host);

  // Another host kind fits too; it comes back as a copy of the wanted kind.
  SimplePixmap view(64, 32, host->GetLinesize(), host->GetContiguousData(), kBGRA, Rotation0);
  auto as_simple = std::shared_ptr<IPixmap>(std::shared_ptr<IPixmap>{}, &view);
  auto copy = vectors.Convert(as_simple);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetVector(), host->GetVector());
}

TEST_F(ProcessorTest, RotationTurnsTheFrameUpright) {
  std::vector<uint8_t> pixels(1080 * 1920 * 4, 0);
  const uint8_t marker[4] = {1, 2, 3, 4};
  memcpy(pixels.data(), marker, 4);
  auto input = std::make_shared<SimplePixmap>(1080, 1920, 1080 * 4, pixels.data(), kBGRA, Rotation90);
  EXPECT_EQ(input->GetWidth(), 1920);
  Processor<VectorPixmap> processor(pool_, kBGRA, kBGRA, {0, 0});
  auto out = processor.Convert(input);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->GetResolution(), (Resolution{1920, 1080}));
  const uint8_t* at = out->GetContiguousData() + 1919 * 4;
  EXPECT_EQ(std::vector<uint8_t>(at, at + 4), std::vector<uint8_t>(marker, marker + 4));
  EXPECT_EQ(out->GetContiguousData()[0], 0);
}

TEST_F(ProcessorTest, SameSizeBgraCopies) {
  Processor<VectorPixmap> processor(pool_, kBGRA, kBGRA, {1918, 4});
  // Equal linesizes: one copy of the whole buffer, padding included.
  auto in = RandomPixmap(pool_, 1918, 4, kBGRA, 16, 11);
  auto same = std::make_shared<VectorPixmap>(pool_, 1918, 4, kBGRA, 16);
  ASSERT_EQ(in->GetLinesize(), same->GetLinesize());
  ASSERT_EQ(processor.Convert(*in, same), same);
  EXPECT_EQ(same->GetVector(), in->GetVector());

  // Different linesizes: row by row, pixels only.
  auto packed = std::make_shared<VectorPixmap>(nullptr, 1918, 4, kBGRA, 1);
  ASSERT_EQ(packed->GetTotalLength(), 1918u * 4 * 4);
  ASSERT_EQ(processor.Convert(*in, packed), packed);
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(0, memcmp(packed->GetContiguousData() + r * 1918 * 4, in->GetContiguousData() + r * in->GetLinesize(),
                        1918 * 4));
  }
}

TEST_F(ProcessorTest, SoftwareProcessorFillsPixelBuffersAndUnlocksInputs) {
  EnvGuard libyuv("VIDEO_SOURCE_USE_LIBYUV_PROCESSOR", "1");
  Processor<CVPixelPixmap> processor(pool_, kBGRA, kNV12, {0, 0});
  ASSERT_NE(processor.GetPlatformProcessor(), nullptr);
  EXPECT_EQ(processor.GetPlatformProcessor()->GetName(), "libyuv");

  // A pixel-buffer input with padded rows (1366 * 4 is not a multiple of 64).
  auto input = std::make_shared<CVPixelPixmap>(pool_, 1366, 768, kBGRA);
  platform::PixelBuffer* in_buffer = input->GetCVImage();
  ASSERT_NE(in_buffer, nullptr);
  ASSERT_GT(in_buffer->BytesPerRow(), 1366u * 4);
  FillRandom(in_buffer->BaseAddress(), in_buffer->DataSize(), 9);

  auto out = processor.Convert(input);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(in_buffer->LockCount(), 0);
  ASSERT_NE(out->GetCVImage(), nullptr);
  EXPECT_EQ(out->GetPixelFormat(), kNV12);
  EXPECT_EQ(out->GetCVImage()->LockCount(), 0);

  std::vector<uint8_t> y(1366 * 768), uv(1366 * 384);
  ASSERT_EQ(libyuv::ARGBToNV12(in_buffer->BaseAddress(), static_cast<int>(in_buffer->BytesPerRow()), y.data(), 1366,
                               uv.data(), 1366, 1366, 768),
            0);
  const platform::PixelBuffer* b = out->GetCVImage();
  for (int r = 0; r < 768; ++r) {
    ASSERT_EQ(0, memcmp(b->BaseAddressOfPlane(0) + r * b->BytesPerRowOfPlane(0), y.data() + r * 1366, 1366));
  }
  for (int r = 0; r < 384; ++r) {
    ASSERT_EQ(0, memcmp(b->BaseAddressOfPlane(1) + r * b->BytesPerRowOfPlane(1), uv.data() + r * 1366, 1366));
  }
}

TEST_F(ProcessorTest, SoftwareProcessorMakesSixteenAlignedHostOutput) {
  SoftwareProcessor software;
  ASSERT_TRUE(software.Init(pool_, kBGRA, kNV12, {0, 0}));
  auto input = RandomPixmap(pool_, 1366, 8, kBGRA, 1, 4);
  auto out = std::dynamic_pointer_cast<VectorPixmap>(software.Convert(*input, Host));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->GetLinesize(), 1376);
  LibyuvProcessor plain;
  ASSERT_TRUE(plain.Init(pool_, kBGRA, kNV12, {0, 0}));
  auto packed = std::dynamic_pointer_cast<VectorPixmap>(plain.Convert(*input, CVPixel));
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(packed->GetLinesize(), 1366);
}

struct NV12Case {
  const char* name;
  FourCC output;
  Resolution size;
};

// The case's name in GoogleTest's listing.

void PrintTo(const NV12Case& c, std::ostream* os) { *os << c.name; }

class NV12InputTest : public ::testing::TestWithParam<NV12Case> {};

// NV12 frames, as the screen capturers deliver them, reach NV12 and BGRA.
TEST_P(NV12InputTest, ConvertsLikeLibyuv) {
  const auto& c = GetParam();
  auto pool = std::make_shared<MacosResource>();
  auto input = RandomPixmap(pool, 320, 240, kNV12, 1, 21);
  Processor<VectorPixmap> processor(pool, FourCC(0), c.output, c.size);
  auto out = processor.Convert(input);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->GetPixelFormat(), c.output);
  const Resolution size = c.size == Resolution{0, 0} ? Resolution{320, 240} : c.size;
  EXPECT_EQ(out->GetResolution(), size);
  if (c.output == kNV12 && c.size == Resolution{0, 0}) {
    // NV12Copy: the same bytes (16-aligned 320 rows are packed).
    EXPECT_EQ(out->GetVector(), input->GetVector());
  }
  if (c.output == kBGRA && c.size == Resolution{0, 0}) {
    std::vector<uint8_t> rgb(320 * 240 * 4);
    const uint8_t* y = input->GetContiguousData();
    ASSERT_EQ(libyuv::NV12ToARGB(y, 320, y + 320 * 240, 320, rgb.data(), 320 * 4, 320, 240), 0);
    EXPECT_EQ(out->GetVector(), rgb);
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, NV12InputTest,
                         ::testing::Values(NV12Case{"Copy", kNV12, {0, 0}}, NV12Case{"Scale", kNV12, {160, 120}},
                                           NV12Case{"ToBgra", kBGRA, {0, 0}},
                                           NV12Case{"ToBgraScaled", kBGRA, {640, 480}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcessorTest, RotationStaysBgraOnly) {
  std::vector<uint8_t> pixels(32 * 16 * 3 / 2, 0);
  auto input = std::make_shared<SimplePixmap>(32, 16, 32, pixels.data(), kNV12, Rotation90);
  Processor<VectorPixmap> processor(pool_, kNV12, kNV12, {0, 0});
  EXPECT_EQ(processor.Convert(input), nullptr);
}

TEST_F(ProcessorTest, ConversionsAreProfilerZonesWhenProfiling) {
  const std::string trace = ::testing::TempDir() + "processor_trace.json";
  auto result = testsupport::RunInChild({}, [&] {
    tracyplus::StartupTracy();
    auto pool = std::make_shared<MacosResource>();
    Processor<VectorPixmap> processor(pool, kBGRA, kNV12, {0, 0});
    auto input = RandomPixmap(pool, 64, 32, kBGRA, 1, 8);
    if (!processor.Convert(input)) throw std::runtime_error("no conversion");
    if (!tracyplus::profiler::WriteTrace(trace)) throw std::runtime_error("no trace");
  });
  ASSERT_TRUE(result.Ok()) << result.err;
  std::ifstream file(trace);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"Convert\""), std::string::npos);
  std::remove(trace.c_str());
}

struct BadFrameCase {
  const char* name;
  uint16_t width;
  uint16_t height;
  uint16_t linesize;
  FourCC format;
};

// The case's name in GoogleTest's listing.

void PrintTo(const BadFrameCase& c, std::ostream* os) { *os << c.name; }

class BadFrameTest : public ::testing::TestWithParam<BadFrameCase> {};

// Frames whose planes cannot hold their size give null, never a stray read or write.
TEST_P(BadFrameTest, GivesNull) {
  const auto& c = GetParam();
  auto pool = std::make_shared<MacosResource>();
  std::vector<uint8_t> bytes(static_cast<size_t>(c.linesize) * c.height * 2 + 16, 0);
  auto input = std::make_shared<SimplePixmap>(c.width, c.height, c.linesize, c.linesize ? bytes.data() : nullptr,
                                              c.format, Rotation0);
  Processor<VectorPixmap> processor(pool, FourCC(0), kNV12, {0, 0});
  EXPECT_EQ(processor.Convert(input), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Frames, BadFrameTest,
                         ::testing::Values(BadFrameCase{"ShortRows", 64, 8, 100, kBGRA},
                                           BadFrameCase{"NoData", 64, 8, 0, kBGRA},
                                           BadFrameCase{"Empty", 0, 0, 256, kBGRA},
                                           BadFrameCase{"OddHeightIntoNV12", 63, 9, 252, kBGRA}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
