// Arbitrary lines through the response header callback, one line per '\n'.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ovx_http/session/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::map<std::string, std::string> headers;
  size_t pos = 0;
  while (pos < size) {
    const void* nl = std::memchr(data + pos, '\n', size - pos);
    const size_t end = nl ? static_cast<size_t>(static_cast<const uint8_t*>(nl) - data) + 1 : size;
    // An exact-size copy so that reading past the line is caught.
    std::vector<char> line(data + pos, data + end);
    if (ovx_http::OnRecvHeader(line.data(), 1, line.size(), &headers) != line.size()) __builtin_trap();
    pos = end;
  }
  return 0;
}
