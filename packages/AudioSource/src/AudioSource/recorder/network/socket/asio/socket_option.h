#pragma once

#include <asio/ip/tcp.hpp>

namespace audiosource {

bool EnableKeepAlive(asio::ip::tcp::socket& socket, int idle_s, int interval_s, int count);
bool EnableDscp(asio::ip::tcp::socket& socket, int dscp);
bool EnableDscp(int handle, int dscp);

}  // namespace audiosource
