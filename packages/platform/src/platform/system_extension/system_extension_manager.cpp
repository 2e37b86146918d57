#include "platform/system_extension/system_extension_manager.h"

#include "kvlog/log_fmt.h"
#include "platform/log_tag.h"

namespace platform {

namespace {

const char* KindName(SystemExtensionRequestKind kind) {
  switch (kind) {
    case SystemExtensionRequestKind::kActivation:
      return "activation";
    case SystemExtensionRequestKind::kDeactivation:
      return "deactivation";
    case SystemExtensionRequestKind::kProperties:
      return "properties";
  }
  return "?";
}
}  // namespace

std::string FileUrlPath(const std::string& url) {
  static const std::string kScheme = "file://";
  if (url.compare(0, kScheme.size(), kScheme) != 0) return "";
  std::string path = url.substr(kScheme.size());
  if (path.empty() || path[0] != '/') return "";
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

SystemExtensionManager& SystemExtensionManager::SharedManager() {
  static SystemExtensionManager manager;
  return manager;
}

std::shared_ptr<SystemExtensionRequest> SystemExtensionManager::MakeRequest(SystemExtensionRequestKind kind,
                                                                            const std::string& identifier,
                                                                            SerialQueue& queue) {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::make_shared<SystemExtensionRequest>(next_id_++, kind, identifier, &queue);
}

bool SystemExtensionManager::Ends(const SystemExtensionEvent& event) {
  return event.type == SystemExtensionEvent::Type::kFinish || event.type == SystemExtensionEvent::Type::kFail ||
         event.type == SystemExtensionEvent::Type::kProperties;
}

void SystemExtensionManager::SubmitRequest(const std::shared_ptr<SystemExtensionRequest>& request,
                                           std::weak_ptr<SystemExtensionRequestDelegate> delegate) {
  if (!request) return;
  Submitted submitted{request, std::move(delegate)};
  std::vector<SystemExtensionEvent> events;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.push_back({request->id(), request->kind(), request->identifier()});
    auto& queue = scripts_[request->kind()];
    if (!queue.empty()) {
      events = std::move(queue.front());
      queue.pop_front();
    }
    bool ended = false;
    for (const auto& e : events) ended = ended || Ends(e);
    if (!ended) pending_[request->id()] = submitted;
  }
  KVLOGI(kLogTag, "system extension {} request {} for {}", KindName(request->kind()), request->id(),
         request->identifier());
  for (const auto& event : events) {
    Post(submitted, event);
    if (Ends(event)) break;
  }
}

void SystemExtensionManager::Post(const Submitted& submitted, const SystemExtensionEvent& event) {
  auto request = submitted.request;
  auto delegate = submitted.delegate;
  request->queue()->Async([this, request, delegate, event] {
    auto target = delegate.lock();
    if (!target) return;
    switch (event.type) {
      case SystemExtensionEvent::Type::kReplace: {
        SystemExtensionProperties existing;
        existing.bundleIdentifier = request->identifier();
        int action = target->ActionForReplacingExtension(*request, existing, existing);
        std::lock_guard<std::mutex> lock(mutex_);
        last_replace_action_ = action;
        break;
      }
      case SystemExtensionEvent::Type::kNeedsUserApproval:
        target->RequestNeedsUserApproval(*request);
        break;
      case SystemExtensionEvent::Type::kFinish:
        target->DidFinishWithResult(*request, event.value);
        break;
      case SystemExtensionEvent::Type::kFail:
        target->DidFailWithError(*request, event.value, event.description);
        break;
      case SystemExtensionEvent::Type::kProperties:
        target->FoundProperties(*request, event.properties);
        break;
    }
  });
}

void SystemExtensionManager::ScriptOutcome(SystemExtensionRequestKind kind, std::vector<SystemExtensionEvent> events) {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_[kind].push_back(std::move(events));
}

bool SystemExtensionManager::Deliver(uint64_t request_id, const SystemExtensionEvent& event) {
  Submitted submitted;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = pending_.find(request_id);
    if (it == pending_.end()) return false;
    submitted = it->second;
    if (Ends(event)) pending_.erase(it);
  }
  Post(submitted, event);
  return true;
}

std::vector<uint64_t> SystemExtensionManager::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<uint64_t> ids;
  for (const auto& entry : pending_) ids.push_back(entry.first);
  return ids;
}

std::vector<SystemExtensionLogEntry> SystemExtensionManager::Log() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

size_t SystemExtensionManager::CountSubmitted(SystemExtensionRequestKind kind) const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (const auto& entry : log_) n += entry.kind == kind ? 1 : 0;
  return n;
}

int SystemExtensionManager::last_replace_action() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_replace_action_;
}

void SystemExtensionManager::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_.clear();
  pending_.clear();
  log_.clear();
  last_replace_action_ = -1;
}

}  // namespace platform
