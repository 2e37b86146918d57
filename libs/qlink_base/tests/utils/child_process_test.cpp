#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "testsupport/child_process.h"
#include "testsupport/wait.h"

namespace {

using testsupport::ChildProcess;

TEST(QlinkChildProcess, SpawnRunsAProgramWithoutAShell) {
  struct Case {
    std::vector<std::string> argv;
    std::string input;
    int exit_code;
    std::string out;
  } const cases[] = {
      {{"sh", "-c", "exit 3"}, "", 3, ""},
      {{"cat"}, "fed through stdin\n", 0, "fed through stdin\n"},
      // No shell between: the argument reaches the program as it is.
      {{"echo", "a;b $HOME"}, "", 0, "a;b $HOME\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argv.back());
    auto child = ChildProcess::Spawn(c.argv, c.input);
    EXPECT_GT(child->pid(), 0);
    const auto& result = child->Wait();
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.out, c.out);
  }
  auto err = ChildProcess::Spawn({"sh", "-c", "echo oops >&2; exit 1"});
  EXPECT_EQ(err->Wait().err, "oops\n");
}

TEST(QlinkChildProcess, AMissingProgramIsAResultNotACrash) {
  auto child = ChildProcess::Spawn({"/nonexistent/program-of-no-name"});
  EXPECT_EQ(child->pid(), -1);
  const auto& result = child->Wait();
  EXPECT_EQ(result.exit_code, 127);
  EXPECT_NE(result.err.find("cannot start"), std::string::npos) << result.err;
  EXPECT_FALSE(child->WaitForPort(1, std::chrono::milliseconds(10)));
  EXPECT_EQ(ChildProcess::Spawn({})->Wait().exit_code, 127);
}

TEST(QlinkChildProcess, StopEndsTheProgramByItsPid) {
  auto child = ChildProcess::Spawn({"sleep", "60"});
  const pid_t pid = child->pid();
  ASSERT_GT(pid, 0);
  const auto start = std::chrono::steady_clock::now();
  const auto& result = child->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1) * testsupport::SlowBuildFactor());
  EXPECT_EQ(result.signal, SIGTERM);
  EXPECT_EQ(result.exit_code, -1);
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  // Later calls give the same result.
  EXPECT_EQ(child->Stop().signal, SIGTERM);
}

TEST(QlinkChildProcess, DestructionStopsARunningProgram) {
  pid_t pid = -1;
  {
    auto child = ChildProcess::Spawn({"sleep", "60"});
    pid = child->pid();
    ASSERT_GT(pid, 0);
  }
  EXPECT_EQ(::kill(pid, 0), -1);
}

uint16_t FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

TEST(QlinkChildProcess, WaitForPortSeesAListenerOrTheEnd) {
  const uint16_t port = FreePort();
  const std::string script =
      "import socket,time\n"
      "s=socket.socket()\n"
      "s.setsockopt(socket.SOL_SOCKET,socket.SO_REUSEADDR,1)\n"
      "s.bind(('127.0.0.1'," +
      std::to_string(port) +
      "))\n"
      "s.listen()\n"
      "time.sleep(60)\n";
  auto server = ChildProcess::Spawn({"python3", "-c", script});
  EXPECT_TRUE(server->WaitForPort(port));
  server->Stop();

  auto quitter = ChildProcess::Spawn({"sh", "-c", "exit 4"});
  EXPECT_FALSE(quitter->WaitForPort(port));
  EXPECT_EQ(quitter->Wait().exit_code, 4);
}

}  // namespace
