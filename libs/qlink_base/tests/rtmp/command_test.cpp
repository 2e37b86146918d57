#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_buffer.h"
#include "base/deps/rtmp/rtmp_command.h"
#include "base/deps/rtmp/rtmp_message.h"
#include "rtmp_test_util.h"
#include "../utils/log_capture.h"

using rtmptest::Hex;
using rtmptest::ToHex;

namespace {

bool CommandLogged(const std::string& prefix, int level) {
  for (const auto& line : qlinktest::Captured())
    if (line.text.rfind(prefix, 0) == 0 && line.level == level) return true;
  return false;
}

// The payload a packet encodes; empty with a failure when encode fails or
// writes another size than getSize.
std::string Encoded(rtmp::RtmpPacket& packet, bool build = true) {
  if (build && packet.create() != 0) {
    ADD_FAILURE() << "create failed";
    return "";
  }
  const int size = packet.getSize();
  std::string out(static_cast<size_t>(size), '\0');
  rtmp::Buffer buffer(&out[0], size);
  if (packet.encode(&buffer) != 0 || buffer.pos() != size) {
    ADD_FAILURE() << packet.name << ": encode failed or wrote " << buffer.pos() << " of " << size;
    return "";
  }
  return out;
}

int DecodeAll(rtmp::RtmpPacket& packet, const std::string& bytes, int* left = nullptr) {
  rtmp::Buffer buffer(bytes);
  const int ret = packet.decode(&buffer);
  if (left) *left = buffer.left();
  return ret;
}

// AMF0 bytes of values; the values are deleted.
std::string Amf(std::initializer_list<rtmp::Amf0Any*> values) {
  std::string out;
  for (rtmp::Amf0Any* v : values) {
    std::string part(static_cast<size_t>(v->totalSize()), '\0');
    rtmp::Buffer buffer(&part[0], static_cast<int>(part.size()));
    EXPECT_EQ(0, v->write(&buffer));
    out += part;
    delete v;
  }
  return out;
}

rtmp::Amf0Object* Obj(std::initializer_list<std::pair<const char*, rtmp::Amf0Any*>> props) {
  rtmp::Amf0Object* o = rtmp::Amf0Any::object();
  for (const auto& p : props) o->set(p.first, p.second);
  return o;
}

std::string Text(rtmp::Amf0Object* o, const char* key) {
  rtmp::Amf0Any* v = o->getProperty(key);
  return v && v->isString() ? v->toString() : "<none>";
}

class RtmpCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLevel(0);
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
  }
  void TearDown() override { nub::Log::setLogCallback(nullptr, ""); }
};

// ---- every class that is sent: encode, decode, equal fields ----

struct RoundTrip {
  const char* name;
  std::function<rtmp::RtmpPacket*()> sent;
  std::function<rtmp::RtmpPacket*(const std::string& payload)> blank;
  std::function<void(rtmp::RtmpPacket& sent, rtmp::RtmpPacket& got)> same;
  int cid;
  int type;
};

void PrintTo(const RoundTrip& r, std::ostream* os) { *os << r.name; }

template <class T>
T& As(rtmp::RtmpPacket& p) {
  return dynamic_cast<T&>(p);
}

std::vector<RoundTrip> RoundTrips() {
  using namespace rtmp;
  return {
      {"connect",
       [] {
         auto* p = new RtmpConnectPacket;
         p->url = "rtmp://127.0.0.1:1935/live/room1";
         p->app = "live";
         p->args = Obj({{"user", Amf0Any::str("u1")}});
         return p;
       },
       [](const std::string&) { return new RtmpConnectPacket; },
       [](RtmpPacket& s, RtmpPacket& g) {
         EXPECT_EQ("rtmp://127.0.0.1:1935/live", Text(As<RtmpConnectPacket>(g).commandObject, "tcUrl"));
         ASSERT_NE(nullptr, As<RtmpConnectPacket>(g).args);
         EXPECT_EQ("u1", Text(As<RtmpConnectPacket>(g).args, "user"));
         EXPECT_EQ(1.0, g.getTranscationId());
       },
       3, 20},
      {"createStream",
       [] {
         auto* p = new RtmpCreateStreamPacket;
         p->transactionId = 4;
         return p;
       },
       [](const std::string&) { return new RtmpCreateStreamPacket; },
       [](RtmpPacket&, RtmpPacket& g) { EXPECT_EQ(4.0, g.getTranscationId()); }, 3, 20},
      {"closeStream", [] { return new RtmpCloseStreamPacket; },
       [](const std::string&) {
         auto* p = new RtmpCloseStreamPacket;
         p->name.clear();
         return p;
       },
       [](RtmpPacket&, RtmpPacket& g) { EXPECT_EQ("closeStream", g.name); }, 5, 20},
      {"play with defaults",
       [] {
         auto* p = new RtmpPlayPacket;
         p->streamName = "room1";
         return p;
       },
       [](const std::string&) { return new RtmpPlayPacket; },
       [](RtmpPacket&, RtmpPacket& g) {
         auto& play = As<RtmpPlayPacket>(g);
         EXPECT_EQ("room1", play.streamName);
         EXPECT_EQ(-2, play.start);
         EXPECT_TRUE(play.reset);
       },
       5, 20},
      {"play from 3000 ms for 10 s without reset",
       [] {
         auto* p = new RtmpPlayPacket;
         p->streamName = "room2";
         p->start = 3000;
         p->duration = 10000;
         p->reset = false;
         return p;
       },
       [](const std::string&) { return new RtmpPlayPacket; },
       [](RtmpPacket&, RtmpPacket& g) {
         auto& play = As<RtmpPlayPacket>(g);
         EXPECT_EQ("room2", play.streamName);
         EXPECT_EQ(3000, play.start);
         EXPECT_EQ(10000, play.duration);
         EXPECT_FALSE(play.reset);
       },
       5, 20},
      {"pause",
       [] {
         auto* p = new RtmpPausePacket;
         p->isPause = false;
         p->timeMs = 1234;
         return p;
       },
       [](const std::string&) { return new RtmpPausePacket; },
       [](RtmpPacket&, RtmpPacket& g) {
         EXPECT_FALSE(As<RtmpPausePacket>(g).isPause);
         EXPECT_EQ(1234, As<RtmpPausePacket>(g).timeMs);
       },
       5, 20},
      {"FCPublish",
       [] {
         auto* p = new RtmpFMLEStartPacket;
         p->name = "FCPublish";
         p->transactionId = 3;
         p->streamName = "room1";
         return p;
       },
       [](const std::string&) { return new RtmpFMLEStartPacket; },
       [](RtmpPacket&, RtmpPacket& g) {
         EXPECT_EQ("FCPublish", g.name);
         EXPECT_EQ(3.0, g.getTranscationId());
         EXPECT_EQ("room1", As<RtmpFMLEStartPacket>(g).streamName);
       },
       3, 20},
      {"FCPublish reply", [] { return new RtmpFMLEStartResponse(3); },
       [](const std::string&) { return new RtmpFMLEStartResponse(0); },
       [](RtmpPacket&, RtmpPacket& g) { EXPECT_EQ(3.0, As<RtmpFMLEStartResponse>(g).transactionId); }, 3, 20},
      {"publish",
       [] {
         auto* p = new RtmpPublishPacket;
         p->streamName = "room1";
         p->type = "record";
         return p;
       },
       [](const std::string&) { return new RtmpPublishPacket; },
       [](RtmpPacket&, RtmpPacket& g) {
         EXPECT_EQ("room1", As<RtmpPublishPacket>(g).streamName);
         EXPECT_EQ("record", As<RtmpPublishPacket>(g).type);
       },
       5, 20},
      {"call",
       [] {
         auto* p = new RtmpCallPacket;
         p->name = "onBWCheck";
         p->transactionId = 9;
         p->commandObject = Amf0Any::null();
         p->arguments = Amf0Any::number(42);
         return p;
       },
       [](const std::string&) { return new RtmpCallPacket; },
       [](RtmpPacket&, RtmpPacket& g) {
         auto& call = As<RtmpCallPacket>(g);
         EXPECT_EQ("onBWCheck", call.name);
         EXPECT_EQ(9.0, call.transactionId);
         ASSERT_TRUE(call.commandObject && call.commandObject->isNull());
         ASSERT_TRUE(call.arguments && call.arguments->isNumber());
         EXPECT_EQ(42, call.arguments->toNumber());
       },
       3, 20},
      {"onStatus call",
       [] {
         auto* p = new RtmpOnStatusCallPacket;
         p->data->set("code", Amf0Any::str("NetStream.Publish.Start"));
         return p;
       },
       [](const std::string&) { return new RtmpOnStatusCallPacket; },
       [](RtmpPacket&, RtmpPacket& g) {
         EXPECT_EQ("NetStream.Publish.Start", Text(As<RtmpOnStatusCallPacket>(g).data, "code"));
       },
       5, 20},
      {"bandwidth stop play",
       [] {
         auto* p = RtmpBandwidthPacket::createStopPlay();
         p->data->set("duration_ms", Amf0Any::number(3000));
         return p;
       },
       [](const std::string&) { return new RtmpBandwidthPacket; },
       [](RtmpPacket&, RtmpPacket& g) {
         EXPECT_TRUE(As<RtmpBandwidthPacket>(g).isStopPlay());
         EXPECT_EQ(1, As<RtmpBandwidthPacket>(g).data->count());
       },
       5, 20},
      {"set chunk size",
       [] {
         auto* p = new RtmpSetChunkSizePacket;
         p->chunkSize = 60000;
         return p;
       },
       [](const std::string&) { return new RtmpSetChunkSizePacket; },
       [](RtmpPacket&, RtmpPacket& g) { EXPECT_EQ(60000u, As<RtmpSetChunkSizePacket>(g).chunkSize); }, 2, 1},
      {"acknowledgement",
       [] {
         auto* p = new RtmpAcknowledgementPacket;
         p->sequenceNumber = 0xFEDCBA98u;
         return p;
       },
       [](const std::string&) { return new RtmpAcknowledgementPacket; },
       [](RtmpPacket&, RtmpPacket& g) { EXPECT_EQ(0xFEDCBA98u, As<RtmpAcknowledgementPacket>(g).sequenceNumber); },
       2, 3},
      {"window acknowledgement size",
       [] {
         auto* p = new RtmpSetWindowAckSizePacket;
         p->ackWindowSize = 5000000;
         return p;
       },
       [](const std::string&) { return new RtmpSetWindowAckSizePacket; },
       [](RtmpPacket&, RtmpPacket& g) { EXPECT_EQ(5000000u, As<RtmpSetWindowAckSizePacket>(g).ackWindowSize); }, 2,
       5},
      {"ping response",
       [] {
         auto* p = new RtmpUserControlPacket;
         p->eventType = rtmp::kUserPingResponse;
         p->eventData = 0x01020304;
         return p;
       },
       [](const std::string&) { return new RtmpUserControlPacket; },
       [](RtmpPacket&, RtmpPacket& g) {
         EXPECT_EQ(7, As<RtmpUserControlPacket>(g).eventType);
         EXPECT_EQ(0x01020304u, As<RtmpUserControlPacket>(g).eventData);
       },
       2, 4},
      {"audio",
       [] {
         auto* p = new RtmpAudioPacket(1000u);
         p->payload = Hex("AF 01 21 10 04");
         return p;
       },
       [](const std::string& payload) { return new RtmpAudioPacket(static_cast<int>(payload.size()), 128, 1000); },
       [](RtmpPacket&, RtmpPacket& g) {
         EXPECT_EQ("AF 01 21 10 04", ToHex(As<RtmpAudioPacket>(g).payload));
         EXPECT_EQ(1000u, g.getTimestamp());
       },
       3, 8},
      {"video",
       [] {
         auto* p = new RtmpVideoPacket(40u);
         p->payload = Hex("27 01 00 00 00 00 00 00 01 41");
         return p;
       },
       [](const std::string& payload) { return new RtmpVideoPacket(static_cast<int>(payload.size()), 128, 40); },
       [](RtmpPacket&, RtmpPacket& g) {
         EXPECT_EQ("27 01 00 00 00 00 00 00 01 41", ToHex(As<RtmpVideoPacket>(g).payload));
       },
       3, 9},
      {"onMetaData",
       [] {
         auto* p = new RtmpOnMetaDataPacket;
         p->metadata->set("width", Amf0Any::number(320));
         return p;
       },
       [](const std::string&) { return new RtmpOnMetaDataPacket; },
       [](RtmpPacket&, RtmpPacket& g) {
         ASSERT_NE(nullptr, As<RtmpOnMetaDataPacket>(g).metadata->getProperty("width"));
         EXPECT_EQ(320, As<RtmpOnMetaDataPacket>(g).metadata->getProperty("width")->toNumber());
       },
       4, 18},
      {"sample access",
       [] {
         auto* p = new RtmpSampleAccessPacket;
         p->videoSampleAccess = true;
         return p;
       },
       [](const std::string&) { return new RtmpSampleAccessPacket; },
       [](RtmpPacket&, RtmpPacket& g) {
         EXPECT_TRUE(As<RtmpSampleAccessPacket>(g).videoSampleAccess);
         EXPECT_FALSE(As<RtmpSampleAccessPacket>(g).audioSampleAccess);
       },
       5, 18},
      {"onStatus data",
       [] {
         auto* p = new RtmpOnStatusDataPacket;
         p->data->set("code", Amf0Any::str("NetStream.Data.Start"));
         return p;
       },
       [](const std::string&) { return new RtmpOnStatusDataPacket; },
       [](RtmpPacket&, RtmpPacket& g) {
         EXPECT_EQ("NetStream.Data.Start", Text(As<RtmpOnStatusDataPacket>(g).data, "code"));
       },
       5, 18},
  };
}

class RtmpPacketRoundTrip : public RtmpCommands, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(RtmpPacketRoundTrip, DecodesWhatItEncodes) {
  const RoundTrip& c = GetParam();
  std::unique_ptr<rtmp::RtmpPacket> sent(c.sent());
  EXPECT_EQ(c.cid, sent->getPreferCid());
  EXPECT_EQ(c.type, sent->getMessageType());
  const std::string bytes = Encoded(*sent);
  ASSERT_FALSE(bytes.empty());
  std::unique_ptr<rtmp::RtmpPacket> got(c.blank(bytes));
  int left = -1;
  ASSERT_EQ(0, DecodeAll(*got, bytes, &left));
  EXPECT_EQ(0, left) << "every byte is read";
  c.same(*sent, *got);
  // What was decoded encodes to the same bytes.
  EXPECT_EQ(ToHex(bytes), ToHex(Encoded(*got, false)));
}

INSTANTIATE_TEST_SUITE_P(AllSent, RtmpPacketRoundTrip, ::testing::ValuesIn(RoundTrips()),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) n.push_back(*p);
                           return n;
                         });

// ---- golden bytes ----

TEST_F(RtmpCommands, GoldenBytes) {
  rtmp::RtmpConnectPacket connect;
  connect.url = "rtmp://127.0.0.1/live/room1";
  connect.app = "live";
  rtmp::RtmpCreateStreamPacket createStream;
  rtmp::RtmpPlayPacket play;
  play.streamName = "room1";
  rtmp::RtmpPublishPacket publish;
  publish.streamName = "room1";
  rtmp::RtmpOnStatusCallPacket onStatus;
  onStatus.data->set("level", rtmp::Amf0Any::str("status"));
  onStatus.data->set("code", rtmp::Amf0Any::str("NetStream.Play.Start"));
  onStatus.data->set("description", rtmp::Amf0Any::str("Start live"));

  struct Case {
    rtmp::RtmpPacket* packet;
    std::string bytes;
  } const cases[] = {
      {&connect,
       // "connect", 1, {app: "live", flashVer: "LNX 9,0,124,2", tcUrl: "rtmp://127.0.0.1/live", fpad: false,
       // capabilities: 15, audioCodecs: 4071, videoCodecs: 252, videoFunction: 1}
       "02 00 07 63 6F 6E 6E 65 63 74 00 3F F0 00 00 00 00 00 00 03"
       " 00 03 61 70 70 02 00 04 6C 69 76 65"
       " 00 08 66 6C 61 73 68 56 65 72 02 00 0D 4C 4E 58 20 39 2C 30 2C 31 32 34 2C 32"
       " 00 05 74 63 55 72 6C 02 00 15 72 74 6D 70 3A 2F 2F 31 32 37 2E 30 2E 30 2E 31 2F 6C 69 76 65"
       " 00 04 66 70 61 64 01 00"
       " 00 0C 63 61 70 61 62 69 6C 69 74 69 65 73 00 40 2E 00 00 00 00 00 00"
       " 00 0B 61 75 64 69 6F 43 6F 64 65 63 73 00 40 AF CE 00 00 00 00 00"
       " 00 0B 76 69 64 65 6F 43 6F 64 65 63 73 00 40 6F 80 00 00 00 00 00"
       " 00 0D 76 69 64 65 6F 46 75 6E 63 74 69 6F 6E 00 3F F0 00 00 00 00 00 00"
       " 00 00 09"},
      {&createStream, "02 00 0C 63 72 65 61 74 65 53 74 72 65 61 6D 00 40 00 00 00 00 00 00 00 05"},
      {&play, "02 00 04 70 6C 61 79 00 40 14 00 00 00 00 00 00 05 02 00 05 72 6F 6F 6D 31"},
      {&publish,
       "02 00 07 70 75 62 6C 69 73 68 00 00 00 00 00 00 00 00 00 05 02 00 05 72 6F 6F 6D 31"
       " 02 00 04 6C 69 76 65"},
      {&onStatus,
       "02 00 08 6F 6E 53 74 61 74 75 73 00 00 00 00 00 00 00 00 00 05 03"
       " 00 05 6C 65 76 65 6C 02 00 06 73 74 61 74 75 73"
       " 00 04 63 6F 64 65 02 00 14 4E 65 74 53 74 72 65 61 6D 2E 50 6C 61 79 2E 53 74 61 72 74"
       " 00 0B 64 65 73 63 72 69 70 74 69 6F 6E 02 00 0A 53 74 61 72 74 20 6C 69 76 65 00 00 09"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToHex(Hex(c.bytes)), ToHex(Encoded(*c.packet))) << c.packet->name;
}

TEST_F(RtmpCommands, ConnectObjectInOrder) {
  struct Case {
    const char* url;
    const char* tcUrl;
  } const cases[] = {
      {"rtmp://10.1.2.3/live/room1", "rtmp://10.1.2.3/live"},
      {"rtmp://10.1.2.3:19350/live/room1?token=a", "rtmp://10.1.2.3:19350/live"},
      {"room1", "room1"},
  };
  for (const auto& c : cases) {
    rtmp::RtmpConnectPacket connect;
    connect.url = c.url;
    connect.app = "live";
    // Built again before every encoding: twice gives the same object.
    ASSERT_EQ(0, connect.create());
    const std::string bytes = Encoded(connect);
    rtmp::RtmpConnectPacket got;
    ASSERT_EQ(0, DecodeAll(got, bytes));
    EXPECT_EQ(nullptr, got.args);
    const std::vector<std::string> keys = {"app",         "flashVer",    "tcUrl",      "fpad",
                                           "capabilities", "audioCodecs", "videoCodecs", "videoFunction"};
    ASSERT_EQ(static_cast<int>(keys.size()), got.commandObject->count());
    for (int i = 0; i < got.commandObject->count(); ++i) EXPECT_EQ(keys[i], got.commandObject->keyAt(i));
    EXPECT_EQ("live", Text(got.commandObject, "app"));
    EXPECT_EQ("LNX 9,0,124,2", Text(got.commandObject, "flashVer"));
    EXPECT_EQ(c.tcUrl, Text(got.commandObject, "tcUrl"));
    EXPECT_FALSE(got.commandObject->getProperty("fpad")->toBoolean());
    EXPECT_EQ(15, got.commandObject->getProperty("capabilities")->toNumber());
    EXPECT_EQ(4071, got.commandObject->getProperty("audioCodecs")->toNumber());
    EXPECT_EQ(252, got.commandObject->getProperty("videoCodecs")->toNumber());
    EXPECT_EQ(1, got.commandObject->getProperty("videoFunction")->toNumber());
  }
}

TEST_F(RtmpCommands, PlayTail) {
  struct Case {
    double start;
    double duration;
    bool reset;
    std::string tail;  // after the stream name
  } const cases[] = {
      {-2, -1, true, ""},
      {-2, -1, false, Amf({rtmp::Amf0Any::number(-2), rtmp::Amf0Any::number(-1), rtmp::Amf0Any::boolean(false)})},
      {0, -1, true, Amf({rtmp::Amf0Any::number(0)})},
      {-2, 5000, true, Amf({rtmp::Amf0Any::number(-2), rtmp::Amf0Any::number(5000)})},
  };
  const std::string head = Amf({rtmp::Amf0Any::str("play"), rtmp::Amf0Any::number(5), rtmp::Amf0Any::null(),
                                rtmp::Amf0Any::str("room1")});
  for (const auto& c : cases) {
    rtmp::RtmpPlayPacket play;
    play.streamName = "room1";
    play.start = c.start;
    play.duration = c.duration;
    play.reset = c.reset;
    EXPECT_EQ(ToHex(head + c.tail), ToHex(Encoded(play))) << c.start << " " << c.duration << " " << c.reset;
  }
  // A numeric reset is read as a flag; another kind fails.
  rtmp::RtmpPlayPacket numeric;
  EXPECT_EQ(0, DecodeAll(numeric, head + Amf({rtmp::Amf0Any::number(-2), rtmp::Amf0Any::number(-1),
                                              rtmp::Amf0Any::number(0)})));
  EXPECT_FALSE(numeric.reset);
  rtmp::RtmpPlayPacket bad;
  EXPECT_EQ(-1, DecodeAll(bad, head + Amf({rtmp::Amf0Any::number(-2), rtmp::Amf0Any::number(-1),
                                          rtmp::Amf0Any::str("x")})));
  EXPECT_TRUE(CommandLogged("invalid reset marker:2", nub::LOG_ERROR));
}

TEST_F(RtmpCommands, Replies) {
  using rtmp::Amf0Any;
  const std::string info = Amf({Obj({{"code", Amf0Any::str("NetConnection.Connect.Success")}})});
  struct Case {
    const char* name;
    std::function<rtmp::RtmpPacket*()> make;
    std::string bytes;
    int result;
    const char* log;
    int level;
  } const cases[] = {
      {"connect reply with transaction id 2", [] { return new rtmp::RtmpConnectResponse; },
       Amf({Amf0Any::str("_result"), Amf0Any::number(2), Obj({{"fmsVer", Amf0Any::str("FMS/3")}})}) + info, 0,
       "invalid transaction_id:2", nub::LOG_WARN},
      {"connect reply with null properties", [] { return new rtmp::RtmpConnectResponse; },
       Amf({Amf0Any::str("_result"), Amf0Any::number(1), Amf0Any::null()}) + info, 0,
       "ignore connect response props.", nub::LOG_WARN},
      {"connect reply without information", [] { return new rtmp::RtmpConnectResponse; },
       Amf({Amf0Any::str("_result"), Amf0Any::number(1), Obj({})}), -1, "decode info for info.", nub::LOG_ERROR},
      {"connect reply named _error", [] { return new rtmp::RtmpConnectResponse; },
       Amf({Amf0Any::str("_error"), Amf0Any::number(1), Obj({})}) + info, -1, "invalid command_name:_error",
       nub::LOG_ERROR},
      {"createStream reply", [] { return new rtmp::RtmpCreateStreamResponse(0, 0); },
       Amf({Amf0Any::str("_result"), Amf0Any::number(2), Amf0Any::null(), Amf0Any::number(1)}), 0, "_streamId:1",
       nub::LOG_INFO},
      {"createStream reply without stream id", [] { return new rtmp::RtmpCreateStreamResponse(0, 0); },
       Amf({Amf0Any::str("_result"), Amf0Any::number(2), Amf0Any::null()}), -1, "decode streamid failed.",
       nub::LOG_ERROR},
      {"onStatus in another case", [] { return new rtmp::RtmpOnStatusCallPacket; },
       Amf({Amf0Any::str("OnStatus"), Amf0Any::number(0), Amf0Any::null(), Obj({})}), -1,
       "error command name:OnStatus", nub::LOG_ERROR},
      {"call without name", [] { return new rtmp::RtmpCallPacket; },
       Amf({Amf0Any::str(""), Amf0Any::number(0), Amf0Any::null()}), -1, "empty command_name", nub::LOG_ERROR},
      {"call without command object", [] { return new rtmp::RtmpCallPacket; },
       Amf({Amf0Any::str("onBWDone"), Amf0Any::number(0)}), -1, "discovery command_object failed", nub::LOG_ERROR},
      {"connect with a number behind", [] { return new rtmp::RtmpConnectPacket; },
       Amf({Amf0Any::str("connect"), Amf0Any::number(1), Obj({}), Amf0Any::number(3)}), 0, "drop the args",
       nub::LOG_ERROR},
      {"connect with transaction id 2", [] { return new rtmp::RtmpConnectPacket; },
       Amf({Amf0Any::str("connect"), Amf0Any::number(2), Obj({})}), -1, "invalid transaction_id:2", nub::LOG_ERROR},
      {"publish cut after the name", [] { return new rtmp::RtmpPublishPacket; },
       Amf({Amf0Any::str("publish"), Amf0Any::number(0), Amf0Any::null()}), -1, "decode stream_name failed",
       nub::LOG_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<rtmp::RtmpPacket> p(c.make());
    EXPECT_EQ(c.result, DecodeAll(*p, c.bytes));
    EXPECT_TRUE(CommandLogged(c.log, c.level)) << c.log;
  }

  rtmp::RtmpConnectResponse props;
  ASSERT_EQ(0, DecodeAll(props, Amf({Amf0Any::str("_result"), Amf0Any::number(1), Amf0Any::null()}) + info));
  EXPECT_EQ(0, props.props->count());
  EXPECT_EQ("NetConnection.Connect.Success", Text(props.info, "code"));
  rtmp::RtmpCreateStreamResponse stream(0, 0);
  ASSERT_EQ(0, DecodeAll(stream, Amf({Amf0Any::str("_result"), Amf0Any::number(2), Amf0Any::null(),
                                      Amf0Any::number(1)})));
  EXPECT_EQ(1, stream.streamId);
  EXPECT_EQ(2, stream.transactionId);
}

TEST_F(RtmpCommands, BandwidthCheckReadsDataOnlyForSomeNames) {
  using rtmp::Amf0Any;
  struct Case {
    const char* name;
    bool readsData;
  } const cases[] = {
      {"onSrsBandCheckStopPlayBytes", true},     {"onSrsBandCheckStartPublishBytes", true},
      {"onSrsBandCheckFinished", true},          {"onSrsBandCheckStartPlayBytes", false},
      {"onSrsBandCheckStoppedPublishBytes", false}, {"finalClientPacket", false},
  };
  for (const auto& c : cases) {
    const std::string bytes =
        Amf({Amf0Any::str(c.name), Amf0Any::number(0), Amf0Any::null(), Obj({{"limit_kbps", Amf0Any::number(4000)}})});
    rtmp::RtmpBandwidthPacket p;
    int left = -1;
    ASSERT_EQ(0, DecodeAll(p, bytes, &left)) << c.name;
    EXPECT_EQ(c.name, p.name);
    EXPECT_EQ(c.readsData ? 1 : 0, p.data->count()) << c.name;
    EXPECT_EQ(c.readsData, left == 0) << c.name;
  }
  struct Maker {
    rtmp::RtmpBandwidthPacket* (*make)();
    const char* name;
  } const makers[] = {
      {rtmp::RtmpBandwidthPacket::createStartPlay, "onSrsBandCheckStartPlayBytes"},
      {rtmp::RtmpBandwidthPacket::createPlaying, "onSrsBandCheckPlaying"},
      {rtmp::RtmpBandwidthPacket::createStoppedPublish, "onSrsBandCheckStoppedPublishBytes"},
      {rtmp::RtmpBandwidthPacket::createFinal, "finalClientPacket"},
  };
  for (const auto& m : makers) {
    std::unique_ptr<rtmp::RtmpBandwidthPacket> p(m.make());
    EXPECT_EQ(m.name, p->name);
  }
  std::unique_ptr<rtmp::RtmpBandwidthPacket> start(rtmp::RtmpBandwidthPacket::createStartPlay());
  EXPECT_TRUE(start->isStartPlay());
  EXPECT_FALSE(start->isStopPlay());
}

TEST_F(RtmpCommands, ServerRepliesReadAsCalls) {
  using rtmp::Amf0Any;
  // The encode-only replies, read back by the generic call.
  rtmp::RtmpCallResPacket result(1);
  result.commandObject = Obj({{"fmsVer", Amf0Any::str("FMS/3,0,1,123")}});
  result.response = Obj({{"code", Amf0Any::str("NetConnection.Connect.Success")}});
  rtmp::RtmpPlayResponse playReply;
  playReply.desc->set("code", Amf0Any::str("NetStream.Play.Reset"));
  rtmp::RtmpOnBWDonePacket bwDone;
  rtmp::RtmpSeekPacket seek;
  seek.timeMs = 4000;
  struct Case {
    rtmp::RtmpPacket* packet;
    const char* name;
    int cid;
    bool objectIsNull;
    const char* argsKind;  // "object", "number" or "" for none
  } const cases[] = {
      {&result, "_result", 3, false, "object"},
      {&playReply, "_result", 5, true, "object"},
      {&bwDone, "onBWDone", 3, true, ""},
      {&seek, "seek", 5, true, "number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.cid, c.packet->getPreferCid());
    rtmp::RtmpCallPacket call;
    int left = -1;
    ASSERT_EQ(0, DecodeAll(call, Encoded(*c.packet), &left));
    EXPECT_EQ(0, left);
    EXPECT_EQ(c.name, call.name);
    ASSERT_NE(nullptr, call.commandObject);
    EXPECT_EQ(c.objectIsNull, call.commandObject->isNull());
    if (std::string(c.argsKind).empty()) {
      EXPECT_EQ(nullptr, call.arguments);
    }
    if (std::string(c.argsKind) == "object") {
      EXPECT_TRUE(call.arguments && call.arguments->isObject());
    }
    if (std::string(c.argsKind) == "number") {
      ASSERT_NE(nullptr, call.arguments);
      EXPECT_EQ(4000, call.arguments->toNumber());
    }
  }
  // The close command travels on the stream-level chunk stream.
  EXPECT_EQ(5, rtmp::RtmpCloseStreamPacket().getPreferCid());
}

}  // namespace
