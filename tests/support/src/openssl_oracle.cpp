#include "testsupport/openssl_oracle.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "testsupport/peer_tls.h"

namespace testsupport {

bool RunOpenssl(const std::vector<std::string>& args, const Bytes& in, Bytes& out) {
  // A child that exits early must not end this process with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  int to_child[2];
  int from_child[2];
  if (::pipe2(to_child, O_CLOEXEC) != 0) return false;
  if (::pipe2(from_child, O_CLOEXEC) != 0) {
    ::close(to_child[0]);
    ::close(to_child[1]);
    return false;
  }
  std::vector<std::string> argv_store{"openssl"};
  argv_store.insert(argv_store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_store) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The tool runs under the peers' own configuration, not the machine's.
  std::vector<std::string> env = PeerEnvironment();
  std::vector<char*> envp = EnvironmentPointers(env);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    // The tool ends with the process that started it, however that ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    ::dup2(to_child[0], 0);
    ::dup2(from_child[1], 1);
    ::execvpe("openssl", argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  // Write and read together so neither pipe can fill up.
  size_t written = 0;
  bool in_open = true;
  if (in.empty()) {
    ::close(to_child[1]);
    in_open = false;
  }
  out.clear();
  for (;;) {
    pollfd fds[2] = {{from_child[0], POLLIN, 0}, {in_open ? to_child[1] : -1, POLLOUT, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (in_open && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = ::write(to_child[1], in.data() + written, in.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if (n < 0 || written == in.size()) {
        ::close(to_child[1]);
        in_open = false;
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      uint8_t buffer[4096];
      const ssize_t n = ::read(from_child[0], buffer, sizeof(buffer));
      if (n <= 0) break;
      out.insert(out.end(), buffer, buffer + n);
    }
  }
  if (in_open) ::close(to_child[1]);
  ::close(from_child[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Hex(const Bytes& data) {
  std::string out;
  char buf[3];
  for (uint8_t b : data) {
    std::snprintf(buf, sizeof(buf), "%02x", b);
    out += buf;
  }
  return out;
}

Bytes FromHex(const std::string& hex) {
  Bytes out;
  std::string digits;
  for (char c : hex) {
    if (c != ' ' && c != ':') digits += c;
  }
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  }
  return out;
}

}  // namespace testsupport
