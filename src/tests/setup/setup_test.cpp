// The client's set-up and tear-down through the set-up probe: children under
// this binary's Xvfb (Qt on xcb) with their own home, XDG, runtime, temporary
// and log folders, the test receiver (safe mode, code 4321, the mirroring
// ends) on 127.0.0.1:7382 in this process. Children are ended by pid.
#include <pwd.h>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QSettings>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/sandbox.h"
#include "main/app_setup.h"
#include "mirror_receiver.h"
#include "platform/system_notifications.h"
#include "pulse_daemon/pulse_daemon.h"
#include "setup/window_classes.h"
#include "testsupport/child_process.h"
#include "testsupport/network_namespace.h"
#include "testsupport/wait.h"
#include "utils/app_utils.h"
#include "wispcode/pin_handler.h"
#include "x11rig/cut_relay.h"
#include "x11rig/test_client.h"
#include "x11rig/xvfb_environment.h"

namespace {

using namespace std::chrono_literals;
using frametest::Env;
using frametest::ExpectInOrder;
using frametest::FindFrom;
using frametest::Sandbox;

static auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment(6400, 1440));

constexpr uint16_t kCodePort = 7382;
constexpr const char* kReopen = "com.zentor.client_repopen";
std::string g_namespace_note;

std::string Probe() { return SETUP_PROBE; }
std::string Client() { return CORVANE_CLIENT; }

// An 8-character code of the receiver at 127.0.0.1:7382 (each call another).
std::string ReceiverCode() { return wispcode::Pin8Handler().GeneratePin("127.0.0.1", kCodePort); }

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// After its X server went, the program ends with _exit and leaves its
// threads as they are: a ThreadSanitizer build does not report them.
std::pair<const std::string, std::string> LeftThreadsUnreported() {
  const char* given = std::getenv("TSAN_OPTIONS");
  const std::string options = given && *given ? std::string(given) + ":" : std::string();
  return {"TSAN_OPTIONS", options + "report_thread_leaks=0"};
}

// The probe's folders, its record and its settings file.
class ProbeBox : public Sandbox {
 public:
  ProbeBox() : Sandbox("setup") {}

  pid_t StartProbe(const std::vector<std::string>& args = {}, Env extra = {}) {
    Env env{{"PROBE_RECORD", Record()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"DISPLAY", x11rig::XvfbEnvironment::Instance()->display()},
            {"CORVANE_QT_LANG_NAME", "en"},
            {"VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1"},
            // No session bus: with the address unset, Qt on xcb has libdbus
            // try to launch one for the display, whose failed attempt leaks
            // its read buffer inside libdbus.
            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + Path("run") + "/no-bus"},
            // The main window's discovery stays off: no way of its own has "p2p".
            {"KVS_ALLOW_DISCOVERY", "p2p"}};
    for (auto& [name, value] : extra) env[name] = value;
    return Start(Probe(), env, args);
  }

  std::string Record() const { return Path("record"); }
  std::vector<std::string> Lines() const { return testsupport::ReadLines(Record()); }
  // The n-th (from 0) record line starting with the prefix, once there.
  std::string WaitRecord(const std::string& prefix, size_t n = 0, std::chrono::milliseconds limit = 60s) const {
    std::string found;
    testsupport::WaitFor(
        [&] {
          size_t seen = 0;
          for (const auto& line : Lines()) {
            if (line.rfind(prefix, 0) != 0) continue;
            if (seen++ == n) {
              found = line;
              return true;
            }
          }
          return false;
        },
        limit);
    return found;
  }

  std::string Ini() const { return Path("data/corvane_setup_probe/ZentorWispClient.ini"); }
  QVariant Setting(const char* key) const {
    return QSettings(QString::fromStdString(Ini()), QSettings::IniFormat).value(key);
  }
  void SetSetting(const char* key, const QVariant& value) const {
    QSettings settings(QString::fromStdString(Ini()), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
  }

  // SIGTERM, then the exit status within the limit.
  std::optional<int> Terminate(pid_t pid, std::chrono::milliseconds limit = 30s) {
    ::kill(pid, SIGTERM);
    return Wait(pid, limit);
  }
};

// The part of a log line after the uuid text of "OrrinImpl init, uuid: ".
std::string LoggedUuid(const std::vector<std::string>& lines) {
  const std::string marker = "OrrinImpl init, uuid: ";
  const int at = FindFrom(lines, marker);
  if (at < 0) return "<none>";
  const std::string& line = lines[size_t(at)];
  const size_t from = line.find(marker) + marker.size();
  return line.substr(from, line.find(',', from) - from);
}

// Marks an error-level line.
constexpr const char* kErrorMark = "[E]";

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program looks up its cloud hosts (update, analytics, link codes):
    // only where nothing leaves the machine.
    if (!g_namespace_note.empty()) GTEST_SKIP() << "no private network namespace: " << g_namespace_note;
  }
};

TEST_F(SetupTest, FirstOpenFlagAndClientIdentity) {
  struct Case {
    const char* what;
    std::optional<std::string> stored_uuid;
  };
  const Case cases[] = {
      {"fresh settings", std::nullopt},
      {"stored identity", "5c1d2e3f-0000-4000-8000-00000000abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeBox box;
    if (c.stored_uuid) box.SetSetting("uuid", QString::fromStdString(*c.stored_uuid));
    std::string uuid;
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run == 0 ? "first start" : "second start");
      const pid_t pid = box.StartProbe();
      ASSERT_GT(pid, 0);
      EXPECT_EQ(box.WaitRecord("first open", size_t(run)), run == 0 ? "first open 1" : "first open 0");
      ASSERT_FALSE(box.WaitRecord("after setup", size_t(run)).empty());
      EXPECT_EQ(box.Setting("FirstOpen").toString(), "false");
      const std::string stored = box.Setting("uuid").toString().toStdString();
      if (run == 0) {
        uuid = stored;
        if (c.stored_uuid) {
          EXPECT_EQ(stored, *c.stored_uuid);
        }
      }
      EXPECT_EQ(stored, uuid);
      EXPECT_EQ(stored.size(), 36u) << stored;
      EXPECT_EQ(stored.find_first_of("{}"), std::string::npos) << stored;
      ASSERT_TRUE(box.WaitLog(pid, "OrrinImpl init, uuid: "));
      EXPECT_EQ(LoggedUuid(box.Log(pid)), stored);
      EXPECT_EQ(box.Terminate(pid), 0);
    }
  }
}

TEST_F(SetupTest, UltrasonicSwitchFromTheSettingsFile) {
  struct Case {
    const char* what;
    std::optional<QString> stored;
    const char* record;
    bool warns;
  };
  const Case cases[] = {
      {"fresh settings", std::nullopt, "ultrasonic 0", false},
      {"turned on", QString("true"), "ultrasonic 1", false},
      {"turned off", QString("false"), "ultrasonic 0", false},
      {"not a switch", QString("yes"), "ultrasonic 0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeBox box;
    if (c.stored) box.SetSetting("UltrasonicEnable", *c.stored);
    const pid_t pid = box.StartProbe();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(box.WaitRecord("ultrasonic"), c.record);
    ASSERT_FALSE(box.WaitRecord("after setup").empty());
    // The way stays off in the probe (no discovery way of its own): the
    // switch alone opens no microphone.
    EXPECT_EQ(box.WaitRecord("microphone chosen"), "microphone chosen 0");
    EXPECT_EQ(FindFrom(box.Log(pid), "setting UltrasonicEnable holds \"yes\", not a switch: read as false") >= 0,
              c.warns);
    // The file keeps the user's text.
    if (c.stored) { EXPECT_EQ(box.Setting("UltrasonicEnable").toString(), *c.stored); }
    EXPECT_EQ(box.Terminate(pid), 0);
  }
}

TEST_F(SetupTest, CommandLineCode) {
  mirror_test::ReceiverEnds ends;
  testpeer::TestReceiver receiver(ends.Config(kCodePort));
  ASSERT_TRUE(receiver.Start()) << "127.0.0.1:7382 is taken";
  const std::string code = ReceiverCode();
  ASSERT_EQ(code.size(), 8u);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string attempt;  // GetLastConnectInfo's code after set-up; empty: none
    bool connects;
    // Secrets that no log line may hold.
    std::vector<std::string> secrets;
  };
  const Case cases[] = {
      {"--pincode receiver code", {"--pincode", Lower(code)}, code, true, {code, Lower(code)}},
      {"--pc link code", {"--pc", "abcdefgh"}, "ABCDEFGH", false, {"ABCDEFGH", "abcdefgh"}},
      {"--pincode five characters", {"--pincode", "abcde"}, "", false, {"pincode abcde", "ABCDE"}},
      {"unknown option", {"--bogus"}, "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeBox box;
    const size_t connections = receiver.Connections();
    const pid_t pid = box.StartProbe(c.args);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(box.WaitRecord("last code"), "last code " + c.attempt);
    if (c.connects) {
      EXPECT_EQ(box.WaitRecord("connected", 0, 90s), "connected 0 code " + code);
      EXPECT_EQ(box.WaitRecord("safe code asked"), "safe code asked");
    }
    EXPECT_EQ(box.Terminate(pid), 0);
    const auto lines = box.Log(pid);
    if (c.args[0] == "--bogus") {
      EXPECT_GE(FindFrom(lines, "cmd parse error "), 0);
      EXPECT_LT(FindFrom(lines, "has set app start pincode"), 0);
    } else {
      EXPECT_GE(FindFrom(lines, "has set app start pincode ***"), 0);
      EXPECT_LT(FindFrom(lines, "cmd parse error"), 0);
    }
    // The attempt only with 6 or 8 characters, after the services.
    if (c.attempt.empty()) {
      EXPECT_LT(FindFrom(lines, "Connect()] connect ***"), 0);
      EXPECT_EQ(receiver.Connections(), connections);
    } else {
      ExpectInOrder(lines, {"create all dialog begin", "create all dialog end", "probe after setup"});
      // The screen-share object is made when its service registers.
      ExpectInOrder(lines, {"create all dialog end", "sdk func trace out: InitVideoMirror",
                            "has set app start pincode ***", "Connect()] connect ***"});
    }
    // The program's own lines; the probe's record lines name the codes.
    for (const auto& secret : c.secrets) {
      for (const auto& line : lines) {
        if (line.find("probe_record.h:") != std::string::npos) continue;
        EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in: " << line;
      }
    }
  }
}

TEST_F(SetupTest, WindowsAfterSetupAndTheBarsSourceList) {
  ProbeBox box;
  const pid_t pid = box.StartProbe({}, {{"PROBE_BAR", "1"}});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(box.WaitRecord("after setup"), "after setup page connect_page visible 1 flag 1");
  EXPECT_EQ(box.WaitRecord("bar hidden"), "bar hidden 1 update hidden 1");
  EXPECT_EQ(box.WaitRecord("app list"), "app list page mirror_page visible 1 flag 1");
  EXPECT_EQ(box.WaitRecord("hidden"), "hidden page mirror_page visible 0 flag 0");
  EXPECT_EQ(box.WaitRecord("show big"), "show big page mirror_page visible 1 flag 1");
  EXPECT_EQ(box.Terminate(pid), 0);
  const auto lines = box.Log(pid);
  ExpectInOrder(lines, {"create all dialog begin", "create all dialog end", "probe after setup"});
}

// The main window shows without an OpenGL driver in the process, and
// without libavcodec (no video is coded yet); a GL integration chosen in the
// environment is left to Qt.
TEST_F(SetupTest, NoGlDriverUnlessTheEnvironmentChoosesOneAndNoCodecLibrary) {
  struct Row {
    const char* integration;  // QT_XCB_GL_INTEGRATION given, nullptr: unset
    const char* want;         // the record line's start
  };
  const Row rows[] = {
      {nullptr, "main window shown gl driver 0 avcodec 0 integration none"},
      {"none", "main window shown gl driver 0 avcodec 0 integration none"},
      {"xcb_glx", "main window shown gl driver "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.integration ? row.integration : "unset");
    ProbeBox box;
    Env extra;
    if (row.integration) extra["QT_XCB_GL_INTEGRATION"] = row.integration;
    const pid_t pid = box.StartProbe({}, extra);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(box.WaitRecord("after setup"), "after setup page connect_page visible 1 flag 1");
    const std::string gl = box.WaitRecord("main window shown");
    EXPECT_EQ(gl.rfind(row.want, 0), 0u) << gl;
    EXPECT_NE(gl.find(" avcodec 0 "), std::string::npos) << gl;
    if (row.integration) {
      EXPECT_EQ(gl.substr(gl.rfind(' ') + 1), row.integration) << gl;
    }
    EXPECT_EQ(box.Terminate(pid), 0);
  }
}

// What the program writes to its environment is there when its first thread
// starts (no setenv races a getenv of another thread); values the
// environment gives are kept.
TEST_F(SetupTest, TheEnvironmentIsWrittenBeforeTheFirstThreadStarts) {
  struct Row {
    const char* what;
    Env given;
    const char* want;
  };
  const Row rows[] = {
      {"unset", {}, "first thread JACK_NO_START_SERVER 1 QT_XCB_GL_INTEGRATION none app_name ZentorShare"},
      {"given",
       {{"JACK_NO_START_SERVER", "0"}, {"QT_XCB_GL_INTEGRATION", "xcb_glx"}},
       "first thread JACK_NO_START_SERVER 0 QT_XCB_GL_INTEGRATION xcb_glx app_name ZentorShare"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ProbeBox box;
    const pid_t pid = box.StartProbe({}, row.given);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(box.WaitRecord("after setup"), "after setup page connect_page visible 1 flag 1");
    EXPECT_EQ(box.WaitRecord("first thread"), row.want);
    // One line: the record comes from the first pthread_create only.
    EXPECT_EQ(box.WaitRecord("first thread", 1, std::chrono::milliseconds(0)), "");
    EXPECT_EQ(box.Terminate(pid), 0);
  }
}

// The bar's full-window button after set-up: the capture check passes with
// a window titled by a live child (another program's window), and without
// one the permission dialog shows while the main window stays hidden.
TEST_F(SetupTest, FullWindowFollowsTheCaptureCheck) {
  struct Row {
    const char* what;
    bool titled_child_window;
    const char* record;
  };
  const Row rows[] = {
      {"no window of another program", false, "full window page connect_page visible 0 flag 0 permission 1"},
      {"a window titled by a live child passes the capture check", true,
       "full window page connect_page visible 1 flag 1 permission 0"},
  };
  const std::string sleep = std::filesystem::exists("/usr/bin/sleep") ? "/usr/bin/sleep" : "/bin/sleep";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ProbeBox box;
    x11rig::TestClient client;
    if (r.titled_child_window) {
      const pid_t child = box.Start(sleep, {}, {"300"});
      ASSERT_GT(child, 0);
      client.MakeWindow(x11rig::WindowSpec::Filled("Editor", 1000, 100, 400, 300, 0x663399, uint32_t(child)));
      client.Sync();
    }
    const pid_t pid = box.StartProbe({}, {{"PROBE_FULL_WINDOW", "1"}});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(box.WaitRecord("full window"), r.record);
    EXPECT_EQ(box.Terminate(pid), 0);
  }
}

TEST_F(SetupTest, ReopenNotificationFromAnotherProcessShowsTheHiddenWindow) {
  ProbeBox box;
  const pid_t pid = box.StartProbe({}, {{"PROBE_HIDE", "1"}});
  ASSERT_GT(pid, 0);
  ASSERT_EQ(box.WaitRecord("hidden"), "hidden page connect_page visible 0 flag 0");
  const std::string folder = box.Path("run/corvane-notify");
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // This test process is the other process of the same user.
  auto relay = platform::MakeNotificationRelay(folder);
  ASSERT_TRUE(relay);
  ASSERT_TRUE(relay->Post("com.zentor.other"));
  ASSERT_TRUE(relay->Post(kReopen));
  EXPECT_EQ(box.WaitRecord("main_window shown"), "main_window shown");
  EXPECT_EQ(box.Terminate(pid), 0);
  const auto lines = box.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "main_window shown"), 1);
}

TEST(ReopenCallback, ShowsItsObserverOnly) {
  struct Case {
    const char* what;
    bool with_observer;
    bool shown;
  };
  const Case cases[] = {{"the main window as observer", true, true}, {"no observer", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = testsupport::RunInChild({{"QT_QPA_PLATFORM", "offscreen"}}, [&] {
      int argc = 1;
      char name[] = "corvane_setup_test";
      char* argv[] = {name, nullptr};
      QApplication application(argc, argv);
      QWidget window;
      app::ReopenCallback(nullptr, c.with_observer ? &window : nullptr, kReopen, nullptr, nullptr);
      QCoreApplication::processEvents();
      EXPECT_EQ(window.isVisible(), c.shown);
    });
    EXPECT_TRUE(result.Ok()) << result.out << result.err;
  }
}


TEST_F(SetupTest, SigtermWhileMirroringEndsCleanly) {
  mirror_test::ReceiverEnds ends;
  testpeer::TestReceiver receiver(ends.Config(kCodePort));
  ASSERT_TRUE(receiver.Start()) << "127.0.0.1:7382 is taken";
  ProbeBox box;
  // The share starts by itself once the source list is published.
  box.SetSetting("auto_mirror", true);
  const std::string code = ReceiverCode();
  const pid_t pid = box.StartProbe({"--pincode", Lower(code)});
  ASSERT_GT(pid, 0);
  ASSERT_EQ(box.WaitRecord("connected", 0, 90s), "connected 0 code " + code);
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        for (const auto& frame : ends.video->DecodeFrames())
          if (!frame.empty()) return true;
        return false;
      },
      90s))
      << "the receiver decoded nothing";
  ASSERT_GE(receiver.Connections(), 1u);
  const size_t session = receiver.Connections() - 1;
  ASSERT_FALSE(receiver.Ended(session));

  EXPECT_EQ(box.Terminate(pid, 10s), 0) << "no exit 0 within 10 s";
  const auto lines = box.Log(pid);
  ExpectInOrder(lines, {"quit signal", "app exit", "delete dialog end", "probe teardown1", "\"$code\":\"quit_pc\"",
                        "ReleaseSdkObj()] start", "ReleaseSdkObj()] end", "probe update widget destroyed",
                        "probe teardown3 end"});
  // "app exit" is an error line; the SDK object's release starts and ends
  // between the run report and the update widget.
  const int exit_line = FindFrom(lines, "app exit");
  ASSERT_GE(exit_line, 0);
  EXPECT_NE(lines[size_t(exit_line)].find(kErrorMark), std::string::npos) << lines[size_t(exit_line)];
  const int quit = FindFrom(lines, "\"$code\":\"quit_pc\"");
  const int start = FindFrom(lines, "ReleaseSdkObj()] start", quit);
  const int end = FindFrom(lines, "ReleaseSdkObj()] end", start);
  const int gone = FindFrom(lines, "probe update widget destroyed");
  EXPECT_GT(start, quit);
  EXPECT_GT(end, start);
  EXPECT_GT(gone, end);
  EXPECT_TRUE(receiver.WaitFor([&] { return receiver.Ended(session); })) << "the connection was not ended";
}

// The last lines of a log but the device lists' polling, for failure
// messages.
std::string LogTail(const std::vector<std::string>& all, size_t count = 80) {
  std::vector<std::string> lines;
  for (const auto& line : all)
    if (line.find("dev_discover_mgr.cpp") == std::string::npos) lines.push_back(line);
  std::string out;
  for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) out += lines[i] + "\n";
  return out;
}

// A private PulseAudio daemon for one test, ended with it.
struct OwnPulse {
  OwnPulse() { daemon.SetUp(); }
  ~OwnPulse() { daemon.TearDown(); }
  OwnPulse(const OwnPulse&) = delete;
  OwnPulse& operator=(const OwnPulse&) = delete;
  pulsetest::PulseDaemonEnvironment daemon;
};

// An X server of the test's own, which the test kills; ended by its pid
// at the end otherwise.
class OwnXServer {
 public:
  OwnXServer() { server_.Start(); }
  ~OwnXServer() {
    if (reaped_ || server_.pid() <= 0) return;
    ::kill(server_.pid(), SIGKILL);
    ::waitpid(server_.pid(), nullptr, 0);
  }
  OwnXServer(const OwnXServer&) = delete;
  OwnXServer& operator=(const OwnXServer&) = delete;

  bool started() const { return server_.pid() > 0; }
  std::string display() const { return server_.display(); }
  // SIGKILL, and the server reaped.
  bool Kill() {
    reaped_ = ::kill(server_.pid(), SIGKILL) == 0 && ::waitpid(server_.pid(), nullptr, 0) == server_.pid();
    return reaped_;
  }

 private:
  x11rig::XvfbEnvironment server_{6400, 1440};
  bool reaped_ = false;
};

// Lines of the sound server's module list that a process loaded (its
// driver devices name their owner).
std::vector<std::string> ModulesOf(pid_t pid) {
  std::vector<std::string> out;
  const std::string owner = "corvane.driver.pid=" + std::to_string(pid);
  std::string list = pulsetest::Pactl({"list", "short", "modules"});
  size_t from = 0;
  while (from < list.size()) {
    const size_t end = std::min(list.find('\n', from), list.size());
    const std::string line = list.substr(from, end - from);
    if (line.find(owner) != std::string::npos) out.push_back(line);
    from = end + 1;
  }
  return out;
}

// The program's own X server goes away while it mirrors (a user logs out, a
// remote session drops): the program ends as on SIGTERM, with 0 within 10 s
// rather than by a signal or Qt's exit(1); its shutdown steps run, the
// session to the receiver ends and the modules it loaded into the sound
// server are gone. With Qt on that server its xcb plug-in finds out too;
// with Qt offscreen only the platform's own connections do.
TEST_F(SetupTest, XServerLossWhileMirroringEndsAsOnSigterm) {
  OwnPulse own_pulse;
  pulsetest::PulseDaemonEnvironment& pulse = own_pulse.daemon;
  if (!pulse.available()) GTEST_SKIP() << "no private pulseaudio daemon: " << pulse.failure();

  mirror_test::ReceiverEnds ends;
  testpeer::TestReceiver receiver(ends.Config(kCodePort));
  ASSERT_TRUE(receiver.Start()) << "127.0.0.1:7382 is taken";
  struct Case {
    const char* what;
    const char* qt_platform;
  };
  const Case cases[] = {
      {"Qt on the lost server", "xcb"},
      {"Qt offscreen, the capture and the display list on the lost server", "offscreen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The program's own server, ended by its pid.
    OwnXServer server;
    ASSERT_TRUE(server.started());

    ProbeBox box;
    // The share starts by itself once the source list is published.
    box.SetSetting("auto_mirror", true);
    const std::string code = ReceiverCode();
    const size_t frames_before = ends.video->Data().FrameCount();
    const pid_t pid = box.StartProbe({"--pincode", Lower(code)},
                                     {{"QT_QPA_PLATFORM", c.qt_platform},
                                      {"DISPLAY", server.display()},
                                      {"PULSE_SERVER", pulse.server()},
                                      {"PULSE_COOKIE", pulse.directory() + "/cookie"},
                                      {"PULSE_CLIENTCONFIG", pulse.directory() + "/client.conf"},
                                      LeftThreadsUnreported()});
    ASSERT_GT(pid, 0);
    ASSERT_EQ(box.WaitRecord("connected", 0, 90s), "connected 0 code " + code) << LogTail(box.Log(pid));
    ASSERT_TRUE(testsupport::WaitFor([&] { return ends.video->Data().FrameCount() > frames_before + 5; }, 90s))
        << "the receiver got no pictures\n" << LogTail(box.Log(pid), 300);
    ASSERT_GE(receiver.Connections(), 1u);
    const size_t session = receiver.Connections() - 1;
    ASSERT_FALSE(receiver.Ended(session));
    ASSERT_TRUE(testsupport::WaitFor([&] { return !ModulesOf(pid).empty(); }, 60s))
        << "the program loaded no module: " << pulsetest::Pactl({"list", "short", "modules"});

    ASSERT_TRUE(server.Kill());
    EXPECT_EQ(box.Wait(pid, 10s), 0) << "no exit 0 within 10 s\n"
                                      << LogTail(box.Log(pid)) << "the program's output:\n"
                                      << LogTail(testsupport::ReadLines(box.Path("out.txt")), 200);
    const auto lines = box.Log(pid);
    ExpectInOrder(lines, {"X server gone, quitting", "app exit", "delete dialog end", "probe teardown1",
                          "\"$code\":\"quit_pc\"", "ReleaseSdkObj()] start", "ReleaseSdkObj()] end",
                          "probe update widget destroyed", "probe teardown3 end"});
    EXPECT_GE(FindFrom(lines, "X connection " + server.display() + " lost"), 0);
    EXPECT_TRUE(receiver.WaitFor([&] { return receiver.Ended(session); })) << "the connection was not ended";
    EXPECT_TRUE(ModulesOf(pid).empty()) << pulsetest::Pactl({"list", "short", "modules"});
  }
}

// Whether the process has a handler of its own for the signal.
bool Catches(pid_t pid, int signal) {
  for (const auto& line : testsupport::ReadLines("/proc/" + std::to_string(pid) + "/status")) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  }
  return false;
}

// Whether a line before line `before` holds the text.
bool LoggedBefore(const std::vector<std::string>& lines, const std::string& text, int before) {
  const int at = FindFrom(lines, text);
  return at >= 0 && at < before;
}

// A display number with no X server behind it: neither its abstract socket
// in this network namespace nor its socket file is there. Empty when none
// of the numbers tried is free.
std::string DisplayWithoutServer() {
  for (int number = 1000; number < 1400; ++number) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    if (std::filesystem::exists(path)) continue;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "";
    const bool free = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    if (free) return ":" + std::to_string(number);
  }
  return "";
}

// Started with no display platform it can use, the built program says so
// on one line of standard error (the same in its log) and ends with 1,
// never Qt's abort: a platform whose plug-in is missing (Wayland, where
// only the X11 one is installed) or unknown, and an X11 platform without a
// display to open.
TEST_F(SetupTest, NoUsableDisplayPlatformEndsWithOneLineAndOne) {
  struct Case {
    const char* what;
    Env env;
    std::string said;
  };
  const std::string x11 = "; this program runs on X11 (QT_QPA_PLATFORM=xcb)";
  const Case cases[] = {
      {"Wayland without its plug-in", {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}},
       "CorvaneClient: cannot start the display platform \"wayland\"" + x11},
      {"a platform no plug-in has", {{"QT_QPA_PLATFORM", "nosuchplatform"}},
       "CorvaneClient: cannot start the display platform \"nosuchplatform\"" + x11},
      {"a platform name with a line break", {{"QT_QPA_PLATFORM", "bad\nname"}},
       "CorvaneClient: cannot start the display platform \"bad?name\"" + x11},
      {"DISPLAY unset", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", std::nullopt}},
       "CorvaneClient: cannot open the X display: DISPLAY is not set"},
      {"DISPLAY empty", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ""}},
       "CorvaneClient: cannot open the X display: DISPLAY is not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeBox box;
    Env env = c.env;
    env.insert({"CORVANE_QT_LANG_NAME", "en"});
    env.insert(LeftThreadsUnreported());
    const pid_t pid = box.Start(Client(), env);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(box.Wait(pid, 30s), 1) << "no exit 1 within 30 s\n"
                                      << LogTail(testsupport::ReadLines(box.Path("out.txt")));
    EXPECT_EQ(testsupport::ReadLines(box.Path("out.txt")), std::vector<std::string>{c.said});
    EXPECT_GE(FindFrom(box.Log(pid), c.said), 0) << LogTail(box.Log(pid));
  }
}

// Starts the program on the rig's display, in English, and waits until its
// main window is up (the event loop runs); -1 where it did not come up.
pid_t StartOnTheDisplay(ProbeBox& box, const std::string& display) {
  const pid_t pid = box.Start(Client(), {{"QT_QPA_PLATFORM", "xcb"},
                                         {"DISPLAY", display},
                                         {"CORVANE_QT_LANG_NAME", "en"},
                                         {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + box.Path("run") + "/no-bus"},
                                         {"KVS_ALLOW_DISCOVERY", "p2p"}});
  if (pid <= 0) return -1;
  if (!box.WaitLog(pid, "SyncMergeBeaconDevices", 60s)) {
    ADD_FAILURE() << "the main window did not come up\n" << LogTail(box.Log(pid));
    return -1;
  }
  return pid;
}

// The desktop entry's StartupWMClass is the class of the program's windows,
// so that a dock puts the running window on its launcher.
TEST_F(SetupTest, TheDesktopEntryNamesTheWindowsClass) {
  std::ifstream in(CORVANE_DESKTOP_ENTRY);
  std::string wm_class;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("StartupWMClass=", 0) == 0) wm_class = line.substr(15);
  }
  ASSERT_FALSE(wm_class.empty()) << CORVANE_DESKTOP_ENTRY;
  ProbeBox box;
  const std::string display = x11rig::XvfbEnvironment::Instance()->display();
  const pid_t pid = StartOnTheDisplay(box, display);
  ASSERT_GT(pid, 0);
  std::set<std::string> classes;
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        classes = setuptest::WindowClassesOf(display, pid);
        return !classes.empty();
      },
      30s));
  EXPECT_EQ(classes, std::set<std::string>{wm_class});
  EXPECT_EQ(box.Terminate(pid), 0);
}

// Every window of the program carries its icon (_NET_WM_ICON), the
// pictures of the installed theme icon, so that a dock, a task bar and a
// window switcher show it.
TEST_F(SetupTest, TheWindowsCarryTheProgramsIcon) {
  ProbeBox box;
  const std::string display = x11rig::XvfbEnvironment::Instance()->display();
  const pid_t pid = StartOnTheDisplay(box, display);
  ASSERT_GT(pid, 0);
  std::map<unsigned long, std::vector<std::pair<unsigned long, unsigned long>>> icons;
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        icons = setuptest::WindowIconSizesOf(display, pid);
        return !icons.empty();
      },
      30s));
  const std::vector<std::pair<unsigned long, unsigned long>> expected = {
      {16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
  for (const auto& [window, sizes] : icons) {
    auto sorted = sizes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, expected) << "window " << window;
  }
  EXPECT_EQ(box.Terminate(pid), 0);
}

// Root started without HOME (or with an empty or relative one) takes the
// password database's home for everything under the home, as the logger
// does: never "/".
TEST_F(SetupTest, WithoutHomeTheProgramTakesThePasswordDatabasesHome) {
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  const std::string db = pw->pw_dir;
  ASSERT_FALSE(db.empty());
  for (const std::optional<std::string>& home : {std::optional<std::string>(), std::optional<std::string>(""),
                                                 std::optional<std::string>("relative/home")}) {
    SCOPED_TRACE(home ? "HOME=\"" + *home + "\"" : std::string("HOME unset"));
    ProbeBox box;
    // Every folder of the program's own stays in the box.
    const pid_t pid = box.StartProbe({}, {{"HOME", home}, {"PROBE_FOLDERS", "1"}, {"XDG_STATE_HOME", box.Path("data")}});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(box.WaitRecord("folders"), "folders HOME " + db + " home " + db);
    EXPECT_EQ(box.Terminate(pid), 0);
  }
}

// The built program when its X server goes at a point of its start, or once
// it idles on its connect page: exit 0 within 10 s (never a signal, nor the
// exit 1 of Qt or Xlib), after the shutdown steps of what had started by the
// time the loss was found. When Qt's connection never opens (no server at
// the display, or one that goes before its set-up reply) the program says so
// on one line of standard error and in its log and ends with 1, never a
// signal. A point of the set-up is a line the program logs there, written
// out at once (a warning or an error flushes the log), so that the server
// goes right then; each point is tried several times. No point of the start
// loads a module into the sound server: what the program leaves there after
// a loss is XServerLossWhileMirroringEndsAsOnSigterm's.
TEST_F(SetupTest, TheProgramEndsWithZeroWhenItsXServerGoes) {
  OwnPulse own_pulse;
  pulsetest::PulseDaemonEnvironment& pulse = own_pulse.daemon;
  // Without a sound server of its own the program gets the simulated one,
  // and only the sound check is left out.
  Env sound{{"PLATFORM_USE_SIMULATED_AUDIO_HAL", "1"}, {"PLATFORM_USE_SIMULATED_STREAM_AUDIO", "1"}};
  if (pulse.available()) {
    sound = {{"PULSE_SERVER", pulse.server()},
             {"PULSE_COOKIE", pulse.directory() + "/cookie"},
             {"PULSE_CLIENTCONFIG", pulse.directory() + "/client.conf"}};
  }

  // A point is a log line, or else the number of the program's writes on
  // its first connection (Qt's) after the set-up: through a relay that then
  // goes for every connection, at points no line marks. Each of those finds
  // the loss its own way: Xlib inside XOpenDisplay, Qt's plug-in that
  // cannot start, Qt's Xlib handler. Before the set-up reply, or with no
  // server at all, Qt's connection never opens.
  constexpr int kNoServer = -2;
  struct Point {
    const char* what;
    const char* line;
    int writes;
  };
  const Point points[] = {
      {"a display naming no server", nullptr, kNoServer},
      {"the server gone before its set-up reply", nullptr, x11rig::CutRelay::kBeforeSetUpReply},
      {"while Xlib opens Qt's connection", nullptr, 0},
      {"while Qt's plug-in starts on its open connection", nullptr, 10},
      {"while the application object is made, Qt's plug-in up", nullptr, 30},
      {"the start analytics made, before the first window", "not running, skip start tiemr", 0},
      {"the controller being made, before the dialogs", "init extension activator failed", 0},
      {"while the dialogs are built", "controller is null", 0},
      {"the main window shown, the services starting", "vdsp no device TamselDevice_UID", 0},
      // A line its event loop writes: the set-up is over.
      {"idle on the connect page", "SyncMergeBeaconDevices", 0},
  };
  constexpr int kTries = 3;
  for (const Point& point : points) {
    for (int attempt = 0; attempt < kTries; ++attempt) {
      SCOPED_TRACE(std::string(point.what) + ", try " + std::to_string(attempt + 1));
      OwnXServer server;
      ASSERT_TRUE(server.started());
      std::optional<x11rig::CutRelay> relay;
      if (!point.line && point.writes != kNoServer) {
        relay.emplace(server.display(), point.writes);
        ASSERT_FALSE(relay->display().empty()) << "no display number for the relay";
      }
      std::string display = relay ? relay->display() : server.display();
      if (point.writes == kNoServer) display = DisplayWithoutServer();
      ASSERT_FALSE(display.empty()) << "no display number without a server";
      const bool opens = point.writes != kNoServer && point.writes != x11rig::CutRelay::kBeforeSetUpReply;
      ProbeBox box;
      Env env{{"QT_QPA_PLATFORM", "xcb"},
              {"DISPLAY", display},
              {"CORVANE_QT_LANG_NAME", "en"},
              {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + box.Path("run") + "/no-bus"},
              {"KVS_ALLOW_DISCOVERY", "p2p"},
              LeftThreadsUnreported()};
      env.insert(sound.begin(), sound.end());
      const pid_t pid = box.Start(Client(), env);
      ASSERT_GT(pid, 0);
      if (!opens) {
        // One line on standard error, the same in the log; exit 1.
        const std::string said = "CorvaneClient: cannot open the X display \"" + display + "\"";
        EXPECT_EQ(box.Wait(pid, 30s), 1) << "no exit 1 within 30 s\n" << LogTail(box.Log(pid));
        if (relay) { EXPECT_GT(relay->cuts(), 0); }
        EXPECT_EQ(testsupport::ReadLines(box.Path("out.txt")), std::vector<std::string>{said});
        const auto lines = box.Log(pid);
        EXPECT_GE(FindFrom(lines, said), 0) << LogTail(lines);
        EXPECT_LT(FindFrom(lines, "X server gone, quitting"), 0) << LogTail(lines);
        continue;
      }
      if (relay) {
        ASSERT_TRUE(testsupport::WaitFor([&] { return relay->cuts() > 0; }, 60s)) << LogTail(box.Log(pid));
      } else {
        const bool reached = box.WaitLog(pid, point.line, 60s);
        // A write to the lost server's socket does not end it by SIGPIPE.
        const bool survives_pipes = Catches(pid, SIGPIPE);
        ASSERT_TRUE(server.Kill());
        ASSERT_TRUE(reached) << LogTail(box.Log(pid));
        EXPECT_TRUE(survives_pipes);
      }
      EXPECT_EQ(box.Wait(pid, 10s), 0) << "no exit 0 within 10 s\n"
                                        << LogTail(box.Log(pid)) << "the program's output:\n"
                                        << LogTail(testsupport::ReadLines(box.Path("out.txt")), 200);

      const auto lines = box.Log(pid);
      const int gone = FindFrom(lines, "X server gone, quitting");
      ASSERT_GE(gone, 0) << LogTail(lines);
      EXPECT_LT(FindFrom(lines, "shutdown not over"), 0) << "a shutdown step hung\n" << LogTail(lines);
      // The relay's points are inside the making of the application object.
      if (!point.line) {
        EXPECT_FALSE(LoggedBefore(lines, "single app listen", gone)) << LogTail(lines);
      }
      // What had started before the loss was found gets its shutdown step,
      // in the order of the steps.
      std::vector<std::string> steps;
      if (LoggedBefore(lines, "sdk func trace in Init", gone)) {
        // The quit signal's receivers were connected (the services start after).
        steps.insert(steps.end(), {"app exit", "delete dialog end"});
      }
      if (LoggedBefore(lines, "\"$code\":\"open_app\"", gone)) steps.push_back("\"$code\":\"quit_pc\"");
      if (LoggedBefore(lines, "create all dialog end", gone)) {
        // The controller is made before the dialogs.
        steps.insert(steps.end(), {"ReleaseSdkObj()] start", "ReleaseSdkObj()] end"});
      }
      int at = gone;
      for (const auto& step : steps) {
        const int found = FindFrom(lines, step, at + 1);
        EXPECT_GT(found, at) << "missing after the loss: " << step << "\n" << LogTail(lines);
        if (found > at) at = found;
      }
      // Nothing is released that was not being made.
      if (!LoggedBefore(lines, "OrrinImpl init, uuid: ", gone)) {
        EXPECT_LT(FindFrom(lines, "ReleaseSdkObj()] start"), 0) << LogTail(lines);
      }
    }
  }
}

// A shutdown step that never ends once the X server went (one waiting for a
// thread that waits on the lost server) does not keep the process: it ends
// with 0 when the frame's limit has passed, after the steps before it, and
// says so.
TEST_F(SetupTest, AShutdownStepThatHangsAfterTheXServerWentEndsAtTheLimit) {
  OwnXServer server;
  ASSERT_TRUE(server.started());
  ProbeBox box;
  const pid_t pid = box.StartProbe(
      {}, {{"DISPLAY", server.display()},
          {"PROBE_TEARDOWN3_HANG", "1"},
          {"PROBE_X_LOSS_LIMIT_MS", "2000"},
          LeftThreadsUnreported()});
  ASSERT_GT(pid, 0);
  ASSERT_FALSE(box.WaitRecord("after setup").empty()) << LogTail(box.Log(pid));
  ASSERT_TRUE(server.Kill());
  const auto killed = std::chrono::steady_clock::now();
  EXPECT_EQ(box.Wait(pid, 10s), 0) << "no exit 0 within 10 s\n" << LogTail(box.Log(pid));
  EXPECT_GE(std::chrono::steady_clock::now() - killed, 2s);
  const auto lines = box.Log(pid);
  ExpectInOrder(lines, {"X server gone, quitting", "probe teardown1", "\"$code\":\"quit_pc\"", "probe teardown3",
                        "shutdown not over 2000 ms after the X server went, exit 0"});
  const auto record = box.Lines();
  EXPECT_NE(std::find(record.begin(), record.end(), "teardown3"), record.end());
  EXPECT_EQ(std::find(record.begin(), record.end(), "teardown3 end"), record.end());
}

TEST_F(SetupTest, RestartClosesTheWindowsAndTheVirtualDisplayFirst) {
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  ProbeBox box;
  const pid_t first = box.StartProbe({}, {{"PROBE_RESTART_MARK", box.Path("mark")}});
  ASSERT_GT(first, 0);
  const std::string before = box.WaitRecord("setup1 pid");
  ASSERT_EQ(before, "setup1 pid " + std::to_string(first) + " displays 2");
  EXPECT_EQ(box.WaitRecord("virtual display"), "virtual display 1 displays 3");
  EXPECT_EQ(box.Wait(first, 60s), 0);
  ExpectInOrder(box.Log(first), {"close all windows", "close min_window windows", "close main_window windows",
                                 "close all windows end", "~SingleApplication ", "Restart app ", "probe teardown3 end"});
  EXPECT_EQ(box.WaitRecord("teardown2 end"), "teardown2 end displays 2");

  // The next process: its own pid, started after the display went.
  const std::string next = box.WaitRecord("setup1 pid", 1);
  ASSERT_FALSE(next.empty());
  const pid_t second = std::stoi(next.substr(std::string("setup1 pid ").size()));
  box.Adopt(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(next, "setup1 pid " + std::to_string(second) + " displays 2");
  EXPECT_EQ(box.WaitRecord("after setup", 1), "after setup page connect_page visible 1 flag 1");
  EXPECT_EQ(box.Terminate(second), 0);
  EXPECT_EQ(box.Lines().back(), "teardown3 end");
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // A private loopback: ports 7382 and 7432 of other runs stay apart, and
  // the program's look-ups of its cloud hosts reach nothing.
  if (!::testing::GTEST_FLAG(list_tests)) g_namespace_note = testsupport::EnterNetworkNamespace("kvs0");
  return RUN_ALL_TESTS();
}
