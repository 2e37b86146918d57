// The ultrasound discover way: simulated microphones play bursts of the test
// modulator, the simulated radio carries its notify packet, and a manual
// clock decides when codes are lost and when restarts are due.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ble_peer/notify_observer.h"
#include "connection/discover/ultrasound_discover/ultrasound_discover.h"
#include "connection/discover/ultrasound_discover/ultrasound_discover_impl.h"
#include "discover_test_support.h"
#include "ultrasound_sounds.h"
#include "platform/audio/microphone_capture.h"
#include "platform/bluetooth/ble_radio.h"
#include "platform/bluetooth/bluetooth_power.h"
#include "testsupport/wait.h"
#include "ultrasound/modem/config/mfsk_config.h"
#include "ultrasound/screenshare_info.h"
#include "ultrasound_peer/test_modulator.h"

namespace {
namespace ultrasound_way {

using connection::DeviceInfo;
using connection::UltraSoundDiscover;
using distest::Event;
using distest::UsBurstTwice;
using distest::UsHum;
using distest::LogMark;
using distest::ManualClock;
using distest::RecordingListener;
using platform::SimulatedMicrophones;
using platform::ble::SimulatedAir;
using testsupport::WaitFor;
using UsImplT = connection::UltraSoundDiscover::UltraSoundDiscoverImpl;

constexpr char kWayFile[] = "ultrasound_discover.cpp";

platform::SimulatedMicrophone UsMic(const std::string& name, std::vector<int16_t> samples) {
  platform::SimulatedMicrophone mic;
  mic.name = name;
  mic.is_default = true;
  mic.samples = std::move(samples);
  return mic;
}

std::vector<std::string> Codes(const std::vector<DeviceInfo>& devices) {
  std::vector<std::string> codes;
  for (const auto& d : devices) codes.push_back(d.pin_code);
  return codes;
}

// The device lists reported, in order.
std::vector<std::vector<std::string>> Lists(const std::vector<Event>& events) {
  std::vector<std::vector<std::string>> lists;
  for (const auto& e : events) {
    if (e.kind == "devices") lists.push_back(Codes(e.devices));
  }
  return lists;
}

class UltraSoundWayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(platform::MicrophoneCapture::Get()->Name(), "SIMULATED");
    SimulatedMicrophones::Reset();
    SimulatedMicrophones::SetSpeed(4);
    SimulatedMicrophones::Set({UsMic("Hum Mic", UsHum(1))});
    SimulatedAir::Reset();
    platform::SetSimulatedBluetoothPower(platform::BluetoothPower::kOn);
  }
  void TearDown() override {
    way_.reset();
    SimulatedMicrophones::Reset();
    SimulatedAir::Reset();
    platform::SetSimulatedBluetoothPower(platform::BluetoothPower::kOn);
  }

  // A way ticking every 5 ms on the manual clock, initialised and listened to.
  UltraSoundDiscover& MakeWay() {
    connection::UltraSoundTimings timings;
    timings.tick = std::chrono::milliseconds(5);
    way_ = std::make_unique<UltraSoundDiscover>(timings, clock_.Fn());
    EXPECT_EQ(way_->Init(), 0);
    way_->SetDiscoverListener(listener_);
    return *way_;
  }
  UltraSoundDiscover& StartedWay() {
    MakeWay();
    EXPECT_EQ(way_->Start(), 0);
    EXPECT_TRUE(listener_->WaitForKind("start"));
    EXPECT_TRUE(log_.WaitCount("CallUltraSoundSdkStart", 1));
    return *way_;
  }
  UsImplT& Impl() { return *way_->impl(); }
  // Stops the way and waits until it has told so.
  void StopAndWait() {
    const size_t stops = listener_->KindCount("stop");
    EXPECT_EQ(way_->Stop(), 0);
    EXPECT_TRUE(listener_->WaitForKind("stop", stops + 1));
  }
  bool WaitForList(const std::vector<std::string>& codes) {
    return listener_->WaitForEvents([&](const std::vector<Event>& events) {
      auto lists = Lists(events);
      return std::find(lists.begin(), lists.end(), codes) != lists.end();
    });
  }

  ManualClock clock_;
  LogMark log_{kWayFile};
  std::shared_ptr<RecordingListener> listener_ = std::make_shared<RecordingListener>();
  std::unique_ptr<UltraSoundDiscover> way_;
};

TEST_F(UltraSoundWayTest, StartAdvertisesTheNotifyPacketAndListensOnce) {
  ble_peer::NotifyObserver observer;
  observer.Start();
  MakeWay();
  EXPECT_EQ(static_cast<uint32_t>(way_->way), 8u);
  EXPECT_EQ(way_->Start(), 0);
  ASSERT_TRUE(listener_->WaitForKind("start"));
  ASSERT_TRUE(log_.WaitCount("CallUltraSoundSdkStart", 1));
  // In order, on the loop thread; the first tick starts both channels.
  const long init = log_.Position("Init"), start = log_.Position("Start");
  const long ble = log_.Position("CallBleSdkStart"), mic = log_.Position("CallUltraSoundSdkStart");
  EXPECT_GE(init, 0);
  EXPECT_LT(init, start);
  EXPECT_LT(start, ble);
  EXPECT_LT(ble, mic);
  EXPECT_NE(listener_->Events().front().thread_id, std::this_thread::get_id());
  EXPECT_EQ(distest::ThreadsNamed("UltraSoundDiscover"), 1);

  ASSERT_TRUE(WaitFor([&] { return !observer.Values().empty(); }));
  EXPECT_EQ(observer.Values().front(), 1);
  EXPECT_EQ(observer.LocalNames().front().size(), 3u);
  ASSERT_TRUE(WaitFor([] { return SimulatedMicrophones::StartedName() == "Hum Mic"; }));

  // A second start changes nothing: Stop's report follows the first start alone.
  EXPECT_EQ(way_->Start(), 0);
  StopAndWait();
  EXPECT_EQ(listener_->Kinds(), (std::vector<std::string>{"start", "devices", "stop"}));
  EXPECT_EQ(log_.Count("Start"), 1u);
  EXPECT_EQ(log_.Count("CallBleSdkStart"), 1u);
  EXPECT_EQ(log_.Count("CallUltraSoundSdkStart"), 1u);
  observer.Stop();
}

TEST_F(UltraSoundWayTest, HeardCodeIsListedOnceWhileHeardAgain) {
  std::vector<int16_t> sound = UsBurstTwice("AB3CDE7F");
  const std::vector<int16_t> hum = UsHum(0.5);
  sound.insert(sound.end(), hum.begin(), hum.end());
  SimulatedMicrophones::Set({UsMic("Code Mic", sound)});
  StartedWay();
  ASSERT_TRUE(WaitForList({"AB3CDE7F"}));
  // The loop plays the code again and again.
  ASSERT_TRUE(log_.WaitCount("OnDiscovered = ***", 3));
  StopAndWait();

  const auto events = listener_->Events();
  ASSERT_EQ(Lists(events), (std::vector<std::vector<std::string>>{{"AB3CDE7F"}, {}}));
  const DeviceInfo& d = events[1].devices.at(0);
  EXPECT_EQ(d.discover_way, 8u);
  EXPECT_EQ(d.rssi, (std::map<connection::DiscoverWay, int32_t>{{connection::kUltrasound, 0}}));
  ASSERT_EQ(d.ip_infos.size(), 2u);
  EXPECT_TRUE(d.ip_infos[0].ip.empty());
  EXPECT_TRUE(d.ip_infos[1].ip.empty());
  EXPECT_EQ(d.ip_infos[1].port, 0);
  EXPECT_TRUE(d.dev_name.empty());
  EXPECT_TRUE(d.wifi_info.bssid.empty());
  EXPECT_TRUE(d.wifi_info.ssid.empty());
  EXPECT_FALSE(d.p2p_info.enable);
  // Every listener call on one thread, not the caller's.
  for (const auto& e : events) EXPECT_EQ(e.thread_id, events.front().thread_id);
  EXPECT_EQ(log_.Count("ultrasound_devices changed: [] -> [***]"), 1u);
  EXPECT_EQ(log_.Containing("AB3CDE7F"), 0u);
}

TEST_F(UltraSoundWayTest, CodeNotHeardForTheLostTimeLeavesTheList) {
  // Heard once, then a long hum.
  std::vector<int16_t> sound = UsBurstTwice("AB3CDE7F");
  const std::vector<int16_t> hum = UsHum(120);
  sound.insert(sound.end(), hum.begin(), hum.end());
  SimulatedMicrophones::Set({UsMic("Code Mic", sound)});
  StartedWay();
  ASSERT_TRUE(WaitForList({"AB3CDE7F"}));

  clock_.Advance(std::chrono::milliseconds(9999));
  ASSERT_TRUE(clock_.WaitReads());
  EXPECT_EQ(Lists(listener_->Events()).size(), 1u);
  EXPECT_EQ(log_.Count("Device(***) have been lost"), 0u);

  clock_.Advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(WaitForList({}));
  EXPECT_EQ(Lists(listener_->Events()), (std::vector<std::vector<std::string>>{{"AB3CDE7F"}, {}}));
  EXPECT_EQ(log_.Count("Device(***) have been lost"), 1u);
  EXPECT_EQ(log_.Count("ultrasound_devices changed: [***] -> []"), 1u);
  EXPECT_EQ(log_.Containing("AB3CDE7F"), 0u);
}

TEST_F(UltraSoundWayTest, TwoCodesAreListedInAscendingOrder) {
  std::vector<int16_t> sound = UsBurstTwice("XK3PQ7");
  for (const auto& part : {UsHum(0.3), UsBurstTwice("D4MNV2"), UsHum(120)}) {
    sound.insert(sound.end(), part.begin(), part.end());
  }
  SimulatedMicrophones::Set({UsMic("Code Mic", sound)});
  StartedWay();
  ASSERT_TRUE(WaitForList({"D4MNV2", "XK3PQ7"}));
  EXPECT_EQ(Lists(listener_->Events()), (std::vector<std::vector<std::string>>{{"XK3PQ7"}, {"D4MNV2", "XK3PQ7"}}));
  EXPECT_EQ(log_.Count("ultrasound_devices changed: [***] -> [***,***]"), 1u);
}

TEST_F(UltraSoundWayTest, EmptyCodesAndCodesWhileNotRunningChangeNothing) {
  const struct {
    const char* name;
    bool start;
    std::string code;
  } cases[] = {
      {"empty code while started", true, ""},
      {"code while ready", false, "AB3CDE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    listener_ = std::make_shared<RecordingListener>();
    LogMark log(kWayFile);
    MakeWay();
    if (c.start) {
      way_->Start();
      ASSERT_TRUE(listener_->WaitForKind("start"));
    }
    Impl().OnDiscovered(c.code);
    // Handlers run in order: a later Stop or Init shows the code was handled.
    if (c.start) {
      StopAndWait();
    } else {
      way_->Init();
      ASSERT_TRUE(log.WaitCount("Init", 2));
    }
    EXPECT_EQ(Lists(listener_->Events()), (c.start ? std::vector<std::vector<std::string>>{{}}
                                                   : std::vector<std::vector<std::string>>{}));
    EXPECT_EQ(log.Count("OnDiscovered = ***"), 0u);
    EXPECT_EQ(log.Containing("ultrasound_devices changed"), 0u);
    way_.reset();
  }
  // The same code while started is taken: the case above is the state's doing.
  listener_ = std::make_shared<RecordingListener>();
  StartedWay();
  Impl().OnDiscovered("AB3CDE");
  EXPECT_TRUE(WaitForList({"AB3CDE"}));
}

TEST_F(UltraSoundWayTest, StopOnAStartedWayEndsAdvertisingAndListening) {
  StartedWay();
  Impl().OnDiscovered("AB3CDE");
  ASSERT_TRUE(WaitForList({"AB3CDE"}));
  ASSERT_TRUE(WaitFor([] { return !SimulatedAir::Advertised().empty(); }));
  ASSERT_TRUE(WaitFor([] { return !SimulatedMicrophones::StartedName().empty(); }));
  StopAndWait();
  EXPECT_EQ(listener_->Kinds(), (std::vector<std::string>{"start", "devices", "devices", "stop"}));
  EXPECT_TRUE(listener_->Events()[2].devices.empty());
  EXPECT_TRUE(WaitFor([] { return SimulatedAir::Advertised().empty(); }));
  EXPECT_TRUE(WaitFor([] { return SimulatedMicrophones::StartedName().empty(); }));
  EXPECT_EQ(Impl().state(), 1);
  EXPECT_TRUE(distest::ThreadGone("UltraSoundDiscover"));
  EXPECT_LT(log_.Position("CallBleSdkStop"), log_.Position("CallUltraSoundSdkStop"));
}

TEST_F(UltraSoundWayTest, StopOnAWayNotStartedDoesNothing) {
  for (bool init : {false, true}) {
    SCOPED_TRACE(init ? "ready" : "created");
    LogMark log(kWayFile);
    connection::UltraSoundTimings timings;
    way_ = std::make_unique<UltraSoundDiscover>(timings, clock_.Fn());
    way_->SetDiscoverListener(listener_);
    if (init) way_->Init();
    EXPECT_EQ(way_->Stop(), 0);
    EXPECT_EQ(way_->Stop(), 0);
    way_->Init();  // runs after both stops
    ASSERT_TRUE(log.WaitCount("Init", init ? 2 : 1));
    Impl().Flush();
    EXPECT_EQ(log.Count("Stop"), 0u);
    EXPECT_EQ(listener_->Events().size(), 0u);
    EXPECT_EQ(Impl().state(), 1);
    way_.reset();
  }
}

TEST_F(UltraSoundWayTest, PauseKeepsCodesAndResumeStartsBothChannelsAgain) {
  StartedWay();
  Impl().OnDiscovered("AB3CDE");
  ASSERT_TRUE(WaitForList({"AB3CDE"}));
  ASSERT_TRUE(WaitFor([] { return !SimulatedAir::Advertised().empty(); }));

  way_->Pause();
  Impl().Flush();
  EXPECT_EQ(log_.Count("Pause"), 1u);
  EXPECT_TRUE(WaitFor([] { return SimulatedAir::Advertised().empty(); }));
  EXPECT_TRUE(WaitFor([] { return SimulatedMicrophones::StartedName().empty(); }));
  EXPECT_EQ(log_.Count("CallBleSdkStop"), 1u);
  EXPECT_EQ(log_.Count("CallUltraSoundSdkStop"), 1u);
  EXPECT_EQ(Impl().state(), 3);

  // Almost the lost time passes while paused; the code counts from when it was heard.
  clock_.Advance(std::chrono::milliseconds(9000));
  way_->Resume();
  ASSERT_TRUE(log_.WaitCount("CallUltraSoundSdkStart", 2));
  EXPECT_EQ(log_.Count("CallBleSdkStart"), 2u);
  EXPECT_TRUE(WaitFor([] { return !SimulatedAir::Advertised().empty(); }));
  EXPECT_TRUE(WaitFor([] { return SimulatedMicrophones::StartedName() == "Hum Mic"; }));
  ASSERT_TRUE(clock_.WaitReads());
  EXPECT_EQ(Lists(listener_->Events()).size(), 1u);
  clock_.Advance(std::chrono::milliseconds(1000));
  ASSERT_TRUE(WaitForList({}));

  // Stop on a paused way: ready, worker gone, empty list and OnStop.
  Impl().OnDiscovered("XK3PQ7");
  ASSERT_TRUE(WaitForList({"XK3PQ7"}));
  way_->Pause();
  ASSERT_TRUE(log_.WaitCount("Pause", 2));
  StopAndWait();
  EXPECT_EQ(Impl().state(), 1);
  EXPECT_TRUE(distest::ThreadGone("UltraSoundDiscover"));
  const auto events = listener_->Events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2].kind, "devices");
  EXPECT_TRUE(events[events.size() - 2].devices.empty());
  EXPECT_EQ(events.back().kind, "stop");
}

TEST_F(UltraSoundWayTest, ForceRefreshRestartsOnlyARunningWay) {
  for (bool running : {true, false}) {
    SCOPED_TRACE(running ? "running" : "ready");
    listener_ = std::make_shared<RecordingListener>();
    LogMark log(kWayFile);
    if (running) {
      StartedWay();
      Impl().OnDiscovered("AB3CDE");
      ASSERT_TRUE(WaitForList({"AB3CDE"}));
    } else {
      MakeWay();
    }
    way_->ForceRefresh();
    EXPECT_EQ(log.Count("ForceRefresh"), 1u);
    if (running) {
      ASSERT_TRUE(listener_->WaitForKind("start", 2));
      EXPECT_EQ(listener_->Kinds(), (std::vector<std::string>{"start", "devices", "devices", "stop", "start"}));
      EXPECT_TRUE(listener_->Events()[2].devices.empty());
      EXPECT_TRUE(log.WaitCount("CallUltraSoundSdkStart", 2));
    } else {
      way_->Init();
      ASSERT_TRUE(log.WaitCount("Init", 2));
      EXPECT_EQ(log.Count("Stop"), 0u);
      EXPECT_TRUE(listener_->Events().empty());
    }
    way_.reset();
  }
}

struct UsErrorCase {
  const char* name;
  bool bluetooth_off;
  bool silent_microphone;
  const char* error_line;
  const char* start_line;
};

// The case's name in GoogleTest's listing.

void PrintTo(const UsErrorCase& c, std::ostream* os) { *os << c.name; }

class UltraSoundErrorTest : public UltraSoundWayTest, public ::testing::WithParamInterface<UsErrorCase> {};

TEST_P(UltraSoundErrorTest, ReportsEachErrorAndRestartsOncePerSpacing) {
  const UsErrorCase& c = GetParam();
  platform::ScopedBluetoothPower power(c.bluetooth_off ? platform::BluetoothPower::kOff
                                                       : platform::BluetoothPower::kOn);
  if (c.silent_microphone) {
    SimulatedMicrophones::SetSpeed(8);
    SimulatedMicrophones::Set({UsMic("Quiet Mic", {0, 0, 0, 0})});
  }
  MakeWay();
  way_->Start();
  ASSERT_TRUE(log_.WaitCount(c.error_line, 1));
  ASSERT_TRUE(listener_->WaitForKind("error"));
  // The clock stands: however many ticks pass, no restart.
  ASSERT_TRUE(clock_.WaitReads(20));
  EXPECT_EQ(log_.Count(c.start_line), 1u);
  clock_.Advance(std::chrono::milliseconds(2999));
  ASSERT_TRUE(clock_.WaitReads(20));
  EXPECT_EQ(log_.Count(c.start_line), 1u);

  clock_.Advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(log_.WaitCount(c.start_line, 2));
  ASSERT_TRUE(log_.WaitCount(c.error_line, 2));
  ASSERT_TRUE(listener_->WaitForKind("error", 2));
  StopAndWait();
  // One OnError for each error line, and no list but Stop's.
  EXPECT_EQ(listener_->KindCount("error"), log_.Count(c.error_line));
  EXPECT_EQ(Lists(listener_->Events()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, UltraSoundErrorTest,
    ::testing::Values(UsErrorCase{"BluetoothOff", true, false, "BLE OnError:PoweredOff", "CallBleSdkStart"},
                      UsErrorCase{"SilentMicrophone", false, true, "ULTRA OnError:no sound", "CallUltraSoundSdkStart"}),
    [](const ::testing::TestParamInfo<UsErrorCase>& info) { return std::string(info.param.name); });

TEST_F(UltraSoundWayTest, SilentMicrophoneGetsAFreshReceiver) {
  SimulatedMicrophones::SetSpeed(8);
  SimulatedMicrophones::Set({UsMic("Quiet Mic", {0, 0, 0, 0})});
  MakeWay();
  way_->Start();
  ASSERT_TRUE(log_.WaitCount("ULTRA OnError:no sound", 1));
  const size_t opened = SimulatedMicrophones::OpenedNames().size();
  clock_.Advance(std::chrono::milliseconds(3000));
  ASSERT_TRUE(log_.WaitCount("CallUltraSoundSdkStart", 2));
  // The new receiver opens the microphone again.
  EXPECT_TRUE(WaitFor([&] { return SimulatedMicrophones::OpenedNames().size() > opened; }));
  // Advertising is not touched by microphone errors.
  EXPECT_EQ(log_.Count("CallBleSdkStart"), 1u);
}

TEST_F(UltraSoundWayTest, ErrorsWhileNotRunningAreDropped) {
  MakeWay();
  Impl().OnBleError(ble::ErrorCode::kPoweredOff);
  Impl().OnUltraSoundError(ultrasound::kNoSound);
  way_->Init();
  ASSERT_TRUE(log_.WaitCount("Init", 2));
  EXPECT_EQ(log_.Containing("OnError:"), 0u);
  EXPECT_TRUE(listener_->Events().empty());
}

TEST_F(UltraSoundWayTest, ErrorNamesCoverEveryCode) {
  const struct {
    int code;
    const char* name;
  } names[] = {{0, "succ"},           {100, "content empty"},     {101, "open speaker error"},
               {102, "close speaker error"}, {103, "already stopped"}, {104, "already started"},
               {200, "udi exception"}, {300, "open mic error"},    {301, "close mic error"},
               {302, "no sound"},      {900, "invalid uid"},       {901, "invalid show_code"},
               {1000, "write data error"}, {1001, "append data error"}, {1002, "open file error"},
               {303, "unknown error code"}, {-1, "unknown error code"}};
  for (const auto& n : names) {
    EXPECT_STREQ(connection::UltraSoundErrorName(static_cast<ultrasound::ErrorCode>(n.code)), n.name) << n.code;
  }
}

TEST_F(UltraSoundWayTest, InitAgainOnARunningWayLeavesItReadyAndDestructible) {
  StartedWay();
  way_->Pause();
  ASSERT_TRUE(log_.WaitCount("Pause", 1));
  way_->Init();
  Impl().Flush();
  EXPECT_EQ(log_.Count("Init"), 2u);
  EXPECT_EQ(Impl().state(), 1);
  // The paused worker is woken and ends.
  ASSERT_TRUE(WaitFor([] { return distest::ThreadsNamed("UltraSoundDiscover") == 0; }));
  way_->Start();
  ASSERT_TRUE(listener_->WaitForKind("start", 2));
  way_.reset();
  EXPECT_TRUE(distest::ThreadGone("UltraSoundDiscover"));
  EXPECT_EQ(listener_->Kinds().back(), "stop");
}

TEST_F(UltraSoundWayTest, DestructionStopsTheWayAndSilencesItsCallbacks) {
  std::vector<int16_t> sound = UsBurstTwice("AB3CDE7F");
  const std::vector<int16_t> hum = UsHum(0.3);
  sound.insert(sound.end(), hum.begin(), hum.end());
  SimulatedMicrophones::Set({UsMic("Code Mic", sound)});
  StartedWay();
  ASSERT_TRUE(WaitForList({"AB3CDE7F"}));
  const uint64_t frames = SimulatedMicrophones::DeliveredFrames();
  ASSERT_TRUE(WaitFor([&] { return SimulatedMicrophones::DeliveredFrames() > frames; }));

  way_.reset();
  const auto kinds = listener_->Kinds();
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(kinds.back(), "stop");
  EXPECT_TRUE(listener_->Events()[kinds.size() - 2].devices.empty());
  const long begin = log_.Position("discover start deconsturct");
  const long stop = log_.Position("Stop");
  const long end = log_.Position("discover end deconsturct");
  EXPECT_GE(begin, 0);
  EXPECT_LT(begin, stop);
  EXPECT_LT(stop, end);
  EXPECT_TRUE(distest::ThreadGone("UltraSoundDiscover"));
  EXPECT_TRUE(SimulatedAir::Advertised().empty());
  EXPECT_TRUE(SimulatedMicrophones::StartedName().empty());
  // Nothing reaches the listener afterwards.
  EXPECT_EQ(listener_->Kinds(), kinds);
}

}  // namespace ultrasound_way
}  // namespace
