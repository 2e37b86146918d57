#include "base/deps/rtmp/rtmp_handshake.h"

#include <cstdlib>
#include <cstring>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_packet.h"
#include "base/deps/utils/nub_datetime.h"

namespace rtmp {

void random_generate(char* bytes, int count) {
  for (int i = 0; i < count; ++i) bytes[i] = static_cast<char>(std::rand() % 226 + 15);
}

SimpleHandShake::SimpleHandShake() = default;
SimpleHandShake::~SimpleHandShake() = default;

const char* SimpleHandShake::c0c1() {
  c0c1_.reset(new char[kHandshakeC0C1Size]);
  char* p = c0c1_.get();
  const uint32_t now = static_cast<uint32_t>(nub::DateTime().getTimeS());
  p[0] = 3;
  p[1] = static_cast<char>(now >> 24);
  p[2] = static_cast<char>(now >> 16);
  p[3] = static_cast<char>(now >> 8);
  p[4] = static_cast<char>(now);
  std::memset(p + 5, 0, 4);
  random_generate(p + 9, kHandshakeC0C1Size - 9);
  return p;
}

const char* SimpleHandShake::c2(const char* data, unsigned size) {
  if (data == nullptr || size < static_cast<unsigned>(kHandshakeS0S1S2Size)) {
    NUB_LOG_ERROR << "invalid s0s1s2 data. size:" << size;
    throw Exception(-1, "invalid s0s1s2 data.");
  }
  c2_.reset(new char[kHandshakeC2Size]);
  std::memcpy(c2_.get(), data + 1, kHandshakeC2Size);
  return c2_.get();
}

}  // namespace rtmp
