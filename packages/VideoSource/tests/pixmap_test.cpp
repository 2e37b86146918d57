#include <gtest/gtest.h>

#include "fourcc_names.h"
#include <x264.h>

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "VideoSource/pixmap/simple_pixmap.h"
#include "VideoSource/pixmap/vector_pixmap.h"
#include "VideoSource/pixmap/x264_pixmap.h"
#include "VideoSource/resource/macos/macos_resource.h"

namespace {

using namespace videosource;
using video_common::FourCC;
using video_common::Point;
using video_common::Resolution;
using videosource_test::kBGRA;
using videosource_test::kNV12;
constexpr FourCC kMONO = video_common::kFourCCMONO;

uint32_t Word(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
void SetWord(uint8_t* p, uint32_t w) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(w >> (8 * i));
}

TEST(VectorPixmap, BgraLayoutWithAlignment) {
  auto pool = std::make_shared<MacosResource>();
  VectorPixmap pixmap(pool, 1918, 1080, kBGRA, 16);
  EXPECT_EQ(pixmap.GetLinesize(), 7680);
  EXPECT_EQ(pixmap.GetTotalLength(), 8294400u);
  EXPECT_EQ(pixmap.GetVector().size(), 8294400u);
  auto planes = pixmap.GetPlaneDatas();
  EXPECT_EQ(planes[0], pixmap.GetContiguousData());
  EXPECT_EQ(planes[1], nullptr);
  EXPECT_EQ(pixmap.GetMemoryType(), Host);
  EXPECT_EQ(pixmap.GetRotation(), Rotation0);
  EXPECT_EQ(pixmap.GetTimestamp(), Timestamp{});
}

TEST(VectorPixmap, Nv12Planes) {
  auto pool = std::make_shared<MacosResource>();
  VectorPixmap pixmap(pool, 1920, 1080, kNV12, 16);
  auto planes = pixmap.GetPlaneDatas();
  ASSERT_NE(planes[1], nullptr);
  EXPECT_EQ(planes[1] - planes[0], 2073600);
  EXPECT_EQ(planes[2], nullptr);
  EXPECT_EQ(planes[3], nullptr);
  EXPECT_EQ(pixmap.GetLinesizes(), (Linesizes{1920, 1920, 0, 0}));
  EXPECT_EQ(pixmap.GetLinecounts(), (Linecounts{1080, 540, 0, 0}));
}

TEST(VectorPixmap, ZeroFilledAloneReusedBytesFromAPool) {
  VectorPixmap alone(nullptr, 64, 8, kBGRA, 1);
  EXPECT_EQ(std::count(alone.GetVector().begin(), alone.GetVector().end(), 0), 64 * 8 * 4);

  auto pool = std::make_shared<MacosResource>();
  { std::memset(VectorPixmap(pool, 64, 8, kBGRA, 1).GetContiguousData(), 0xAB, 64 * 8 * 4); }
  VectorPixmap reused(pool, 64, 8, kBGRA, 1);
  EXPECT_EQ(std::count(reused.GetVector().begin(), reused.GetVector().end(), 0xAB), 64 * 8 * 4);

  std::vector<uint8_t> bytes(12);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  VectorPixmap copied(pool, 4, bytes.data(), 4, 2, kNV12);
  EXPECT_EQ(copied.GetVector(), bytes);
}

TEST(SimplePixmap, RotatedSizes) {
  SimplePixmap pixmap(1920, 1080, 7680, nullptr, kBGRA, Rotation90);
  EXPECT_EQ(pixmap.GetWidth(), 1080);
  EXPECT_EQ(pixmap.GetHeight(), 1920);
  EXPECT_EQ(pixmap.GetResolution(), (Resolution{1920, 1080}));
  EXPECT_EQ(pixmap.GetRotation(), Rotation90);
  SimplePixmap upside(1920, 1080, 7680, nullptr, kBGRA, Rotation180);
  EXPECT_EQ(upside.GetWidth(), 1920);
}

TEST(X264Pixmap, ColourSpacesAndLayoutFromThePicture) {
  auto pool = std::make_shared<MacosResource>();
  struct Case {
    FourCC fourcc;
    int csp;
    int planes;
  } cases[] = {
      {kNV12, 4, 2},
      {video_common::kFourCCYUY2, 9, 1},
      {video_common::kFourCCI444, 12, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(video_common::ToString(c.fourcc));
    EXPECT_EQ(X264Pixmap::ColorSpaceOf(c.fourcc), c.csp);
    X264Pixmap pixmap(pool, {64, 48}, c.fourcc);
    x264_picture_t* picture = pixmap.GetPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->img.i_csp, c.csp);
    EXPECT_EQ(picture->img.i_plane, c.planes);
    EXPECT_EQ(pixmap.GetLinesize(), picture->img.i_stride[0]);
    auto planes = pixmap.GetPlaneDatas();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(planes[i], picture->img.plane[i]) << i;
    EXPECT_EQ(pixmap.GetResolution(), (Resolution{64, 48}));
    pixmap.SetFrameType(X264_TYPE_IDR);
    EXPECT_EQ(picture->i_type, X264_TYPE_IDR);
  }
}

TEST(X264Pixmap, OtherFormatsThrowTheTableText) {
  auto pool = std::make_shared<MacosResource>();
  for (FourCC fourcc : {kBGRA, video_common::kFourCCAYUV, kMONO, FourCC(0)}) {
    try {
      X264Pixmap pixmap(pool, {64, 48}, fourcc);
      ADD_FAILURE() << "no exception for " << fourcc;
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "map::at:  key not found");
    }
  }
  EXPECT_EQ(pool->Size(), 0u);
}

TEST(X264Pixmap, WithoutAPictureTheLayoutIsEmpty) {
  X264Pixmap empty(nullptr, {64, 48}, kNV12);
  EXPECT_EQ(empty.GetPicture(), nullptr);
  EXPECT_EQ(empty.GetLinesize(), 0);
  EXPECT_EQ(empty.GetContiguousData(), nullptr);
  EXPECT_EQ(empty.GetPlaneDatas(), (PlaneDatas{}));
  empty.SetFrameType(X264_TYPE_IDR);
  // Filling it does nothing.
  VectorPixmap source(nullptr, 64, 48, kNV12, 1);
  empty.CopyFrom(source);
}

TEST(HostPixmap, SaveWritesPlanesRaw) {
  uint8_t bytes[12];
  for (int i = 0; i < 12; ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i);
  SimplePixmap pixmap(4, 2, 4, bytes, kNV12, Rotation0);
  char dir_template[] = "/tmp/pixmap-save-XXXXXX";
  ASSERT_NE(::mkdtemp(dir_template), nullptr);
  const std::string path = std::string(dir_template) + "/frame.nv12";
  pixmap.Save(path);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, std::vector<uint8_t>(bytes, bytes + 12));
  std::remove(path.c_str());
  ::rmdir(dir_template);

  EXPECT_NO_THROW(pixmap.Save("/nonexistent-directory/frame.nv12"));
}

// A BGRA frame whose rows are longer than its pixels, every pixel `word`.
struct Frame {
  static constexpr uint16_t kPad = 12;
  Frame(uint16_t w, uint16_t h, uint32_t word, Rotation rotation = Rotation0)
      : bytes(static_cast<size_t>(w * 4 + kPad) * h), pixmap(w, h, w * 4 + kPad, bytes.data(), kBGRA, rotation) {
    for (uint16_t y = 0; y < h; ++y) {
      for (uint16_t x = 0; x < w; ++x) SetWord(At(x, y), word);
      std::memset(At(w, y), 0xEE, kPad);
    }
  }
  uint8_t* At(int x, int y) { return bytes.data() + y * pixmap.GetLinesize() + x * 4; }
  uint32_t WordAt(int x, int y) { return Word(At(x, y)); }
  std::vector<uint8_t> bytes;
  SimplePixmap pixmap;
};

// A BGRA cursor whose pixel (x, y) is made by `word`.
std::shared_ptr<VectorPixmap> Cursor(uint16_t w, uint16_t h, const std::function<uint32_t(int, int)>& word) {
  auto cursor = std::make_shared<VectorPixmap>(nullptr, w, h, kBGRA, 1);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) SetWord(cursor->GetContiguousData() + (y * w + x) * 4, word(x, y));
  }
  return cursor;
}

uint32_t Coded(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x); }

TEST(HostPixmapDraw, Table) {
  constexpr uint32_t kFrameWord = 0x7F445566;
  auto mono = std::make_shared<VectorPixmap>(nullptr, 4, 1, kMONO, 1);
  mono->GetPlaneDatas()[0][0] = 0x30;  // AND: 0 0 1 1
  mono->GetPlaneDatas()[1][0] = 0x50;  // XOR: 0 1 0 1
  struct Case {
    const char* name;
    std::shared_ptr<VectorPixmap> cursor;
    Point position;
    uint32_t type;
    uint32_t frame_word;
    // Expected word of frame pixel (x, y), or 0 for "unchanged".
    std::function<uint32_t(int, int)> expected;
  } cases[] = {
      {"color alpha 0",
       Cursor(2, 2, [](int, int) { return 0x00112233u; }),
       {1, 1},
       Color,
       kFrameWord,
       [](int, int) { return 0u; }},
      {"color alpha 255",
       Cursor(2, 2, [](int, int) { return 0xFF112233u; }),
       {1, 1},
       Color,
       kFrameWord,
       [](int x, int y) { return x >= 1 && x <= 2 && y >= 1 && y <= 2 ? 0x7F112233u : 0u; }},
      {"color alpha 128",
       Cursor(1, 1, [](int, int) { return 0x80112233u; }),
       {0, 0},
       Color,
       kFrameWord,
       [](int x, int y) { return x == 0 && y == 0 ? 0x7F2A3B4Cu : 0u; }},
      {"monochrome pairs",
       mono,
       {2, 3},
       Monochrome,
       kFrameWord,
       [](int x, int y) -> uint32_t {
         if (y != 3) return 0;
         switch (x) {
           case 2:
             return 0x7F000000;  // AND 0, XOR 0: black
           case 3:
             return 0x7FFFFFFF;  // AND 0, XOR 1: white
           case 5:
             return 0x7FBBAA99;  // AND 1, XOR 1: inverted
           default:
             return 0;  // AND 1, XOR 0: unchanged
         }
       }},
      {"masked color",
       Cursor(2, 1, [](int x, int) { return x == 0 ? 0x00FF0000u : 0xFF0000FFu; }),
       {0, 0},
       MaskedColor,
       0xFF102030,
       [](int x, int y) { return y == 0 && x == 0   ? 0xFFFF0000u
                                 : y == 0 && x == 1 ? 0x001020CFu
                                                    : 0u; }},
      {"type 3",
       Cursor(2, 2, [](int, int) { return 0xFF112233u; }),
       {0, 0},
       3,
       kFrameWord,
       [](int, int) { return 0u; }},
      {"half off the right edge",
       Cursor(4, 4, Coded),
       {6, 1},
       Color,
       kFrameWord,
       [](int x, int y) { return x >= 6 && y >= 1 && y <= 4 ? (Coded(x - 6, y - 1) & 0xFFFFFF) | 0x7F000000 : 0u; }},
      {"negative position",
       Cursor(4, 4, Coded),
       {-2, -3},
       Color,
       kFrameWord,
       [](int x, int y) { return x <= 1 && y == 0 ? (Coded(x + 2, y + 3) & 0xFFFFFF) | 0x7F000000 : 0u; }},
      {"wholly outside", Cursor(4, 4, Coded), {8, 6}, Color, kFrameWord, [](int, int) { return 0u; }},
      {"wholly outside left", Cursor(4, 4, Coded), {-5, 0}, Color, kFrameWord, [](int, int) { return 0u; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frame frame(8, 6, c.frame_word);
    frame.pixmap.Draw(*c.cursor, c.position, static_cast<BlendType>(c.type));
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 8; ++x) {
        const uint32_t want = c.expected(x, y);
        EXPECT_EQ(frame.WordAt(x, y), want == 0 ? c.frame_word : want) << "(" << x << ", " << y << ")";
      }
      // The row padding is never written.
      EXPECT_EQ(frame.WordAt(8, y), 0xEEEEEEEEu);
    }
  }
}

TEST(HostPixmapDraw, DefaultTypeIsColor) {
  Frame frame(4, 4, 0x7F000000);
  frame.pixmap.Draw(*Cursor(1, 1, [](int, int) { return 0xFF123456u; }), {3, 3});
  EXPECT_EQ(frame.WordAt(3, 3), 0x7F123456u);
}

TEST(HostPixmapDraw, RotatedFrame) {
  // Stored 6 x 8, displayed 8 x 6: displayed (0, 0) is stored (0, 7).
  Frame frame(6, 8, 0x7F000000, Rotation90);
  ASSERT_EQ(frame.pixmap.GetWidth(), 8);
  frame.pixmap.Draw(*Cursor(2, 1, [](int x, int) { return x == 0 ? 0xFF0000AAu : 0xFF0000BBu; }), {0, 0});
  EXPECT_EQ(frame.WordAt(0, 7), 0x7F0000AAu);
  EXPECT_EQ(frame.WordAt(0, 6), 0x7F0000BBu);
  EXPECT_EQ(frame.WordAt(1, 7), 0x7F000000u);
}

TEST(HostPixmapDraw, WideMonoCursorReadsOnlyItsOwnRows) {
  // 33 pixels need 5 bytes a row; the vector is exactly 2 planes of 4 rows,
  // so a read past it trips AddressSanitizer.
  auto mono = std::make_shared<VectorPixmap>(nullptr, 33, 4, kMONO, 1);
  ASSERT_EQ(mono->GetLinesize(), 5);
  ASSERT_EQ(mono->GetVector().size(), 40u);
  auto planes = mono->GetPlaneDatas();
  std::memset(planes[0], 0xFF, 20);
  planes[1][3 * 5 + 4] = 0x80;  // XOR of pixel (32, 3)
  Frame frame(40, 8, 0x7F000000);
  frame.pixmap.Draw(*mono, {0, 0}, Monochrome);
  EXPECT_EQ(frame.WordAt(32, 3), 0x7FFFFFFFu);
  EXPECT_EQ(frame.WordAt(31, 3), 0x7F000000u);
  EXPECT_EQ(frame.WordAt(32, 2), 0x7F000000u);
}

TEST(HostPixmapDraw, MismatchedFormatsDrawNothing) {
  Frame frame(4, 4, 0x7F000000);
  auto nv12 = std::make_shared<VectorPixmap>(nullptr, 4, 4, kNV12, 1);
  std::memset(nv12->GetContiguousData(), 0xFF, nv12->GetTotalLength());
  frame.pixmap.Draw(*nv12, {0, 0}, Color);
  frame.pixmap.Draw(*Cursor(2, 2, Coded), {0, 0}, Monochrome);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(frame.WordAt(x, y), 0x7F000000u);
  }
}

TEST(HostPixmap, CopyFromBetweenRowLengths) {
  struct Case {
    uint16_t from_linesize, from_height, to_linesize, to_height;
  } cases[] = {
      {24, 3, 16, 2},  // longer and more source rows
      {16, 2, 24, 3},  // shorter and fewer source rows
      {16, 3, 16, 3},  // same layout
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from_linesize) + "->" + std::to_string(c.to_linesize));
    std::vector<uint8_t> source_bytes(static_cast<size_t>(c.from_linesize) * c.from_height);
    for (size_t i = 0; i < source_bytes.size(); ++i) source_bytes[i] = static_cast<uint8_t>(i + 1);
    VectorPixmap source(nullptr, c.from_linesize, source_bytes.data(), 4, c.from_height, kBGRA);
    // Exactly sized vectors: an overrun on either side trips AddressSanitizer.
    VectorPixmap target(nullptr, c.to_linesize, nullptr, 4, c.to_height, kBGRA);
    target.CopyFrom(source);
    const auto& out = target.GetVector();
    for (uint16_t y = 0; y < c.to_height; ++y) {
      for (uint16_t x = 0; x < c.to_linesize; ++x) {
        const bool copied = y < c.from_height && x < c.from_linesize;
        const uint8_t want = copied ? source_bytes[y * c.from_linesize + x] : 0;
        ASSERT_EQ(out[y * c.to_linesize + x], want) << x << "," << y;
      }
    }
  }
}

TEST(HostPixmap, CopyFromAllPlanes) {
  std::vector<uint8_t> bytes(8 * 4 + 8 * 2);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 3 + 1);
  VectorPixmap source(nullptr, 8, bytes.data(), 8, 4, kNV12);
  auto pool = std::make_shared<MacosResource>();
  VectorPixmap target(pool, 8, 4, kNV12, 8);
  target.CopyFrom(source);
  EXPECT_EQ(target.GetVector(), bytes);
}

}  // namespace
