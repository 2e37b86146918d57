// The camera and microphone sink pipelines on a real session with the test
// receiver: the receiver's service sends with ByodStreamSender, the client's
// test service builds the pipelines as the BYOD client session does, and
// packets reach device sessions started through the in-memory message pipe.
#include <atomic>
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

size_t Count(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }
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
  const size_t createdBefore = Count(created);
  const size_t nodesBefore = Count(c.nodes);
  ASSERT_NO_FATAL_FAILURE(Connect(c.words));
  EXPECT_TRUE(camera ? service_->cameraSetup_ : service_->micSetup_);
  EXPECT_EQ(Count(created), createdBefore + 1);
  EXPECT_EQ(Count(c.nodes), nodesBefore + 1);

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

}  // namespace
}  // namespace testing
}  // namespace client
}  // namespace byod
}  // namespace vexa
