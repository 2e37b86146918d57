// What the RTMP client's facade, connection and FLV code share: the public
// records (rtmp_records.h), the map of live clients, the error texts and
// the connection status names.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/deps/net/net_handler.h"
#include "base/deps/utils/nub_container.h"
#include "qlink_base/rtmp_records.h"

// Live RTMP clients by id; used on the RTMP io thread only.
std::map<int, nub::RcVar<net::ClientHandler>>& rtmpMap();

namespace rtmp {

// RTMP result codes and their texts.
extern const std::map<int, std::string> _errMap;

// The table's text, or "unknown error." for a code without a row.
std::string GetErrorMsg(int code);
// "status: " and the state's name, or "status: UNKNOWN".
std::string PrintStatus(int status);

}  // namespace rtmp
