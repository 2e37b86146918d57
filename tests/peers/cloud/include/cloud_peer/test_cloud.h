// The test cloud: an in-process HTTP(S) server on 127.0.0.1 (ephemeral port,
// own thread). Each route (method and path) answers with a set reply or
// plays a failure mode; every request is recorded. Routes without a reply
// answer 404. Held requests end when released or when the cloud stops.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Response;
}

namespace cloud_peer {

struct CloudFile {
  std::string filename;
  std::string content_type;
  std::string content;
};

struct CloudRequest {
  std::string method;
  std::string target;  // raw request target as sent
  std::string path;   // decoded, without the query
  std::string query;  // raw text after "?", as sent
  std::multimap<std::string, std::string> params;   // decoded query parameters
  std::multimap<std::string, std::string> headers;  // names as sent
  std::string body;  // empty for multipart bodies, whose parts are in files
  std::map<std::string, CloudFile> files;  // multipart parts by name

  // First value of the header (name case-insensitive); empty when absent.
  std::string Header(const std::string& name) const;
  size_t ParamCount(const std::string& name) const;
  std::string Param(const std::string& name) const;
};

struct CloudOptions {
  bool https = false;
  // The port is reserved at once but listens only after this delay, so
  // connects before it are refused.
  std::chrono::milliseconds listen_delay{0};
  // The reserved port refuses connects until ListenAfter() is called.
  bool defer_listen = false;
};

// A file route's behaviour (TestCloud::SetFile).
struct FileRouteOptions {
  bool ignore_range = false;  // answer 200 with the whole content anyway
  int64_t stall_after = -1;   // hold each body after this many of its bytes
};

class TestCloud {
 public:
  enum class Mode {
    kReply,  // answer with the route's reply
    kStall,  // hold the request until Release or Stop, then answer
    kClose,  // close the connection without a reply
  };

  explicit TestCloud(CloudOptions options = {});  // throws std::runtime_error
  ~TestCloud();
  TestCloud(const TestCloud&) = delete;
  TestCloud& operator=(const TestCloud&) = delete;

  // Ends held requests and stops serving; also done by the destructor.
  void Stop();

  uint16_t Port() const { return port_; }
  // "http://127.0.0.1:<port>" (https for the HTTPS variant).
  std::string BaseUrl() const;
  // HTTPS variant: PEM of the fixture CA that signed the server certificate.
  std::string CaFile() const;
  // With defer_listen: starts listening once the delay from now has passed.
  void ListenAfter(std::chrono::milliseconds delay);

  void SetReply(const std::string& method, const std::string& path, int status, std::string body,
                std::string content_type = "application/json");
  void SetMode(const std::string& method, const std::string& path, Mode mode);
  // Answers of the route carry this "Location" header (empty: none).
  void SetLocation(const std::string& method, const std::string& path, std::string location);
  // One scripted answer: kReply answers status with the body; kStall holds
  // the request until Release or Stop, then answers the same; kClose closes.
  struct Step {
    Mode mode = Mode::kReply;
    int status = 200;
    std::string body = "{}";
  };
  // The next requests of the route follow the steps in order (one each);
  // after the last step the route answers as before.
  void SetScript(const std::string& method, const std::string& path, std::vector<Step> steps);
  // Lets held requests of the route go on with its reply; later requests are
  // answered at once.
  void Release(const std::string& method, const std::string& path);
  // The route answers what the function gives for each request (after the
  // route's script, in place of its reply; kStall counts as kReply). It runs
  // on a server thread, outside the cloud's lock; null removes it.
  using Responder = std::function<Step(const CloudRequest&)>;
  void SetResponder(const std::string& method, const std::string& path, Responder responder);

  // Bug-report service: POST requests to ".../<app_id>/bug" and
  // ".../<app_id>/log/..." must carry "x-auth-app" = app_id and "x-auth-sign" =
  // MD5 of "&time=<x-auth-time>&appSecret=<secret>" (401 otherwise). Without a
  // set reply they answer 200 {"id":"r<n>"} (n-th record) and 200.
  void SetBugReportApp(const std::string& app_id, const std::string& secret);

  // Analytics: without a set reply, POST kStrategyPath answers 200
  // {"data":"<TrackingUploadUrl()>"} and POST kTrackingUploadPath answers
  // 200 {}; both record their requests and follow their set replies and modes.
  static constexpr char kStrategyPath[] = "/buz/strategy/ip";
  static constexpr char kTrackingUploadPath[] = "/tracking/upload";
  std::string TrackingUploadUrl() const { return BaseUrl() + kTrackingUploadPath; }
  // A strategy request whose "functype" is "sabrel" gets, without a set
  // reply, {"data":"<BugReportUrl()>"}: the bug-report routes of this cloud.
  static constexpr char kBugReportPath[] = "/bugly/api/v3";
  std::string BugReportUrl() const { return BaseUrl() + kBugReportPath; }

  // File route: GET path answers the content with its length. "Range:
  // bytes=N-" (or "bytes=N-M") gets 206 with "Content-Range: bytes
  // N-<last>/<size>" and that part; 416 when N is past the end.
  using FileOptions = FileRouteOptions;
  void SetFile(const std::string& path, std::string content, FileOptions options = {});
  // Held bodies of the route send the rest; later ones do not stall. Held
  // bodies are counted by Held("GET", path).
  void ReleaseFile(const std::string& path);
  // The "Range" header of each GET of the route in order ("" when none).
  std::vector<std::string> Ranges(const std::string& path) const;
  // Bodies of the route that ended, sent whole or cut off.
  size_t BodiesEnded(const std::string& path) const;

  size_t Count(const std::string& method, const std::string& path) const;
  // Held requests of the route right now.
  size_t Held(const std::string& method, const std::string& path) const;
  bool WaitForCount(const std::string& method, const std::string& path, size_t count,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  std::vector<CloudRequest> Requests() const;
  std::vector<CloudRequest> Requests(const std::string& method, const std::string& path) const;

 private:
  struct Route {
    int status = 404;
    std::string body;
    std::string content_type = "text/plain";
    std::string location;
    bool reply_set = false;
    Mode mode = Mode::kReply;
    uint64_t release_generation = 0;
    size_t held = 0;
    std::deque<Step> script;
    std::shared_ptr<const Responder> responder;
    std::shared_ptr<const std::string> file;
    FileOptions file_options;
    size_t bodies_ended = 0;
  };
  void ServeFile(const std::string& key, Route& route, const std::string& range, httplib::Response& res);
  static std::string Key(const std::string& method, const std::string& path) { return method + " " + path; }
  void Install();
  void Serve();

  CloudOptions options_;
  std::string cert_dir_;
  std::unique_ptr<httplib::Server> server_;
  uint16_t port_ = 0;
  int reserve_fd_ = -1;
  std::thread thread_;
  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  bool listen_started_ = false;
  bool listen_at_set_ = false;
  std::chrono::steady_clock::time_point listen_at_;
  bool listen_returned_ = false;
  std::map<std::string, Route> routes_;
  std::vector<CloudRequest> requests_;
  std::string bug_app_id_;
  std::string bug_secret_;
  size_t bug_records_ = 0;
};

}  // namespace cloud_peer
