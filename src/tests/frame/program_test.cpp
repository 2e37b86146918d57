// The built program and the frame probe as children: start, the web-open
// listener seen by curl, one instance per user, shutdown and restart. Each
// case has its own home, runtime and log folders; children are ended by pid.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLockFile>
#include <QSettings>
#include <QString>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "frame/raw_http.h"
#include "frame/sandbox.h"
#include "testsupport/log_file.h"
#include "testsupport/network_namespace.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "utils/app_utils.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using frametest::Env;

constexpr uint16_t kPort = 7432;
std::string g_namespace_note;

using frametest::Sandbox;

std::string Client() { return CORVANE_CLIENT; }
std::string Probe() { return FRAME_PROBE; }

bool WebOpenAnswers() { return frametest::Get(kPort, "/web_open").rfind("HTTP/1.1 200 OK", 0) == 0; }

bool WaitWebOpen() { return testsupport::WaitFor(WebOpenAnswers, std::chrono::seconds(30)); }

// A child's log and terminal, for a case that waited on it in vain.
std::string Told(const Sandbox& box, pid_t pid) {
  std::string told = "log of " + std::to_string(pid) + ":\n";
  for (const auto& line : box.Log(pid)) told += line + "\n";
  told += "terminal:\n";
  for (const auto& line : testsupport::ReadLines(box.Path("out.txt"))) told += line + "\n";
  return told;
}

bool PortFree() {
  const int fd = frametest::ConnectTo(kPort);
  if (fd >= 0) ::close(fd);
  return fd < 0;
}

std::string Curl(const std::string& args) {
  const std::string command = "curl -si --noproxy '*' --max-time 10 " + args + " 2>&1";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), pipe)) > 0) out.append(buf, n);
  ::pclose(pipe);
  return out;
}

std::string Body(const std::string& reply) {
  const size_t at = reply.find("\r\n\r\n");
  return at == std::string::npos ? "<no body>" : reply.substr(at + 4);
}

using frametest::ExpectInOrder;
using frametest::FindFrom;

std::vector<std::string> ReadRecord(const std::string& path) { return testsupport::ReadLines(path); }

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!g_namespace_note.empty()) std::cerr << "on the machine's loopback: " << g_namespace_note << "\n";
    ASSERT_TRUE(testsupport::WaitFor(PortFree)) << "port 7432 is taken";
  }
};

TEST_F(ProgramTest, StartLogsAndShutdownBySigterm) {
  Sandbox box;
  const pid_t pid = box.Start(Client());
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitWebOpen());
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_EQ(box.Wait(pid), 0);
  const auto lines = box.Log(pid);
  ExpectInOrder(lines, {
                           "env KVLOG_FILE_DIR: " + box.Path("log"),
                           "env KVLOG_SINKS: ",
                           "env KVLOG_LEVEL: trace",
                           "app version = " + GetClientVersion().toStdString() + "-" +
                               GetCommitHash().toStdString() + " qt version: " + QT_VERSION_STR,
                           "log dir = " + box.Path("log"),
                           "qtbase5-dev",
                           "ZENTOR Oversea version",
                           "single app listen ",
                           "report event: {\"$code\":\"open_app\"",
                           "app not crash",
                           // Shutdown.
                           "quit signal",
                           "report event: {\"$code\":\"quit_pc\"",
                           "] Close",
                           "] already close",
                           "~SingleApplication ",
                           "join begin",
                           "join end",
                       });
  // The listener thread logs its start beside the main thread's analytics.
  ExpectInOrder(lines, {"ZENTOR Oversea version", "web app open run start", "~SingleApplication "});
  // The run's duration in whole seconds.
  const int quit = FindFrom(lines, "\"$code\":\"quit_pc\"");
  ASSERT_GE(quit, 0);
  const std::string& quit_line = lines[size_t(quit)];
  const size_t duration = quit_line.find("\"duration\":");
  ASSERT_NE(duration, std::string::npos) << quit_line;
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(quit_line[duration + 11]))) << quit_line;
  EXPECT_EQ(quit_line.find('.', duration), std::string::npos) << quit_line;
  // Nothing reached the helper-daemon report: no daemon is installed here.
  EXPECT_EQ(FindFrom(lines, "report_launchdeamon_status"), -1);
  // The crash check stored this run's pid.
  const std::string ini = box.Path("data/CorvaneClient/ZentorWispClient.ini");
  ASSERT_TRUE(fs::exists(ini));
  EXPECT_EQ(QSettings(QString::fromStdString(ini), QSettings::IniFormat).value("LastPid").toString().toStdString(),
            std::to_string(pid));
  // Nothing of the instance is left in the runtime folder.
  EXPECT_FALSE(fs::exists(box.Path("run/CorvaneClient")));
  EXPECT_FALSE(fs::exists(box.Path("run/CorvaneClient.lock")));
}

TEST_F(ProgramTest, WebOpenSeenByCurl) {
  Sandbox box;
  const pid_t pid = box.Start(Client());
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitWebOpen());

  const std::string cors[] = {"\r\nAccess-Control-Allow-Origin: *\r\n", "\r\nAccess-Control-Allow-Methods: *\r\n",
                              "\r\nAccess-Control-Allow-Headers: *\r\n",
                              "\r\nAccess-Control-Allow-Credentials: true\r\n"};
  const std::string version = GetClientVersion().toStdString();
  const std::string get = Curl("http://127.0.0.1:7432/web_open");
  EXPECT_EQ(get.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << get;
  EXPECT_EQ(Body(get), version);
  for (const auto& h : cors) EXPECT_NE(get.find(h), std::string::npos) << h;

  const std::string other = Curl("http://127.0.0.1:7432/other");
  EXPECT_EQ(other.rfind("HTTP/1.1 404 ", 0), 0u) << other;

  const std::string post = Curl("-X POST -d x=1 http://127.0.0.1:7432/web_open");
  EXPECT_EQ(post.rfind("HTTP/1.1 405 ", 0), 0u) << post;
  EXPECT_EQ(post.find(version), std::string::npos);

  const std::string preflight = Curl(
      "-X OPTIONS -H 'Origin: http://example.test' -H 'Access-Control-Request-Method: GET' "
      "http://127.0.0.1:7432/web_open");
  EXPECT_EQ(preflight.rfind("HTTP/1.1 2", 0), 0u) << preflight;
  for (const auto& h : cors) EXPECT_NE(preflight.find(h), std::string::npos) << h;

  // Bound to 127.0.0.1 only: the listening socket in the kernel's table, and
  // another loopback address does not reach it. The table is read a page at a
  // time and may skip a line while other programs open and close sockets, so
  // it is read again until the listener shows.
  bool loopback_listener = false;
  bool any_listener = false;
  testsupport::WaitFor([&] {
    std::ifstream tcp("/proc/net/tcp");
    std::string line;
    while (std::getline(tcp, line)) {
      if (line.find(":1D08 00000000:0000 0A") == std::string::npos) continue;
      if (line.find("0100007F:1D08") != std::string::npos) loopback_listener = true;
      if (line.find("00000000:1D08") != std::string::npos) any_listener = true;
    }
    return loopback_listener;
  });
  EXPECT_TRUE(loopback_listener);
  EXPECT_FALSE(any_listener);
  EXPECT_EQ(frametest::ConnectTo(kPort, "127.0.0.2"), -1);

  // A malformed request: 400, closed; the next request is served.
  EXPECT_EQ(frametest::Exchange(kPort, "BROKEN\r\n\r\n").rfind("HTTP/1.1 400 ", 0), 0u);
  EXPECT_TRUE(WebOpenAnswers());

  ::kill(pid, SIGTERM);
  EXPECT_EQ(box.Wait(pid), 0);
}

TEST_F(ProgramTest, OneInstancePerUser) {
  {
    SCOPED_TRACE("first running");
    Sandbox box;
    const pid_t first = box.Start(Client());
    ASSERT_TRUE(WaitWebOpen()) << Told(box, first);
    EXPECT_FALSE(fs::exists(box.Path("run/CorvaneClient.lock")));
    EXPECT_TRUE(fs::exists(box.Path("run/CorvaneClient")));
    const pid_t second = box.Start(Client());
    EXPECT_EQ(box.Wait(second), 0);
    EXPECT_TRUE(Sandbox::Has(box.Log(second), "single app server is exist, exit"));
    EXPECT_FALSE(Sandbox::Has(box.Log(second), "web app open run start"));
    EXPECT_FALSE(box.Wait(first, std::chrono::milliseconds(0)).has_value());
    EXPECT_TRUE(WebOpenAnswers());
    ::kill(first, SIGTERM);
    EXPECT_EQ(box.Wait(first), 0);
  }
  {
    SCOPED_TRACE("first ended by SIGKILL");
    Sandbox box;
    const pid_t first = box.Start(Client());
    ASSERT_TRUE(WaitWebOpen()) << Told(box, first);
    ::kill(first, SIGKILL);
    EXPECT_EQ(box.Wait(first), 128 + SIGKILL);
    ASSERT_TRUE(fs::exists(box.Path("run/CorvaneClient")));  // stale
    ASSERT_TRUE(testsupport::WaitFor(PortFree));
    const pid_t second = box.Start(Client());
    ASSERT_TRUE(WaitWebOpen()) << Told(box, second);
    // The log file is flushed in batches: wait for the last of the lines.
    const std::string listening = "single app listen " + box.Path("run/CorvaneClient") + " true";
    ASSERT_TRUE(box.WaitLog(second, listening));
    const auto lines = box.Log(second);
    ExpectInOrder(lines, {"single app listen error QLocalServer::listen: Address in use", listening});
    const pid_t third = box.Start(Client());
    EXPECT_EQ(box.Wait(third), 0);
    EXPECT_TRUE(Sandbox::Has(box.Log(third), "single app server is exist, exit"));
    ::kill(second, SIGTERM);
    EXPECT_EQ(box.Wait(second), 0);
  }
  {
    SCOPED_TRACE("settings lock left empty by a killed instance");
    Sandbox box;
    const std::string lock = box.Path("data/CorvaneClient/ZentorWispClient.ini.lock");
    fs::create_directories(fs::path(lock).parent_path());
    std::ofstream{lock};
    const pid_t next = box.Start(Client());
    // Qt would hold the first settings write for 30 s.
    ASSERT_TRUE(WaitWebOpen()) << Told(box, next);
    EXPECT_TRUE(box.WaitLog(next, "settings lock " + lock + " left empty, removed true"));
    ::kill(next, SIGTERM);
    EXPECT_EQ(box.Wait(next), 0);
  }
  {
    SCOPED_TRACE("lock file held");
    Sandbox box;
    QLockFile lock(QString::fromStdString(box.Path("run/CorvaneClient.lock")));
    ASSERT_TRUE(lock.tryLock(0));
    const pid_t second = box.Start(Client());
    EXPECT_EQ(box.Wait(second), 255);
    EXPECT_TRUE(Sandbox::Has(box.Log(second), "single app file is lock, exit "));
    EXPECT_TRUE(PortFree());
  }
}

TEST_F(ProgramTest, TakenPortIsLoggedAndTheProgramRunsOn) {
  Sandbox box;
  // Held by the test on the listener's own address.
  const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(kPort);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ASSERT_EQ(::listen(holder, 4), 0);
  const pid_t first = box.Start(Client());
  ASSERT_TRUE(box.WaitLog(first, "web app open error "));
  EXPECT_TRUE(Sandbox::Has(box.Log(first), "web app open error 98 Address already in use"));
  EXPECT_FALSE(box.Wait(first, std::chrono::milliseconds(0)).has_value());
  const pid_t second = box.Start(Client());
  EXPECT_EQ(box.Wait(second), 0);
  EXPECT_TRUE(Sandbox::Has(box.Log(second), "single app server is exist, exit"));
  ::close(holder);
  ::kill(first, SIGTERM);
  EXPECT_EQ(box.Wait(first), 0);
}

TEST_F(ProgramTest, ProbeHooksExitCodeAndProfilerSwitch) {
  struct Case {
    const char* name;
    Env env;
    int exit_code;
    const char* tracy;
  };
  const Case cases[] = {
      {"exit 0, no profiler", {{"PROBE_EXIT", "0"}, {"APP_USE_TRACY", std::nullopt}}, 0, "tracy 0"},
      {"exit 3, profiler set empty", {{"PROBE_EXIT", "3"}, {"APP_USE_TRACY", ""}}, 3, "tracy 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    Env env = c.env;
    env["PROBE_RECORD"] = box.Path("record");
    const pid_t pid = box.Start(Probe(), env);
    EXPECT_EQ(box.Wait(pid), c.exit_code);
    const auto record = ReadRecord(box.Path("record"));
    const std::vector<std::string> expected{"setup1 pid " + std::to_string(pid), c.tracy, "setup2", "teardown1",
                                            "teardown3"};
    EXPECT_EQ(record, expected);
    const auto lines = box.Log(pid);
    ExpectInOrder(lines, {"ZENTOR Oversea version", "single app listen ", "probe setup1", "probe setup2",
                          "probe teardown1", "~SingleApplication ", "join end"});
    // Without 101 nothing restarts.
    EXPECT_FALSE(Sandbox::Has(lines, "Restart app"));
    EXPECT_FALSE(Sandbox::Has(lines, "processEvents"));
  }
}

TEST_F(ProgramTest, LogFolderFollowsTheStateHomeUnlessTheLoggerIsToldAnother) {
  struct Case {
    const char* name;
    Env env;
    const char* folder;  // under the case's root
  };
  const Case cases[] = {
      {"state home",
       {{"KVLOG_FILE_DIR", std::nullopt}, {"XDG_STATE_HOME", "<root>/state"}},
       "state/CorvaneClient/logs"},
      {"no state home",
       {{"KVLOG_FILE_DIR", std::nullopt}, {"XDG_STATE_HOME", std::nullopt}},
       "home/.local/state/CorvaneClient/logs"},
      {"KVLOG_FILE_DIR", {{"KVLOG_FILE_DIR", "<root>/log"}, {"XDG_STATE_HOME", "<root>/state"}}, "log"},
      {"log_dir",
       {{"KVLOG_FILE_DIR", std::nullopt}, {"log_dir", "<root>/other"}, {"XDG_STATE_HOME", "<root>/state"}},
       "other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    Env env{{"PROBE_EXIT", "0"}};
    for (const auto& [name, value] : c.env) {
      std::optional<std::string> v = value;
      if (v && v->rfind("<root>", 0) == 0) v = box.Path(v->substr(7));
      env[name] = v;
    }
    const pid_t pid = box.Start(Probe(), env);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(box.Wait(pid), 0);
    const std::string folder = box.Path(c.folder);
    const auto files = testsupport::FindLogFiles(folder, int(pid));
    ASSERT_EQ(files.size(), 1u) << folder;
    EXPECT_EQ(fs::path(files[0]).filename().string().rfind("ZentorShare-", 0), 0u) << files[0];
    const auto lines = testsupport::ReadLines(files[0]);
    ExpectInOrder(lines, {"log dir = " + folder, "ZENTOR Oversea version", "join end"});
    // Nothing anywhere else: not in the other candidates, not in the home's Library.
    for (const char* other : {"log", "state", "home/.local/state", "other"}) {
      if (folder.rfind(box.Path(other), 0) == 0) continue;
      EXPECT_FALSE(fs::exists(box.Path(other) + "/CorvaneClient")) << other;
      EXPECT_TRUE(testsupport::FindLogFiles(box.Path(other), int(pid)).empty()) << other;
    }
    EXPECT_FALSE(fs::exists(box.Path("home/Library")));
  }
}

TEST_F(ProgramTest, ProbeRestartsOnHundredAndOne) {
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  Sandbox box;
  const pid_t first = box.Start(Probe(), {{"PROBE_RECORD", box.Path("record")},
                                          {"PROBE_RESTART_MARK", box.Path("mark")}});
  EXPECT_EQ(box.Wait(first), 0);
  const auto lines = box.Log(first);
  ExpectInOrder(lines, {"probe teardown1", "\"$code\":\"quit_pc\"", "already close", "probe teardown2",
                        "processEvents", "processEvents end",
                        "~SingleApplication ", "join end", "Restart app " + Probe(), "probe teardown3"});

  // The second copy: another pid, no instance found, the port bound.
  pid_t second = 0;
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        for (const auto& line : ReadRecord(box.Path("record"))) {
          if (line.rfind("setup1 pid ", 0) == 0 && std::stoi(line.substr(11)) != first) second = std::stoi(line.substr(11));
        }
        return second != 0;
      },
      std::chrono::seconds(30)));
  box.Adopt(second);
  EXPECT_NE(second, first);
  ASSERT_TRUE(WaitWebOpen());
  ASSERT_TRUE(box.WaitLog(second, "web app open run start"));
  EXPECT_FALSE(Sandbox::Has(box.Log(second), "single app server is exist"));
  EXPECT_FALSE(Sandbox::Has(box.Log(second), "single app listen error"));
  ::kill(second, SIGTERM);
  EXPECT_EQ(box.Wait(second), 0);
  // Each run stored its own pid; the last one is the second's.
  const std::string ini = box.Path("data/corvane_frame_probe/ZentorWispClient.ini");
  EXPECT_EQ(QSettings(QString::fromStdString(ini), QSettings::IniFormat).value("LastPid").toString().toStdString(),
            std::to_string(second));
  const auto record = ReadRecord(box.Path("record"));
  EXPECT_EQ(std::count(record.begin(), record.end(), "teardown2"), 1);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // A private loopback: port 7432 of other runs on this machine stays apart.
  if (!::testing::GTEST_FLAG(list_tests)) g_namespace_note = testsupport::EnterNetworkNamespace("kvd0");
  return RUN_ALL_TESTS();
}
