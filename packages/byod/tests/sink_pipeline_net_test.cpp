// The camera and microphone sink pipelines on a real session with the test
// receiver: the receiver's service sends with ByodStreamSender, the client's
// test service builds the pipelines as the BYOD client session does, and
// packets reach device sessions started through the in-memory message pipe.
#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "byod/client/camera/camera_session_impl.h"
#include "byod/client/camera/camera_session_internal.h"
#include "byod/client/camera/tcp_camera_sink_pipeline.h"
#include "byod/client/camera/udc_camera_sink_pipeline.h"
#include "byod/client/common/device_session_manager.h"
#include "byod/client/mic/mic_session_impl.h"
#include "byod/client/mic/mic_session_internal.h"
#include "byod/client/mic/tcp_mic_sink_pipeline.h"
#include "byod/client/mic/udc_mic_sink_pipeline.h"
#include "receiver/byod_stream_sender.h"
#include "receiver/receiver_fixture.h"
#include "session_fixture.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/i_service.h"
#include "vexa/protocol/vexa.h"

namespace vexa {
namespace byod {
namespace client {
namespace testing {
namespace {

using json = nlohmann::json;
using Bytes = std::vector<uint8_t>;
using Stream = testpeer::ByodStreamSender::Stream;
using testsupport::WaitFor;

size_t SinkLogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }
std::vector<std::string> Lines(const std::string& text) { return testsupport::GrepOwnLog(text); }

// The client's test service: the pipelines made in InitSession, the offset
// and Setup given in SetupSession, as the BYOD client session does.
class SinkService : public vexa::v1::IService {
 public:
  std::string GetId() const override { return "byod.client"; }
  std::string GetPartnerId() const override { return "byod.server"; }
  std::vector<std::string> GetFeatures() const override { return {"crypto", "mic", "stream_split", "udc"}; }
  json GetConfigInfo() const override { return nullptr; }
  std::string GetVersionName() const override { return "R.1.0.0-000000"; }
  std::string InitSession(const std::string&, const vexa::v1::Context& context) override {
    std::lock_guard<std::mutex> lock(mutex_);
    context_ = context;
    if (context.CheckFeature("udc")) {
      camera_ = std::make_shared<UdcCameraSinkPipeline>(manager_);
      mic_ = std::make_shared<UdcMicSinkPipeline>(manager_);
    } else {
      camera_ = std::make_shared<TcpCameraSinkPipeline>(manager_);
      mic_ = std::make_shared<TcpMicSinkPipeline>(manager_);
    }
    json init = json::object();
    init.update(camera_->Init(context));
    init.update(mic_->Init(context));
    return init.dump();
  }
  bool SetupSession(const std::string&, const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const json setup = json::parse(text);
    if (offset_) {
      camera_->SetTimeoffset(offset_);
      mic_->SetTimeoffset(offset_);
    }
    cameraSetup_ = camera_->Setup(setup);
    micSetup_ = mic_->Setup(setup);
    setupDone_ = true;
    return cameraSetup_ || micSetup_;
  }
  // The pipes belong to the session's executor: released on Core.
  void Disconnect(const std::string&) override { Release(); }
  void Shutdown() override { Release(); }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    camera_.reset();
    mic_.reset();
  }

  void SetOffset(int32_t offset) { offset_ = std::make_shared<std::atomic<int32_t>>(offset); }
  bool SetupDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    return setupDone_;
  }

  std::shared_ptr<DeviceSessionManager> manager_ = std::make_shared<DeviceSessionManager>();
  std::mutex mutex_;
  vexa::v1::Context context_;
  std::shared_ptr<ICameraSinkPipeline> camera_;
  std::shared_ptr<IMicSinkPipeline> mic_;
  std::shared_ptr<std::atomic<int32_t>> offset_;
  bool cameraSetup_ = false;
  bool micSetup_ = false;
  bool setupDone_ = false;
};

// The receiver's end: offers the words, opens the sender's pipes at launch.
class SenderService : public testpeer::ReceiverService {
 public:
  explicit SenderService(std::vector<std::string> words) : words_(std::move(words)) {}
  std::string GetId() const override { return "byod.server"; }
  std::string GetPartnerId() const override { return "byod.client"; }
  std::vector<std::string> GetFeatures() const override { return words_; }
  std::string Launch(const std::string&, const vexa::v1::Context& context, const std::string&) override {
    return sender.Open(context, context.CheckFeature("udc")).dump();
  }
  void Stop(const std::string&) override { sender.Close(); }

  testpeer::ByodStreamSender sender;

 private:
  std::vector<std::string> words_;
};

struct Received {
  Bytes bytes;
  uint64_t timestamp;
};

class CameraRecorder : public ICameraSession::IListener {
 public:
  void OnStarted() override {}
  void OnStopped() override {}
  void OnError(ErrorCode) override {}
  bool OnData(std::shared_ptr<std::vector<uint8_t>> data, uint64_t timestamp) override {
    std::lock_guard<std::mutex> lock(mutex_);
    got_.push_back({*data, timestamp});
    return true;
  }
  std::vector<Received> Got() {
    std::lock_guard<std::mutex> lock(mutex_);
    return got_;
  }
  size_t Size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return got_.size();
  }

 private:
  std::mutex mutex_;
  std::vector<Received> got_;
};

class MicRecorder : public IMicSession::IListener {
 public:
  void OnStarted(const PcmFormat&, AudioCodec) override {}
  void OnStopped() override {}
  void OnError(ErrorCode) override {}
  void OnData(std::shared_ptr<std::vector<uint8_t>> data, uint64_t timestamp) override {
    std::lock_guard<std::mutex> lock(mutex_);
    got_.push_back({*data, timestamp});
  }
  std::vector<Received> Got() {
    std::lock_guard<std::mutex> lock(mutex_);
    return got_;
  }
  size_t Size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return got_.size();
  }

 private:
  std::mutex mutex_;
  std::vector<Received> got_;
};

constexpr uint16_t kSeq = 3;

class SinkPipelineTest : public testpeer::ReceiverFixture {
 protected:
  void TearDown() override {
    if (vexa_) {
      auto executor = vexa_->GetExecutor();
      executor->Exec("drop sessions", [this] {
        cameras_.clear();
        mics_.clear();
        for (auto& s : service_->manager_->GetAllSessions()) service_->manager_->RemoveSession(s->Id());
        service_->Release();
      });
    }
    vexa_.reset();
    ReceiverFixture::TearDown();
  }

  void Connect(std::vector<std::string> words, bool relay = false) {
    sender_service_ = std::make_shared<SenderService>(std::move(words));
    testpeer::ReceiverConfig config;
    config.crypto_method = std::string("aes-128-ctr-pkcs7");
    config.udp_relay = relay;
    config.services.push_back(sender_service_);
    StartReceiver(std::move(config));
    vexa_ = std::make_unique<vexa::v1::Vexa>("client-uuid");
    vexa_->AddService(service_);
    std::atomic<bool> connected{false};
    ASSERT_TRUE(vexa_->Connect("127.0.0.1", receiver_->Port(),
                               [&connected](const std::string&, std::error_code ec) { connected = !ec; }));
    ASSERT_TRUE(WaitFor([&] { return service_->SetupDone(); }));
    ASSERT_TRUE(WaitFor([&] { return connected.load(); }));
  }

  vexa::v1::Executor& Core() { return *vexa_->GetExecutor(); }

  // A started camera session for the device, registered with the manager.
  std::shared_ptr<CameraRecorder> StartCamera(DeviceId id) {
    auto pipe = std::make_shared<MemoryPipe>(Core(), 100 + static_cast<uint32_t>(id));
    auto listener = std::make_shared<CameraRecorder>();
    std::shared_ptr<CameraSessionImpl> handle;
    Core().Exec("camera", [&] {
      auto s = std::make_shared<CameraSessionInternal>(
          DeviceInfo{id, DeviceType::kCamera, "cam", false, false},
          std::vector<CameraCapability>{{{1280, 720}, 30, "h264", PixelFormat::kNV12}},
          [](const json&) {}, pipe);
      service_->manager_->AddSession(s);
      handle = std::make_shared<CameraSessionImpl>(s);
      handle->SetListener(listener);
      s->Start();
    });
    pipe->Deliver(MessageId::kResponseStart, {{"resultType", 0}, {"deviceSessionSeq", kSeq}});
    std::lock_guard<std::mutex> lock(mutex_);
    cameras_.push_back({handle, pipe});
    return listener;
  }

  std::shared_ptr<MicRecorder> StartMic(DeviceId id) {
    auto pipe = std::make_shared<MemoryPipe>(Core(), 100 + static_cast<uint32_t>(id));
    auto listener = std::make_shared<MicRecorder>();
    std::shared_ptr<MicSessionImpl> handle;
    Core().Exec("mic", [&] {
      auto s = std::make_shared<MicSessionInternal>(DeviceInfo{id, DeviceType::kMic, "mic", false, false},
                                                    std::vector<AudioCodec>{AudioCodec::kOpus, AudioCodec::kPcm},
                                                    [](const json&) {}, pipe);
      service_->manager_->AddSession(s);
      handle = std::make_shared<MicSessionImpl>(s);
      handle->SetListener(listener);
      handle->Start(AudioCodec::kOpus);
    });
    pipe->Deliver(MessageId::kResponseStart,
                  {{"resultType", 0},
                   {"deviceSessionSeq", kSeq},
                   {"codec", 0},
                   {"pcmFormat", {{"sampleRate", 48000}, {"channels", 2}, {"samplesPerPacket", 960}, {"bitDepth", 16}}}});
    std::lock_guard<std::mutex> lock(mutex_);
    mics_.push_back({handle, pipe});
    return listener;
  }

  testpeer::ByodStreamSender& Sender() { return sender_service_->sender; }

  static std::vector<Bytes> RandomFrames(size_t n, size_t smallest, size_t largest, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> size(smallest, largest);
    std::vector<Bytes> frames(n);
    for (auto& f : frames) {
      f.resize(size(random));
      for (auto& b : f) b = static_cast<uint8_t>(random());
    }
    frames.front().resize(smallest);
    frames.back().resize(largest);
    return frames;
  }

  std::shared_ptr<SinkService> service_ = std::make_shared<SinkService>();
  std::shared_ptr<SenderService> sender_service_;
  std::unique_ptr<vexa::v1::Vexa> vexa_;
  std::mutex mutex_;
  std::vector<std::pair<std::shared_ptr<CameraSessionImpl>, std::shared_ptr<MemoryPipe>>> cameras_;
  std::vector<std::pair<std::shared_ptr<MicSessionImpl>, std::shared_ptr<MemoryPipe>>> mics_;
};

// --- TCP pipelines, byte for byte, over the words' chains ---

struct TcpCase {
  const char* name;
  std::vector<std::string> words;
  Stream stream;
  const char* nodes;
};

void PrintTo(const TcpCase& c, std::ostream* os) { *os << c.name; }

class TcpPipeline : public SinkPipelineTest, public ::testing::WithParamInterface<TcpCase> {};

TEST_P(TcpPipeline, FramesArriveWholeAndInOrder) {
  const TcpCase& c = GetParam();
  const bool camera = c.stream == Stream::kCamera;
  const std::string created = camera ? "create tcp camera sink pipeline succeed, pipe id:" : "create mic sink pipeline succeed, pipe id:";
  const size_t createdBefore = SinkLogCount(created);
  const size_t nodesBefore = SinkLogCount(c.nodes);
  ASSERT_NO_FATAL_FAILURE(Connect(c.words));
  EXPECT_TRUE(camera ? service_->cameraSetup_ : service_->micSetup_);
  EXPECT_EQ(SinkLogCount(created), createdBefore + 1);
  EXPECT_EQ(SinkLogCount(c.nodes), nodesBefore + 1);

  std::shared_ptr<CameraRecorder> cam;
  std::shared_ptr<MicRecorder> mic;
  if (camera) {
    cam = StartCamera(7);
  } else {
    mic = StartMic(9);
  }
  const auto frames = RandomFrames(100, 1, 200 * 1024, 57);
  Sender().SetChunks(c.stream, {1, 7, 64 * 1024});
  for (size_t i = 0; i < frames.size(); ++i) {
    Sender().SendPacket(c.stream, frames[i], kSeq, camera ? 1 : 2, camera ? 7 : 9, 1000 + i);
  }
  auto size = [&] { return camera ? cam->Size() : mic->Size(); };
  ASSERT_TRUE(WaitFor([&] { return size() == frames.size(); }, std::chrono::seconds(60))) << size();
  const auto got = camera ? cam->Got() : mic->Got();
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].timestamp, 1000 + i);
    EXPECT_TRUE(got[i].bytes == frames[i]) << got[i].bytes.size() << " vs " << frames[i].size();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Words, TcpPipeline,
    ::testing::Values(
        TcpCase{"CameraBoth", {"crypto", "mic", "stream_split"}, Stream::kCamera,
                "camera pipe nodes: Head<-->ByodCameraSinkPacket<-->Crypto<-->Stream split<-->Tail"},
        TcpCase{"CameraSplitOnly", {"mic", "stream_split"}, Stream::kCamera,
                "camera pipe nodes: Head<-->ByodCameraSinkPacket<-->Stream split<-->Tail"},
        TcpCase{"CameraNeither", {"mic"}, Stream::kCamera, "camera pipe nodes: Head<-->ByodCameraSinkPacket<-->Tail"},
        TcpCase{"MicBoth", {"crypto", "mic", "stream_split"}, Stream::kMic,
                "mic sink pipeline nodes: Head<-->ByodMicSinkPacket<-->Crypto<-->Stream split<-->Tail"},
        TcpCase{"MicSplitOnly", {"mic", "stream_split"}, Stream::kMic,
                "mic sink pipeline nodes: Head<-->ByodMicSinkPacket<-->Stream split<-->Tail"},
        TcpCase{"MicNeither", {"mic"}, Stream::kMic, "mic sink pipeline nodes: Head<-->ByodMicSinkPacket<-->Tail"}),
    [](const auto& info) { return std::string(info.param.name); });


// --- Routing and time ---

Bytes Tagged(uint8_t tag, size_t n) { return Bytes(n, tag); }

class Routing : public SinkPipelineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Routing, PacketsReachTheirOwnSessionsWithTheOffsetApplied) {
  const bool offset = GetParam();
  if (offset) service_->SetOffset(250);
  ASSERT_NO_FATAL_FAILURE(Connect({"crypto", "mic", "stream_split"}));
  auto cam7 = StartCamera(7);
  auto cam8 = StartCamera(8);
  auto mic9 = StartMic(9);
  const size_t cameraLatency = SinkLogCount("camera latency:");
  const size_t micLatency = SinkLogCount("mic latency:");
  const size_t invalid = SinkLogCount("invalid mic packet");
  for (uint8_t i = 0; i < 10; ++i) {
    const DeviceId id = i % 2 == 0 ? 7 : 8;
    Sender().SendPacket(Stream::kCamera, Tagged(i, 10 + i), kSeq, 1, id, 10250 + i);
  }
  // The microphone's id and an unknown id on the camera pipe, an unknown id on the microphone's.
  Sender().SendPacket(Stream::kCamera, Tagged(100, 5), kSeq, 2, 9, 10250);
  Sender().SendPacket(Stream::kCamera, Tagged(101, 5), kSeq, 1, 42, 10250);
  Sender().SendPacket(Stream::kMic, Tagged(102, 5), kSeq, 2, 42, 10250);
  Sender().SendPacket(Stream::kMic, Tagged(103, 5), kSeq, 2, 9, 10250);
  Sender().SendPacket(Stream::kCamera, Tagged(104, 5), kSeq, 1, 7, 10260);
  ASSERT_TRUE(WaitFor([&] { return cam7->Size() == 6 && cam8->Size() == 5 && mic9->Size() == 1; }));

  const uint64_t shift = offset ? 250 : 0;
  const auto seven = cam7->Got();
  const auto eight = cam8->Got();
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(seven[k].bytes, Tagged(static_cast<uint8_t>(2 * k), 10 + 2 * k));
    EXPECT_EQ(seven[k].timestamp, 10250 + 2 * k - shift);
    EXPECT_EQ(eight[k].bytes, Tagged(static_cast<uint8_t>(2 * k + 1), 11 + 2 * k));
    EXPECT_EQ(eight[k].timestamp, 10251 + 2 * k - shift);
  }
  EXPECT_EQ(seven[5].bytes, Tagged(104, 5));
  EXPECT_EQ(mic9->Got()[0].bytes, Tagged(103, 5));
  EXPECT_EQ(mic9->Got()[0].timestamp, 10250 - shift);
  // Packets without a session go silently on the TCP pipes.
  EXPECT_EQ(SinkLogCount("invalid mic packet"), invalid);

  const auto cameraLines = Lines("camera latency:");
  const auto micLines = Lines("mic latency:");
  if (!offset) {
    EXPECT_EQ(cameraLines.size(), cameraLatency);
    EXPECT_EQ(micLines.size(), micLatency);
    return;
  }
  ASSERT_EQ(cameraLines.size(), cameraLatency + 13);  // every camera packet, found or not
  ASSERT_EQ(micLines.size(), micLatency + 2);
  size_t cameraInfo = 0;
  for (size_t i = cameraLatency; i < cameraLines.size(); ++i) {
    cameraInfo += cameraLines[i].find("[I]") != std::string::npos;
    if (i > cameraLatency) { EXPECT_NE(cameraLines[i].find("[T]"), std::string::npos) << cameraLines[i]; }
  }
  EXPECT_EQ(cameraInfo, 1u);
  EXPECT_NE(micLines[micLatency].find("[I]"), std::string::npos) << micLines[micLatency];
  EXPECT_NE(micLines[micLatency + 1].find("[T]"), std::string::npos) << micLines[micLatency + 1];
}

INSTANTIATE_TEST_SUITE_P(Offset, Routing, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "With" : "Without"; });

// --- Unified data channel ---

TEST_F(SinkPipelineTest, UdcCameraFramesTakeTheUdpLineAndSurviveASilence) {
  const std::string chain =
      "camera sink pipeline nodes: Head<-->ByodCameraSinkPacket<-->Crypto<-->Sequence analyzer<-->Sequence<-->"
      "Stream split<-->KCP<-->Tail";
  const size_t chains = SinkLogCount(chain);
  const size_t created = SinkLogCount("create udc camera sink pipeline, pipe id:");
  ASSERT_NO_FATAL_FAILURE(Connect({"crypto", "mic", "stream_split", "udc"}, true));
  EXPECT_EQ(SinkLogCount(chain), chains + 1);
  EXPECT_EQ(SinkLogCount("create udc camera sink pipeline, pipe id:" + std::to_string(Sender().Pid(Stream::kCamera))),
            created + 1);
  auto cam = StartCamera(7);
  const auto frames = RandomFrames(300, 1, 20 * 1024, 132);
  Sender().SetChunks(Stream::kCamera, {1, 7, 64 * 1024});
  auto send = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) Sender().SendPacket(Stream::kCamera, frames[i], kSeq, 1, 7, 5000 + i);
  };
  send(0, 150);
  ASSERT_TRUE(WaitFor([&] { return cam->Size() == 150; }, std::chrono::seconds(30))) << cam->Size();
  receiver_->SetUdpSilent(0, true);
  send(150, 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(cam->Size(), 150u) << "frames went another way than the UDP line";
  receiver_->SetUdpSilent(0, false);
  send(200, 300);
  ASSERT_TRUE(WaitFor([&] { return cam->Size() == 300; }, std::chrono::seconds(60))) << cam->Size();
  const auto got = cam->Got();
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].timestamp, 5000 + i);
    EXPECT_TRUE(got[i].bytes == frames[i]);
  }
}

TEST_F(SinkPipelineTest, UdcMicPacketsArriveAndBadOnesAreReported) {
  const std::string chain =
      "mic sink pipeline nodes: Head<-->ByodMicSinkPacket<-->Crypto<-->Sequence analyzer<-->Sequence<-->"
      "TruncatePacket<-->FEC<-->Lossrate evaluator<-->FEC sequence<-->Tail";
  const size_t chains = SinkLogCount(chain);
  ASSERT_NO_FATAL_FAILURE(Connect({"crypto", "mic", "stream_split", "udc"}, true));
  EXPECT_EQ(SinkLogCount(chain), chains + 1);
  EXPECT_EQ(SinkLogCount("create udc mic sink pipeline succeed, pipe id:" + std::to_string(Sender().Pid(Stream::kMic))), 1u);
  auto mic = StartMic(9);
  const auto packets = RandomFrames(200, 40, 400, 122);
  // Nothing here resends a datagram: a window that must arrive before the
  // next goes keeps the relay's and the line's receive buffers from
  // overflowing while a busy machine leaves their threads unscheduled.
  constexpr size_t kWindow = 20;
  for (size_t from = 0; from < packets.size(); from += kWindow) {
    const size_t to = std::min(from + kWindow, packets.size());
    for (size_t i = from; i < to; ++i) Sender().SendPacket(Stream::kMic, packets[i], kSeq, 2, 9, 700 + i);
    ASSERT_TRUE(WaitFor([&] { return mic->Size() == to; }, std::chrono::seconds(30))) << mic->Size() << " of " << to;
  }
  const auto got = mic->Got();
  for (size_t i = 0; i < packets.size(); ++i) {
    EXPECT_TRUE(got[i].bytes == packets[i]) << i;
    EXPECT_EQ(got[i].timestamp, 700 + i);
  }
  // A camera header, then a microphone without a session, then a good one.
  const size_t invalid = SinkLogCount("invalid mic packet");
  Sender().SendPacket(Stream::kMic, Tagged(1, 50), kSeq, 1, 9, 1);
  Sender().SendPacket(Stream::kMic, Tagged(2, 50), kSeq, 2, 42, 1);
  Sender().SendPacket(Stream::kMic, Tagged(3, 50), kSeq, 2, 9, 1);
  ASSERT_TRUE(WaitFor([&] { return mic->Size() == packets.size() + 1; }));
  EXPECT_EQ(mic->Got().back().bytes, Tagged(3, 50));
  EXPECT_EQ(SinkLogCount("invalid mic packet"), invalid + 2);
}

TEST_F(SinkPipelineTest, UdcMicRecoversEveryTenthDatagramLostOnceFecHasAdapted) {
  ASSERT_NO_FATAL_FAILURE(Connect({"crypto", "mic", "stream_split", "udc"}, true));
  auto mic = StartMic(9);
  const size_t lost = SinkLogCount("ByodMic: [");
  receiver_->SetUdpDropEvery(0, 10);
  // 3 s to adapt, then 2 s that must come through whole; one packet per 20 ms.
  const size_t adapt = 150;
  const size_t total = 250;
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < total; ++i) {
    Bytes payload = RandomFrames(1, 40, 400, static_cast<unsigned>(i))[0];
    payload[0] = static_cast<uint8_t>(i);
    payload[1] = static_cast<uint8_t>(i >> 8);
    Sender().SendPacket(Stream::kMic, payload, kSeq, 2, 9, i);
    std::this_thread::sleep_until(start + std::chrono::milliseconds(20 * (i + 1)));
  }
  // The last group is closed by later packets: keep the stream going a little.
  for (size_t i = total; i < total + 10; ++i) {
    Sender().SendPacket(Stream::kMic, Bytes(40, 0xEE), kSeq, 2, 9, i);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& r : mic->Got())
      if (r.timestamp == total - 1) return true;
    return false;
  }));
  std::map<uint64_t, Bytes> byStamp;
  for (const auto& r : mic->Got()) byStamp[r.timestamp] = r.bytes;
  for (size_t i = adapt; i < total; ++i) {
    SCOPED_TRACE(i);
    auto it = byStamp.find(i);
    ASSERT_NE(it, byStamp.end());
    Bytes expected = RandomFrames(1, 40, 400, static_cast<unsigned>(i))[0];
    expected[0] = static_cast<uint8_t>(i);
    expected[1] = static_cast<uint8_t>(i >> 8);
    EXPECT_TRUE(it->second == expected) << it->second.size() << " vs " << expected.size();
  }
  EXPECT_GT(SinkLogCount("ByodMic: ["), lost);
}

// --- Set-up ---

struct PipelineUnderTest {
  std::string name;
  std::function<nlohmann::json(const vexa::v1::Context&)> init;
  std::function<bool(const json&)> setup;
  json good;
  std::string failure;
};

std::vector<PipelineUnderTest> AllPipelines(const std::shared_ptr<DeviceSessionManager>& manager) {
  std::vector<PipelineUnderTest> out;
  auto add = [&](std::string name, auto pipeline, json good, std::string failure) {
    out.push_back({std::move(name), [pipeline](const vexa::v1::Context& c) { return pipeline->Init(c); },
                   [pipeline](const json& j) { return pipeline->Setup(j); }, std::move(good), std::move(failure)});
  };
  add("tcp camera", std::make_shared<TcpCameraSinkPipeline>(manager), json{{"dataPort", 9000}},
      "create tcp camera sink pipeline failed!");
  add("udc camera", std::make_shared<UdcCameraSinkPipeline>(manager), json{{"dataPid", 9}},
      "create udc camera sink pipeline failed!");
  add("tcp mic", std::make_shared<TcpMicSinkPipeline>(manager), json{{"micDataPort", 9000}},
      "create mic sink pipeline failed!");
  add("udc mic", std::make_shared<UdcMicSinkPipeline>(manager), json{{"micDataPid", 9}},
      "create udc mic sink pipeline failed!");
  return out;
}

TEST_F(SinkPipelineTest, SetupRefusesBadTextsAndTheContextOfAClosedSession) {
  ASSERT_NO_FATAL_FAILURE(Connect({"crypto", "mic", "stream_split"}));
  auto cam = StartCamera(7);
  // After Close no packet arrives.
  Sender().SendPacket(Stream::kCamera, Tagged(1, 9), kSeq, 1, 7, 1);
  ASSERT_TRUE(WaitFor([&] { return cam->Size() == 1; }));
  Core().Exec("close", [this] { service_->camera_->Close(); });
  Sender().SendPacket(Stream::kCamera, Tagged(2, 9), kSeq, 1, 7, 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(cam->Size(), 1u);

  const vexa::v1::Context context = service_->context_;
  auto pipelines = AllPipelines(service_->manager_);
  for (auto& p : pipelines) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.init(context), json::object());
    const size_t lines = SinkLogCount("sink pipeline");
    for (const json& bad : {json::object(), json{{"other", 1}}, json::array({p.good}), json("text"), json()}) {
      EXPECT_FALSE(Core().Exec("setup", [&] { return p.setup(bad); })) << bad.dump();
    }
    EXPECT_EQ(SinkLogCount("sink pipeline"), lines);
  }
  vexa_->CloseSession("receiver-uuid");
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard<std::mutex> lock(service_->mutex_);
    return !service_->camera_;
  }));
  for (auto& p : pipelines) {
    SCOPED_TRACE(p.name);
    const size_t failures = SinkLogCount(p.failure);
    EXPECT_FALSE(Core().Exec("setup", [&] { return p.setup(p.good); }));
    EXPECT_EQ(SinkLogCount(p.failure), failures + 1);
  }
}

TEST_F(SinkPipelineTest, MicPipelinesNeedTheWordMic) {
  ASSERT_NO_FATAL_FAILURE(Connect({"crypto", "stream_split"}));
  EXPECT_TRUE(service_->cameraSetup_);
  EXPECT_FALSE(service_->micSetup_);
  const vexa::v1::Context context = service_->context_;
  auto pipelines = AllPipelines(service_->manager_);
  const size_t lines = SinkLogCount("Create TcpLine:");
  const size_t basePipes = SinkLogCount("Create base pipe, pid = 9,");
  for (size_t i = 2; i < pipelines.size(); ++i) {
    SCOPED_TRACE(pipelines[i].name);
    pipelines[i].init(context);
    EXPECT_FALSE(Core().Exec("setup", [&] { return pipelines[i].setup(pipelines[i].good); }));
  }
  EXPECT_EQ(SinkLogCount("Create TcpLine:"), lines);
  EXPECT_EQ(SinkLogCount("Create base pipe, pid = 9,"), basePipes);
}

}  // namespace
}  // namespace testing
}  // namespace client
}  // namespace byod
}  // namespace vexa
