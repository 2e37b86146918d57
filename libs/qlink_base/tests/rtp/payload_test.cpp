// The payload packers, their lookup and the static payload-type table.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "base/deps/rtp/media_server/rtp_packet.h"
#include "base/deps/rtp/media_server/rtp_payload.h"
#include "rtp_capture.h"
#include "testsupport/param_names.h"

namespace rtp_payload_cases {

using Bytes = std::vector<uint8_t>;
using rtp_capture::Capture;

// A unit with the given header bytes and a body free of zero bytes.
Bytes Unit(Bytes header, int size) {
  Bytes u = header;
  for (int i = static_cast<int>(u.size()); i < size; i++) u.push_back(static_cast<uint8_t>(1 + i % 250));
  return u;
}

Bytes Join(const std::vector<Bytes>& parts, const Bytes& prefix) {
  Bytes out;
  for (const Bytes& p : parts) {
    out.insert(out.end(), prefix.begin(), prefix.end());
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

Bytes LengthPrefixed(const std::vector<Bytes>& parts, int width) {
  Bytes out;
  for (const Bytes& p : parts) {
    for (int i = width - 1; i >= 0; i--) out.push_back(static_cast<uint8_t>(p.size() >> (8 * i)));
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

int Input(Capture* c, const Bytes& frame, uint32_t ts = 3600) {
  return rtp_payload_encode_input(c->coder, frame.data(), static_cast<int>(frame.size()), ts);
}

struct Coder {
  Capture c;
  Coder(int payload, const char* name, uint16_t seq = 1000) { rtp_capture::Make(&c, payload, name, seq); }
  ~Coder() { rtp_payload_encode_destroy(c.coder); }
};

const Bytes kStart4 = {0, 0, 0, 1};
const Bytes kStart3 = {0, 0, 1};

TEST(RtpH264Pack, UnitThatFitsGoesInOnePacket) {
  Coder k(96, "H264");
  ASSERT_NE(k.c.coder, nullptr);
  const Bytes nal = Unit({0x65}, 1422);
  EXPECT_EQ(Input(&k.c, Join({nal}, kStart4)), 0);
  ASSERT_EQ(k.c.packets.size(), 1u);
  EXPECT_EQ(k.c.packets[0].size(), 1434u);
  EXPECT_EQ(Bytes(k.c.Payload(0), k.c.Payload(0) + k.c.PayloadSize(0)), nal);
  EXPECT_TRUE(k.c.Marker(0));
  EXPECT_EQ(k.c.allocs, 1);
  EXPECT_EQ(k.c.frees, 1);
}

TEST(RtpH264Pack, OneByteMoreMakesTwoFuA) {
  Coder k(96, "H264");
  const Bytes nal = Unit({0x65}, 1423);
  EXPECT_EQ(Input(&k.c, Join({nal}, kStart4)), 0);
  ASSERT_EQ(k.c.packets.size(), 2u);
  EXPECT_EQ(k.c.PayloadSize(0), 2 + 1420);
  EXPECT_EQ(k.c.PayloadSize(1), 2 + 2);
  EXPECT_EQ(k.c.Payload(0)[0], (0x65 & 0xE0) | 28);
  EXPECT_EQ(k.c.Payload(0)[1], 0x80 | 5);
  EXPECT_EQ(k.c.Payload(1)[0], (0x65 & 0xE0) | 28);
  EXPECT_EQ(k.c.Payload(1)[1], 0x40 | 5);
  Bytes rebuilt = {0x65};
  rebuilt.insert(rebuilt.end(), k.c.Payload(0) + 2, k.c.Payload(0) + k.c.PayloadSize(0));
  rebuilt.insert(rebuilt.end(), k.c.Payload(1) + 2, k.c.Payload(1) + k.c.PayloadSize(1));
  EXPECT_EQ(rebuilt, nal);
  EXPECT_FALSE(k.c.Marker(0));
  EXPECT_TRUE(k.c.Marker(1));
  EXPECT_EQ(k.c.Seq(0), 1000);
  EXPECT_EQ(k.c.Seq(1), 1001);
}

std::vector<Bytes> AccessUnit() { return {Unit({0x67, 0x42}, 10), Unit({0x68}, 4), Unit({0x65}, 3000)}; }

std::vector<Bytes> Pack264(const Bytes& frame) {
  Coder k(96, "h264");
  EXPECT_EQ(Input(&k.c, frame), 0);
  return k.c.packets;
}

// Annex B with 4- or 3-byte start codes and 4- or 3-byte length prefixes all
// give the same packets.
TEST(RtpH264Pack, AccessUnitInEveryFraming) {
  const std::vector<Bytes> reference = Pack264(Join(AccessUnit(), kStart4));
  ASSERT_EQ(reference.size(), 5u);  // SPS, PPS, IDR in three fragments
  {
    Coder k(96, "H264");
    Input(&k.c, Join(AccessUnit(), kStart4));
    EXPECT_EQ(Bytes(k.c.Payload(0), k.c.Payload(0) + k.c.PayloadSize(0)), AccessUnit()[0]);
    EXPECT_EQ(Bytes(k.c.Payload(1), k.c.Payload(1) + k.c.PayloadSize(1)), AccessUnit()[1]);
    for (size_t i = 0; i < 5; i++) EXPECT_EQ(k.c.Marker(i), i == 4) << i;
  }
  EXPECT_EQ(Pack264(Join(AccessUnit(), kStart3)), reference);
  EXPECT_EQ(Pack264(LengthPrefixed(AccessUnit(), 4)), reference);
  EXPECT_EQ(Pack264(LengthPrefixed(AccessUnit(), 3)), reference);
  // Bytes before the first start code and zeros after a unit are dropped.
  Bytes noisy = {7, 7};
  for (const Bytes& u : AccessUnit()) {
    noisy.insert(noisy.end(), kStart3.begin(), kStart3.end());
    noisy.insert(noisy.end(), u.begin(), u.end());
    noisy.insert(noisy.end(), {0, 0});
  }
  EXPECT_EQ(Pack264(noisy), reference);
}

TEST(RtpH264Pack, ShortOrStartlessInputSendsNothing) {
  EXPECT_TRUE(Pack264({0, 0, 1}).empty());
  EXPECT_TRUE(Pack264({9, 8, 7, 6, 5, 4}).empty());  // no start code, no fitting lengths
  EXPECT_TRUE(Pack264({}).empty());
}

TEST(RtpH264Pack, MarkerOnlyOnTheLastUnitOfVideo) {
  // A lone SPS is the last unit but no slice: no marker.
  std::vector<Bytes> p = Pack264(Join({Unit({0x67}, 8)}, kStart4));
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0][1] & 0x80, 0);
}

TEST(RtpH264Pack, FailuresStopTheFrame) {
  {
    Coder k(96, "H264");
    k.c.fail_alloc_at = 3;
    EXPECT_EQ(Input(&k.c, Join(AccessUnit(), kStart4)), -12);
    EXPECT_EQ(k.c.packets.size(), 3u);
    EXPECT_EQ(k.c.allocs, k.c.frees);
  }
  {
    Coder k(96, "H264");
    k.c.fail_packet_at = 1;
    EXPECT_EQ(Input(&k.c, Join(AccessUnit(), kStart4)), 5);
    EXPECT_EQ(k.c.packets.size(), 2u);
    EXPECT_EQ(k.c.allocs, k.c.frees);
  }
}

TEST(RtpH265Pack, FragmentsBehindTheFuHeaders) {
  Coder k(96, "HEVC");
  const Bytes vps = Unit({0x40, 0x01}, 20);
  const Bytes idr = Unit({0x26, 0x01}, 3000);  // IDR_W_RADL, type 19
  EXPECT_EQ(Input(&k.c, Join({vps, idr}, kStart4)), 0);
  ASSERT_EQ(k.c.packets.size(), 4u);
  EXPECT_EQ(Bytes(k.c.Payload(0), k.c.Payload(0) + k.c.PayloadSize(0)), vps);
  Bytes rebuilt = {0x26, 0x01};
  const uint8_t fu[3] = {0x80 | 19, 19, 0x40 | 19};
  for (size_t i = 1; i < 4; i++) {
    EXPECT_EQ(k.c.Payload(i)[0], (0x26 & 0x81) | (49 << 1));
    EXPECT_EQ(k.c.Payload(i)[1], 0x01);
    EXPECT_EQ(k.c.Payload(i)[2], fu[i - 1]);
    EXPECT_LE(k.c.packets[i].size(), 1434u);
    EXPECT_EQ(k.c.Marker(i), i == 3);
    rebuilt.insert(rebuilt.end(), k.c.Payload(i) + 3, k.c.Payload(i) + k.c.PayloadSize(i));
  }
  EXPECT_EQ(k.c.PayloadSize(1), 3 + 1419);
  EXPECT_EQ(rebuilt, idr);
  EXPECT_FALSE(k.c.Marker(0));

  Coder shorter(96, "H265");
  EXPECT_EQ(Input(&shorter.c, Join({Unit({0x26}, 2)}, kStart4)), -1);
  EXPECT_TRUE(shorter.c.packets.empty());
}

TEST(RtpH266Pack, FragmentsWithTheLastUnitsPBit) {
  Coder k(96, "H266");
  const Bytes idr = Unit({0x00, (7 << 3) | 1}, 2000);  // IDR_W_RADL, type 7
  EXPECT_EQ(Input(&k.c, Join({idr}, kStart4)), 0);
  ASSERT_EQ(k.c.packets.size(), 2u);
  EXPECT_EQ(k.c.Payload(0)[0], 0x00);
  EXPECT_EQ(k.c.Payload(0)[1], (1 | (29 << 3)));
  EXPECT_EQ(k.c.Payload(0)[2], 0x80 | 7);
  EXPECT_EQ(k.c.Payload(1)[2], 0x40 | 0x20 | 7);
  EXPECT_FALSE(k.c.Marker(0));
  EXPECT_TRUE(k.c.Marker(1));
  Bytes rebuilt = {0x00, (7 << 3) | 1};
  for (size_t i = 0; i < 2; i++)
    rebuilt.insert(rebuilt.end(), k.c.Payload(i) + 3, k.c.Payload(i) + k.c.PayloadSize(i));
  EXPECT_EQ(rebuilt, idr);

  // A one-byte unit has no type to read.
  Coder tiny(96, "H266");
  EXPECT_EQ(Input(&tiny.c, Join({Bytes{0x07}}, kStart4)), -1);
}

// --- AV1 -------------------------------------------------------------------

Bytes Leb(uint64_t v) {
  Bytes out;
  do {
    uint8_t b = v & 0x7F;
    v >>= 7;
    if (v) b |= 0x80;
    out.push_back(b);
  } while (v);
  return out;
}

// An OBU with its size field; payload bytes free of meaning.
Bytes Obu(int type, int payload) {
  Bytes o = {static_cast<uint8_t>((type << 3) | 0x02)};
  Bytes size = Leb(payload);
  o.insert(o.end(), size.begin(), size.end());
  for (int i = 0; i < payload; i++) o.push_back(static_cast<uint8_t>(i * 7));
  return o;
}

struct Av1Element {
  Bytes data;
  bool continued_from_before;  // first element of a packet with Z
  bool continues;              // last element of a packet with Y
};

// The OBUs carried by AV1 packets, joined across Y/Z fragments.
std::vector<Bytes> Av1Obus(const Capture& c) {
  std::vector<Bytes> obus;
  bool open = false;
  for (size_t i = 0; i < c.packets.size(); i++) {
    const uint8_t* p = c.Payload(i);
    const int n = c.PayloadSize(i);
    const uint8_t agg = p[0];
    EXPECT_EQ(agg & 0x30, 0) << "W must be 0";
    EXPECT_EQ((agg & 0x80) != 0, open) << "Z of packet " << i;
    int off = 1;
    bool first = true;
    while (off < n) {
      uint64_t len = 0;
      int shift = 0;
      while (p[off] & 0x80) len |= static_cast<uint64_t>(p[off++] & 0x7F) << (shift += 7, shift - 7);
      len |= static_cast<uint64_t>(p[off++]) << shift;
      EXPECT_LE(off + static_cast<int>(len), n);
      Bytes element(p + off, p + off + len);
      off += static_cast<int>(len);
      if (first && open)
        obus.back().insert(obus.back().end(), element.begin(), element.end());
      else
        obus.push_back(element);
      first = false;
    }
    open = (agg & 0x40) != 0;
  }
  EXPECT_FALSE(open);
  return obus;
}

TEST(RtpAv1Pack, AggregatesAndFragmentsObus) {
  Coder k(35, nullptr);
  ASSERT_NE(k.c.coder, nullptr);
  const Bytes td = Obu(2, 0);
  const Bytes seq = Obu(1, 12);
  const Bytes frame = Obu(6, 3000);
  const Bytes small = Obu(6, 40);
  Bytes tu = td;
  for (const Bytes* o : {&seq, &frame, &small}) tu.insert(tu.end(), o->begin(), o->end());
  EXPECT_EQ(Input(&k.c, tu), 0);
  ASSERT_EQ(k.c.packets.size(), 3u);
  EXPECT_EQ(Av1Obus(k.c), (std::vector<Bytes>{seq, frame, small}));
  EXPECT_EQ(k.c.Payload(0)[0], 0x08 | 0x40);  // N (sequence header), Y
  EXPECT_EQ(k.c.Payload(1)[0], 0x80 | 0x40);
  EXPECT_EQ(k.c.Payload(2)[0], 0x80);
  for (size_t i = 0; i < 3; i++) {
    EXPECT_EQ(k.c.Marker(i), i == 2) << i;
    EXPECT_LE(k.c.packets[i].size(), 1434u);
  }
  EXPECT_EQ(k.c.packets[0].size(), 1434u);
  EXPECT_EQ(k.c.allocs, k.c.frees);
}

// The last packet of a temporal unit that is sent because it filled up still
// carries the marker.
TEST(RtpAv1Pack, FullLastPacketCarriesTheMarker) {
  for (int payload : {1409, 1412, 1416}) {
    Coder k(96, "AV1");
    const Bytes obu = Obu(6, payload);  // 1 + 2 + payload bytes, 2 more for its length
    EXPECT_EQ(Input(&k.c, obu), 0);
    ASSERT_EQ(k.c.packets.size(), 1u) << payload;
    EXPECT_TRUE(k.c.Marker(0)) << payload;
    EXPECT_EQ(Av1Obus(k.c), std::vector<Bytes>{obu});
  }
  // Two units each filling a packet: only the second is the last.
  Coder k(96, "AV1");
  Bytes tu = Obu(6, 1412);
  const Bytes second = Obu(6, 1412);
  tu.insert(tu.end(), second.begin(), second.end());
  EXPECT_EQ(Input(&k.c, tu), 0);
  ASSERT_EQ(k.c.packets.size(), 2u);
  EXPECT_FALSE(k.c.Marker(0));
  EXPECT_TRUE(k.c.Marker(1));
}

TEST(RtpAv1Pack, RefusesObusRunningPastTheInput) {
  Coder k(35, nullptr);
  Bytes bad = Obu(6, 50);
  bad.resize(30);
  EXPECT_EQ(Input(&k.c, bad), -1);
  EXPECT_TRUE(k.c.packets.empty());
  // Without a size field the OBU runs to the end of the input.
  Bytes open = {6 << 3, 1, 2, 3, 4};
  EXPECT_EQ(Input(&k.c, open), 0);
  ASSERT_EQ(k.c.packets.size(), 1u);
  EXPECT_EQ(Av1Obus(k.c), std::vector<Bytes>{open});
  // Only temporal delimiters: nothing to send.
  Coder only_td(35, nullptr);
  EXPECT_EQ(Input(&only_td.c, Obu(2, 0)), 0);
  EXPECT_EQ(Input(&only_td.c, {}), 0);
  EXPECT_TRUE(only_td.c.packets.empty());
}

// --- the others --------------------------------------------------------------

TEST(RtpVpxPack, DescriptorsAndSplit) {
  const Bytes frame = Unit({}, 3000);
  Coder vp8(96, "VP8");
  EXPECT_EQ(Input(&vp8.c, frame), 0);
  ASSERT_EQ(vp8.c.packets.size(), 3u);
  EXPECT_EQ(vp8.c.PayloadSize(0), 1 + 1421);
  const uint8_t vp8_descriptors[] = {0x10, 0x00, 0x00};
  Coder vp9(96, "VP9");
  EXPECT_EQ(Input(&vp9.c, frame), 0);
  const uint8_t vp9_descriptors[] = {0x08, 0x00, 0x04};
  Bytes rebuilt8, rebuilt9;
  for (size_t i = 0; i < 3; i++) {
    EXPECT_EQ(vp8.c.Payload(i)[0], vp8_descriptors[i]);
    EXPECT_EQ(vp9.c.Payload(i)[0], vp9_descriptors[i]);
    EXPECT_EQ(vp8.c.Marker(i), i == 2);
    EXPECT_EQ(vp9.c.Marker(i), i == 2);
    rebuilt8.insert(rebuilt8.end(), vp8.c.Payload(i) + 1, vp8.c.Payload(i) + vp8.c.PayloadSize(i));
    rebuilt9.insert(rebuilt9.end(), vp9.c.Payload(i) + 1, vp9.c.Payload(i) + vp9.c.PayloadSize(i));
  }
  EXPECT_EQ(rebuilt8, frame);
  EXPECT_EQ(rebuilt9, frame);
  Coder single(96, "VP9");
  EXPECT_EQ(Input(&single.c, Unit({}, 100)), 0);
  EXPECT_EQ(single.c.Payload(0)[0], 0x08 | 0x04);
}

TEST(RtpLatmPack, PayloadLengthInfoAndLimit) {
  Coder k(96, "MP4A-LATM");
  const Bytes frame = Unit({}, 600);
  EXPECT_EQ(Input(&k.c, frame), 0);
  ASSERT_EQ(k.c.packets.size(), 1u);
  EXPECT_EQ(Bytes(k.c.Payload(0), k.c.Payload(0) + 3), (Bytes{255, 255, 90}));
  EXPECT_EQ(Bytes(k.c.Payload(0) + 3, k.c.Payload(0) + k.c.PayloadSize(0)), frame);
  EXPECT_TRUE(k.c.Marker(0));

  Coder big(96, "MP4A-LATM");
  EXPECT_EQ(Input(&big.c, Bytes(102000, 1)), -7);
  EXPECT_TRUE(big.c.packets.empty());
  EXPECT_EQ(Input(&big.c, Bytes(101999, 1)), 0);
  EXPECT_EQ(big.c.PayloadSize(0), 1422);  // 400 header bytes, then 1022 of the frame
}

TEST(RtpMpeg4GenericPack, AuHeaderOnEveryPacketAndSizeLimit) {
  Coder k(96, "mpeg4-generic");
  const Bytes frame = Unit({}, 8191);
  EXPECT_EQ(Input(&k.c, frame), 0);
  ASSERT_EQ(k.c.packets.size(), 6u);  // 1418 bytes each
  Bytes rebuilt;
  for (size_t i = 0; i < 6; i++) {
    EXPECT_EQ(Bytes(k.c.Payload(i), k.c.Payload(i) + 4), (Bytes{0x00, 0x10, 0xFF, 0xF8})) << i;
    EXPECT_EQ(k.c.Marker(i), i == 5);
    rebuilt.insert(rebuilt.end(), k.c.Payload(i) + 4, k.c.Payload(i) + k.c.PayloadSize(i));
  }
  EXPECT_EQ(rebuilt, frame);
  // 8192 bytes need a 14th size bit: refused, nothing sent.
  Coder big(96, "mpeg4-generic");
  EXPECT_EQ(Input(&big.c, Unit({}, 8192)), -1);
  EXPECT_TRUE(big.c.packets.empty());
  Coder small(96, "mpeg4-generic");
  EXPECT_EQ(Input(&small.c, Unit({}, 300)), 0);
  EXPECT_EQ(Bytes(small.c.Payload(0), small.c.Payload(0) + 4), (Bytes{0x00, 0x10, 300 >> 5, (300 & 0x1F) << 3}));
}

TEST(RtpTsPack, WholeTransportPacketsWithoutMarker) {
  Coder k(33, nullptr);
  const Bytes ts = Unit({0x47}, 188 * 20);
  EXPECT_EQ(Input(&k.c, ts), 0);
  ASSERT_EQ(k.c.packets.size(), 3u);
  EXPECT_EQ(k.c.packets[0].size(), 12u + 1316);
  EXPECT_EQ(k.c.packets[1].size(), 12u + 1316);
  EXPECT_EQ(k.c.packets[2].size(), 12u + 188 * 6);
  for (size_t i = 0; i < 3; i++) EXPECT_FALSE(k.c.Marker(i));
  // By name the size is not cut to whole transport packets.
  Coder ps(96, "MP2P");
  EXPECT_EQ(Input(&ps.c, ts), 0);
  EXPECT_EQ(ps.c.packets[0].size(), 1434u);
}

TEST(RtpMpegAudioPack, OffsetsAndTheFirstMarker) {
  Coder k(14, nullptr);
  EXPECT_EQ(Input(&k.c, Unit({0xFF, 0xFB}, 2000)), 0);
  EXPECT_EQ(Input(&k.c, Unit({0xFF, 0xFB}, 100), 7200), 0);
  ASSERT_EQ(k.c.packets.size(), 3u);
  EXPECT_EQ(Bytes(k.c.Payload(0), k.c.Payload(0) + 4), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(Bytes(k.c.Payload(1), k.c.Payload(1) + 4), (Bytes{0, 0, 1418 >> 8, 1418 & 0xFF}));
  EXPECT_TRUE(k.c.Marker(0));
  EXPECT_FALSE(k.c.Marker(1));
  EXPECT_FALSE(k.c.Marker(2));
}

TEST(RtpMpegVideoPack, GroupsUnitsAndFillsTheVideoHeader) {
  Coder k(32, nullptr);
  Bytes picture = {0x11, 0x22};  // dropped: before the first start code
  const Bytes sequence = Unit({0, 0, 1, 0xB3}, 12);
  const Bytes gop = Unit({0, 0, 1, 0xB8}, 8);
  // Picture header: TR 5, P picture, vbv_delay 0xFFFF, FFV 1, FFC 3.
  const Bytes header = {0, 0, 1, 0x00, 0x01, 0x57, 0xFF, 0xFD, 0x80};
  const Bytes slice1 = Unit({0, 0, 1, 0x01}, 2004);
  const Bytes slice2 = Unit({0, 0, 1, 0x02}, 100);
  for (const Bytes* u : {&sequence, &gop, &header, &slice1, &slice2}) picture.insert(picture.end(), u->begin(), u->end());
  EXPECT_EQ(Input(&k.c, picture), 0);
  ASSERT_EQ(k.c.packets.size(), 4u);
  EXPECT_EQ(k.c.PayloadSize(0), 4 + 12 + 8 + 9);
  // MBZ/T/TR high, TR low, AN N S B E P, FBV BFC FFV FFC
  const Bytes expected[] = {{0, 5, 0x20 | 0x10 | 0x08 | 2, 0x0B},
                            {0, 5, 0x10 | 2, 0x0B},
                            {0, 5, 0x08 | 2, 0x0B},
                            {0, 5, 0x10 | 0x08 | 2, 0x0B}};
  Bytes rebuilt;
  for (size_t i = 0; i < 4; i++) {
    EXPECT_EQ(Bytes(k.c.Payload(i), k.c.Payload(i) + 4), expected[i]) << i;
    EXPECT_EQ(k.c.Marker(i), i == 3);
    rebuilt.insert(rebuilt.end(), k.c.Payload(i) + 4, k.c.Payload(i) + k.c.PayloadSize(i));
  }
  EXPECT_EQ(rebuilt, Bytes(picture.begin() + 2, picture.end()));
  EXPECT_EQ(Input(&k.c, {0, 0, 1, 0}), 0);  // under 5 bytes
  EXPECT_EQ(Input(&k.c, {5, 5, 5, 5, 5, 5}), 0);  // no start code
  EXPECT_EQ(k.c.packets.size(), 4u);
}

// --- every codec ---------------------------------------------------------------

struct CodecCase {
  const char* what;
  int payload;
  const char* name;
  Bytes frame;  // large enough for several packets
};

void PrintTo(const CodecCase& c, std::ostream* os) { *os << c.what; }

class RtpEveryPacker : public ::testing::TestWithParam<CodecCase> {};

// Inside the callback get_info reports the delivered packet's number; numbers
// run on without gaps, also across the 16-bit wrap.
TEST_P(RtpEveryPacker, GetInfoInsideTheCallback) {
  const CodecCase& c = GetParam();
  Coder k(c.payload, c.name, 65533);
  ASSERT_NE(k.c.coder, nullptr) << c.what;
  EXPECT_EQ(Input(&k.c, c.frame, 3000), 0) << c.what;
  EXPECT_EQ(Input(&k.c, c.frame, 6000), 0) << c.what;
  ASSERT_GE(k.c.packets.size(), 4u) << c.what;
  EXPECT_EQ(k.c.info_mismatches, 0) << c.what;
  for (size_t i = 0; i < k.c.packets.size(); i++) {
    EXPECT_EQ(k.c.Seq(i), static_cast<uint16_t>(65533 + i)) << c.what << " " << i;
    const rtp_packet_t pkt = k.c.Decoded(i);
    EXPECT_EQ(pkt.rtp.v, 2u);
    EXPECT_EQ(pkt.rtp.pt, static_cast<unsigned>(c.payload));
    EXPECT_EQ(pkt.ssrc, 0x11223344u);
    EXPECT_LE(k.c.packets[i].size(), 1434u);
  }
  EXPECT_EQ(k.c.allocs, k.c.frees);
  uint16_t seq = 0;
  uint32_t ts = 0;
  rtp_payload_encode_getinfo(k.c.coder, &seq, &ts);
  EXPECT_EQ(seq, static_cast<uint16_t>(65533 + k.c.packets.size()));
  EXPECT_EQ(ts, 6000u);
}

Bytes Av1Unit() {
  Bytes tu = Obu(1, 10);
  Bytes frame = Obu(6, 2000);
  tu.insert(tu.end(), frame.begin(), frame.end());
  return tu;
}

Bytes MpegPicture() {
  Bytes p = Unit({0, 0, 1, 0xB3}, 12);
  Bytes slice = Unit({0, 0, 1, 0x01}, 2000);
  p.insert(p.end(), slice.begin(), slice.end());
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RtpEveryPacker,
    ::testing::Values(CodecCase{"H264", 96, "H264", Join(AccessUnit(), kStart4)},
                      CodecCase{"H265", 96, "H265", Join({Unit({0x40, 1}, 20), Unit({0x26, 1}, 3000)}, kStart4)},
                      CodecCase{"H266", 96, "H266", Join({Unit({0, 1}, 20), Unit({0, 0x39}, 3000)}, kStart4)},
                      CodecCase{"AV1", 35, nullptr, Av1Unit()}, CodecCase{"VP8", 96, "VP8", Unit({}, 2000)},
                      CodecCase{"VP9", 96, "VP9", Unit({}, 2000)},
                      CodecCase{"MP4V-ES", 96, "MPEG4", Unit({0, 0, 1, 0xB6}, 2000)},
                      CodecCase{"LATM", 96, "MP4A-LATM", Unit({}, 2000)},
                      CodecCase{"generic", 96, "mpeg4-generic", Unit({}, 2000)},
                      CodecCase{"MPEG audio", 14, nullptr, Unit({0xFF, 0xFB}, 2000)},
                      CodecCase{"MPEG video", 32, nullptr, MpegPicture()},
                      CodecCase{"MP2T", 33, nullptr, Unit({0x47}, 188 * 10)},
                      CodecCase{"PS", 96, "PS", Unit({}, 2000)}, CodecCase{"PCMA", 8, nullptr, Unit({}, 2000)},
                      CodecCase{"opus", 111, "opus", Unit({}, 2000)}), testsupport::PrintedName());

struct FindCase {
  int payload;
  const char* name;
  const rtp_payload_encoder_t* (*expected)();  // null: the lookup fails
};

TEST(RtpPayloadFind, ByNameOrPayloadType) {
  const FindCase cases[] = {
      {96, "h264", rtp_h264_encode},      {96, "H263", nullptr},
      {8, "h264", rtp_common_encode},     {8, nullptr, rtp_common_encode},
      {35, nullptr, rtp_av1_encode},      {97, nullptr, nullptr},
      {96, "hevc", rtp_h265_encode},      {100, "H266", rtp_h266_encode},
      {96, "MP4V-ES", rtp_mp4v_es_encode}, {96, "mpeg4", rtp_mp4v_es_encode},
      {96, "MPEG4-GENERIC", rtp_mpeg4_generic_encode}, {96, "mp4a-latm", rtp_mp4a_latm_encode},
      {96, "vp8", rtp_vp8_encode},        {96, "Vp9", rtp_vp9_encode},
      {96, "av1", rtp_av1_encode},        {96, "ps", rtp_ts_encode},
      {96, "MP1S", rtp_ts_encode},        {96, "G726-32", rtp_common_encode},
      {96, "G7221", rtp_common_encode},   {0, nullptr, rtp_common_encode},
      {9, nullptr, rtp_common_encode},    {18, nullptr, rtp_common_encode},
      {14, nullptr, rtp_mpeg1or2es_encode}, {32, nullptr, rtp_mpeg1or2es_encode},
      {33, "whatever", rtp_ts_encode},    {34, nullptr, nullptr},
      {96, "", nullptr},
  };
  for (const FindCase& c : cases) {
    rtp_payload_coder_t coder{};
    const int r = rtp_payload_find(c.payload, c.name, &coder);
    const std::string what = std::to_string(c.payload) + " " + (c.name ? c.name : "(none)");
    if (c.expected) {
      EXPECT_EQ(r, 0) << what;
      EXPECT_EQ(coder.encoder, c.expected()) << what;
    } else {
      EXPECT_EQ(r, -1) << what;
    }
  }
  Capture c;
  EXPECT_EQ(rtp_capture::Make(&c, 97, nullptr), nullptr);
}

TEST(RtpPayloadFind, CreateReadsTheSizeOnce) {
  rtp_packet_setsize(600);
  Coder k(96, "VP8");
  rtp_packet_setsize(1434);
  EXPECT_EQ(Input(&k.c, Unit({}, 1000)), 0);
  ASSERT_EQ(k.c.packets.size(), 2u);
  EXPECT_EQ(k.c.packets[0].size(), 600u);
}

TEST(RtpProfile, StaticTable) {
  EXPECT_EQ(rtp_profile_find(19), nullptr);
  EXPECT_EQ(rtp_profile_find(20), nullptr);
  EXPECT_EQ(rtp_profile_find(35), nullptr);
  EXPECT_EQ(rtp_profile_find(-1), nullptr);
  const rtp_profile_t* mpa = rtp_profile_find(14);
  ASSERT_NE(mpa, nullptr);
  EXPECT_STREQ(mpa->name, "MPA");
  EXPECT_EQ(mpa->frequency, 90000);
  EXPECT_EQ(mpa->channels, 2);
  EXPECT_EQ(mpa->avtype, RTP_TYPE_AUDIO);
  const rtp_profile_t* ts = rtp_profile_find(33);
  ASSERT_NE(ts, nullptr);
  EXPECT_STREQ(ts->name, "MP2T");
  EXPECT_EQ(ts->avtype, RTP_TYPE_SYSTEM);
  EXPECT_STREQ(rtp_profile_find(0)->name, "PCMU");
  EXPECT_EQ(rtp_profile_find(6)->frequency, 16000);
}

}  // namespace rtp_payload_cases
