// The base of the request objects: the request context and a cancelled flag
// that reply closures copy, so it outlives the object.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace request {

class RequestContext;

class IRequest {
 public:
  explicit IRequest(std::shared_ptr<RequestContext> context);
  IRequest(const IRequest&) = delete;
  IRequest& operator=(const IRequest&) = delete;

  // Replies that come later are dropped by their closures. A store that a
  // reply began under the store lock ends first: once Cancel returns, no
  // reply of this object stores anything any more.
  void Cancel();

 protected:
  std::shared_ptr<std::atomic<bool>> cancelled;
  // Held by a reply from its cancelled test to the end of what it stores.
  std::shared_ptr<std::mutex> store_lock;
  std::shared_ptr<RequestContext> context;
};

}  // namespace request
