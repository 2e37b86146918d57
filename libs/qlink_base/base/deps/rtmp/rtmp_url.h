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

// The URL as log lines show it: scheme, host, port and application. The
// stream name and any query usually carry the stream key, and user
// information a password: they show as "***". A text that does not parse
// shows as "***" as a whole.
std::string LogUrl(const std::string& url);

// The text with every occurrence of the stream name, and of its name and
// query parts, shown as "***"; parts shorter than 4 characters stay.
std::string MaskStreamName(const std::string& text, const std::string& stream);

}  // namespace rtmp
