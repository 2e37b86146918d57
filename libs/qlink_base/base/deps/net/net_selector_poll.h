#pragma once

#include <poll.h>

#include <map>
#include <vector>

#include "base/deps/net/net_selector.h"

namespace net {

class SelectorPoll : public Selector {
 public:
  int loop_once(int waitMs) override;
  void remove(Socket* socket) override;
  void select(Socket* socket, int remove, int add) override;

 private:
  std::map<Socket*, int> sockets_;
  // One round's descriptors and their sockets; kept between rounds so that
  // they grow with the sockets served and are not allocated every round.
  std::vector<struct pollfd> fds_;
  std::vector<Socket*> owners_;
};

}  // namespace net
