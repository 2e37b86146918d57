#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fake_video_source.h"
#include "mirror_video/client/multicast_source_pipeline.h"
#include "mirror_video/client/udc_source_pipeline.h"
#include "mirror_video/client/udp_source_pipeline.h"
#include "mirror_video/data/capability_json.h"
#include "mirror_video/data/config_helper.h"
#include "receiver/mirror_video_data_end.h"
#include "receiver/multicast_member.h"
#include "receiver/receiver_fixture.h"
#include "relay/udp_relay.h"
#include "testsupport/log_file.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"
#include "testsupport/wait.h"
#include "vexa/context/context_impl.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/i_service.h"
#include "vexa/protocol/vexa.h"

namespace {

using json = nlohmann::json;
using fakes::FakeVideoSource;
using testpeer::MirrorVideoDataEnd;
using vexa::video::ISourcePipeline;
using vexa::video::IVideoSource;
using video_common::Capability;

constexpr const char* kUdpCipher = "aes-128-ctr-pkcs7";
const Capability kFullHd{video_common::kFourCCH264, video_common::MakeFourCC('I', '4', '2', '0'), 1920, 1080, 30};
const Capability kUhd{video_common::kFourCCH264, video_common::MakeFourCC('I', '4', '2', '0'), 3840, 2160, 60};

size_t UdpLogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }
size_t CountAtError(const std::string& text) {
  size_t n = 0;
  for (const auto& line : testsupport::GrepOwnLog(text)) n += line.find("[E]") != std::string::npos ? 1 : 0;
  return n;
}

// The session's context with another connect policy and other words.
vexa::v1::Context ContextWith(const vexa::v1::Context& session, int32_t policy, std::vector<std::string> features,
                              const std::string& local_ip = "") {
  auto impl = std::make_shared<vexa::ContextImpl>();
  impl->local_ip = local_ip.empty() ? session.GetLocalIp() : local_ip;
  impl->remote_ip = session.GetRemoteIp();
  impl->connect_policy = static_cast<vexa::ConnectPolicy>(policy);
  impl->cipher = session.GetCipher();
  impl->features = std::move(features);
  impl->udc = session.GetUdc();
  return vexa::v1::Context(impl);
}

// The client's test service: hands its sub-session context to a pipeline;
// the answer may be rewritten before Setup sees it.
class UdpPipelineService : public vexa::v1::IService {
 public:
  UdpPipelineService(std::vector<std::string> features, std::function<std::shared_ptr<ISourcePipeline>()> make)
      : features_(std::move(features)), make_(std::move(make)) {}
  std::string GetId() const override { return "mirror_video.t"; }
  std::string GetPartnerId() const override { return "mirror_video.s"; }
  std::vector<std::string> GetFeatures() const override { return features_; }
  json GetConfigInfo() const override { return nullptr; }
  std::string GetVersionName() const override { return "R.1.0.0-000000"; }
  std::string InitSession(const std::string&, const vexa::v1::Context& context) override {
    std::lock_guard<std::mutex> lock(mutex_);
    context_ = context;
    pipeline_ = make_();
    const json init = pipeline_->Init(context);
    return init.is_null() ? "{}" : init.dump();
  }
  bool SetupSession(const std::string&, const std::string& config) override {
    std::lock_guard<std::mutex> lock(mutex_);
    json answer = json::parse(config);
    if (rewrite_) answer = rewrite_(answer);
    setup_ = pipeline_->Setup(answer);
    setup_done_ = true;
    return setup_;
  }
  void Disconnect(const std::string&) override {}
  void Shutdown() override {}

  void SetRewrite(std::function<json(json)> rewrite) { rewrite_ = std::move(rewrite); }
  bool SetupDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    return setup_done_;
  }
  bool SetupResult() {
    std::lock_guard<std::mutex> lock(mutex_);
    return setup_;
  }
  std::shared_ptr<ISourcePipeline> TakePipeline() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(pipeline_);
  }
  vexa::v1::Context SessionContext() {
    std::lock_guard<std::mutex> lock(mutex_);
    return context_;
  }

 private:
  const std::vector<std::string> features_;
  std::function<std::shared_ptr<ISourcePipeline>()> make_;
  std::function<json(json)> rewrite_;
  std::mutex mutex_;
  std::shared_ptr<ISourcePipeline> pipeline_;
  vexa::v1::Context context_;
  bool setup_ = false;
  bool setup_done_ = false;
};

IVideoSource::VideoData Frame(const std::vector<uint8_t>& bytes, uint64_t timestamp = 0,
                              Capability capability = kFullHd) {
  IVideoSource::VideoData frame;
  frame.capability = capability;
  frame.data = bytes.data();
  frame.size = bytes.size();
  frame.timestamp = timestamp;
  return frame;
}

class SourcePipelineTest : public testpeer::ReceiverFixture {
 protected:
  // The receiver's settings are made by Connect(): a case that runs its body
  // in a namespace child keeps the parent single-threaded until the fork (the
  // settings' first log line starts the logger's flush thread, and a thread
  // sanitizer's child of a multi-threaded parent cannot start threads).
  void SetUp() override {}
  void TearDown() override {
    pipeline_.reset();
    vexa_.reset();
    ReceiverFixture::TearDown();
  }

  void Connect(std::vector<std::string> features, std::function<std::shared_ptr<ISourcePipeline>()> make,
               std::optional<std::string> cipher = std::string(kUdpCipher), std::function<json(json)> rewrite = nullptr) {
    ASSERT_NO_FATAL_FAILURE(ReceiverFixture::SetUp());
    service_ = std::make_shared<UdpPipelineService>(features, std::move(make));
    service_->SetRewrite(std::move(rewrite));
    data_end_ = std::make_shared<MirrorVideoDataEnd>("mirror_video.s", "mirror_video.t", features);
    testpeer::ReceiverConfig config;
    if (cipher) config.crypto_method = *cipher;
    config.services.push_back(data_end_);
    StartReceiver(std::move(config));
    vexa_ = std::make_unique<vexa::v1::Vexa>("client-uuid");
    vexa_->AddService(service_);
    std::atomic<bool> connected{false};
    ASSERT_TRUE(vexa_->Connect("127.0.0.1", receiver_->Port(),
                               [&connected](const std::string&, std::error_code ec) { connected = !ec; }));
    ASSERT_TRUE(testsupport::WaitFor([&] { return service_->SetupDone(); }));
    ASSERT_TRUE(testsupport::WaitFor([&] { return connected.load(); }));
    ASSERT_TRUE(service_->SetupResult());
    pipeline_ = service_->TakePipeline();
    ASSERT_TRUE(pipeline_);
  }

  // Sends the frames one by one, each offered until taken, and waits until
  // the receiver has them all.
  void SendAll(FakeVideoSource& source, const std::vector<std::vector<uint8_t>>& frames, size_t before,
               std::chrono::seconds limit = std::chrono::seconds(60)) {
    for (size_t i = 0; i < frames.size(); ++i) {
      ASSERT_TRUE(testsupport::WaitFor([&] { return source.Deliver(Frame(frames[i], 1000 + i)); }, limit)) << i;
    }
    ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->FrameCount() >= before + frames.size(); }, limit))
        << data_end_->FrameCount();
  }

  void ExpectInOrder(const std::vector<std::vector<uint8_t>>& frames, size_t first) {
    const auto got = data_end_->FramesFrom(first);
    ASSERT_EQ(got.size(), frames.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].seq, got[0].seq + i);  // no gap
      EXPECT_TRUE(got[i].bytes == frames[i]);
    }
  }

  static std::vector<std::vector<uint8_t>> RandomFrames(size_t count, size_t max, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> size(100, max);
    std::vector<std::vector<uint8_t>> frames(count);
    for (auto& f : frames) {
      f.resize(size(random));
      for (auto& b : f) b = static_cast<uint8_t>(random());
    }
    return frames;
  }

  // Pipes are made on the transport's executor, as the session does.
  json Prepare(ISourcePipeline& pipeline) {
    json out;
    vexa_->GetExecutor()->Exec("test prepare", [&] { out = pipeline.Prepare(); });
    return out;
  }
  bool Setup(ISourcePipeline& pipeline, const json& answer) {
    bool out = false;
    vexa_->GetExecutor()->Exec("test setup", [&] { out = pipeline.Setup(answer); });
    return out;
  }
  json Init(ISourcePipeline& pipeline, const vexa::v1::Context& context) {
    json out;
    vexa_->GetExecutor()->Exec("test init", [&] { out = pipeline.Init(context); });
    return out;
  }

  std::shared_ptr<UdpPipelineService> service_;
  std::shared_ptr<MirrorVideoDataEnd> data_end_;
  std::unique_ptr<vexa::v1::Vexa> vexa_;
  std::shared_ptr<ISourcePipeline> pipeline_;
};

// ---- UDP ----

std::function<std::shared_ptr<ISourcePipeline>()> MakeUdp(std::function<uint32_t()> codes = nullptr) {
  return [codes] { return std::make_shared<vexa::video::UdpSourcePipeline>(codes); };
}

TEST_F(SourcePipelineTest, UdpInitAndSetupFollowTheConnectPolicy) {
  ASSERT_NO_FATAL_FAILURE(Connect({"udp"}, MakeUdp(), std::string("")));
  const auto session = service_->SessionContext();
  struct Case {
    const char* name;
    int32_t policy;
    std::vector<std::string> features;
    bool binds;
  };
  const Case cases[] = {
      {"policy 1 with nat", 1, {"udp", "nat"}, true},
      {"policy 1 without nat", 1, {"udp"}, true},
      {"policy 0", 0, {"udp", "nat"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vexa::video::UdpSourcePipeline pipeline;
    const size_t binds = UdpLogCount("Video bind at ");
    const json init = Init(pipeline, ContextWith(session, c.policy, c.features));
    if (c.binds) {
      ASSERT_TRUE(init.is_object());
      ASSERT_TRUE(init.contains("dataPort"));
      const auto port = init["dataPort"].get<int64_t>();
      EXPECT_GT(port, 0);
      EXPECT_EQ(UdpLogCount("Video bind at " + std::to_string(port)), 1u);
      // The bound pipe serves without a "dataPort" from the receiver.
      EXPECT_TRUE(Setup(pipeline, json::object()));
    } else {
      EXPECT_TRUE(init.is_null());
      EXPECT_EQ(UdpLogCount("Video bind at "), binds);
      // No port and no pipe: an error, and nothing to prepare on.
      EXPECT_FALSE(Setup(pipeline, json::object()));
      EXPECT_TRUE(Prepare(pipeline).is_null());
      for (const json& bad : {json("7400"), json(70000), json(-1), json(1.5)}) {
        EXPECT_FALSE(Setup(pipeline, json{{"dataPort", bad}})) << bad.dump();
      }
      const uint16_t port = data_end_->DataPort();
      const size_t connects = UdpLogCount("Video connect to 127.0.0.1:" + std::to_string(port));
      EXPECT_TRUE(Setup(pipeline, json{{"dataPort", port}}));
      EXPECT_EQ(UdpLogCount("Video connect to 127.0.0.1:" + std::to_string(port)), connects + 1);
    }
  }
}

TEST_F(SourcePipelineTest, UdpEachStartCycleHasItsOwnAuthCodeAsKcpConversation) {
  std::vector<uint32_t> codes = {11, 4294967294u};
  auto next = std::make_shared<std::atomic<size_t>>(0);
  ASSERT_NO_FATAL_FAILURE(Connect({"udp"}, MakeUdp([codes, next] { return codes[(*next)++ % codes.size()]; }),
                                  std::string("")));
  const std::string chain = "Video pipeline: Head<-->Buffer feedback<-->Video Packet<-->Sequence analyzer<-->KCP<-->Tail";
  size_t received = 0;
  for (uint32_t code : codes) {
    SCOPED_TRACE(code);
    auto source = std::make_shared<FakeVideoSource>();
    pipeline_->SetSource(source);
    const size_t chains = UdpLogCount(chain);
    const json prepared = Prepare(*pipeline_);
    EXPECT_EQ(prepared, (json{{"authCode", code}}));
    EXPECT_EQ(UdpLogCount(chain), chains + 1);
    data_end_->RestartChain(prepared);
    pipeline_->SetBufferCountThreshold(3);
    pipeline_->Start("s");
    const auto frames = RandomFrames(5, 20000, code);
    ASSERT_NO_FATAL_FAILURE(SendAll(*source, frames, received));
    ExpectInOrder(frames, received);
    received += frames.size();
    pipeline_->Stop("s");
  }
  EXPECT_EQ(data_end_->Conversations(), codes);
  // The client's traversal bursts reached the receiver's line, which kept
  // them out of the chain.
  EXPECT_GE(UdpLogCount("Send traversal data, remote port = " + std::to_string(data_end_->DataPort())), 1u);
  EXPECT_EQ(data_end_->TraversalDatagrams(), 0u);
}

TEST_F(SourcePipelineTest, UdpRandomAuthCodesStayInRange) {
  for (int i = 0; i < 1000; ++i) {
    const uint32_t code = vexa::video::UdpSourcePipeline::RandomAuthCode();
    ASSERT_GE(code, 1u);
    ASSERT_LE(code, 4294967294u);
  }
}

TEST_F(SourcePipelineTest, UdpWithCipherAndLossInBothDirectionsDeliversEveryFrameInOrder) {
  std::unique_ptr<test_relay::UdpRelay> relay;
  ASSERT_NO_FATAL_FAILURE(Connect({"udp"}, MakeUdp(), std::string(kUdpCipher), [&](json answer) {
    relay = std::make_unique<test_relay::UdpRelay>("127.0.0.1", answer["dataPort"].get<uint16_t>());
    relay->SetDropEvery(10);
    relay->SetDropEveryToTarget(10);
    answer["dataPort"] = relay->Port();
    return answer;
  }));
  auto source = std::make_shared<FakeVideoSource>();
  pipeline_->SetSource(source);
  const size_t chains = UdpLogCount("Video pipeline: Head<-->Buffer feedback<-->Crypto<-->Video Packet<-->Sequence "
                              "analyzer<-->KCP<-->Tail");
  const json prepared = Prepare(*pipeline_);
  EXPECT_EQ(UdpLogCount("Video pipeline: Head<-->Buffer feedback<-->Crypto<-->Video Packet<-->Sequence analyzer<-->KCP<-->"
                  "Tail"),
            chains + 1);
  data_end_->RestartChain(prepared);
  pipeline_->Start("s");
  const auto frames = RandomFrames(40, 60000, 7);
  ASSERT_NO_FATAL_FAILURE(SendAll(*source, frames, 0, std::chrono::seconds(120)));
  ExpectInOrder(frames, 0);
  EXPECT_GT(relay->Forwarded(), 40u);
  pipeline_->Stop("s");
}

// ---- UDC ----

std::function<std::shared_ptr<ISourcePipeline>()> MakeUdc(std::shared_ptr<vexa::video::ConfigHelper> config) {
  return [config] { return std::make_shared<vexa::video::UdcSourcePipeline>(*config); };
}

json WithCapabilities(json answer) {
  answer["capabilities"] = json::array({json(kFullHd), json(kUhd)});
  return answer;
}

TEST(FindTheBestCapabilityIndexTest, ExactMatchFirstThenTheFirstThatCovers) {
  const std::vector<Capability> list = {kFullHd, kUhd};
  const Capability i420_720{kFullHd.codec, kFullHd.pixfmt, 1280, 720, 30};
  const Capability fullhd_60{kFullHd.codec, kFullHd.pixfmt, 1920, 1080, 60};
  const Capability nv12{kFullHd.codec, video_common::kFourCCNV12, 1280, 720, 30};
  const Capability too_big{kFullHd.codec, kFullHd.pixfmt, 7680, 4320, 30};
  struct Case {
    const char* name;
    Capability wanted;
    std::vector<Capability> list;
    int32_t expected;
  };
  const Case cases[] = {
      {"exact second", kUhd, list, 1},
      {"exact first", kFullHd, list, 0},
      {"covered by the first", i420_720, list, 0},
      {"frame rate beyond the first", fullhd_60, list, 1},
      {"exact wins over an earlier cover", kFullHd, {kUhd, kFullHd}, 1},
      {"other pixel format", nv12, list, -1},
      {"too big", too_big, list, -1},
      {"empty list", kFullHd, {}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vexa::video::FindTheBestCapabilityIndex(c.wanted, c.list), c.expected);
  }
}

TEST_F(SourcePipelineTest, UdcReliabilityFollowsTheWordsAndTheTcpPreference) {
  auto config = std::make_shared<vexa::video::ConfigHelper>();
  ASSERT_NO_FATAL_FAILURE(Connect({"udc"}, MakeUdc(config), std::string(kUdpCipher)));
  const auto session = service_->SessionContext();
  struct Case {
    const char* name;
    std::vector<std::string> features;
    bool tcp_enabled, tcp_first;
    bool reliable;
    const char* log;
    const char* chain;
  };
  const Case cases[] = {
      {"v2, TCP enabled and first, udp", {"udc", "pipeline_priority_v2", "udp"}, true, true, true,
       "udc pipeline v2 reliable:true",
       "Video pipeline: Head<-->Buffer feedback<-->Timestamp<-->Sequence<-->Sequence analyzer<-->Tail"},
      {"v2, TCP not first, udp, capability, crypto",
       {"udc", "pipeline_priority_v2", "udp", "dynamic_capability", "crypto"}, true, false, false,
       "udc pipeline v2 reliable:false",
       "Video pipeline: Head<-->Buffer feedback<-->capability<-->Crypto<-->Timestamp<-->Sequence<-->Sequence "
       "analyzer<-->Stream split<-->KCP<-->Tail"},
      {"v1 without udp", {"udc"}, true, true, true, "udc pipeline v1 reliable:true",
       "Video pipeline: Head<-->Buffer feedback<-->Timestamp<-->Sequence<-->Sequence analyzer<-->Tail"},
      {"v1 with udp", {"udc", "udp"}, true, true, false, "udc pipeline v1 reliable:false",
       "Video pipeline: Head<-->Buffer feedback<-->Timestamp<-->Sequence<-->Sequence analyzer<-->Stream "
       "split<-->KCP<-->Tail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vexa::video::ConfigHelper helper;
    helper.SetTcpEnabled(c.tcp_enabled);
    helper.SetTcpFirst(c.tcp_first);
    vexa::video::UdcSourcePipeline pipeline(helper);
    EXPECT_TRUE(Init(pipeline, ContextWith(session, 0, c.features)).is_null());
    const size_t logs = CountAtError(c.log);
    const size_t chains = UdpLogCount(c.chain);
    const json prepared = Prepare(pipeline);
    ASSERT_TRUE(prepared.contains("dataPid"));
    EXPECT_EQ(prepared.size(), 1u);
    EXPECT_EQ(CountAtError(c.log), logs + 1);
    EXPECT_EQ(UdpLogCount(c.chain), chains + 1);
  }
}

// Frames of two capabilities, tagged with their index, then one that fits
// none.
class UdcFramesTest : public SourcePipelineTest {
 protected:
  void Run(const std::vector<std::string>& features, bool reliable) {
    auto config = std::make_shared<vexa::video::ConfigHelper>();
    ASSERT_NO_FATAL_FAILURE(Connect(features, MakeUdc(config), std::string(kUdpCipher), WithCapabilities));
    auto source = std::make_shared<FakeVideoSource>();
    pipeline_->SetSource(source);
    const json prepared = Prepare(*pipeline_);
    data_end_->RestartChain(prepared);
    EXPECT_EQ(data_end_->Reliable(), reliable);
    pipeline_->SetBufferCountThreshold(3);
    pipeline_->Start("s");
    const auto frames = RandomFrames(20, 80000, 3);
    for (size_t i = 0; i < frames.size(); ++i) {
      const Capability capability = i % 2 == 0 ? kUhd : Capability{kUhd.codec, kUhd.pixfmt, 1280, 720, 30};
      ASSERT_TRUE(testsupport::WaitFor([&] { return source->Deliver(Frame(frames[i], 1000 + i, capability)); }));
    }
    ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->FrameCount() >= frames.size(); },
                                     std::chrono::seconds(60)));
    ExpectInOrder(frames, 0);
    const auto got = data_end_->Frames();
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].capability_id, i % 2 == 0 ? 1 : 0) << i;

    // A frame no receiver capability fits is refused after the error lines.
    const Capability nothing{video_common::kFourCCH265, kUhd.pixfmt, 1280, 720, 30};
    const size_t want = CountAtError("no suitable capability found, want: " + std::string(nothing));
    const size_t exist = CountAtError("exist: ");
    EXPECT_FALSE(source->Deliver(Frame(frames[0], 1, nothing)));
    EXPECT_EQ(CountAtError("no suitable capability found, want: " + std::string(nothing)), want + 1);
    EXPECT_EQ(CountAtError("exist: "), exist + 2);
    pipeline_->Stop("s");
    EXPECT_EQ(data_end_->FrameCount(), frames.size());
  }
};

// After the stop the receiver holds the 20 frames once each and not the
// refused one, on the chain the features chose.
TEST_F(UdcFramesTest, Reliable) {
  Run({"udc", "pipeline_priority_v2", "dynamic_capability", "crypto"}, true);
  EXPECT_TRUE(data_end_->Reliable());
  EXPECT_EQ(data_end_->FrameCount(), 20u);
}

TEST_F(UdcFramesTest, UnreliableWithKcp) {
  Run({"udc", "pipeline_priority_v2", "udp", "dynamic_capability", "crypto"}, false);
  EXPECT_FALSE(data_end_->Reliable());
  EXPECT_EQ(data_end_->FrameCount(), 20u);
}

TEST_F(SourcePipelineTest, UdcWithoutDynamicCapabilityTagsEveryFrameZero) {
  auto config = std::make_shared<vexa::video::ConfigHelper>();
  ASSERT_NO_FATAL_FAILURE(Connect({"udc"}, MakeUdc(config), std::string("")));
  auto source = std::make_shared<FakeVideoSource>();
  pipeline_->SetSource(source);
  data_end_->RestartChain(Prepare(*pipeline_));
  pipeline_->Start("s");
  const auto frames = RandomFrames(3, 5000, 5);
  for (size_t i = 0; i < frames.size(); ++i) {
    // Capabilities the receiver never named: no lookup without the word.
    ASSERT_TRUE(testsupport::WaitFor([&] {
      return source->Deliver(Frame(frames[i], i, Capability{video_common::kFourCCVP80, kUhd.pixfmt, 1, 1, 1}));
    }));
  }
  ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->FrameCount() == frames.size(); }));
  for (const auto& f : data_end_->Frames()) EXPECT_EQ(f.capability_id, -1);  // no capability header on the wire
  ExpectInOrder(frames, 0);
  pipeline_->Stop("s");
}

TEST_F(SourcePipelineTest, UdcCursorPipeAndSecondStartCycle) {
  auto config = std::make_shared<vexa::video::ConfigHelper>();
  const std::vector<std::string> features = {"udc", "standalone_cursor", "cursor_size_optimize", "crypto"};
  ASSERT_NO_FATAL_FAILURE(Connect(features, MakeUdc(config), std::string(kUdpCipher)));
  auto source = std::make_shared<FakeVideoSource>();
  pipeline_->SetSource(source);
  const std::string cursor_chain =
      "cursor pipeline: Head<-->Cursor size optimize<-->video_cursor<-->Crypto<-->Fragment<-->Tail";
  const size_t cursor_chains = UdpLogCount(cursor_chain);
  const json first = Prepare(*pipeline_);
  ASSERT_TRUE(first.contains("dataPid"));
  ASSERT_TRUE(first.contains("cursorPid"));
  EXPECT_EQ(first.size(), 2u);
  EXPECT_EQ(UdpLogCount(cursor_chain), cursor_chains + 1);
  data_end_->RestartChain(first);
  pipeline_->Start("s");

  IVideoSource::CursorData empty;
  empty.cursor = {10, 20, 0, 0};
  empty.video = {1920, 1080};
  empty.timestamp = 77;
  source->DeliverCursor(empty);
  IVideoSource::CursorData image = empty;
  image.cursor = {5, 6, 2, 2};
  image.data = std::vector<uint8_t>(2 * 2 * 4, 0);
  for (size_t i = 0; i < image.data.size(); i += 4) image.data[i + 3] = 0xFF;  // opaque black
  source->DeliverCursor(image);
  ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->Cursors().size() == 2; }));
  const auto cursors = data_end_->Cursors();
  EXPECT_EQ(cursors[0].meta.value("cursorType", -1), 0);
  EXPECT_TRUE(cursors[0].bytes.empty());
  EXPECT_EQ(cursors[0].meta.value("timestamp", 0u), 77u);
  EXPECT_EQ(cursors[1].meta.value("cursorType", -1), 2);
  EXPECT_EQ(cursors[1].bytes, image.data);
  pipeline_->Stop("s");

  // Second cycle: a new pid and a fresh feedback node at threshold 3.
  source = std::make_shared<FakeVideoSource>();
  pipeline_->SetSource(source);
  const json second = Prepare(*pipeline_);
  EXPECT_NE(second["dataPid"], first["dataPid"]);
  data_end_->RestartChain(second);
  pipeline_->Start("s");
  const std::vector<uint8_t> bytes(1000, 3);
  pipeline_->FeedbackServerBufferCount("s", 4);
  EXPECT_FALSE(source->Deliver(Frame(bytes)));
  pipeline_->FeedbackServerBufferCount("s", 3);
  EXPECT_TRUE(testsupport::WaitFor([&] { return source->Deliver(Frame(bytes)); }));
  ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->FrameCount() == 1; }));
  pipeline_->Stop("s");
}

TEST_F(SourcePipelineTest, UdcWithoutStandaloneCursorDropsCursorUpdates) {
  auto config = std::make_shared<vexa::video::ConfigHelper>();
  ASSERT_NO_FATAL_FAILURE(Connect({"udc"}, MakeUdc(config), std::string("")));
  auto source = std::make_shared<FakeVideoSource>();
  pipeline_->SetSource(source);
  const json prepared = Prepare(*pipeline_);
  EXPECT_EQ(prepared.size(), 1u);
  EXPECT_TRUE(prepared.contains("dataPid"));
  data_end_->RestartChain(prepared);
  pipeline_->Start("s");
  source->DeliverCursor(IVideoSource::CursorData());
  // A frame after it arrives; the cursor update never does.
  const std::vector<uint8_t> bytes(100, 1);
  ASSERT_TRUE(testsupport::WaitFor([&] { return source->Deliver(Frame(bytes)); }));
  ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->FrameCount() == 1; }));
  EXPECT_TRUE(data_end_->Cursors().empty());
  pipeline_->Stop("s");
}

// ---- Multicast ----

// A loopback UDP socket standing in for the group.
class GroupSocket {
 public:
  GroupSocket() {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t length = sizeof(a);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
  }
  ~GroupSocket() { close(fd_); }
  uint16_t Port() const { return port_; }
  size_t Drain() {
    std::vector<uint8_t> buffer(2048);
    size_t n = 0;
    while (recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT) >= 0) ++n;
    return n;
  }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};


TEST_F(SourcePipelineTest, MulticastSessionsOnOneAddressShareOneDescriptionAndBind) {
  ASSERT_NO_FATAL_FAILURE(Connect({"udp"}, MakeUdp(), std::string("")));
  const auto session = service_->SessionContext();
  vexa::video::MulticastSourcePipeline pipeline;
  const size_t binds = UdpLogCount("Video bind at ");
  const json first = Init(pipeline, session);
  const json second = Init(pipeline, ContextWith(session, 0, {"multicast"}));
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.value("multicastIp", ""), "239.255.73.82");
  EXPECT_EQ(first.value("multicastPort", 0), 7382);
  EXPECT_GT(first.value("multicastSourcePort", 0), 0);
  EXPECT_EQ(UdpLogCount("Video bind at "), binds + 1);
  EXPECT_EQ(UdpLogCount("Video bind at " + std::to_string(first.value("multicastSourcePort", 0))), 1u);
  EXPECT_TRUE(pipeline.Setup(json::object()));

  const json prepared = Prepare(pipeline);
  ASSERT_TRUE(prepared.contains("auth_code"));
  EXPECT_EQ(prepared.size(), 1u);
  const auto conv = prepared["auth_code"].get<uint32_t>();
  EXPECT_NE(conv, 0u);
  EXPECT_EQ(UdpLogCount("Setup pipe: Head<-->Video packet<-->KCP<-->Multicast sender<-->Tail, conv = " +
                  std::to_string(conv)),
            1u);
  // Nothing was sent: the next start cycle keeps the conversation.
  EXPECT_EQ(Prepare(pipeline), prepared);
}

TEST_F(SourcePipelineTest, MulticastStreamsWhileAllMembersRunAndRefusesFramesWhileOneIsBehind) {
  ASSERT_NO_FATAL_FAILURE(Connect({"udp"}, MakeUdp(), std::string("")));
  GroupSocket group;
  vexa::video::MulticastSendNode::Endpoints endpoints;
  endpoints.group_address = "127.0.0.1";
  endpoints.group_port = group.Port();
  endpoints.member_port = group.Port();
  vexa::video::MulticastSourcePipeline pipeline(endpoints);
  ASSERT_TRUE(Init(pipeline, service_->SessionContext()).is_object());
  auto source = std::make_shared<FakeVideoSource>();
  pipeline.SetSource(source);
  Prepare(pipeline);
  pipeline.AddMember("A", "127.0.0.2");
  pipeline.AddMember("B", "127.0.0.3");

  pipeline.Start("A");
  EXPECT_TRUE(source->Calls().empty());
  pipeline.Start("B");
  EXPECT_EQ(source->Calls(), (std::vector<std::string>{"Start"}));

  const std::vector<uint8_t> bytes(3000, 5);
  ASSERT_TRUE(testsupport::WaitFor([&] { return source->Deliver(Frame(bytes)); }));
  ASSERT_TRUE(testsupport::WaitFor([&] { return group.Drain() > 0; }));

  struct Step {
    const char* name;
    int32_t threshold;
    uint32_t count_a;
    bool taken;
  };
  const Step steps[] = {
      {"A behind", 3, 5, false},
      {"A caught up", 3, 3, true},
      {"threshold -1 refuses nothing", -1, 5, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    pipeline.SetBufferCountThreshold(s.threshold);
    pipeline.FeedbackServerBufferCount("A", s.count_a);
    if (s.taken) {
      EXPECT_TRUE(testsupport::WaitFor([&] { return source->Deliver(Frame(bytes)); }));
    } else {
      EXPECT_FALSE(source->Deliver(Frame(bytes)));
    }
  }

  pipeline.Stop("A");
  EXPECT_EQ(source->Calls(), (std::vector<std::string>{"Start"}));
  ASSERT_EQ(pipeline.Members().size(), 1u);
  EXPECT_EQ(pipeline.Members()[0].sessionId, "B");
  pipeline.Stop("B");
  EXPECT_EQ(source->Calls(), (std::vector<std::string>{"Start", "Stop"}));
  EXPECT_FALSE(pipeline.GetSource());
}

// ---- In a network namespace of the test's own ----

constexpr int kNoQueueingDiscipline = 77;

// Runs the body in a child inside a new network namespace after the setup
// commands and, with a loss share, the loss of that share of the datagrams
// (netem, else nftables); skips when the namespace or a step is not available.
void InNamespace(const std::vector<std::string>& setup, const std::function<void()>& body, int loss_percent = 0) {
  const auto r = testsupport::RunInNamespaces({}, [&] {
    if (loss_percent > 0) {
      const std::string error = testsupport::LoseDatagrams(loss_percent);
      if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        ::_exit(kNoQueueingDiscipline);
      }
    }
    for (const auto& command : setup) {
      const std::string out = testsupport::Shell(command);
      if (out.compare(0, 4, "ERR ") == 0) {
        std::fprintf(stderr, "%s: %s", command.c_str(), out.c_str());
        ::_exit(kNoQueueingDiscipline);
      }
    }
    body();
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  if (r.child.exit_code == kNoQueueingDiscipline) GTEST_SKIP() << "namespace set-up failed: " << r.child.err;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

TEST_F(SourcePipelineTest, UdpTenSecondsOfFramesThroughFivePercentLossAllArrive) {
  InNamespace({}, [this] {
    ASSERT_NO_FATAL_FAILURE(Connect({"udp"}, MakeUdp(), std::string(kUdpCipher)));
    auto source = std::make_shared<FakeVideoSource>();
    pipeline_->SetSource(source);
    data_end_->RestartChain(Prepare(*pipeline_));
    pipeline_->Start("s");
    const auto frames = RandomFrames(50, 40000, 11);
    size_t sent = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<std::vector<uint8_t>> expected;
    while (std::chrono::steady_clock::now() < end) {
      const auto& f = frames[sent % frames.size()];
      ASSERT_TRUE(testsupport::WaitFor([&] { return source->Deliver(Frame(f, sent)); }, std::chrono::seconds(60)));
      expected.push_back(f);
      ++sent;
    }
    ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->FrameCount() >= sent; }, std::chrono::seconds(120)))
        << data_end_->FrameCount() << " of " << sent;
    ExpectInOrder(expected, 0);
    pipeline_->Stop("s");
  }, 5);
}

TEST_F(SourcePipelineTest, MulticastTwoMembersOnTwoAddressesReceiveTheSameFrames) {
  InNamespace({"ip addr add 10.73.0.1/24 dev kvd0", "ip addr add 10.73.0.2/24 dev kvd0",
               "ip addr add 10.73.0.3/24 dev kvd0", "ip route add 224.0.0.0/4 dev kvd0"},
              [this] {
    ASSERT_NO_FATAL_FAILURE(Connect({"udp"}, MakeUdp(), std::string("")));
    vexa::video::MulticastSourcePipeline pipeline;
    const json info = Init(pipeline, ContextWith(service_->SessionContext(), 0, {"multicast"}, "10.73.0.1"));
    ASSERT_TRUE(info.is_object());
    testpeer::MulticastMember a("10.73.0.2", info.at("multicastIp").get<std::string>(),
                                info.at("multicastPort").get<uint16_t>());
    testpeer::MulticastMember b("10.73.0.3", info.at("multicastIp").get<std::string>(),
                                info.at("multicastPort").get<uint16_t>());
    ASSERT_EQ(a.Error(), "");
    ASSERT_EQ(b.Error(), "");
    auto source = std::make_shared<FakeVideoSource>();
    pipeline.SetSource(source);
    const auto conv = Prepare(pipeline).at("auth_code").get<uint32_t>();
    const auto port = info.at("multicastSourcePort").get<uint16_t>();
    a.Start(conv, "10.73.0.1", port);
    b.Start(conv, "10.73.0.1", port);
    pipeline.AddMember("A", a.Address());
    pipeline.AddMember("B", b.Address());
    pipeline.Start("A");
    pipeline.Start("B");
    const auto frames = RandomFrames(30, 30000, 13);
    for (size_t i = 0; i < frames.size(); ++i) {
      ASSERT_TRUE(testsupport::WaitFor([&] { return source->Deliver(Frame(frames[i], i)); }, std::chrono::seconds(30)))
          << i;
    }
    for (auto* member : {&a, &b}) {
      SCOPED_TRACE(member->Address());
      ASSERT_TRUE(testsupport::WaitFor([&] { return member->FrameCount() >= frames.size(); },
                                       std::chrono::seconds(60)))
          << member->FrameCount();
      const auto got = member->Frames();
      ASSERT_EQ(got.size(), frames.size());
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].seq, i);
        EXPECT_EQ(got[i].timestamp, i);
        EXPECT_TRUE(got[i].bytes == frames[i]) << i;
      }
    }
    pipeline.Stop("A");
    pipeline.Stop("B");
  });
}

}  // namespace
