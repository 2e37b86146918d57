// Link codes: the cloud, not the code, knows the receiver. A resolution gets
// an access token (client-credentials grant), asks the link-code service for
// the code's information and reports the outcome as a status.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kvs::utils {

struct LinkAdditionalInfo {
  std::string hotspotSsid;
  std::string meetingPassword;
  std::string masterPassword;
  std::string intranetIp;
  uint16_t vexaPort = 0;
  std::string deviceName;
  std::string hotspotIp;
  std::string hotspotPassword;
  std::string userId;
  std::string hotspotBssid;
};

// status: 0 resolved, 1 information request failed, 2 no token or unreadable
// reply, 3 unknown code, 4 time limit passed, 5 cancelled.
struct LinkCodeInfo {
  std::string meetingCode;
  std::string pubWispCode;
  std::string priWispCode;
  int status = 0;
  LinkAdditionalInfo additionalInfo;
};

class CodeParser {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  // Waits and the token cache's clock; the defaults are the product's values.
  struct Timing {
    std::function<TimePoint()> token_clock;  // steady clock when empty
    std::chrono::milliseconds http_timeout{20000};
    std::chrono::milliseconds token_retry_window{20000};
    std::chrono::milliseconds token_retry_pause{20};
    std::chrono::milliseconds wake_up{10};
  };

  // Reads the SDK's cloud settings once, here.
  CodeParser();
  explicit CodeParser(Timing timing);
  ~CodeParser();
  CodeParser(const CodeParser&) = delete;
  CodeParser& operator=(const CodeParser&) = delete;

  // Waits at most timeout; status 4 when it passes, 5 on cancel or destruction.
  LinkCodeInfo Parse(const std::string& code, std::chrono::milliseconds timeout);
  // Resolves on a worker and calls back there unless the returned run flag is
  // cleared first. An empty callback starts nothing and returns null.
  std::shared_ptr<std::atomic<bool>> Parse(const std::string& code,
                                           std::function<void(const LinkCodeInfo&)> callback);
  void Cancel();

  // Reply readers; they never throw.
  static LinkCodeInfo ParseLinkCodeInfoFromJson(const std::string& body);
  struct TokenReply {
    bool has_token = false;  // "access_token" was read
    std::string access_token;
    bool has_expiry = false;  // "expires_in" was read as well
    uint64_t expires_in = 0;  // seconds
    std::string error;        // what failed, empty when both were read
  };
  static TokenReply ReadTokenReply(const std::string& body);

  // What a worker uses: settings, HTTP client and token cache. Workers share
  // it with the parser.
  struct Core;

 private:
  // A worker runs detached and tells its end here, after it let go of all
  // it held: waiting for it is what joining was, and a finished worker
  // leaves no thread to join behind.
  struct Worker {
    std::thread::id id;
    std::mutex lock;
    std::condition_variable changed;
    bool ended = false;

    void End();
    bool Ended();
    void WaitForEnd();
  };
  // Waits for the worker unless it still resolves (it is abandoned then) or
  // this is the worker itself (its callback).
  void Release(std::shared_ptr<Worker> worker, const std::shared_ptr<std::atomic<bool>>& flag, bool pause);

  std::shared_ptr<std::atomic<bool>> exiting_;
  std::shared_ptr<Core> core_;
  std::mutex handle_lock_;  // worker_ and running_ are swapped under it
  std::shared_ptr<Worker> worker_;
  std::shared_ptr<std::atomic<bool>> running_;
};

}  // namespace kvs::utils
