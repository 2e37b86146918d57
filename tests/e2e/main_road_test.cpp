// The built program along the main road, driven as a user drives it: the
// test reads the program's accessibility tree (AT-SPI), finds widgets by role
// and accessible name and clicks and types with XTest at their centres. Every
// step is checked at the peer's end; each leaves a screen PNG, and a failing
// step names itself with the program's log tail and the tree it saw.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <cctype>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "PPTMode/protocol/protocol_x5.h"
#include "atspi_tree.h"
#include "ble_peer/ble_panel.h"
#include "ble_peer/notify_observer.h"
#include "byod_scene.h"
#include "cloud_peer/account_routes.h"
#include "cloud_peer/test_cloud.h"
#include "ble_sdk/protocol/kv_discovery_packet.h"
#include "desktop_session.h"
#include "e2e_layout.h"
#include "frame/sandbox.h"
#include "mdns_peer/packet_builder.h"
#include "mdns_peer/zeroconf_peer.h"
#include "mirror_receiver.h"
#include "platform/port/bootstrap_port.h"
#include "platform/window_list.h"
#include "pulse_daemon/pulse_daemon.h"
#include "receiver/device_info_end.h"
#include "receiver/file_transfer_end.h"
#include "receiver/test_receiver.h"
#include "testpeer/presentation_panel.h"
#include "ultrasound/screenshare_info.h"
#include "ultrasound_peer/test_modulator.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/byod-cam/dal_mach_server.h"
#include "testsupport/env_guard.h"
#include "testsupport/temp_dir.h"
#include "testsupport/network_namespace.h"
#include "testsupport/wait.h"
#include "user_input.h"
#include "wispcode/pin_handler.h"
#include "x11rig/test_client.h"
#include "x11rig/xvfb_environment.h"

// Last: Xlib defines words such as None and Bool.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::AccessibleNode;
using e2e::AccessibleTree;
using e2e::kAddress;
using e2e::kAppName;
using e2e::kCodePort;
using e2e::kMinFrames;

// The receiver as the LAN list shows it (the mDNS host name).
constexpr const char* kReceiverName = "room-e2e";

// Roles and accessible names the test looks for.
constexpr const char* kButton = "push button";
constexpr const char* kList = "list";
constexpr const char* kRow = "list item";
constexpr const char* kLanList = "LAN receivers";
constexpr const char* kCodeField = "Connection code";
constexpr const char* kSafeCodePrompt = "Please enter the four-digit verification code";
constexpr const char* kNearList = "Nearby receivers";
constexpr const char* kDropArea = "Click or drag and drop the file here to send it to the receiver";
// The hotspot password the BLE record carries; never in a log line.
constexpr const char* kHotspotPassword = "e2e-pw-731";
constexpr uint64_t kMiB = 1024 * 1024;

std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
  std::vector<uint8_t> out(size);
  uint32_t x = seed;
  for (auto& b : out) {
    x = x * 1664525u + 1013904223u;
    b = uint8_t(x >> 24);
  }
  return out;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sessions that went through the connect (the program's reachability check
// before the connect is a connection of its own).
size_t Sessions(const testpeer::TestReceiver& r) {
  size_t n = 0;
  for (size_t i = 0; i < r.Connections(); ++i) n += r.Established(i) ? 1 : 0;
  return n;
}

// The index of the newest established connection.
std::optional<size_t> LastSession(const testpeer::TestReceiver& r) {
  std::optional<size_t> last;
  for (size_t i = 0; i < r.Connections(); ++i) {
    if (r.Established(i)) last = i;
  }
  return last;
}

using mirror_test::NalTypes;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

// The receiver's six-character code, as a user reads it off the panel.
std::string ReceiverCode() { return Lower(wispcode::Pin6Handler().GeneratePin(kAddress, kCodePort)); }

// The panel's ultrasonic code as the microphone hears it in a quiet room:
// the burst twice, a second of silence after each.
bool WriteUltrasonicCode(const std::string& path, const std::string& code) {
  const ultrasound::MfskConfig config(30, 8, 19000, 3, 0.05, 18500, 10);
  const std::vector<bool> payload = ultrasound::ScreenshareInfo(true, false, code).ToBits();
  std::vector<short> samples;
  for (uint32_t seed : {3u, 4u}) {
    ultrasound_peer::Channel channel;
    channel.snr_db = 30;
    channel.offset = 4800;
    channel.tail = 48000;
    channel.seed = seed;
    const auto burst = ultrasound_peer::TestModulator::Mfsk(config, {payload}, channel);
    samples.insert(samples.end(), burst.begin(), burst.end());
  }
  return ultrasound_peer::TestModulator::WriteRaw(path, samples);
}

// Lines of the program's terminal output that the program did not write
// itself. A normal start writes none; the BYOD service reports each device
// start, stop and error on a line of its own.
std::vector<std::string> ForeignLines(const std::vector<std::string>& lines) {
  static const std::regex kOwn[] = {std::regex("OnStarted : [0-9]+"), std::regex("OnStoped : [0-9]+"),
                                    std::regex("OnError : [0-9]+ -?[0-9]+")};
  std::vector<std::string> out;
  for (const auto& line : lines) {
    const bool own =
        std::any_of(std::begin(kOwn), std::end(kOwn), [&](const std::regex& r) { return std::regex_match(line, r); });
    if (!own) out.push_back(line);
  }
  return out;
}

// A case driving one run of the program: the sandbox, the program's
// environment, the tree reader and the user's hands, and its steps.
class ProgramDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::LayoutSkipReason().empty()) GTEST_SKIP() << "needs a network namespace: " << e2e::LayoutSkipReason();
    ASSERT_NE(x11rig::XvfbEnvironment::Instance(), nullptr);
    auto* session = e2e::DesktopSessionEnvironment::Instance();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->failure().empty()) << session->failure();
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) << "no XTest";
    input_ = std::make_unique<e2e::UserInput>(display_);
    windows_ = platform::MakeX11WindowList();
    ASSERT_NE(windows_, nullptr);
    box_ = std::make_unique<frametest::Sandbox>("e2e");
  }
  void TearDown() override {
    // The program first, then the display it drew on.
    box_.reset();
    if (display_) XCloseDisplay(display_);
  }

  void WriteSettings(const std::string& text) {
    const std::string dir = box_->Path("data/") + kAppName;
    fs::create_directories(dir);
    std::ofstream(dir + "/ZentorWispClient.ini") << "[General]\n" << text;
  }

  frametest::Env BaseEnv() const {
    return {{"QT_QPA_PLATFORM", "xcb"},
            {"DISPLAY", x11rig::XvfbEnvironment::Instance()->display()},
            {"CORVANE_QT_LANG_NAME", "en"},
            {"PLATFORM_USE_SIMULATED_AUDIO_HAL", "1"},
            {"PLATFORM_USE_SIMULATED_STREAM_AUDIO", "1"},
            // The bridge registers the widgets on the accessibility bus.
            {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"},
            {"DBUS_SESSION_BUS_ADDRESS", e2e::DesktopSessionEnvironment::Instance()->bus_address()}};
  }

  // Starts the program and waits until its main window is in the tree.
  void StartProgram(const frametest::Env& env, const std::vector<std::string>& args = {}) {
    pid_ = box_->Start(CORVANE_CLIENT, env, args);
    ASSERT_GT(pid_, 0);
    exit_code_.reset();
    reported_end_ = false;
    ASSERT_TRUE(testsupport::WaitFor([&] { return !Tree().All("push button").empty() || Ended(); }, 120s) &&
                !exit_code_)
        << "the program never showed a button in its accessibility tree" << EndedText() << "\n"
        << LogTail();
  }

  // Whether the program has ended (its status then in exit_code_): a wait
  // for what it shows ends with it.
  bool Ended() {
    if (!exit_code_ && pid_ > 0) exit_code_ = box_->Wait(pid_, std::chrono::milliseconds(0));
    return exit_code_.has_value();
  }
  std::string EndedText() const {
    if (!exit_code_) return "";
    const auto terminal = testsupport::ReadLines(box_->Path("out.txt"));
    std::string text = ": it ended with status " + std::to_string(*exit_code_) + "; its terminal's last lines:\n";
    for (size_t i = terminal.size() > 40 ? terminal.size() - 40 : 0; i < terminal.size(); ++i) {
      text += terminal[i] + "\n";
    }
    return text;
  }

  // Reads the tree now; the last one read goes into failure messages.
  const AccessibleTree& Tree() {
    tree_ = AccessibleTree::Read(pid_);
    return tree_;
  }

  std::optional<AccessibleNode> WaitNode(const std::string& role, const std::string& name,
                                         std::chrono::milliseconds limit = 60s, bool contains = false) {
    std::optional<AccessibleNode> node;
    testsupport::WaitFor([&] { return (node = Tree().Find(role, name, contains)).has_value() || Ended(); }, limit);
    if (!node && exit_code_ && !reported_end_) {
      reported_end_ = true;
      ADD_FAILURE() << "waiting for " << role << " '" << name << "'" << EndedText() << LogTail();
    }
    return node;
  }

  // Clicks the showing widget at its centre; fails when it never shows.
  void ClickOn(const std::string& role, const std::string& name, std::chrono::milliseconds limit = 60s) {
    const auto node = WaitNode(role, name, limit);
    ASSERT_TRUE(node.has_value()) << "no " << role << " '" << name << "' on screen";
    input_->Click(node->CentreX(), node->CentreY());
  }

  // Focuses the field as a user does (its window, then a click into it) and
  // waits until it holds the keyboard focus: keys sent before the window's
  // activation are dropped.
  void FocusField(const std::string& role, const std::string& name) {
    const auto node = WaitNode(role, name);
    ASSERT_TRUE(node.has_value()) << "no " << role << " '" << name << "' on screen";
    ASSERT_NO_FATAL_FAILURE(FocusProgramWindowAt(node->CentreX(), node->CentreY()));
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
          input_->Click(node->CentreX(), node->CentreY());
          return testsupport::WaitFor(
              [&] {
                const auto now = Tree().Find(role, name);
                return now && now->focused;
              },
              3s);
        },
        60s))
        << role << " '" << name << "' never took the focus";
  }

  // Gives the X input focus to the program's top-level window at the point,
  // as a click-to-focus window manager does (Xvfb runs none), and waits
  // until the server reports it.
  void FocusProgramWindowAt(int x, int y) {
    std::optional<platform::WindowInfo> hit;
    for (const auto& w : windows_->OnScreenWindows()) {
      if (w.pid != uint32_t(pid_) || w.title != kAppName) continue;
      if (x < w.x || y < w.y || x >= w.x + int(w.width) || y >= w.y + int(w.height)) continue;
      // The list runs front to back: the first is the one a click reaches.
      hit = w;
      break;
    }
    ASSERT_TRUE(hit.has_value()) << "no window of the program at " << x << "," << y;
    FocusWindow(*hit);
  }

  // The program's top-level window whose box is the node's (a top-level
  // node of the tree: a dialog shows its own title, not the program's).
  std::optional<platform::WindowInfo> WindowOf(const AccessibleNode& top) const {
    for (const auto& w : windows_->OnScreenWindows()) {
      if (w.pid == uint32_t(pid_) && w.x == top.x && w.y == top.y && int(w.width) == top.width &&
          int(w.height) == top.height) {
        return w;
      }
    }
    return std::nullopt;
  }

  // The X input focus on the window.
  void FocusWindow(const platform::WindowInfo& w) {
    XSetInputFocus(display_, Window(w.number), RevertToParent, CurrentTime);
    XSync(display_, False);
    ASSERT_TRUE(testsupport::WaitFor([&] {
      Window focus = 0;
      int revert = 0;
      XGetInputFocus(display_, &focus, &revert);
      return focus == Window(w.number);
    }));
  }

  // Lines of the program's log holding the text.
  size_t Count(const std::string& text) const {
    const auto lines = box_->Log(pid_);
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

  // The receiver's safe-mode code into the code dialog, as a user answers
  // its prompt: the window showing the prompt gets the focus and the digits
  // go in until the program has checked a code (keys before Qt takes the
  // activation are dropped). The connect dialog, shown first, has a text of
  // its own and may lie over it.
  void AnswerSafeCode(int safe_code) {
    std::optional<platform::WindowInfo> dialog;
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
          const AccessibleTree tree = Tree();
          const auto& nodes = tree.Nodes();
          for (size_t i = 0; i < nodes.size(); ++i) {
            const AccessibleNode& n = nodes[i];
            if (n.role != "label" || n.name != kSafeCodePrompt || !n.showing || n.width <= 0) continue;
            // Its window is the top-level node above it.
            size_t top = i;
            while (top > 0 && nodes[top].depth > 1) --top;
            if ((dialog = WindowOf(nodes[top]))) return true;
          }
          return false;
        },
        90s))
        << "no code dialog";
    const std::string digits = std::to_string(safe_code);
    const size_t checks_before = Count("Controller call CheckSafeModeCode end");
    bool checked = false;
    for (int attempt = 0; attempt < 5 && !checked; ++attempt) {
      ASSERT_NO_FATAL_FAILURE(FocusWindow(*dialog));
      for (size_t i = 0; i < digits.size(); ++i) input_->Key(XK_BackSpace);
      input_->Type(digits);
      checked = testsupport::WaitFor([&] { return Count("Controller call CheckSafeModeCode end") > checks_before; }, 10s);
    }
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    std::string windows;
    for (const auto& w : windows_->OnScreenWindows()) {
      windows += " " + std::to_string(w.number) + " '" + w.title + "' pid " + std::to_string(w.pid) + " " +
                 std::to_string(w.x) + "," + std::to_string(w.y) + " " + std::to_string(w.width) + "x" +
                 std::to_string(w.height) + ";";
    }
    ASSERT_TRUE(checked) << "the typed safe-mode code never reached the program; code dialog " << dialog->number
                         << ", X focus " << focus << ", windows:" << windows;
  }

  std::vector<AccessibleNode> Rows(const std::string& list) { return Tree().Rows(kList, list, kRow); }

  // A text field under a node of that role holds the keyboard focus.
  // The showing text field lowest on screen inside a showing node of that
  // role: a file dialog's name field.
  std::optional<AccessibleNode> LowestTextIn(const std::string& role) {
    const auto& nodes = Tree().Nodes();
    std::optional<AccessibleNode> lowest;
    for (size_t i = 0; i < nodes.size(); ++i) {
      if (nodes[i].role != role || !nodes[i].showing) continue;
      for (size_t j = i + 1; j < nodes.size() && nodes[j].depth > nodes[i].depth; ++j) {
        if (nodes[j].role == "text" && nodes[j].showing && (!lowest || nodes[j].y > lowest->y)) lowest = nodes[j];
      }
    }
    return lowest;
  }

  bool FocusedTextIn(const std::string& role) {
    const auto& nodes = Tree().Nodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
      if (nodes[i].role != role || !nodes[i].showing) continue;
      for (size_t j = i + 1; j < nodes.size() && nodes[j].depth > nodes[i].depth; ++j) {
        if (nodes[j].role == "text" && nodes[j].focused) return true;
      }
    }
    return false;
  }

  // The program's last log lines, without the name lookups that repeat
  // every second in a namespace without a name server.
  std::string LogTail(size_t count = 120) const {
    std::vector<std::string> lines;
    for (auto& line : box_->Log(pid_)) {
      // Debug and trace lines of discovery come ten a second.
      if (line.find("dns_resolver") != std::string::npos || line.find(" [D]") != std::string::npos ||
          line.find(" [T]") != std::string::npos) {
        continue;
      }
      lines.push_back(std::move(line));
    }
    std::string out;
    for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
  }

  // The whole X screen under build/screenshots/G12/; nothing depends on it.
  void SaveScreen(const std::string& name) {
    const std::string dir = std::string(KV_SCREENSHOT_DIR) + "/G12";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const std::string out = testsupport::Shell("ffmpeg -v error -y -f x11grab -video_size 3840x1080 -i '" +
                                               x11rig::XvfbEnvironment::Instance()->display() +
                                               "' -frames:v 1 '" + dir + "/" + name + ".png'");
    if (out.rfind("ERR", 0) == 0) std::cerr << "no screenshot " << name << ": " << out << "\n";
  }

  // One step of the road: skipped after a fatal failure of an earlier one;
  // leaves a screenshot; on failure names itself with the log tail and tree.
  void Step(const std::string& name, const std::function<void()>& body) {
    if (HasFatalFailure()) return;
    const bool failed_before = HasFailure();
    body();
    steps_run_.push_back(name);
    std::string prefix = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(prefix.begin(), prefix.end(), '/', '_');
    ++step_;
    SaveScreen(prefix + "_" + (step_ < 10 ? "0" : "") + std::to_string(step_) + "_" + name);
    if (HasFailure() && !failed_before) {
      ADD_FAILURE() << "step '" << name << "' failed\nthe program's log tail:\n"
                    << LogTail() << "the accessibility tree it saw:\n"
                    << tree_.Dump();
    }
  }

  // The program has mirrored: at least count more frames, the first of them
  // opening with an IDR, all decoded at the main display's size.
  void ExpectFrames(mirror_test::ReceiverEnds& ends, size_t from) {
    ASSERT_TRUE(
        testsupport::WaitFor([&] { return ends.video->Data().FrameCount() >= from + kMinFrames; }, 120s))
        << "frames received: " << ends.video->Data().FrameCount() - from;
    const auto frames = ends.video->Data().FramesFrom(from);
    ASSERT_FALSE(frames.empty());
    const auto first_types = NalTypes(frames.front().bytes);
    EXPECT_NE(std::find(first_types.begin(), first_types.end(), 5), first_types.end()) << "no IDR first";
    EXPECT_EQ(std::find(first_types.begin(), first_types.end(), 1), first_types.end()) << "a P slice first";
    // The session's own frames only: the earlier ones of a long share
    // would be gigabytes of pictures.
    const auto decoded = ends.video->DecodeFramesFrom(from);
    size_t pictures = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
      for (const auto& p : decoded[i]) {
        ++pictures;
        ASSERT_EQ(p.width, x11rig::kMonitorWidth);
        ASSERT_EQ(p.height, x11rig::kMonitorHeight);
      }
    }
    EXPECT_GE(pictures, kMinFrames);
  }

  // The port of the program's newest system-audio recorder, from its log.
  std::optional<uint16_t> RecorderPort() const {
    const std::string mark = "Audio virtual driver port = ";
    std::optional<uint16_t> port;
    for (const auto& line : box_->Log(pid_)) {
      const size_t at = line.find(mark);
      if (at == std::string::npos) continue;
      const long value = std::strtol(line.c_str() + at + mark.size(), nullptr, 10);
      if (value > 0 && value < 65536) port = uint16_t(value);
    }
    return port;
  }

  // "BYOM" and its main switch: the receiver sees the camera and the
  // microphone started, then the speaker (the mirror audio's start); a frame
  // server client gets the camera's pictures, the virtual microphone's
  // listener the panel's 1 kHz tone, and the receiver's audio end Opus.
  void ExpectByod(mirror_test::ReceiverEnds& ends, const testpeer::ByodServer& server, const e2e::PcmListener& pcm) {
    const size_t audio_starts = ends.audio->MessageCount(1);
    const size_t audio_packets = ends.audio->PacketCount();
    ClickOn(kRow, "BYOM");
    // The page names the receiver by the name it sent.
    EXPECT_TRUE(WaitNode("label", std::string("\"") + kReceiverName + "\"", 30s, true).has_value())
        << "the BYOM page does not name the receiver";
    ClickOn(kButton, "BYOM switch");
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return e2e::Starts(server, e2e::kCameraId) >= 1 && e2e::Starts(server, e2e::kMicId) >= 1; }, 90s))
        << "camera starts " << e2e::Starts(server, e2e::kCameraId) << ", microphone starts "
        << e2e::Starts(server, e2e::kMicId);
    // One at a time: the camera's start first.
    const auto starts = server.MessagesOf(2);
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.front().content.value("deviceId", uint64_t{0}), e2e::kCameraId);
    if (audio_starts == 0) {
      ASSERT_TRUE(testsupport::WaitFor([&] { return ends.audio->MessageCount(1) > audio_starts; }, 90s))
          << "the speaker never started the receiver's audio";
    } else {
      // Mirroring asked for the audio already: the speaker shares that stream.
      ASSERT_TRUE(testsupport::WaitFor([&] { return Count("SetSpeakerStart: true") > 0; }, 90s))
          << "the speaker never started";
    }
    ends.audio->Send(101, {{"resultType", 0}});

    // The frame server comes with the camera; a client in a process of its own.
    std::unique_ptr<testpeer::TestDalClient> client;
    int attempt = 0;
    ASSERT_TRUE(testsupport::WaitFor(
        [&] {
          client = testpeer::TestDalClient::Start(virtual_device::kDALMachServiceName,
                                                  box_->Path("tmp/dal-" + std::to_string(++attempt) + ".record"));
          return client && client->WaitReady(3s);
        },
        60s))
        << "no frame server to connect to";
    size_t pictures = 0;
    EXPECT_TRUE(testsupport::WaitFor([&] { return (pictures = e2e::MatchingCameraFrames(client->Messages())) >= 10; }, 60s))
        << "frames of the camera's picture: " << pictures << " of " << client->Messages().size() << " messages";
    client.reset();

    // A second of the tone once it sounds.
    std::vector<float> tone;
    EXPECT_TRUE(testsupport::WaitFor(
        [&] {
          const auto left = pcm.Left();
          const auto loud = std::find_if(left.begin(), left.end(), [](float v) { return std::fabs(v) > 0.1f; });
          if (left.end() - loud < 4800 + 48000) return false;
          tone.assign(loud + 4800, loud + 4800 + 48000);
          return true;
        },
        60s))
        << "the microphone's listener got " << pcm.Datagrams() << " datagrams, peak " << e2e::Peak(pcm.Left());
    if (!tone.empty()) {
      EXPECT_GT(e2e::Peak(tone), 0.2f);
      EXPECT_NEAR(pulsetest::ZeroCrossingHz(tone, 48000), 1000, 50);
    }

    // The system audio the speaker shares, as the speaker driver sends it to
    // the port the program's recorder publishes.
    std::optional<uint16_t> recorder;
    ASSERT_TRUE(testsupport::WaitFor([&] { return (recorder = RecorderPort()).has_value(); }, 60s))
        << "the program never published its system-audio port";
    e2e::SpeakerFeed feed(*recorder);
    EXPECT_TRUE(testsupport::WaitFor([&] { return ends.audio->PacketCount() >= audio_packets + 25; }, 60s))
        << "audio packets at the receiver: " << ends.audio->PacketCount() - audio_packets;
    EXPECT_FALSE(ends.audio->DecodePcm(2).empty()) << "the receiver's audio end decoded no Opus";
    // The page's success dialog, closed as a user closes it.
    ClickOn(kButton, "OK");
    EXPECT_TRUE(testsupport::WaitFor([&] { return !Tree().Find(kButton, "OK").has_value(); }, 30s))
        << "the success dialog stayed";
  }

  // SIGTERM ends the program with 0 within 10 s; no log line holds a secret.
  void ExpectCleanEnd(const std::vector<std::string>& secrets) {
    ASSERT_FALSE(Ended()) << "the program ended before its SIGTERM" << EndedText();
    ASSERT_EQ(::kill(pid_, SIGTERM), 0);
    exit_code_ = box_->Wait(pid_, 10s);
    EXPECT_EQ(exit_code_, 0);
    const auto lines = box_->Log(pid_);
    EXPECT_FALSE(lines.empty());
    for (const auto& line : lines) {
      for (const auto& secret : secrets) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
      }
    }
    // The terminal holds only the program's own lines: any other library's
    // report fails, whatever it says.
    const auto terminal = testsupport::ReadLines(box_->Path("out.txt"));
    EXPECT_EQ(ForeignLines(terminal), std::vector<std::string>{}) << terminal.size() << " lines on the terminal";
  }

  Display* display_ = nullptr;
  std::shared_ptr<platform::WindowList> windows_;
  std::unique_ptr<e2e::UserInput> input_;
  std::unique_ptr<frametest::Sandbox> box_;
  pid_t pid_ = 0;
  AccessibleTree tree_;
  int step_ = 0;
  std::vector<std::string> steps_run_;  // steps entered, in order
  std::optional<int> exit_code_;  // the program's, once ended
  bool reported_end_ = false;     // its early end told once
};

// The receiver on 192.168.77.2:7382 with the mirroring scene's ends, in safe
// mode (the program asks its user for the four-digit code).
testpeer::ReceiverConfig OpenConfig(const mirror_test::ReceiverEnds& ends) {
  testpeer::ReceiverConfig config = ends.Config(kCodePort);
  config.listen_ip = kAddress;
  config.ips = {kAddress};
  config.receive_timeout = 60s;
  // Its name, as a panel tells it over the device-information service.
  testpeer::DeviceInfoEnd(kReceiverName).AddTo(config);
  return config;
}

class MainRoadTest : public ProgramDriver {
 protected:
  // The road from the start of the program: discovery, then (whole) the
  // connect, the share and the feature pages, then the end.
  void Road(bool whole) {
    const std::string unavailable = mdns_peer::ZeroconfPeer::Unavailable();
    if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    // One BLE air for this process's panel and the program.
    testsupport::TempDir air_root("e2e-air");
    const std::string air = air_root.path() + "/air";
    testsupport::EnvGuard use_air("PLATFORM_USE_SHARED_AIR_BLE_RADIO", "1");
    testsupport::EnvGuard air_dir("PLATFORM_BLE_AIR_DIR", air);

    mirror_test::ReceiverEnds ends;
    testpeer::ReceiverConfig config = OpenConfig(ends);
    const std::vector<std::string> transfer_words = {"crypto", "stream_split", "udc"};
    testsupport::TempDir receiver_dir("e2e-receiver");
    auto taker = std::make_shared<testpeer::FileTransferEnd>(transfer_words, receiver_dir.path(),
                                                             testpeer::FileTransferEnd::Role::kReceiver);
    taker->SetAutoAccept(true);
    taker->SetAutoVerdict(true);
    auto giver = std::make_shared<testpeer::FileTransferEnd>(transfer_words, "", testpeer::FileTransferEnd::Role::kSender);
    giver->SetAutoSend(true);
    config.services.push_back(taker);
    config.services.push_back(giver);
    // The computer with both drivers current, the panel's camera and
    // microphone, and the virtual microphone's listener.
    e2e::ByodComputer computer;
    platform::ScopedServicePortFolder ports(computer.ports());
    e2e::PcmListener pcm;
    ASSERT_NE(pcm.port(), 0);
    auto byod = e2e::MakeByodServer();
    config.services.push_back(byod);
    const testpeer::ReceiverConfig r_config = config;
    testpeer::TestReceiver r(config);
    ASSERT_TRUE(r.Start()) << "the receiver cannot listen on " << kAddress << ":" << kCodePort;
    // The server's pipes go before the receiver.
    const std::unique_ptr<testpeer::ByodServer, void (*)(testpeer::ByodServer*)> release(
        byod.get(), [](testpeer::ByodServer* b) { b->Release(); });
    const std::string code = ReceiverCode();
    ASSERT_EQ(code.size(), 6u);

    mdns_peer::ZeroconfPeer zeroconf;
    ASSERT_TRUE(zeroconf.Start({"Room-E2E", kReceiverName, kAddress, mdns_peer::Complement(Upper(code))}));
    // The same receiver near by: the BSSID's last octets of its mDNS record.
    ble::KvDiscoveryInfo info;
    info.bssid = {0x01, 0x02, 0x0C};
    info.code = Upper(code);
    info.password = kHotspotPassword;
    info.connect_ip = kAddress;
    info.ip_net_type = ble::kIntranet;
    info.vexa_port = kCodePort;
    info.support_p2p = ble::kNotSupport;
    ble_peer::BlePanel panel(info, -50);
    // Heard as a radio hears it: a steady signal is published only by the
    // way's start timer, which may fall inside its quiet period.
    panel.SetLiveSignal(200ms);
    panel.Start();
    // The presentation panel at the first X5 port.
    testpeer::PresentationPanel::Options slides_options;
    slides_options.address = kAddress;
    slides_options.port = ppt::ProtocolX5::kRemotePortRange[0];
    testpeer::PresentationPanel slides(testpeer::PresentationPanel::Protocol::kX5, slides_options);
    ASSERT_EQ(slides.Port(), slides_options.port);

    // The user's ultrasonic switch on; the microphone hears the panel's code.
    WriteSettings("PPTFunction=true\nUltrasonicEnable=true\n");
    const std::string ultrasonic = air_root.path() + "/ultrasonic.raw";
    ASSERT_TRUE(WriteUltrasonicCode(ultrasonic, Upper(code)));
    // The notify packet the program advertises while it listens.
    ble_peer::NotifyObserver notify;
    notify.Start();
    frametest::Env env = BaseEnv();
    env["PLATFORM_USE_SHARED_AIR_BLE_RADIO"] = "1";
    env["PLATFORM_BLE_AIR_DIR"] = air;
    env["PLATFORM_USE_PCM_FILE_MICROPHONE"] = "1";
    env["PLATFORM_MICROPHONE_PCM_FILE"] = ultrasonic;
    for (const auto& [name, value] : computer.Env(pcm.port())) env[name] = value;
    ASSERT_NO_FATAL_FAILURE(StartProgram(env));

    Step("discover", [&] {
      std::vector<AccessibleNode> rows;
      ASSERT_TRUE(testsupport::WaitFor(
          [&] {
            rows = Rows(kLanList);
            return std::any_of(rows.begin(), rows.end(), [](const AccessibleNode& n) { return n.name == kReceiverName; });
          },
          90s))
          << "the LAN list never showed " << kReceiverName;
      std::vector<AccessibleNode> near_rows;
      EXPECT_TRUE(testsupport::WaitFor([&] { return !(near_rows = Rows(kNearList)).empty(); }, 90s))
          << "the near list never showed the BLE panel's receiver";
      // The ultrasonic way heard the code from the file microphone: the
      // receiver's near record lists it beside BLE.
      EXPECT_TRUE(testsupport::WaitFor(
          [&] {
            const auto lines = box_->Log(pid_);
            return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
              const size_t at = l.find("near device[");
              return at != std::string::npos && l.find("ultrasound", at) != std::string::npos;
            });
          },
          90s))
          << "no near device line lists the ultrasound way";
      EXPECT_GE(Count("OnDiscovered = ***"), 1u);
      EXPECT_TRUE(testsupport::WaitFor(
          [&] {
            const auto values = notify.Values();
            return std::find(values.begin(), values.end(), uint8_t{1}) != values.end();
          },
          60s))
          << "no notify packet with the value 1 was heard";
      rows.insert(rows.end(), near_rows.begin(), near_rows.end());
      for (const auto& row : rows) {
        EXPECT_EQ(Lower(row.name).find(code), std::string::npos) << row.name;
        EXPECT_EQ(row.name.find(kHotspotPassword), std::string::npos) << row.name;
      }
    });

    if (whole) {
      size_t session = 0;
      Step("connect_by_device", [&] {
        const auto row = WaitNode(kRow, kReceiverName);
        ASSERT_TRUE(row.has_value());
        input_->DoubleClick(row->CentreX(), row->CentreY());
        ASSERT_NO_FATAL_FAILURE(AnswerSafeCode(r_config.verification_code));
        ASSERT_TRUE(r.WaitFor([&] { return Sessions(r) >= 1; }, 90s)) << "no session after the double-click";
        session = *LastSession(r);
        EXPECT_EQ(Sessions(r), 1u);
      });

      Step("mirror", [&] {
        ClickOn(kButton, "Start");
        ExpectFrames(ends, 0);
      });

      Step("byod", [&] { ExpectByod(ends, *byod, pcm); });

      Step("files", [&] {
        ClickOn(kRow, "File sharing");
        const std::string upload = box_->Path("tmp/upload.bin");
        const auto bytes = RandomBytes(3 * kMiB, 7);
        WriteBytes(upload, bytes);
        ClickOn("", kDropArea);
        // The file dialog: its name field holds the focus; the path and Return.
        std::optional<platform::WindowInfo> dialog;
        ASSERT_TRUE(testsupport::WaitFor([&] {
          const auto node = Tree().Find("dialog", "", true);
          return node && (dialog = WindowOf(*node));
        }, 60s)) << "no file dialog";
        // Keys sent before Qt has taken the activation are dropped, so a
        // path that did not open is cleared and typed again.
        bool accepted = false;
        for (int attempt = 0; attempt < 5 && !accepted; ++attempt) {
          ASSERT_NO_FATAL_FAILURE(FocusWindow(*dialog));
          // A path cut short may have opened a folder and left the focus
          // in its list: a click into the name field takes it back.
          ASSERT_TRUE(testsupport::WaitFor(
              [&] {
                if (FocusedTextIn("dialog")) return true;
                if (const auto field = LowestTextIn("dialog")) input_->Click(field->CentreX(), field->CentreY());
                return testsupport::WaitFor([&] { return FocusedTextIn("dialog"); }, 3s);
              },
              60s))
              << "no field of the file dialog took the focus";
          input_->Key(XK_End);
          for (size_t i = 0; i < upload.size(); ++i) input_->Key(XK_BackSpace);
          input_->Type(upload);
          input_->Key(XK_Return);
          accepted = testsupport::WaitFor([&] { return !Tree().Find("dialog", "", true).has_value(); }, 15s);
        }
        ASSERT_TRUE(accepted) << "the file dialog never took the typed path";
        ASSERT_TRUE(testsupport::WaitFor([&] { return !taker->MessagesOf(200).empty(); }, 120s))
            << "the receiver never got the whole file";
        EXPECT_TRUE(testsupport::WaitFor([&] { return ReadBytes(taker->SavedPath(upload)) == bytes; }, 30s))
            << "the receiver's copy differs: " << taker->SavedPath(upload);

        // The receiver offers a file; "Accept" puts it into the download folder.
        testsupport::TempDir source_dir("e2e-offer");
        // A right-to-left name, as a panel may give it.
        const std::string name = "تقرير الربع الأول.pdf";
        const std::string source = source_dir.path() + "/offer.bin";
        const auto offered = RandomBytes(1 * kMiB, 11);
        WriteBytes(source, offered);
        testpeer::OfferedFile file;
        file.filepath = "/panel/" + name;
        file.size = offered.size();
        file.fid = 1;
        file.source = source;
        giver->Offer({file});
        ASSERT_TRUE(WaitNode(kButton, "Accept").has_value()) << "no offer banner";
        SaveScreen("file_offer");
        ClickOn(kButton, "Accept");
        const std::string downloaded = box_->Path("home/Downloads/" + name);
        EXPECT_TRUE(testsupport::WaitFor([&] { return ReadBytes(downloaded) == offered; }, 120s))
            << "the download folder never held the offered bytes";
      });

      Step("touch_back", [&] {
        // A window at the screen's centre, above the program's.
        const Window root = DefaultRootWindow(display_);
        const Window target = XCreateSimpleWindow(display_, root, x11rig::kMonitorWidth / 2 - 100,
                                                  x11rig::kMonitorHeight / 2 - 50, 200, 100, 0, 0, 0xffffff);
        XSelectInput(display_, target, ButtonPressMask | ButtonReleaseMask);
        XMapRaised(display_, target);
        XSync(display_, False);
        ASSERT_TRUE(testsupport::WaitFor([&] {
          XWindowAttributes a{};
          return XGetWindowAttributes(display_, target, &a) && a.map_state == IsViewable;
        }));
        // The centre in the panel's touch units (0..65535 over the display).
        const uint16_t centre = 32768;
        ASSERT_TRUE(testsupport::WaitFor(
            [&] {
              return ends.remote_panel->SendInput(testpeer::RemoteInputPanel::TouchPacket(1, centre, centre, 0));
            },
            60s))
            << "the remote input has no way to the program";
        ASSERT_TRUE(ends.remote_panel->SendInput(testpeer::RemoteInputPanel::TouchPacket(1, centre, centre, 2)));
        bool pressed = false, released = false;
        int px = -1, py = -1;
        EXPECT_TRUE(testsupport::WaitFor(
            [&] {
              XEvent e;
              while (XCheckWindowEvent(display_, target, ButtonPressMask | ButtonReleaseMask, &e)) {
                pressed |= e.type == ButtonPress;
                released |= e.type == ButtonRelease;
              }
              Window r_root = 0, r_child = 0;
              int wx = 0, wy = 0;
              unsigned mask = 0;
              XQueryPointer(display_, root, &r_root, &r_child, &px, &py, &wx, &wy, &mask);
              return pressed && released && std::abs(px - x11rig::kMonitorWidth / 2) <= 2 &&
                     std::abs(py - x11rig::kMonitorHeight / 2) <= 2;
            },
            60s))
            << "pointer at " << px << "," << py << ", press " << pressed << ", release " << released;
        XDestroyWindow(display_, target);
        XSync(display_, False);
      });

      Step("presentation", [&] {
        // A slide show covering the right monitor, focused; its key events
        // reach this connection too.
        x11rig::TestClient client;
        x11rig::WindowSpec spec = x11rig::WindowSpec::Filled("Slide Show", x11rig::kMonitorWidth, 0, x11rig::kMonitorWidth,
                                                             x11rig::kMonitorHeight, 0x112233, uint32_t(::getpid()));
        spec.wm_instance = "com.microsoft.Powerpoint";
        spec.wm_class = "Powerpoint";
        const Window show = client.MakeWindow(spec);
        client.Sync();
        XSelectInput(display_, show, KeyPressMask | KeyReleaseMask);
        XSync(display_, False);
        client.SetActive(show);
        XSetInputFocus(client.display(), show, RevertToParent, CurrentTime);
        client.Sync();
        const auto reported = [&] {
          for (const auto& f : slides.X5Frames()) {
            if (f.kind == 257) return true;
          }
          return false;
        };
        ASSERT_TRUE(slides.WaitFor(reported, 90s)) << "the panel never got the slide-show report; connections "
                                                    << slides.Connections();
        ASSERT_TRUE(slides.SendCommand(0x8112));
        bool down = false, up = false;
        EXPECT_TRUE(testsupport::WaitFor(
            [&] {
              XEvent e;
              while (XCheckWindowEvent(display_, show, KeyPressMask | KeyReleaseMask, &e)) {
                const KeySym sym = XLookupKeysym(&e.xkey, 0);
                down |= e.type == KeyPress && sym == XK_Next;
                up |= e.type == KeyRelease && sym == XK_Next;
              }
              return down && up;
            },
            60s))
            << "page-down press " << down << ", release " << up;
        client.Destroy(show);
        client.Sync();
      });

      Step("disconnect", [&] {
        ClickOn(kRow, "Screen");
        ClickOn(kButton, "Disconnect");
        ClickOn(kButton, "OK");
        ASSERT_TRUE(r.WaitFor([&] { return r.Ended(session); }, 60s)) << "the session never ended";
        ASSERT_TRUE(testsupport::WaitFor(
            [&] {
              const auto rows = Rows(kLanList);
              return std::any_of(rows.begin(), rows.end(), [](const AccessibleNode& n) { return n.name == kReceiverName; });
            },
            90s))
            << "the LAN list never came back";
      });

      Step("connect_by_code", [&] {
        const size_t sessions = Sessions(r);
        ASSERT_NO_FATAL_FAILURE(FocusField("text", kCodeField));
        input_->Type(code);
        input_->Key(XK_Return);
        ASSERT_NO_FATAL_FAILURE(AnswerSafeCode(r_config.verification_code));
        ASSERT_TRUE(r.WaitFor([&] { return Sessions(r) > sessions; }, 90s)) << "no session after the code";
        const size_t from = ends.video->Data().FrameCount();
        ClickOn(kButton, "Start");
        ExpectFrames(ends, from);
      });

    }

    Step("end", [&] { ExpectCleanEnd({code, Upper(code), kHotspotPassword}); });
    panel.Stop();
  }
};

// The harness as a user meets the program: its connect page is on the
// accessibility bus with the names a screen reader speaks, at on-screen
// boxes; a click on "Refresh" at its centre reaches the discovery manager;
// SIGTERM ends the program.
TEST_F(MainRoadTest, ConnectPageIsReadAndClickedThroughTheAccessibilityTree) {
  WriteSettings("");
  ASSERT_NO_FATAL_FAILURE(StartProgram(BaseEnv()));
  Step("connect_page", [&] {
    for (const auto& [role, name] : std::vector<std::pair<std::string, std::string>>{
             {"text", kCodeField}, {kList, kNearList}, {kList, kLanList}, {kButton, "Connect"}, {kButton, "Refresh"}}) {
      EXPECT_TRUE(WaitNode(role, name).has_value()) << role << " '" << name << "'";
    }
    const size_t refreshes = Count("forceRefresh");
    ClickOn(kButton, "Refresh");
    EXPECT_TRUE(testsupport::WaitFor([&] { return Count("forceRefresh") > refreshes; }, 60s))
        << "the click on \"Refresh\" never reached the discovery manager";
  });
  Step("end", [&] { ExpectCleanEnd({}); });
}

// The settings file the program wrote, whole.
std::string SettingsText(const frametest::Sandbox& box) {
  std::ifstream in(box.Path("data/") + kAppName + "/ZentorWispClient.ini");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MenuTest : public MainRoadTest {
 protected:
  // A dialog's frame shows its close button; a click on it hides the dialog.
  void CloseTheDialog(const std::string& what) {
    ASSERT_TRUE(WaitNode(kButton, "Close", 60s).has_value()) << what << " showed no dialog\n" << Tree().Dump();
    ClickOn(kButton, "Close");
    EXPECT_TRUE(testsupport::WaitFor([&] { return !Tree().Find(kButton, "Close").has_value(); }, 30s))
        << what << ": the dialog stayed\n" << Tree().Dump();
  }
  // The program ended by itself with 0, its settings written.
  void ExpectQuit() {
    if (!exit_code_) exit_code_ = box_->Wait(pid_, 30s);
    EXPECT_EQ(exit_code_, 0);
    EXPECT_EQ(Count("app exit"), 1u) << "the shutdown steps did not run\n" << LogTail();
    const std::string settings = SettingsText(*box_);
    EXPECT_NE(settings.find("QuitApp=1"), std::string::npos) << settings;
  }
};

// The corner's more-menu opens feedback, the log export and about, each
// closed again by its frame; the user button opens the log-in dialog while
// nobody is signed in; the ultrasonic switch stores its setting; Quit ends
// the program as the close dialog's Quit does.
TEST_F(MenuTest, TheMoreMenuAndTheUserButtonOpenTheirDialogsAndQuitEndsTheProgram) {
  WriteSettings("");
  ASSERT_NO_FATAL_FAILURE(StartProgram(BaseEnv()));
  Step("menus", [&] {
    for (const char* item : {"Feedback", "About"}) {
      ClickOn(kButton, "More");
      ClickOn(kButton, item);
      ASSERT_NO_FATAL_FAILURE(CloseTheDialog(item));
    }
    ClickOn(kButton, "More");
    ClickOn(kButton, "Export logs");
    ASSERT_TRUE(testsupport::WaitFor([&] { return Count("save log end") == 1; }, 60s)) << LogTail();
    ASSERT_NO_FATAL_FAILURE(CloseTheDialog("Export logs"));
    ClickOn(kButton, "Account");
    ASSERT_NO_FATAL_FAILURE(CloseTheDialog("Account"));
    ClickOn(kButton, "More");
    ClickOn(kButton, "Ultrasonic discovery");
    EXPECT_TRUE(testsupport::WaitFor(
        [&] { return SettingsText(*box_).find("UltrasonicEnable=true") != std::string::npos; }, 30s))
        << SettingsText(*box_);
    SaveScreen("more_menu");
    ClickOn(kButton, "Quit");
  });
  ExpectQuit();
}

// The account road over HTTPS to the test cloud with its own authority, as a
// user signs in: "Account" opens the log-in dialog; the mobile number, "Get
// code", the code, the agreement and "Log in"; one of four organisations; the
// panel names the user and the organisation; "Log out" and its "OK" end the
// login at the cloud, and "Account" asks for a login again.
TEST_F(MenuTest, SignsInByMobileNumberChoosesAnOrganisationAndLogsOut) {
  cloud_peer::CloudOptions options;
  options.https = true;
  cloud_peer::TestCloud cloud(options);
  cloud_peer::ServeAccountDefaults(cloud);
  // The avatar's address is relative: it is the account service's.
  cloud.SetReply("GET", "/api/auth/user/info", 200,
                 R"({"code":200,"data":{"userId":"u1","mobile":"13812345678","displayName":"Ann Road",)"
                 R"("avatar":"pics/ann.png","company":{"companyId":"c1","companyCode":"cc1","companyName":"Co",)"
                 R"("shortName":"C","avatar":"","realname":"","identityId":"A1","identityType":1}}})");
  cloud.SetReply("GET", "/pics/ann.png", 200, "not a picture", "image/png");
  // The login cache files in the program's data folder.
  const auto cached = [&] {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(box_->Path("data"), error)) {
      const std::string name = entry.path().filename().string();
      if (name == "user_info.json" || name == "user_teams.json") found.push_back(name);
    }
    return found;
  };
  const std::string origins = box_->Path("origins.json");
  std::ofstream(origins) << "{\"link_pro\":\"" << cloud.BaseUrl() << "\",\"link_pro_ca\":\"" << cloud.CaFile()
                         << "\"}";
  WriteSettings("");
  frametest::Env env = BaseEnv();
  env["CORVANE_CLOUD_ORIGINS"] = origins;
  ASSERT_NO_FATAL_FAILURE(StartProgram(env));
  const std::string kCaptcha = "/api/auth/login/mobile-captchas/send";
  const std::string kLogin = "/api/auth/login/mobile";
  // The account lines of the program's log and what the cloud saw, for a
  // failure message.
  const auto account_trace = [&] {
    std::string out;
    for (const auto& line : box_->Log(pid_)) {
      for (const char* word : {"user info", "teams", "Login res", "login chain", "login page", "captcha", "choice"}) {
        if (line.find(word) != std::string::npos) {
          out += line + "\n";
          break;
        }
      }
    }
    for (const auto& r : cloud.Requests()) out += "cloud: " + r.method + " " + r.path + "\n";
    return out;
  };
  Step("login_dialog", [&] {
    ClickOn(kButton, "Account");
    ASSERT_TRUE(WaitNode("text", "Mobile number").has_value()) << Tree().Dump();
    EXPECT_TRUE(WaitNode("", "Scan code").has_value());
    EXPECT_TRUE(WaitNode("", "WeChat").has_value());
  });
  Step("mobile_login", [&] {
    ASSERT_NO_FATAL_FAILURE(FocusField("text", "Mobile number"));
    input_->Type("138 1234 5678");
    ClickOn(kButton, "Get code");
    ASSERT_TRUE(cloud.WaitForCount("POST", kCaptcha, 1, 60s)) << LogTail();
    const std::string captcha = cloud.Requests("POST", kCaptcha).front().body;
    EXPECT_EQ(captcha, R"({"mobile":"13812345678","type":5})");
    EXPECT_TRUE(WaitNode(kButton, "Resend in ", 30s, true).has_value()) << "no countdown";
    ASSERT_NO_FATAL_FAILURE(FocusField("text", "Verification code"));
    input_->Type("123456");
    ClickOn("check box", "Agree to the user agreement and the privacy policy");
    ClickOn(kButton, "Log in");
    ASSERT_TRUE(cloud.WaitForCount("POST", kLogin, 1, 60s)) << LogTail();
    EXPECT_EQ(cloud.Requests("POST", kLogin).front().body, R"({"mobile":"13812345678","mobileCaptcha":"123456"})");
  });
  Step("organisation", [&] {
    ASSERT_TRUE(WaitNode("", "Choose your organization").has_value()) << account_trace();
    for (const char* name : {"na", "nb", "nc", "nd"}) EXPECT_TRUE(WaitNode("", name).has_value()) << name;
    ClickOn("", "nb");
    ASSERT_TRUE(cloud.WaitForCount("POST", "/api/auth/user/company/choice", 1, 60s)) << LogTail();
    EXPECT_EQ(cloud.Requests("POST", "/api/auth/user/company/choice").front().body, R"({"identityId":"b"})");
    EXPECT_TRUE(testsupport::WaitFor([&] { return !Tree().Find("", "Choose your organization").has_value(); }, 30s))
        << "the dialog stayed";
  });
  Step("user_panel", [&] {
    ClickOn(kButton, "Account");
    EXPECT_TRUE(WaitNode("label", "Ann Road").has_value()) << Tree().Dump();
    EXPECT_TRUE(WaitNode("label", "nb").has_value());
    EXPECT_TRUE(cloud.WaitForCount("GET", "/pics/ann.png", 1, 30s)) << "the avatar was not asked of the account service";
    EXPECT_EQ(cached().size(), 2u);
    EXPECT_TRUE(WaitNode(kButton, "Switch account").has_value());
    EXPECT_TRUE(WaitNode(kButton, "Delete account").has_value());
  });
  Step("logout", [&] {
    ClickOn(kButton, "Log out");
    ClickOn(kButton, "OK");
    ASSERT_TRUE(cloud.WaitForCount("POST", "/api/auth/logout", 1, 60s)) << LogTail();
    EXPECT_EQ(cloud.Requests("POST", "/api/auth/logout").front().Header("Authorization"), "Bearer AT1");
    EXPECT_TRUE(testsupport::WaitFor([&] { return !Tree().Find(kButton, "OK").has_value(); }, 30s));
    // Signed out: the user button asks for a login again, and nothing of
    // the user stays on disk.
    ClickOn(kButton, "Account");
    EXPECT_TRUE(WaitNode("text", "Mobile number").has_value()) << Tree().Dump();
    EXPECT_FALSE(Tree().Find("label", "Ann Road").has_value());
    EXPECT_EQ(cached(), std::vector<std::string>{});
  });
  // Signed out, the user logs in again by scan login: the cloud answers
  // waiting, scanned and authorised, each poll held until the page shows it.
  Step("scan_login", [&] {
    const std::string status = cloud_peer::ScanStatusPath(cloud_peer::kCreatedQrCodeId);
    cloud_peer::ScriptScanStates(cloud, cloud_peer::kCreatedQrCodeId, {"WAITING_SCANING", "SCANNED", "AUTHORIZED"},
                                 true);
    ClickOn("check box", "Scan code");
    ASSERT_TRUE(WaitNode("image", "Login QR code").has_value()) << Tree().Dump();
    ASSERT_TRUE(WaitNode("label", "Scan the QR code with the mobile app to log in").has_value()) << tree_.Dump();
    ASSERT_TRUE(testsupport::WaitFor([&] { return cloud.Held("GET", status) == 1; }, 60s)) << LogTail();
    cloud.Release("GET", status);
    ASSERT_TRUE(testsupport::WaitFor([&] { return cloud.Held("GET", status) == 1 && cloud.Count("GET", status) == 2; },
                                     60s));
    cloud.Release("GET", status);
    ASSERT_TRUE(WaitNode("label", "Scanned. Confirm the login on your phone.").has_value()) << tree_.Dump();
    ASSERT_TRUE(testsupport::WaitFor([&] { return cloud.Held("GET", status) == 1; }, 60s));
    cloud.Release("GET", status);
    ASSERT_TRUE(WaitNode("", "Choose your organization").has_value()) << LogTail();
    EXPECT_EQ(cloud.Count("POST", "/api/auth/login/token/refresh"), 1u);
    ClickOn("", "nb");
    ASSERT_TRUE(cloud.WaitForCount("POST", "/api/auth/user/company/choice", 2, 60s)) << LogTail();
    EXPECT_TRUE(testsupport::WaitFor([&] { return !Tree().Find("", "Choose your organization").has_value(); }, 30s))
        << "the dialog stayed";
    ClickOn(kButton, "Account");
    EXPECT_TRUE(WaitNode("label", "Ann Road").has_value()) << Tree().Dump();
    // Logged out again for the end.
    ClickOn(kButton, "Log out");
    ClickOn(kButton, "OK");
    ASSERT_TRUE(cloud.WaitForCount("POST", "/api/auth/logout", 2, 60s)) << LogTail();
    EXPECT_TRUE(testsupport::WaitFor([&] { return !Tree().Find(kButton, "OK").has_value(); }, 30s));
  });
  // Neither the tokens nor the number typed are in the log: the number reads
  // 138****5678 there.
  Step("end", [&] {
    ExpectCleanEnd({"AT1", "RT1", cloud_peer::kScanToken, cloud_peer::kScanRefreshToken, "13812345678"});
    EXPECT_GT(Count("138****5678"), 0u) << "the masked number is not in the log";
  });
}

TEST_F(MenuTest, CtrlQEndsTheProgram) {
  WriteSettings("");
  ASSERT_NO_FATAL_FAILURE(StartProgram(BaseEnv()));
  Step("ctrl_q", [&] {
    const auto more = WaitNode(kButton, "More");
    ASSERT_TRUE(more.has_value());
    ASSERT_NO_FATAL_FAILURE(FocusProgramWindowAt(more->CentreX(), more->CentreY()));
    const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
    const KeyCode q = XKeysymToKeycode(display_, XK_q);
    XTestFakeKeyEvent(display_, control, True, CurrentTime);
    XTestFakeKeyEvent(display_, q, True, CurrentTime);
    XTestFakeKeyEvent(display_, q, False, CurrentTime);
    XTestFakeKeyEvent(display_, control, False, CurrentTime);
    XSync(display_, False);
  });
  ExpectQuit();
}

// Not signed in, the user opens Account, chooses scan login and, with the
// test cloud (HTTPS, its own CA) answering waiting, scanned and authorised,
// ends signed in: the user panel shows the account's name.
TEST_F(MenuTest, SignsInByScanLoginAndTheUserPanelShowsTheName) {
  cloud_peer::TestCloud cloud(cloud_peer::CloudOptions{true});
  cloud_peer::ServeAccountDefaults(cloud);
  cloud.SetReply("GET", "/api/auth/user/info", 200,
                 R"({"code":200,"data":{"userId":"u9","mobile":"13812345678","displayName":"Scan User",)"
                 R"("avatar":"","company":{"companyId":"c1","companyCode":"cc1","companyName":"Co","shortName":"C",)"
                 R"("avatar":"","realname":"","identityId":"A1","identityType":1}}})");
  cloud.SetReply("GET", "/api/auth/user/company/info", 200,
                 R"({"code":200,"data":[{"identityType":1,"identityId":"A1","companyName":"Co","shortName":"C",)"
                 R"("logo":"","companyId":"c1"}]})");
  const std::string status = cloud_peer::ScanStatusPath(cloud_peer::kCreatedQrCodeId);
  cloud_peer::ScriptScanStates(cloud, cloud_peer::kCreatedQrCodeId, {"WAITING_SCANING", "SCANNED", "AUTHORIZED"},
                               true);
  WriteSettings("");
  // The program's account service is the cloud, trusted by its CA.
  const std::string origins = box_->Path("origins.json");
  std::ofstream(origins) << R"({"link_pro":")" << cloud.BaseUrl() << R"(","link_pro_ca":")" << cloud.CaFile()
                         << R"("})";
  frametest::Env env = BaseEnv();
  env["CORVANE_CLOUD_ORIGINS"] = origins;
  ASSERT_NO_FATAL_FAILURE(StartProgram(env));
  Step("scan_login", [&] {
    ClickOn(kButton, "Account");
    // The way tabs are checkable buttons.
    ClickOn("check box", "Scan code");
    ASSERT_TRUE(WaitNode("label", "Scan the QR code with the mobile app to log in").has_value()) << Tree().Dump();
    ASSERT_TRUE(testsupport::WaitFor([&] { return cloud.Held("GET", status) == 1; }, 60s)) << LogTail();
    // A label showing a picture is an image to a screen reader.
    ASSERT_TRUE(WaitNode("image", "Login QR code").has_value()) << tree_.Dump();
    cloud.Release("GET", status);
    ASSERT_TRUE(testsupport::WaitFor([&] { return cloud.Held("GET", status) == 1 && cloud.Count("GET", status) == 2; },
                                     60s));
    cloud.Release("GET", status);
    ASSERT_TRUE(WaitNode("label", "Scanned. Confirm the login on your phone.").has_value()) << tree_.Dump();
    ASSERT_TRUE(testsupport::WaitFor([&] { return cloud.Held("GET", status) == 1; }, 60s));
    SaveScreen("scan_login_scanned");
    cloud.Release("GET", status);
    // The token is refreshed, the user and the organisations fetched; the dialog closes.
    ASSERT_TRUE(testsupport::WaitFor([&] { return cloud.Count("GET", "/api/auth/user/company/info") >= 1; }, 60s))
        << LogTail();
    EXPECT_EQ(cloud.Count("POST", "/api/auth/login/token/refresh"), 1u);
    EXPECT_TRUE(testsupport::WaitFor([&] { return !Tree().Find("check box", "Scan code").has_value(); }, 60s))
        << "the login dialog stayed\n" << tree_.Dump();
  });
  Step("user_panel", [&] {
    ClickOn(kButton, "Account");
    ASSERT_TRUE(WaitNode("label", "Scan User").has_value()) << "the panel shows no name\n" << tree_.Dump();
    const std::string settings = SettingsText(*box_);
    EXPECT_NE(settings.find("LinkToken="), std::string::npos) << settings;
    EXPECT_EQ(settings.find(cloud_peer::kScanToken), std::string::npos) << "a token stored in clear";
    EXPECT_EQ(Count(cloud_peer::kScanRefreshToken), 0u) << "a token in the log";
  });
  // The program ends with the case (a signed-in user's quit asks for the
  // satisfaction survey first).
}

TEST_F(MainRoadTest, DiscoversTheReceiverOnTheLanAndNearByAndEndsCleanly) {
  Road(false);
  if (IsSkipped()) return;
  EXPECT_EQ(steps_run_, (std::vector<std::string>{"discover", "end"}));
  EXPECT_EQ(exit_code_, 0) << "the program did not end cleanly";
}

TEST_F(MainRoadTest, DiscoversConnectsMirrorsSharesFilesTouchesAndConnectsByCode) {
  Road(true);
  if (IsSkipped()) return;
  // Every step ran: none was skipped after a failure of an earlier one.
  EXPECT_EQ(steps_run_, (std::vector<std::string>{"discover", "connect_by_device", "mirror", "byod", "files",
                                                  "touch_back", "presentation", "disconnect", "connect_by_code",
                                                  "end"}));
  EXPECT_EQ(exit_code_, 0) << "the program did not end cleanly";
}

// The BYOD step on its own: connected by code, "BYOM" and its main switch
// on a computer with both drivers current before macOS 12.3.
TEST_F(MainRoadTest, ByodStartsCameraMicrophoneAndSpeaker) {
  e2e::ByodComputer computer;
  // The frame server's client finds the program's ports here.
  platform::ScopedServicePortFolder ports(computer.ports());
  e2e::PcmListener pcm;
  ASSERT_NE(pcm.port(), 0);
  mirror_test::ReceiverEnds ends;
  testpeer::ReceiverConfig config = OpenConfig(ends);
  auto byod = e2e::MakeByodServer();
  config.services.push_back(byod);
  const testpeer::ReceiverConfig r_config = config;
  testpeer::TestReceiver r(config);
  ASSERT_TRUE(r.Start()) << "the receiver cannot listen on " << kAddress << ":" << kCodePort;
  // The server's pipes go before the receiver.
  const std::unique_ptr<testpeer::ByodServer, void (*)(testpeer::ByodServer*)> release(byod.get(),
                                                                                       [](testpeer::ByodServer* b) { b->Release(); });
  const std::string code = ReceiverCode();
  WriteSettings("");
  frametest::Env env = BaseEnv();
  for (const auto& [name, value] : computer.Env(pcm.port())) env[name] = value;
  ASSERT_NO_FATAL_FAILURE(StartProgram(env, {"--pincode", code}));

  Step("connect", [&] {
    ASSERT_NO_FATAL_FAILURE(AnswerSafeCode(r_config.verification_code));
    ASSERT_TRUE(r.WaitFor([&] { return Sessions(r) >= 1; }, 90s)) << "no session";
  });
  Step("byod", [&] { ExpectByod(ends, *byod, pcm); });
  Step("end", [&] { ExpectCleanEnd({code, Upper(code)}); });
}

// Mirroring over the UDP line and over the session's unified data channel:
// the receiver offers the transport (and prefers no TCP); "Start" gives
// decoded frames each time.
struct TransportCase {
  const char* name;
  const char* word;
  testpeer::MirrorVideoDataEnd::Kind kind;
};
// The case's name in GoogleTest's listing.
void PrintTo(const TransportCase& c, std::ostream* os) { *os << c.name; }

class MirrorTransportTest : public ProgramDriver, public ::testing::WithParamInterface<TransportCase> {};

TEST_P(MirrorTransportTest, StartMirrorsOverTheOfferedTransport) {
  testpeer::MirrorVideoServiceEnd::Options options;
  options.features.push_back(GetParam().word);
  options.config_info = {{"tcpFirst", false}, {"tcpEnabled", true}};
  mirror_test::ReceiverEnds ends(options);
  const testpeer::ReceiverConfig r_config = OpenConfig(ends);
  testpeer::TestReceiver r(r_config);
  ASSERT_TRUE(r.Start()) << "the receiver cannot listen on " << kAddress << ":" << kCodePort;
  const std::string code = ReceiverCode();
  WriteSettings("");
  ASSERT_NO_FATAL_FAILURE(StartProgram(BaseEnv(), {"--pincode", code}));

  Step("connect", [&] {
    ASSERT_NO_FATAL_FAILURE(AnswerSafeCode(r_config.verification_code));
    ASSERT_TRUE(r.WaitFor([&] { return Sessions(r) >= 1; }, 90s)) << "no session";
  });
  Step("mirror", [&] {
    ClickOn(kButton, "Start");
    ExpectFrames(ends, 0);
    EXPECT_EQ(ends.video->Data().GetKind(), GetParam().kind);
  });
  Step("end", [&] { ExpectCleanEnd({code, Upper(code)}); });
}

INSTANTIATE_TEST_SUITE_P(Transports, MirrorTransportTest,
                         ::testing::Values(TransportCase{"Udp", "udp", testpeer::MirrorVideoDataEnd::Kind::kUdp},
                                           TransportCase{"Udc", "udc", testpeer::MirrorVideoDataEnd::Kind::kUdc}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
