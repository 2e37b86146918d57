// The fork server against its client: cases run through kv_fork_client as
// CTest runs them, each a fork of one loaded fork_probe.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/child_process.h"
#include "testsupport/fork_server.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace {

using testsupport::ChildProcess;
using testsupport::ChildResult;
using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// A sanitizer's run-time reports a SIGSEGV and ends the process by exit.
constexpr bool kSegvExits = true;
#else
constexpr bool kSegvExits = false;
#endif

struct Ids {
  int init = 0;
  int pid = 0;
  int ppid = 0;
  int pgrp = 0;
};

Ids ParseIds(const std::string& out) {
  Ids ids;
  std::sscanf(out.c_str(), "init=%d pid=%d ppid=%d pgrp=%d", &ids.init, &ids.pid, &ids.ppid, &ids.pgrp);
  return ids;
}

bool Gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Gone, or ended and not yet collected by whoever took it over.
bool Ended(pid_t pid) {
  if (Gone(pid)) return true;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

bool WaitEnded(pid_t pid, std::chrono::milliseconds limit = 10s) {
  return testsupport::WaitFor([&] { return Ended(pid); }, limit * testsupport::SlowBuildFactor());
}

// The parent's pid in /proc/<pid>/stat, or -1.
pid_t ParentOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(stat.substr(close + 2));
  std::string state;
  pid_t ppid = -1;
  rest >> state >> ppid;
  return ppid;
}

// The processes whose parent is pid.
std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::vector<pid_t> out;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (ParentOf(std::stoi(name)) == pid) out.push_back(std::stoi(name));
  }
  return out;
}

// The pids the probe's spawn action writes (its own first), once there.
std::vector<pid_t> WaitForPids(const std::string& file) {
  std::vector<pid_t> pids;
  if (testsupport::WaitFor([&] { return std::filesystem::exists(file); }, 30s * testsupport::SlowBuildFactor())) {
    std::ifstream in(file);
    for (pid_t pid; in >> pid;) pids.push_back(pid);
  }
  return pids;
}

bool WaitGone(pid_t pid, std::chrono::milliseconds limit = 10s) {
  return testsupport::WaitFor([&] { return Gone(pid); }, limit * testsupport::SlowBuildFactor());
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The abstract socket name that process pid listens on, found through its
// descriptors in /proc.
std::string ListeningName(pid_t pid) {
  std::vector<std::string> inodes;
  const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
    if (target.rfind("socket:[", 0) == 0) inodes.push_back(target.substr(8, target.size() - 9));
  }
  std::ifstream unix_sockets("/proc/net/unix");
  std::string line;
  while (std::getline(unix_sockets, line)) {
    std::istringstream fields(line);
    std::string num, refs, proto, flags, type, state, inode, path;
    fields >> num >> refs >> proto >> flags >> type >> state >> inode >> path;
    if (path.rfind("@kv-test-fork-", 0) != 0) continue;
    for (const auto& i : inodes) {
      if (i == inode) return path.substr(1);
    }
  }
  return {};
}

class ForkServerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Servers end with their last case; those of this test now.
    for (const auto& [probe, env] : started_) {
      std::vector<std::string> argv{"env"};
      argv.insert(argv.end(), env.begin(), env.end());
      argv.insert(argv.end(), {FORK_CLIENT, "--stop", probe});
      ChildProcess::Spawn(argv)->Wait();
    }
  }

  // Runs the probe through the client with this test's own server (its own
  // environment), in cwd when given; extra entries NAME=value join the
  // environment.
  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& args,
                                      const std::vector<std::string>& extra = {}, const std::string& cwd = "",
                                      const std::string& stdin_text = "", const std::string& probe = FORK_PROBE) {
    std::vector<std::string> env{"FORK_PROBE_RUN=" + tag_, std::string(testsupport::fork_server::kIdleVar) + "=20000"};
    env.insert(env.end(), extra.begin(), extra.end());
    started_.emplace_back(probe, env);
    std::vector<std::string> argv{"env"};
    if (!cwd.empty()) argv.insert(argv.end(), {"-C", cwd});
    argv.insert(argv.end(), env.begin(), env.end());
    argv.insert(argv.end(), {FORK_CLIENT, probe});
    argv.insert(argv.end(), args.begin(), args.end());
    return ChildProcess::Spawn(argv, stdin_text);
  }

  ChildResult Run(const std::vector<std::string>& args, const std::vector<std::string>& extra = {},
                  const std::string& cwd = "", const std::string& stdin_text = "",
                  const std::string& probe = FORK_PROBE) {
    return Start(args, extra, cwd, stdin_text, probe)->Wait();
  }

  Ids RunIds(const std::vector<std::string>& extra = {}, const std::string& probe = FORK_PROBE) {
    const ChildResult r = Run({"ids"}, extra, "", "", probe);
    EXPECT_TRUE(r.Ok()) << r.out << r.err;
    return ParseIds(r.out);
  }

  const std::string tag_ = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                           std::to_string(::getpid());
  std::vector<std::pair<std::string, std::vector<std::string>>> started_;
};

TEST_F(ForkServerTest, CasesAreForksOfOneLoadedServer) {
  const Ids first = RunIds();
  const Ids second = RunIds();
  ASSERT_GT(first.init, 0);
  EXPECT_EQ(first.init, second.init);   // loaded once
  EXPECT_EQ(first.ppid, first.init);    // forked by it
  EXPECT_NE(first.pid, first.init);
  EXPECT_NE(first.pid, second.pid);     // a process per case
  EXPECT_EQ(first.pgrp, first.pid);     // in a group of its own
}

TEST_F(ForkServerTest, EachCaseStartsFromTheLoadedState) {
  for (int i = 0; i < 3; ++i) {
    const ChildResult r = Run({"count"});
    EXPECT_EQ(r.out, "1\n") << "run " << i;
  }
}

TEST_F(ForkServerTest, ArgumentsFolderAndStreamsAreTheClients) {
  const ChildResult args = Run({"args", "", "a b", "\xc3\xbc", "--gtest_filter=A.B"});
  EXPECT_TRUE(args.Ok());
  EXPECT_EQ(args.out, std::string("[") + FORK_PROBE + "]\n[args]\n[]\n[a b]\n[\xc3\xbc]\n[--gtest_filter=A.B]\n");

  testsupport::TempDir dir;
  const ChildResult cwd = Run({"cwd"}, {}, dir.path());
  EXPECT_EQ(cwd.out, std::filesystem::canonical(dir.path()).string() + "\n");

  const std::string text(100000, 'x');
  const ChildResult echo = Run({"echo"}, {}, "", text + "\nend\n");
  EXPECT_TRUE(echo.Ok());
  EXPECT_EQ(echo.out, text + "\nend\n");
  EXPECT_EQ(echo.err, "to stderr\n");
}

TEST_F(ForkServerTest, TheClientEndsAsItsCaseEnded) {
  struct {
    std::vector<std::string> args;
    int exit_code;
    int signal;
  } cases[] = {
      {{"exit", "0"}, 0, 0},
      {{"exit", "3"}, 3, 0},
      {{"exit", "255"}, 255, 0},
      {{"signal", std::to_string(SIGTERM)}, -1, SIGTERM},
      {{"signal", std::to_string(SIGABRT)}, -1, SIGABRT},
      {{"nonsense"}, 2, 0},
  };
  for (const auto& c : cases) {
    const ChildResult r = Run(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[0] << " " << r.err;
    EXPECT_EQ(r.signal, c.signal) << c.args[0];
  }
}

TEST_F(ForkServerTest, TheEnvironmentFolderAndBinaryChooseTheServer) {
  const Ids a = RunIds({"FORK_PROBE_VALUE=a"});
  const ChildResult value_b = Run({"env", "FORK_PROBE_VALUE"}, {"FORK_PROBE_VALUE=b"});
  EXPECT_EQ(value_b.out, "b\n");
  const ChildResult value_a = Run({"env", "FORK_PROBE_VALUE"}, {"FORK_PROBE_VALUE=a"});
  EXPECT_EQ(value_a.out, "a\n");
  const Ids b = RunIds({"FORK_PROBE_VALUE=b"});
  EXPECT_NE(a.init, b.init);
  EXPECT_EQ(a.init, RunIds({"FORK_PROBE_VALUE=a"}).init);

  // A rebuilt binary (a new modification time) gets a server of its own.
  testsupport::TempDir dir;
  const std::string copy = dir.path() + "/fork_probe";
  std::filesystem::copy_file(FORK_PROBE, copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  const Ids before = RunIds({}, copy);
  const auto later = std::filesystem::last_write_time(copy) + 10s;
  std::filesystem::last_write_time(copy, later);
  const Ids after = RunIds({}, copy);
  EXPECT_NE(before.init, after.init);
  EXPECT_EQ(after.ppid, after.init);
}

TEST_F(ForkServerTest, AKilledClientTakesItsCaseAlong) {
  testsupport::TempDir dir;
  const std::string pid_file = dir.path() + "/pid";
  auto client = Start({"wait", pid_file});
  ASSERT_TRUE(testsupport::WaitFor([&] { return std::filesystem::exists(pid_file); }, 20s));
  const pid_t case_pid = std::stoi(ReadFile(pid_file));
  ASSERT_FALSE(Gone(case_pid));
  // As CTest does on a time-out.
  ::kill(client->pid(), SIGKILL);
  EXPECT_EQ(client->Wait().signal, SIGKILL);
  EXPECT_TRUE(WaitGone(case_pid));
}

// Whatever signal ends a case, the processes it started through the test
// support end with it: by their death signal (started from the case's main
// thread, also where the binary runs without a server: a program, a forked
// test body and the program that body started) and by the case's process
// group (started from a thread that has ended).
TEST_F(ForkServerTest, ChildrenEndWithTheirCaseWhateverSignalEndsIt) {
  struct Way {
    const char* name;
    int signal;
    std::vector<std::string> env;
    std::string from;  // the probe's spawn option: "thread", "fork" or none
  };
  const Way ways[] = {
      {"SIGKILL", SIGKILL, {}, ""},
      {"SIGSEGV", SIGSEGV, {}, ""},
      {"SIGKILL without a server", SIGKILL, {"KV_TEST_FORK_SERVERS=0"}, ""},
      {"SIGSEGV without a server", SIGSEGV, {"KV_TEST_FORK_SERVERS=0"}, ""},
      {"SIGKILL, started from a thread", SIGKILL, {}, "thread"},
      {"SIGKILL, started from a forked body", SIGKILL, {}, "fork"},
      {"SIGKILL without a server, started from a forked body", SIGKILL, {"KV_TEST_FORK_SERVERS=0"}, "fork"},
      {"SIGSEGV without a server, started from a forked body", SIGSEGV, {"KV_TEST_FORK_SERVERS=0"}, "fork"},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    testsupport::TempDir dir;
    const std::string file = dir.path() + "/pids";
    std::vector<std::string> args{"spawn", file};
    if (!way.from.empty()) args.push_back(way.from);
    auto client = Start(args, way.env);
    const std::vector<pid_t> pids = WaitForPids(file);
    ASSERT_EQ(pids.size(), way.from == "fork" ? 3u : 2u);
    for (pid_t pid : pids) {
      ASSERT_GT(pid, 0);
      ASSERT_FALSE(Ended(pid));
    }
    ::kill(pids[0], way.signal);
    const ChildResult& result = client->Wait();
    if (way.signal == SIGSEGV && kSegvExits) {
      EXPECT_NE(result.exit_code, 0);
    } else {
      EXPECT_EQ(result.signal, way.signal);
    }
    for (size_t i = 1; i < pids.size(); ++i) EXPECT_TRUE(WaitEnded(pids[i])) << "pid " << pids[i];
  }
}

// CTest ended by SIGTERM, as a CI runner ends a job: the client it ran,
// the client's case and what the case started end too.
TEST_F(ForkServerTest, AnEndedCtestLeavesNothingOfItsTest) {
  testsupport::TempDir dir;
  const std::string file = dir.path() + "/pids";
  const std::vector<std::string> env{"FORK_PROBE_RUN=" + tag_,
                                     std::string(testsupport::fork_server::kIdleVar) + "=2000"};
  {
    std::ofstream list(dir.path() + "/CTestTestfile.cmake");
    list << "add_test(spawner \"" FORK_CLIENT "\" \"" FORK_PROBE "\" spawn \"" << file << "\")\n"
         << "set_tests_properties(spawner PROPERTIES ENVIRONMENT \"" << env[0] << ";" << env[1] << "\")\n";
  }
  auto ctest = ChildProcess::Spawn({"ctest", "--test-dir", dir.path()});
  const std::vector<pid_t> pids = WaitForPids(file);
  ASSERT_EQ(pids.size(), 2u) << ctest->Stop().out;
  const pid_t case_pid = pids[0];
  const pid_t child = pids[1];
  ASSERT_GT(case_pid, 0);
  ASSERT_GT(child, 0);
  const auto clients = ChildrenOf(ctest->pid());
  ASSERT_EQ(clients.size(), 1u);
  const pid_t client = clients[0];
  ASSERT_NE(client, case_pid);
  ::kill(ctest->pid(), SIGTERM);
  ctest->Wait();
  EXPECT_TRUE(WaitEnded(client)) << "client " << client;
  EXPECT_TRUE(WaitEnded(case_pid)) << "case " << case_pid;
  EXPECT_TRUE(WaitEnded(child)) << "child " << child;
}

TEST_F(ForkServerTest, SignalsToTheClientReachTheCase) {
  for (int sig : {SIGTERM, SIGINT}) {
    testsupport::TempDir dir;
    const std::string pid_file = dir.path() + "/pid";
    auto client = Start({"wait", pid_file});
    ASSERT_TRUE(testsupport::WaitFor([&] { return std::filesystem::exists(pid_file); }, 20s));
    const pid_t case_pid = std::stoi(ReadFile(pid_file));
    ::kill(client->pid(), sig);
    EXPECT_EQ(client->Wait().signal, sig);
    EXPECT_TRUE(WaitGone(case_pid));
  }
}

TEST_F(ForkServerTest, WhereNoServerCanServeTheBinaryRunsItself) {
  testsupport::TempDir tmp;
  struct {
    const char* why;
    std::vector<std::string> env;
  } cases[] = {
      {"a thread started while loading", {"FORK_PROBE_THREAD=1"}},
      {"a folder made while loading", {"FORK_PROBE_FOLDER=1", "TMPDIR=" + tmp.path()}},
      {"turned off", {"KV_TEST_FORK_SERVERS=0"}},
  };
  for (const auto& c : cases) {
    const ChildResult r = Run({"ids"}, c.env);
    EXPECT_TRUE(r.Ok()) << c.why << r.err;
    const Ids ids = ParseIds(r.out);
    EXPECT_EQ(ids.init, ids.pid) << c.why;
    EXPECT_EQ(Run({"exit", "4"}, c.env).exit_code, 4) << c.why;
  }
  // The server that turned the cases away removed its folder too.
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

TEST_F(ForkServerTest, StopAndIdlenessEndTheServer) {
  const Ids stopped = RunIds();
  ASSERT_FALSE(Gone(stopped.init));
  TearDown();
  started_.clear();
  EXPECT_TRUE(WaitGone(stopped.init));

  const std::string idle = std::string(testsupport::fork_server::kIdleVar) + "=200";
  const Ids idled = RunIds({idle});
  EXPECT_TRUE(WaitGone(idled.init));
}

TEST_F(ForkServerTest, ACaseNoServerStartedRunsInTheBinaryItself) {
  const Ids first = RunIds();
  const std::string name = ListeningName(first.init);
  ASSERT_FALSE(name.empty());
  TearDown();
  started_.clear();
  ASSERT_TRUE(WaitGone(first.init));
  // Under the server's name, one that ends each connection unanswered, as a
  // server does that ends idle while a client comes.
  sockaddr_un addr;
  const socklen_t len = testsupport::fork_server::Address(name, addr);
  const int listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), len), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  std::thread unanswered([listener] {
    for (int i = 0; i < 2; ++i) {
      const int conn = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (conn < 0) return;
      char buf[256];
      [[maybe_unused]] ssize_t n = ::recv(conn, buf, sizeof(buf), 0);
      ::close(conn);
    }
  });
  const Ids ids = RunIds();
  EXPECT_EQ(ids.init, ids.pid);
  EXPECT_EQ(Run({"exit", "4"}).exit_code, 4);
  unanswered.join();
  ::close(listener);
}

TEST_F(ForkServerTest, MalformedRequestsLeaveTheServerServing) {
  const Ids first = RunIds();
  const std::string name = ListeningName(first.init);
  ASSERT_FALSE(name.empty());
  auto send_one = [&](const std::string& body, bool with_fds) {
    const int conn = testsupport::fork_server::Connect(name);
    ASSERT_GE(conn, 0);
    const int fds[3] = {0, 1, 2};
    testsupport::fork_server::Send(conn, body, fds, with_fds ? 3 : 0);
    char reply[16];
    // The server closes the connection without starting anything.
    EXPECT_LE(::recv(conn, reply, sizeof(reply), 0), 0) << body.substr(0, 8);
    ::close(conn);
  };
  send_one("Z", false);
  send_one("Z", true);
  send_one(std::string("C/tmp\0probe\0", 12), false);             // no descriptors
  send_one(std::string("C/tmp\0probe", 11), true);                // not ended
  send_one(std::string("C/tmp\0", 6), true);                      // no arguments
  send_one("K", false);                                           // short signal
  send_one(std::string(testsupport::fork_server::kMaxMessage + 10, 'C'), true);  // too long
  {
    const int conn = testsupport::fork_server::Connect(name);  // goes away at once
    ASSERT_GE(conn, 0);
    ::close(conn);
  }
  const Ids after = RunIds();
  EXPECT_EQ(after.init, first.init);
  EXPECT_EQ(after.ppid, first.init);
}

}  // namespace
