#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <chrono>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fake_video_source.h"
#include "mirror_video/client/tcp_source_pipeline.h"
#include "receiver/mirror_video_data_end.h"
#include "receiver/receiver_fixture.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/protocol/i_service.h"
#include "vexa/protocol/vexa.h"

namespace {

using json = nlohmann::json;
using fakes::FakeVideoSource;
using testpeer::MirrorVideoDataEnd;
using vexa::video::IVideoSource;
using vexa::video::TcpSourcePipeline;

constexpr const char* kTcpCipher = "aes-128-ctr-pkcs7";

size_t TcpLogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// The client's test service: hands its sub-session context to a pipeline.
class TcpPipelineService : public vexa::v1::IService {
 public:
  std::string GetId() const override { return "mirror_video.t"; }
  std::string GetPartnerId() const override { return "mirror_video.s"; }
  std::vector<std::string> GetFeatures() const override { return {"nat"}; }
  json GetConfigInfo() const override { return nullptr; }
  std::string GetVersionName() const override { return "R.1.0.0-000000"; }
  std::string InitSession(const std::string&, const vexa::v1::Context& context) override {
    std::lock_guard<std::mutex> lock(mutex_);
    pipeline_ = std::make_shared<TcpSourcePipeline>();
    const json init = pipeline_->Init(context);
    return init.is_null() ? "{}" : init.dump();
  }
  bool SetupSession(const std::string&, const std::string& config) override {
    std::lock_guard<std::mutex> lock(mutex_);
    setup_ = pipeline_->Setup(json::parse(config));
    setup_done_ = true;
    return setup_;
  }
  void Disconnect(const std::string&) override {}
  void Shutdown() override {}

  bool SetupDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    return setup_done_;
  }
  bool SetupResult() {
    std::lock_guard<std::mutex> lock(mutex_);
    return setup_;
  }
  std::shared_ptr<TcpSourcePipeline> TakePipeline() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(pipeline_);
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<TcpSourcePipeline> pipeline_;
  bool setup_ = false;
  bool setup_done_ = false;
};

class TcpSourcePipelineTest : public testpeer::ReceiverFixture {
 protected:
  void TearDown() override {
    pipeline_.reset();
    vexa_.reset();
    ReceiverFixture::TearDown();
  }

  // Connects a facade with the pipeline service to a receiver with the data end.
  void Connect(std::optional<std::string> cipher = std::string(kTcpCipher)) {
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

  static IVideoSource::VideoData Frame(const std::vector<uint8_t>& bytes, uint64_t timestamp = 0) {
    IVideoSource::VideoData frame;
    frame.data = bytes.data();
    frame.size = bytes.size();
    frame.timestamp = timestamp;
    return frame;
  }

  // Offers the frame until taken.
  static bool DeliverTaken(FakeVideoSource& source, const std::vector<uint8_t>& bytes) {
    return testsupport::WaitFor([&] { return source.Deliver(Frame(bytes)); });
  }

  std::shared_ptr<TcpPipelineService> service_ = std::make_shared<TcpPipelineService>();
  std::shared_ptr<MirrorVideoDataEnd> data_end_ =
      std::make_shared<MirrorVideoDataEnd>("mirror_video.s", "mirror_video.t");
  std::unique_ptr<vexa::v1::Vexa> vexa_;
  std::shared_ptr<TcpSourcePipeline> pipeline_;
};

TEST_F(TcpSourcePipelineTest, HundredFramesArriveInOrderEncryptedBehindClearHeaders) {
  const size_t connects = TcpLogCount("Video connect to 127.0.0.1:");
  ASSERT_NO_FATAL_FAILURE(Connect());
  EXPECT_EQ(TcpLogCount("Video connect to 127.0.0.1:" + std::to_string(data_end_->DataPort())), connects + 1);

  std::mt19937 random(39);
  std::uniform_int_distribution<size_t> size(1024, 1024 * 1024);
  std::vector<std::vector<uint8_t>> frames(100);
  for (auto& f : frames) {
    f.resize(size(random));
    for (auto& b : f) b = static_cast<uint8_t>(random());
  }
  auto source = std::make_shared<FakeVideoSource>();
  size_t next = 0;  // source thread only
  source->SetProducer([&frames, &next](FakeVideoSource& s) {
    if (next == frames.size()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return;
    }
    if (s.Deliver(Frame(frames[next], 1000 + next))) ++next;
  });
  const size_t chains = TcpLogCount("Video pipeline: Head<-->Buffer feedback<-->Crypto<-->Video packet<-->"
                              "Sequence analyzer<-->Tail");
  pipeline_->SetSource(source);
  EXPECT_TRUE(pipeline_->Prepare().is_null());
  EXPECT_EQ(TcpLogCount("Video pipeline: Head<-->Buffer feedback<-->Crypto<-->Video packet<-->Sequence analyzer<-->Tail"),
            chains + 1);
  pipeline_->SetBufferCountThreshold(3);
  pipeline_->Start("s");
  ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->FrameCount() >= frames.size(); },
                                   std::chrono::seconds(60)));
  pipeline_->Stop("s");
  EXPECT_EQ(source->Calls(), (std::vector<std::string>{"Start", "Stop"}));
  EXPECT_FALSE(source->HasVideoCallback());
  EXPECT_FALSE(pipeline_->GetSource());

  const auto got = data_end_->Frames();
  ASSERT_EQ(got.size(), frames.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].seq, i);
    EXPECT_EQ(got[i].timestamp, 1000 + i);
    // AES-CTR with PKCS#7: the body grows to the next full block.
    EXPECT_EQ(got[i].wire_size, (frames[i].size() / 16 + 1) * 16);
    EXPECT_TRUE(got[i].bytes == frames[i]);
  }
}

TEST_F(TcpSourcePipelineTest, WithoutCipherTheChainHasNoCrypto) {
  ASSERT_NO_FATAL_FAILURE(Connect(std::string("")));
  const std::string plain = "Video pipeline: Head<-->Buffer feedback<-->Video packet<-->Sequence analyzer<-->Tail";
  const size_t before = TcpLogCount(plain);
  auto source = std::make_shared<FakeVideoSource>();
  pipeline_->SetSource(source);
  pipeline_->Prepare();
  EXPECT_EQ(TcpLogCount(plain), before + 1);
  pipeline_->Start("s");
  const std::string dump = ::testing::TempDir() + "mirror_video_dump_" + std::to_string(::getpid()) + ".264";
  std::remove(dump.c_str());
  data_end_->SetDumpPath(dump);
  const std::vector<uint8_t> bytes(3000, 7), more(500, 9);
  ASSERT_TRUE(DeliverTaken(*source, bytes));
  ASSERT_TRUE(DeliverTaken(*source, more));
  ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->FrameCount() == 2; }));
  EXPECT_EQ(data_end_->Frames()[0].wire_size, bytes.size());
  EXPECT_TRUE(data_end_->Frames()[0].bytes == bytes);
  std::ifstream in(dump, std::ios::binary);
  const std::vector<uint8_t> dumped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint8_t> expected = bytes;
  expected.insert(expected.end(), more.begin(), more.end());
  EXPECT_TRUE(dumped == expected) << dumped.size();
  std::remove(dump.c_str());
}

// The frame hook sees each frame with its bytes, even when the end keeps
// none, on the unpacking thread before the frame is counted; removed, it
// sees no more.
TEST_F(TcpSourcePipelineTest, FrameHookSeesEachFrameAsItIsUnpacked) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  struct Seen {
    std::vector<uint8_t> bytes;
    uint32_t seq = 0;
    uint64_t timestamp = 0;
    size_t wire_size = 0;
    size_t counted_before = 0;
    std::thread::id thread;
  };
  std::mutex mutex;
  std::vector<Seen> seen;
  data_end_->SetKeepBytes(false);
  data_end_->SetFrameHook([&](const MirrorVideoDataEnd::Frame& frame) {
    Seen s{frame.bytes, frame.seq, frame.timestamp, frame.wire_size, data_end_->FrameCount(),
           std::this_thread::get_id()};
    std::lock_guard<std::mutex> lock(mutex);
    seen.push_back(std::move(s));
  });
  auto source = std::make_shared<FakeVideoSource>();
  pipeline_->SetSource(source);
  pipeline_->Prepare();
  pipeline_->Start("s");
  const std::vector<std::vector<uint8_t>> frames = {std::vector<uint8_t>(3000, 7), std::vector<uint8_t>(500, 9)};
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_TRUE(testsupport::WaitFor([&] { return source->Deliver(Frame(frames[i], 50 + i)); }));
  }
  ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->FrameCount() == frames.size(); }));
  {
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(seen.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(seen[i].bytes == frames[i]);
      EXPECT_EQ(seen[i].seq, i);
      EXPECT_EQ(seen[i].timestamp, 50 + i);
      EXPECT_EQ(seen[i].wire_size, (frames[i].size() / 16 + 1) * 16);
      EXPECT_EQ(seen[i].counted_before, i);
      EXPECT_NE(seen[i].thread, std::this_thread::get_id());
    }
  }
  for (const auto& f : data_end_->Frames()) EXPECT_TRUE(f.bytes.empty());

  data_end_->SetFrameHook(nullptr);
  ASSERT_TRUE(DeliverTaken(*source, frames[0]));
  ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->FrameCount() == frames.size() + 1; }));
  pipeline_->Stop("s");
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(seen.size(), frames.size());
}

TEST_F(TcpSourcePipelineTest, BufferCountHoldsFramesBackAndNewCycleHasNewNode) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  auto source = std::make_shared<FakeVideoSource>();
  const std::vector<uint8_t> bytes(100, 1);
  pipeline_->SetSource(source);
  pipeline_->Prepare();
  pipeline_->SetBufferCountThreshold(3);
  pipeline_->Start("s");
  pipeline_->FeedbackServerBufferCount("s", 4);
  EXPECT_FALSE(source->Deliver(Frame(bytes)));
  pipeline_->FeedbackServerBufferCount("s", 3);
  ASSERT_TRUE(DeliverTaken(*source, bytes));
  ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->FrameCount() == 1; }));

  const size_t refused = TcpLogCount("buffer count threshold must be greater than to 0");
  pipeline_->SetBufferCountThreshold(0);
  EXPECT_EQ(TcpLogCount("buffer count threshold must be greater than to 0"), refused + 1);
  pipeline_->SetBufferCountThreshold(10);
  pipeline_->FeedbackServerBufferCount("s", 5);
  ASSERT_TRUE(DeliverTaken(*source, bytes));
  ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->FrameCount() == 2; }));

  const size_t stops = TcpLogCount("Stop tcp source pipeline");
  pipeline_->Stop("s");
  EXPECT_EQ(TcpLogCount("Stop tcp source pipeline"), stops + 1);
  pipeline_->FeedbackServerBufferCount("s", 100);  // no chain: nothing changes
  EXPECT_FALSE(source->Deliver(Frame(bytes)));      // callbacks removed

  // Second cycle: a new feedback node at threshold 3, on the same pipe.
  data_end_->RestartChain();
  pipeline_->SetSource(source);
  pipeline_->Prepare();
  pipeline_->Start("s");
  pipeline_->FeedbackServerBufferCount("s", 5);
  EXPECT_FALSE(source->Deliver(Frame(bytes)));
  pipeline_->FeedbackServerBufferCount("s", 3);
  ASSERT_TRUE(DeliverTaken(*source, bytes));
  ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->FrameCount() == 3; }));
  EXPECT_EQ(data_end_->Frames()[2].seq, 0u);  // a new packet node counts from 0
}

// A receiver that stops reading backs the sender's writes up: the pipeline
// refuses frames once the bytes its line has not taken reach the bound,
// instead of taking every frame the source offers, and takes them again
// once the line drains. Nothing is lost or reordered.
TEST_F(TcpSourcePipelineTest, FramesAreRefusedWhileTheLineLagsByTheUnsentBound) {
  ASSERT_NO_FATAL_FAILURE(Connect(std::string("")));
  data_end_->SetKeepBytes(false);
  auto source = std::make_shared<FakeVideoSource>();
  pipeline_->SetSource(source);
  pipeline_->Prepare();
  pipeline_->SetBufferCountThreshold(3);
  pipeline_->Start("s");
  const std::vector<uint8_t> bytes(2 * 1024 * 1024, 5);
  ASSERT_TRUE(DeliverTaken(*source, bytes));
  ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->FrameCount() == 1; }));

  data_end_->HoldLines();
  // Socket buffers take some frames; past them at most the bound waits in
  // the pipe. Without the bound the chain takes dozens of frames. (A frame
  // may still be taken after a refusal while the kernel takes more.)
  constexpr size_t kOffers = 40;
  size_t taken = 1;
  bool refused = false;
  for (size_t i = 0; i < kOffers && !refused; ++i) {
    if (source->Deliver(Frame(bytes))) {
      ++taken;
    } else {
      refused = true;
    }
  }
  EXPECT_TRUE(refused) << taken << " frames taken";

  data_end_->ReleaseLines();
  ASSERT_TRUE(testsupport::WaitFor([&] { return source->Deliver(Frame(bytes)); }, std::chrono::seconds(60)));
  ++taken;
  ASSERT_TRUE(testsupport::WaitFor([&] { return data_end_->FrameCount() >= taken; }, std::chrono::seconds(60)));
  pipeline_->Stop("s");
  const auto got = data_end_->Frames();
  ASSERT_EQ(got.size(), taken);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].seq, i);
    EXPECT_EQ(got[i].wire_size, bytes.size());
  }
}

TEST_F(TcpSourcePipelineTest, LateCallbacksAreRefusedAndDestructionReturns) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  auto source = std::make_shared<FakeVideoSource>();
  std::atomic<int> taken{0};
  const std::vector<uint8_t> bytes(2048, 3);
  source->SetProducer([&](FakeVideoSource& s) {
    if (s.Deliver(Frame(bytes))) ++taken;
  });
  pipeline_->SetSource(source);
  pipeline_->Prepare();
  pipeline_->Start("s");
  ASSERT_TRUE(testsupport::WaitFor([&] { return taken > 0; }));
  const size_t exits = TcpLogCount("thread exit");
  pipeline_.reset();  // the source still calls back
  const auto lines = testsupport::GrepOwnLog("thread exit");
  ASSERT_EQ(lines.size(), exits + 1);
  EXPECT_NE(lines.back().find("TcpSourcePipeline"), std::string::npos) << lines.back();
  source->Stop();
  EXPECT_FALSE(source->Deliver(Frame(bytes)));
}

// Init and Setup over contexts of both connect policies.
TEST_F(TcpSourcePipelineTest, ListensOnlyWithPolicyOneAndNat) {
  struct ListenEnd : testpeer::ReceiverService {
    explicit ListenEnd(std::vector<std::string> features) : features(std::move(features)) {}
    std::string GetId() const override { return "mirror_video.s"; }
    std::string GetPartnerId() const override { return "mirror_video.t"; }
    std::vector<std::string> GetFeatures() const override { return features; }
    std::string Launch(const std::string&, const vexa::v1::Context& context, const std::string&) override {
      pipeline = std::make_shared<TcpSourcePipeline>();
      init = pipeline->Init(context);
      policy = static_cast<int>(context.GetConnectPolicy());
      setup = pipeline->Setup(json::object());
      return init.is_null() ? "{}" : init.dump();
    }
    void Stop(const std::string&) override {}
    std::vector<std::string> features;
    std::shared_ptr<TcpSourcePipeline> pipeline;
    json init;
    int policy = -1;
    bool setup = false;
  };
  struct Case {
    std::vector<std::string> features;
    bool listens;
  };
  for (const Case& c : {Case{{"nat"}, true}, Case{{}, false}}) {
    SCOPED_TRACE(c.listens);
    auto end = std::make_shared<ListenEnd>(c.features);
    testpeer::ReceiverConfig config;
    config.crypto_method = kTcpCipher;
    config.services.push_back(end);
    StartReceiver(std::move(config));
    auto service = std::make_shared<TcpPipelineService>();
    auto vexa = std::make_unique<vexa::v1::Vexa>("client-uuid");
    vexa->AddService(service);
    const size_t listens = TcpLogCount("Video listen at");
    const size_t connects = TcpLogCount("Video connect to 127.0.0.1:");
    ASSERT_TRUE(vexa->Connect("127.0.0.1", receiver_->Port(), [](const std::string&, std::error_code) {}));
    ASSERT_TRUE(testsupport::WaitFor([&] { return service->SetupDone(); }));
    EXPECT_EQ(end->policy, 1);
    if (c.listens) {
      ASSERT_TRUE(end->init.contains("dataPort"));
      const auto port = end->init["dataPort"].get<uint16_t>();
      EXPECT_EQ(TcpLogCount("Video listen at " + std::to_string(port)), listens + 1);
      EXPECT_TRUE(end->setup);  // keeps the listening pipe
      EXPECT_TRUE(service->SetupResult());  // the client connected to it
      const auto lines = testsupport::GrepOwnLog("Video connect to 127.0.0.1:");
      ASSERT_EQ(lines.size(), connects + 1);
      EXPECT_NE(lines.back().find("127.0.0.1:" + std::to_string(port)), std::string::npos) << lines.back();
    } else {
      EXPECT_TRUE(end->init.is_null());
      EXPECT_FALSE(end->setup);  // no pipe at all
      EXPECT_EQ(TcpLogCount("Video listen at"), listens);
    }
    auto pipeline = service->TakePipeline();
    pipeline.reset();
    vexa.reset();
    end->pipeline.reset();
    StopReceiver();
  }
}

TEST(TcpSourcePipelineAlone, PolicyZeroAndBadDataPort) {
  const size_t created = TcpLogCount("Create TCP source pipeline");
  TcpSourcePipeline pipeline;
  EXPECT_EQ(TcpLogCount("Create TCP source pipeline"), created + 1);
  EXPECT_TRUE(pipeline.Init(vexa::v1::Context()).is_null());
  for (const json& answer : {json::object(), json{{"dataPort", -1}}, json{{"dataPort", 70000}},
                             json{{"dataPort", "80"}}, json{{"dataPort", 1.5}}}) {
    SCOPED_TRACE(answer.dump());
    EXPECT_FALSE(pipeline.Setup(answer));
  }
  // Without a pipe no chain is built and frames are refused.
  auto source = std::make_shared<FakeVideoSource>();
  pipeline.SetSource(source);
  const size_t chains = TcpLogCount("Video pipeline: ");
  EXPECT_TRUE(pipeline.Prepare().is_null());
  EXPECT_EQ(TcpLogCount("Video pipeline: "), chains);
  pipeline.Start("s");
  const std::vector<uint8_t> bytes(10, 1);
  IVideoSource::VideoData frame;
  frame.data = bytes.data();
  frame.size = bytes.size();
  EXPECT_FALSE(source->Deliver(frame));
  pipeline.FeedbackServerBufferCount("s", 1);
  pipeline.Stop("s");
}

}  // namespace
