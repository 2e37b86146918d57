// Blocking calls over the asynchronous system-extension requests for one
// extension, named by its bundle identifier: activate, deactivate, read the
// properties of the installed copies. The answers arrive on the main queue
// while the caller polls, so the calls are made from worker threads; made on
// the main queue they run into their limit.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/system_extension/system_extension_manager.h"

class BSCameraExtensionActivator : public platform::SystemExtensionRequestDelegate,
                                   public std::enable_shared_from_this<BSCameraExtensionActivator> {
 public:
  using Properties = std::vector<platform::SystemExtensionProperties>;

  // Seconds since a fixed point, and a pause; real time unless replaced.
  struct Clock {
    std::function<double()> now;
    std::function<void(double seconds)> sleep;
  };
  static void SetClock(Clock clock);
  static void ResetClock();

  // Null for a missing or empty identifier.
  static std::shared_ptr<BSCameraExtensionActivator> initWithIdentifier(const std::optional<std::string>& identifier);

  bool syncActivateCameraExtensionWithTimeInterval(uint64_t seconds);
  bool syncDeactivateCameraExtensionWithTimeInterva(uint64_t seconds);
  // The first array delivered stays in use for the life of the activator.
  std::optional<Properties> syncCameraExtensionProperties(uint64_t seconds);

  std::optional<std::string> identifier() const;
  void setIdentifier(std::optional<std::string> identifier);
  std::optional<Properties> properties() const;
  void setProperties(std::optional<Properties> properties);
  bool requestDidFinished() const { return _requestDidFinished.load(); }
  void setRequestDidFinished(bool value) { _requestDidFinished = value; }
  bool requestDidSuccessed() const { return _requestDidSuccessed.load(); }
  void setRequestDidSuccessed(bool value) { _requestDidSuccessed = value; }

  int ActionForReplacingExtension(const platform::SystemExtensionRequest& request,
                                  const platform::SystemExtensionProperties& existing,
                                  const platform::SystemExtensionProperties& replacement) override;
  void RequestNeedsUserApproval(const platform::SystemExtensionRequest& request) override;
  void DidFinishWithResult(const platform::SystemExtensionRequest& request, int64_t result) override;
  void DidFailWithError(const platform::SystemExtensionRequest& request, int64_t code,
                        const std::optional<std::string>& description) override;
  void FoundProperties(const platform::SystemExtensionRequest& request, const Properties& properties) override;

  explicit BSCameraExtensionActivator(std::string identifier);

 private:
  // Submits the request and waits for its end or the limit.
  void SubmitAndWait(platform::SystemExtensionRequestKind kind, const std::string& identifier, uint64_t seconds);
  // Ends the request when the blocked caller still waits for it; answers of a
  // request whose call has returned only log, so they never set the flags of
  // a later call. False for such a late answer.
  bool EndIfCurrent(const platform::SystemExtensionRequest& request, bool success, const Properties* properties);

  mutable std::mutex mutex_;
  std::optional<Properties> _properties;
  std::optional<std::string> _identifier;
  uint64_t current_request_ = 0;
  std::atomic<bool> _requestDidFinished{false};
  std::atomic<bool> _requestDidSuccessed{false};
};
