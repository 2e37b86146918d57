#include "cloud_peer/test_cloud.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "testsupport/peer_ssl_context.h"

namespace cloud_peer {
namespace {

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext == nullptr) throw std::runtime_error("test cloud: bad certificate extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

X509* NewCertificate(EVP_PKEY* key, const char* common_name, long serial) {
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24);
  X509_set_pubkey(cert, key);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  return cert;
}

void WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) throw std::runtime_error("test cloud: cannot write " + path);
  const int ok = cert != nullptr ? PEM_write_X509(f, cert) : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
  if (ok != 1) throw std::runtime_error("test cloud: cannot write " + path);
}

// dir/ca.pem: a fixture CA; dir/cert.pem and dir/key.pem: a server
// certificate for IP 127.0.0.1 that it signed.
void MakeCertificates(const std::string& dir) {
  EVP_PKEY* ca_key = EVP_EC_gen("P-256");
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* ca = NewCertificate(ca_key, "Test Cloud CA", 1);
  X509_set_issuer_name(ca, X509_get_subject_name(ca));
  AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
  AddExtension(ca, ca, NID_subject_key_identifier, "hash");
  X509_sign(ca, ca_key, EVP_sha256());

  X509* cert = NewCertificate(key, "127.0.0.1", 2);
  X509_set_issuer_name(cert, X509_get_subject_name(ca));
  AddExtension(cert, ca, NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(cert, ca, NID_key_usage, "critical,digitalSignature");
  AddExtension(cert, ca, NID_ext_key_usage, "serverAuth");
  AddExtension(cert, ca, NID_subject_alt_name, "IP:127.0.0.1");
  AddExtension(cert, ca, NID_authority_key_identifier, "keyid");
  X509_sign(cert, ca_key, EVP_sha256());

  WritePem(dir + "/ca.pem", ca, nullptr);
  WritePem(dir + "/cert.pem", cert, nullptr);
  WritePem(dir + "/key.pem", nullptr, key);
  X509_free(cert);
  X509_free(ca);
  EVP_PKEY_free(key);
  EVP_PKEY_free(ca_key);
}

// Bound but not listening: the port is ours and connects to it are refused.
int ReservePort(uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("test cloud: no socket");
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof(yes));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("test cloud: cannot reserve a port");
  }
  port = ntohs(addr.sin_port);
  return fd;
}

// httplib hides the connection's socket; it is found by its two ports.
void CloseConnection(uint16_t local_port, int remote_port) {
  DIR* dir = ::opendir("/proc/self/fd");
  if (dir == nullptr) return;
  while (dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const int fd = std::atoi(entry->d_name);
    sockaddr_in local{};
    sockaddr_in peer{};
    socklen_t local_length = sizeof(local);
    socklen_t peer_length = sizeof(peer);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_length) != 0 || local.sin_family != AF_INET) {
      continue;
    }
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_length) != 0) continue;
    if (ntohs(local.sin_port) == local_port && ntohs(peer.sin_port) == remote_port) {
      ::shutdown(fd, SHUT_RDWR);
      break;
    }
  }
  ::closedir(dir);
}

std::string Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0x0f]);
  }
  return out;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string CloudRequest::Header(const std::string& name) const {
  for (const auto& h : headers) {
    if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
  }
  return "";
}

size_t CloudRequest::ParamCount(const std::string& name) const { return params.count(name); }

std::string CloudRequest::Param(const std::string& name) const {
  const auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

TestCloud::TestCloud(CloudOptions options) : options_(options) {
  // A client that gives up mid-reply must not end the test process.
  ::signal(SIGPIPE, SIG_IGN);
  if (options_.https) {
    char tmpl[] = "/tmp/test_cloud-XXXXXX";
    if (::mkdtemp(tmpl) == nullptr) throw std::runtime_error("test cloud: no temporary directory");
    cert_dir_ = tmpl;
    MakeCertificates(cert_dir_);
    auto tls =
        std::make_unique<httplib::SSLServer>((cert_dir_ + "/cert.pem").c_str(), (cert_dir_ + "/key.pem").c_str());
    // What the cloud accepts is the tests' choice, not the machine's policy.
    const std::string pinned = tls->is_valid() ? testsupport::PinPeerTls(tls->ssl_context()) : std::string();
    if (!pinned.empty()) throw std::runtime_error("test cloud: " + pinned);
    server_ = std::move(tls);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  if (!server_->is_valid()) throw std::runtime_error("test cloud: server not valid");
  Install();
  reserve_fd_ = ReservePort(port_);
  if (!options_.defer_listen && options_.listen_delay.count() > 0) {
    listen_at_set_ = true;
    listen_at_ = std::chrono::steady_clock::now() + options_.listen_delay;
  }
  if (!options_.defer_listen && options_.listen_delay.count() <= 0) {
    if (!server_->bind_to_port("127.0.0.1", port_)) throw std::runtime_error("test cloud: cannot bind");
    ::close(reserve_fd_);
    reserve_fd_ = -1;
  }
  thread_ = std::thread([this] { Serve(); });
}

TestCloud::~TestCloud() {
  Stop();
  if (!cert_dir_.empty()) {
    for (const char* name : {"/ca.pem", "/cert.pem", "/key.pem"}) std::remove((cert_dir_ + name).c_str());
    ::rmdir(cert_dir_.c_str());
  }
}

void TestCloud::Serve() {
  if (reserve_fd_ >= 0) {
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
      if (stopping_) {
        listen_returned_ = true;
        return;
      }
      if (!listen_at_set_) {
        changed_.wait(lock);
      } else if (std::chrono::steady_clock::now() < listen_at_) {
        changed_.wait_until(lock, listen_at_);
      } else {
        break;
      }
    }
    lock.unlock();
    const bool bound = server_->bind_to_port("127.0.0.1", port_);
    ::close(reserve_fd_);
    reserve_fd_ = -1;
    if (!bound) {
      std::lock_guard<std::mutex> guard(lock_);
      listen_returned_ = true;
      return;
    }
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (stopping_) {
      listen_returned_ = true;
      return;
    }
    listen_started_ = true;
  }
  server_->listen_after_bind();
  std::lock_guard<std::mutex> guard(lock_);
  listen_returned_ = true;
}

void TestCloud::Stop() {
  bool started = false;
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
    started = listen_started_;
  }
  changed_.notify_all();
  if (started) {
    // stop() before the accept loop runs would be lost.
    for (;;) {
      {
        std::lock_guard<std::mutex> guard(lock_);
        if (listen_returned_) break;
      }
      if (server_->is_running()) {
        server_->stop();
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  if (thread_.joinable()) thread_.join();
  if (reserve_fd_ >= 0) {
    ::close(reserve_fd_);
    reserve_fd_ = -1;
  }
}

std::string TestCloud::BaseUrl() const {
  return std::string(options_.https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

void TestCloud::ListenAfter(std::chrono::milliseconds delay) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    listen_at_set_ = true;
    listen_at_ = std::chrono::steady_clock::now() + delay;
  }
  changed_.notify_all();
}

std::string TestCloud::CaFile() const { return cert_dir_.empty() ? std::string() : cert_dir_ + "/ca.pem"; }

void TestCloud::SetReply(const std::string& method, const std::string& path, int status, std::string body,
                         std::string content_type) {
  std::lock_guard<std::mutex> guard(lock_);
  Route& route = routes_[Key(method, path)];
  route.status = status;
  route.body = std::move(body);
  route.content_type = std::move(content_type);
  route.reply_set = true;
}

void TestCloud::SetLocation(const std::string& method, const std::string& path, std::string location) {
  std::lock_guard<std::mutex> guard(lock_);
  routes_[Key(method, path)].location = std::move(location);
}

void TestCloud::SetBugReportApp(const std::string& app_id, const std::string& secret) {
  std::lock_guard<std::mutex> guard(lock_);
  bug_app_id_ = app_id;
  bug_secret_ = secret;
}

void TestCloud::SetMode(const std::string& method, const std::string& path, Mode mode) {
  std::lock_guard<std::mutex> guard(lock_);
  routes_[Key(method, path)].mode = mode;
}

void TestCloud::SetScript(const std::string& method, const std::string& path, std::vector<Step> steps) {
  std::lock_guard<std::mutex> guard(lock_);
  Route& route = routes_[Key(method, path)];
  route.script.assign(steps.begin(), steps.end());
}

void TestCloud::SetResponder(const std::string& method, const std::string& path, Responder responder) {
  std::lock_guard<std::mutex> guard(lock_);
  routes_[Key(method, path)].responder = responder ? std::make_shared<const Responder>(std::move(responder)) : nullptr;
}

void TestCloud::Release(const std::string& method, const std::string& path) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    Route& route = routes_[Key(method, path)];
    route.mode = Mode::kReply;
    ++route.release_generation;
  }
  changed_.notify_all();
}

size_t TestCloud::Count(const std::string& method, const std::string& path) const {
  return Requests(method, path).size();
}

size_t TestCloud::Held(const std::string& method, const std::string& path) const {
  std::lock_guard<std::mutex> guard(lock_);
  const auto it = routes_.find(Key(method, path));
  return it == routes_.end() ? 0 : it->second.held;
}

bool TestCloud::WaitForCount(const std::string& method, const std::string& path, size_t count,
                             std::chrono::milliseconds limit) const {
  std::unique_lock<std::mutex> lock(lock_);
  return changed_.wait_for(lock, limit, [&] {
    size_t n = 0;
    for (const auto& r : requests_) n += r.method == method && r.path == path ? 1 : 0;
    return n >= count;
  });
}

std::vector<CloudRequest> TestCloud::Requests() const {
  std::lock_guard<std::mutex> guard(lock_);
  return requests_;
}

std::vector<CloudRequest> TestCloud::Requests(const std::string& method, const std::string& path) const {
  std::vector<CloudRequest> out;
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& r : requests_) {
    if (r.method == method && r.path == path) out.push_back(r);
  }
  return out;
}

void TestCloud::SetFile(const std::string& path, std::string content, FileOptions options) {
  std::lock_guard<std::mutex> guard(lock_);
  Route& route = routes_[Key("GET", path)];
  route.file = std::make_shared<const std::string>(std::move(content));
  route.file_options = options;
}

void TestCloud::ReleaseFile(const std::string& path) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    Route& route = routes_[Key("GET", path)];
    route.file_options.stall_after = -1;
    ++route.release_generation;
  }
  changed_.notify_all();
}

std::vector<std::string> TestCloud::Ranges(const std::string& path) const {
  std::vector<std::string> out;
  for (const auto& r : Requests("GET", path)) out.push_back(r.Header("Range"));
  return out;
}

size_t TestCloud::BodiesEnded(const std::string& path) const {
  std::lock_guard<std::mutex> guard(lock_);
  const auto it = routes_.find(Key("GET", path));
  return it == routes_.end() ? 0 : it->second.bodies_ended;
}

// Called with lock_ held.
void TestCloud::ServeFile(const std::string& key, Route& route, const std::string& range, httplib::Response& res) {
  const std::shared_ptr<const std::string> content = route.file;
  const FileOptions options = route.file_options;
  const size_t size = content->size();
  size_t first = 0;
  size_t last = size == 0 ? 0 : size - 1;
  res.status = 200;
  if (!range.empty() && !options.ignore_range) {
    unsigned long long a = 0;
    unsigned long long b = 0;
    const int n = std::sscanf(range.c_str(), "bytes=%llu-%llu", &a, &b);
    if (n >= 1) {
      if (a >= size) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(size));
        return;
      }
      first = static_cast<size_t>(a);
      if (n == 2 && b < last) last = static_cast<size_t>(b);
      res.status = 206;
      res.set_header("Content-Range",
                     "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size));
    }
  }
  const size_t length = size == 0 ? 0 : last - first + 1;
  const uint64_t generation = route.release_generation;
  const int64_t stall = options.stall_after;
  auto provider = [this, key, content, first, stall, generation](size_t offset, size_t remaining,
                                                                 httplib::DataSink& sink) {
    size_t limit = offset + remaining;
    if (stall >= 0) {
      std::unique_lock<std::mutex> lock(lock_);
      Route& r = routes_[key];
      if (r.release_generation == generation) {
        if (offset >= static_cast<size_t>(stall)) {
          ++r.held;
          changed_.notify_all();
          changed_.wait(lock, [&] { return stopping_ || r.release_generation != generation; });
          --r.held;
          if (stopping_) return false;
        } else {
          limit = std::min(limit, static_cast<size_t>(stall));
        }
      }
    }
    const size_t chunk = std::min<size_t>(limit - offset, 64 * 1024);
    return sink.write(content->data() + first + offset, chunk);
  };
  auto ended = [this, key](bool) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      ++routes_[key].bodies_ended;
    }
    changed_.notify_all();
  };
  if (length == 0) {
    res.set_content("", "application/octet-stream");
    ++route.bodies_ended;
    return;
  }
  res.set_content_provider(length, "application/octet-stream", provider, ended);
}

void TestCloud::Install() {
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    CloudRequest record;
    record.method = req.method;
    record.path = req.path;
    const size_t question = req.target.find('?');
    if (question != std::string::npos) record.query = req.target.substr(question + 1);
    for (const auto& p : req.params) record.params.emplace(p.first, p.second);
    for (const auto& h : req.headers) record.headers.emplace(h.first, h.second);
    record.target = req.target;
    record.body = req.body;
    for (const auto& f : req.files) record.files[f.first] = CloudFile{f.second.filename, f.second.content_type, f.second.content};
    const std::string key = Key(req.method, req.path);

    std::unique_lock<std::mutex> lock(lock_);
    requests_.push_back(record);
    Route& route = routes_[key];
    changed_.notify_all();
    if (route.file && req.method == "GET") {
      // Ranges are answered here, not by the server library.
      const_cast<httplib::Request&>(req).ranges.clear();
      ServeFile(key, route, req.get_header_value("Range"), res);
      return;
    }
    // A step that closes ends the connection unanswered; any other answers.
    const auto answer = [&](const Step& step) {
      if (step.mode == Mode::kClose) {
        if (lock.owns_lock()) lock.unlock();
        CloseConnection(port_, req.remote_port);
        res.status = 500;
        return;
      }
      res.status = step.status;
      res.set_content(step.body, "application/json");
    };
    if (!route.script.empty()) {
      const Step step = route.script.front();
      route.script.pop_front();
      if (step.mode == Mode::kStall) {
        const uint64_t generation = route.release_generation;
        ++route.held;
        changed_.notify_all();
        changed_.wait(lock, [&] { return stopping_ || route.release_generation != generation; });
        --route.held;
        if (stopping_) {
          res.status = 503;
          return;
        }
      }
      answer(step);
      return;
    }
    if (route.responder) {
      const std::shared_ptr<const Responder> responder = route.responder;
      lock.unlock();
      answer((*responder)(record));
      return;
    }
    if (route.mode == Mode::kStall) {
      const uint64_t generation = route.release_generation;
      ++route.held;
      changed_.notify_all();
      changed_.wait(lock, [&] { return stopping_ || route.release_generation != generation; });
      --route.held;
      if (stopping_) {
        res.status = 503;
        return;
      }
    }
    if (route.mode == Mode::kClose) {
      lock.unlock();
      CloseConnection(port_, req.remote_port);
      res.status = 500;
      return;
    }
    if (!bug_app_id_.empty() && req.method == "POST") {
      const bool is_record = EndsWith(req.path, "/" + bug_app_id_ + "/bug");
      const bool is_file = req.path.find("/" + bug_app_id_ + "/log/") != std::string::npos;
      if (is_record || is_file) {
        const std::string time = req.get_header_value("x-auth-time");
        if (req.get_header_value("x-auth-app") != bug_app_id_ ||
            req.get_header_value("x-auth-sign") != Md5Hex("&time=" + time + "&appSecret=" + bug_secret_)) {
          res.status = 401;
          res.set_content("{\"error\":\"unauthorized\"}", "application/json");
          return;
        }
        if (is_record) ++bug_records_;
        if (!route.reply_set) {
          res.status = 200;
          if (is_record) res.set_content("{\"id\":\"r" + std::to_string(bug_records_) + "\"}", "application/json");
          return;
        }
      }
    }
    if (req.method == "POST" && !route.reply_set) {
      if (req.path == kStrategyPath) {
        res.status = 200;
        const bool sabrel = req.body.find("\"functype\":\"sabrel\"") != std::string::npos;
        res.set_content("{\"data\":\"" + (sabrel ? BugReportUrl() : TrackingUploadUrl()) + "\"}",
                        "application/json");
        return;
      }
      if (req.path == kTrackingUploadPath) {
        res.status = 200;
        res.set_content("{}", "application/json");
        return;
      }
    }
    res.status = route.status;
    if (!route.location.empty()) res.set_header("Location", route.location);
    res.set_content(route.body, route.content_type.c_str());
  };
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  server_->Put(".*", handler);
  server_->Patch(".*", handler);
  server_->Delete(".*", handler);
}

}  // namespace cloud_peer
