#include "base/deps/rtmp/rtmp_url.h"

#include <cstdlib>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_dns.h"
#include "base/deps/net/net_socket_helper.h"

namespace rtmp {

namespace {

const unsigned int kDefaultPort = 1935;

bool isDottedText(const std::string& host) {
  return host.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

std::string GetHostByDomain(const std::string& name) {
  const unsigned int address = net::gethostbyname(name);
  if (address == 0xFFFFFFFFu || address == 0) return std::string();
  return net::addr_ntoa(address);
}

int DiscoveryUrl(const std::string& url, std::string& schema, std::string& host, std::string& app,
                 std::string& stream, unsigned int& port, std::string& param) {
  NUB_LOG_INFO << "url:" << url;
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
    NUB_LOG_INFO << "get host by domain:" << name << " host:" << host;
  }

  if (host.empty() || port == 0) {
    NUB_LOG_ERROR << "get host failed. url:" << rest << " port:" << port;
    return -1;
  }

  app = rest;
  NUB_LOG_INFO << "discovery schema:" << schema << ",  host:" << host << ",  port:" << port << ",  app:" << app
               << ", stream:" << stream << ", param:" << param;
  return 0;
}

}  // namespace rtmp
