// The holder of the cloud requests' shared workers: the thread pool, the DNS
// requester and the one HTTP requester that OVX_HTTP_PIMPL chose.
#pragma once

#include <QSharedPointer>
#include <memory>

namespace utils {
class ThreadPool;
}

namespace request {

class DnsRequester;
class IHttpRequester;

class RequestContext {
 public:
  RequestContext();
  ~RequestContext();
  RequestContext(const RequestContext&) = delete;
  RequestContext& operator=(const RequestContext&) = delete;

  // Stops the DNS requester and closes the HTTP requester; harmless twice.
  void Stop();

  std::shared_ptr<utils::ThreadPool> thread_pool;
  std::shared_ptr<DnsRequester> dns_requester;
  QSharedPointer<IHttpRequester> http_requester;
};

}  // namespace request
