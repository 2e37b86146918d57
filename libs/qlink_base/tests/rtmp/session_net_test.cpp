// The RTMP client facade against the in-process test RTMP server over
// loopback: publish and play sessions, sending, pause, seek and close, and
// the facade's ids and limits. Every facade call runs on the RTMP worker.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "rtmppeer/test_rtmp_server.h"
#include "source_hooks.h"
#include "testsupport/child_process.h"
#include "testsupport/ports.h"

namespace rtmp_session_cases {

using rtmp::RtmpClient;
using rtmppeer::Message;
using rtmppeer::Options;
using rtmppeer::TestRtmpServer;
using rtmptest::Call;
using rtmptest::Hex;
using rtmptest::Recorded;
using rtmptest::WaitEvent;

uint32_t U32At(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
  return v;
}

bool Logged(const std::string& text, int level) {
  for (const auto& line : qlinktest::Captured())
    if (line.text == text && line.level == level) return true;
  return false;
}

class QlinkRtmpSession : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLevel(0);
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    mo::probe::setRemoteLogObserver(&qlinktest::CaptureFull);
    Recorded::get().Clear();
    // Three workers: the server (key 0) and the client (key 2) on threads
    // of their own.
    net::Framework::start(3);
  }
  void TearDown() override {
    for (int id : ids) Call([&] { return RtmpClient::release(id); });
    server.reset();
    tcppeer::StopWorkers();
    mo::probe::setRemoteLogObserver(nullptr);
    nub::Log::setLogCallback(nullptr, "");
  }

  void StartServer(const Options& options = Options()) {
    server.reset(new TestRtmpServer(options));
    ASSERT_TRUE(server->Start());
  }
  int Create(bool stream = true) {
    const ms::RtmpCallback cb = rtmptest::Callbacks(stream);
    const int id = Call([&] { return RtmpClient::create(cb); });
    if (id > 0) ids.push_back(id);
    return id;
  }
  int Publish(int id) {
    const std::string url = server->Url();
    return Call([&] { return RtmpClient::publish(id, url, 5000); });
  }
  int Play(int id) {
    const std::string url = server->Url();
    return Call([&] { return RtmpClient::play(id, url, 5000); });
  }
  int Send(int id, const std::string& data, const ms::RtmpCodecInfo& info) {
    return Call([&] { return RtmpClient::sendRawStream(id, data.data(), static_cast<unsigned>(data.size()), info); });
  }
  std::vector<Message> Media() {
    std::vector<Message> out;
    for (const auto& m : server->messages())
      if (m.type == 8 || m.type == 9) out.push_back(m);
    return out;
  }
  // A published session on the test server.
  int PublishedClient() {
    const int id = Create();
    EXPECT_EQ(0, Publish(id));
    EXPECT_TRUE(WaitEvent("publish", id));
    return id;
  }

  std::unique_ptr<TestRtmpServer> server;
  std::vector<int> ids;
};

ms::RtmpCodecInfo Video(uint8_t codec = 7, uint32_t ts = 0) {
  ms::RtmpCodecInfo info;
  info.codec = codec;
  info.timestamp = ts;
  return info;
}

ms::RtmpCodecInfo Aac(uint32_t ts = 0) {
  ms::RtmpCodecInfo info;
  info.codec = 20;
  info.sampleRate = 44100;
  info.channels = 2;
  info.sampleBits = 16;
  info.aacObjectType = 2;
  info.timestamp = ts;
  return info;
}

const std::string kFrame = Hex("00 00 00 01 67 64 00 1F AC 00 00 00 01 68 EE 3C 80 00 00 00 01 65 88 84 00 21");

// ---- publish ----

TEST_F(QlinkRtmpSession, PublishRunsTheCommandSequence) {
  StartServer();
  const int id = PublishedClient();

  const std::string c0c1 = server->c0c1();
  EXPECT_EQ(1537u, c0c1.size());
  EXPECT_EQ(3, c0c1[0]);
  EXPECT_EQ(server->s1(), server->c2());

  const auto commands = server->commands();
  ASSERT_EQ(5u, commands.size());
  const std::vector<std::pair<std::string, double>> want = {
      {"connect", 1}, {"releaseStream", 2}, {"FCPublish", 3}, {"createStream", 4}, {"publish", 0}};
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].first, commands[i].name);
    EXPECT_EQ(want[i].second, commands[i].transactionId) << want[i].first;
  }
  EXPECT_EQ("s", commands[1].streamName);
  EXPECT_EQ("s", commands[2].streamName);
  EXPECT_EQ("s", commands[4].streamName);
  EXPECT_EQ(1u, commands[4].streamId);

  // Set Chunk Size 6000 right after connect, before releaseStream.
  const auto messages = server->messages();
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(20, messages[0].type);
  EXPECT_EQ(1, messages[1].type);
  EXPECT_EQ(6000u, U32At(messages[1].payload, 0));
  EXPECT_EQ(1u, server->messages(1).size());

  const auto events = Recorded::get().Events(id);
  ASSERT_EQ(2u, events.size());
  EXPECT_EQ(rtmp::RTMP_EVENT_CONNECTED, events[0].event);
  EXPECT_EQ(rtmp::RTMP_EVENT_PUBLISH, events[1].event);
  const std::vector<std::string> names = {"connected", "publish"};
  const std::vector<std::string> descs = {"connect success", "publish success"};
  for (size_t i = 0; i < 2; ++i) {
    const std::string& json = events[i].json;
    size_t last = 0;
    for (const char* member : {"\"clientid\"", "\"code\"", "\"connid\"", "\"desc\"", "\"event\"", "\"url\""}) {
      const size_t at = json.find(member);
      ASSERT_NE(std::string::npos, at) << member;
      EXPECT_GT(at, last) << member;
      last = at;
    }
    EXPECT_NE(std::string::npos, json.find("\"clientid\" : " + std::to_string(id)));
    EXPECT_NE(std::string::npos, json.find("\"code\" : 0"));
    EXPECT_NE(std::string::npos, json.find("\"desc\" : \"" + descs[i] + "\""));
    EXPECT_NE(std::string::npos, json.find("\"event\" : \"" + names[i] + "\""));
    EXPECT_NE(std::string::npos, json.find("\"url\" : \"" + server->Url() + "\""));
    EXPECT_EQ(std::string::npos, json.find("\"connid\" : 0\n"));
    EXPECT_EQ('\n', json[1]);  // styled: one member per line
  }
}

TEST_F(QlinkRtmpSession, NoChunkSizeWhenItIsAlready6000) {
  Options options;
  options.holdConnectReply = true;
  StartServer(options);
  const int id = Create();
  ASSERT_EQ(0, Publish(id));
  ASSERT_TRUE(testsupport::WaitFor([&] { return server->commands().size() == 1; }));
  ASSERT_EQ(0, Call([&] { return RtmpClient::find(id)->setChunkSize(6000); }));
  server->ReleaseConnectReply();
  ASSERT_TRUE(WaitEvent("publish", id));
  const auto sizes = server->messages(1);
  ASSERT_EQ(1u, sizes.size());
  const auto all = server->messages();
  // connect, the one Set Chunk Size, then releaseStream.
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(1, all[1].type);
  rtmppeer::Command c;
  ASSERT_TRUE(rtmppeer::DecodeCommand(all[2], c));
  EXPECT_EQ("releaseStream", c.name);
}

TEST_F(QlinkRtmpSession, SendingTable) {
  StartServer();
  // Before the TCP connection is up.
  const int idle = Create();
  EXPECT_EQ(-2003, Send(idle, kFrame, Video()));

  const int id = PublishedClient();
  const std::string big = Hex("00 00 00 01 65") + std::string(20000 - 9 - 1, '\x33');
  struct Case {
    const char* name;
    std::string data;
    ms::RtmpCodecInfo info;
    int result;
    std::vector<std::string> bodyStarts;  // of the new media messages
  };
  const std::vector<Case> cases = {
      {"SPS PPS IDR", kFrame, Video(7, 40), 0, {Hex("17 00 00 00 00 01 64 00 1F"), Hex("17 01 00 00 00")}},
      {"first AAC frame", Hex("FF F1 50 80 02 1F FC 21 10 05"), Aac(23), 0, {Hex("AF 00 12 10"), Hex("AF 01 21 10 05")}},
      {"H.264 with codec 2", kFrame, Video(2), -2008, {}},
      {"codec 8", kFrame, Video(8), -2018, {}},
      {"codec 26", kFrame, Video(26), -2018, {}},
      {"size 0", "", Video(7), -2024, {}},
      {"20000-byte message", big, Video(7, 80), 0, {Hex("17 01 00 00 00")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = Media().size();
    if (c.data.empty()) {
      EXPECT_EQ(c.result, Call([&] { return RtmpClient::sendRawStream(id, "x", 0, c.info); }));
    } else {
      EXPECT_EQ(c.result, Send(id, c.data, c.info));
    }
    // A marker message after each case shows that everything before it arrived.
    const std::string marker = Hex("00 00 00 01 41 99");
    ASSERT_EQ(0, Send(id, marker, Video(7, 1000)));
    ASSERT_TRUE(testsupport::WaitFor([&] {
      auto m = Media();
      return !m.empty() && m.back().payload == Hex("27 01 00 00 00 00 00 00 02 41 99") && m.size() > before;
    }));
    auto media = Media();
    media.pop_back();
    ASSERT_EQ(before + c.bodyStarts.size(), media.size());
    for (size_t i = 0; i < c.bodyStarts.size(); ++i) {
      const Message& m = media[before + i];
      EXPECT_EQ(c.bodyStarts[i], m.payload.substr(0, c.bodyStarts[i].size()));
      EXPECT_EQ(c.info.timestamp, m.timestamp);
      EXPECT_EQ(1u, m.streamId);
    }
    if (std::string(c.name) == "20000-byte message") {
      EXPECT_EQ(20000u, media.back().payload.size());
      EXPECT_EQ(4, media.back().chunks);
    }
  }
}

// ---- play ----

TEST_F(QlinkRtmpSession, PlayRunsItsSequenceAndDeliversMedia) {
  Options options;
  options.windowAckSize = 3000000;
  StartServer(options);
  const int id = Create();
  ASSERT_EQ(0, Play(id));
  ASSERT_TRUE(WaitEvent("play", id));
  EXPECT_EQ(-2001, Play(id));

  EXPECT_EQ((std::vector<std::string>{"connect", "createStream", "play"}), server->commandNames());
  const auto commands = server->commands();
  EXPECT_EQ(2, commands[1].transactionId);
  EXPECT_EQ("s", commands[2].streamName);
  EXPECT_EQ(1u, commands[2].streamId);
  const auto all = server->messages();
  // Window Acknowledgement Size (the server's value) before createStream;
  // Set Buffer Length 1000 for stream 1 after play.
  ASSERT_GE(all.size(), 5u);
  EXPECT_EQ(5, all[1].type);
  EXPECT_EQ(3000000u, U32At(all[1].payload, 0));
  EXPECT_EQ(4, all[4].type);
  EXPECT_EQ(Hex("00 03 00 00 00 01 00 00 03 E8"), all[4].payload);

  server->SendVideo(0, Hex("17 00 00 00 00 01 64 00 1F FF E1 00 04 67 64 00 1F 01 00 02 68 EE"));
  server->SendAudio(0, Hex("AF 00 12 10"));
  server->SendVideo(40, Hex("17 01 00 00 00 00 00 00 03 65 88 84"));
  server->SendAudio(23, Hex("AF 01 21 10 05"));
  // onMetaData stops the parse: what a read holds behind it waits for the
  // next read, so it goes last here.
  server->SendMetaData();
  ASSERT_TRUE(testsupport::WaitFor([] { return Recorded::get().Frames().size() >= 4; }));
  const auto frames = Recorded::get().Frames();
  ASSERT_EQ(4u, frames.size());
  EXPECT_EQ(Hex("00 00 00 01 67 64 00 1F"), frames[0].data);
  EXPECT_EQ(Hex("00 00 00 01 68 EE"), frames[1].data);
  EXPECT_EQ(Hex("00 00 00 01 65 88 84"), frames[2].data);
  EXPECT_EQ(40u, frames[2].info.timestamp);
  EXPECT_EQ(7, frames[2].info.codec);
  EXPECT_EQ(20, frames[3].info.codec);
  EXPECT_EQ(44100u, frames[3].info.sampleRate);
  EXPECT_EQ(Hex("21 10 05"), frames[3].data.substr(7));
}

TEST_F(QlinkRtmpSession, PlayWithoutStreamCallbackOpensNothing) {
  StartServer();
  const int id = Create(false);
  EXPECT_EQ(-2027, Play(id));
  // The same record publishes.
  EXPECT_EQ(0, Publish(id));
  ASSERT_TRUE(WaitEvent("publish", id));
  EXPECT_EQ(1, server->sessions());
}

// ---- the stream key stays out of the log ----

// A whole session, publish or play, with the key in the stream name and in
// a query: no line it writes, at any level, holds either. The server names
// the stream in its start status, as many servers do.
TEST_F(QlinkRtmpSession, NoLineHoldsTheStreamKey) {
  const std::string key = "key-9d41f0c2";
  const std::string query = "auth=77b1e5a0";
  struct Case {
    const char* mode;
    const char* event;
  } const cases[] = {{"publish", "publish"}, {"play", "play"}};
  StartServer();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const size_t before = qlinktest::Captured().size();
    const size_t beforeFull = qlinktest::CapturedFull().size();
    const std::string url = server->Url("live", key + "?" + query);
    const int id = Create();
    const bool publish = std::string(c.mode) == "publish";
    ASSERT_EQ(0, Call([&] { return publish ? RtmpClient::publish(id, url, 5000) : RtmpClient::play(id, url, 5000); }));
    ASSERT_TRUE(WaitEvent(c.event, id));
    EXPECT_EQ(key + "?" + query, server->commands().back().streamName);
    EXPECT_EQ(0, Call([&] { return RtmpClient::release(id); }));
    const auto lines = qlinktest::Captured();
    std::vector<std::string> texts;
    for (size_t i = before; i < lines.size(); ++i) texts.push_back(lines[i].text);
    const std::string shown = "rtmp://127.0.0.1:" + std::to_string(server->port()) + "/live/***";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "hand shake finish. url:" + shown), texts.end());
    bool status = false;
    for (const auto& text : texts)
      status = status || (text.rfind("onStatus data:", 0) == 0 && text.find("\"details\" : \"***\"") != std::string::npos);
    EXPECT_TRUE(status);
    const auto full = qlinktest::CapturedFull();
    EXPECT_GT(full.size(), beforeFull);
    for (size_t i = beforeFull; i < full.size(); ++i) {
      EXPECT_EQ(full[i].find(key), std::string::npos) << full[i];
      EXPECT_EQ(full[i].find(query), std::string::npos) << full[i];
    }
  }
}

// ---- pause, seek, close ----

TEST_F(QlinkRtmpSession, PauseSeekAndClose) {
  StartServer();
  const int id = Create();
  ASSERT_EQ(0, Play(id));
  ASSERT_TRUE(WaitEvent("play", id));
  auto pauses = [&] {
    std::vector<rtmppeer::Command> out;
    for (const auto& c : server->commands())
      if (c.name == "pause" || c.name == "seek") out.push_back(c);
    return out;
  };

  EXPECT_EQ(-2016, Call([&] { return RtmpClient::pause(id, false); }));
  EXPECT_EQ(0, Call([&] { return RtmpClient::pause(id, true); }));
  ASSERT_TRUE(testsupport::WaitFor([&] { return pauses().size() == 1; }));
  EXPECT_TRUE(pauses()[0].pauseFlag);
  EXPECT_EQ(0u, pauses()[0].streamId);
  server->SendStatus("NetStream.Pause.Notify");
  ASSERT_TRUE(WaitEvent("pause", id));

  EXPECT_EQ(-2015, Call([&] { return RtmpClient::pause(id, true); }));
  EXPECT_EQ(0, Call([&] { return RtmpClient::seek(id, 5000); }));
  ASSERT_TRUE(testsupport::WaitFor([&] { return pauses().size() == 3; }));
  const auto sent = pauses();
  EXPECT_EQ("pause", sent[1].name);
  EXPECT_FALSE(sent[1].pauseFlag);
  EXPECT_EQ("seek", sent[2].name);
  EXPECT_EQ(5000, sent[2].position);
  EXPECT_EQ(1u, sent[2].streamId);
  server->SendStatus("NetStream.Seek.Notify");
  ASSERT_TRUE(WaitEvent("seek", id));

  Recorded::get().Clear();
  EXPECT_EQ(0, Call([&] { return RtmpClient::release(id); }));
  const auto events = Recorded::get().Events(id);
  ASSERT_EQ(2u, events.size());
  EXPECT_EQ("teardown", rtmptest::EventName(events[0]));
  EXPECT_EQ("disconnected", rtmptest::EventName(events[1]));
  EXPECT_NE(std::string::npos, events[1].json.find("\"code\" : -11"));
  EXPECT_NE(std::string::npos, events[1].json.find("\"desc\" : \"close\""));
  EXPECT_EQ(std::string::npos, events[1].json.find("\"connid\" : 0\n"));
  EXPECT_EQ(-2026, Play(id));
  EXPECT_TRUE(testsupport::WaitFor([&] { return server->closedSessions() == 1; }));
}

TEST_F(QlinkRtmpSession, SeekBeforePlayStartIsRefused) {
  Options options;
  options.autoStart = false;
  StartServer(options);
  const int id = Create();
  ASSERT_EQ(0, Play(id));
  ASSERT_TRUE(testsupport::WaitFor([&] { return server->commandNames().size() == 3; }));
  ASSERT_TRUE(testsupport::WaitFor([&] { return Call([&] { return RtmpClient::find(id)->getStatus(); }) == 6; }));
  EXPECT_EQ(-2023, Call([&] { return RtmpClient::seek(id, 100); }));
  EXPECT_TRUE(Logged("can not do seek now. status: STREAMCREATED", nub::LOG_WARN));
}

TEST_F(QlinkRtmpSession, ServerPingIsAnswered) {
  StartServer();
  const int id = Create();
  ASSERT_EQ(0, Play(id));
  ASSERT_TRUE(WaitEvent("play", id));
  server->SendPing(123456);
  ASSERT_TRUE(testsupport::WaitFor([&] {
    for (const auto& m : server->messages(4))
      if (m.payload == Hex("00 07 00 01 E2 40")) return true;
    return false;
  }));
}

// ---- facade ----

TEST_F(QlinkRtmpSession, FacadeLimitAndUnknownIds) {
  StartServer();
  std::vector<int> made;
  for (int i = 0; i < 10; ++i) made.push_back(Create());
  for (int i = 1; i < 10; ++i) EXPECT_EQ(made[0] + i, made[i]);
  EXPECT_EQ(-2025, Create());
  EXPECT_TRUE(Logged("rtmp client size over limit. max size:10", nub::LOG_ERROR));
  // A client that never connected stays until its connection closes.
  EXPECT_EQ(-2003, Call([&] { return RtmpClient::release(made[0]); }));
  EXPECT_EQ(-2025, Create());
  ASSERT_EQ(0, Publish(made[0]));
  ASSERT_TRUE(WaitEvent("publish", made[0]));
  ASSERT_EQ(0, Call([&] { return RtmpClient::release(made[0]); }));
  const int next = Create();
  EXPECT_EQ(made[9] + 1, next);

  const int unknown = made[0];
  ms::RtmpCodecInfo info = Video();
  const std::vector<std::pair<const char*, std::function<int()>>> calls = {
      {"release", [&] { return RtmpClient::release(unknown); }},
      {"play", [&] { return RtmpClient::play(unknown, server->Url(), 5000); }},
      {"publish", [&] { return RtmpClient::publish(unknown, server->Url(), 5000); }},
      {"pause", [&] { return RtmpClient::pause(unknown, true); }},
      {"seek", [&] { return RtmpClient::seek(unknown, 1); }},
      {"sendRawStream", [&] { return RtmpClient::sendRawStream(unknown, kFrame.data(), 4, info); }},
  };
  for (const auto& call : calls) EXPECT_EQ(-2026, Call(call.second)) << call.first;
  EXPECT_TRUE(Logged("not find rtmp client for client id:" + std::to_string(unknown), nub::LOG_WARN));
  EXPECT_EQ(-1, RtmpClient::rtmp_sendFlvStream(next, kFrame.data(), 4));
  EXPECT_EQ(-1, RtmpClient::rtmp_sendFlvStream(unknown, nullptr, 0));

  // The unconnected ones leave through a refused connect.
  const std::string closed = "rtmp://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/live/s";
  for (int i = 1; i < 10; ++i) Call([&] { return RtmpClient::play(made[i], closed, 2000); });
  EXPECT_TRUE(WaitEvent("disconnected", 0, 10));
}

TEST(QlinkRtmpFacade, FirstIdOfAProcessIs10000) {
  if (rtmp::s_client_id != 10000) GTEST_SKIP() << "another case of this process made clients first";
  const auto result = testsupport::RunInChild({}, [] {
    net::Framework::start(1);
    const ms::RtmpCallback cb = rtmptest::Callbacks();
    EXPECT_EQ(10000, Call([&] { return RtmpClient::create(cb); }));
    EXPECT_EQ(10001, Call([&] { return RtmpClient::create(cb); }));
    tcppeer::StopWorkers();
  });
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
}

}  // namespace rtmp_session_cases
