// A negotiated packet cipher: method name, key and IV. An empty method means
// the session is not encrypted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexa {
namespace v1 {

struct Cipher {
  Cipher() = default;
  Cipher(const Cipher&) = default;
  Cipher& operator=(const Cipher&) = default;
  ~Cipher() = default;

  std::string method;
  std::vector<uint8_t> key;
  std::vector<uint8_t> iv;
};

}  // namespace v1
}  // namespace vexa
