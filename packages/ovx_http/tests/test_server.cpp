#include "test_server.h"

#include <dirent.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "testsupport/peer_ssl_context.h"

namespace ovx_http_test {
namespace {

// A self-signed certificate for CN=localhost written to dir/cert.pem and dir/key.pem.
void MakeCertificate(const std::string& dir) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509_sign(cert, key, EVP_sha256());
  FILE* f = std::fopen((dir + "/cert.pem").c_str(), "w");
  PEM_write_X509(f, cert);
  std::fclose(f);
  f = std::fopen((dir + "/key.pem").c_str(), "w");
  PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
  X509_free(cert);
  EVP_PKEY_free(key);
}

std::string ReadComm(const std::string& path) {
  std::ifstream in(path);
  std::string name;
  std::getline(in, name);
  return name;
}

template <typename Match>
int CountMatching(Match match) {
  int count = 0;
  DIR* dir = ::opendir("/proc/self/task");
  if (dir == nullptr) return 0;
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    if (match(ReadComm(std::string("/proc/self/task/") + entry->d_name + "/comm"))) ++count;
  }
  ::closedir(dir);
  return count;
}

}  // namespace

size_t Recorded::HeaderCount(const std::string& name) const {
  size_t count = 0;
  for (const auto& h : headers) {
    if (strcasecmp(h.first.c_str(), name.c_str()) == 0) ++count;
  }
  return count;
}

std::string Recorded::Header(const std::string& name) const {
  for (const auto& h : headers) {
    if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
  }
  return "";
}

TestServer::TestServer(Kind kind) : kind_(kind) {
  if (kind_ == Kind::kTls) {
    char tmpl[] = "/tmp/ovx_http_tls-XXXXXX";
    cert_dir_ = ::mkdtemp(tmpl);
    MakeCertificate(cert_dir_);
    auto tls =
        std::make_unique<httplib::SSLServer>((cert_dir_ + "/cert.pem").c_str(), (cert_dir_ + "/key.pem").c_str());
    // What the server accepts is the tests' choice, not the machine's policy.
    const std::string pinned = tls->is_valid() ? testsupport::PinPeerTls(tls->ssl_context()) : std::string();
    if (!pinned.empty()) throw std::runtime_error("test server: " + pinned);
    server_ = std::move(tls);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  Install();
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("test server cannot bind");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() before the accept loop runs would be lost and the loop never end;
  // one answered request also means the server's worker threads all exist.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::unique_ptr<httplib::Client> probe;
  if (kind_ == Kind::kTls) {
    probe = std::make_unique<httplib::Client>("https://127.0.0.1:" + std::to_string(port_));
    probe->enable_server_certificate_verification(false);
  } else {
    probe = std::make_unique<httplib::Client>("127.0.0.1", port_);
  }
  for (int i = 0; i < 100 && !probe->Get("/ready"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void TestServer::Stop() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
  }
  stop_cv_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

TestServer::~TestServer() {
  Stop();
  if (!cert_dir_.empty()) {
    std::remove((cert_dir_ + "/cert.pem").c_str());
    std::remove((cert_dir_ + "/key.pem").c_str());
    ::rmdir(cert_dir_.c_str());
  }
}

std::string TestServer::Url(const std::string& path) const { return UrlFor("127.0.0.1", path); }

std::string TestServer::UrlFor(const std::string& host, const std::string& path) const {
  return std::string(kind_ == Kind::kTls ? "https://" : "http://") + host + ":" + std::to_string(port_) + path;
}

std::vector<Recorded> TestServer::Requests() const {
  std::lock_guard<std::mutex> guard(lock_);
  return requests_;
}

Recorded TestServer::Last() const {
  std::lock_guard<std::mutex> guard(lock_);
  return requests_.empty() ? Recorded{} : requests_.back();
}

bool TestServer::Sleep(int ms) {
  std::unique_lock<std::mutex> lock(lock_);
  return !stop_cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void TestServer::Install() {
  server_->Get("/ready", [](const httplib::Request&, httplib::Response& res) { res.set_content("ready", "text/plain"); });
  // Every route records its request (with the body, which is read only after
  // the pre-routing stage) before it answers.
  struct Recording {
    TestServer* self;
    httplib::Server* server;
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    Handler Wrap(Handler handler) {
      TestServer* owner = self;
      return [owner, handler](const httplib::Request& req, httplib::Response& res) {
        Recorded r;
        r.method = req.method;
        r.path = req.path;
        for (const auto& h : req.headers) r.headers.emplace(h.first, h.second);
        r.body = req.body;
        {
          std::lock_guard<std::mutex> guard(owner->lock_);
          owner->requests_.push_back(std::move(r));
        }
        handler(req, res);
      };
    }
    void Get(const std::string& p, Handler h) { server->Get(p, Wrap(std::move(h))); }
    void Post(const std::string& p, Handler h) { server->Post(p, Wrap(std::move(h))); }
    void Put(const std::string& p, Handler h) { server->Put(p, Wrap(std::move(h))); }
    void Delete(const std::string& p, Handler h) { server->Delete(p, Wrap(std::move(h))); }
  } s{this, server_.get()};
  auto echo = [](const httplib::Request& req, httplib::Response& res) {
    res.set_header("X-Method", req.method);
    res.set_content(req.body, "application/octet-stream");
  };
  s.Get("/echo.*", echo);
  s.Post("/echo.*", echo);
  s.Put("/echo.*", echo);
  s.Delete("/echo.*", echo);
  s.Get("/notfound", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("no such thing", "text/plain");
  });
  s.Get("/cookies", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Set-Cookie", "a=1");
    res.set_header("Set-Cookie", "b=2");
    res.set_content("ok", "text/plain");
  });
  s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.matches[1]);
    res.set_content("status body", "text/plain");
  });
  s.Get(R"(/delay/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
    Sleep(std::stoi(req.matches[1]));
    res.set_content("done", "text/plain");
  });
  s.Get("/nul", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string("a\0b\0\0c", 6), "application/octet-stream");
  });
  s.Get("/1k", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(1024, 'x'), "application/octet-stream");
  });
  // 10 bytes, then a pause of the given ms, then the other 10.
  s.Get(R"(/stall/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
    const int pause = std::stoi(req.matches[1]);
    res.set_content_provider(20, "text/plain",
                             [this, pause](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset == 0) return sink.write("0123456789", 10);
                               if (!Sleep(pause)) return false;
                               return sink.write("abcdefghij", 10);
                             });
  });
  // Announces 100 bytes, sends 10 and closes the connection.
  s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(100, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset == 0) return sink.write("0123456789", 10);
      return false;
    });
  });
}

int CountThreads(const std::string& name) {
  return CountMatching([&](const std::string& comm) { return comm == name; });
}

int CountThreadsWithPrefix(const std::string& prefix) {
  return CountMatching([&](const std::string& comm) { return comm.rfind(prefix, 0) == 0; });
}

int CountAllThreads() {
  return CountMatching([](const std::string&) { return true; });
}

bool WaitForNamedThreads(const std::string& prefix, int count, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (CountThreadsWithPrefix(prefix) < count) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool WaitForThreadCount(int count, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (CountAllThreads() > count) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace ovx_http_test
