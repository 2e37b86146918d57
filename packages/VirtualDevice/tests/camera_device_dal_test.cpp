#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

#include "camera_device_fixture.h"
#include "dal_client.h"
#include "h264_fixture.h"
#include "platform/capture/test_pattern.h"
#include "platform/port/bootstrap_port.h"
#include "platform/timer_source.h"
#include "test_camera_extension.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/byod-cam/dal_mach_server.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/virtual_camera_device_impl.h"

namespace {

using camtest::CameraComputer;
using camtest::RecordingListener;
using testpeer::TestDalClient;
using testsupport::GrepOwnLog;
using virtual_device::VideoTimePoint;
using virtual_device::VirtualCameraDevice;

size_t DalLogCount(const std::string& text) { return GrepOwnLog(text).size(); }

template <typename T>
T As(const std::vector<uint8_t>& bytes) {
  T v{};
  if (bytes.size() == sizeof(T)) std::memcpy(&v, bytes.data(), sizeof(T));
  return v;
}

size_t FireFpsTimers() { return platform::TimerSource::FireAllOnQueue("com.corvane.virtualdevice"); }

std::shared_ptr<std::vector<uint8_t>> Unit(const h264fixture::Segment& s, size_t i) {
  return std::make_shared<std::vector<uint8_t>>(s.accessUnits[i]);
}

VideoTimePoint Ms(int64_t ms) { return VideoTimePoint(std::chrono::milliseconds(ms)); }

// A frame reaches the client well within these, even in a slow build.
const std::chrono::milliseconds kSendTimeout = std::chrono::seconds(10) * testsupport::SlowBuildFactor();
const std::chrono::milliseconds kClientStart = std::chrono::seconds(10) * testsupport::SlowBuildFactor();

// The quadrant colour at canvas pixel (x, y) of a UYVY picture: (y, u, v).
std::array<int, 3> UyvyAt(const std::vector<uint8_t>& p, int x, int y) {
  const size_t at = static_cast<size_t>(y) * 1280 * 2 + static_cast<size_t>(x & ~1) * 2;
  return {p[at + 1 + (x & 1) * 2], p[at], p[at + 2]};
}

TEST(DalPath, FramesReachTheConnectedClient) {
  CameraComputer computer({12, 2, 0});
  VirtualCameraDevice device;
  device.Init();
  ASSERT_EQ(device.Start(), virtual_device::kSuccess);
  EXPECT_EQ(DalLogCount("mach server running!"), 1u);
  auto client = TestDalClient::Start(virtual_device::kDALMachServiceName, computer.App() + "/../record1");
  ASSERT_TRUE(client && client->WaitReady(kClientStart));
  ASSERT_TRUE(testsupport::WaitFor([] {
    auto server = virtual_device::CurrentMachServer();
    return server && server->clientPorts().size() == 1;
  }));
  virtual_device::CurrentMachServer()->SetSendTimeout(kSendTimeout);

  h264fixture::Options options;
  options.frames = 3;
  const auto segment = h264fixture::Encode(options);
  const int64_t base = 5000;
  for (size_t i = 0; i < 3; ++i) ASSERT_EQ(device.FeedData(Unit(segment, i), Ms(base + 40 * i)), 0);
  ASSERT_TRUE(testsupport::WaitFor([&] { return client->Messages().size() == 3; }, std::chrono::seconds(20)));

  // The source's quadrant colours, from a pattern picture.
  platform::PixelBuffer* pb = nullptr;
  platform::PixelBuffer::Create(640, 480, platform::kPixelFormat420YpCbCr8BiPlanar, &pb);
  platform::TestPattern::Fill(pb, 0);
  const int sx[4] = {160, 480, 480, 160};
  const int sy[4] = {120, 120, 360, 360};
  const auto messages = client->Messages();
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& m = messages[i];
    EXPECT_EQ(m.id, 2u);
    ASSERT_EQ(m.components.size(), 6u);
    EXPECT_EQ(As<double>(m.components[0]), 1280.0);
    EXPECT_EQ(As<double>(m.components[1]), 720.0);
    EXPECT_EQ(As<uint64_t>(m.components[2]), 40 * i);
    ASSERT_EQ(m.components[3].size(), 1843200u);
    EXPECT_EQ(As<uint32_t>(m.components[4]), 1u);
    EXPECT_EQ(As<uint32_t>(m.components[5]), 30u);
    for (int q = 0; q < 4; ++q) {
      const uint8_t* yp = pb->BaseAddressOfPlane(0) + sy[q] * pb->BytesPerRowOfPlane(0) + sx[q];
      const uint8_t* uv = pb->BaseAddressOfPlane(1) + (sy[q] / 2) * pb->BytesPerRowOfPlane(1) + sx[q];
      // The 640 × 480 picture sits at (320, 120) of the canvas.
      const auto got = UyvyAt(m.components[3], 320 + sx[q], 120 + sy[q]);
      EXPECT_NEAR(got[0], yp[0], 10) << q;
      EXPECT_NEAR(got[1], uv[0], 10) << q;
      EXPECT_NEAR(got[2], uv[1], 10) << q;
    }
  }
  pb->Release();

  // Stop: flush, then stop, and the server goes with its name.
  ASSERT_EQ(device.Stop(), virtual_device::kSuccess);
  ASSERT_TRUE(testsupport::WaitFor([&] { return client->Messages().size() == 5; }));
  EXPECT_EQ(client->Messages()[3].id, 7u);
  EXPECT_EQ(client->Messages()[4].id, 3u);
  EXPECT_FALSE(virtual_device::CurrentMachServer());
  EXPECT_EQ(DalLogCount("tearing down MachServer"), 1u);
  EXPECT_TRUE(platform::ReceivePort::RegisterService(virtual_device::kDALMachServiceName));

  // A new run: timestamps go on from the first frame this device ever sent.
  ASSERT_EQ(device.Start(), virtual_device::kSuccess);
  auto second = TestDalClient::Start(virtual_device::kDALMachServiceName, computer.App() + "/../record2");
  ASSERT_TRUE(second && second->WaitReady(kClientStart));
  ASSERT_TRUE(testsupport::WaitFor([] {
    auto server = virtual_device::CurrentMachServer();
    return server && server->clientPorts().size() == 1;
  }));
  virtual_device::CurrentMachServer()->SetSendTimeout(kSendTimeout);
  ASSERT_EQ(device.FeedData(Unit(segment, 0), Ms(base + 1000)), 0);
  ASSERT_TRUE(testsupport::WaitFor([&] { return second->Messages().size() == 1; }, std::chrono::seconds(20)));
  EXPECT_EQ(As<uint64_t>(second->Messages()[0].components[2]), 1000u);
}

// The fps lines, the timer fired by hand: 300 frames received, the first 10
// before any key frame (never decoded).
TEST(DalPath, FpsLines) {
  CameraComputer computer({12, 2, 0});
  virtual_device::SetCameraFpsLogPeriodForTesting(std::chrono::hours(1));
  auto listener = std::make_shared<RecordingListener::Shared>();
  VirtualCameraDevice device;
  device.Init();
  device.SetListener(std::make_unique<RecordingListener>(listener, 4));
  ASSERT_EQ(device.Start(), virtual_device::kSuccess);
  h264fixture::Options options;
  options.width = 160;
  options.height = 96;
  options.frames = 290;
  const auto segment = h264fixture::Encode(options);
  ASSERT_EQ(segment.accessUnits.size(), 290u);
  for (size_t i = 1; i <= 10; ++i) ASSERT_EQ(device.FeedData(Unit(segment, i), Ms(i)), 0);
  for (size_t i = 0; i < 290; ++i) ASSERT_EQ(device.FeedData(Unit(segment, i), Ms(100 + i)), 0);
  ASSERT_TRUE(testsupport::WaitFor([&] { return listener->Count() == 290; }, std::chrono::seconds(120)))
      << listener->Count();
  ASSERT_EQ(FireFpsTimers(), 1u);
  ASSERT_TRUE(testsupport::WaitFor([] { return DalLogCount("average decode fps = ") == 1; }));
  EXPECT_EQ(DalLogCount("average receive fps = 30"), 1u);
  EXPECT_EQ(DalLogCount("average decode fps = 29"), 1u);
  // A period without frames: no line.
  ASSERT_EQ(FireFpsTimers(), 1u);
  ASSERT_EQ(device.Stop(), virtual_device::kSuccess);  // waits for the device queue
  EXPECT_EQ(DalLogCount("average receive fps"), 1u);
  EXPECT_EQ(DalLogCount("average decode fps"), 1u);
  // After Stop nothing is counted, and no timer is left.
  EXPECT_EQ(device.FeedData(Unit(segment, 0), Ms(0)), virtual_device::kNotStarted);
  EXPECT_FALSE(virtual_device::CurrentFpsCount());
  EXPECT_EQ(FireFpsTimers(), 0u);
}

TEST(DalPath, DestroyedWhileDecoding) {
  CameraComputer computer({12, 2, 0});
  auto listener = std::make_shared<RecordingListener::Shared>();
  h264fixture::Options options;
  options.frames = 20;
  const auto segment = h264fixture::Encode(options);
  {
    VirtualCameraDevice device;
    device.Init();
    device.SetListener(std::make_unique<RecordingListener>(listener));
    ASSERT_EQ(device.Start(), virtual_device::kSuccess);
    for (size_t i = 0; i < segment.accessUnits.size(); ++i) ASSERT_EQ(device.FeedData(Unit(segment, i), Ms(i)), 0);
  }
  // Pending decodes were delivered before the listener went.
  EXPECT_EQ(listener->Count(), 20u);
  EXPECT_TRUE(listener->destroyed.load());
  const auto log = testsupport::ReadOwnLog();
  const char* order[] = {"start to descruct", "sending stop message", "start to dealloc streamServicesbridge_",
                         "end to descruct"};
  size_t at = 0;
  for (const char* text : order) {
    size_t found = log.size();
    for (size_t i = at; i < log.size(); ++i) {
      if (log[i].find(text) != std::string::npos) {
        found = i;
        break;
      }
    }
    ASSERT_LT(found, log.size()) << text;
    at = found;
  }
}

// Feeding, restarting and rotating from three threads, with a second device
// taking over the process-wide objects: no race, no crash.
TEST(CameraDeviceThreads, FeedStartStopRotateAndASecondDevice) {
  CameraComputer computer({14, 0, 0});
  computer.AddCameraExtension();
  testpeer::TestCameraExtension::Options extOptions;
  extOptions.displayName = camtest::kDisplayName;
  extOptions.recordPlanes = false;
  testpeer::TestCameraExtension extension(extOptions);
  h264fixture::Options options;
  options.width = 160;
  options.height = 96;
  options.frames = 30;
  const auto segment = h264fixture::Encode(options);

  VirtualCameraDevice device;
  device.Init();
  device.SetListener(std::make_unique<RecordingListener>(std::make_shared<RecordingListener::Shared>(), 2));
  ASSERT_EQ(device.Start(), 0);
  std::atomic<bool> done{false};
  std::thread feeder([&] {
    size_t i = 0;
    while (!done) {
      device.FeedData(Unit(segment, i % segment.accessUnits.size()), Ms(static_cast<int64_t>(i)));
      ++i;
      // Paced (still far above a camera's rate), so that the decode backlog
      // each restart drains stays small.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  std::thread rotator([&] {
    bool on = false;
    while (!done) {
      device.EnableRotation180(on = !on);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  std::thread other([&] {
    VirtualCameraDevice second;
    second.Init();
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(second.Start(), 0);
      EXPECT_EQ(second.Stop(), 0);
    }
  });
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(device.Stop(), 0);
    EXPECT_EQ(device.Start(), 0);
  }
  other.join();
  done = true;
  feeder.join();
  rotator.join();
  EXPECT_EQ(device.Stop(), 0);
}

TEST(CameraDeviceThreads, TwoStartsAtOnceMakeOneRun) {
  CameraComputer computer({14, 0, 0});
  computer.AddCameraExtension();
  VirtualCameraDevice device;
  device.Init();
  std::atomic<int> go{0};
  std::vector<int> results(2, -1);
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&, t] {
      ++go;
      while (go.load() < 2) {
      }
      results[t] = device.Start();
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(results, (std::vector<int>{0, 0}));
  EXPECT_EQ(DalLogCount("create camera stream sink"), 1u);
  EXPECT_EQ(platform::TimerSource::FireAllOnQueue("com.corvane.virtualdevice"), 1u);
}

}  // namespace
