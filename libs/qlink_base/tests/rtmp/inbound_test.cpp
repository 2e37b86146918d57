// What an RTMP connection does with the server's bytes, driven through a
// recording TCP double: the handshake, reads of any cut, interleaved chunk
// streams, replies, pings, acknowledgements, refusals and the send gate.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../net/tcp_peers.h"
#include "../utils/log_capture.h"
#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_framework.h"
#include "base/deps/rtmp/rtmp_buffer.h"
#include "base/deps/rtmp/rtmp_connection.h"
#include "rtmp_net_util.h"
#include "rtmp_test_util.h"
#include "rtmppeer/recording_connection.h"
#include "rtmppeer/test_rtmp_server.h"
#include "testsupport/ports.h"

namespace rtmp_inbound_cases {

using rtmppeer::ChunkReader;
using rtmppeer::Message;
using rtmppeer::RecordingConnection;
using rtmppeer::TestRtmpServer;
using rtmptest::Hex;
using rtmptest::Recorded;

bool Logged(const std::string& text, int level) {
  for (const auto& line : qlinktest::Captured())
    if (line.text == text && line.level == level) return true;
  return false;
}

bool LoggedPrefix(const std::string& prefix) {
  for (const auto& line : qlinktest::Captured())
    if (line.text.rfind(prefix, 0) == 0) return true;
  return false;
}

std::string U32(uint32_t v) {
  std::string out;
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

std::string Control(int type, const std::string& payload) {
  return TestRtmpServer::MessageBytes(type, 2, 0, 0, payload, 128);
}

std::string UserControl(uint16_t event, uint32_t data) {
  std::string p;
  p.push_back(static_cast<char>(event >> 8));
  p.push_back(static_cast<char>(event & 0xFF));
  return Control(4, p + U32(data));
}

const std::string kAvcSequenceHeader = Hex("17 00 00 00 00 01 64 00 1F FF E1 00 04 67 64 00 1F 01 00 02 68 EE");

std::string NaluBody(const std::string& nalu, bool key = false) {
  return std::string(1, key ? '\x17' : '\x27') + Hex("01 00 00 00") + U32(static_cast<uint32_t>(nalu.size())) +
         nalu;
}

class QlinkRtmpInbound : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLevel(0);
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    Recorded::get().Clear();
    conn = nub::RcVar<rtmp::RtmpConnection>(new rtmp::RtmpConnection(501));
    conn->setStreamCallback(&rtmptest::OnStream);
    conn->setEventCallback(&rtmptest::OnEvent);
    tcp.reset(new RecordingConnection(conn.get()));
  }
  void TearDown() override {
    if (framework) tcppeer::StopWorkers();
    nub::Log::setLogCallback(nullptr, "");
  }

  // A session in the given mode whose real TCP connect was refused; the
  // double then stands in for the TCP connection.
  void StartMode(int mode) {
    if (!framework) net::Framework::start(1);
    framework = true;
    const std::string url = "rtmp://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/live/s";
    const int ret = rtmptest::Call([&] { return mode == 0 ? conn->play(url, 2000) : conn->publish(url, 2000); });
    ASSERT_EQ(0, ret);
    ASSERT_TRUE(rtmptest::WaitEvent("disconnected"));
    Recorded::get().Clear();
    // On the worker, after the refused connect has finished closing.
    rtmptest::Call([&] {
      conn->onConnected(tcp.get());
      return 0;
    });
  }

  std::string S0S1S2(char s0 = 3) {
    std::string s1(1536, '\0');
    for (size_t i = 8; i < s1.size(); ++i) s1[i] = static_cast<char>(i * 7);
    return std::string(1, s0) + s1 + tcp->sent.substr(1, 1536);
  }

  void Handshake() {
    if (tcp->sent.empty()) conn->onConnected(tcp.get());
    ASSERT_EQ(rtmp::kHandshakeS0S1S2Size, tcp->Receive(S0S1S2()));
    ASSERT_EQ(rtmp::RTMP_STATUS_HANDSHAKED, conn->getStatus());
  }

  // Everything the connection sent after C0C1 and C2.
  std::vector<Message> Sent() {
    ChunkReader reader;
    return reader.FeedAll(tcp->sent.substr(rtmp::kHandshakeC0C1Size + rtmp::kHandshakeC2Size));
  }
  std::vector<std::string> SentCommands() {
    std::vector<std::string> out;
    for (const auto& m : Sent()) {
      rtmppeer::Command c;
      if (rtmppeer::DecodeCommand(m, c)) out.push_back(c.name);
    }
    return out;
  }

  // The server's side of a publish session up to "NetStream.Publish.Start".
  std::string PublishReplies() {
    return TestRtmpServer::ResultBytes(1, 0, 128) + TestRtmpServer::CreateStreamResultBytes(4, 1, 128) +
           TestRtmpServer::StatusBytes("NetStream.Publish.Start", "status", 128);
  }

  bool framework = false;
  nub::RcVar<rtmp::RtmpConnection> conn;
  std::unique_ptr<RecordingConnection> tcp;
};

// ---- handshake ----

TEST_F(QlinkRtmpInbound, HandshakeReads) {
  struct Case {
    const char* name;
    char s0;
    std::vector<size_t> cuts;  // sizes of the reads of S0S1S2 (+ 5 bytes behind)
    std::vector<int> used;
    int status;
    int closeCode;
  };
  const Case cases[] = {
      {"wrong S0 closes", 6, {3073}, {-1}, rtmp::RTMP_STATUS_CLOSE, -5},
      {"3072 then 1 byte", 3, {3072, 1}, {0, 3073}, rtmp::RTMP_STATUS_HANDSHAKED, 0},
      {"bytes behind wait", 3, {3078}, {3073}, rtmp::RTMP_STATUS_HANDSHAKED, 0},
      {"one short waits", 3, {3000, 72}, {0, 0}, rtmp::RTMP_STATUS_C1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    conn->onConnected(tcp.get());
    ASSERT_EQ(static_cast<size_t>(rtmp::kHandshakeC0C1Size), tcp->sent.size());
    EXPECT_EQ(3, tcp->sent[0]);
    const std::string all = S0S1S2(c.s0) + Hex("02 00 00 00 00");
    size_t at = 0;
    for (size_t i = 0; i < c.cuts.size(); ++i) {
      EXPECT_EQ(c.used[i], tcp->Receive(all.substr(at, c.cuts[i])));
      at += c.cuts[i];
    }
    EXPECT_EQ(c.status, conn->getStatus());
    EXPECT_EQ(c.closeCode, tcp->closeCode);
    if (c.status == rtmp::RTMP_STATUS_HANDSHAKED) {
      // C2 echoes S1; the connect command follows.
      EXPECT_EQ(all.substr(1, 1536), tcp->sent.substr(rtmp::kHandshakeC0C1Size, rtmp::kHandshakeC2Size));
      EXPECT_EQ(std::vector<std::string>{"connect"}, SentCommands());
      EXPECT_EQ(at - 3073, tcp->unread.size());
    }
    if (c.s0 != 3) {
      EXPECT_FALSE(LoggedPrefix("handshake success."));
    }
  }
}

// ---- messages ----

TEST_F(QlinkRtmpInbound, TwoMessagesOfOneReadAreBothHandled) {
  Handshake();
  const std::string read = UserControl(0, 1) + UserControl(1, 1);
  EXPECT_EQ(static_cast<int>(read.size()), tcp->Receive(read));
  EXPECT_TRUE(Logged("recv streamBegin message from server. stream_id:1", nub::LOG_INFO));
  EXPECT_TRUE(Logged("recv streamEOF message from server.", nub::LOG_INFO));
}

TEST_F(QlinkRtmpInbound, ChunkSizeAppliesToTheNextMessageOfTheSameRead) {
  Handshake();
  const std::string nalu = "\x41" + std::string(2990, '\x5A');
  const std::string video = NaluBody(nalu);
  ASSERT_EQ(3000u, video.size());
  const std::string read = Control(1, U32(4096)) + kAvcSequenceHeader.substr(0, 0) +
                           TestRtmpServer::MessageBytes(9, 6, 1, 0, kAvcSequenceHeader, 4096) +
                           TestRtmpServer::MessageBytes(9, 6, 1, 40, video, 4096);
  EXPECT_EQ(static_cast<int>(read.size()), tcp->Receive(read));
  const auto frames = Recorded::get().Frames();
  ASSERT_EQ(3u, frames.size());
  EXPECT_EQ(Hex("00 00 00 01") + nalu, frames[2].data);
  EXPECT_EQ(40u, frames[2].info.timestamp);
}

TEST_F(QlinkRtmpInbound, LongReplyDecodesAcrossChunksAndResultForNothingStops) {
  StartMode(1);
  Handshake();
  const std::string reply = TestRtmpServer::ResultBytes(1, 300, 128);
  ASSERT_GT(reply.size(), 300u);
  const std::string stray = TestRtmpServer::ResultBytes(7, 0, 128);
  const std::string behind = UserControl(0, 1);
  EXPECT_EQ(static_cast<int>(reply.size() + stray.size()), tcp->Receive(reply + stray + behind));
  EXPECT_EQ(rtmp::RTMP_STATUS_APPCONNECTED, conn->getStatus());
  EXPECT_EQ((std::vector<std::string>{"connect", "releaseStream", "FCPublish", "createStream"}), SentCommands());
  EXPECT_TRUE(Logged("not find request for command:_result transaction_id:7", nub::LOG_ERROR));
  // What follows the stopped message waits for the next read.
  EXPECT_EQ(behind, tcp->unread);
  EXPECT_FALSE(LoggedPrefix("recv streamBegin"));
  EXPECT_EQ(static_cast<int>(behind.size()), tcp->Receive(""));
  EXPECT_TRUE(LoggedPrefix("recv streamBegin"));
}

TEST_F(QlinkRtmpInbound, ZeroLengthMessageAndOneByteReadsLoseNothing) {
  StartMode(1);
  Handshake();
  const std::string all = TestRtmpServer::MessageBytes(9, 6, 1, 0, "", 128) + PublishReplies();
  for (char c : all) tcp->Receive(std::string(1, c));
  EXPECT_TRUE(tcp->unread.empty());
  EXPECT_FALSE(tcp->closed);
  EXPECT_EQ(rtmp::RTMP_STATUS_PUBLISH, conn->getStatus());
  EXPECT_EQ((std::vector<std::string>{"connected", "publish"}), rtmptest::EventNames());
}

TEST_F(QlinkRtmpInbound, InterleavedChunkStreamsKeepTheirOwnHeaders) {
  Handshake();
  const std::string nalu1 = "\x41" + std::string(199, '\x11');
  const std::string nalu2 = "\x41" + std::string(199, '\x22');
  const std::string v1 = NaluBody(nalu1), v2 = NaluBody(nalu2);
  ASSERT_EQ(v1.size(), v2.size());
  const std::string a0 = Hex("AF 00 12 10"), a1 = Hex("AF 01 A1 A2"), a2 = Hex("AF 01 B1 B2");
  const uint32_t len = static_cast<uint32_t>(v1.size());
  std::string read;
  read += TestRtmpServer::Chunk(0, 6, 1000, static_cast<uint32_t>(kAvcSequenceHeader.size()), 9, 1,
                                kAvcSequenceHeader);
  read += TestRtmpServer::Chunk(0, 7, 1000, 4, 8, 1, a0);
  // Video on 6 (format 1, delta 40) cut at 128 bytes, audio on 7 in between.
  read += TestRtmpServer::Chunk(1, 6, 40, len, 9, 0, v1.substr(0, 128));
  read += TestRtmpServer::Chunk(2, 7, 23, 0, 0, 0, a1);
  read += TestRtmpServer::Chunk(3, 6, 0, 0, 0, 0, v1.substr(128));
  read += TestRtmpServer::Chunk(3, 7, 0, 0, 0, 0, a2);
  read += TestRtmpServer::Chunk(3, 6, 0, 0, 0, 0, v2.substr(0, 128));
  read += TestRtmpServer::Chunk(3, 6, 0, 0, 0, 0, v2.substr(128));
  EXPECT_EQ(static_cast<int>(read.size()), tcp->Receive(read));
  EXPECT_FALSE(tcp->closed);

  std::vector<std::pair<std::string, uint32_t>> video, audio;
  for (const auto& f : Recorded::get().Frames()) (f.info.codec == 7 ? video : audio).push_back({f.data, f.info.timestamp});
  ASSERT_EQ(4u, video.size());
  EXPECT_EQ(Hex("00 00 00 01 67 64 00 1F"), video[0].first);
  EXPECT_EQ(Hex("00 00 00 01") + nalu1, video[2].first);
  EXPECT_EQ(1040u, video[2].second);
  EXPECT_EQ(Hex("00 00 00 01") + nalu2, video[3].first);
  EXPECT_EQ(1080u, video[3].second);
  ASSERT_EQ(2u, audio.size());
  EXPECT_EQ(Hex("A1 A2"), audio[0].first.substr(7));
  EXPECT_EQ(1023u, audio[0].second);
  EXPECT_EQ(Hex("B1 B2"), audio[1].first.substr(7));
  EXPECT_EQ(1046u, audio[1].second);
}

TEST_F(QlinkRtmpInbound, PingRequestIsAnsweredWithItsTimestamp) {
  Handshake();
  const std::string ping = UserControl(6, 0x01020304);
  EXPECT_EQ(static_cast<int>(ping.size()), tcp->Receive(ping));
  std::vector<Message> pongs;
  for (const auto& m : Sent())
    if (m.type == 4) pongs.push_back(m);
  ASSERT_EQ(1u, pongs.size());
  EXPECT_EQ(Hex("00 07 01 02 03 04"), pongs[0].payload);
  EXPECT_EQ(2, pongs[0].csid);
}

TEST_F(QlinkRtmpInbound, AcknowledgementGoesOutPerWindow) {
  Handshake();
  tcp->Receive(Control(5, U32(1000)));
  const uint64_t start = tcp->recvBytes;
  // 4000 bytes of user control messages in reads of 300 bytes.
  std::string stream;
  while (stream.size() < 4000) stream += UserControl(0, 1);
  for (size_t at = 0; at < stream.size(); at += 300) tcp->Receive(stream.substr(at, 300));
  std::vector<uint32_t> acks;
  for (const auto& m : Sent())
    if (m.type == 3) acks.push_back(static_cast<uint32_t>(rtmp::Buffer(m.payload).read4Bytes()));
  ASSERT_GE(acks.size(), 3u);
  EXPECT_GE(acks[0], start + 1000 - 300);
  for (size_t i = 1; i < acks.size(); ++i) EXPECT_GE(acks[i] - acks[i - 1], 1000u);
  EXPECT_GE(acks.back() + 1300, tcp->recvBytes);
}

TEST_F(QlinkRtmpInbound, RefusedSessionClosesWithTheModesCode) {
  struct Case {
    int mode;
    bool atCreateStream;
    int code;
  };
  for (const Case& c : {Case{0, false, -2013}, Case{1, false, -2014}, Case{0, true, -2013}, Case{1, true, -2014}}) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.atCreateStream ? " createStream" : " connect"));
    SetUp();
    StartMode(c.mode);
    Handshake();
    std::string read;
    if (c.atCreateStream)
      read = TestRtmpServer::ResultBytes(1, 0, 128) +
             TestRtmpServer::CreateStreamResultBytes(c.mode == 0 ? 2 : 4, 1, 128, "_error");
    else
      read = TestRtmpServer::ResultBytes(1, 0, 128, "_error");
    tcp->Receive(read);
    EXPECT_TRUE(tcp->closed);
    EXPECT_EQ(c.code, tcp->closeCode);
    const auto events = Recorded::get().Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ("disconnected", rtmptest::EventName(events.back()));
    EXPECT_NE(std::string::npos, events.back().json.find("\"code\" : " + std::to_string(c.code)));
    EXPECT_EQ(rtmp::RTMP_STATUS_CLOSE, conn->getStatus());
  }
}

TEST_F(QlinkRtmpInbound, MediaBeforePublishStartIsRefusedAndKeepsTheSequenceHeaders) {
  StartMode(1);
  Handshake();
  tcp->Receive(TestRtmpServer::ResultBytes(1, 0, 128) + TestRtmpServer::CreateStreamResultBytes(4, 1, 128));
  ASSERT_EQ(rtmp::RTMP_STATUS_STREAMCREATED, conn->getStatus());
  const std::string frame = Hex("00 00 00 01 67 64 00 1F AC 00 00 00 01 68 EE 3C 80 00 00 00 01 65 88 84 00");
  ms::RtmpCodecInfo video;
  video.codec = 7;
  ms::RtmpCodecInfo audio;
  audio.codec = 20;
  audio.sampleRate = 44100;
  audio.channels = 2;
  audio.sampleBits = 16;
  audio.aacObjectType = 2;
  const std::string aac = Hex("21 10 05");
  EXPECT_EQ(-2022, conn->sendRawStream(frame.data(), static_cast<unsigned>(frame.size()), video));
  EXPECT_EQ(-2022, conn->sendRawStream(aac.data(), static_cast<unsigned>(aac.size()), audio));
  EXPECT_TRUE(Logged("error rtmp client mode.", nub::LOG_WARN));
  for (const auto& m : Sent()) EXPECT_TRUE(m.type != 8 && m.type != 9);

  tcp->Receive(TestRtmpServer::StatusBytes("NetStream.Publish.Start", "status", 128));
  ASSERT_EQ(rtmp::RTMP_STATUS_PUBLISH, conn->getStatus());
  EXPECT_EQ(0, conn->sendRawStream(frame.data(), static_cast<unsigned>(frame.size()), video));
  EXPECT_EQ(0, conn->sendRawStream(aac.data(), static_cast<unsigned>(aac.size()), audio));
  std::vector<Message> media;
  for (const auto& m : Sent())
    if (m.type == 8 || m.type == 9) media.push_back(m);
  ASSERT_EQ(4u, media.size());
  EXPECT_EQ(Hex("17 00 00 00 00"), media[0].payload.substr(0, 5));
  EXPECT_EQ(Hex("17 01 00 00 00"), media[1].payload.substr(0, 5));
  EXPECT_EQ(Hex("AF 00 12 10"), media[2].payload);
  EXPECT_EQ(Hex("AF 01 21 10 05"), media[3].payload);
  for (const auto& m : media) EXPECT_EQ(1u, m.streamId);
}

TEST_F(QlinkRtmpInbound, BadServerBytesEndInALogLineOrAClose) {
  struct Case {
    const char* name;
    std::string bytes;
    bool closes;
  };
  const Case cases[] = {
      {"unknown message type", Control(0x22, "xx"), false},
      {"chunk size zero", Control(1, U32(0)), true},
      {"command name not a string", TestRtmpServer::MessageBytes(20, 3, 0, 0, Hex("05 05"), 128), false},
      {"format 3 on a fresh stream", Hex("C9 01 02 03"), false},
      {"unknown data message", TestRtmpServer::MessageBytes(18, 5, 1, 0, Hex("02 00 03 61 62 63"), 128), false},
      {"truncated video body", TestRtmpServer::MessageBytes(9, 6, 1, 0, Hex("17 01"), 128), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Handshake();
    tcp->Receive(c.bytes);
    EXPECT_EQ(c.closes, tcp->closed);
    if (c.closes) {
      EXPECT_EQ(-5, tcp->closeCode);
    }
  }
}

}  // namespace rtmp_inbound_cases
