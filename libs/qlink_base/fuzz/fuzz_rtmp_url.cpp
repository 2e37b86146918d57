// Stream URLs from arbitrary bytes. Host names are replaced by a dotted
// address first, so that no run asks a resolver.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_url.h"

namespace {

// The host part as DiscoveryUrl sees it; a name without a port becomes an address.
std::string WithoutNames(std::string url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const size_t start = scheme + 3;
  const size_t slash = url.find('/', start);
  if (slash == std::string::npos) return url;
  const std::string host = url.substr(start, slash - start);
  if (host.find(':') != std::string::npos || host.empty()) return url;
  if (host.find_first_not_of("0123456789.") == std::string::npos) return url;
  return url.substr(0, start) + "10.0.0.200" + url.substr(slash);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    nub::Log::setLevel(nub::LOG_FATAL + 1);
    return true;
  }();
  (void)quiet;
  const std::string url = WithoutNames(std::string(reinterpret_cast<const char*>(data), size));
  std::string schema, host, app, stream = "keep", param = "keep";
  unsigned int port = 0;
  const int ret = rtmp::DiscoveryUrl(url, schema, host, app, stream, port, param);
  if (ret != 0 && ret != -1) std::abort();
  if (param != "keep") std::abort();
  if (ret == 0) {
    if (host.empty() || port == 0) std::abort();
    // The pieces come from the URL, in its order.
    if (url.find(schema + "://") != 0) std::abort();
    if (url.find(app, schema.size() + 3) == std::string::npos) std::abort();
    if (url.size() < stream.size() || url.compare(url.size() - stream.size(), stream.size(), stream) != 0)
      std::abort();
  }
  return 0;
}
