// The client side of the plain RTMP handshake.
#pragma once

#include <memory>

namespace rtmp {

const int kHandshakeC0C1Size = 1537;
const int kHandshakeC2Size = 1536;
const int kHandshakeS0S1S2Size = 3073;

// Fills count bytes with pseudo-random values in 0x0F..0xF0.
void random_generate(char* bytes, int count);

class SimpleHandShake {
 public:
  SimpleHandShake();
  ~SimpleHandShake();

  // C0 and C1, 1537 bytes owned by the object.
  const char* c0c1();
  // C2 (1536 bytes, owned by the object) from the server's S0 S1 S2; extra
  // bytes behind them are ignored. Throws Exception when fewer than 3073.
  const char* c2(const char* data, unsigned size);

 private:
  std::unique_ptr<char[]> c0c1_;
  std::unique_ptr<char[]> c2_;
};

}  // namespace rtmp
