// The TCP reachability probe shared by the SDK's and the application's
// reachability checks: one connect to a numeric address, closed at once,
// within a time limit. The callers differ only in how they log.
#pragma once

#include <cstdint>
#include <string>

namespace kvs::utils {

// The check itself failed (not a numeric address, an event-loop error).
inline constexpr int kTcpProbeFailed = 255;

struct TcpProbeLog {
  const char* tag = "";
  // "asio catch exception {}" at warning level, else at debug level.
  bool exception_as_warning = false;
  // "check network arrive asio err value {}, msg {}" at debug level for a
  // failed connect.
  bool connect_error_line = false;
};

// 0 when a connection was made; else the errno with which the connect failed
// (ECANCELED when the time limit closed the socket first). A failed connect
// returns only once the limit has passed. An address text that is not a
// numeric IPv6 or IPv4 address gives kTcpProbeFailed; no name is resolved.
int ProbeTcp(const std::string& ip, uint16_t port, int timeoutMs, const TcpProbeLog& log);

}  // namespace kvs::utils
