// A test binary as a fork server: loaded once (shared libraries, static
// initialisers, test registration), it forks a process for each test case
// that kv_fork_client runs through it, instead of the case loading the whole
// binary again. Both ends include this header; the server part lives in
// testsupport (fork_server.cpp) and takes over main() through --wrap=main.
//
// A client connects to the server's abstract unix socket (SOCK_SEQPACKET),
// sends one request and reads replies:
//   request  'C' cwd NUL arg0 NUL arg1 NUL ...   with fds 0, 1, 2 attached
//            'K' <int signal>                     forwards a signal to the case
//            'Q'                                  the server stops accepting
//   reply    'P' <pid_t>                          the case process started
//            'S' <int wait status>                the case process ended
// A client that goes away takes its case with it (SIGKILL), and a case that
// goes away so or by any other signal takes what it started (its process
// group: SIGTERM, SIGKILL after a grace). The client ends with its parent.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport::fork_server {

// The abstract socket name a server listens on.
inline constexpr const char* kNameVar = "KV_TEST_FORK_SERVER";
// The file descriptor on which a starting server reports one byte.
inline constexpr const char* kReadyVar = "KV_TEST_FORK_SERVER_READY";
// Milliseconds a server without cases or clients waits before it ends.
inline constexpr const char* kIdleVar = "KV_TEST_FORK_SERVER_IDLE_MS";
inline constexpr int kDefaultIdleMs = 10000;

// Ready bytes: listening; another server holds the name; cannot serve.
inline constexpr char kReady = 'R';
inline constexpr char kTaken = 'B';
inline constexpr char kCannot = 'X';

inline constexpr char kRequestCase = 'C';
inline constexpr char kRequestSignal = 'K';
inline constexpr char kRequestQuit = 'Q';
inline constexpr char kReplyPid = 'P';
inline constexpr char kReplyStatus = 'S';

inline constexpr size_t kMaxMessage = 60 * 1024;

// The address of an abstract socket (a leading NUL, no file); 0 when the
// name does not fit.
inline socklen_t Address(const std::string& name, sockaddr_un& addr) {
  addr = {};
  addr.sun_family = AF_UNIX;
  if (name.empty() || name.size() + 1 > sizeof(addr.sun_path)) return 0;
  std::memcpy(addr.sun_path + 1, name.data(), name.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// A connection to the server named name, or -1.
inline int Connect(const std::string& name) {
  sockaddr_un addr;
  const socklen_t len = Address(name, addr);
  const int fd = len == 0 ? -1 : ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// One message, with up to three descriptors attached.
inline bool Send(int conn, const std::string& body, const int* fds, size_t count) {
  alignas(cmsghdr) char control[CMSG_SPACE(3 * sizeof(int))] = {};
  iovec iov{const_cast<char*>(body.data()), body.size()};
  msghdr msg{};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  if (count > 0 && count <= 3) {
    msg.msg_control = control;
    msg.msg_controllen = CMSG_SPACE(count * sizeof(int));
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(count * sizeof(int));
    std::memcpy(CMSG_DATA(c), fds, count * sizeof(int));
  }
  return ::sendmsg(conn, &msg, MSG_NOSIGNAL) == static_cast<ssize_t>(body.size());
}

// Runs the server named by kNameVar. Returns true in a forked case process,
// with the case's arguments in args (main() then runs as usual); false in the
// server when it has ended, with its exit code in exit_code.
bool Serve(const char* name, std::vector<std::string>& args, int& exit_code);

}  // namespace testsupport::fork_server
