// The fork server of a test binary (see testsupport/fork_server.h). Test
// binaries link with --wrap=main, so __wrap_main below runs first: without
// KV_TEST_FORK_SERVER it calls the binary's own main() at once.
#include "testsupport/fork_server.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>

#include "testsupport/temp_dir.h"

extern "C" int __real_main(int argc, char** argv, char** envp);

namespace testsupport::fork_server {

namespace {

int g_child_pipe[2] = {-1, -1};

void OnChild(int) {
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] ssize_t n = ::write(g_child_pipe[1], &byte, 1);
  errno = saved;
}

// A fork copies only the calling thread: a process that has started threads
// before main() cannot serve.
bool SingleThreaded() {
  DIR* dir = ::opendir("/proc/self/task");
  if (dir == nullptr) return false;
  int count = 0;
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  ::closedir(dir);
  return count == 1;
}

void Report(int fd, char byte) {
  if (fd < 0) return;
  [[maybe_unused]] ssize_t n = ::write(fd, &byte, 1);
  ::close(fd);
}

void SendReply(int fd, char tag, int value) {
  char buf[1 + sizeof(int)];
  buf[0] = tag;
  std::memcpy(buf + 1, &value, sizeof(int));
  [[maybe_unused]] ssize_t n = ::send(fd, buf, sizeof(buf), MSG_NOSIGNAL);
}

struct Case {
  int conn = -1;  // -1 once the client has gone
};

struct Request {
  char tag = 0;
  std::string cwd;
  std::vector<std::string> args;
  int fds[3] = {-1, -1, -1};
  int value = 0;
};

void CloseFds(Request& r) {
  for (int& fd : r.fds) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

// One message; false for an end of stream, an error or a malformed request.
bool Receive(int conn, Request& r) {
  std::vector<char> buf(kMaxMessage);
  alignas(cmsghdr) char control[CMSG_SPACE(3 * sizeof(int))];
  iovec iov{buf.data(), buf.size()};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  msg.msg_control = control;
  msg.msg_controllen = sizeof(control);
  const ssize_t n = ::recvmsg(conn, &msg, MSG_CMSG_CLOEXEC);
  if (n <= 0) return false;
  int nfds = 0;
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c != nullptr; c = CMSG_NXTHDR(&msg, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < count; ++i) {
      int fd;
      std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
      if (nfds < 3) {
        r.fds[nfds++] = fd;
      } else {
        ::close(fd);
      }
    }
  }
  r.tag = buf[0];
  if ((msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0) return false;
  if (r.tag == kRequestSignal) {
    if (n != 1 + static_cast<ssize_t>(sizeof(int))) return false;
    std::memcpy(&r.value, buf.data() + 1, sizeof(int));
    return true;
  }
  if (r.tag == kRequestQuit) return true;
  if (r.tag != kRequestCase || nfds != 3 || buf[n - 1] != '\0') return false;
  const char* p = buf.data() + 1;
  const char* end = buf.data() + n;
  r.cwd = p;
  p += r.cwd.size() + 1;
  while (p < end) {
    r.args.emplace_back(p);
    p += r.args.back().size() + 1;
  }
  return !r.args.empty();
}

bool SameUser(int conn) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  return ::getsockopt(conn, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

// In the new case process: the server's descriptors closed, the client's
// standard streams and working folder taken, signals as a fresh process has them.
bool BecomeCase(int listener, const std::map<pid_t, Case>& cases, int conn, Request& r) {
  ::close(listener);
  ::close(g_child_pipe[0]);
  ::close(g_child_pipe[1]);
  for (const auto& [pid, c] : cases) {
    if (c.conn >= 0) ::close(c.conn);
  }
  ::close(conn);
  struct sigaction dfl{};
  dfl.sa_handler = SIG_DFL;
  ::sigaction(SIGCHLD, &dfl, nullptr);
  ::sigaction(SIGPIPE, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::setpgid(0, 0);
  for (int i = 0; i < 3; ++i) {
    if (::dup2(r.fds[i], i) < 0) return false;
  }
  for (int fd : r.fds) {
    if (fd > 2) ::close(fd);
  }
  return ::chdir(r.cwd.c_str()) == 0;
}

int IdleMs() {
  const char* value = std::getenv(kIdleVar);
  if (value == nullptr || *value == '\0') return kDefaultIdleMs;
  char* end = nullptr;
  const long ms = std::strtol(value, &end, 10);
  return (*end == '\0' && ms > 0 && ms < 3600000) ? static_cast<int>(ms) : kDefaultIdleMs;
}

// The process groups of cases that ended by a signal or lost their client:
// SIGTERM to what is left in them at once (a build tool ends its own jobs
// on it), SIGKILL after a grace.
class GroupEnds {
 public:
  void End(pid_t group) {
    // An empty group is done with (and its number free for others).
    if (::kill(-group, SIGTERM) == 0) pending_[group] = std::chrono::steady_clock::now() + kGrace;
  }
  // A new case has this number: no group of an ended one has it any more.
  void Forget(pid_t group) { pending_.erase(group); }
  // SIGKILL to the groups whose grace is over (all of them when now is
  // false); milliseconds to the next one, -1 when none is left.
  int Due(bool all) {
    const auto now = std::chrono::steady_clock::now();
    int next = -1;
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (all || it->second <= now) {
        ::kill(-it->first, SIGKILL);
        it = pending_.erase(it);
        continue;
      }
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(it->second - now).count() + 1;
      if (next < 0 || ms < next) next = static_cast<int>(ms);
      ++it;
    }
    return next;
  }
  bool empty() const { return pending_.empty(); }

 private:
  static constexpr std::chrono::milliseconds kGrace{2000};
  std::map<pid_t, std::chrono::steady_clock::time_point> pending_;
};

}  // namespace

bool Serve(const char* name, std::vector<std::string>& args, int& exit_code) {
  exit_code = 0;
  int ready = -1;
  if (const char* value = std::getenv(kReadyVar)) ready = std::atoi(value);
  const int idle_ms = IdleMs();
  ::unsetenv(kNameVar);
  ::unsetenv(kReadyVar);
  ::unsetenv(kIdleVar);
  if (ready >= 0) ::fcntl(ready, F_SETFD, FD_CLOEXEC);

  sockaddr_un addr;
  const socklen_t addr_len = Address(name, addr);
  // Nor can one whose static objects made a folder of their own.
  const bool own_folders = g_temp_dirs_made.load() > 0;
  if (!SingleThreaded() || own_folders || addr_len == 0 || ::pipe2(g_child_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    Report(ready, kCannot);
    exit_code = 3;
    return false;
  }
  const int listener = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), addr_len) != 0 ||
      ::listen(listener, 64) != 0) {
    const bool taken = errno == EADDRINUSE;
    Report(ready, taken ? kTaken : kCannot);
    exit_code = taken ? 0 : 3;
    return false;
  }
  struct sigaction sa{};
  sa.sa_handler = OnChild;
  sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  ::sigaction(SIGCHLD, &sa, nullptr);
  struct sigaction ign{};
  ign.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ign, nullptr);
  Report(ready, kReady);

  std::map<pid_t, Case> cases;
  GroupEnds ends;
  bool accepting = true;
  while (accepting || !cases.empty()) {
    std::vector<pollfd> fds;
    fds.push_back({g_child_pipe[0], POLLIN, 0});
    fds.push_back({accepting ? listener : -1, POLLIN, 0});
    std::vector<pid_t> order;
    for (const auto& [pid, c] : cases) {
      if (c.conn < 0) continue;
      fds.push_back({c.conn, POLLIN, 0});
      order.push_back(pid);
    }
    const int next_end = ends.Due(false);
    const int wait_ms = next_end >= 0 ? next_end : (cases.empty() ? idle_ms : -1);
    const int ready_count = ::poll(fds.data(), fds.size(), wait_ms);
    if (ready_count < 0 && errno != EINTR) break;
    if (ready_count == 0 && cases.empty() && next_end < 0) break;  // idle
    if (ready_count == 0) continue;
    if (fds[0].revents != 0) {
      char drain[64];
      while (::read(g_child_pipe[0], drain, sizeof(drain)) > 0) {
      }
      int status = 0;
      pid_t pid;
      while ((pid = ::waitpid(-1, &status, WNOHANG)) > 0) {
        auto it = cases.find(pid);
        if (it == cases.end()) continue;
        // A case that crashed or was killed leaves nothing it started.
        if (WIFSIGNALED(status)) ends.End(pid);
        if (it->second.conn >= 0) {
          SendReply(it->second.conn, kReplyStatus, status);
          ::close(it->second.conn);
        }
        cases.erase(it);
      }
    }
    for (size_t i = 2; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      auto it = cases.find(order[i - 2]);
      if (it == cases.end() || it->second.conn != fds[i].fd) continue;
      Request r;
      if (Receive(fds[i].fd, r) && r.tag == kRequestSignal) {
        if (r.value > 0 && r.value < NSIG) ::kill(it->first, r.value);
        continue;
      }
      CloseFds(r);
      // The client is gone (killed on a time-out): so is its case, and what
      // it started.
      ::kill(it->first, SIGKILL);
      ends.End(it->first);
      ::close(it->second.conn);
      it->second.conn = -1;
    }
    if (accepting && fds[1].revents != 0) {
      const int conn = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (conn < 0) continue;
      timeval timeout{5, 0};
      ::setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
      Request r;
      if (!SameUser(conn) || !Receive(conn, r) || r.tag != kRequestCase) {
        if (r.tag == kRequestQuit && SameUser(conn)) accepting = false;
        CloseFds(r);
        ::close(conn);
        continue;
      }
      timeval none{0, 0};
      ::setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof(none));
      const pid_t pid = ::fork();
      if (pid == 0) {
        if (!BecomeCase(listener, cases, conn, r)) _exit(127);
        args = std::move(r.args);
        return true;
      }
      CloseFds(r);
      if (pid < 0) {
        SendReply(conn, kReplyStatus, 127 << 8);
        ::close(conn);
        continue;
      }
      SendReply(conn, kReplyPid, pid);
      ends.Forget(pid);
      cases[pid].conn = conn;
    }
  }
  ends.Due(true);
  ::close(listener);
  return false;
}

}  // namespace testsupport::fork_server

extern "C" int __wrap_main(int argc, char** argv, char** envp) {
  const char* name = std::getenv(testsupport::fork_server::kNameVar);
  if (name == nullptr) return __real_main(argc, argv, envp);
  static std::vector<std::string> args;
  int exit_code = 0;
  // The server ends as a process that never ran main() would.
  if (!testsupport::fork_server::Serve(name, args, exit_code)) std::exit(exit_code);
  // The case process: main() with the client's arguments.
  static std::vector<char*> case_argv;
  for (std::string& arg : args) case_argv.push_back(arg.data());
  case_argv.push_back(nullptr);
  return __real_main(static_cast<int>(args.size()), case_argv.data(), environ);
}
