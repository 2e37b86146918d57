// The exchangeable HTTP requester of the cloud requests. An operation returns
// true when it accepted the request, and then calls back exactly once; false
// (nothing sent, no callback) when it refused it, e.g. for an empty callback.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "request/request_define.h"

namespace utils {
class ThreadPool;
}

namespace request {

class DnsRequester;

class IHttpRequester {
 public:
  using Callback = std::function<void(ReqErrCode, const std::string&)>;
  using HeaderMap = std::multimap<std::string, std::string, ci>;
  using QueryMap = std::multimap<std::string, std::string>;

  IHttpRequester(std::shared_ptr<utils::ThreadPool> pool, std::shared_ptr<DnsRequester> dns)
      : pool_(std::move(pool)), dns_(std::move(dns)) {}
  IHttpRequester(const IHttpRequester&) = delete;
  IHttpRequester& operator=(const IHttpRequester&) = delete;

  // Ends the requester's network work at shutdown.
  virtual void Close() {}
  virtual bool Get(const std::string& url, const std::string& path, Callback callback) = 0;
  virtual bool Get(const std::string& url, const std::string& path, const HeaderMap& headers,
                   Callback callback) = 0;
  // "Authorization: Bearer <token>".
  virtual bool Get(const std::string& url, const std::string& path, const std::string& token,
                   Callback callback) = 0;
  // timeout_ms: first attempt's limit; -1 none.
  virtual bool Get(const std::string& url, const std::string& path, const QueryMap& query, const HeaderMap& headers,
                   Callback callback, long timeout_ms) = 0;
  virtual bool Post(const std::string& url, const std::string& path, Callback callback) = 0;
  virtual bool PostJson(const std::string& url, const std::string& path, const std::string& body, Callback callback,
                        long timeout_ms) = 0;
  virtual bool PostJson(const std::string& url, const std::string& path, const std::string& body,
                        const HeaderMap& headers, Callback callback) = 0;
  virtual bool PostJson(const std::string& url, const std::string& path, const std::string& body,
                        const std::string& token, Callback callback) = 0;
  virtual bool Delete(const std::string& url, const std::string& path, const std::string& body,
                      const std::string& token, Callback callback) = 0;

 protected:
  // Not virtual: implementations are owned through shared pointers made
  // from their own type, never deleted through this base.
  ~IHttpRequester() = default;

  std::shared_ptr<utils::ThreadPool> pool_;
  std::shared_ptr<DnsRequester> dns_;
};

}  // namespace request
