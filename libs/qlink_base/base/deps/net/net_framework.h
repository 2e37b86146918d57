// Static entry of the networking runtime.
#pragma once

namespace net {

class Framework {
 public:
  // n < 1: one io worker per processor.
  static void start(int n);
  static void stop();
};

}  // namespace net
