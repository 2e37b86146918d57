// A small HTTP/1.1 server for the program's local web routes: exact-path
// routes with their accepted methods, CORS headers on every reply, a fixed
// number of server threads. Run() blocks until Stop(); Stop() may come from
// any thread, also before Run() started.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace utils {

struct WebRequest {
  std::string method;  // "GET", "POST", ...
  std::string target;  // the path as sent, query included
  std::string body;
};

struct WebResponse {
  int status = 200;
  std::string body;
  std::string content_type = "text/plain";
};

struct WebCors {
  bool enabled = false;
  std::string origin = "*";
  std::string methods = "*";
  std::string headers = "*";
  bool allow_credentials = false;
};

class WebServer {
 public:
  using Handler = std::function<WebResponse(const WebRequest&)>;

  WebServer();
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Routes are matched on the path without the query. A route answers HEAD
  // when it accepts GET, and OPTIONS (204) always.
  WebServer& Route(const std::string& path, std::set<std::string> methods, Handler handler);
  WebServer& Cors(const WebCors& cors);
  WebServer& BindAddress(const std::string& address);
  WebServer& Port(uint16_t port);
  WebServer& Concurrency(uint16_t threads);
  // A connection idle this long is closed (5 s).
  WebServer& IdleTimeoutMs(int ms);

  // Binds, listens and serves until Stop(). A bind or listen failure throws
  // std::system_error; after Stop() it returns at once.
  void Run();
  void Stop();

  // The listening address and port once Run() listens; "" and 0 before.
  std::string BoundAddress() const;
  uint16_t BoundPort() const;
  uint16_t concurrency() const;

  // Parses raw request bytes (pipelined requests too) and returns the
  // serialized replies, as a connection would send them; no socket.
  std::string HandleBytes(std::string_view bytes) const;

  // The parser's limit of a request's header block.
  static constexpr size_t kHeaderLimit = 8 * 1024;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace utils
