#include "common/tracking.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <regex>
#include <system_error>

#include "common/http_client.h"
#include "common/log_tag.h"
#include "common/system_info.h"
#include "common/utils.h"
#include "dns_query/dns_query.h"
#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"

namespace tracking {

namespace {

std::string Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

uint64_t Now() { return static_cast<uint64_t>(GetEventStamp()); }

}  // namespace

Tracking::Tracking(const ReportInfo& info, TrackingOptions options) : options_(options), info_(info) {
  SetRunning(true);
  InitFilePath();
}

Tracking::~Tracking() {
  SetRunning(false);
  {
    std::lock_guard<std::mutex> lock(life_->mutex);
    life_->alive = false;
  }
  std::unique_ptr<DnsQuery> resolver;
  {
    std::lock_guard<std::mutex> lock(resolver_mutex_);
    resolver = std::move(resolver_);
  }
  resolver.reset();
  if (auto client = std::atomic_exchange(&client_, std::shared_ptr<HttpClient>())) client->Close();
}

std::string Tracking::GetFileNameByAppid(const std::string& appid) {
  std::string name = std::regex_replace(appid, std::regex("\\W"), "");
  return name.empty() ? "event_tracking" : name;
}

void Tracking::InitFilePath() {
  const std::string base = info_.file_name.empty() ? GetFileNameByAppid(info_.appid) : info_.file_name;
  const std::string dir = GetTempDir();
  event_file_ = dir + base + ".json";
  result_file_ = dir + base + "_last_result.txt";
  KVLOGI(kLogTag, "report file name: {}, result file name: {}", event_file_, result_file_);
}

bool Tracking::Start() {
  std::string origin;
  {
    std::lock_guard<std::mutex> lock(info_mutex_);
    if (info_.origin.empty()) {
      KVLOGW(kLogTag, "http url origin is null");
      return false;
    }
    if (info_.pathname.empty()) {
      KVLOGW(kLogTag, "http url pathname is null");
      return false;
    }
    origin = info_.origin;
  }
  KVLOGI(kLogTag, "start");
  auto resolver = std::make_unique<DnsQuery>();
  DnsQuery* raw = resolver.get();
  std::unique_ptr<DnsQuery> old;
  {
    std::lock_guard<std::mutex> lock(resolver_mutex_);
    old = std::move(resolver_);
    resolver_ = std::move(resolver);
    raw->AsyncQuery(utils::GetHost(origin), [life = life_, this, raw](const EndPoint& endpoint) {
      OnResolved(life, this, raw, endpoint);
    });
  }
  old.reset();
  return true;
}

void Tracking::OnResolved(const std::shared_ptr<Life>& life, Tracking* self, DnsQuery* resolver,
                          const EndPoint& endpoint) {
  std::shared_ptr<std::atomic<bool>> running;
  std::string host;
  TrackingOptions options;
  {
    std::lock_guard<std::mutex> lock(life->mutex);
    if (!life->alive) return;
    std::lock_guard<std::mutex> resolver_lock(self->resolver_mutex_);
    if (self->resolver_.get() != resolver) return;  // replaced by a later Start
    if (self->OnDnsQuery(resolver, endpoint)) return;
    running = self->GetRunningRef();
    host = utils::GetHost(self->GetUrlOrigin());
    options = self->options_;
  }
  // Offline: pause before asking again rather than spinning.
  utils::SafeSleep(static_cast<unsigned>(options.dns_retry_pause.count()),
                   static_cast<unsigned>(options.dns_retry_step.count()), [running] { return !running->load(); });
  std::lock_guard<std::mutex> lock(life->mutex);
  if (!life->alive || !running->load()) return;
  std::lock_guard<std::mutex> resolver_lock(self->resolver_mutex_);
  if (self->resolver_.get() != resolver) return;  // replaced by a later Start
  resolver->AsyncQuery(host, [life, self, resolver](const EndPoint& next) { OnResolved(life, self, resolver, next); });
}

bool Tracking::OnDnsQuery(DnsQuery* resolver, const EndPoint& endpoint) {
  const std::string host = utils::GetHost(GetUrlOrigin());
  if (!resolver->Query(host).valid) return false;
  if (endpoint.valid) KVLOGI(kLogTag, "dns query success, ip: {}, port: {}", endpoint.ip, endpoint.port);
  InitHttpClient();
  return true;
}

void Tracking::InitHttpClient() {
  ReportInfo info;
  {
    std::lock_guard<std::mutex> lock(info_mutex_);
    info = info_;
  }
  auto client = std::make_shared<HttpClient>(info.origin);
  client->SetHeader({{"X-Tormay-Appid", info.appid},
                     {"X-Tormay-Time", std::to_string(GetEventStamp())},
                     {"X-Tormay-Ver", info.data_version}});
  std::atomic_store(&client_, client);
  KVLOGI(kLogTag, "init tracking client, {}", DumpInfo());
}

std::string Tracking::DumpInfo() const {
  std::lock_guard<std::mutex> lock(info_mutex_);
  return fmt::format("appid: {}, origin: {}, pathname: {}, data_version: {}", info_.appid, info_.origin,
                     info_.pathname, info_.data_version);
}

nlohmann::json Tracking::CommonCopy() const {
  std::lock_guard<std::mutex> lock(common_mutex_);
  return common_;
}

bool Tracking::Report(const std::shared_ptr<Event>& event) {
  if (!IsRunning() || !event) return false;
  std::string body;
  try {
    nlohmann::json root = nlohmann::json::object();
    root["$cp"] = CommonCopy();
    root["$sp"] = nlohmann::json::array({nlohmann::json::parse(event->GetStringData())});
    body = Dump(root);
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Exception when parse event data, {}", e.what());
    KVLOGT(kLogTag, "default return false");
    return false;
  }
  return Send(body);
}

bool Tracking::Send(const std::string& body) {
  auto client = std::atomic_load(&client_);
  if (!client) {
    KVLOG_THROTTLE_SLOT(0, options_.throttle_period, kLogTag, "http client is nullptr, event controller maybe closed");
    KVLOGT(kLogTag, "http client is nullptr, event controller maybe closed");
    return false;
  }
  if (!IsRunning()) return false;
  return client->PostJsonData(GetUrlPathname().c_str(), body);
}

bool Tracking::PushSpEvent(std::string event) {
  try {
    std::lock_guard<std::mutex> lock(cache_mutex_);
    pending_.push_back(std::move(event));
    pending_size_.store(pending_.size());
    return true;
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Exception when parse event data, {}", e.what());
    return false;
  }
}

bool Tracking::Cache(const std::shared_ptr<Event>& event) {
  if (!IsRunning() || !event) return false;
  std::string text = event->GetStringData();
  if (text.empty()) {
    // Not renderable: report it as the parser sees it.
    try {
      const auto value = nlohmann::json::parse(text);
      (void)value;
    } catch (const std::exception& e) {
      KVLOGE(kLogTag, "Exception when parse event data, {}", e.what());
    }
    return false;
  }
  return CacheRendered(std::move(text));
}

bool Tracking::CacheRendered(std::string text) {
  if (!IsRunning()) return false;
  if (!PushSpEvent(std::move(text))) return false;
  if (pending_size_.load() >= 5 && !flushing_.load()) FlushCacheToFile(true);
  return true;
}

void Tracking::FlushCacheToFile(bool only_when_idle) {
  if (!IsRunning()) return;
  try {
    // The mark is tested under the file lock, so an append that passed it
    // ends before a flush run (which takes this lock first) reads the file.
    std::lock_guard<std::mutex> file_lock(event_file_mutex_);
    if (only_when_idle && flushing_.load()) return;
    std::vector<std::string> events;
    {
      std::lock_guard<std::mutex> lock(cache_mutex_);
      events.swap(pending_);
      pending_size_.store(0);
    }
    if (events.empty()) return;
    // The compact rendering of {"$sp":[...]}, built from the rendered events.
    size_t size = 11 + events.size();
    for (const auto& event : events) size += event.size();
    std::string line;
    line.reserve(size);
    line.append("{\"$sp\":[");
    for (size_t i = 0; i < events.size(); ++i) {
      if (i != 0) line.push_back(',');
      line.append(events[i]);
    }
    line.append("]}");
    events.clear();
    WriteEventToFileLocked(std::move(line));
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Exception when parse event data, {}", e.what());
  }
}

void Tracking::WriteEventToFileLocked(std::string text) {
  std::FILE* file = std::fopen(event_file_.c_str(), "ab");
  if (file == nullptr) {
    KVLOGE(kLogTag, "error when open file: {} ", event_file_);
    return;
  }
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), file);
  KVLOGT(kLogTag, "write json to file, string length: {}", text.size() - 1);
  std::fclose(file);
}

bool Tracking::Flush(const std::shared_ptr<std::atomic<bool>>& running) {
  if (!running || !running->load()) return false;
  bool expected = false;
  if (!flushing_.compare_exchange_strong(expected, true)) {
    KVLOGW(kLogTag, "Previous mission in progress");
    return false;
  }
  std::lock_guard<std::mutex> run_lock(flush_run_mutex_);
  struct ClearMark {
    std::atomic<bool>& mark;
    ~ClearMark() { mark.store(false); }
  } clear{flushing_};
  FlushCacheToFile(false);
  if (!running->load()) return false;
  FlushFileToRemote(GetLastFlushResultByFile());
  return true;
}

bool Tracking::Close() {
  KVLOGI(kLogTag, "close start");
  if (auto client = std::atomic_exchange(&client_, std::shared_ptr<HttpClient>())) client->Close();
  {
    // A running flush ends at its next post now; wait for it, then write memory.
    std::lock_guard<std::mutex> run_lock(flush_run_mutex_);
  }
  if (!flushing_.load()) FlushCacheToFile(true);
  KVLOGI(kLogTag, "close end");
  return true;
}

void Tracking::SetUrlOrigin(const std::string& origin) {
  {
    std::lock_guard<std::mutex> lock(info_mutex_);
    info_.origin = origin;
  }
  KVLOGI(kLogTag, "set url origin: {}", origin);
}

void Tracking::SetUrlPathname(const std::string& pathname) {
  {
    std::lock_guard<std::mutex> lock(info_mutex_);
    info_.pathname = pathname;
  }
  KVLOGI(kLogTag, "set url pathname: {}", pathname);
}

std::string Tracking::GetUrlOrigin() const {
  std::lock_guard<std::mutex> lock(info_mutex_);
  return info_.origin;
}

std::string Tracking::GetUrlPathname() const {
  std::lock_guard<std::mutex> lock(info_mutex_);
  return info_.pathname;
}

void Tracking::SetCommonProperty(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(common_mutex_);
  common_[key] = value;
}

void Tracking::SetCommonProperty(const std::string& key, int value) {
  std::lock_guard<std::mutex> lock(common_mutex_);
  common_[key] = value;
}

std::pair<uint64_t, uint64_t> Tracking::GetLastFlushResultByFile() {
  const uint64_t now = Now();
  if (!CheckFileExists(result_file_)) return {0, now};
  std::lock_guard<std::mutex> lock(result_file_mutex_);
  std::ifstream in(result_file_, std::ios::binary);
  if (!in.is_open()) {
    KVLOGW(kLogTag, " error when open file: {}", result_file_);
    return {0, now};
  }
  std::string line;
  if (!std::getline(in, line)) {
    KVLOGE(kLogTag, "read break_line file fail");
    return {0, now};
  }
  try {
    const auto value = nlohmann::json::parse(line);
    uint64_t resume = 0;
    uint64_t since = now;
    if (value.contains("breackLine")) {
      const auto& field = value.at("breackLine");
      if (!field.is_number_integer()) throw std::runtime_error("breackLine is no integer");
      // A negative resume line would skip nothing real: start at 0.
      resume = platform::JsonInteger<uint64_t>(field).value_or(0);
    }
    if (value.contains("deleteDate")) {
      const auto& field = value.at("deleteDate");
      const auto date = platform::JsonInteger<uint64_t>(field);
      if (!field.is_number_unsigned() || !date) throw std::runtime_error("deleteDate is no unsigned integer");
      since = *date;
    }
    return {resume, since};
  } catch (const std::system_error& e) {
    KVLOGE(kLogTag, "Exception when get json value, {}, {}", e.code().value(), e.what());
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Exception when get json value, {}", e.what());
  }
  return {0, now};
}

void Tracking::WriteFlushResultToFile(const std::pair<uint64_t, uint64_t>& result) {
  std::lock_guard<std::mutex> lock(result_file_mutex_);
  std::string text;
  try {
    nlohmann::ordered_json value;
    value["breackLine"] = result.first;
    value["deleteDate"] = result.second;
    text = value.dump();
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "Exception when dump json, {}", e.what());
    return;
  }
  std::FILE* file = std::fopen(result_file_.c_str(), "wb");
  if (file == nullptr) {
    KVLOGE(kLogTag, "error when open file: {} ", result_file_);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

Tracking::LineResult Tracking::UploadLine(const std::string& line, const nlohmann::json& common,
                                          const std::function<bool(const std::string&)>& send) {
  std::string body;
  try {
    auto value = nlohmann::json::parse(line);
    if (!value.is_object()) throw std::runtime_error("line is no JSON object");
    value["$cp"] = common;
    body = Dump(value);
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "parse json false, {}", e.what());
    return LineResult::kBadLine;
  }
  return send(body) ? LineResult::kSent : LineResult::kFailed;
}

void Tracking::FlushFileToRemote(std::pair<uint64_t, uint64_t> start) {
  if (!CheckFileExists(event_file_)) {
    KVLOGT(kLogTag, "file [{}] not exist", event_file_);
    return;
  }
  std::ifstream in(event_file_, std::ios::binary);
  if (!in.is_open()) {
    KVLOGE(kLogTag, "error when open file: {}", event_file_);
    return;
  }
  auto running = GetRunningRef();
  const nlohmann::json common = CommonCopy();
  uint64_t resume = start.first;
  const uint64_t since = start.second;
  uint64_t i = 0;
  bool all_sent = true;
  bool at_end = false;
  KVLOGT(kLogTag, "start read event file");
  const auto send = [this](const std::string& body) { return Send(body); };
  for (;;) {
    std::string line;
    if (!running->load()) break;
    if (!std::getline(in, line)) {
      if (i < resume) {
        // Fewer lines than the resume line: this is a newer file, send it all.
        in.clear();
        in.seekg(0);
        resume = 0;
        i = 0;
        continue;
      }
      at_end = true;
      break;
    }
    KVLOGT(kLogTag, "read line, running: {}", running->load());
    if (i < resume) {
      ++i;
      continue;
    }
    if (UploadLine(line, common, send) == LineResult::kFailed) {
      KVLOGT(kLogTag, "resume break-point, line: {}", i);
      all_sent = false;
      break;
    }
    ++i;
    if (!running->load()) {
      KVLOGT(kLogTag, "no running, break upload event");
      return;
    }
    WriteFlushResultToFile({i, since});
  }
  KVLOGT(kLogTag, "start read event file");
  in.close();
  KVLOG_THROTTLE_SLOT(1, options_.throttle_period, kLogTag, "report success {} event", i - resume);

  const uint64_t now = Now();
  bool need_delete = false;
  if (at_end && all_sent) {
    need_delete = true;
  } else if (since < now) {
    const uint64_t days = (now - since) / kDayMs;
    need_delete = days > kDeleteReportFileMaxDay;
    KVLOG_THROTTLE_SLOT(2, options_.throttle_period, kLogTag, "interval: {} day, max day: {} day, need delete: {}",
                        days, kDeleteReportFileMaxDay, need_delete);
  }
  bool deleted = false;
  if (need_delete) {
    const bool existed = CheckFileExists(event_file_);
    if (RemoveFile(event_file_)) {
      deleted = true;
    } else if (existed) {
      KVLOGW(kLogTag, "[{}] exist, but remove fail, errno: {}", event_file_, errno);
    }
  }
  KVLOGT(kLogTag, "file [{}] is delete: {}, all_success: {}, current_line: {}", event_file_, deleted, all_sent, i);
  if (deleted) WriteFlushResultToFile({0, Now()});
}

}  // namespace tracking
