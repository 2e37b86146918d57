// The built program end to end, in the layout of e2e_layout.h: a link with
// 192.168.77.2/24 in a network namespace, a private Xvfb and the test receiver on
// 192.168.77.2:7382 asking for the safe-mode code. CorvaneClient starts with
// a six-character code on its command line and "auto_mirror" on; the test
// types the code into the program's code dialog through XTest and checks
// what the receiver decoded, the single instance and the shutdown.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_list.h"
#include "frame/sandbox.h"
#include "mirror_receiver.h"
#include "receiver/test_receiver.h"
#include "testsupport/network_namespace.h"
#include "testsupport/wait.h"
#include "wispcode/pin_handler.h"
#include "e2e_layout.h"
#include "x11rig/xvfb_environment.h"

// Last: Xlib defines words such as None and Bool.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using e2e::kAddress;
using e2e::kAppName;
using e2e::kCodePort;
using e2e::kMinFrames;
constexpr uint32_t kWindowWidth = 490;

std::string Client() { return CORVANE_CLIENT; }

// A mapped window of the process titled with the application's name and as
// wide as the main window and the code dialog, other than the one excluded.
std::optional<platform::WindowInfo> FindAppWindow(platform::WindowList& list, pid_t pid, uint32_t excluded = 0) {
  for (const auto& w : list.OnScreenWindows()) {
    if (w.pid == uint32_t(pid) && w.title == kAppName && w.width == kWindowWidth && w.number != excluded) return w;
  }
  return std::nullopt;
}

// EstablishedSessions that went through the connect (the program's reachability check
// before the connect is a connection of its own).
size_t EstablishedSessions(const testpeer::TestReceiver& r) {
  size_t n = 0;
  for (size_t i = 0; i < r.Connections(); ++i) n += r.Established(i) ? 1 : 0;
  return n;
}

// The index of the first established connection.
std::optional<size_t> SessionIndex(const testpeer::TestReceiver& r) {
  for (size_t i = 0; i < r.Connections(); ++i) {
    if (r.Established(i)) return i;
  }
  return std::nullopt;
}

void PressKey(Display* display, KeySym sym) {
  const KeyCode code = XKeysymToKeycode(display, sym);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
}

// Types the digits into whatever holds the input focus, after as many
// backspaces, so that a retry replaces what an earlier one left.
void TypeDigits(Display* display, const std::string& digits) {
  for (size_t i = 0; i < digits.size(); ++i) PressKey(display, XK_BackSpace);
  for (char c : digits) PressKey(display, XK_0 + (c - '0'));
  XSync(display, False);
}

using mirror_test::NalTypes;

// The whole X screen as a PNG under build/screenshots/main_window/; tests never
// depend on the file.
void SaveProgramScreen(const std::string& name) {
  const std::string dir = std::string(KV_SCREENSHOT_DIR) + "/main_window";
  std::error_code ec;
  fs::create_directories(dir, ec);
  const auto* xvfb = x11rig::XvfbEnvironment::Instance();
  if (!xvfb) return;
  const std::string out = testsupport::Shell("ffmpeg -v error -y -f x11grab -video_size 3840x1080 -i '" + xvfb->display() +
                              "' -frames:v 1 '" + dir + "/" + name + ".png'");
  if (out.rfind("ERR", 0) == 0) std::cerr << "no screenshot " << name << ": " << out << "\n";
}

// The last lines of the program's log, for failure messages.
std::string ProgramLogTail(const frametest::Sandbox& box, pid_t pid, size_t count = 60) {
  const auto lines = box.Log(pid);
  std::string out;
  for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) out += lines[i] + "\n";
  return out;
}

// The program's log lines holding the text, for failure messages.
std::string LogWith(const frametest::Sandbox& box, pid_t pid, const std::string& text) {
  std::string out;
  for (const auto& line : box.Log(pid)) {
    if (line.find(text) != std::string::npos) out += line + "\n";
  }
  return out;
}

// The focus and the windows on screen, for failure messages.
std::string Windows(Display* display, platform::WindowList& list) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  std::string out = "focus " + std::to_string(focus) + ", windows:";
  for (const auto& w : list.OnScreenWindows()) {
    out += " " + std::to_string(w.number) + " '" + w.title + "' pid " + std::to_string(w.pid) + " " +
           std::to_string(w.width) + "x" + std::to_string(w.height) + ";";
  }
  return out;
}

class WholeProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::LayoutSkipReason().empty()) GTEST_SKIP() << "needs a network namespace: " << e2e::LayoutSkipReason();
    ASSERT_NE(x11rig::XvfbEnvironment::Instance(), nullptr);
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) << "no XTest";
    windows_ = platform::MakeX11WindowList();
    ASSERT_NE(windows_, nullptr);
  }
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
  }

  // The settings file the program reads, with "auto_mirror" on.
  void WriteSettings(const frametest::Sandbox& box) {
    const std::string dir = box.Path("data/") + kAppName;
    fs::create_directories(dir);
    std::ofstream(dir + "/ZentorWispClient.ini") << "[General]\nauto_mirror=true\n";
  }

  frametest::Env ProgramEnv() const {
    return {{"QT_QPA_PLATFORM", "xcb"},
            {"DISPLAY", x11rig::XvfbEnvironment::Instance()->display()},
            {"CORVANE_QT_LANG_NAME", "en"},
            // The user's sound server is never touched.
            {"PLATFORM_USE_SIMULATED_AUDIO_HAL", "1"},
            {"PLATFORM_USE_SIMULATED_STREAM_AUDIO", "1"}};
  }

  Display* display_ = nullptr;
  std::shared_ptr<platform::WindowList> windows_;
};

TEST_F(WholeProgramTest, ConnectsByCommandLineTypesTheCodeAndMirrorsTheScreen) {
  frametest::Sandbox box;
  mirror_test::ReceiverEnds ends;
  testpeer::ReceiverConfig config = ends.Config(kCodePort);
  config.listen_ip = kAddress;
  config.ips = {kAddress};
  // The code is typed after the dialog is found: room for a loaded machine.
  config.receive_timeout = 60s;
  const int safe_code = config.verification_code;
  testpeer::TestReceiver r(config);
  ASSERT_TRUE(r.Start()) << "the receiver cannot listen on " << kAddress << ":" << kCodePort;
  const std::string dump = box.Path("tmp/received.h264");
  ends.video->Data().SetDumpPath(dump);
  WriteSettings(box);

  std::string code = wispcode::Pin6Handler().GeneratePin(kAddress, kCodePort);
  ASSERT_EQ(code.size(), 6u);
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::tolower(c)); });

  const pid_t pid = box.Start(Client(), ProgramEnv(), {"--pincode", code});
  ASSERT_GT(pid, 0);

  // The main window first, then the code dialog beside it.
  std::optional<platform::WindowInfo> main_window;
  ASSERT_TRUE(testsupport::WaitFor([&] { return (main_window = FindAppWindow(*windows_, pid)).has_value(); }, 120s))
      << "no window of the program";
  std::optional<platform::WindowInfo> code_dialog;
  ASSERT_TRUE(testsupport::WaitFor(
      [&] { return (code_dialog = FindAppWindow(*windows_, pid, main_window->number)).has_value(); }, 120s))
      << "no code dialog";
  EXPECT_EQ(EstablishedSessions(r), 0u);
  SaveProgramScreen("e2e_code_dialog");

  XSetInputFocus(display_, Window(code_dialog->number), RevertToParent, CurrentTime);
  XSync(display_, False);
  ASSERT_TRUE(testsupport::WaitFor([&] {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus == Window(code_dialog->number);
  }));
  // Qt takes the window's activation a moment after the X focus moves; keys
  // sent before that are dropped, so the code is typed again until the
  // program has checked one.
  bool checked = false;
  for (int attempt = 0; attempt < 5 && !checked; ++attempt) {
    TypeDigits(display_, std::to_string(safe_code));
    checked = box.WaitLog(pid, "Controller call CheckSafeModeCode end", 10s);
  }
  EXPECT_TRUE(checked) << "the typed code never reached the program";

  // One session, established; the share starts by itself.
  ASSERT_TRUE(r.WaitFor([&] { return EstablishedSessions(r) >= 1; }, 60s))
      << "not connected; code dialog " << code_dialog->number << ", " << Windows(display_, *windows_) << "\n"
      << ProgramLogTail(box, pid) << LogWith(box, pid, "afe");
  const size_t session = *SessionIndex(r);
  ASSERT_TRUE(testsupport::WaitFor([&] { return ends.video->Data().FrameCount() >= kMinFrames; }, 120s))
      << "frames received: " << ends.video->Data().FrameCount() << "\n" << ProgramLogTail(box, pid);
  SaveProgramScreen("e2e_sharing");
  EXPECT_EQ(EstablishedSessions(r), 1u);
  const size_t connections = r.Connections();

  // The first frame opens with an IDR picture; everything decodes at the
  // main display's size.
  const auto frames = ends.video->Data().Frames();
  ASSERT_FALSE(frames.empty());
  const auto first_types = NalTypes(frames.front().bytes);
  EXPECT_NE(std::find(first_types.begin(), first_types.end(), 5), first_types.end()) << "no IDR in the first frame";
  EXPECT_EQ(std::find(first_types.begin(), first_types.end(), 1), first_types.end()) << "a P slice before the IDR";
  const auto decoded = ends.video->DecodeFrames();
  std::vector<testpeer::DecodedPicture> pictures;
  for (const auto& per_frame : decoded) pictures.insert(pictures.end(), per_frame.begin(), per_frame.end());
  ASSERT_GE(pictures.size(), kMinFrames);
  EXPECT_TRUE(pictures.front().key_frame);
  for (const auto& p : pictures) {
    ASSERT_EQ(p.width, x11rig::kMonitorWidth);
    ASSERT_EQ(p.height, x11rig::kMonitorHeight);
  }

  // A reader outside the project takes the dump for H.264 of that size.
  const std::string probe =
      testsupport::Shell("ffprobe -v error -f h264 -count_frames -select_streams v:0 -show_entries "
          "stream=codec_name,width,height,nb_read_frames -of default=noprint_wrappers=1 '" +
          dump + "'");
  EXPECT_NE(probe.find("codec_name=h264"), std::string::npos) << probe;
  EXPECT_NE(probe.find("width=" + std::to_string(x11rig::kMonitorWidth)), std::string::npos) << probe;
  EXPECT_NE(probe.find("height=" + std::to_string(x11rig::kMonitorHeight)), std::string::npos) << probe;
  const size_t count_at = probe.find("nb_read_frames=");
  ASSERT_NE(count_at, std::string::npos) << probe;
  EXPECT_GE(std::stoul(probe.substr(count_at + 15)), kMinFrames) << probe;

  // A second start finds the first and leaves; it never connects.
  const pid_t second = box.Start(Client(), ProgramEnv(), {"--pincode", code});
  ASSERT_GT(second, 0);
  EXPECT_EQ(box.Wait(second, 60s), 0);
  EXPECT_EQ(r.Connections(), connections);

  // SIGTERM ends the program with 0, and the session with it.
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_EQ(box.Wait(pid, 10s), 0);
  EXPECT_TRUE(r.WaitFor([&] { return r.Ended(session); }, 30s));
  EXPECT_EQ(r.Connections(), connections);

  // The connect code is the session's key: no log line of either run holds it.
  std::string upper = code;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  for (pid_t run : {pid, second}) {
    const auto lines = box.Log(run);
    EXPECT_FALSE(lines.empty());
    for (const auto& line : lines) {
      EXPECT_EQ(line.find(code), std::string::npos) << line;
      EXPECT_EQ(line.find(upper), std::string::npos) << line;
    }
  }
}

}  // namespace
