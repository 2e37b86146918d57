// RTMP stream URLs: scheme://host[:port]/app.../stream
#pragma once

#include <string>

namespace rtmp {

// 0 with the outputs filled, or -1 (outputs filled so far stay). A host
// name without a port is resolved to dotted IPv4 text; stream and param
// keep the caller's values where the URL has none.
int DiscoveryUrl(const std::string& url, std::string& schema, std::string& host, std::string& app,
                 std::string& stream, unsigned int& port, std::string& param);

// Dotted IPv4 text of the name, or empty when it does not resolve.
std::string GetHostByDomain(const std::string& name);

}  // namespace rtmp
