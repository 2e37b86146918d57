// Test access to the Config fields that nothing in the library writes.
#pragma once

#include <mutex>

#include "vexa/base/config.h"

namespace vexa {
namespace v1 {

class ConfigTestPeer {
 public:
  static void SetSocketType(int type) {
    Config& c = Config::GetInstance();
    std::lock_guard<std::mutex> lock(c.mutex_);
    c.socket_type_ = type;
  }
};

}  // namespace v1
}  // namespace vexa
