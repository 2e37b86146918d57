// The default HTTP requester: each call becomes a task on the context's pool
// that runs one blocking request of the ovx_http client and calls back on
// that pool worker.
#pragma once

#include <memory>
#include <string>

#include "request/component/http/http_requester_interface.h"

namespace ovx_http {
class HttpClient;
}

namespace request {

class OvxHttpRequester : public IHttpRequester {
 public:
  OvxHttpRequester(std::shared_ptr<utils::ThreadPool> pool, std::shared_ptr<DnsRequester> dns);
  ~OvxHttpRequester();

  void Close() override;
  bool Get(const std::string& url, const std::string& path, Callback callback) override;
  bool Get(const std::string& url, const std::string& path, const HeaderMap& headers, Callback callback) override;
  bool Get(const std::string& url, const std::string& path, const std::string& token, Callback callback) override;
  bool Get(const std::string& url, const std::string& path, const QueryMap& query, const HeaderMap& headers,
           Callback callback, long timeout_ms) override;
  bool Post(const std::string& url, const std::string& path, Callback callback) override;
  bool PostJson(const std::string& url, const std::string& path, const std::string& body, Callback callback,
                long timeout_ms) override;
  bool PostJson(const std::string& url, const std::string& path, const std::string& body, const HeaderMap& headers,
                Callback callback) override;
  bool PostJson(const std::string& url, const std::string& path, const std::string& body, const std::string& token,
                Callback callback) override;
  bool Delete(const std::string& url, const std::string& path, const std::string& body, const std::string& token,
              Callback callback) override;

  // One queued call; public for the task runner only.
  enum class Kind { kGet, kGetHeaders, kGetQuery, kPost, kPostJsonTimed, kPostJsonHeaders, kDelete };
  struct Task {
    Kind kind = Kind::kGet;
    std::shared_ptr<ovx_http::HttpClient> client;
    Callback callback;
    std::string url;
    std::string path;
    HeaderMap headers;
    QueryMap query;
    std::string body;
    long timeout_ms = -1;
  };

 private:
  bool Queue(Task task);

  std::shared_ptr<ovx_http::HttpClient> client_;
};

// "name=value&..." in the map's order, names and values percent-encoded
// (RFC 3986 unreserved characters kept).
std::string BuildQueryString(const IHttpRequester::QueryMap& query);

}  // namespace request
