#include "base/deps/net/net_selector_poll.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "base/deps/log/nub_log.h"
#include "qlink_base/nub_thread.h"

namespace net {

void SelectorPoll::select(Socket* socket, int remove, int add) {
  const int current = static_cast<int>(socket->getFlags() & 0xFF);
  sockets_[socket] = (current & ~remove) | add;
}

void SelectorPoll::remove(Socket* socket) { sockets_.erase(socket); }

int SelectorPoll::loop_once(int waitMs) {
  ClearRemoved clear{removed_};
  begin_round();

  fds_.clear();
  owners_.clear();
  for (const auto& entry : sockets_) {
    if (entry.second == 0) {
      NUB_LOG_INFO << "fd: " << entry.first->getSocket() << " no event, index: " << fds_.size();
      continue;
    }
    short events = 0;
    if (entry.second & SEL_READ) events |= POLLIN;
    if (entry.second & SEL_WRITE) events |= POLLOUT;
    fds_.push_back(pollfd{entry.first->getSocket(), events, 0});
    owners_.push_back(entry.first);
  }
  const int count = static_cast<int>(fds_.size());

  const int wait = std::min(countdown_.next_timeout(), waitMs);
  const int n = ::poll(fds_.data(), static_cast<nfds_t>(count), wait);
  if (n == 0) {
    end_round(true);
    return 0;
  }
  if (n < 0) {
    const int error = errno;
    NUB_LOG_ERROR << "select happen error: " << error << " fd size: " << count;
    throw nub::Exception(error, "poll");
  }
  for (int i = 0; i < count; ++i) {
    const short r = fds_[i].revents;
    if (r & (POLLIN | POLLERR | POLLNVAL)) notify_event(owners_[i], EVENT_READ);
    if (r & POLLOUT) notify_event(owners_[i], EVENT_WRITE);
  }
  end_round(true);
  return n;
}

}  // namespace net
