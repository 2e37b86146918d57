#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_buffer.h"
#include "base/deps/rtmp/rtmp_chunk.h"
#include "base/deps/rtmp/rtmp_handshake.h"
#include "rtmp_test_util.h"
#include "../utils/log_capture.h"

using rtmptest::Hex;
using rtmptest::ToHex;

namespace {

bool ChunkLogged(const std::string& prefix, int level) {
  for (const auto& line : qlinktest::Captured())
    if (line.text.rfind(prefix, 0) == 0 && line.level == level) return true;
  return false;
}

// A message whose payload is given bytes: encoded (command-like) or handed
// out through data() (media-like, throwing on an empty payload as the media
// packets do).
class BytesPacket : public rtmp::RtmpPacket {
 public:
  BytesPacket(std::string payload, unsigned timestamp, bool media)
      : RtmpPacket(media ? "videoMessage" : "bytes"), payload_(std::move(payload)), timestamp_(timestamp),
        media_(media) {}
  int getPreferCid() override { return cid; }
  int getMessageType() override { return media_ ? rtmp::kMsgVideo : rtmp::kMsgAmf0Command; }
  int getSize() override { return static_cast<int>(payload_.size()); }
  int encode(rtmp::Buffer* buffer) override {
    buffer->writeBytes(payload_.data(), static_cast<int>(payload_.size()));
    return encodeResult;
  }
  unsigned getTimestamp() override { return timestamp_; }
  const char* data() override {
    if (payload_.empty()) throw rtmp::Exception(-1, "empty video tag.");
    if (throwOther) throw std::runtime_error("payload gone.");
    return payload_.data();
  }
  int cid = 3;
  int encodeResult = 0;
  bool throwOther = false;

 private:
  std::string payload_;
  unsigned timestamp_;
  bool media_;
};

std::string Payload(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(i * 7 + 1));
  return s;
}

class RtmpChunks : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLevel(0);
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
  }
  void TearDown() override { nub::Log::setLogCallback(nullptr, ""); }
};

TEST_F(RtmpChunks, SplitsAtTheChunkSize) {
  struct Case {
    const char* name;
    size_t payload;
    unsigned chunkSize;
    unsigned timestamp;
    bool media;
    std::vector<size_t> chunkSizes;
  } const cases[] = {
      {"exactly one chunk", 128, 128, 0, false, {12 + 128}},
      {"one byte more", 129, 128, 0, false, {12 + 128, 1 + 1}},
      {"300 bytes", 300, 128, 40, false, {12 + 128, 1 + 128, 1 + 44}},
      {"300 bytes of video", 300, 128, 40, true, {12 + 128, 1 + 128, 1 + 44}},
      {"empty command", 0, 128, 0, false, {12}},
      {"empty media", 0, 128, 0, true, {}},
      {"extended timestamp", 200, 128, 0xFFFFFF, true, {16 + 128, 5 + 72}},
      {"larger chunk size", 3000, 4096, 0x1000000, false, {16 + 3000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string payload = Payload(c.payload);
    BytesPacket packet(payload, c.timestamp, c.media);
    rtmp::ChunkHelper helper;
    helper.setChunkSize(c.chunkSize);
    std::vector<std::string> chunks;
    const int ret = c.media ? helper.createMediaChunk(&packet, 1, chunks) : helper.create(&packet, 1, chunks);
    ASSERT_EQ(0, ret);
    ASSERT_EQ(c.chunkSizes.size(), chunks.size());
    std::string joined;
    for (size_t i = 0; i < chunks.size(); ++i) {
      EXPECT_EQ(c.chunkSizes[i], chunks[i].size()) << i;
      const bool extended = c.timestamp >= 0xFFFFFF;
      const size_t header = i == 0 ? (extended ? 16 : 12) : (extended ? 5 : 1);
      // Continuation chunks: format 3 on the same chunk stream, then the
      // extended timestamp again.
      if (i > 0) {
        EXPECT_EQ(0xC3, static_cast<uint8_t>(chunks[i][0]));
        if (extended) {
          EXPECT_EQ(ToHex(chunks[0].substr(12, 4)), ToHex(chunks[i].substr(1, 4)));
        }
      }
      joined += chunks[i].substr(header);
    }
    EXPECT_EQ(payload, joined);
    if (!chunks.empty()) {
      rtmp::Buffer in(chunks[0]);
      char fmt = -1;
      int cid = 0;
      ASSERT_EQ(0, rtmp::readBasicHeader(in, fmt, cid));
      EXPECT_EQ(0, fmt);
      EXPECT_EQ(3, cid);
      rtmp::ChunkMessageHeader header;
      ASSERT_EQ(0, rtmp::readMessageHeader(in, fmt, header));
      EXPECT_EQ(c.timestamp, header.timestamp);
      EXPECT_EQ(c.payload, header.length);
      EXPECT_EQ(c.media ? 9 : 20, header.type);
      EXPECT_EQ(1u, header.streamId);
    }
  }
}

TEST_F(RtmpChunks, HeaderBytes) {
  BytesPacket packet(Hex("aa bb"), 0x010203, false);
  rtmp::ChunkHelper helper;
  std::vector<std::string> chunks;
  ASSERT_EQ(0, helper.create(&packet, 1, chunks));
  ASSERT_EQ(1u, chunks.size());
  EXPECT_EQ("03 01 02 03 00 00 02 14 01 00 00 00 AA BB", ToHex(chunks[0]));

  BytesPacket extended(Payload(130), 0xFFFFFF, true);
  chunks.clear();
  ASSERT_EQ(0, helper.createMediaChunk(&extended, 0x01020304, chunks));
  ASSERT_EQ(2u, chunks.size());
  EXPECT_EQ("03 FF FF FF 00 00 82 09 04 03 02 01 00 FF FF FF", ToHex(chunks[0].substr(0, 16)));
  EXPECT_EQ("C3 00 FF FF FF", ToHex(chunks[1].substr(0, 5)));
}

TEST_F(RtmpChunks, FailuresSendNothing) {
  rtmp::ChunkHelper helper;
  std::vector<std::string> chunks{"kept"};
  EXPECT_EQ(-1, helper.create(nullptr, 1, chunks));
  EXPECT_TRUE(ChunkLogged("error. msg is NULL.", nub::LOG_ERROR));

  BytesPacket badEncode(Payload(300), 0, false);
  badEncode.encodeResult = -1;
  EXPECT_EQ(-1, helper.create(&badEncode, 1, chunks));

  BytesPacket emptyMedia("", 0, true);
  EXPECT_EQ(0, helper.createMediaChunk(&emptyMedia, 1, chunks));
  EXPECT_TRUE(ChunkLogged("empty video tag.", nub::LOG_ERROR));

  // Any other failure of a media message ends the send with an error.
  BytesPacket broken(Payload(300), 0, true);
  broken.throwOther = true;
  EXPECT_EQ(-1, helper.createMediaChunk(&broken, 1, chunks));
  EXPECT_TRUE(ChunkLogged("payload gone.", nub::LOG_ERROR));

  BytesPacket zeroSize(Payload(10), 0, true);
  helper.setChunkSize(0);
  EXPECT_EQ(-1, helper.createMediaChunk(&zeroSize, 1, chunks));
  EXPECT_EQ(std::vector<std::string>{"kept"}, chunks);
}

TEST_F(RtmpChunks, BasicHeaders) {
  struct Case {
    const char* bytes;
    int result;
    int fmt;
    int cid;
    int pos;
  } const cases[] = {
      {"03", 0, 0, 3, 1},          {"40 C8", 0, 1, 264, 2}, {"01 00 01", 0, 0, 320, 3}, {"C2", 0, 3, 2, 1},
      {"BF", 0, 2, 63, 1},         {"01 FF FF", 0, 0, 65599, 3}, {"00 FF", 0, 0, 319, 2},
      {"40", -1, -1, -1, 1},       {"01 00", -1, -1, -1, 1},
  };
  for (const auto& c : cases) {
    const std::string bytes = Hex(c.bytes);
    rtmp::Buffer in(bytes);
    char fmt = -1;
    int cid = -1;
    EXPECT_EQ(c.result, rtmp::readBasicHeader(in, fmt, cid)) << c.bytes;
    EXPECT_EQ(c.fmt, fmt) << c.bytes;
    EXPECT_EQ(c.cid, cid) << c.bytes;
    EXPECT_EQ(c.pos, in.pos()) << c.bytes;
  }
  EXPECT_TRUE(ChunkLogged("data not enough.", nub::LOG_ERROR));

  // Written and read back, first and continuation chunks alike.
  for (int cid : {2, 63, 64, 264, 319, 320, 65599}) {
    BytesPacket packet(Payload(200), 0, false);
    packet.cid = cid;
    rtmp::ChunkHelper helper;
    std::vector<std::string> chunks;
    ASSERT_EQ(0, helper.create(&packet, 0, chunks)) << cid;
    ASSERT_EQ(2u, chunks.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
      rtmp::Buffer in(chunks[i]);
      char fmt = -1;
      int got = -1;
      ASSERT_EQ(0, rtmp::readBasicHeader(in, fmt, got));
      EXPECT_EQ(i == 0 ? 0 : 3, fmt) << cid;
      EXPECT_EQ(cid, got);
    }
  }
  const std::string empty;
  rtmp::Buffer none(empty);
  char fmt = 0;
  int cid = 0;
  EXPECT_THROW(rtmp::readBasicHeader(none, fmt, cid), rtmp::RtmpException);
}

TEST_F(RtmpChunks, MessageHeadersCarryState) {
  rtmp::ChunkMessageHeader last;
  struct Step {
    int fmt;
    const char* bytes;
    int result;
    uint32_t timestamp;
    uint32_t length;
    int type;
    uint32_t streamId;
  } const steps[] = {
      {0, "00 00 64 00 01 2C 09 01 00 00 00", 0, 100, 300, 9, 1},
      {3, "", 0, 100, 300, 9, 1},
      {1, "00 00 28 00 00 10 08", 0, 140, 16, 8, 1},
      {3, "", 0, 180, 16, 8, 1},
      {2, "00 00 0A", 0, 190, 16, 8, 1},
      {2, "FF FF FF 00 00 01 00", 0, 190 + 256, 16, 8, 1},
      {0, "FF FF FF 00 00 05 14 02 00 00 00 01 00 00 00", 0, 0x01000000, 5, 20, 2},
      {0, "FF FF FF 00 00 05 14 02 00 00 00 01 00", -1, 0x01000000, 5, 20, 2},
      {1, "00 00 28 00 00", -1, 0x01000000, 5, 20, 2},
  };
  for (const auto& s : steps) {
    const std::string bytes = Hex(s.bytes);
    rtmp::Buffer in(bytes);
    EXPECT_EQ(s.result, rtmp::readMessageHeader(in, static_cast<char>(s.fmt), last)) << s.bytes;
    EXPECT_EQ(s.result == 0 ? static_cast<int>(bytes.size()) : 0, in.pos()) << s.bytes;
    EXPECT_EQ(s.timestamp, last.timestamp) << s.bytes;
    EXPECT_EQ(s.length, last.length) << s.bytes;
    EXPECT_EQ(s.type, last.type) << s.bytes;
    EXPECT_EQ(s.streamId, last.streamId) << s.bytes;
  }
}

TEST_F(RtmpChunks, HandshakeC0C1) {
  rtmp::SimpleHandShake hs;
  const time_t before = std::time(nullptr);
  const std::string c0c1(hs.c0c1(), rtmp::kHandshakeC0C1Size);
  const time_t after = std::time(nullptr);
  EXPECT_EQ(3, c0c1[0]);
  const uint32_t t = (uint32_t(uint8_t(c0c1[1])) << 24) | (uint32_t(uint8_t(c0c1[2])) << 16) |
                     (uint32_t(uint8_t(c0c1[3])) << 8) | uint8_t(c0c1[4]);
  EXPECT_GE(t, static_cast<uint32_t>(before));
  EXPECT_LE(t, static_cast<uint32_t>(after));
  EXPECT_EQ("00 00 00 00", ToHex(c0c1.substr(5, 4)));
  for (size_t i = 9; i < c0c1.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(c0c1[i]);
    ASSERT_TRUE(b >= 0x0F && b <= 0xF0) << i;
  }
}

TEST_F(RtmpChunks, HandshakeC2EchoesS1) {
  struct Case {
    const char* name;
    size_t size;
    char version;
    bool ok;
  } const cases[] = {
      {"exact", 3073, 3, true},
      {"with the first chunks behind", 3073 + 200, 3, true},
      {"other version", 3073, 6, true},
      {"one byte short", 3072, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reply(c.size, '\0');
    for (size_t i = 0; i < reply.size(); ++i) reply[i] = static_cast<char>(i % 251);
    reply[0] = c.version;
    rtmp::SimpleHandShake hs;
    if (c.ok) {
      const char* c2 = hs.c2(reply.data(), static_cast<unsigned>(reply.size()));
      EXPECT_EQ(reply.substr(1, 1536), std::string(c2, rtmp::kHandshakeC2Size));
    } else {
      try {
        hs.c2(reply.data(), static_cast<unsigned>(reply.size()));
        ADD_FAILURE() << "accepted";
      } catch (const rtmp::Exception& e) {
        EXPECT_STREQ("invalid s0s1s2 data.", e.what());
        EXPECT_EQ(-1, e.code);
      }
      EXPECT_TRUE(ChunkLogged("invalid s0s1s2 data. size:3072", nub::LOG_ERROR));
    }
  }
  rtmp::SimpleHandShake hs;
  EXPECT_THROW(hs.c2(nullptr, 4000), rtmp::Exception);
}

}  // namespace
