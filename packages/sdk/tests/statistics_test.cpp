// The statistics object: frame and byte windows on an injected clock, the
// delay probe against loopback ports, and its start and stop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "orrin/listener/statistics_listener.h"
#include "orrin/manager/statistics_manager.h"
#include "orrin/object/statistics_obj.h"
#include "statistics_test_support.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "testsupport/wait.h"

namespace {

using namespace std::chrono_literals;
using kvs::StatisticsObj;
using testsupport::GrepOwnLog;
using testsupport::WaitFor;
using Clock = std::chrono::steady_clock;
using sdktest::RecordingStatisticsListener;

// A clock the test moves by hand, and optionally by a step on each reading.
struct FakeClock {
  std::atomic<int64_t> ns{50'000'000'000};
  std::atomic<int64_t> step{0};
  Clock::time_point Now() { return Clock::time_point(std::chrono::nanoseconds(ns.fetch_add(step) + 0)); }
  void Advance(std::chrono::nanoseconds d) { ns += d.count(); }
};

class StatisticsTest : public ::testing::Test {
 protected:
  std::unique_ptr<StatisticsObj> Make(std::chrono::nanoseconds period = 1h) {
    auto object = std::make_unique<StatisticsObj>();
    StatisticsObj::Timing timing;
    timing.now = [this] { return clock_.Now(); };
    timing.period = period;
    timing.probe_timeout_ms = 300;
    object->SetTiming(timing);
    object->Init(listener_, {});
    return object;
  }
  FakeClock clock_;
  std::shared_ptr<RecordingStatisticsListener> listener_ = std::make_shared<RecordingStatisticsListener>();
};

TEST_F(StatisticsTest, FrameWindowsCountFramesAndBytes) {
  auto object = Make();
  std::vector<uint8_t> frame(10000);
  // Before Start nobody hears of frames or names.
  object->FrameSendCb(frame.data(), 10000);
  object->EncoderChanged("X264");
  object->CapturerChanged("X11");
  EXPECT_TRUE(listener_->Calls().empty());

  object->Start();
  // The first frame closes the window that began at the clock's epoch.
  object->FrameSendCb(frame.data(), 10000);
  auto calls = listener_->Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].name, "frames");
  EXPECT_EQ(calls[1].value, 0);
  EXPECT_EQ(calls[2].name, "bytes");
  EXPECT_EQ(calls[2].value, 0);

  // 10,000 bytes every 40 ms: 25 frames and 250,000 bytes per report; the
  // frame that closes a window is counted in neither.
  for (int i = 0; i < 26 * 3; ++i) {
    clock_.Advance(40ms);
    object->FrameSendCb(frame.data(), 10000);
  }
  const auto frames = listener_->Calls("frames");
  const auto bytes = listener_->Calls("bytes");
  ASSERT_EQ(frames.size(), 4u);
  ASSERT_EQ(bytes.size(), 4u);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(frames[i].value, 25) << i;
    EXPECT_EQ(bytes[i].value, 250000) << i;
  }
  calls = listener_->Calls();
  for (size_t i = 1; i < calls.size(); i += 2) {
    EXPECT_EQ(calls[i].name, "frames");
    EXPECT_EQ(calls[i + 1].name, "bytes");
  }

  object->EncoderChanged("X264");
  object->CapturerChanged("X11");
  ASSERT_EQ(listener_->Count("encoder"), 1u);
  EXPECT_EQ(listener_->Calls("encoder")[0].text, "X264");
  EXPECT_EQ(listener_->Calls("capturer")[0].text, "X11");
}

TEST_F(StatisticsTest, AWindowNeedsMoreThanOnePointZeroZeroOneSeconds) {
  auto object = Make();
  object->Start();
  object->FrameSendCb(nullptr, 1);  // closes the epoch window
  clock_.Advance(1000999999ns);
  object->FrameSendCb(nullptr, 5);
  EXPECT_EQ(listener_->Count("frames"), 1u) << "exactly 1.000999999 s does not close it";
  clock_.Advance(1ns);
  object->FrameSendCb(nullptr, 7);
  ASSERT_EQ(listener_->Count("frames"), 2u);
  EXPECT_EQ(listener_->Calls("frames")[1].value, 1);
  EXPECT_EQ(listener_->Calls("bytes")[1].value, 5);
}

TEST_F(StatisticsTest, AGoneListenerNeitherHearsNorResets) {
  // The object gets a handle of its own on the recorder: dropping the handle
  // makes the listener gone while what reached it stays readable.
  const auto recorder = listener_;
  listener_ = std::shared_ptr<RecordingStatisticsListener>(recorder.get(), [](RecordingStatisticsListener*) {});
  auto object = Make();
  object->Start();
  object->FrameSendCb(nullptr, 1);  // closes the epoch window
  ASSERT_EQ(recorder->Count("frames"), 1u);
  clock_.Advance(2s);
  listener_.reset();
  const size_t heard = recorder->Calls().size();
  object->FrameSendCb(nullptr, 5);
  EXPECT_EQ(recorder->Calls().size(), heard) << "nothing reached the gone listener";

  // The window the second frame could not close is still open since the
  // first frame and holds neither frame: the next listener hears 0 and 0
  // from a frame at the same moment.
  auto next = std::make_shared<RecordingStatisticsListener>();
  object->Init(next, {});
  object->FrameSendCb(nullptr, 7);
  ASSERT_EQ(next->Count("frames"), 1u);
  ASSERT_EQ(next->Count("bytes"), 1u);
  EXPECT_EQ(next->Calls("frames")[0].value, 0);
  EXPECT_EQ(next->Calls("bytes")[0].value, 0);

  object.reset();
  EXPECT_EQ(recorder->Calls().size(), heard) << "no OnStopped to the gone listener";
  EXPECT_EQ(next->Count("stopped"), 1u);
}

TEST_F(StatisticsTest, DelayOfALoopbackListenerInMilliseconds) {
  testsupport::OpenListener listener;
  clock_.step = 7'000'000;  // each reading 7 ms later
  auto object = Make();
  object->SetRemoteIpPort("127.0.0.1", listener.Port());
  EXPECT_EQ(GrepOwnLog("set remote ip 127.0.0.1 port " + std::to_string(listener.Port())).size(), 1u);
  object->Start();
  ASSERT_TRUE(WaitFor([&] { return listener_->Count("delay") >= 1; }));
  EXPECT_EQ(listener_->Calls("delay")[0].value, 7);
  EXPECT_TRUE(listener.HasPendingConnection());
}

TEST_F(StatisticsTest, DelayWithTheRealClock) {
  testsupport::OpenListener listener;
  auto object = std::make_unique<StatisticsObj>();
  StatisticsObj::Timing timing;
  timing.period = 20ms;
  object->SetTiming(timing);
  object->Init(listener_, {});
  object->SetRemoteIpPort("127.0.0.1", listener.Port());
  object->Start();
  ASSERT_TRUE(WaitFor([&] { return listener_->Count("delay") >= 3; }));
  for (const auto& c : listener_->Calls("delay")) EXPECT_LT(c.value, 1000);
}

TEST_F(StatisticsTest, AClosedPortReportsAllBitsSet) {
  auto object = Make();
  const size_t timeouts = GrepOwnLog("check network arrive timeout").size();
  object->SetRemoteIpPort("127.0.0.1", testsupport::ClosedPort());
  object->Start();
  ASSERT_TRUE(WaitFor([&] { return listener_->Count("delay") >= 1; }));
  EXPECT_EQ(listener_->Calls("delay")[0].value, 4294967295LL);
  EXPECT_EQ(GrepOwnLog("check network arrive timeout").size(), timeouts + 1);
}

TEST_F(StatisticsTest, AnUnansweredConnectTimesOutAfterTheProbeTime) {
  testsupport::FullListener full;
  auto object = std::make_unique<StatisticsObj>();
  StatisticsObj::Timing timing;
  timing.probe_timeout_ms = 200;
  timing.period = 1h;
  object->SetTiming(timing);
  object->Init(listener_, {});
  object->SetRemoteIpPort("127.0.0.1", full.Port());
  const auto start = Clock::now();
  object->Start();
  ASSERT_TRUE(WaitFor([&] { return listener_->Count("delay") >= 1; }));
  EXPECT_EQ(listener_->Calls("delay")[0].value, 4294967295LL);
  EXPECT_GE(Clock::now() - start, 190ms);
}

TEST_F(StatisticsTest, NoAddressWarnsOncePerPeriodAndReportsNothing) {
  const std::string line = "ip  port 0";
  const size_t before = GrepOwnLog(line).size();
  auto object = Make(1h);
  object->Start();
  ASSERT_TRUE(WaitFor([&] { return GrepOwnLog(line).size() == before + 1; }));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(GrepOwnLog(line).size(), before + 1) << "one check per period";
  EXPECT_EQ(listener_->Count("delay"), 0u);

  // A short period: a warning each time round, still no report.
  auto fast = Make(5ms);
  fast->Start();
  ASSERT_TRUE(WaitFor([&] { return GrepOwnLog(line).size() >= before + 5; }));
  EXPECT_EQ(listener_->Count("delay"), 0u);
}

TEST_F(StatisticsTest, StartOnceEvenFromTwoThreadsAndTheDestructorStops) {
  const std::string line = "ip  port 0";
  const size_t before = GrepOwnLog(line).size();
  auto object = Make(1h);
  std::atomic<bool> go{false};
  std::thread a([&] {
    while (!go) {
    }
    object->Start();
  });
  std::thread b([&] {
    while (!go) {
    }
    object->Start();
  });
  go = true;
  a.join();
  b.join();
  object->Start();
  EXPECT_EQ(listener_->Count("started"), 1u);
  ASSERT_TRUE(WaitFor([&] { return GrepOwnLog(line).size() >= before + 1; }));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(GrepOwnLog(line).size(), before + 1) << "one measurement thread";
  const auto start = Clock::now();
  object.reset();
  EXPECT_LT(Clock::now() - start, 5s) << "the pause is cut short";
  const auto calls = listener_->Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().name, "stopped");
  EXPECT_EQ(listener_->Count("stopped"), 1u);
}

TEST_F(StatisticsTest, SetRemoteIpPortWhileTheProbeRuns) {
  testsupport::OpenListener listener;
  const uint16_t closed = testsupport::ClosedPort();
  auto object = Make(1ms);
  object->Start();
  for (int i = 0; i < 300; ++i) {
    if (i % 3 == 0) object->SetRemoteIpPort("127.0.0.1", listener.Port());
    if (i % 3 == 1) object->SetRemoteIpPort("127.0.0.1", closed);
    if (i % 3 == 2) object->SetRemoteIpPort("", 0);
    std::this_thread::sleep_for(200us);
  }
  object->SetRemoteIpPort("127.0.0.1", listener.Port());
  const size_t reports = listener_->Count("delay");
  ASSERT_TRUE(WaitFor([&] { return listener_->Count("delay") > reports; }));
}

TEST_F(StatisticsTest, TheManagerStartsItsObjectWhileItLives) {
  auto object = std::shared_ptr<StatisticsObj>(Make(1h));
  kvs::StatisticsManager manager(object);
  manager.Start();
  EXPECT_EQ(listener_->Count("started"), 1u);
  object.reset();
  manager.Start();  // gone: nothing
  EXPECT_EQ(listener_->Count("started"), 1u);
  EXPECT_EQ(listener_->Count("stopped"), 1u);
}

}  // namespace
