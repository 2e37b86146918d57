#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "AudioSource/config.h"
#include "AudioSource/recorder/network/json_binary_protocol.h"
#include "AudioSource/recorder/network/network_recorder.h"
#include "network_audio_sender.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace {

using namespace std::chrono_literals;
using audiosource::NetworkRecorder;
using audiosource::PcmFormat;
using nlohmann::json;
using testpeer::NetworkAudioSender;
using Bytes = std::vector<uint8_t>;

constexpr auto kRetry = 30ms;
constexpr auto kWait = 5s;
const PcmFormat kGood{48000, 2, 960, 16};

bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout = kWait) { return testsupport::WaitFor(pred, timeout); }

Bytes Header(uint32_t j, uint32_t b) {
  return {uint8_t(j >> 24), uint8_t(j >> 16), uint8_t(j >> 8), uint8_t(j),
          uint8_t(b >> 24), uint8_t(b >> 16), uint8_t(b >> 8), uint8_t(b)};
}

Bytes RawFrame(const std::string& text, uint32_t b = 0) {
  Bytes f = Header(static_cast<uint32_t>(text.size()), b);
  f.insert(f.end(), text.begin(), text.end());
  f.resize(f.size() + b, 0);
  return f;
}

class Collector {
 public:
  audiosource::AudioOutputCallback Callback() {
    return [this](const uint8_t* data, uint32_t size) {
      char name[16] = {};
      pthread_getname_np(pthread_self(), name, sizeof(name));
      std::lock_guard<std::mutex> lock(mutex_);
      packets_.emplace_back(data, data + size);
      threads_.emplace_back(name);
    };
  }
  size_t Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return packets_.size();
  }
  std::vector<Bytes> Packets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return packets_;
  }
  std::vector<std::string> Threads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Bytes> packets_;
  std::vector<std::string> threads_;
};

class NetworkRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override { baseline_ = testsupport::ReadOwnLog().size(); }
  void TearDown() override { audiosource::Config::SetNetworkRecorder("", "", 0, false); }

  void StartSender(NetworkAudioSender::Options o = NetworkAudioSender::Options()) {
    o.pcm_period = 5ms;
    sender_ = std::make_unique<NetworkAudioSender>(o);
    audiosource::Config::SetNetworkRecorder("", "127.0.0.1", sender_->port(), true);
  }
  void MakeRecorder(std::chrono::milliseconds retry = kRetry) {
    recorder_ = std::make_unique<NetworkRecorder>(retry);
    recorder_->SetOutput(out_.Callback());
    ASSERT_TRUE(recorder_->Init());
  }
  // Log lines of this test that contain the text.
  std::vector<std::string> Lines(const std::string& text) const {
    auto all = testsupport::ReadOwnLog();
    std::vector<std::string> r;
    for (size_t i = baseline_; i < all.size(); ++i) {
      if (all[i].find(text) != std::string::npos) r.push_back(all[i]);
    }
    return r;
  }
  size_t Index(const std::string& text) const {
    auto all = testsupport::ReadOwnLog();
    for (size_t i = baseline_; i < all.size(); ++i) {
      if (all[i].find(text) != std::string::npos) return i;
    }
    return SIZE_MAX;
  }
  bool WaitLog(const std::string& text, size_t n = 1) {
    return WaitFor([&] { return Lines(text).size() >= n; });
  }
  void ReadyAndRunning() {
    recorder_->Start();
    ASSERT_TRUE(WaitFor([&] { return sender_->Count("START") == 1; }));
    ASSERT_TRUE(WaitFor([&] { return out_.Count() >= 2; }));
  }

  size_t baseline_ = 0;
  Collector out_;
  std::unique_ptr<NetworkAudioSender> sender_;
  std::unique_ptr<NetworkRecorder> recorder_;
};

TEST_F(NetworkRecorderTest, BuildWithoutEndpointFails) {
  audiosource::Config::SetNetworkRecorder("", "", 0, true);
  NetworkRecorder::Builder builder;
  EXPECT_EQ(builder.GetName(), "NETWORK");
  EXPECT_EQ(builder.GetPriority(), 85);
  EXPECT_EQ(builder.Build(), nullptr);
  const size_t invalid = Index("invalid network recorder endpoint");
  const size_t fail = Index("Fail to create NETWORK recorder");
  ASSERT_NE(invalid, SIZE_MAX);
  ASSERT_NE(fail, SIZE_MAX);
  EXPECT_LT(invalid, fail);
}

TEST_F(NetworkRecorderTest, DelayedStartDeliversPcmUnchangedOnOwnThread) {
  NetworkAudioSender::Options o;
  o.answer_delay = 150ms;
  StartSender(o);
  MakeRecorder();
  EXPECT_EQ(recorder_->GetName(), "NETWORK");
  EXPECT_EQ(recorder_->GetPcmFormat(), kGood);
  EXPECT_TRUE(recorder_->Start());
  EXPECT_EQ(Lines("no ready, will delay start when ready").size(), 1u);
  ASSERT_TRUE(WaitFor([&] { return out_.Count() >= 5; }));
  EXPECT_EQ(sender_->Count("START"), 1);
  EXPECT_EQ(Lines("delay start").size(), 2u);  // incl. "will delay start"
  EXPECT_TRUE(recorder_->Start());
  const auto packets = out_.Packets();
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(packets[i], NetworkAudioSender::Packet(i, 3840)) << i;
  for (const auto& t : out_.Threads()) EXPECT_EQ(t, std::string("AudioNetworkRecorder").substr(0, 15));
  const auto req = sender_->Received().front();
  EXPECT_EQ(req, json::parse(R"({"type":"HANDSHAKE_REQUEST","usage":"","version":1})"));

  recorder_->Stop();
  ASSERT_TRUE(WaitFor([&] { return sender_->Count("STOP") == 1; }));
  EXPECT_EQ(sender_->Count("START"), 1);
  for (const char* s : {"stop 0", "stop 1", "stop 2", "stop 3"}) EXPECT_EQ(Lines(s).size(), 1u) << s;
}

TEST_F(NetworkRecorderTest, StopWhileNotRunningSendsNothing) {
  StartSender();
  MakeRecorder();
  ASSERT_TRUE(WaitFor([&] { return sender_->Count("HANDSHAKE_REQUEST") == 1; }));
  std::this_thread::sleep_for(50ms);
  recorder_->Stop();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(Lines("stop 0").size(), 1u);
  EXPECT_EQ(Lines("stop 1").size(), 1u);
  EXPECT_TRUE(Lines("stop 2").empty());
  EXPECT_EQ(sender_->Count("STOP"), 0);
  // PCM while not running is dropped silently.
  sender_->SendFrame(json{{"type", "PCM_DATA"}}, Bytes(3840, 1));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(out_.Count(), 0u);
}

TEST_F(NetworkRecorderTest, StopBeforeAnswerCancelsDelayedStart) {
  NetworkAudioSender::Options o;
  o.answer = false;
  StartSender(o);
  MakeRecorder();
  ASSERT_TRUE(WaitFor([&] { return sender_->Count("HANDSHAKE_REQUEST") == 1; }));
  recorder_->Start();
  recorder_->Stop();
  sender_->SendHandshakeResponse(0, kGood);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(sender_->Count("START"), 0);
  EXPECT_EQ(sender_->Count("STOP"), 0);
  EXPECT_EQ(Lines("delay start").size(), 1u);  // only "will delay start"
}

TEST_F(NetworkRecorderTest, ReconnectsAfterPeerCloses) {
  StartSender();
  MakeRecorder();
  ReadyAndRunning();
  sender_->CloseConnection();
  ASSERT_TRUE(WaitFor([&] { return sender_->Count("START") == 2; }));
  EXPECT_EQ(sender_->Connections(), 2);
  EXPECT_EQ(sender_->Count("HANDSHAKE_REQUEST"), 2);
  EXPECT_FALSE(Lines("recv failed, ec:").empty());
  EXPECT_FALSE(Lines("retry connect after 0.03s").empty());
  EXPECT_FALSE(Lines("retrying connect, ready:false, running:true").empty());
  const size_t n = out_.Count();
  EXPECT_TRUE(WaitFor([&] { return out_.Count() > n + 2; }));
}

TEST_F(NetworkRecorderTest, RefusedHandshakeReconnects) {
  NetworkAudioSender::Options o;
  o.error_code = 3;
  StartSender(o);
  MakeRecorder();
  ASSERT_TRUE(WaitFor([&] { return sender_->Connections() >= 2; }));
  EXPECT_FALSE(Lines("handshake failed, ec: 3").empty());
}

TEST_F(NetworkRecorderTest, FormatMismatchKeepsConnectionWithoutPcm) {
  NetworkAudioSender::Options o;
  o.format.sampleRate = 44100;
  StartSender(o);
  MakeRecorder();
  recorder_->Start();
  ASSERT_TRUE(WaitLog("format not match"));
  EXPECT_FALSE(
      Lines(R"(format not match, expect:{"bitDepth":16,"channels":2,"sampleRate":48000,"samplesPerPacket":960})"
            R"( actual:{"bitDepth":16,"channels":2,"sampleRate":44100,"samplesPerPacket":960})")
          .empty());
  sender_->SendFrame(json{{"type", "PCM_DATA"}}, Bytes(3840, 1));
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(out_.Count(), 0u);
  EXPECT_EQ(sender_->Connections(), 1);
  EXPECT_EQ(sender_->Count("START"), 0);
  // A later matching answer on the same connection makes it ready.
  sender_->SendHandshakeResponse(0, kGood);
  ASSERT_TRUE(WaitFor([&] { return sender_->Count("START") == 1; }));
}

TEST_F(NetworkRecorderTest, SecondAnswerOnReadyConnection) {
  StartSender();
  MakeRecorder();
  ReadyAndRunning();
  // A binary part of a response is ignored.
  sender_->SendFrame(json{{"type", "HANDSHAKE_RESPONSE"}, {"errorCode", 0}, {"pcmFormat", kGood}}, Bytes(4, 7));
  ASSERT_TRUE(WaitFor([&] { return sender_->Count("START") == 2; }));
  EXPECT_EQ(Lines("delay start").size(), 3u);  // incl. "will delay start"
  PcmFormat other = kGood;
  other.bitDepth = 32;
  sender_->SendHandshakeResponse(0, other);
  ASSERT_TRUE(WaitLog("format not match"));
  const size_t n = out_.Count();
  EXPECT_TRUE(WaitFor([&] { return out_.Count() > n + 2; }));  // still ready
  EXPECT_EQ(sender_->Connections(), 1);
}

TEST_F(NetworkRecorderTest, RefusingPortRetriesForEver) {
  uint16_t closed = 0;
  {
    NetworkAudioSender probe;
    closed = probe.port();
  }
  audiosource::Config::SetNetworkRecorder("", "127.0.0.1", closed, true);
  MakeRecorder();
  ASSERT_TRUE(WaitLog("connect failed, ec:", 3));
  EXPECT_GE(Lines("retry connect after").size(), 2u);
}

struct MalformedCase {
  const char* name;
  Bytes bytes;
  const char* log;
};

TEST_F(NetworkRecorderTest, MalformedFramesReconnect) {
  Bytes huge_j = Header(0xFFFFFFF8u, 0);
  huge_j.push_back('{');
  const MalformedCase cases[] = {
      {"J near 2^32", huge_j, "frame too large"},
      {"over the limit", Header(100, 10485760 - 100 - 7), "frame too large"},
      {"J = 0", Header(0, 0), "Exception when"},
      {"not JSON", RawFrame("nope"), "Exception when"},
      {"type not a string", RawFrame(R"({"type":5})"), "Exception when"},
      {"response without pcmFormat", RawFrame(R"({"type":"HANDSHAKE_RESPONSE","errorCode":0})"), "Exception when"},
      {"errorCode as string", RawFrame(R"({"type":"HANDSHAKE_RESPONSE","errorCode":"0"})"), "Exception when"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    baseline_ = testsupport::ReadOwnLog().size();
    StartSender();
    MakeRecorder();
    ReadyAndRunning();
    sender_->SendRaw(c.bytes);
    ASSERT_TRUE(WaitLog(c.log));
    ASSERT_TRUE(WaitFor([&] { return sender_->Count("START") == 2; }));
    EXPECT_EQ(sender_->Connections(), 2);
    const size_t n = out_.Count();
    EXPECT_TRUE(WaitFor([&] { return out_.Count() > n + 2; }));
    recorder_.reset();
    sender_.reset();
  }
}

TEST_F(NetworkRecorderTest, IgnoredFramesKeepConnection) {
  StartSender();
  MakeRecorder();
  ReadyAndRunning();
  const size_t lines = testsupport::ReadOwnLog().size();
  for (const char* text : {R"({"type":"start"})", R"({"type":"OTHER"})", R"({"a":1})", "[1,2]", "\"x\""}) {
    sender_->SendRaw(RawFrame(text, 4));
  }
  // Empty PCM is handed on too.
  sender_->SendFrame(json{{"type", "PCM_DATA"}}, {});
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& p : out_.Packets()) {
      if (p.empty()) return true;
    }
    return false;
  }));
  EXPECT_EQ(sender_->Connections(), 1);
  auto all = testsupport::ReadOwnLog();
  for (size_t i = lines; i < all.size(); ++i) {
    EXPECT_EQ(all[i].find("Exception"), std::string::npos) << all[i];
    EXPECT_EQ(all[i].find("recv failed"), std::string::npos) << all[i];
  }
}

TEST_F(NetworkRecorderTest, DestroyWithRetryAndReceivePendingIsPrompt) {
  NetworkAudioSender::Options o;
  o.error_code = 3;
  StartSender(o);
  MakeRecorder(10s);
  ASSERT_TRUE(WaitLog("retry connect after 10s"));
  const auto t0 = std::chrono::steady_clock::now();
  recorder_.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
  EXPECT_FALSE(Lines("thread AudioNetworkRecorder exit").empty());
}

TEST_F(NetworkRecorderTest, OutputCallbackMayCallRecorder) {
  StartSender();
  recorder_ = std::make_unique<NetworkRecorder>(kRetry);
  std::atomic<int> calls{0};
  NetworkRecorder* r = recorder_.get();
  recorder_->SetOutput([&calls, r](const uint8_t*, uint32_t) {
    const int n = ++calls;
    if (n == 3) {
      r->Stop();
      r->Start();
    }
    if (n == 6) r->SetOutput({});
  });
  ASSERT_TRUE(recorder_->Init());
  recorder_->Start();
  ASSERT_TRUE(WaitFor([&] { return calls.load() >= 6; }));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(calls.load(), 6);
  // The messages reach the sender over the socket; give them time to land.
  WaitFor([&] { return sender_->Count("START") >= 2 && sender_->Count("STOP") >= 1; });
  EXPECT_EQ(sender_->Count("START"), 2);
  EXPECT_EQ(sender_->Count("STOP"), 1);
}

}  // namespace
