#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_buffer.h"
#include "base/deps/rtmp/rtmp_chunk.h"
#include "base/deps/rtmp/rtmp_flv_helper.h"
#include "base/deps/rtmp/rtmp_message.h"
#include "rtmp_test_util.h"
#include "../utils/log_capture.h"

using rtmptest::Hex;
using rtmptest::ToHex;

namespace {

bool MessageLogged(const std::string& prefix, int level) {
  for (const auto& line : qlinktest::Captured())
    if (line.text.rfind(prefix, 0) == 0 && line.level == level) return true;
  return false;
}

std::string EncodedMessage(rtmp::RtmpPacket& packet) {
  const int size = packet.getSize();
  std::string out(static_cast<size_t>(size), '\0');
  rtmp::Buffer buffer(&out[0], size);
  EXPECT_EQ(0, packet.encode(&buffer));
  EXPECT_EQ(size, buffer.pos());
  return out;
}

class RtmpMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLevel(0);
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
  }
  void TearDown() override { nub::Log::setLogCallback(nullptr, ""); }
};

TEST_F(RtmpMessages, ControlBytes) {
  rtmp::RtmpSetChunkSizePacket chunkSize;
  chunkSize.chunkSize = 4096;
  rtmp::RtmpSetWindowAckSizePacket window;
  rtmp::RtmpSetPeerBandwidthPacket bandwidth;
  rtmp::RtmpAcknowledgementPacket ack;
  ack.sequenceNumber = 0x01020304;
  rtmp::RtmpUserControlPacket bufferLength;
  bufferLength.eventType = rtmp::kUserSetBufferLength;
  bufferLength.eventData = 1;
  bufferLength.extraData = 1000;
  rtmp::RtmpUserControlPacket oneByte;
  oneByte.eventType = 26;
  oneByte.eventData = 5;
  rtmp::RtmpUserControlPacket streamBegin;
  streamBegin.eventData = 1;
  struct Case {
    rtmp::RtmpPacket* packet;
    const char* bytes;
    int type;
  } const cases[] = {
      {&chunkSize, "00 00 10 00", 1},
      {&window, "00 26 25 A0", 5},
      {&bandwidth, "00 00 00 00 02", 6},
      {&ack, "01 02 03 04", 3},
      {&bufferLength, "00 03 00 00 00 01 00 00 03 E8", 4},
      {&oneByte, "00 1A 05", 4},
      {&streamBegin, "00 00 00 00 00 01", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.bytes, ToHex(EncodedMessage(*c.packet)));
    EXPECT_EQ(2, c.packet->getPreferCid());
    EXPECT_EQ(c.type, c.packet->getMessageType());
  }
}

TEST_F(RtmpMessages, UserControlDecoding) {
  struct Case {
    const char* bytes;
    int result;
    int type;
    uint32_t data;
    uint32_t extra;
    const char* log;
  } const cases[] = {
      {"00 03 00 00 00 01 00 00 03 E8", 0, 3, 1, 1000, nullptr},
      {"00 1A 05", 0, 26, 5, 0, nullptr},
      {"00 06 00 00 10 00", 0, 6, 4096, 0, nullptr},
      {"00", -1, 0, 0, 0, "requires 2 only1 bytes."},
      {"00 1A", -1, 26, 0, 0, "requires 1 only 0 bytes"},
      {"00 00 00 00 01", -1, 0, 0, 0, "requires 4 only 3 bytes"},
      {"00 03 00 00 00 01 00 00", -1, 3, 1, 0, "requires 4 only 2 bytes"},
  };
  for (const auto& c : cases) {
    rtmp::RtmpUserControlPacket p;
    const std::string bytes = Hex(c.bytes);
    rtmp::Buffer in(bytes);
    EXPECT_EQ(c.result, p.decode(&in)) << c.bytes;
    EXPECT_EQ(c.type, p.eventType) << c.bytes;
    EXPECT_EQ(c.data, p.eventData) << c.bytes;
    EXPECT_EQ(c.extra, p.extraData) << c.bytes;
    if (c.log) {
      EXPECT_TRUE(MessageLogged(c.log, nub::LOG_ERROR)) << c.log;
    }
  }
  rtmp::RtmpSetChunkSizePacket shortSize;
  const std::string three = Hex("00 00 10");
  rtmp::Buffer in(three);
  EXPECT_EQ(-1, shortSize.decode(&in));
  EXPECT_EQ(128u, shortSize.chunkSize);
  EXPECT_TRUE(MessageLogged("requires 4 bytes, but only 3 bytes.", nub::LOG_ERROR));
  // No room for the payload: refused before anything is written.
  rtmp::RtmpSetPeerBandwidthPacket bandwidth;
  std::string small(4, 'x');
  rtmp::Buffer out(&small[0], 4);
  EXPECT_EQ(-1, bandwidth.encode(&out));
  EXPECT_EQ("xxxx", small);
}

// Media messages read back from the chunks our chunk helper makes.
TEST_F(RtmpMessages, MediaDecodesAcrossChunks) {
  struct Case {
    const char* name;
    size_t size;
    int chunkSize;
    unsigned timestamp;
    bool audio;
  } const cases[] = {
      {"300-byte video at 128", 300, 128, 40, false},
      {"extended timestamp", 300, 128, 0xFFFFFF, false},
      {"later extended timestamp", 300, 128, 0x12345678, true},
      {"exactly two chunks", 256, 128, 0, true},
      {"one chunk at 4096", 3000, 4096, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string payload;
    for (size_t i = 0; i < c.size; ++i) payload.push_back(static_cast<char>(0xC0 + i % 7));
    std::unique_ptr<rtmp::RtmpMediaPacket> sent;
    if (c.audio)
      sent.reset(new rtmp::RtmpAudioPacket(c.timestamp));
    else
      sent.reset(new rtmp::RtmpVideoPacket(c.timestamp));
    sent->payload = payload;
    rtmp::ChunkHelper helper(static_cast<unsigned>(c.chunkSize));
    std::vector<std::string> chunks;
    ASSERT_EQ(0, helper.createMediaChunk(sent.get(), 1, chunks));
    std::string wire;
    for (const auto& ch : chunks) wire += ch;
    const size_t header = c.timestamp >= 0xFFFFFF ? 16 : 12;
    const std::string message = wire.substr(header);

    std::unique_ptr<rtmp::RtmpMediaPacket> got;
    if (c.audio)
      got.reset(new rtmp::RtmpAudioPacket(static_cast<int>(c.size), c.chunkSize, c.timestamp));
    else
      got.reset(new rtmp::RtmpVideoPacket(static_cast<int>(c.size), c.chunkSize, c.timestamp));
    rtmp::Buffer in(message);
    ASSERT_EQ(0, got->decode(&in));
    EXPECT_EQ(0, in.left());
    EXPECT_EQ(ToHex(payload), ToHex(got->payload));
    EXPECT_EQ(c.timestamp, got->getTimestamp());

    // One byte short: not enough data, nothing past the input is read.
    std::unique_ptr<rtmp::RtmpMediaPacket> cut(new rtmp::RtmpVideoPacket(static_cast<int>(c.size), c.chunkSize,
                                                                         c.timestamp));
    const std::string shorter = message.substr(0, message.size() - 1);
    rtmp::Buffer part(shorter);
    EXPECT_EQ(-1, cut->decode(&part));
  }
  EXPECT_TRUE(MessageLogged("data not enough.", nub::LOG_ERROR));
}

TEST_F(RtmpMessages, EmptyMediaMessage) {
  rtmp::RtmpVideoPacket video(0, 128, 0);
  const std::string none;
  rtmp::Buffer in(none);
  EXPECT_EQ(0, video.decode(&in));
  EXPECT_TRUE(video.payload.empty());
  char byte = 0;
  rtmp::Buffer out(&byte, 1);
  EXPECT_EQ(-1, video.encode(&out));
  EXPECT_TRUE(MessageLogged("video tag is empty.", nub::LOG_ERROR));
  try {
    video.data();
    ADD_FAILURE() << "no exception";
  } catch (const rtmp::Exception& e) {
    EXPECT_STREQ("empty video tag.", e.what());
  }
  rtmp::RtmpAudioPacket audio(0u);
  EXPECT_EQ(-1, audio.encode(&out));
  EXPECT_THROW(audio.data(), rtmp::Exception);
  EXPECT_TRUE(MessageLogged("audio tagdata is empty.", nub::LOG_ERROR));
}

TEST_F(RtmpMessages, VideoFromFrames) {
  rtmp::FlvHelper flv;
  struct Step {
    const char* frame;
    unsigned char codec;
    int result;
    const char* payload;
  } const steps[] = {
      {"65 88 84", 7, 1, ""},
      {"68 ee", 7, 2, ""},
      {"67 64 00 1f", 7, 0, "17 00 00 00 00 01 64 00 1F 03 01 00 04 67 64 00 1F 01 00 02 68 EE"},
      {"65 88 84", 7, 0, "17 01 00 00 00 00 00 00 03 65 88 84"},
      {"41 9a", 10, -1, ""},
      {"", 7, -1, ""},
  };
  for (const auto& s : steps) {
    rtmp::RtmpVideoPacket video(40u);
    std::string frame = Hex(s.frame);
    EXPECT_EQ(s.result, video.buildStream(flv, frame, s.codec)) << s.frame;
    EXPECT_EQ(s.payload, ToHex(video.payload)) << s.frame;
  }
  EXPECT_TRUE(MessageLogged("rtmp client only support H264 video.", nub::LOG_WARN));
  EXPECT_TRUE(MessageLogged("build video tag failed. payload is empty.", nub::LOG_ERROR));

  rtmp::RtmpAudioPacket audio(0u);
  std::string body = Hex("AF 01 21");
  EXPECT_EQ(0, audio.buildStream(flv, body, 99));
  EXPECT_EQ("AF 01 21", ToHex(audio.payload));
  std::string empty;
  EXPECT_EQ(-1, audio.buildStream(flv, empty, 20));
}

TEST_F(RtmpMessages, WholeTags) {
  rtmp::FlvHelper flv;
  const std::string tag = Hex("09 00 00 03 02 03 04 01 00 00 00 27 01 00");
  struct Case {
    const char* name;
    const char* data;
    unsigned size;
    int result;
  } const cases[] = {
      {"whole tag", tag.data(), static_cast<unsigned>(tag.size()), 0},
      {"header only", tag.data(), 11, 0},
      {"shorter than the header", tag.data(), 10, -1},
      {"null", nullptr, 14, -1},
      {"empty", tag.data(), 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rtmp::RtmpVideoPacket video(7u);
    video.payload = "old";
    rtmp::RtmpAudioPacket audio(7u);
    audio.payload = "old";
    EXPECT_EQ(c.result, video.buildStream(flv, c.data, c.size));
    EXPECT_EQ(c.result, audio.buildStream(flv, c.data, c.size));
    if (c.result == 0) {
      EXPECT_EQ(0x01020304u, video.getTimestamp());
      EXPECT_EQ(tag.substr(11, c.size - 11), video.payload);
    } else {
      EXPECT_EQ(7u, video.getTimestamp());
      EXPECT_EQ("old", video.payload);
      EXPECT_EQ("old", audio.payload);
    }
  }
}

TEST_F(RtmpMessages, MetaData) {
  using rtmp::Amf0Any;
  rtmp::Amf0EcmaArray* array = Amf0Any::ecmaArray();
  array->set("width", Amf0Any::number(320));
  array->set("height", Amf0Any::number(240));
  array->set("encoder", Amf0Any::str("Lavf59"));
  rtmp::Amf0Object* object = Amf0Any::object();
  object->set("duration", Amf0Any::number(10));
  struct Case {
    const char* name;
    std::vector<Amf0Any*> values;
    const char* decodedName;
    std::vector<std::string> keys;
  } const cases[] = {
      {"@setDataFrame with an ECMA array",
       {Amf0Any::str("@setDataFrame"), Amf0Any::str("onMetaData"), array},
       "onMetaData",
       {"duration", "width", "height", "encoder"}},
      {"plain object", {Amf0Any::str("onMetaData"), object}, "onMetaData", {"duration"}},
      {"name alone", {Amf0Any::str("onMetaData")}, "onMetaData", {"duration"}},
      {"other kind dropped", {Amf0Any::str("onMetaData"), Amf0Any::number(3)}, "onMetaData", {"duration"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    for (Amf0Any* v : c.values) {
      std::string part(static_cast<size_t>(v->totalSize()), '\0');
      rtmp::Buffer b(&part[0], static_cast<int>(part.size()));
      ASSERT_EQ(0, v->write(&b));
      bytes += part;
    }
    rtmp::RtmpOnMetaDataPacket p;
    // A property already there is kept unless replaced.
    p.metadata->set("duration", Amf0Any::number(99));
    rtmp::Buffer in(bytes);
    ASSERT_EQ(0, p.decode(&in));
    EXPECT_EQ(c.decodedName, p.name);
    std::vector<std::string> keys;
    for (int i = 0; i < p.metadata->count(); ++i) keys.push_back(p.metadata->keyAt(i));
    EXPECT_EQ(c.keys, keys);
  }
  for (const auto& c : cases)
    for (Amf0Any* v : c.values) delete v;

  rtmp::RtmpOnMetaDataPacket cut;
  const std::string bad = Hex("02 00 0A 6F 6E 4D 65 74 61 44 61 74 61 08 00 00");
  rtmp::Buffer in(bad);
  EXPECT_EQ(-1, cut.decode(&in));
  EXPECT_TRUE(MessageLogged("read null amf0any object.", nub::LOG_ERROR));
}

}  // namespace
