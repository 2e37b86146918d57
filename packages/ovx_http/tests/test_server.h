// In-process HTTP(S) server on 127.0.0.1 for the client tests. It records
// every request and answers a few fixed routes; its waits end at once when
// the server stops.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace ovx_http_test {

struct Recorded {
  std::string method;
  std::string path;
  std::multimap<std::string, std::string> headers;  // names as sent
  std::string body;

  size_t HeaderCount(const std::string& name) const;
  std::string Header(const std::string& name) const;
};

class TestServer {
 public:
  enum class Kind { kPlain, kTls };
  explicit TestServer(Kind kind = Kind::kPlain);
  ~TestServer();
  // Ends waiting handlers and stops serving; also done by the destructor.
  void Stop();

  int Port() const { return port_; }
  // "http://127.0.0.1:<port><path>" (https for the TLS server).
  std::string Url(const std::string& path) const;
  std::string UrlFor(const std::string& host, const std::string& path) const;
  std::vector<Recorded> Requests() const;
  Recorded Last() const;
  // The TLS server's self-signed certificate (PEM), usable as a CA file.
  std::string CertFile() const { return cert_dir_.empty() ? std::string() : cert_dir_ + "/cert.pem"; }

 private:
  void Install();
  // False when the server stopped before the time was up.
  bool Sleep(int ms);

  Kind kind_;
  std::string cert_dir_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex lock_;
  std::condition_variable stop_cv_;
  bool stopping_ = false;
  std::vector<Recorded> requests_;
};

// Thread names of this process with the given name, read from /proc.
int CountThreads(const std::string& name);
// Thread names starting with the prefix.
int CountThreadsWithPrefix(const std::string& prefix);
// Waits until at least count threads carry a name starting with prefix.
bool WaitForNamedThreads(const std::string& prefix, int count, int timeout_ms = 3000);
// All threads of this process.
int CountAllThreads();
// Waits up to timeout_ms for the thread count to drop to at most count.
bool WaitForThreadCount(int count, int timeout_ms = 3000);

}  // namespace ovx_http_test
