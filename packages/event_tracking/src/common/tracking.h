// Memory cache, cache files and uploads of analytics events.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/running_status.h"
#include "event_tracking/event.h"
#include "kvlog/log.h"

namespace tracking {

class DnsQuery;
class HttpClient;
struct EndPoint;

struct TrackingOptions {
  // Pause before a failed host look-up is asked again, in steps.
  std::chrono::milliseconds dns_retry_pause{5000};
  std::chrono::milliseconds dns_retry_step{20};
  // Period of the throttled log lines.
  std::chrono::milliseconds throttle_period{20000};
};

class Tracking : public RunningStatus, public kvlog::Throttler<5> {
 public:
  static constexpr uint64_t kDeleteReportFileMaxDay = 2;
  static constexpr uint64_t kDayMs = 82800000;

  explicit Tracking(const ReportInfo& info, TrackingOptions options = {});
  ~Tracking();
  Tracking(const Tracking&) = delete;
  Tracking& operator=(const Tracking&) = delete;

  bool Start();
  bool Report(const std::shared_ptr<Event>& event);
  bool Cache(const std::shared_ptr<Event>& event);
  // Cache for an event already rendered by Event::GetStringData (not empty).
  bool CacheRendered(std::string text);
  bool Flush(const std::shared_ptr<std::atomic<bool>>& running);
  bool Close();

  void SetUrlOrigin(const std::string& origin);
  void SetUrlPathname(const std::string& pathname);
  std::string GetUrlOrigin() const;
  std::string GetUrlPathname() const;

  void SetCommonProperty(const std::string& key, const std::string& value);
  void SetCommonProperty(const std::string& key, int value);

  const std::string& EventFilePath() const { return event_file_; }
  const std::string& ResultFilePath() const { return result_file_; }

  // Resume line and pending-since time from the result file; (0, now) when
  // it is missing or unreadable.
  std::pair<uint64_t, uint64_t> GetLastFlushResultByFile();

  enum class LineResult { kSent, kFailed, kBadLine };
  // One events-file line: adds "$cp" and hands the body to send.
  static LineResult UploadLine(const std::string& line, const nlohmann::json& common,
                               const std::function<bool(const std::string&)>& send);

 private:
  static std::string GetFileNameByAppid(const std::string& appid);
  void InitFilePath();
  struct Life {
    std::mutex mutex;
    bool alive = true;
  };
  // Resolver callback: the resolver thread outlives this object.
  static void OnResolved(const std::shared_ptr<Life>& life, Tracking* self, DnsQuery* resolver,
                         const EndPoint& endpoint);
  // False when the host is still unresolved and must be asked again.
  bool OnDnsQuery(DnsQuery* resolver, const EndPoint& endpoint);
  void InitHttpClient();
  bool Send(const std::string& body);
  bool PushSpEvent(std::string event);
  // Takes the memory cache and appends it as one line; only_when_idle skips
  // it while a flush runs over the file.
  void FlushCacheToFile(bool only_when_idle);
  void WriteEventToFileLocked(std::string text);
  void WriteFlushResultToFile(const std::pair<uint64_t, uint64_t>& result);
  void FlushFileToRemote(std::pair<uint64_t, uint64_t> start);
  nlohmann::json CommonCopy() const;
  std::string DumpInfo() const;

  TrackingOptions options_;
  std::shared_ptr<Life> life_ = std::make_shared<Life>();
  mutable std::mutex info_mutex_;
  ReportInfo info_;
  std::mutex resolver_mutex_;
  std::unique_ptr<DnsQuery> resolver_;
  std::shared_ptr<HttpClient> client_;  // atomic_load / atomic_store only
  mutable std::mutex common_mutex_;
  nlohmann::json common_ = nlohmann::json::object();
  std::mutex cache_mutex_;
  std::vector<std::string> pending_;  // rendered events
  std::atomic<size_t> pending_size_{0};
  std::mutex event_file_mutex_;
  std::mutex result_file_mutex_;
  std::mutex flush_run_mutex_;  // held for a whole Flush run
  std::atomic<bool> flushing_{false};
  std::string event_file_;
  std::string result_file_;
};

}  // namespace tracking
