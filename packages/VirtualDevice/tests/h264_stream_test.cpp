#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

#include "h264_fixture.h"
#include "testsupport/log_file.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/common/dal_stream_services.h"

namespace {

using namespace virtual_device;

size_t StreamLogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

struct Recorder : DALStreamIServicesDelegate {
  struct Buffer {
    std::vector<uint8_t> bytes;
    uint64_t length = 0;
    bool key = false;
    VideoTimePoint time;
  };
  std::vector<platform::VideoFormatDescriptionRef> formats;
  std::vector<Buffer> buffers;
  int keyFrameRequests = 0;

  void StreamDidUpdateFormatDescription(platform::VideoFormatDescriptionRef d) override { formats.push_back(d); }
  void StreamDidHandleBuffer(const std::shared_ptr<platform::BlockBuffer>& b, uint64_t length, bool key,
                             VideoTimePoint t) override {
    buffers.push_back({std::vector<uint8_t>(b->DataPointer(), b->DataPointer() + b->DataLength()), length, key, t});
  }
  void StreamDidNeedRequestKeyframe() override { ++keyFrameRequests; }
};

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<uint8_t> BE(uint32_t n) {
  return {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
}

class ParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto seg = h264fixture::Encode({64, 48, 2});
    // The first access unit: SPS, PPS, (SEI), IDR, each behind 00 00 00 01.
    const auto& au = seg.accessUnits[0];
    const uint8_t* end = au.data() + au.size();
    for (const uint8_t* p = ff_avc_find_startcode(au.data(), end); p < end;) {
      int k = 0;
      const int type = getNalType(p, &k);
      const uint8_t* next = ff_avc_find_startcode(p + k, end);
      std::vector<uint8_t> unit(p + k, next);
      if (type == 7) sps = unit;
      if (type == 8) pps = unit;
      if (type == 5) idr = unit;
      p = next;
    }
    const auto& p1 = seg.accessUnits[1];
    slice.assign(p1.begin() + 4, p1.end());
    ASSERT_FALSE(sps.empty());
    ASSERT_FALSE(pps.empty());
    ASSERT_FALSE(idr.empty());
    parser = std::make_shared<DALH264StreamServices>();
    recorder = std::make_shared<Recorder>();
    parser->SetDelegate(recorder);
  }
  void Feed(const std::vector<uint8_t>& data, int64_t ns = 1) {
    parser->EnqueueStreamData(data.data(), static_cast<uint32_t>(data.size()), VideoTimePoint(std::chrono::nanoseconds(ns)));
  }

  const std::vector<uint8_t> sc4 = {0, 0, 0, 1};
  const std::vector<uint8_t> sc3 = {0, 0, 1};
  std::vector<uint8_t> sps, pps, idr, slice;
  std::shared_ptr<DALH264StreamServices> parser;
  std::shared_ptr<Recorder> recorder;
};

TEST_F(ParserTest, Table) {
  const auto au = Cat({sc4, sps, sc4, pps, sc4, idr});
  // New sets: the SPS is kept, one format call, the IDR as a key frame.
  Feed(au, 42);
  EXPECT_EQ(parser->SpsData(), sps);
  EXPECT_EQ(parser->PpsData(), pps);
  ASSERT_EQ(recorder->formats.size(), 1u);
  ASSERT_TRUE(recorder->formats[0]);
  EXPECT_EQ(recorder->formats[0]->width, 64);
  ASSERT_EQ(recorder->buffers.size(), 1u);
  EXPECT_TRUE(recorder->buffers[0].key);
  EXPECT_EQ(recorder->buffers[0].length, idr.size() + 4);
  EXPECT_EQ(recorder->buffers[0].bytes, Cat({BE(static_cast<uint32_t>(idr.size())), idr}));
  EXPECT_EQ(recorder->buffers[0].time.time_since_epoch().count(), 42);
  // Again: no format call.
  Feed(au);
  EXPECT_EQ(recorder->formats.size(), 1u);
  EXPECT_EQ(recorder->buffers.size(), 2u);
  // Three-byte start code, non-IDR slice.
  const auto p = Cat({sc3, slice});
  Feed(p);
  ASSERT_EQ(recorder->buffers.size(), 3u);
  EXPECT_FALSE(recorder->buffers[2].key);
  EXPECT_EQ(recorder->buffers[2].bytes, Cat({BE(static_cast<uint32_t>(p.size() - 3)), slice}));
  // Leading garbage and a zero before 00 00 01 are not part of any unit.
  Feed(Cat({{0x12, 0x34, 0x00}, sc3, slice}));
  ASSERT_EQ(recorder->buffers.size(), 4u);
  EXPECT_EQ(recorder->buffers[3].bytes, Cat({BE(static_cast<uint32_t>(slice.size())), slice}));
  // Nothing: no start code, or one at the very end.
  Feed({0x01, 0x02, 0x03, 0x00, 0x01});
  Feed({0x65, 0x88, 0x00, 0x00, 0x01});
  Feed({});
  EXPECT_EQ(recorder->buffers.size(), 4u);
  EXPECT_EQ(recorder->formats.size(), 1u);
  // Four slices in one buffer: each behind its own length.
  Feed(Cat({sc4, slice, sc4, slice, sc3, slice, sc4, slice}));
  ASSERT_EQ(recorder->buffers.size(), 5u);
  const auto one = Cat({BE(static_cast<uint32_t>(slice.size())), slice});
  EXPECT_EQ(recorder->buffers[4].bytes, Cat({one, one, one, one}));
  EXPECT_EQ(recorder->buffers[4].length, one.size() * 4);
  EXPECT_EQ(recorder->keyFrameRequests, 0);
}

TEST_F(ParserTest, SliceBeforeParameterSetsRequestsKeyFrames) {
  const size_t before = StreamLogCount("need requestKeyFrame");
  Feed(Cat({sc4, slice}));
  Feed(Cat({sc4, idr}));
  EXPECT_EQ(recorder->keyFrameRequests, 2);
  EXPECT_TRUE(recorder->buffers.empty());
  EXPECT_EQ(StreamLogCount("need requestKeyFrame"), before + 2);
  // Only an SPS: still no description.
  Feed(Cat({sc4, sps, sc4, slice}));
  EXPECT_TRUE(recorder->formats.empty());
  EXPECT_EQ(recorder->keyFrameRequests, 3);
}

TEST_F(ParserTest, BadSpsGivesEmptyDescriptionAndKeyFrameRequests) {
  Feed(Cat({sc4, sps, sc4, pps, sc4, idr}));
  ASSERT_EQ(recorder->formats.size(), 1u);
  const size_t before = StreamLogCount("CMVideoFormatDescriptionCreateFromH264ParameterSets error");
  Feed(Cat({sc4, {0x67, 0xff, 0xff}, sc4, slice}));
  ASSERT_EQ(recorder->formats.size(), 2u);
  EXPECT_FALSE(recorder->formats[1]);
  EXPECT_EQ(recorder->keyFrameRequests, 1);
  EXPECT_EQ(StreamLogCount("CMVideoFormatDescriptionCreateFromH264ParameterSets error"), before + 1);
  Feed(Cat({sc4, slice}));
  EXPECT_EQ(recorder->keyFrameRequests, 2);
}

TEST_F(ParserTest, FoundPpsEveryThreeHundred) {
  ppsCount = 0;
  const size_t before = StreamLogCount("found pps");
  const auto unit = Cat({sc4, pps});
  for (int i = 0; i < 300; ++i) Feed(unit);
  EXPECT_EQ(StreamLogCount("found pps"), before);
  Feed(unit);
  EXPECT_EQ(StreamLogCount("found pps"), before + 1);
  for (int i = 0; i < 299; ++i) Feed(unit);
  EXPECT_EQ(StreamLogCount("found pps"), before + 1);
  Feed(unit);
  EXPECT_EQ(StreamLogCount("found pps"), before + 2);
}

TEST_F(ParserTest, GoneDelegateAndBaseClass) {
  recorder.reset();
  Feed(Cat({sc4, sps, sc4, pps, sc4, idr}));  // nothing to call, nothing breaks
  DALStreamIServices base;
  const uint8_t b[1] = {0};
  EXPECT_THROW(base.EnqueueStreamData(b, 1, VideoTimePoint()), std::logic_error);
}

const uint8_t* ByteSearch(const uint8_t* from, const uint8_t* end) {
  for (const uint8_t* p = from; p + 3 < end; ++p) {
    if (p[0] == 0 && p[1] == 0 && p[2] == 1) return (p > from && p[-1] == 0) ? p - 1 : p;
  }
  return end;
}

TEST(StartCodeSearch, MatchesByteByByteSearch) {
  std::mt19937 rng(11);
  std::vector<uint8_t> storage(64 + 8);
  for (int i = 0; i < 10000; ++i) {
    const size_t len = rng() % 65;
    const size_t align = rng() % 4;
    uint8_t* data = storage.data() + align;
    for (size_t j = 0; j < len; ++j) {
      const uint32_t r = rng() % 8;
      data[j] = r < 5 ? 0 : (r < 7 ? 1 : static_cast<uint8_t>(rng()));
    }
    for (size_t from = 0; from <= len; from += 1 + len / 4) {
      ASSERT_EQ(ff_avc_find_startcode(data + from, data + len), ByteSearch(data + from, data + len))
          << "len " << len << " align " << align << " from " << from;
    }
  }
}

TEST(ScaleSizeByRatio, Table) {
  struct Case {
    CGSize in;
    CGSize out;
  };
  const Case cases[] = {{{1920, 1080}, {1280, 720}}, {{1080, 1920}, {406, 720}}, {{4000, 3000}, {960, 720}},
                        {{641, 481}, {642, 482}},    {{640.7, 480.9}, {640, 480}}, {{0, 0}, {0, 0}}};
  for (const Case& c : cases) {
    const CGSize r = ScreenSizeAdapterTools::ScaleSizeByRatio(c.in, CGSize{1280, 720});
    EXPECT_EQ(r.width, c.out.width) << c.in.width << "x" << c.in.height;
    EXPECT_EQ(r.height, c.out.height) << c.in.width << "x" << c.in.height;
  }
}

}  // namespace
