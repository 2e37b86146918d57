// Payload unpackers: H.264 packet types, the frame-assembly helper, the
// other unpackers' edge cases, and round trips through the packers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtp/media_server/rtp_packet.h"
#include "base/deps/rtp/media_server/rtp_payload.h"
#include "base/deps/rtp/media_server/rtp_payload_helper.h"
#include "testsupport/param_names.h"

namespace rtp_unpack_cases {

using Bytes = std::vector<uint8_t>;
constexpr int kLost = RTP_PAYLOAD_FLAG_PACKET_LOST;

struct Delivery {
  Bytes data;
  uint32_t timestamp;
  int flags;
  bool operator==(const Delivery& o) const { return data == o.data && timestamp == o.timestamp && flags == o.flags; }
};

void PrintTo(const Delivery& d, std::ostream* os) {
  *os << "{" << d.data.size() << " bytes, ts " << d.timestamp << ", flags " << d.flags << "}";
}

struct Sink {
  std::vector<Delivery> out;
  static int Packet(void* param, const void* data, int bytes, uint32_t timestamp, int flags) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    static_cast<Sink*>(param)->out.push_back({Bytes(p, p + bytes), timestamp, flags});
    return 0;
  }
  rtp_payload_t Handler() { return rtp_payload_t{nullptr, nullptr, Packet}; }
};

struct Pkt {
  uint16_t seq;
  uint32_t ts;
  bool marker;
  Bytes payload;
  int pt = 96;
};

Bytes Serialize(const Pkt& p) {
  Bytes b = {0x80, static_cast<uint8_t>((p.marker ? 0x80 : 0) | p.pt), static_cast<uint8_t>(p.seq >> 8),
             static_cast<uint8_t>(p.seq)};
  for (int i = 3; i >= 0; i--) b.push_back(static_cast<uint8_t>(p.ts >> (8 * i)));
  for (int i = 0; i < 4; i++) b.push_back(0x42);
  b.insert(b.end(), p.payload.begin(), p.payload.end());
  return b;
}

std::vector<std::string> g_log;
void CaptureLog(const char*, int, const char*, int level, const char* text) {
  if (level == nub::LOG_WARN) g_log.push_back(text);
}

struct H264Case {
  const char* what;
  std::vector<Pkt> packets;
  std::vector<int> results;
  std::vector<Delivery> deliveries;
  std::vector<std::string> log;
};

void PrintTo(const H264Case& c, std::ostream* os) { *os << c.what; }

class H264Unpack : public ::testing::TestWithParam<H264Case> {};

TEST_P(H264Unpack, DeliversUnitsWithTheirFlags) {
  const H264Case& c = GetParam();
  Sink sink;
  rtp_payload_t handler = sink.Handler();
  rtp_payload_coder_t* coder = rtp_payload_decode_create(96, "H264", &handler, &sink);
  ASSERT_NE(coder, nullptr);
  g_log.clear();
  nub::Log::setLogCallback(CaptureLog, LOG_TAG_BASE);
  std::vector<int> results;
  for (const Pkt& p : c.packets) {
    const Bytes b = Serialize(p);
    results.push_back(rtp_payload_decode_input(coder, b.data(), static_cast<int>(b.size())));
  }
  nub::Log::setLogCallback(nullptr, LOG_TAG_BASE);
  rtp_payload_decode_destroy(coder);
  EXPECT_EQ(results, c.results);
  EXPECT_EQ(sink.out, c.deliveries);
  EXPECT_EQ(g_log, c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Table, H264Unpack,
    ::testing::Values(
        H264Case{"first packet at 40000", {{40000, 100, true, {0x65, 1, 2}}}, {1}, {{{0x65, 1, 2}, 100, 0}}, {}},
        H264Case{"first packet at 0",
                 {{0, 100, true, {0x65, 1}}, {1, 200, true, {0x41, 2}}},
                 {1, 1},
                 {{{0x65, 1}, 100, 0}, {{0x41, 2}, 200, 0}},
                 {}},
        H264Case{"a gap flags the next unit only",
                 {{10, 1, false, {0x41, 1}}, {12, 1, false, {0x41, 2}}, {13, 1, true, {0x41, 3}}},
                 {1, 1, 1},
                 {{{0x41, 1}, 1, 0}, {{0x41, 2}, 1, kLost}, {{0x41, 3}, 1, 0}},
                 {"packet loss. recv seq:12 need_seq(cur+1):11"}},
        H264Case{"FU-A middle without a start",
                 {{1, 7, false, {0x7C, 0x05, 9, 9}}, {2, 7, false, {0x7C, 0x85, 1, 2}}, {3, 7, true, {0x7C, 0x45, 3}}},
                 {0, 1, 1},
                 {{{0x65, 1, 2, 3}, 7, kLost}},
                 {}},
        H264Case{"FU-B start, middle and end",
                 {{1, 7, false, {0x7D, 0x81, 0, 5, 1}},
                  {2, 7, false, {0x7D, 0x01, 0, 6, 2}},
                  {3, 7, true, {0x7D, 0x41, 0, 7, 3}}},
                 {1, 1, 1},
                 {{{0x61, 1, 2, 3}, 7, 0}},
                 {}},
        H264Case{"STAP-A of two units",
                 {{5, 500, true, {0x78, 0, 3, 0x41, 1, 2, 0, 4, 0x41, 3, 4, 5}}},
                 {1},
                 {{{0x41, 1, 2}, 500, 0}, {{0x41, 3, 4, 5}, 500, 0}},
                 {}},
        H264Case{"STAP-A with a size past the end",
                 {{5, 500, false, {0x78, 0, 9, 0x41, 1}}, {6, 500, true, {0x41, 2}}},
                 {-22, 1},
                 {{{0x41, 2}, 500, kLost}},
                 {}},
        H264Case{"MTAP16 timestamp offset",
                 {{5, 1000, true, {0x7A, 0, 0, 0, 6, 0, 0x0B, 0xB8, 0x41, 7, 8}}},
                 {1},
                 {{{0x41, 7, 8}, 4000, 0}},
                 {}},
        H264Case{"MTAP24 timestamp offset",
                 {{5, 1000, true, {0x7B, 0, 0, 0, 7, 0, 0, 0x0B, 0xB8, 0x41, 7, 8}}},
                 {1},
                 {{{0x41, 7, 8}, 4000, 0}},
                 {}},
        H264Case{"reserved type 0", {{5, 1, true, {0x00, 1}}}, {0}, {}, {"reserved nalu 0 or 31"}},
        H264Case{"empty payload", {{5, 1, true, {}}}, {-22}, {}, {}}), testsupport::PrintedName());

// ---- frame-assembly helper (through MP4V-ES) ----

struct HelperCase {
  const char* what;
  std::vector<Pkt> packets;
  std::vector<int> results;
  std::vector<Delivery> deliveries;
};

void PrintTo(const HelperCase& c, std::ostream* os) { *os << c.what; }

class HelperUnpack : public ::testing::TestWithParam<HelperCase> {};

TEST_P(HelperUnpack, AssemblesFrames) {
  const HelperCase& c = GetParam();
  Sink sink;
  rtp_payload_t handler = sink.Handler();
  rtp_payload_coder_t* coder = rtp_payload_decode_create(96, "MP4V-ES", &handler, &sink);
  ASSERT_NE(coder, nullptr);
  std::vector<int> results;
  for (const Pkt& p : c.packets) {
    const Bytes b = Serialize(p);
    results.push_back(rtp_payload_decode_input(coder, b.data(), static_cast<int>(b.size())));
  }
  rtp_payload_decode_destroy(coder);
  EXPECT_EQ(results, c.results);
  EXPECT_EQ(sink.out, c.deliveries);
}

INSTANTIATE_TEST_SUITE_P(Table, HelperUnpack,
                         ::testing::Values(HelperCase{"two packets, the second marked",
                                                      {{1, 90, false, {1, 2}}, {2, 90, true, {3}}},
                                                      {1, 1},
                                                      {{{1, 2, 3}, 90, 0}}},
                                           HelperCase{"the lost end of A and B after it",
                                                      {{1, 90, false, {1}},
                                                       {2, 90, false, {2}},
                                                       {4, 180, false, {4}},
                                                       {5, 180, true, {5}},
                                                       {6, 270, false, {6}},
                                                       {7, 270, true, {7}},
                                                       {8, 360, true, {8}}},
                                                      {1, 1, 0, 1, 1, 1, 1},
                                                      {{{6, 7}, 270, kLost}, {{8}, 360, 0}}},
                                           HelperCase{"a new timestamp ends an unmarked frame",
                                                      {{1, 90, false, {1}}, {2, 180, true, {2}}},
                                                      {1, 1},
                                                      {{{1}, 90, 0}, {{2}, 180, 0}}}), testsupport::PrintedName());

// ---- the other unpackers' edge cases ----

struct OtherCase {
  const char* what;
  int payload;
  const char* encoding;
  std::vector<Pkt> packets;
  std::vector<int> results;
  std::vector<Delivery> deliveries;
};

void PrintTo(const OtherCase& c, std::ostream* os) { *os << c.what; }

class OtherUnpack : public ::testing::TestWithParam<OtherCase> {};

TEST_P(OtherUnpack, Results) {
  const OtherCase& c = GetParam();
  Sink sink;
  rtp_payload_t handler = sink.Handler();
  rtp_payload_coder_t* coder = rtp_payload_decode_create(c.payload, c.encoding, &handler, &sink);
  ASSERT_NE(coder, nullptr);
  std::vector<int> results;
  for (const Pkt& p : c.packets) {
    const Bytes b = Serialize(p);
    results.push_back(rtp_payload_decode_input(coder, b.data(), static_cast<int>(b.size())));
  }
  rtp_payload_decode_destroy(coder);
  EXPECT_EQ(results, c.results);
  EXPECT_EQ(sink.out, c.deliveries);
}

Pkt WithPt(Pkt p, int pt) {
  p.pt = pt;
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OtherUnpack,
    ::testing::Values(
        OtherCase{"VP8 descriptor only", 96, "VP8", {{1, 9, true, {0x10}}}, {-1}, {}},
        OtherCase{"VP8 picture ID cut off", 96, "VP8", {{1, 9, true, {0x90, 0x80, 0x81}}}, {-1}, {}},
        OtherCase{"VP8 long descriptor",
                  96,
                  "VP8",
                  {{1, 9, true, {0x90, 0xF0, 0x81, 0x02, 7, 8, 0xAB}}},
                  {1},
                  {{{0xAB}, 9, 0}}},
        OtherCase{"VP9 flexible mode with diffs",
                  96,
                  "VP9",
                  {{1, 9, true, {0xDC, 0x81, 0x02, 0x21, 0x03, 0x04, 0xCD}}},
                  {1},
                  {{{0xCD}, 9, 0}}},
        OtherCase{"MPEG video with payload type 96", 32, nullptr, {{1, 9, true, {0, 0, 0x18, 0, 1, 2}}}, {-22}, {}},
        OtherCase{"MPEG video skips its header",
                  32,
                  nullptr,
                  {WithPt({1, 9, true, {0, 0, 0x18, 0, 0, 0, 1, 0}}, 32)},
                  {1},
                  {{{0, 0, 1, 0}, 9, 0}}},
        OtherCase{"plain after a gap",
                  0,
                  nullptr,
                  {WithPt({1, 160, false, {1}}, 0), WithPt({2, 320, false, {2}}, 0), WithPt({9, 480, false, {3}}, 0),
                   WithPt({10, 640, false, {}}, 0)},
                  {1, 1, 1, 1},
                  {{{1}, 160, 0}, {{2}, 320, 0}, {{3}, 480, 0}}},
        OtherCase{"LATM sub-frames in one packet",
                  96,
                  "MP4A-LATM",
                  {{1, 9, true, {2, 0xA, 0xB, 1, 0xC}}},
                  {1},
                  {{{0xA, 0xB}, 9, 0}, {{0xC}, 9, 0}}},
        OtherCase{"mpeg4-generic two AU headers",
                  96,
                  "mpeg4-generic",
                  {{1, 9, true, {0, 32, 0, 0x10, 0, 0x08, 5, 6, 7}}},
                  {1},
                  {{{5, 6}, 9, 0}, {{7}, 9, 0}}},
        OtherCase{
            "mpeg4-generic header length below 9", 96, "mpeg4-generic", {{1, 9, true, {0, 8, 0, 0x10, 5}}}, {-1}, {}},
        OtherCase{"transport stream marker drops the gathered data",
                  33,
                  nullptr,
                  {WithPt({1, 9, false, {1}}, 33), WithPt({2, 9, true, {2}}, 33), WithPt({3, 18, false, {3}}, 33)},
                  {1, 1, 1},
                  {{{2}, 9, kLost}}}), testsupport::PrintedName());

TEST(Unpack, EveryPackerHasAnUnpacker) {
  const std::vector<std::pair<int, const char*>> table = {
      {96, "H264"},      {96, "H265"},          {96, "HEVC"},  {96, "H266"},  {96, "MP4V-ES"}, {96, "MPEG4"},
      {96, "MP4A-LATM"}, {96, "mpeg4-generic"}, {96, "VP8"},   {96, "VP9"},   {96, "AV1"},     {96, "MP2P"},
      {96, "PS"},        {96, "MP1S"},          {96, "opus"},  {96, "G7221"}, {0, nullptr},    {8, nullptr},
      {14, nullptr},     {32, nullptr},         {33, nullptr}, {35, nullptr}};
  Sink sink;
  rtp_payload_t handler = sink.Handler();
  for (const auto& [pt, name] : table) {
    rtp_payload_coder_t* coder = rtp_payload_decode_create(pt, name, &handler, &sink);
    EXPECT_NE(coder, nullptr) << pt << " " << (name ? name : "");
    rtp_payload_decode_destroy(coder);
  }
  EXPECT_EQ(rtp_payload_decode_create(96, "nothing", &handler, &sink), nullptr);
  EXPECT_EQ(rtp_payload_decode_input(nullptr, "x", 1), -22);
}

// ---- round trips through the packers ----

enum class Shape { kRaw, kH264, kH265, kH266, kAv1, kMpegVideo };

struct RoundTripCase {
  const char* what;
  int payload;
  const char* encoding;
  Shape shape;
  int min_size;
  int max_size;
  bool loss_flags;  // the unpacker tracks losses
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.what; }

Bytes RandomBytes(std::mt19937* rng, int n) {
  Bytes b(static_cast<size_t>(n));
  for (auto& v : b) v = static_cast<uint8_t>((*rng)());
  return b;
}

void AppendUnit(Bytes* frame, const Bytes& unit) {
  const uint32_t n = static_cast<uint32_t>(unit.size());
  for (int i = 3; i >= 0; i--) frame->push_back(static_cast<uint8_t>(n >> (8 * i)));
  frame->insert(frame->end(), unit.begin(), unit.end());
}

// A frame of about size bytes in the shape the packer takes; NAL units are
// 4-byte length prefixed.
Bytes MakeFrame(std::mt19937* rng, Shape shape, int size) {
  switch (shape) {
    case Shape::kRaw:
      return RandomBytes(rng, size);
    case Shape::kMpegVideo: {
      Bytes b = {0, 0, 1, 0};
      Bytes rest = RandomBytes(rng, size - 4);
      b.insert(b.end(), rest.begin(), rest.end());
      return b;
    }
    case Shape::kAv1: {
      Bytes frame;
      const uint8_t types[] = {1, 3, 4, 5, 6};
      int left = size;
      while (left > 0) {
        const int n = std::min(left, 1 + static_cast<int>((*rng)() % 60000));
        const bool ext = (*rng)() % 4 == 0;
        const uint8_t header = static_cast<uint8_t>((types[(*rng)() % 5] << 3) | 0x02 | (ext ? 0x04 : 0));
        frame.push_back(header);
        if (ext) frame.push_back(static_cast<uint8_t>((*rng)()));
        uint32_t v = static_cast<uint32_t>(n);
        do {
          uint8_t byte = v & 0x7F;
          v >>= 7;
          if (v) byte |= 0x80;
          frame.push_back(byte);
        } while (v);
        Bytes body = RandomBytes(rng, n);
        frame.insert(frame.end(), body.begin(), body.end());
        left -= n;
      }
      return frame;
    }
    default: {
      Bytes frame;
      int left = size;
      while (left > 0) {
        int n = std::min(left, 3 + static_cast<int>((*rng)() % 40000));
        if (left - n < 3) n = left;
        Bytes unit = RandomBytes(rng, n);
        if (shape == Shape::kH264) {
          const uint8_t types[] = {1, 5, 6, 7, 8, 9};
          unit[0] = static_cast<uint8_t>(0x60 | types[(*rng)() % 6]);
        } else if (shape == Shape::kH265) {
          const uint8_t types[] = {1, 19, 32, 33, 34, 39};
          unit[0] = static_cast<uint8_t>(types[(*rng)() % 6] << 1);
          unit[1] = 1;
        } else {
          const uint8_t types[] = {1, 7, 8, 14, 15, 16};
          unit[0] = 0;
          unit[1] = static_cast<uint8_t>((types[(*rng)() % 6] << 3) | 1);
        }
        AppendUnit(&frame, unit);
        left -= n;
      }
      return frame;
    }
  }
}

struct Packets {
  std::vector<Bytes> list;
  static void* Alloc(void*, int bytes) { return malloc(static_cast<size_t>(bytes)); }
  static void Free(void*, void* p) { free(p); }
  static int Packet(void* param, const void* packet, int bytes, uint32_t, int) {
    const uint8_t* p = static_cast<const uint8_t*>(packet);
    static_cast<Packets*>(param)->list.emplace_back(p, p + bytes);
    return 0;
  }
};

class UnpackRoundTrip : public ::testing::TestWithParam<RoundTripCase> {
 protected:
  static constexpr uint32_t kTs0 = 123456;
  void SetUp() override {
    const RoundTripCase& c = GetParam();
    std::mt19937 rng(7);
    std::vector<int> sizes = {c.min_size, c.min_size + 1, 1300, 1500, c.max_size};
    while (sizes.size() < 14) sizes.push_back(c.min_size + static_cast<int>(rng() % (c.max_size - c.min_size + 1)));
    for (int s : sizes) frames.push_back(MakeFrame(&rng, c.shape, std::min(std::max(s, c.min_size), c.max_size)));

    rtp_payload_t handler{Packets::Alloc, Packets::Free, Packets::Packet};
    rtp_payload_coder_t* packer = rtp_payload_encode_create(c.payload, c.encoding, 65500, 0x1234, &handler, &packets);
    ASSERT_NE(packer, nullptr);
    for (size_t i = 0; i <= frames.size(); i++) {
      // One more small frame at the end ends the last one for the unpackers
      // that end frames by timestamp.
      const Bytes flush = MakeFrame(&rng, c.shape, c.min_size);
      const Bytes& f = i < frames.size() ? frames[i] : flush;
      first_packet.push_back(packets.list.size());
      ASSERT_EQ(rtp_payload_encode_input(packer, f.data(), static_cast<int>(f.size()), Ts(i)), 0) << i;
    }
    rtp_payload_encode_destroy(packer);
  }
  static uint32_t Ts(size_t i) { return kTs0 + 3000 * static_cast<uint32_t>(i); }

  // Deliveries joined per timestamp into frames of the packer's shape.
  std::map<uint32_t, Bytes> Joined(const std::vector<Delivery>& out) const {
    std::map<uint32_t, Bytes> joined;
    const Shape shape = GetParam().shape;
    for (const Delivery& d : out) {
      Bytes& f = joined[d.timestamp];
      if (shape == Shape::kH264 || shape == Shape::kH265 || shape == Shape::kH266)
        AppendUnit(&f, d.data);
      else
        f.insert(f.end(), d.data.begin(), d.data.end());
    }
    return joined;
  }

  std::vector<Bytes> frames;
  Packets packets;
  std::vector<size_t> first_packet;
};

TEST_P(UnpackRoundTrip, FramesComeBackWhole) {
  const RoundTripCase& c = GetParam();
  Sink sink;
  rtp_payload_t handler = sink.Handler();
  rtp_payload_coder_t* coder = rtp_payload_decode_create(c.payload, c.encoding, &handler, &sink);
  ASSERT_NE(coder, nullptr);
  for (const Bytes& p : packets.list) {
    const int r = rtp_payload_decode_input(coder, p.data(), static_cast<int>(p.size()));
    ASSERT_EQ(r, 1);
  }
  rtp_payload_decode_destroy(coder);
  for (const Delivery& d : sink.out) EXPECT_EQ(d.flags, 0);
  const auto joined = Joined(sink.out);
  for (size_t i = 0; i < frames.size(); i++) {
    auto it = joined.find(Ts(i));
    ASSERT_NE(it, joined.end()) << "frame " << i << " of " << frames[i].size() << " bytes";
    EXPECT_TRUE(it->second == frames[i]) << "frame " << i << ": " << it->second.size() << " vs " << frames[i].size();
  }
}

TEST_P(UnpackRoundTrip, EveryTwentiethPacketLost) {
  const RoundTripCase& c = GetParam();
  Sink sink;
  rtp_payload_t handler = sink.Handler();
  rtp_payload_coder_t* coder = rtp_payload_decode_create(c.payload, c.encoding, &handler, &sink);
  ASSERT_NE(coder, nullptr);
  std::vector<size_t> after_drop;  // deliveries made before the packet after each drop
  for (size_t i = 0; i < packets.list.size(); i++) {
    if (i % 20 == 19) {
      after_drop.push_back(sink.out.size());
      continue;
    }
    const Bytes& p = packets.list[i];
    const int r = rtp_payload_decode_input(coder, p.data(), static_cast<int>(p.size()));
    ASSERT_TRUE(r == 1 || r == 0 || r == -1) << r;
  }
  rtp_payload_decode_destroy(coder);
  ASSERT_FALSE(after_drop.empty());
  if (c.loss_flags) {
    for (size_t d : after_drop)
      if (d < sink.out.size()) { EXPECT_EQ(sink.out[d].flags, kLost) << "delivery " << d; }
  }
  // What comes out unflagged is what went in.
  const bool nal = c.shape == Shape::kH264 || c.shape == Shape::kH265 || c.shape == Shape::kH266;
  for (const Delivery& d : sink.out) {
    if (d.flags != 0 && c.shape == Shape::kAv1) continue;  // the rest of a damaged unit
    const size_t i = (d.timestamp - kTs0) / 3000;
    ASSERT_LE(i, frames.size());
    if (i == frames.size()) continue;
    if (nal) {
      Bytes unit;
      AppendUnit(&unit, d.data);
      EXPECT_NE(std::search(frames[i].begin(), frames[i].end(), unit.begin(), unit.end()), frames[i].end());
    } else if (c.loss_flags) {  // the plain unpacker hands out packets, not frames
      EXPECT_TRUE(d.data == frames[i]) << "frame " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, UnpackRoundTrip,
    ::testing::Values(RoundTripCase{"H264", 96, "H264", Shape::kH264, 2, 200 * 1024, true},
                      RoundTripCase{"H265", 96, "H265", Shape::kH265, 3, 200 * 1024, true},
                      RoundTripCase{"H266", 96, "H266", Shape::kH266, 3, 200 * 1024, true},
                      RoundTripCase{"AV1", 96, "AV1", Shape::kAv1, 2, 200 * 1024, true},
                      RoundTripCase{"VP8", 96, "VP8", Shape::kRaw, 1, 200 * 1024, true},
                      RoundTripCase{"VP9", 96, "VP9", Shape::kRaw, 1, 200 * 1024, true},
                      RoundTripCase{"MP4V_ES", 96, "MP4V-ES", Shape::kRaw, 1, 200 * 1024, true},
                      // The length prefix of the packer reaches about 100 KB.
                      RoundTripCase{"MP4A_LATM", 96, "MP4A-LATM", Shape::kRaw, 1, 100 * 1000, true},
                      // 13-bit AU sizes.
                      RoundTripCase{"mpeg4_generic", 96, "mpeg4-generic", Shape::kRaw, 1, 8191, true},
                      RoundTripCase{"MPEG_audio", 14, nullptr, Shape::kRaw, 1, 200 * 1024, true},
                      RoundTripCase{"MPEG_video", 32, nullptr, Shape::kMpegVideo, 5, 200 * 1024, true},
                      RoundTripCase{"MP2T", 33, nullptr, Shape::kRaw, 1, 200 * 1024, true},
                      RoundTripCase{"MP2P", 96, "MP2P", Shape::kRaw, 1, 200 * 1024, true},
                      RoundTripCase{"opus", 96, "opus", Shape::kRaw, 1, 200 * 1024, false}),
                      testsupport::PrintedName());

}  // namespace rtp_unpack_cases
