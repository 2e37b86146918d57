// The BYOD feature through the SDK facade against the test receiver's
// "byod.server" on 127.0.0.1: device lists, the receiver's cameras feeding
// the virtual camera (and the test camera extension behind it), the
// receiver's microphone feeding the virtual microphone (and the test driver
// behind it), failures, switching and shutdown.
#include <gtest/gtest.h>

#include <opus/opus.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "camera_device_fixture.h"
#include "h264_fixture.h"
#include "mic_fixture.h"
#include "orrin/manager/byod_client_manager.h"
#include "orrin/object/byod_client_obj.h"
#include "orrin/orrin.h"
#include "orrin_test_support.h"
#include "platform/capture/test_pattern.h"
#include "platform/video/decompression_session.h"
#include "platform/video/pixel_buffer.h"
#include "receiver/byod_server.h"
#include "receiver/test_receiver.h"
#include "test_camera_extension.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"
#include "virtual_device/video_frame.h"
#include "virtual_device/virtual_audio_device/audio_frame.h"

namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;
using orrin_test::LogCount;
using orrin_test::RecordingConnectListener;
using testpeer::ByodServer;
using testsupport::WaitFor;

constexpr size_t kBlock = 7680;  // 20 ms of 48 kHz stereo float

class ByodRecorder : public kvs::IBYODClientListener, public orrin_test::Recorder {
 public:
  void OnInitSuccess(std::shared_ptr<kvs::BYODClientManager> m) override {
    manager = std::move(m);
    init_thread = std::this_thread::get_id();
    Add("init");
  }
  void OnStarted(uint64_t id) override { Call("started", static_cast<int64_t>(id)); }
  void OnStopped(uint64_t id) override { Call("stopped", static_cast<int64_t>(id)); }
  void OnError(uint64_t id, int code) override { Call("error", static_cast<int64_t>(id), code); }
  void OnCameraDataUpdate(std::shared_ptr<virtual_device::IVideoFrame> frame) override {
    Late();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++camera_frames_;
      last_frame_ = std::move(frame);
    }
    if (hold_.exchange(false) || HoldsThis()) {
      held_ = true;
      let_go_.wait();
    }
  }
  void OnMicDataUpdate(std::shared_ptr<virtual_device::IAudioFrame> frame) override {
    Late();
    std::lock_guard<std::mutex> lock(mutex_);
    mic_sizes_.push_back(frame ? frame->GetSize() : 0);
  }
  void OnDeviceListChanged(std::vector<kvs::utils::BYODDeviceInfo> devices) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      lists_.push_back(devices);
    }
    Call("list", static_cast<int64_t>(devices.size()));
  }

  size_t CameraFrames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return camera_frames_;
  }
  std::shared_ptr<virtual_device::IVideoFrame> LastFrame() {
    std::lock_guard<std::mutex> lock(mutex_);
    return last_frame_;
  }
  std::vector<uint64_t> MicSizes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return mic_sizes_;
  }
  std::vector<std::vector<kvs::utils::BYODDeviceInfo>> Lists() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lists_;
  }
  // The next preview frame stays in its call, on the camera's thread, until
  // LetGo.
  void HoldNextFrame() { hold_ = true; }
  // The same for the n-th preview frame.
  void HoldFrame(size_t n) { hold_at_ = n; }
  bool WaitHeld() { return testsupport::WaitFor([this] { return held_.load(); }, 30s); }
  void LetGo() {
    if (!let_go_called_.exchange(true)) let_go_promise_.set_value();
  }
  // Calls from now on count as late.
  void MarkEnd() { ended_ = true; }
  int LateCalls() const { return late_.load(); }

  std::shared_ptr<kvs::BYODClientManager> manager;
  std::thread::id init_thread;

 private:
  void Late() {
    if (ended_) ++late_;
  }
  bool HoldsThis() {
    std::lock_guard<std::mutex> lock(mutex_);
    return hold_at_ != 0 && camera_frames_ == hold_at_;
  }
  void Call(const std::string& name, int64_t value, int64_t extra = 0) {
    Late();
    Add(name, value, extra);
  }
  std::mutex mutex_;
  size_t camera_frames_ = 0;
  std::shared_ptr<virtual_device::IVideoFrame> last_frame_;
  std::vector<uint64_t> mic_sizes_;
  std::vector<std::vector<kvs::utils::BYODDeviceInfo>> lists_;
  std::atomic<bool> ended_{false};
  std::atomic<int> late_{0};
  std::atomic<bool> hold_{false};
  std::atomic<size_t> hold_at_{0};
  std::atomic<bool> held_{false};
  std::atomic<bool> let_go_called_{false};
  std::promise<void> let_go_promise_;
  std::shared_future<void> let_go_ = let_go_promise_.get_future().share();
};

json Mode(int w, int h, const char* codec) {
  return json{{"resolution", {{"width", w}, {"height", h}}}, {"maxFps", 30}, {"codec", codec}, {"pixelFormat", "NV12"}};
}

json Device(uint64_t id, int type, const std::string& name) {
  return json{{"id", id}, {"type", type}, {"name", name}, {"default", false}, {"inUse", false}};
}

// Cameras 1 and 2, microphone 3, an unknown device 5; extra devices after.
json Devices(const std::vector<json>& extra = {}) {
  json list = json::array({Device(1, 1, "camera 1"), Device(2, 1, "camera 2"), Device(3, 2, "mic 3"),
                           Device(5, 255, "thing 5")});
  for (const auto& d : extra) list.push_back(d);
  return list;
}

json Capabilities(bool withSix = false) {
  json caps = json::array({{{"id", 1}, {"capabilities", json::array({Mode(1920, 1080, "h264"), Mode(1280, 720, "h264")})}},
                           {{"id", 2}, {"capabilities", json::array({Mode(1280, 720, "h265")})}}});
  if (withSix) caps.push_back({{"id", 6}, {"capabilities", json::array({Mode(1280, 720, "h264")})}});
  return caps;
}

json MicReply(int rate, int channels, int samples) {
  return {{"resultType", 0},
          {"deviceSessionSeq", 4},
          {"codec", 0},
          {"pcmFormat", {{"sampleRate", rate}, {"channels", channels}, {"samplesPerPacket", samples}, {"bitDepth", 16}}}};
}

const json kCameraStarted = {{"resultType", 0}, {"deviceSessionSeq", 3}};

// The camera stream: 1280 x 720 pattern pictures, made once.
const std::vector<std::vector<uint8_t>>& CameraUnits() {
  static const std::vector<std::vector<uint8_t>> units = [] {
    h264fixture::Options options;
    options.width = 1280;
    options.height = 720;
    options.frames = 240;
    return h264fixture::Encode(options).accessUnits;
  }();
  return units;
}

// Opus packets of a 1 kHz sine (amplitude 0.5) at the rate, channels and
// packet size of the microphone's format.
std::vector<std::vector<uint8_t>> OpusSine(int packets, int rate, int channels, int samples) {
  int error = 0;
  OpusEncoder* encoder = opus_encoder_create(rate, channels, OPUS_APPLICATION_AUDIO, &error);
  EXPECT_EQ(error, OPUS_OK);
  std::vector<std::vector<uint8_t>> out;
  std::vector<int16_t> pcm(static_cast<size_t>(samples * channels));
  int64_t n = 0;
  for (int p = 0; p < packets; ++p) {
    for (int i = 0; i < samples; ++i, ++n) {
      const auto v = static_cast<int16_t>(0.5 * 32767 * std::sin(2 * M_PI * 1000.0 * double(n) / rate));
      for (int c = 0; c < channels; ++c) pcm[static_cast<size_t>(i * channels + c)] = v;
    }
    std::vector<uint8_t> packet(4000);
    const int size = opus_encode(encoder, pcm.data(), samples, packet.data(), static_cast<int>(packet.size()));
    EXPECT_GT(size, 0);
    packet.resize(static_cast<size_t>(std::max(size, 0)));
    out.push_back(std::move(packet));
  }
  opus_encoder_destroy(encoder);
  return out;
}

// Mean luma of a 16 x 16 block at each quadrant's centre, clockwise from the
// top left, of a picture of the pattern or of an I420 frame.
std::array<int, 4> QuadrantLuma(const std::function<int(int, int)>& y, int w, int h) {
  const int xs[4] = {w / 4, 3 * w / 4, 3 * w / 4, w / 4};
  const int ys[4] = {h / 4, h / 4, 3 * h / 4, 3 * h / 4};
  std::array<int, 4> out{};
  for (int q = 0; q < 4; ++q) {
    int sum = 0;
    for (int r = -8; r < 8; ++r)
      for (int c = -8; c < 8; ++c) sum += y(xs[q] + c, ys[q] + r);
    out[q] = sum / 256;
  }
  return out;
}

std::array<int, 4> PatternLuma(int w, int h) {
  platform::PixelBuffer* pb = nullptr;
  platform::PixelBuffer::Create(w, h, platform::kPixelFormat420YpCbCr8BiPlanar, &pb);
  platform::TestPattern::Fill(pb, 0);
  const uint8_t* base = pb->BaseAddressOfPlane(0);
  const size_t stride = pb->BytesPerRowOfPlane(0);
  auto out = QuadrantLuma([&](int x, int r) { return base[r * stride + x]; }, w, h);
  pb->Release();
  return out;
}

std::array<int, 4> FrameLuma(const std::shared_ptr<virtual_device::IVideoFrame>& frame) {
  auto i420 = std::static_pointer_cast<virtual_device::I420VideoFrame>(frame);
  const auto y = i420->GetYChannel();
  return QuadrantLuma([&](int x, int r) { return y.data[r * y.stride + x]; }, 1280, 720);
}

TEST(FilterSupportCamera, KeepsExactH264ModesPreferring720pThen1080p) {
  using vexa::byod::CameraCapability;
  auto cap = [](int w, int h, const char* codec) {
    CameraCapability c;
    c.resolution = {w, h};
    c.codec = codec;
    return c;
  };
  std::vector<CameraCapability> caps = {cap(640, 480, "h264"), cap(1920, 1080, "h264"), cap(1280, 720, "H264"),
                                        cap(1280, 720, "h265"), cap(1280, 720, "h264")};
  kvs::FilterSupportCamera(caps);
  ASSERT_EQ(caps.size(), 3u);
  EXPECT_EQ(caps[0].resolution, (vexa::byod::Resolution{1280, 720}));
  EXPECT_EQ(caps[1].resolution, (vexa::byod::Resolution{1920, 1080}));
  EXPECT_EQ(caps[2].resolution, (vexa::byod::Resolution{640, 480}));
  for (const auto& c : caps) EXPECT_EQ(c.codec, "h264");
  std::vector<CameraCapability> none = {cap(1280, 720, "H264")};
  kvs::FilterSupportCamera(none);
  EXPECT_TRUE(none.empty());
}

TEST(GetByodInfoFromByod, CopiesIdTypeAndNameInOrder) {
  vexa::byod::DeviceInfo a;
  a.id = 9;
  a.type = vexa::byod::DeviceType::kUnknown;
  a.name = "x";
  a.isDefault = true;
  vexa::byod::DeviceInfo b;
  b.id = 2;
  b.type = vexa::byod::DeviceType::kMic;
  b.name = "mic";
  const auto out = kvs::GetByodInfoFromByod({a, b});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].id, 9u);
  EXPECT_EQ(out[0].type, 255u);
  EXPECT_EQ(out[0].name, "x");
  EXPECT_EQ(out[1].type, 2u);
}

struct Rig {
  // The computer: an application bundle with a camera extension (or none),
  // the camera extension process, the audio HAL with the test mic driver.
  explicit Rig(bool cameraExtension = true) {
    computer.MakeExtensionsFolder();
    if (cameraExtension) computer.AddCameraExtension();
    testpeer::TestCameraExtension::Options options;
    options.displayName = camtest::kDisplayName;
    options.queueCapacity = 64;
    options.recordPlanes = false;
    extension = std::make_unique<testpeer::TestCameraExtension>(options);
  }
  camtest::CameraComputer computer;
  std::unique_ptr<testpeer::TestCameraExtension> extension;
  mictest::Rig mic;
};

class ByodObjTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    server_ = std::make_shared<ByodServer>();
    server_->SetDevices(Devices(), Capabilities());
    server_->SetStartReply(1, kCameraStarted);
    server_->SetStartReply(6, kCameraStarted);
    server_->SetStartReply(3, MicReply(48000, 2, 960));
  }
  void TearDown() override {
    byod_->LetGo();
    orrin_.reset();
    if (server_) server_->Release();
    receiver_.reset();
    server_.reset();
    // The extension goes after the SDK, whose virtual camera feeds its queue
    // until then.
    rig_.reset();
  }

  Rig& MakeRig(bool cameraExtension = true) {
    rig_ = std::make_unique<Rig>(cameraExtension);
    return *rig_;
  }

  // Starts the receiver with the server and connects a facade with the
  // BYOD listener; waits for the receiver's first device list.
  void Connect(bool withServer = true) {
    testpeer::ReceiverConfig config;
    config.crypto_method = std::string("aes-128-ctr-pkcs7");
    if (withServer) config.services.push_back(server_);
    receiver_ = std::make_unique<testpeer::TestReceiver>(config);
    ASSERT_TRUE(receiver_->Start());
    orrin_ = std::make_unique<kvs::Orrin>("client-uuid", 0);
    orrin_->SetListener(connect_);
    orrin_->EnableDriverAutoInstall(false);
    orrin_->AddFunction(byod_);
    ASSERT_TRUE(byod_->manager);
    ASSERT_TRUE(orrin_->Connect(receiver_->Ip(), receiver_->Port()));
    ASSERT_TRUE(connect_->WaitFor("connected"));
    ASSERT_EQ(connect_->Events("connected")[0].value, 0);
    if (withServer) { ASSERT_TRUE(byod_->WaitFor("list")); }
  }

  size_t StartRequests(uint64_t id) {
    size_t n = 0;
    for (const auto& m : server_->MessagesOf(2)) n += m.content.value("deviceId", uint64_t{0}) == id;
    return n;
  }
  size_t StopRequests() { return server_->MessagesOf(200).size(); }

  std::shared_ptr<ByodServer> server_;
  std::unique_ptr<testpeer::TestReceiver> receiver_;
  std::shared_ptr<RecordingConnectListener> connect_ = std::make_shared<RecordingConnectListener>();
  std::shared_ptr<ByodRecorder> byod_ = std::make_shared<ByodRecorder>();
  std::unique_ptr<Rig> rig_;
  std::unique_ptr<kvs::Orrin> orrin_;
};

TEST_F(ByodObjTest, ListsAreFilteredForQueriesButNotForChanges) {
  MakeRig();
  const size_t changed = LogCount("OnDeviceListChanged size 4");
  ASSERT_NO_FATAL_FAILURE(Connect());
  EXPECT_EQ(byod_->init_thread, std::this_thread::get_id());
  EXPECT_EQ(LogCount("OnDeviceListChanged size 4"), changed + 1);
  const auto lists = byod_->Lists();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].size(), 4u);
  EXPECT_EQ(lists[0][1].id, 2u);
  EXPECT_EQ(lists[0][3].type, 255u);

  // Camera 2 has no "h264" mode.
  auto devices = byod_->manager->QueryDeviceList();
  ASSERT_EQ(devices.size(), 3u);
  const uint64_t ids[] = {1, 3, 5};
  const uint32_t types[] = {1, 2, 255};
  const char* names[] = {"camera 1", "mic 3", "thing 5"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(devices[i].id, ids[i]);
    EXPECT_EQ(devices[i].type, types[i]);
    EXPECT_EQ(devices[i].name, names[i]);
  }
  EXPECT_TRUE(byod_->manager->IsReceiverSupport());
}

TEST_F(ByodObjTest, AMicrophoneWithoutOpusIsLeftOut) {
  server_->SetSetupPatch({{"supportedAudioCodecs", json::array({1})}});
  ASSERT_NO_FATAL_FAILURE(Connect());
  auto devices = byod_->manager->QueryDeviceList();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].id, 1u);
  EXPECT_EQ(devices[1].id, 5u);
}

TEST_F(ByodObjTest, WithoutTheReceiverServiceThereIsNoSupport) {
  ASSERT_NO_FATAL_FAILURE(Connect(false));
  EXPECT_FALSE(byod_->manager->IsReceiverSupport());
  EXPECT_TRUE(byod_->manager->QueryDeviceList().empty());
}

TEST_F(ByodObjTest, CameraStreamsToTheExtensionAndThePreview) {
  Rig& rig = MakeRig();
  server_->SetCameraUnits(CameraUnits());
  ASSERT_NO_FATAL_FAILURE(Connect());
  auto& m = *byod_->manager;
  m.EnableRotation180(true);  // no virtual camera yet: ignored
  const size_t started = LogCount("BYODCameraListener OnStarted 1 ");
  m.Start(1);
  ASSERT_TRUE(server_->WaitForMessage(2));
  EXPECT_EQ(server_->MessagesOf(2)[0].content["requestCapability"], Mode(1280, 720, "h264"));
  ASSERT_TRUE(byod_->WaitFor("started"));
  EXPECT_EQ(byod_->Events("started")[0].value, 1);
  EXPECT_EQ(LogCount("BYODCameraListener OnStarted 1 "), started + 1);

  ASSERT_TRUE(WaitFor([&] { return byod_->CameraFrames() >= 10; }, 30s));
  auto frame = byod_->LastFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->GetResolution().width, 1280u);
  EXPECT_EQ(frame->GetResolution().height, 720u);
  EXPECT_EQ(frame->pixmapType, virtual_device::kI420);
  const auto want = PatternLuma(1280, 720);
  auto got = FrameLuma(frame);
  for (int q = 0; q < 4; ++q) EXPECT_NEAR(got[q], want[q], 10) << "quadrant " << q;
  ASSERT_TRUE(rig.extension->WaitForSamples(10, 30s));
  const auto sample = rig.extension->Samples().back();
  EXPECT_EQ(sample.width, 1280u);
  EXPECT_EQ(sample.height, 720u);
  EXPECT_EQ(sample.pixelFormat, platform::kPixelFormat420YpCbCr8BiPlanarFullRange);

  // Rotation turns the preview: the top-left colour moves bottom right.
  m.EnableRotation180(true);
  ASSERT_TRUE(WaitFor([&] {
    auto turned = FrameLuma(byod_->LastFrame());
    return std::abs(turned[2] - want[0]) <= 10 && std::abs(turned[0] - want[2]) <= 10;
  }, 30s));
  m.EnableRotation180(false);

  // Without the hook the previews stop while the extension goes on.
  m.SetEnableHookCameraData(false);
  const size_t previews = byod_->CameraFrames();
  const size_t samples = rig.extension->SampleCount();
  ASSERT_TRUE(rig.extension->WaitForSamples(samples + 15, 30s));
  EXPECT_LE(byod_->CameraFrames(), previews + 2);  // frames already being handed over
  m.SetEnableHookCameraData(true);

  // Stop: the receiver's stop, then OnStopped; a new start streams again.
  const size_t stops = StopRequests();
  m.Stop(1);
  ASSERT_TRUE(WaitFor([&] { return StopRequests() > stops; }));
  ASSERT_TRUE(byod_->WaitFor("stopped"));
  EXPECT_EQ(byod_->Events("stopped")[0].value, 1);
  const size_t before = rig.extension->SampleCount();
  m.Start(1);
  ASSERT_TRUE(byod_->WaitFor("started", 2));
  ASSERT_TRUE(rig.extension->WaitForSamples(before + 10, 30s));
  EXPECT_TRUE(byod_->Events("error").empty());
}

TEST_F(ByodObjTest, HookOffBeforeTheStartIsApplied) {
  Rig& rig = MakeRig();
  server_->SetCameraUnits(CameraUnits());
  ASSERT_NO_FATAL_FAILURE(Connect());
  byod_->manager->SetEnableHookCameraData(false);
  byod_->manager->Start(1);
  ASSERT_TRUE(rig.extension->WaitForSamples(20, 30s));
  EXPECT_EQ(byod_->CameraFrames(), 0u);
}

struct CameraFailure {
  const char* name;
  bool extension;
  uint64_t id;
  int code;  // 0: no listener call at all
  const char* line;
};

void PrintTo(const CameraFailure& c, std::ostream* os) { *os << c.name; }

class CameraFailures : public ByodObjTest, public ::testing::WithParamInterface<CameraFailure> {};

TEST_P(CameraFailures, ReportedWithoutAStartRequest) {
  const CameraFailure& c = GetParam();
  MakeRig(c.extension);
  ASSERT_NO_FATAL_FAILURE(Connect());
  const size_t lines = c.line ? LogCount(c.line) : 0;
  const size_t total = byod_->Total();
  byod_->manager->Start(c.id);
  byod_->manager->Stop(c.id);
  if (c.code != 0) {
    ASSERT_TRUE(byod_->WaitFor("error"));
    const auto errors = byod_->Events("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].value, static_cast<int64_t>(c.id));
    EXPECT_EQ(errors[0].extra, c.code);
  } else {
    EXPECT_EQ(byod_->Total(), total);
  }
  if (c.line) { EXPECT_EQ(LogCount(c.line), lines + 1); }
  // Nothing reached the receiver: the session's stop only follows a start.
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(server_->MessagesOf(2).empty());
  EXPECT_TRUE(server_->MessagesOf(200).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, CameraFailures,
    ::testing::Values(CameraFailure{"NoH264Mode", true, 2, 8, "start virtual camera error"},
                      CameraFailure{"NoCameraExtension", false, 1, 5, "start virtual camera error"},
                      CameraFailure{"UnknownId", true, 99, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ByodObjTest, CameraRemovedWhileStreamingErrsThenStops) {
  Rig& rig = MakeRig();
  server_->SetCameraUnits(CameraUnits());
  ASSERT_NO_FATAL_FAILURE(Connect());
  byod_->manager->Start(1);
  ASSERT_TRUE(rig.extension->WaitForSamples(5, 30s));
  json without = json::array({Device(2, 1, "camera 2"), Device(3, 2, "mic 3"), Device(5, 255, "thing 5")});
  server_->Send(0, 202, {{"deviceList", without}});
  ASSERT_TRUE(byod_->WaitFor("stopped"));
  const auto names = byod_->Names();
  const auto error = std::find(names.begin(), names.end(), "error");
  const auto stopped = std::find(names.begin(), names.end(), "stopped");
  ASSERT_NE(error, names.end());
  EXPECT_LT(error, stopped);
  EXPECT_EQ(byod_->Events("error")[0].value, 1);
  EXPECT_EQ(byod_->Events("error")[0].extra, -9013);
  EXPECT_EQ(byod_->Events("stopped")[0].value, 1);
}

// A second camera replaces the first: the first's late stop reaches the
// application but leaves the virtual camera to the second.
TEST_F(ByodObjTest, SwitchingCamerasKeepsTheVirtualCameraFed) {
  Rig& rig = MakeRig();
  server_->SetDevices(Devices({Device(6, 1, "camera 6")}), Capabilities(true));
  server_->SetCameraUnits(CameraUnits());
  ASSERT_NO_FATAL_FAILURE(Connect());
  byod_->manager->Start(1);
  ASSERT_TRUE(byod_->WaitFor("started"));
  ASSERT_TRUE(rig.extension->WaitForSamples(5, 30s));
  byod_->manager->Start(6);
  ASSERT_TRUE(byod_->WaitFor("stopped"));
  ASSERT_TRUE(byod_->WaitFor("started", 2));
  EXPECT_EQ(byod_->Events("stopped")[0].value, 1);
  EXPECT_EQ(byod_->Events("started")[1].value, 6);
  // Frames keep coming for two seconds after the first camera's stop.
  const auto until = std::chrono::steady_clock::now() + 2s;
  size_t last = rig.extension->SampleCount();
  while (std::chrono::steady_clock::now() < until) {
    ASSERT_TRUE(rig.extension->WaitForSamples(last + 1, 10s)) << "the virtual camera refused camera 6";
    last = rig.extension->SampleCount();
  }
  EXPECT_TRUE(byod_->Events("error").empty());
}

TEST_F(ByodObjTest, MicrophoneInTheDecoderFormat) {
  Rig& rig = MakeRig();
  server_->SetMicPackets(OpusSine(150, 48000, 2, 960));
  ASSERT_NO_FATAL_FAILURE(Connect());
  const size_t mismatch = LogCount("byod microphone format not match");
  byod_->manager->Start(3);
  ASSERT_TRUE(server_->WaitForMessage(2));
  EXPECT_EQ(server_->MessagesOf(2)[0].content["requestCodec"], 0);
  ASSERT_TRUE(byod_->WaitFor("started"));
  EXPECT_EQ(byod_->Events("started")[0].value, 3);
  EXPECT_EQ(LogCount("byod microphone format not match"), mismatch);
  ASSERT_TRUE(rig.mic.driver_->WaitDatagrams(100, 30s));
  const auto datagrams = rig.mic.driver_->Datagrams();
  for (const auto& d : datagrams) ASSERT_EQ(d.bytes.size(), kBlock);
  EXPECT_GT(mictest::BestCorrelation(mictest::Channel(datagrams, 0), 1000, 4800), 0.9);
  const auto sizes = byod_->MicSizes();
  ASSERT_FALSE(sizes.empty());
  for (auto s : sizes) EXPECT_EQ(s, kBlock);

  // A second start initialises nothing.
  const size_t inited = LogCount("mic has inited");
  byod_->manager->Start(3);
  EXPECT_EQ(LogCount("mic has inited"), inited + 1);
  byod_->manager->Stop(3);
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& e : byod_->Events("stopped"))
      if (e.value == 3) return true;
    return false;
  }));
}

// The receiver streams another format: the decoder switches and the
// virtual microphone is started again, so the driver hears the sine.
TEST_F(ByodObjTest, MicrophoneInAnotherFormatIsRestarted) {
  Rig& rig = MakeRig();
  server_->SetStartReply(3, MicReply(16000, 1, 320));
  server_->SetMicPackets(OpusSine(150, 16000, 1, 320));
  ASSERT_NO_FATAL_FAILURE(Connect());
  const size_t mismatch = LogCount("byod microphone format not match, change current format 16 1 320 16000");
  byod_->manager->Start(3);
  ASSERT_TRUE(byod_->WaitFor("started"));
  EXPECT_EQ(LogCount("byod microphone format not match, change current format 16 1 320 16000"), mismatch + 1);
  ASSERT_TRUE(rig.mic.driver_->WaitDatagrams(100, 30s));
  const auto datagrams = rig.mic.driver_->Datagrams();
  EXPECT_GT(mictest::BestCorrelation(mictest::Channel(datagrams, 0), 1000, 4800), 0.9);
  EXPECT_TRUE(byod_->Events("error").empty());
}

TEST_F(ByodObjTest, DestroyingTheSdkWhileBothStreamCallsNoListener) {
  Rig& rig = MakeRig();
  server_->SetCameraUnits(CameraUnits());
  server_->SetMicPackets(OpusSine(250, 48000, 2, 960));
  ASSERT_NO_FATAL_FAILURE(Connect());
  byod_->manager->Start(1);
  byod_->manager->Start(3);
  ASSERT_TRUE(rig.extension->WaitForSamples(5, 30s));
  ASSERT_TRUE(rig.mic.driver_->WaitDatagrams(5, 30s));
  orrin_.reset();
  byod_->MarkEnd();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(byod_->LateCalls(), 0);
  // The manager outlives its object and does nothing.
  EXPECT_TRUE(byod_->manager->QueryDeviceList().empty());
  EXPECT_FALSE(byod_->manager->IsReceiverSupport());
  byod_->manager->Start(1);
  byod_->manager->Stop(1);
  byod_->manager->EnableRotation180(true);
  byod_->manager->SetEnableHookCameraData(false);
}

// The SDK goes while a preview frame is in the application's hands: the
// object ends on the releasing thread, not on the camera's own thread that
// delivers the frame, and nothing is called after.
TEST_F(ByodObjTest, ReleasedWhileAFrameIsInTheApplicationsHands) {
  MakeRig();
  // A short stream, held at a frame with fewer units behind it than the
  // decoder queues: the receiver's feed never waits on the held decoder, so
  // the release reaches the object however slow the build.
  constexpr size_t kHeldFrame = 6;
  const size_t units = kHeldFrame + platform::kMaxQueuedDecodeSamples - 2;
  ASSERT_LE(units, CameraUnits().size());
  server_->SetCameraUnits({CameraUnits().begin(), CameraUnits().begin() + static_cast<std::ptrdiff_t>(units)});
  ASSERT_NO_FATAL_FAILURE(Connect());
  const size_t gone = LogCount("sdk func trace in ~BYODClientObj");
  const size_t camerasGone = LogCount("end to descruct");
  byod_->HoldFrame(kHeldFrame);
  byod_->manager->Start(1);
  ASSERT_TRUE(byod_->WaitHeld());
  EXPECT_EQ(byod_->CameraFrames(), kHeldFrame);
  std::thread release([this] { orrin_.reset(); });
  EXPECT_TRUE(WaitFor([&] { return LogCount("sdk func trace in ~BYODClientObj") > gone; }, 120s));
  byod_->MarkEnd();
  byod_->LetGo();
  release.join();
  EXPECT_EQ(LogCount("sdk func trace in ~BYODClientObj"), gone + 1);
  EXPECT_EQ(LogCount("end to descruct"), camerasGone + 1);
  EXPECT_EQ(byod_->LateCalls(), 0);
  EXPECT_TRUE(byod_->manager->QueryDeviceList().empty());
}

// Starts, stops and switches of cameras and the microphone while frames
// and blocks flow (run under the thread sanitizer in its build).
TEST_F(ByodObjTest, StartsStopsAndSwitchesWhileStreaming) {
  MakeRig();
  server_->SetDevices(Devices({Device(6, 1, "camera 6")}), Capabilities(true));
  server_->SetCameraUnits(CameraUnits());
  server_->SetMicPackets(OpusSine(500, 48000, 2, 960));
  ASSERT_NO_FATAL_FAILURE(Connect());
  const auto until = std::chrono::steady_clock::now() + 5s;
  int round = 0;
  while (std::chrono::steady_clock::now() < until) {
    auto& m = *byod_->manager;
    m.Start(round % 2 ? 6 : 1);
    m.Start(3);
    std::this_thread::sleep_for(150ms);
    if (round % 3 == 2) {
      m.Stop(round % 2 ? 6 : 1);
      m.Stop(3);
    }
    ++round;
  }
  EXPECT_GT(byod_->Count("started"), 0u);
}

}  // namespace
