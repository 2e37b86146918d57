// The presentation-mode controller against a test panel on loopback.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "PPTMode/ppt_mode_controller.h"
#include "platform/display_list.h"
#include "platform/main_queue.h"
#include "platform/pointer_events.h"
#include "platform/window_list.h"
#include "testpeer/presentation_panel.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "testsupport/wait.h"

namespace {

// A 1920 x 1080 screen at (x, 0).
platform::DisplayInfo Screen(uint32_t id, int32_t x) {
  platform::DisplayInfo d;
  d.id = id;
  d.x = x;
  d.width = 1920;
  d.height = 1080;
  return d;
}

using namespace std::chrono_literals;
using Panel = testpeer::PresentationPanel;
using Kind = platform::RecordingPointerEvents::Kind;

constexpr const char* kUuid = "client-uuid";

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    windows_ = std::make_shared<platform::SimulatedWindowList>();
    displays_ = std::make_shared<platform::SimulatedDisplayList>();
    displays_->Add(Screen(1, 0));
    displays_->Add(Screen(2, 1920));
    displays_->SetMain(1);
    old_windows_ = platform::WindowList::Set(windows_);
    old_displays_ = platform::DisplayList::Set(displays_);
    events_ = std::make_shared<platform::RecordingPointerEvents>();
    settings_ = ppt::DefaultPPTModeSettings();
    settings_.heartbeat_pass = 5ms;
    settings_.monitor_poll = 20ms;
    settings_.monitor_step = 5ms;
    settings_.x5_ports = {};
    settings_.x3_ports = {};
  }
  void TearDown() override {
    platform::WindowList::Set(old_windows_);
    platform::DisplayList::Set(old_displays_);
  }

  std::unique_ptr<ppt::PPTModeController> Make() {
    auto controller = std::make_unique<ppt::PPTModeController>("127.0.0.1", settings_, events_);
    controller->SetUUID(kUuid);
    return controller;
  }

  // A Keynote slide show on the second screen, or none.
  void Present(bool on) {
    if (on) {
      platform::SimulatedWindowList::Window w;
      w.info = platform::WindowInfo{};
      w.info.number = 10;
      w.info.bundle_id = "com.apple.iWork.Keynote";
      w.info.pid = 100;
      w.info.x = 1920;
      w.info.width = 1920;
      w.info.height = 1080;
      windows_->Put(w);
      windows_->SetActive(10);
    } else {
      windows_->Remove(10);
      windows_->SetActive(std::nullopt);
    }
  }

  static bool HasKind(const Panel& panel, uint16_t kind) {
    for (const auto& f : panel.X5Frames()) {
      if (f.kind == kind) return true;
    }
    return false;
  }
  static bool HasMode(const Panel& panel, uint32_t mode) {
    for (const auto& m : panel.X3Messages()) {
      if (m.mode == mode) return true;
    }
    return false;
  }
  std::vector<int32_t> KeysDown() {
    platform::MainQueue().Sync([] {});
    std::vector<int32_t> keys;
    for (const auto& c : events_->calls()) {
      if (c.kind == Kind::kKey && c.down) keys.push_back(c.key);
    }
    return keys;
  }

  std::shared_ptr<platform::SimulatedWindowList> windows_;
  std::shared_ptr<platform::SimulatedDisplayList> displays_;
  std::shared_ptr<platform::WindowList> old_windows_;
  std::shared_ptr<platform::DisplayList> old_displays_;
  std::shared_ptr<platform::RecordingPointerEvents> events_;
  ppt::PPTModeSettings settings_;
};

size_t Count(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

TEST_F(ControllerTest, X5SessionAuthenticatesBeatsAndReportsTheSlideShow) {
  Panel panel(Panel::Protocol::kX5);
  settings_.x5_ports = {panel.Port()};
  auto controller = Make();
  controller->StartRun(0);

  ASSERT_TRUE(panel.WaitFor([&] { return HasKind(panel, 256); }));
  EXPECT_EQ(Count("ppt connect port:" + std::to_string(panel.Port())), 1u);
  EXPECT_EQ(Count("ppt use protocol x5"), 1u);
  Present(true);
  ASSERT_TRUE(panel.WaitFor([&] { return HasKind(panel, 257); }));
  ASSERT_TRUE(testsupport::WaitFor([] { return Count("ppt send present status:1 result:") >= 1; }));
  // Several heartbeats: one at once, then one every 8 passes.
  ASSERT_TRUE(panel.WaitFor([&] {
    const auto frames = panel.X5Frames();
    return std::count_if(frames.begin(), frames.end(), [](const Panel::X5Frame& f) { return f.kind == 1; }) >= 3;
  }));
  controller->StopRun();

  const auto frames = panel.X5Frames();
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames[0].kind, 2);
  EXPECT_EQ(frames[0].sequence, 1);
  std::vector<uint8_t> auth{0x00};
  auth.insert(auth.end(), kUuid, kUuid + std::strlen(kUuid));
  EXPECT_EQ(frames[0].body, auth);
  EXPECT_EQ(frames[1].kind, 1);  // the first heartbeat goes out at once, before the first poll
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].sequence, i + 1);
    EXPECT_TRUE(frames[i].length_ok && frames[i].check_ok) << i;
    EXPECT_EQ(frames[i].session, frames[0].session);
  }
}

TEST_F(ControllerTest, RacingSendersKeepSequenceAndCheckBytes) {
  Panel panel(Panel::Protocol::kX5);
  settings_.x5_ports = {panel.Port()};
  settings_.heartbeat_pass = 0ms;  // a heartbeat every 8 passes without rest
  settings_.monitor_poll = 1ms;
  settings_.monitor_step = 1ms;
  auto controller = Make();
  controller->StartRun(0);
  ASSERT_TRUE(panel.WaitFor([&] { return HasKind(panel, 256); }));

  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t) {
    senders.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) controller->SendPPTModeToServer((i + t) % 2 == 0);
    });
  }
  for (auto& s : senders) s.join();
  ASSERT_TRUE(panel.WaitFor([&] {
    const auto frames = panel.X5Frames();
    return std::count_if(frames.begin(), frames.end(), [](const Panel::X5Frame& f) { return f.kind >= 256; }) >= 1201;
  }));
  controller->StopRun();
  const auto frames = panel.X5Frames();
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i].sequence, static_cast<uint16_t>(i + 1)) << i;
    ASSERT_TRUE(frames[i].length_ok && frames[i].check_ok) << i;
  }
}

TEST_F(ControllerTest, PageCommandsBecomeKeysOnTheMainLoop) {
  const struct {
    Panel::Protocol protocol;
    uint32_t command;
    int count;
    std::vector<int32_t> keys;
  } cases[] = {
      {Panel::Protocol::kX5, 0x8112, 1, {121}}, {Panel::Protocol::kX5, 0x8111, 1, {116}},
      {Panel::Protocol::kX5, 0x8100, 1, {53}},  {Panel::Protocol::kX5, 0x8113, 1, {}},
      {Panel::Protocol::kX5, 0x8112, 2, {121, 121}}, {Panel::Protocol::kX3, 19, 1, {121}},
      {Panel::Protocol::kX3, 20, 1, {116}},     {Panel::Protocol::kX3, 18, 1, {53}},
      {Panel::Protocol::kX3, 24, 1, {}},        {Panel::Protocol::kX3, 19, 3, {121, 121, 121}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " x" + std::to_string(c.count));
    events_->Clear();
    Panel panel(c.protocol);
    settings_.x5_ports.clear();
    settings_.x3_ports.clear();
    (c.protocol == Panel::Protocol::kX5 ? settings_.x5_ports : settings_.x3_ports).push_back(panel.Port());
    auto controller = Make();
    controller->StartRun(0);
    ASSERT_TRUE(panel.WaitFor([&] { return !panel.X5Frames().empty() || !panel.X3Messages().empty(); }));
    ASSERT_TRUE(panel.SendCommand(c.command, c.count));
    // An exit command after it marks the end: what came before has been handled by then.
    const uint32_t marker = c.protocol == Panel::Protocol::kX5 ? 0x8100 : 18;
    ASSERT_TRUE(panel.SendCommand(marker));
    std::vector<int32_t> expected = c.keys;
    expected.push_back(53);
    ASSERT_TRUE(testsupport::WaitFor([&] { return KeysDown().size() >= expected.size(); }));
    EXPECT_EQ(KeysDown(), expected);
    for (const auto& call : events_->calls()) EXPECT_EQ(call.thread_name, "main");
    controller->StopRun();
  }
  EXPECT_GE(Count("ppt recv action:33042"), 3u);
  EXPECT_GE(Count("ppt recv action:33043"), 1u);
}

TEST_F(ControllerTest, JunkFromThePanelIsIgnored) {
  std::vector<uint8_t> oversized{0x7B};
  oversized.resize(70 * 1024, 0x41);  // a frame that never ends is dropped past 64 KiB
  std::vector<uint8_t> x3_doctype;
  for (char c : std::string("<!DOCTYPE prot [<!ENTITY m '19'>]><prot><msg mode='&m;'/></prot>")) {
    x3_doctype.push_back(static_cast<uint8_t>(c));
    x3_doctype.push_back(0);
  }
  std::vector<uint8_t> x3_bad{'<', 0, 'p', 0, 0xFF, 0xD8, '<', 0, '/', 0, 'p', 0, 'r', 0, 'o', 0, 't', 0, '>', 0};
  const struct {
    const char* name;
    Panel::Protocol protocol;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"x5 bytes outside frames", Panel::Protocol::kX5, {0x00, 0x11, 0x7A, 0x7E, 0x7D}},
      {"x5 short frame", Panel::Protocol::kX5, {0x7B, 0x81, 0x12, 0x7D}},
      {"x5 oversized partial frame", Panel::Protocol::kX5, oversized},
      {"x3 document type", Panel::Protocol::kX3, x3_doctype},
      {"x3 lone surrogate", Panel::Protocol::kX3, x3_bad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events_->Clear();
    Panel panel(c.protocol);
    settings_.x5_ports.clear();
    settings_.x3_ports.clear();
    (c.protocol == Panel::Protocol::kX5 ? settings_.x5_ports : settings_.x3_ports).push_back(panel.Port());
    auto controller = Make();
    controller->StartRun(0);
    ASSERT_TRUE(panel.WaitFor([&] { return !panel.X5Frames().empty() || !panel.X3Messages().empty(); }));
    ASSERT_TRUE(panel.SendRaw(c.bytes));
    ASSERT_TRUE(panel.SendCommand(c.protocol == Panel::Protocol::kX5 ? 0x8112 : 19));
    ASSERT_TRUE(testsupport::WaitFor([&] { return !KeysDown().empty(); }));
    EXPECT_EQ(KeysDown(), std::vector<int32_t>{121});
    controller->StopRun();
  }
}

TEST_F(ControllerTest, X5RefusedThenX3WithoutAuthentication) {
  Panel panel(Panel::Protocol::kX3);
  const uint16_t closed = testsupport::ClosedPort();
  settings_.x5_ports = {closed, closed, closed};
  settings_.x3_ports = {closed, panel.Port(), closed};
  auto controller = Make();
  controller->StartRun(0);
  ASSERT_TRUE(panel.WaitFor([&] { return HasMode(panel, 18); }));
  Present(true);
  ASSERT_TRUE(panel.WaitFor([&] { return HasMode(panel, 17); }));
  controller->StopRun();

  EXPECT_EQ(Count("ppt try to connect port:" + std::to_string(closed) + " failed"), 4u);
  EXPECT_EQ(Count("ppt use protocol x3"), 1u);
  EXPECT_EQ(Count("ppt use protocol x5"), 0u);
  const auto messages = panel.X3Messages();
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[0].mode, 24u);  // no authentication: the first heartbeat comes first
  EXPECT_EQ(messages[0].uid, kUuid);
  std::vector<uint32_t> reports;
  for (const auto& m : messages) {
    if (m.mode != 24) reports.push_back(m.mode);
  }
  EXPECT_EQ(reports, (std::vector<uint32_t>{18, 17}));
}

TEST_F(ControllerTest, PortArgumentTriesOnlyThatPortWithX5) {
  Panel panel(Panel::Protocol::kX5);
  const uint16_t closed = testsupport::ClosedPort();
  settings_.x5_ports = {closed};
  settings_.x3_ports = {closed};
  auto controller = Make();
  controller->StartRun(panel.Port());
  ASSERT_TRUE(panel.WaitFor([&] { return HasKind(panel, 2); }));
  controller->StopRun();
  EXPECT_EQ(Count("ppt receive port in args, use protocol x5"), 1u);
  EXPECT_EQ(Count("ppt try to connect port:"), 0u);
  EXPECT_EQ(Count("ppt use protocol x5"), 1u);
}

TEST_F(ControllerTest, AllPortsRefusedThenRestartAfterStop) {
  const uint16_t closed = testsupport::ClosedPort();
  settings_.x5_ports = {closed};
  settings_.x3_ports = {closed};
  auto controller = Make();
  controller->StartRun(0);
  ASSERT_TRUE(testsupport::WaitFor([] { return Count("ppt ERROR: fail to bind all ports") == 1; }));

  Panel panel(Panel::Protocol::kX5);
  controller->StartRun(panel.Port());  // still running: ignored
  controller->StopRun();
  EXPECT_EQ(panel.Connections(), 0);
  EXPECT_EQ(Count("ppt try to connect port:"), 2u);

  controller->StartRun(panel.Port());
  ASSERT_TRUE(panel.WaitFor([&] { return HasKind(panel, 2); }));
  EXPECT_EQ(panel.Connections(), 1);
  controller->StopRun();
}

TEST_F(ControllerTest, PanelClosingEndsTheWorkerAndHeartbeatsFail) {
  Panel panel(Panel::Protocol::kX5);
  settings_.x5_ports = {panel.Port()};
  auto controller = Make();
  controller->StartRun(0);
  ASSERT_TRUE(panel.WaitFor([&] { return HasKind(panel, 1); }));
  panel.CloseClient();
  ASSERT_TRUE(testsupport::WaitFor([] { return Count("ppt send heart beat fail, status:-1") == 1; }));
  // The monitor still reports, into nothing.
  Present(true);
  ASSERT_TRUE(testsupport::WaitFor([] { return Count("ppt send present status:1 result:-1") == 1; }));
  controller->StopRun();
}

TEST_F(ControllerTest, StopRunEndsAWaitingReceive) {
  Panel panel(Panel::Protocol::kX5);
  settings_.x5_ports = {panel.Port()};
  settings_.heartbeat_pass = 60s;
  settings_.monitor_poll = 60s;
  auto controller = Make();
  controller->StartRun(0);
  ASSERT_TRUE(panel.WaitFor([&] { return HasKind(panel, 1); }));
  controller->StopRun();  // a hang fails by the test's time-out
  ASSERT_TRUE(panel.WaitFor([&] { return panel.StreamEnded(); }));
  const size_t frames = panel.X5Frames().size();
  controller->SendPPTModeToServer(true);  // stopped: nothing is sent
  EXPECT_EQ(panel.X5Frames().size(), frames);
  EXPECT_EQ(Count("ppt send present status:"), 0u);
}

// The receiver's address, not only 127.0.0.1, is where the controller goes.
TEST_F(ControllerTest, ReachesAPanelListeningOnTheReceiversAddress) {
  Panel::Options options;
  options.address = "127.0.0.2";
  std::unique_ptr<Panel> panel;
  try {
    panel = std::make_unique<Panel>(Panel::Protocol::kX5, options);
  } catch (const std::runtime_error& e) {
    GTEST_SKIP() << e.what();
  }
  settings_.x5_ports = {panel->Port()};
  auto controller = std::make_unique<ppt::PPTModeController>("127.0.0.2", settings_, events_);
  controller->StartRun(0);
  ASSERT_TRUE(panel->WaitFor([&] { return HasKind(*panel, 1); }));
  EXPECT_EQ(panel->Connections(), 1);
  controller->StopRun();
  EXPECT_THROW(Panel(Panel::Protocol::kX5, Panel::Options{"not-an-address"}), std::runtime_error);
}

TEST_F(ControllerTest, StopRunEndsAWaitingConnect) {
  testsupport::FullListener full;
  settings_.x5_ports = {full.Port()};
  auto controller = Make();
  controller->StartRun(0);
  std::this_thread::sleep_for(100ms);  // let the worker reach its connect
  controller->StopRun();
  EXPECT_EQ(Count("ppt try to connect port:" + std::to_string(full.Port()) + " failed"), 1u);
}

TEST_F(ControllerTest, StopRunEndsASendBlockedOnAPanelThatNeverReads) {
  Panel::Options options;
  options.never_read = true;
  options.receive_buffer = 4096;
  Panel panel(Panel::Protocol::kX5, options);
  settings_.x5_ports = {panel.Port()};
  settings_.monitor_poll = 60s;
  auto controller = Make();
  controller->StartRun(0);
  ASSERT_TRUE(panel.WaitFor([&] { return panel.Connections() == 1; }));
  std::atomic<bool> done{false}, finished{false};
  std::atomic<int> calls{0};
  std::atomic<pid_t> tid{0};
  std::thread sender([&] {
    tid = static_cast<pid_t>(::syscall(SYS_gettid));
    for (int i = 0; i < 2000000 && !done; ++i) {
      controller->SendPPTModeToServer(true);
      ++calls;
    }
    finished = true;
  });
  // Once the buffers are full the sender sleeps inside a send: its calls stop
  // and the kernel shows it waiting, not merely kept off a CPU by the load.
  auto sleeping = [&] {
    std::ifstream file("/proc/self/task/" + std::to_string(tid.load()) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'S';
  };
  const bool blocked = testsupport::WaitFor(
      [&] {
        const int before = calls.load();
        std::this_thread::sleep_for(300ms);
        return calls.load() > 0 && calls.load() == before && !finished && sleeping();
      },
      60s);
  const bool returned_all = finished.load();
  controller->StopRun();
  done = true;
  sender.join();
  ASSERT_FALSE(returned_all) << "every send returned: none waited on the full buffers";
  ASSERT_TRUE(blocked) << calls.load() << " sends, none waiting";
  EXPECT_GE(Count("ppt send present status:1 result:-1"), 1u);
}

TEST_F(ControllerTest, SendWhileStoppedAndDestructionStopsARun) {
  Panel panel(Panel::Protocol::kX5);
  settings_.x5_ports = {panel.Port()};
  auto controller = Make();
  controller->SendPPTModeToServer(true);
  EXPECT_EQ(Count("ppt send present status:"), 0u);
  controller->StartRun(0);
  ASSERT_TRUE(panel.WaitFor([&] { return HasKind(panel, 256); }));
  controller.reset();
  ASSERT_TRUE(panel.WaitFor([&] { return panel.StreamEnded(); }));
  EXPECT_FALSE(testsupport::GrepOwnLog("stop ppt mode monitor").empty());
}

}  // namespace
