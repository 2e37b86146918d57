// An HTTP server on raw loopback sockets that answers from a script, right
// or wrong: per connection it plays a list of raw byte replies, one per
// request it receives, and records the exact request bytes.
#pragma once

#include <stdint.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httppeer {

struct Reply {
  std::vector<std::string> pieces;  // sent in order
  int pause_ms = 0;                 // between two pieces
  bool silent = false;              // send nothing; keep the connection open
  bool close = false;               // close the connection after the pieces
  bool before_body = false;         // play as soon as the request's headers are in

  static Reply Send(const std::string& bytes);
  static Reply SendAndClose(const std::string& bytes);
  static Reply Pieces(const std::vector<std::string>& pieces, int pause_ms);
  static Reply Silent();
  // The first keep bytes of a reply, then a close.
  static Reply CloseMidBody(const std::string& bytes, size_t keep);
  // Closes without reading the body; unread bytes make the kernel reset.
  static Reply CloseOnHeaders();
};

// "HTTP/1.1 <status>" with the headers given and a Content-Length for body.
std::string Response(int status, const std::string& body, const std::string& headers = "");

class ScriptedHttpServer {
 public:
  ScriptedHttpServer();  // 127.0.0.1, a port of the system's choice; throws on failure
  ~ScriptedHttpServer();
  ScriptedHttpServer(const ScriptedHttpServer&) = delete;
  ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

  uint16_t Port() const { return port_; }
  std::string Url(const std::string& path = "/") const;

  // The replies of every connection without a script of its own.
  void Script(const std::vector<Reply>& replies);
  // The replies of the index-th accepted connection (0 first).
  void ScriptConnection(size_t index, const std::vector<Reply>& replies);
  // Answers every request, on any connection, with what responder returns
  // for its bytes, in place of the scripts; null goes back to the scripts.
  void Respond(std::function<Reply(const std::string& request)> responder);

  size_t Accepted() const;
  // Connections the client closed (or reset).
  size_t ClosedByClient() const;
  // Every request received so far, in arrival order, byte for byte.
  std::vector<std::string> Requests() const;
  // Index of the connection each request came on.
  std::vector<size_t> RequestConnections() const;
  bool WaitRequests(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  bool WaitClosedByClient(size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

 private:
  void AcceptLoop();
  void Serve(int fd, size_t index);
  // Sleeps up to ms; false once the server stops.
  bool Pause(int ms);
  bool WaitReadable(int fd);

  int listen_fd_ = -1;
  int stop_fd_ = -1;  // eventfd, readable once stopping
  uint16_t port_ = 0;
  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  std::vector<Reply> default_script_;
  std::map<size_t, std::vector<Reply>> scripts_;
  std::function<Reply(const std::string&)> responder_;
  size_t accepted_ = 0;
  size_t closed_by_client_ = 0;
  std::vector<std::string> requests_;
  std::vector<size_t> request_conns_;
  std::vector<int> conn_fds_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace httppeer
