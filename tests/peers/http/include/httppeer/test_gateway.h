// The messaging client's gateway for tests, on the scripted HTTP server:
// GET /gateway/api/v1/getroute/default/<appid>?protocol=... answers the
// qlink server's address (or a scripted failure), POST /monitor/api/report
// records the report's headers and body.
#pragma once

#include <stdint.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "httppeer/scripted_http_server.h"

namespace httppeer {

class TestGateway {
 public:
  enum Mode {
    kRoute,           // 200 {"ip":"127.0.0.1","port":<port>,"random":<n>}
    kServerError,     // 500
    kNotJson,         // 200 with a body that is not JSON
    kIpNotString,     // 200, "ip" a number
    kPortNotInteger,  // 200, "port" a string
  };

  struct RouteRequest {
    std::string target;  // path and query
    std::chrono::steady_clock::time_point at;
  };

  struct Report {
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
  };

  TestGateway();
  ~TestGateway();

  // "http://127.0.0.1:<port>", the base URL the client is given.
  std::string Url() const;
  uint16_t Port() const { return server_.Port(); }

  void SetQlinkPort(int port);
  void SetMode(Mode mode);
  void SetRandom(uint64_t random);

  std::vector<RouteRequest> Routes() const;
  std::vector<Report> Reports() const;
  // Polls up to a generous limit.
  bool WaitRoutes(size_t n) const;
  bool WaitReports(size_t n) const;

 private:
  Reply Answer(const std::string& request);

  mutable std::mutex mu_;
  int qlinkPort_ = 0;
  Mode mode_ = kRoute;
  uint64_t random_ = 0;
  std::vector<RouteRequest> routes_;
  std::vector<Report> reports_;
  // Last: its threads end before the records they write go.
  ScriptedHttpServer server_;
};

}  // namespace httppeer
