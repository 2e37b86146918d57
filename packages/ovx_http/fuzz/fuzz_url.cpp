// Every URL function on the input; the join functions on the input cut in two.
// Short inputs are also checked against std::regex with the original patterns.
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>

#include "ovx_http/url.h"

namespace {

void CheckAgainstPatterns(const std::string& url) {
  static const std::regex scheme("^http(s)?(:|//).*");
  static const std::regex scheme_host("^http(s)?://[-.\\w]+(:\\d+)?.*");
  static const std::regex origin("^http(s)?://[-.\\w]+(:\\d+)?");
  static const std::regex bare("^[-.\\w]+(:\\d+)?");
  static const std::regex full("^http(s)?://.*");
  const bool valid = !std::regex_match(url, scheme) || std::regex_match(url, scheme_host);
  if (valid != ovx_http::IsValid(url)) __builtin_trap();
  std::string expected;
  if (valid) {
    std::smatch m;
    if (std::regex_search(url, m, origin) || std::regex_search(url, m, bare)) expected = m.str(0);
    if (!expected.empty() && !std::regex_match(url, full)) expected = "http://" + expected;
  }
  if (expected != ovx_http::GetOrigin(url)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (size <= 64) CheckAgainstPatterns(text);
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
