// The base of the request objects: the request context and a cancelled flag
// that reply closures copy, so it outlives the object.
#pragma once

#include <atomic>
#include <memory>

namespace request {

class RequestContext;

class IRequest {
 public:
  explicit IRequest(std::shared_ptr<RequestContext> context);
  IRequest(const IRequest&) = delete;
  IRequest& operator=(const IRequest&) = delete;

  // Replies that come later are dropped by their closures.
  void Cancel();

 protected:
  std::shared_ptr<std::atomic<bool>> cancelled;
  std::shared_ptr<RequestContext> context;
};

}  // namespace request
