// The built program quits at once whatever a receiver does: it starts with
// a connect code of the test receiver on 127.0.0.1:7382, under the binary's
// Xvfb, and is told to quit (Ctrl+Q typed through XTest into the dialog over
// the main window, or the session's end, SIGTERM) while the connect runs: at the
// safe-code prompt, against a receiver that never answers, one that answers
// late and one that answers the handshake and then holds the connection open. The exit
// status is 0 and the time from the request to the exit is printed and held
// under 3 s. Then Ctrl+Q in the keyboard layouts without a Latin Q, the
// X server's layout switched with setxkbmap, from the main window and from
// the safe-code dialog.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frame/sandbox.h"
#include "platform/window_list.h"
#include "receiver/test_receiver.h"
#include "testsupport/wait.h"
#include "wispcode/pin_handler.h"
#include "x11rig/test_client.h"
#include "x11rig/xvfb_environment.h"

// Last: Xlib defines words such as None and Bool.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

[[maybe_unused]] auto* const kXvfb = x11rig::SharedXvfb();

constexpr uint16_t kCodePort = 7382;
constexpr const char* kAppName = "CorvaneClient";
constexpr uint32_t kConnectWidth = 490;
// Ctrl+Q's key codes: the US layout's Q and the left Control, in every layout.
constexpr unsigned kQKeyCode = 24;
constexpr unsigned kControlKeyCode = 37;
// What the issue allows a quit, from the request to the exit.
constexpr auto kQuitLimit = 3s;

std::string Client() { return CORVANE_CLIENT; }

enum class Receiver { kSafeCode, kNeverAnswers, kAnswersLate, kHoldsTheConnection };
enum class Request { kCtrlQ, kSessionEnd };

struct QuitCase {
  const char* name;
  Receiver receiver;
  Request request;
};

// The case's name in GoogleTest's listing.

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

testpeer::ReceiverConfig ConfigFor(Receiver receiver) {
  // The program connects only to a receiver that asks for a safe code.
  testpeer::ReceiverConfig config = testpeer::SafeModeConfig(kCodePort);
  // Longer than any case: the receiver itself never ends the attempt.
  config.receive_timeout = 120s;
  testpeer::StepFault fault;
  switch (receiver) {
    case Receiver::kSafeCode:
      return config;
    case Receiver::kNeverAnswers:
      fault.kind = testpeer::StepFault::Kind::kStall;
      config.faults[testpeer::ReceiverStep::kHandShake] = fault;
      return config;
    case Receiver::kAnswersLate:
      fault.kind = testpeer::StepFault::Kind::kHold;
      config.faults[testpeer::ReceiverStep::kHandShake] = fault;
      return config;
    case Receiver::kHoldsTheConnection:
      // The safe code taken, the session's launch never answered: the connection stays open.
      fault.kind = testpeer::StepFault::Kind::kStall;
      config.faults[testpeer::ReceiverStep::kLaunch] = fault;
      return config;
  }
  return config;
}

// The program under the binary's Xvfb with a code of the receiver.
class Program {
 public:
  Program() { windows_ = platform::MakeX11WindowList(); }

  // With the code on the command line, the program connects at start.
  bool Start(bool with_code = true) {
    const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", kCodePort);
    std::vector<std::string> args;
    if (with_code) args = {"--pincode", code};
    pid_ = box_.Start(Client(),
                      {{"QT_QPA_PLATFORM", "xcb"},
                       {"DISPLAY", x11rig::XvfbEnvironment::Instance()->display()},
                       {"CORVANE_QT_LANG_NAME", "en"},
                       {"KVS_ALLOW_DISCOVERY", "p2p"},
                       {"PLATFORM_USE_SIMULATED_AUDIO_HAL", "1"},
                       {"PLATFORM_USE_SIMULATED_STREAM_AUDIO", "1"}},
                      args);
    return pid_ > 0;
  }

  // The program's mapped window titled with its name and as wide as the
  // main window, other than the one excluded.
  std::optional<platform::WindowInfo> Window(uint32_t excluded = 0) {
    for (const auto& w : windows_->OnScreenWindows()) {
      if (w.pid == uint32_t(pid_) && w.title == kAppName && w.width == kConnectWidth && w.number != excluded) return w;
    }
    return std::nullopt;
  }

  // Another mapped window of the program: a dialog over the main window.
  std::optional<platform::WindowInfo> Dialog(uint32_t main_window) {
    for (const auto& w : windows_->OnScreenWindows()) {
      if (w.pid == uint32_t(pid_) && w.number != main_window && w.width > 1 && w.height > 1) return w;
    }
    return std::nullopt;
  }

  bool WaitLog(const std::string& text, std::chrono::milliseconds limit = 60s) {
    return box_.WaitLog(pid_, text, limit);
  }
  bool Logged(const std::string& text) const { return frametest::Sandbox::Has(box_.Log(pid_), text); }
  std::optional<int> Wait(std::chrono::milliseconds limit) { return box_.Wait(pid_, limit); }
  bool Signal(int signal) const { return ::kill(pid_, signal) == 0; }

  // The program's log lines holding the text, for failure messages.
  std::string LogWith(const std::string& text) const {
    std::string out;
    for (const auto& line : box_.Log(pid_)) {
      if (line.find(text) != std::string::npos) out += line + "\n";
    }
    return out;
  }

  std::string LogTail(size_t count = 40) const {
    const auto lines = box_.Log(pid_);
    std::string out;
    for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
  }

 private:
  frametest::Sandbox box_{"quit"};
  std::shared_ptr<platform::WindowList> windows_;
  pid_t pid_ = 0;
};

// The X focus on the window, as a window manager gives it.
void Focus(x11rig::TestClient& x, uint32_t window) {
  XSetInputFocus(x.display(), ::Window(window), RevertToParent, CurrentTime);
  x.Sync();
}

// Types the digits into the focus window, after as many backspaces, so that
// a retry replaces what an earlier one left.
void TypeDigits(x11rig::TestClient& x, const std::string& digits) {
  const unsigned backspace = XKeysymToKeycode(x.display(), XK_BackSpace);
  for (size_t i = 0; i < digits.size(); ++i) x.FakeKeys({backspace});
  for (char c : digits) x.FakeKeys({unsigned(XKeysymToKeycode(x.display(), XK_0 + (c - '0')))});
}

// The window manager's close of the window.
void SendClose(x11rig::TestClient& x, uint32_t window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = ::Window(window);
  event.xclient.message_type = XInternAtom(x.display(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(x.display(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x.display(), ::Window(window), False, NoEventMask, &event);
  x.Sync();
}

// Ctrl+Q until the program takes it (Qt may take the window's activation a
// moment after the X focus moves, dropping keys before it); the time of the
// keys it took.
std::optional<std::chrono::steady_clock::time_point> PressCtrlQ(Program& program, x11rig::TestClient& x,
                                                                uint32_t window) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    Focus(x, window);
    const auto at = std::chrono::steady_clock::now();
    x.FakeKeys({kControlKeyCode, kQKeyCode});
    if (program.WaitLog("] quit", 2s)) return at;
  }
  return std::nullopt;
}

class QuitTest : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitTest, EndsTheAttemptAndExitsWithZeroWithinThreeSeconds) {
  const QuitCase& c = GetParam();
  auto receiver = std::make_unique<testpeer::TestReceiver>(ConfigFor(c.receiver));
  ASSERT_TRUE(testsupport::WaitFor([&] { return receiver->Start(); }, 60s)) << "port " << kCodePort << " taken";
  Program program;
  ASSERT_TRUE(program.Start());
  x11rig::TestClient x;

  std::optional<platform::WindowInfo> main_window;
  ASSERT_TRUE(testsupport::WaitFor([&] { return (main_window = program.Window()).has_value(); }, 120s))
      << program.LogTail();
  // The attempt is under way: the safe-code dialog is up, or the receiver has the connection.
  if (c.receiver == Receiver::kSafeCode || c.receiver == Receiver::kHoldsTheConnection) {
    ASSERT_TRUE(program.WaitLog("OnRequestSafeCode")) << program.LogTail();
    ASSERT_TRUE(testsupport::WaitFor([&] { return program.Window(main_window->number).has_value(); }, 60s))
        << "no safe-code dialog";
  } else {
    ASSERT_TRUE(receiver->WaitFor([&] { return receiver->Connections() >= 1; }, 60s)) << program.LogTail();
    ASSERT_TRUE(testsupport::WaitFor([&] { return program.Dialog(main_window->number).has_value(); }, 60s))
        << "no connect dialog";
  }
  if (c.receiver == Receiver::kHoldsTheConnection) {
    const auto dialog = program.Dialog(main_window->number);
    ASSERT_TRUE(dialog.has_value());
    bool taken = false;
    for (int attempt = 0; attempt < 5 && !taken; ++attempt) {
      Focus(x, dialog->number);
      TypeDigits(x, std::to_string(testpeer::SafeModeConfig().verification_code));
      taken = program.WaitLog("Controller call CheckSafeModeCode end true", 5s);
    }
    ASSERT_TRUE(taken) << "the safe code never reached the program\n" << program.LogTail();
  }
  EXPECT_FALSE(program.Logged("OnConnected")) << "connected before the quit\n" << program.LogWith("OnConnect");

  // The dialog over the main window blocks the main window's input: the keys go to it.
  std::optional<std::chrono::steady_clock::time_point> asked;
  if (c.request == Request::kCtrlQ) {
    const auto dialog = program.Dialog(main_window->number);
    asked = PressCtrlQ(program, x, dialog ? dialog->number : main_window->number);
  } else {
    asked = std::chrono::steady_clock::now();
    if (!program.Signal(SIGTERM)) asked.reset();
  }
  ASSERT_TRUE(asked.has_value()) << "the program never took the request\n" << program.LogTail();
  // A late answer comes while the program shuts down.
  if (c.receiver == Receiver::kAnswersLate) receiver->Release(testpeer::ReceiverStep::kHandShake);
  const std::optional<int> status = program.Wait(30s);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - *asked);
  std::printf("[ measured ] %s: quit to exit %lld ms\n", c.name, static_cast<long long>(took.count()));
  ASSERT_TRUE(status.has_value()) << "still running 30 s after the quit\n" << program.LogTail();
  EXPECT_EQ(*status, 0) << program.LogTail();
  EXPECT_LT(took, kQuitLimit) << program.LogTail();
}

const QuitCase kQuitCases[] = {
    {"SafeCodePromptCtrlQ", Receiver::kSafeCode, Request::kCtrlQ},
    {"SafeCodePromptSessionEnd", Receiver::kSafeCode, Request::kSessionEnd},
    {"NeverAnswersCtrlQ", Receiver::kNeverAnswers, Request::kCtrlQ},
    {"NeverAnswersSessionEnd", Receiver::kNeverAnswers, Request::kSessionEnd},
    {"AnswersLateCtrlQ", Receiver::kAnswersLate, Request::kCtrlQ},
    {"AnswersLateSessionEnd", Receiver::kAnswersLate, Request::kSessionEnd},
    {"HoldsTheConnectionCtrlQ", Receiver::kHoldsTheConnection, Request::kCtrlQ},
    {"HoldsTheConnectionSessionEnd", Receiver::kHoldsTheConnection, Request::kSessionEnd},
};

INSTANTIATE_TEST_SUITE_P(EveryAttempt, QuitTest, ::testing::ValuesIn(kQuitCases),
                         [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

// The main window's close while the safe-code dialog blocks its input is
// taken as the close rule says (the program starts with "QuitApp" 1, which
// minimises); Ctrl+Q still quits after it.
TEST(QuitUnderADialogTest, TheMainWindowsCloseIsTakenUnderTheSafeCodeDialog) {
  auto receiver = std::make_unique<testpeer::TestReceiver>(ConfigFor(Receiver::kSafeCode));
  ASSERT_TRUE(testsupport::WaitFor([&] { return receiver->Start(); }, 60s)) << "port " << kCodePort << " taken";
  Program program;
  ASSERT_TRUE(program.Start());
  x11rig::TestClient x;
  std::optional<platform::WindowInfo> main_window;
  ASSERT_TRUE(testsupport::WaitFor([&] { return (main_window = program.Window()).has_value(); }, 120s));
  ASSERT_TRUE(program.WaitLog("OnRequestSafeCode")) << program.LogTail();
  std::optional<platform::WindowInfo> dialog;
  ASSERT_TRUE(testsupport::WaitFor([&] { return (dialog = program.Dialog(main_window->number)).has_value(); }, 60s));
  SendClose(x, main_window->number);
  EXPECT_TRUE(program.WaitLog("main window close under a modal dialog", 10s)) << program.LogTail();
  EXPECT_TRUE(program.WaitLog("main window close, QuitApp 1", 10s)) << program.LogTail();
  const auto asked = PressCtrlQ(program, x, dialog->number);
  ASSERT_TRUE(asked.has_value()) << program.LogTail();
  const std::optional<int> status = program.Wait(30s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

// The X server's keyboard layout for one case, US again afterwards.
class ScopedLayout {
 public:
  explicit ScopedLayout(const std::string& layout) { ok_ = Set(layout); }
  ~ScopedLayout() { Set("us"); }
  bool ok() const { return ok_; }

 private:
  static bool Set(const std::string& layout) {
    const std::string command =
        "setxkbmap -display '" + x11rig::XvfbEnvironment::Instance()->display() + "' -layout " + layout + " 2>&1";
    return std::system(command.c_str()) == 0;
  }
  bool ok_ = false;
};

struct LayoutCase {
  const char* name;
  const char* layout;
};

// The case's name in GoogleTest's listing.

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class CtrlQLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The key in Q's place types no Latin q in these layouts; Ctrl with it
// quits from the main window and from the safe-code dialog.
TEST_P(CtrlQLayoutTest, TheKeyInQsPlaceQuitsFromEveryWindow) {
  const LayoutCase& c = GetParam();
  if (std::system("command -v setxkbmap >/dev/null 2>&1") != 0) GTEST_SKIP() << "no setxkbmap";
  ScopedLayout layout(c.layout);
  ASSERT_TRUE(layout.ok()) << "setxkbmap " << c.layout;
  x11rig::TestClient x;
  // The connection is newer than the layout: it reads the new map.
  const KeySym in_qs_place = XkbKeycodeToKeysym(x.display(), KeyCode(kQKeyCode), 0, 0);
  EXPECT_EQ(in_qs_place == XK_q, std::string(c.layout) == "us") << XKeysymToString(in_qs_place);
  for (const bool from_dialog : {false, true}) {
    SCOPED_TRACE(from_dialog ? "from the safe-code dialog" : "from the main window");
    // The main window alone, or the safe-code dialog over it.
    auto receiver = std::make_unique<testpeer::TestReceiver>(ConfigFor(Receiver::kSafeCode));
    ASSERT_TRUE(testsupport::WaitFor([&] { return receiver->Start(); }, 60s)) << "port " << kCodePort << " taken";
    Program program;
    ASSERT_TRUE(program.Start(from_dialog));
    std::optional<platform::WindowInfo> main_window;
    ASSERT_TRUE(testsupport::WaitFor([&] { return (main_window = program.Window()).has_value(); }, 120s));
    uint32_t target = main_window->number;
    if (from_dialog) {
      ASSERT_TRUE(program.WaitLog("OnRequestSafeCode")) << program.LogTail();
      std::optional<platform::WindowInfo> dialog;
      ASSERT_TRUE(
          testsupport::WaitFor([&] { return (dialog = program.Window(main_window->number)).has_value(); }, 60s));
      target = dialog->number;
    }
    const auto asked = PressCtrlQ(program, x, target);
    ASSERT_TRUE(asked.has_value()) << "Ctrl+Q did not quit in " << c.layout << "\n" << program.LogTail();
    const std::optional<int> status = program.Wait(30s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
  }
}

const LayoutCase kLayouts[] = {
    {"Us", "us"}, {"Russian", "ru"}, {"Ukrainian", "ua"}, {"Greek", "gr"}, {"Hebrew", "il"}, {"Arabic", "ara"},
};

INSTANTIATE_TEST_SUITE_P(Layouts, CtrlQLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
