#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "byod/client/camera/camera_session_internal.h"
#include "byod/client/mic/mic_session_impl.h"
#include "byod/client/mic/mic_session_internal.h"
#include "session_fixture.h"
#include "testsupport/child_process.h"
#include "tracyplus/profiler.h"

namespace vexa {
namespace byod {
namespace client {
namespace testing {
namespace {

using nlohmann::json;
using testsupport::WaitFor;

class MicListener : public IMicSession::IListener {
 public:
  explicit MicListener(vexa::v1::Executor& executor) : executor_(executor) {}
  void OnStarted(const PcmFormat& format, AudioCodec codec) override {
    Add("started " + std::to_string(format.sampleRate) + "/" + std::to_string(format.channels) + "/" +
        std::to_string(format.samplesPerPacket) + "/" + std::to_string(format.bitDepth) + " codec " +
        std::to_string(static_cast<int>(codec)));
  }
  void OnStopped() override { Add("stopped"); }
  void OnError(ErrorCode code) override { Add("error " + std::to_string(static_cast<int>(code))); }
  void OnData(std::shared_ptr<std::vector<uint8_t>> data, uint64_t timestamp) override {
    std::lock_guard<std::mutex> lock(mutex_);
    packets.push_back({data->data(), timestamp});
    dataOnCore = dataOnCore && vexa::v1::Executor::Current() == &executor_;
  }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }

  std::mutex mutex_;
  std::vector<std::pair<const uint8_t*, uint64_t>> packets;
  bool dataOnCore = true;

 private:
  void Add(std::string e) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(e));
  }
  vexa::v1::Executor& executor_;
  std::vector<std::string> events_;
};

class Mic : public SessionFixture {
 protected:
  std::shared_ptr<MicSessionInternal> Make(DeviceId id = 9) {
    return OnCore([this, id] {
      return std::make_shared<MicSessionInternal>(DeviceInfo{id, DeviceType::kMic, "mic", false, false},
                                                  std::vector<AudioCodec>{AudioCodec::kOpus, AudioCodec::kPcm},
                                                  Recorder(), pipe_, Timings());
    });
  }
  void Drop(std::shared_ptr<MicSessionInternal>& s) {
    OnCore([&] { s.reset(); });
  }
  const uint8_t* Feed(MicSessionInternal& s, uint16_t seq, uint64_t timestamp) {
    std::vector<uint8_t> bytes(40, 1);
    const uint8_t* address = bytes.data();
    OnCore([&] { s.OnRecvData(std::move(bytes), seq, timestamp); });
    return address;
  }
  const json kFormat = {{"sampleRate", 48000}, {"channels", 2}, {"samplesPerPacket", 960}, {"bitDepth", 16}};
};

TEST_F(Mic, StartRequestsTheCodecAndTheReplyGivesTheFormat) {
  auto s = Make();
  auto listener = std::make_shared<MicListener>(executor_);
  MicSessionImpl handle(s);
  handle.SetListener(listener);
  handle.Start(AudioCodec::kOpus);
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_EQ(Requests()[0], (json{{"deviceSessionMessagePipeId", 77}, {"requestCodec", 0}}));
  const size_t different = Count("The codec is different");
  pipe_->Deliver(MessageId::kResponseStart, {{"resultType", 0}, {"pcmFormat", kFormat}, {"codec", 1}});
  EXPECT_EQ(Count("The codec is different"), different + 1);
  ASSERT_TRUE(WaitFor([&] { return listener->Events().size() == 1; }));
  EXPECT_EQ(listener->Events()[0], "started 48000/2/960/16 codec 0");
  EXPECT_EQ(handle.GetState(), DeviceSessionState::kStarted);
  Drop(s);
}

TEST_F(Mic, ReplyWithoutFormatFailsTheStart) {
  auto s = Make();
  auto listener = std::make_shared<MicListener>(executor_);
  MicSessionImpl handle(s);
  handle.SetListener(listener);
  handle.Start(AudioCodec::kOpus);
  const std::string line = "mic session error,  device id:[9], error code:[-9009](ProtocolParsingError)";
  const size_t before = Count(line);
  pipe_->Deliver(MessageId::kResponseStart, {{"resultType", 0}});
  ASSERT_TRUE(WaitFor([&] { return listener->Events().size() == 1; }));
  EXPECT_EQ(listener->Events(), std::vector<std::string>{"error -9009"});
  EXPECT_EQ(Count(line), before + 1);
  EXPECT_EQ(handle.GetState(), DeviceSessionState::kStopped);
  EXPECT_EQ(s->GetPcmFormat().sampleRate, 0u);
  Drop(s);
}

TEST_F(Mic, PacketsGoToTheListenerAtOnceOnCore) {
  auto s = Make();
  auto listener = std::make_shared<MicListener>(executor_);
  MicSessionImpl handle(s);
  handle.SetListener(listener);
  handle.Start(AudioCodec::kOpus);
  const size_t notStarted = Count("not started\xEF\xBC\x8C" "dropped");
  Feed(*s, 5, 1);
  EXPECT_EQ(Count("not started\xEF\xBC\x8C" "dropped"), notStarted + 1);
  pipe_->Deliver(MessageId::kResponseStart,
                 {{"resultType", 0}, {"deviceSessionSeq", 5}, {"pcmFormat", kFormat}, {"codec", 0}});
  const size_t badSeq = Count("bad packet received, bad seq:4, expected seq:5");
  Feed(*s, 4, 2);
  EXPECT_EQ(Count("bad packet received, bad seq:4, expected seq:5"), badSeq + 1);
  const size_t delivered = Count("Mic first[0] frame_size:40");
  const uint8_t* address = Feed(*s, 5, 3);
  // Synchronous: the packet is there when OnRecvData returns.
  ASSERT_EQ(listener->packets.size(), 1u);
  EXPECT_EQ(listener->packets[0], std::make_pair(address, uint64_t{3}));
  EXPECT_TRUE(listener->dataOnCore);
  EXPECT_EQ(Count("Mic first[0] frame_size:40"), delivered + 1);
  Drop(s);
}

TEST_F(Mic, PacketWithoutListenerIsNotCounted) {
  auto s = Make();
  OnCore([&] { s->Start(); });
  pipe_->Deliver(MessageId::kResponseStart, {{"resultType", 0}, {"pcmFormat", kFormat}, {"codec", 0}});
  const size_t processed = Count("Mic processed:false, frame_size:41");
  std::vector<uint8_t> bytes(41, 1);
  OnCore([&] { s->OnRecvData(std::move(bytes), 0, 1); });
  EXPECT_EQ(Count("Mic processed:false, frame_size:41"), processed + 1);
  Drop(s);
}

TEST_F(Mic, ExpiredHandleReturnsDefaults) {
  auto s = Make(31);
  MicSessionImpl handle(s);
  Drop(s);
  const size_t expired = Count("session expired!");
  EXPECT_EQ(handle.GetState(), DeviceSessionState::kStopped);
  EXPECT_TRUE(handle.GetSupportedCodecs().empty());
  EXPECT_EQ(handle.GetDeviceInfo(), DeviceInfo::NotFound());
  handle.Start(AudioCodec::kOpus);
  EXPECT_EQ(Count("session expired!"), expired + 4);
  EXPECT_EQ(handle.Id(), 31u);
  EXPECT_TRUE(Requests().empty());
}

TEST_F(Mic, DestroyingAStartedHandleSendsStop) {
  auto s = Make();
  auto listener = std::make_shared<MicListener>(executor_);
  auto handle = std::make_unique<MicSessionImpl>(s);
  handle->SetListener(listener);
  EXPECT_EQ(handle->GetSupportedCodecs(), (std::vector<AudioCodec>{AudioCodec::kOpus, AudioCodec::kPcm}));
  handle->Start(AudioCodec::kOpus);
  pipe_->Deliver(MessageId::kResponseStart, {{"resultType", 0}, {"pcmFormat", kFormat}, {"codec", 0}});
  handle.reset();
  auto sent = pipe_->Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, MessageId::kStop);
  ASSERT_TRUE(WaitFor([&] { return listener->Events().size() == 2; }));
  EXPECT_EQ(listener->Events()[1], "stopped");
  Drop(s);
}

// The profiler is process-wide, so it runs in a child.
TEST(SessionProfiler, RecordsCameraMarksAndPlots) {
  const std::string trace = ::testing::TempDir() + "byod_session_trace.json";
  auto result = testsupport::RunInChild({}, [&] {
    tracyplus::StartupTracy();
    vexa::v1::Executor executor("byod-profiled");
    auto pipe = std::make_shared<MemoryPipe>(executor, 1);
    uint64_t now = 5000000;
    DeviceSessionTimings timings;
    timings.clock = [&now] { return now; };
    auto session = executor.Exec("make", [&] {
      return std::make_shared<CameraSessionInternal>(DeviceInfo{3, DeviceType::kCamera, "cam", false, false},
                                                     std::vector<CameraCapability>{}, nullptr, pipe, timings);
    });
    for (int i = 0; i <= 10; ++i) {
      session->TickBitrate(12800);
      session->TickOutputFrameRate(true, 12800);
      if (i < 10) now += 100;
    }
    executor.Exec("drop", [&] { session.reset(); });
    if (!tracyplus::profiler::WriteTrace(trace)) throw std::runtime_error("no trace");
  });
  ASSERT_TRUE(result.Ok()) << result.err;
  std::ifstream file(trace);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("bCameraOutput"), std::string::npos);
  const auto plot = text.find("bCameraRecvBitrateKbps");
  ASSERT_NE(plot, std::string::npos);
  EXPECT_NE(text.find("1000", plot), std::string::npos);
  std::remove(trace.c_str());
}

}  // namespace
}  // namespace testing
}  // namespace client
}  // namespace byod
}  // namespace vexa
