// kv_fork_client <test binary> [arguments]: runs the binary as CTest would,
// through the binary's fork server (testsupport/fork_server.h), started on
// first use and keyed by the binary's file, the working folder and the whole
// environment, so a case sees what a freshly started binary would. Exits as
// the case did. Where no server can serve, the binary is executed directly.
// KV_TEST_FORK_SERVERS=0 always executes directly. Ends (and ends its case)
// when its parent ends.
// kv_fork_client --stop <test binary>: ends that binary's server once its
// running cases are done.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "testsupport/fork_server.h"

extern char** environ;

namespace fs = testsupport::fork_server;

namespace {

int g_conn = -1;

[[noreturn]] void ExecDirect(char** argv) {
  ::execv(argv[0], argv);
  std::fprintf(stderr, "kv_fork_client: cannot run %s: %s\n", argv[0], std::strerror(errno));
  _exit(127);
}

void Mix(uint64_t& h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

std::string Cwd() {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

// The server's name: the binary's file (path, inode, size, time), the
// folder and the environment. A rebuilt binary gets a server of its own.
bool ServerName(const char* binary, const std::string& cwd, std::string& name) {
  char* real = ::realpath(binary, nullptr);
  if (real == nullptr) return false;
  struct stat st {};
  const bool ok = ::stat(real, &st) == 0;
  uint64_t h = 14695981039346656037ull;
  Mix(h, real, std::strlen(real) + 1);
  std::free(real);
  if (!ok) return false;
  const uint64_t facts[] = {st.st_dev, st.st_ino, static_cast<uint64_t>(st.st_size),
                            static_cast<uint64_t>(st.st_mtim.tv_sec), static_cast<uint64_t>(st.st_mtim.tv_nsec)};
  Mix(h, facts, sizeof(facts));
  Mix(h, cwd.c_str(), cwd.size() + 1);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  std::sort(env.begin(), env.end());
  for (const std::string& e : env) Mix(h, e.c_str(), e.size() + 1);
  char hex[17];
  std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(h));
  name = std::string("kv-test-fork-") + hex;
  return true;
}

// Starts the binary as a server in a session of its own, detached from this
// process; true once a server listens under the name.
bool StartServer(const char* binary, const std::string& name) {
  int ready[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return false;
  }
  if (pid == 0) {
    ::setsid();
    if (::fork() != 0) _exit(0);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      for (int i = 0; i < 3; ++i) ::dup2(null, i);
      if (null > 2) ::close(null);
    }
    ::fcntl(ready[1], F_SETFD, 0);
    ::setenv(fs::kNameVar, name.c_str(), 1);
    ::setenv(fs::kReadyVar, std::to_string(ready[1]).c_str(), 1);
    char* const args[] = {const_cast<char*>(binary), nullptr};
    ::execv(binary, args);
    _exit(127);
  }
  ::close(ready[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  char byte = 0;
  // Loading a large binary on a busy machine takes a while.
  pollfd p{ready[0], POLLIN, 0};
  const bool answered = ::poll(&p, 1, 120000) == 1 && ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  return answered && (byte == fs::kReady || byte == fs::kTaken);
}

bool SendCase(int conn, char** argv, const std::string& cwd) {
  std::string body(1, fs::kRequestCase);
  body += cwd;
  body.push_back('\0');
  for (char** a = argv; *a != nullptr; ++a) {
    body += *a;
    body.push_back('\0');
  }
  if (body.size() > fs::kMaxMessage) return false;
  int fds[3];
  int null = -1;
  for (int i = 0; i < 3; ++i) {
    fds[i] = i;
    if (::fcntl(i, F_GETFD) < 0) {
      if (null < 0) null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
      fds[i] = null;
    }
  }
  const bool sent = fs::Send(conn, body, fds, 3);
  if (null >= 0) ::close(null);
  return sent;
}

bool ReadReply(int conn, char tag, int& value) {
  char buf[1 + sizeof(int)];
  ssize_t n;
  do {
    n = ::recv(conn, buf, sizeof(buf), 0);
  } while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(sizeof(buf)) || buf[0] != tag) return false;
  std::memcpy(&value, buf + 1, sizeof(int));
  return true;
}

void Forward(int sig) {
  char buf[1 + sizeof(int)];
  buf[0] = fs::kRequestSignal;
  std::memcpy(buf + 1, &sig, sizeof(int));
  [[maybe_unused]] ssize_t n = ::send(g_conn, buf, sizeof(buf), MSG_NOSIGNAL);
}

[[noreturn]] void ExitAs(int status) {
  if (WIFEXITED(status)) std::exit(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);  // the case has written its own core, if any
    ::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
  }
  std::exit(125);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kv_fork_client <test binary> [arguments]\n"
                         "       kv_fork_client --stop <test binary>\n");
    return 2;
  }
  // Ended with its parent (CTest ended by a signal): SIGTERM, which goes on
  // to the case; the binary run directly keeps it across exec.
  const pid_t parent = ::getppid();
  if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) return 125;
  const bool stop = std::strcmp(argv[1], "--stop") == 0;
  if (stop && argc != 3) return 2;
  char** target = argv + (stop ? 2 : 1);
  const char* off = std::getenv("KV_TEST_FORK_SERVERS");
  if (off != nullptr && std::strcmp(off, "0") == 0) {
    if (stop) return 0;
    ExecDirect(target);
  }
  const std::string cwd = Cwd();
  std::string name;
  if (cwd.empty() || !ServerName(target[0], cwd, name)) {
    if (stop) return 0;
    ExecDirect(target);
  }
  if (stop) {
    const int conn = fs::Connect(name);
    if (conn >= 0) {
      const char quit = fs::kRequestQuit;
      [[maybe_unused]] ssize_t n = ::send(conn, &quit, 1, MSG_NOSIGNAL);
      ::close(conn);
    }
    return 0;
  }
  int conn = fs::Connect(name);
  // Two clients may start a server at once: the second finds the name taken.
  for (int attempt = 0; conn < 0 && attempt < 3; ++attempt) {
    if (!StartServer(target[0], name)) break;
    conn = fs::Connect(name);
  }
  if (conn < 0 || !SendCase(conn, target, cwd)) ExecDirect(target);
  g_conn = conn;
  int pid = 0;
  // No case was forked (the server ended idle as this client came, or
  // turned the request away): the binary runs the case itself.
  if (!ReadReply(conn, fs::kReplyPid, pid)) {
    ::close(conn);
    ExecDirect(target);
  }
  struct sigaction sa {};
  sa.sa_handler = Forward;
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2}) ::sigaction(sig, &sa, nullptr);
  int status = 0;
  if (!ReadReply(conn, fs::kReplyStatus, status)) {
    std::fprintf(stderr, "kv_fork_client: lost the fork server of %s\n", target[0]);
    return 125;
  }
  ExitAs(status);
}
