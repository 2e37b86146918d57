// 24-character random ids: "xxxxxxxxxx4xxxyxxxxxxxxx" in lower-case hex.
#pragma once

#include <cstdint>
#include <string>

#include "qlink_base/nub_thread.h"

namespace nub {

class Uuid {
 public:
  static Uuid& instance();

  // Seeds the state from /dev/urandom: 0 when all 16 bytes were read, else -1.
  int init();
  std::string create();

  static uint64_t xorshift128plus(uint64_t state[2]);

 private:
  Uuid();
  uint64_t state_[2] = {0, 0};
  Mutex lock_;
};

std::string createUuid();

}  // namespace nub
