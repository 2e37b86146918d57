#include "ovx_http/http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <future>
#include <limits>

#include "kvlog/log_fmt.h"
#include "ovx_http/common/dns_query/dns_query.h"
#include "ovx_http/common/thread_pool/thread_pool.h"
#include "ovx_http/log_tag.h"
#include "ovx_http/session/session.h"

namespace ovx_http {
namespace {

constexpr auto kWaitStep = std::chrono::milliseconds(30);

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double Seconds(int64_t ns) { return static_cast<double>(ns) / 1e9; }

// start + ms in ns, saturating for very large timeouts.
int64_t Deadline(int64_t start, int64_t ms) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  if (ms > 0 && ms > (kMax - start) / 1000000) return kMax;
  return start + ms * 1000000;
}

void GlobalInitCurl() {
  const CURLcode ret = curl_global_init(CURL_GLOBAL_ALL);
  KVLOGI(kLogTag, "ovx_http version: {}", GetVersionName());
  if (ret != CURLE_OK) KVLOGE(kLogTag, "global init curl fail, ret: {}", ToString(ret));
}

void GlobalDeinitCurl(void*) { curl_global_cleanup(); }

void EnsureCurlInstance() {
  static std::shared_ptr<void> kCurlInstance = [] {
    GlobalInitCurl();
    return std::shared_ptr<void>(nullptr, GlobalDeinitCurl);
  }();
  (void)kCurlInstance;
}

Response FixedResponse(int error) {
  Response response;
  response.SetError(error);
  response.SetStatus(-1);
  return response;
}

// Hands the result to the waiting caller when the task's captures are
// released, which the worker does after counting the task finished: the
// caller's next request then finds the queue idle instead of growing the
// pool for every sequential request. A task dropped unrun (the client is
// being destroyed) delivers the closed response.
class Delivery {
 public:
  explicit Delivery(std::shared_ptr<std::promise<Response>> promise)
      : promise_(std::move(promise)), response_(FixedResponse(kAborted)) {}
  ~Delivery() { promise_->set_value(std::move(response_)); }
  Delivery(const Delivery&) = delete;
  Delivery& operator=(const Delivery&) = delete;
  void Set(Response response) { response_ = std::move(response); }

 private:
  std::shared_ptr<std::promise<Response>> promise_;
  Response response_;
};

}  // namespace

class HttpClient::HttpClientImpl {
 public:
  explicit HttpClientImpl(std::shared_ptr<DnsQuery> dns_query)
      : closed_(std::make_shared<std::atomic<bool>>(false)),
        all_timeout_ms_(60000),
        pool_(1, 30),
        options_(std::make_shared<Options>()),
        dns_query_(std::move(dns_query)) {}

  ~HttpClientImpl() {
    *closed_ = true;
    dns_query_.reset();
    options_.reset();
  }

  void SetAllTimeout(long ms) { all_timeout_ms_ = ms; }
  void SetConnectTimeout(long ms) { options_->connect_timeout = ms; }

  Response Request(const RequestOption& option) {
    auto options = options_;
    auto closed = closed_;
    const std::string url = option.GetUrl();
    auto request = std::make_shared<RequestOption>(option);
    request->SetConnectTimeout(static_cast<long>(options->connect_timeout.load()), false);
    request->SetEnableCertificateVerify(options->certificate_verify, false);
    request->SetProxyEnable(options->proxy_enable, false);
    request->SetFollowLocation(options->follow_location, false);

    const int64_t start = NowNs();
    const Response dns_failed = FixedResponse(kConnectFailed);
    const Response closed_response = FixedResponse(kAborted);
    if (*closed) return closed_response;
    const int64_t deadline = Deadline(start, all_timeout_ms_);
    if (!CheckDns(url, deadline)) {
      if (*closed) return closed_response;
      const double cost = Seconds(NowNs() - start);
      if (cost > 3.0) {
        KVLOGE(kLogTag, "dns request fail, all cost {:.2f}s", cost);
      } else {
        KVLOGD(kLogTag, "dns request fail, all cost {:.2f}s", cost);
      }
      return dns_failed;
    }

    auto promise = std::make_shared<std::promise<Response>>();
    auto future = promise->get_future();
    pool_.PushTask([delivery = std::make_shared<Delivery>(promise), request, closed] {
      if (*closed) return;  // delivers the closed response
      Session session;
      delivery->Set(session.Request(request));
    });
    return Wait(future, url, start, deadline, true);
  }

  Response Request(const std::string& url, const std::string& body, const std::map<std::string, std::string>& headers,
                   Method method) {
    const int64_t start = NowNs();
    const int64_t deadline = Deadline(start, all_timeout_ms_);
    const bool dns_ok = CheckDns(url, deadline);
    if (*closed_) return FixedResponse(kAborted);
    if (!dns_ok) {
      KVLOGE(kLogTag, "dns request fail, all cost {:.2f}s", Seconds(NowNs() - start));
      return FixedResponse(kConnectFailed);
    }
    auto promise = std::make_shared<std::promise<Response>>();
    auto future = promise->get_future();
    auto options = options_;
    pool_.PushTask([delivery = std::make_shared<Delivery>(promise), options, url, body, headers, method] {
      delivery->Set(CurlRequest(url, body, headers, method, options));
    });
    return Wait(future, url, start, deadline, false);
  }

  bool CheckDns(const std::string& url, int64_t deadline) {
    const int64_t start = NowNs();
    const std::string host = GetHost(url);
    if (IsIpHost(host)) return true;
    auto dns_query = dns_query_;
    if (!dns_query) return false;
    const std::string origin = GetOrigin(url);
    if (dns_query->Query(origin).IsValid()) return true;
    auto promise = std::make_shared<std::promise<EndPoint>>();
    auto future = promise->get_future();
    dns_query->AsyncQuery(origin, [promise](const EndPoint& end_point) { promise->set_value(end_point); });
    for (;;) {
      if (future.wait_until(std::chrono::steady_clock::now() + kWaitStep) == std::future_status::ready) {
        return future.get().IsValid();
      }
      if (*closed_) return false;
      const int64_t now = NowNs();
      if (now > deadline) {
        KVLOGE(kLogTag, "dns query [{}] timeout, cost {:.2f}s", origin, Seconds(now - start));
        return false;
      }
    }
  }

  static Response CurlRequest(const std::string& url, const std::string& body,
                              const std::map<std::string, std::string>& headers, Method method,
                              std::shared_ptr<Options> options) {
    Session session(options);
    session.SetUrl(url);
    session.SetHeaders(headers);
    return session.Request(body, method);
  }

  void Close() { *closed_ = true; }

 private:
  Response Wait(std::future<Response>& future, const std::string& url, int64_t start, int64_t deadline,
                bool option_form) {
    for (;;) {
      if (future.wait_until(std::chrono::steady_clock::now() + kWaitStep) == std::future_status::ready) {
        const int64_t elapsed = NowNs() - start;
        if (elapsed > 3000000000LL) {
          KVLOGI(kLogTag, "{} request cost time {:.2f}s", GetPathname(url), Seconds(elapsed));
        } else if (option_form) {
          KVLOGD(kLogTag, "{} request cost time {:.2f}s", GetPathname(url), Seconds(elapsed));
        }
        return future.get();
      }
      if (*closed_) return FixedResponse(kAborted);
      if (NowNs() > deadline) return FixedResponse(kTimeout);
    }
  }

  std::shared_ptr<std::atomic<bool>> closed_;
  std::atomic<int64_t> all_timeout_ms_;
  ThreadPool pool_;
  std::shared_ptr<Options> options_;
  std::shared_ptr<DnsQuery> dns_query_;
};

HttpClient::HttpClient() : HttpClient(nullptr) {}

HttpClient::HttpClient(std::shared_ptr<DnsQuery> dns_query) {
  EnsureCurlInstance();
  impl_ = std::make_unique<HttpClientImpl>(dns_query ? std::move(dns_query) : GetGlobalDnsQuery());
}

HttpClient::~HttpClient() = default;

void HttpClient::SetAllTimeout(long ms) { impl_->SetAllTimeout(ms); }

void HttpClient::SetConnectTimeout(long ms) { impl_->SetConnectTimeout(ms); }

Response HttpClient::Request(const RequestOption& option) { return impl_->Request(option); }

Response HttpClient::Get(const std::string& url, const std::map<std::string, std::string>& headers) {
  return impl_->Request(url, "", headers, kGet);
}

Response HttpClient::Post(const std::string& url, const std::string& body,
                          const std::map<std::string, std::string>& headers) {
  return impl_->Request(url, body, headers, kPost);
}

Response HttpClient::Delete(const std::string& url, const std::string& body,
                            const std::map<std::string, std::string>& headers) {
  return impl_->Request(url, body, headers, kDelete);
}

Response HttpClient::PostJson(const std::string& url, const std::string& body,
                              const std::map<std::string, std::string>& headers) {
  auto copy = headers;
  if (copy.find("Content-Type") == copy.end()) copy["Content-Type"] = "application/json";
  return impl_->Request(url, body, copy, kPost);
}

void HttpClient::Close() {
  KVLOGI(kLogTag, "ovx_http close");
  impl_->Close();
}

}  // namespace ovx_http
