// System extensions as the system manages them, simulated: activation,
// deactivation and properties requests name an extension by its bundle
// identifier; the answers come to the request's delegate on the queue the
// request names (the main queue). What the system answers is scripted by
// tests per kind of request; a request with nothing scripted stays pending
// until a test delivers an event for it. Every submission is logged.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial_queue.h"

namespace platform {

struct SystemExtensionProperties {
  std::string url;  // "file:///..." of the installed copy
  std::string bundleIdentifier;
  std::string bundleVersion;
  std::string bundleShortVersion;
  bool isEnabled = false;
  bool isUninstalling = false;
  bool isAwaitingUserApproval = false;
};

// The path of a "file://" address; empty for anything else.
std::string FileUrlPath(const std::string& url);

enum class SystemExtensionRequestKind { kActivation, kDeactivation, kProperties };

class SystemExtensionRequest {
 public:
  SystemExtensionRequest(uint64_t id, SystemExtensionRequestKind kind, std::string identifier, SerialQueue* queue)
      : id_(id), kind_(kind), identifier_(std::move(identifier)), queue_(queue) {}
  uint64_t id() const { return id_; }
  SystemExtensionRequestKind kind() const { return kind_; }
  const std::string& identifier() const { return identifier_; }
  SerialQueue* queue() const { return queue_; }

 private:
  const uint64_t id_;
  const SystemExtensionRequestKind kind_;
  const std::string identifier_;
  SerialQueue* const queue_;
};

// Replacing an installed copy: the answer to ActionForReplacingExtension.
constexpr int kSystemExtensionReplace = 1;

class SystemExtensionRequestDelegate {
 public:
  virtual ~SystemExtensionRequestDelegate() = default;
  virtual int ActionForReplacingExtension(const SystemExtensionRequest& request,
                                          const SystemExtensionProperties& existing,
                                          const SystemExtensionProperties& replacement) = 0;
  virtual void RequestNeedsUserApproval(const SystemExtensionRequest& request) = 0;
  // result 0: done; 1: done after the next restart.
  virtual void DidFinishWithResult(const SystemExtensionRequest& request, int64_t result) = 0;
  virtual void DidFailWithError(const SystemExtensionRequest& request, int64_t code,
                                const std::optional<std::string>& description) = 0;
  virtual void FoundProperties(const SystemExtensionRequest& request,
                               const std::vector<SystemExtensionProperties>& properties) = 0;
};

struct SystemExtensionEvent {
  enum class Type { kReplace, kNeedsUserApproval, kFinish, kFail, kProperties };
  Type type = Type::kFinish;
  int64_t value = 0;  // finish result or error code
  std::optional<std::string> description;
  std::vector<SystemExtensionProperties> properties;

  static SystemExtensionEvent Replace() { return {Type::kReplace, 0, std::nullopt, {}}; }
  static SystemExtensionEvent NeedsUserApproval() { return {Type::kNeedsUserApproval, 0, std::nullopt, {}}; }
  static SystemExtensionEvent Finish(int64_t result) { return {Type::kFinish, result, std::nullopt, {}}; }
  static SystemExtensionEvent Fail(int64_t code, std::optional<std::string> description) {
    return {Type::kFail, code, std::move(description), {}};
  }
  static SystemExtensionEvent Properties(std::vector<SystemExtensionProperties> properties) {
    return {Type::kProperties, 0, std::nullopt, std::move(properties)};
  }
};

struct SystemExtensionLogEntry {
  uint64_t request_id = 0;
  SystemExtensionRequestKind kind = SystemExtensionRequestKind::kActivation;
  std::string identifier;
};

class SystemExtensionManager {
 public:
  static SystemExtensionManager& SharedManager();

  std::shared_ptr<SystemExtensionRequest> MakeRequest(SystemExtensionRequestKind kind, const std::string& identifier,
                                                      SerialQueue& queue);
  // Posts the scripted events of this kind to the request's queue.
  void SubmitRequest(const std::shared_ptr<SystemExtensionRequest>& request,
                     std::weak_ptr<SystemExtensionRequestDelegate> delegate);

  // --- test side ---
  // The events of the next submitted request of that kind; a request ends
  // with its first finish, failure or properties event.
  void ScriptOutcome(SystemExtensionRequestKind kind, std::vector<SystemExtensionEvent> events);
  // Posts an event to a pending request; false when it is not pending.
  bool Deliver(uint64_t request_id, const SystemExtensionEvent& event);
  std::vector<uint64_t> Pending() const;
  std::vector<SystemExtensionLogEntry> Log() const;
  size_t CountSubmitted(SystemExtensionRequestKind kind) const;
  int last_replace_action() const;
  void Reset();

 private:
  struct Submitted {
    std::shared_ptr<SystemExtensionRequest> request;
    std::weak_ptr<SystemExtensionRequestDelegate> delegate;
  };
  void Post(const Submitted& submitted, const SystemExtensionEvent& event);
  static bool Ends(const SystemExtensionEvent& event);

  mutable std::mutex mutex_;
  uint64_t next_id_ = 1;
  std::map<SystemExtensionRequestKind, std::deque<std::vector<SystemExtensionEvent>>> scripts_;
  std::map<uint64_t, Submitted> pending_;
  std::vector<SystemExtensionLogEntry> log_;
  int last_replace_action_ = -1;
};

}  // namespace platform
