#include "request/request_interface.h"

#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"

namespace request {

IRequest::IRequest(std::shared_ptr<RequestContext> context)
    : cancelled(std::make_shared<std::atomic<bool>>(false)),
      store_lock(std::make_shared<std::mutex>()),
      context(std::move(context)) {}

void IRequest::Cancel() {
  KVLOGE(utils::kLogTag, "cancel");
  std::lock_guard<std::mutex> lock(*store_lock);
  cancelled->store(true);
}

}  // namespace request
