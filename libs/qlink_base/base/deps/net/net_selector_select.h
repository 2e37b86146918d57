#pragma once

#include <map>

#include "base/deps/net/net_selector.h"

namespace net {

// A descriptor at or above FD_SETSIZE is refused with an error log.
class SelectorSelect : public Selector {
 public:
  int loop_once(int waitMs) override;
  void remove(Socket* socket) override;
  void select(Socket* socket, int remove, int add) override;

 private:
  std::map<Socket*, int> sockets_;
};

}  // namespace net
