// Every URL function on the input; the join functions on the input cut in two.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ovx_http/url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ovx_http::IsValid(text);
  ovx_http::GetOrigin(text);
  ovx_http::GetHost(text);
  ovx_http::GetProtocol(text);
  ovx_http::IsIpHost(text);
  ovx_http::GetPathAndSearch(text);
  ovx_http::GetPathAndSearch(text, true);
  ovx_http::GetPathname(text);
  ovx_http::GetPathname(text, true);
  ovx_http::GetUrlParams(text);
  const size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  const std::string left = text.substr(0, cut);
  const std::string right = text.substr(cut);
  ovx_http::JoinPath(left, right);
  ovx_http::JoinParams(left, right);
  return 0;
}
