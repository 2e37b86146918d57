#include "httppeer/scripted_http_server.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <string.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace httppeer {

Reply Reply::Send(const std::string& bytes) {
  Reply r;
  r.pieces = {bytes};
  return r;
}

Reply Reply::SendAndClose(const std::string& bytes) {
  Reply r = Send(bytes);
  r.close = true;
  return r;
}

Reply Reply::Pieces(const std::vector<std::string>& pieces, int pause_ms) {
  Reply r;
  r.pieces = pieces;
  r.pause_ms = pause_ms;
  return r;
}

Reply Reply::Silent() {
  Reply r;
  r.silent = true;
  return r;
}

Reply Reply::CloseMidBody(const std::string& bytes, size_t keep) { return SendAndClose(bytes.substr(0, keep)); }

Reply Reply::CloseOnHeaders() {
  Reply r;
  r.close = true;
  r.before_body = true;
  return r;
}

std::string Response(int status, const std::string& body, const std::string& headers) {
  return "HTTP/1.1 " + std::to_string(status) + " X\r\n" + headers + "Content-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

ScriptedHttpServer::ScriptedHttpServer() {
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  stop_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (listen_fd_ < 0 || stop_fd_ < 0) throw std::runtime_error("scripted http server: socket");
  const int one = 1;
  setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(sa);
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0 || listen(listen_fd_, 64) != 0 ||
      getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
    throw std::runtime_error("scripted http server: listen");
  port_ = ntohs(sa.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
  uint64_t one = 1;
  (void)!write(stop_fd_, &one, sizeof(one));
  if (acceptor_.joinable()) acceptor_.join();
  {
    std::lock_guard<std::mutex> lock(mu_);
    for (int fd : conn_fds_) {
      if (fd >= 0) shutdown(fd, SHUT_RDWR);
    }
  }
  for (auto& t : threads_) t.join();
  for (int fd : conn_fds_) {
    if (fd >= 0) close(fd);
  }
  close(listen_fd_);
  close(stop_fd_);
}

std::string ScriptedHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void ScriptedHttpServer::Script(const std::vector<Reply>& replies) {
  std::lock_guard<std::mutex> lock(mu_);
  default_script_ = replies;
}

void ScriptedHttpServer::ScriptConnection(size_t index, const std::vector<Reply>& replies) {
  std::lock_guard<std::mutex> lock(mu_);
  scripts_[index] = replies;
}

void ScriptedHttpServer::Respond(std::function<Reply(const std::string& request)> responder) {
  std::lock_guard<std::mutex> lock(mu_);
  responder_ = std::move(responder);
}

size_t ScriptedHttpServer::Accepted() const {
  std::lock_guard<std::mutex> lock(mu_);
  return accepted_;
}

size_t ScriptedHttpServer::ClosedByClient() const {
  std::lock_guard<std::mutex> lock(mu_);
  return closed_by_client_;
}

std::vector<std::string> ScriptedHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(mu_);
  return requests_;
}

std::vector<size_t> ScriptedHttpServer::RequestConnections() const {
  std::lock_guard<std::mutex> lock(mu_);
  return request_conns_;
}

bool ScriptedHttpServer::WaitRequests(size_t n, std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(mu_);
  return cv_.wait_for(lock, limit, [&] { return requests_.size() >= n; });
}

bool ScriptedHttpServer::WaitClosedByClient(size_t n, std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(mu_);
  return cv_.wait_for(lock, limit, [&] { return closed_by_client_ >= n; });
}

void ScriptedHttpServer::AcceptLoop() {
  for (;;) {
    pollfd p[2] = {{listen_fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
    if (poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (p[1].revents) return;
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mu_);
    const size_t index = accepted_++;
    conn_fds_.push_back(fd);
    threads_.emplace_back([this, fd, index] { Serve(fd, index); });
    cv_.notify_all();
  }
}

bool ScriptedHttpServer::Pause(int ms) {
  pollfd p = {stop_fd_, POLLIN, 0};
  return poll(&p, 1, ms) == 0;
}

bool ScriptedHttpServer::WaitReadable(int fd) {
  for (;;) {
    pollfd p[2] = {{fd, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
    if (poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (p[1].revents) return false;
    return true;
  }
}

namespace {

// Declared body length of a request head, 0 when none.
size_t ContentLength(const std::string& head) {
  size_t pos = 0;
  while ((pos = head.find("\r\n", pos)) != std::string::npos) {
    pos += 2;
    if (strncasecmp(head.c_str() + pos, "Content-Length:", 15) == 0)
      return static_cast<size_t>(strtoull(head.c_str() + pos + 15, nullptr, 10));
  }
  return 0;
}

bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void ScriptedHttpServer::Serve(int fd, size_t index) {
  std::vector<Reply> script;
  {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = scripts_.find(index);
    script = it != scripts_.end() ? it->second : default_script_;
  }
  std::string buf;
  size_t next = 0;
  auto peer_closed = [&] {
    std::lock_guard<std::mutex> lock(mu_);
    ++closed_by_client_;
    cv_.notify_all();
  };
  for (;;) {
    // One request: the head up to the empty line, then its body.
    size_t head_end;
    bool early = next < script.size() && script[next].before_body;
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (responder_) early = false;
    }
    size_t need = 0;
    for (;;) {
      head_end = buf.find("\r\n\r\n");
      if (head_end != std::string::npos) {
        need = head_end + 4 + (early ? 0 : ContentLength(buf.substr(0, head_end + 2)));
        if (buf.size() >= need) break;
      }
      if (!WaitReadable(fd)) {
        shutdown(fd, SHUT_RDWR);
        return;
      }
      char chunk[16384];
      const ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        peer_closed();
        return;
      }
      buf.append(chunk, static_cast<size_t>(n));
    }
    const std::string request = buf.substr(0, need);
    std::function<Reply(const std::string&)> responder;
    {
      std::lock_guard<std::mutex> lock(mu_);
      requests_.push_back(request);
      request_conns_.push_back(index);
      responder = responder_;
      cv_.notify_all();
    }
    buf.erase(0, need);
    if (!responder && next >= script.size()) {
      // Nothing left to say on this connection.
      shutdown(fd, SHUT_RDWR);
      return;
    }
    const Reply reply = responder ? responder(request) : script[next++];
    if (reply.silent) {
      // Wait for the client to go or the server to stop.
      while (WaitReadable(fd)) {
        char chunk[4096];
        const ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
        if (n == 0 || (n < 0 && errno != EINTR)) {
          peer_closed();
          return;
        }
      }
      return;
    }
    for (size_t i = 0; i < reply.pieces.size(); ++i) {
      if (i > 0 && reply.pause_ms > 0 && !Pause(reply.pause_ms)) return;
      if (!SendAll(fd, reply.pieces[i])) break;
    }
    if (reply.close) {
      if (reply.before_body) {
        // A reset: the client may still be sending the body.
        std::lock_guard<std::mutex> lock(mu_);
        struct linger lg = {1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &lg, sizeof(lg));
        for (int& open_fd : conn_fds_) {
          if (open_fd == fd) open_fd = -1;
        }
        close(fd);
        return;
      }
      shutdown(fd, SHUT_WR);
      // Drain until the client goes, so the close stays a plain FIN.
      while (WaitReadable(fd)) {
        char chunk[4096];
        const ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
        if (n == 0 || (n < 0 && errno != EINTR)) break;
      }
      return;
    }
  }
}

}  // namespace httppeer
