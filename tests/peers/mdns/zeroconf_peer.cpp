#include "mdns_peer/zeroconf_peer.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace mdns_peer {

namespace {
constexpr char kPython[] = "/usr/bin/python3";
}  // namespace

std::string ZeroconfPeer::Unavailable() {
  if (access(kPython, X_OK) != 0) return "python3 is not installed";
  pid_t pid = fork();
  if (pid == 0) {
    execl(kPython, kPython, "-c", "import zeroconf", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "python3-zeroconf is not installed";
  }
  return "";
}

bool ZeroconfPeer::Start(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // The child ends with this process, however it ends (its SIGTERM
    // handler sends the service's goodbye), so that no registration outlives
    // the test that made it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kPython));
    std::string script = MDNS_ZEROCONF_PEER;
    argv.push_back(const_cast<char*>(script.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    return false;
  }
  FILE* out = fdopen(fds[0], "r");
  char line[64] = {};
  const bool ready = out && fgets(line, sizeof(line), out) && std::string(line) == "ready\n";
  if (out) {
    fclose(out);
  } else {
    close(fds[0]);
  }
  return ready;
}

ZeroconfPeer::~ZeroconfPeer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

}  // namespace mdns_peer
