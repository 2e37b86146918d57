// The HTTP requester over Qt's network access manager: the host is checked
// on the DNS requester's thread, the request passes a pool worker and goes
// out on the requester's own (main) thread, where its callback runs.
#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <memory>
#include <mutex>
#include <string>

#include "request/component/http/http_requester_interface.h"

class QNetworkReply;

namespace request {

class QtHttpRequester : public QObject, public IHttpRequester {
  Q_OBJECT

 public:
  QtHttpRequester(std::shared_ptr<utils::ThreadPool> pool, std::shared_ptr<DnsRequester> dns,
                  QObject* parent = nullptr);
  ~QtHttpRequester() override;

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

  enum class Op { kGet, kGetHeaders, kGetToken, kGetQuery, kPost, kPostJson, kPostJsonHeaders, kPostJsonToken,
                  kDelete };
  // One request's copies of the arguments.
  struct Send {
    Op op = Op::kGet;
    std::string url;
    std::string path;
    HeaderMap headers;
    QueryMap query;
    std::string token;
    std::string body;
    Callback callback;
  };

  // Lets pool workers reach the requester only while it lives.
  struct Guard {
    std::mutex mutex;
    QtHttpRequester* self = nullptr;
  };

 private:
  bool Start(Send send);
  void DoSend(const QString& full_url, const Send& send);

  QNetworkAccessManager manager_;
  std::shared_ptr<Guard> guard_;
};

}  // namespace request
