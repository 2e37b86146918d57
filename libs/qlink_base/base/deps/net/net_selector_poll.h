#pragma once

#include <map>

#include "base/deps/net/net_selector.h"

namespace net {

class SelectorPoll : public Selector {
 public:
  enum { MAX_FDS = 100 };
  int loop_once(int waitMs) override;
  void remove(Socket* socket) override;
  void select(Socket* socket, int remove, int add) override;

 private:
  std::map<Socket*, int> sockets_;
};

}  // namespace net
