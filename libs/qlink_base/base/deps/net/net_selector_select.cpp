#include "base/deps/net/net_selector_select.h"

#include <sys/select.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "qlink_base/nub_thread.h"

namespace net {

namespace {

bool Fits(int fd) { return fd >= 0 && fd < FD_SETSIZE; }
}  // namespace

void SelectorSelect::select(Socket* socket, int remove, int add) {
  const int fd = socket->getSocket();
  if (!Fits(fd)) {
    NUB_LOG_ERROR << "fd: " << fd << " out of select range " << FD_SETSIZE;
    throw nub::Exception(EBADF, "select fd out of range");
  }
  const int current = static_cast<int>(socket->getFlags() & 0xFF);
  sockets_[socket] = (current & ~remove) | add;
}

void SelectorSelect::remove(Socket* socket) { sockets_.erase(socket); }

int SelectorSelect::loop_once(int waitMs) {
  ClearRemoved clear{removed_};
  begin_round();

  fd_set rset, wset, eset;
  FD_ZERO(&rset);
  FD_ZERO(&wset);
  FD_ZERO(&eset);
  std::vector<Socket*> listed;
  int maxfd = -1;
  for (const auto& entry : sockets_) {
    const int fd = entry.first->getSocket();
    if (entry.second == 0 || !Fits(fd)) continue;
    if (entry.second & SEL_READ) FD_SET(fd, &rset);
    if (entry.second & SEL_WRITE) FD_SET(fd, &wset);
    FD_SET(fd, &eset);
    listed.push_back(entry.first);
    maxfd = std::max(maxfd, fd);
  }

  const int wait = std::min(countdown_.next_timeout(), waitMs);
  struct timeval tv;
  tv.tv_sec = wait / 1000;
  tv.tv_usec = (wait % 1000) * 1000;
  const int n = ::select(maxfd + 1, &rset, &wset, &eset, &tv);
  if (n == 0) {
    end_round(true);
    return 0;
  }
  if (n < 0) {
    const int error = errno;
    NUB_LOG_ERROR << "select happen error: " << error << " max fd: " << (maxfd + 1);
    throw nub::Exception(error, "select");
  }
  for (Socket* s : listed) {
    // A handler of this round may have closed or replaced the descriptor.
    if (removed_.count(s)) continue;
    const int fd = s->getSocket();
    if (!Fits(fd)) continue;
    if (FD_ISSET(fd, &eset) || FD_ISSET(fd, &rset)) notify_event(s, EVENT_READ);
    if (Fits(s->getSocket()) && FD_ISSET(s->getSocket(), &wset)) notify_event(s, EVENT_WRITE);
  }
  end_round(true);
  return n;
}

}  // namespace net
