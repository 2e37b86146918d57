#include "qlink_base/nub_uuid.h"

#include <cstdio>

namespace nub {

Uuid& Uuid::instance() {
  static Uuid uuid;
  return uuid;
}

Uuid::Uuid() { init(); }

int Uuid::init() {
  FILE* f = std::fopen("/dev/urandom", "rb");
  if (!f) return -1;
  uint64_t seed[2] = {0, 0};
  const size_t n = std::fread(seed, 1, sizeof seed, f);
  std::fclose(f);
  if (n != sizeof seed) return -1;
  ScopLock<Mutex> guard(lock_);
  state_[0] = seed[0];
  state_[1] = seed[1];
  return 0;
}

uint64_t Uuid::xorshift128plus(uint64_t state[2]) {
  uint64_t s1 = state[0];
  const uint64_t s0 = state[1];
  state[0] = s0;
  s1 ^= s1 << 23;
  state[1] = s1 ^ s0 ^ (s1 >> 18) ^ (s0 >> 5);
  return state[1] + s0;
}

std::string Uuid::create() {
  uint64_t words[2];
  {
    // Two threads never take the same step of the shared state.
    ScopLock<Mutex> guard(lock_);
    words[0] = xorshift128plus(state_);
    words[1] = xorshift128plus(state_);
  }
  static const char kHex[] = "0123456789abcdef";
  static const char kY[] = "89ab";
  static const char kPattern[] = "xxxxxxxxxx4xxxyxxxxxxxxx";
  std::string id;
  id.reserve(sizeof kPattern - 1);
  int digit = 0;
  auto next = [&]() {
    const unsigned nibble = static_cast<unsigned>((words[digit / 16] >> ((digit % 16) * 4)) & 0xF);
    ++digit;
    return nibble;
  };
  for (const char* p = kPattern; *p; ++p) {
    if (*p == 'x') {
      id.push_back(kHex[next()]);
    } else if (*p == 'y') {
      id.push_back(kY[next() & 3]);
    } else {
      id.push_back(*p);
    }
  }
  return id;
}

std::string createUuid() { return Uuid::instance().create(); }

}  // namespace nub
