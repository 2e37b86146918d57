// A small HTTP/1.1 server for the program's local web routes: exact-path
// routes with their accepted methods, websocket routes, CORS headers on every
// reply, a fixed number of server threads. Run() blocks until Stop(); Stop()
// may come from any thread, also before Run() started.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

// One open websocket, shared by the server and its user. Sends queue per
// connection and are written by the server's threads; a send never waits
// for the peer. Calls after the connection or the server ended do nothing.
class WebSocketConnection {
 public:
  virtual ~WebSocketConnection() = default;
  virtual void Send(std::string text) = 0;
  // Closes after the queued sends with the reason; `done` runs on a server
  // thread once the close went out (or failed).
  virtual void Close(std::string reason, std::function<void()> done = nullptr) = 0;
};

using WebSocketPtr = std::shared_ptr<WebSocketConnection>;

struct WebSocketRoute {
  // Decides on the upgrade from the request's Origin header (none: nullopt);
  // a refusal is answered 403. Unset: every origin.
  std::function<bool(const std::optional<std::string>& origin)> accept_origin;
  std::function<void(const WebSocketPtr&)> on_open;
  std::function<void(const WebSocketPtr&, const std::string& data, bool binary)> on_message;
  // Once per opened connection: the peer's close reason, the own one, or the error.
  std::function<void(const WebSocketPtr&, const std::string& reason)> on_close;
  // A longer message closes the connection.
  size_t max_message = 64 * 1024;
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
  // A websocket route; a plain request to its path is served by the route of
  // that path, if any.
  WebServer& WebSocket(const std::string& path, WebSocketRoute route);
  WebServer& Cors(const WebCors& cors);
  WebServer& BindAddress(const std::string& address);
  WebServer& Port(uint16_t port);
  WebServer& Concurrency(uint16_t threads);
  // A connection idle this long is closed (5 s).
  WebServer& IdleTimeoutMs(int ms);

  // Binds and listens now; a bind or listen failure throws std::system_error.
  void Listen();
  // Listens unless Listen() did, and serves until Stop(). A bind or listen
  // failure throws std::system_error; after Stop() it returns at once.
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
