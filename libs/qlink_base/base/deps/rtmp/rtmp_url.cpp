#include "base/deps/rtmp/rtmp_url.h"

#include <cstdlib>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_dns.h"
#include "base/deps/net/net_socket_helper.h"

namespace rtmp {

namespace {

const unsigned int kDefaultPort = 1935;

const char kMasked[] = "***";
const size_t kShortestMasked = 4;

bool isDottedText(const std::string& host) {
  return host.find_first_not_of("0123456789.") == std::string::npos;
}

// "live?key=1" -> "live?***".
std::string maskQuery(const std::string& text) {
  const size_t at = text.find('?');
  return at == std::string::npos ? text : text.substr(0, at) + "?" + kMasked;
}

// "user:pass@host:1935?x" -> "***@host:1935?***".
std::string maskAuthority(const std::string& text) {
  const std::string plain = maskQuery(text);
  const size_t at = plain.rfind('@');
  return at == std::string::npos ? plain : kMasked + plain.substr(at);
}

void replaceAll(std::string& text, const std::string& part) {
  if (part.size() < kShortestMasked) return;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + sizeof kMasked - 1)) {
    text.replace(at, part.size(), kMasked);
  }
}

}  // namespace

std::string GetHostByDomain(const std::string& name) {
  const unsigned int address = net::gethostbyname(name);
  if (address == 0xFFFFFFFFu || address == 0) return std::string();
  return net::addr_ntoa(address);
}

std::string LogUrl(const std::string& url) {
  if (url.empty()) return url;
  size_t at = url.find("://");
  if (at == std::string::npos || url.find_first_of("/?@") < at) return kMasked;
  std::string out = url.substr(0, at + 3);
  const std::string rest = url.substr(at + 3);
  at = rest.find('/');
  const std::string authority = rest.substr(0, at);
  out += maskAuthority(authority);
  if (at == std::string::npos || authority.find('?') != std::string::npos) return out;
  const std::string path = rest.substr(at + 1);
  at = path.rfind('/');
  const std::string app = at == std::string::npos ? std::string() : path.substr(0, at);
  const std::string stream = at == std::string::npos ? path : path.substr(at + 1);
  out += "/";
  if (app.find('?') != std::string::npos) return out + maskQuery(app);
  if (!app.empty()) out += app + "/";
  if (!stream.empty()) out += kMasked;
  return out;
}

std::string MaskStreamName(const std::string& text, const std::string& stream) {
  std::string out = text;
  replaceAll(out, stream);
  const size_t at = stream.find('?');
  if (at != std::string::npos) {
    replaceAll(out, stream.substr(0, at));
    replaceAll(out, stream.substr(at + 1));
  }
  return out;
}

int DiscoveryUrl(const std::string& url, std::string& schema, std::string& host, std::string& app,
                 std::string& stream, unsigned int& port, std::string& param) {
  NUB_LOG_INFO << "url:" << LogUrl(url);
  std::string rest = url;

  size_t at = rest.find("://");
  if (at == std::string::npos) {
    NUB_LOG_ERROR << "not found schema.";
    return -1;
  }
  schema = rest.substr(0, at);
  rest = rest.substr(at + 3);

  at = rest.find('/');
  if (at == std::string::npos) {
    NUB_LOG_ERROR << "not found host.";
    return -1;
  }
  host = rest.substr(0, at);
  // The path keeps the slash after the host, so that a single segment is the
  // stream and the application is empty.
  std::string path = rest.substr(at);
  at = path.rfind('/');
  stream = path.substr(at + 1);
  path = path.substr(0, at);
  rest = path.empty() ? path : path.substr(1);

  port = kDefaultPort;
  at = host.find(':');
  if (at != std::string::npos) {
    port = static_cast<unsigned int>(std::atoi(host.c_str() + at + 1));
    host = host.substr(0, at);
  } else if (!host.empty() && !isDottedText(host)) {
    const std::string name = host;
    host = GetHostByDomain(name);
    NUB_LOG_INFO << "get host by domain:" << maskAuthority(name) << " host:" << host;
  }

  if (host.empty() || port == 0) {
    NUB_LOG_ERROR << "get host failed. url:" << maskQuery(rest) << " port:" << port;
    return -1;
  }

  app = rest;
  NUB_LOG_INFO << "discovery schema:" << schema << ",  host:" << maskAuthority(host) << ",  port:" << port
               << ",  app:" << maskQuery(app) << ", stream:" << (stream.empty() ? "" : kMasked)
               << ", param:" << (param.empty() ? "" : kMasked);
  return 0;
}

}  // namespace rtmp
