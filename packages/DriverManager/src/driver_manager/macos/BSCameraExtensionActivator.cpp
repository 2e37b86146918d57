#include "BSCameraExtensionActivator.h"

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "kvlog/log.h"
#include "platform/main_queue.h"
#include "platform/system_version.h"

#define ACT_LOGI(function, ...) \
  ::kvlog::Logi(::kvlog::FileName(__FILE__), __LINE__, function, kTag, ::fmt::format(__VA_ARGS__))
#define ACT_LOGE(function, ...) \
  ::kvlog::Loge(::kvlog::FileName(__FILE__), __LINE__, function, kTag, ::fmt::format(__VA_ARGS__))
// What the platform writes to its system log.
#define ACT_NSLOG(...) \
  ::kvlog::Logt(::kvlog::FileName(__FILE__), __LINE__, __func__, kTag, ::fmt::format(__VA_ARGS__))

namespace {

const char* const kTag = "\"drivermanager\"";
const char* const kActivate = "-[BSCameraExtensionActivator syncActivateCameraExtensionWithTimeInterval:]";
const char* const kDeactivate = "-[BSCameraExtensionActivator syncDeactivateCameraExtensionWithTimeInterva:]";
const char* const kPropertiesRead = "-[BSCameraExtensionActivator syncCameraExtensionProperties:]";
const char* const kNeedsApproval = "-[BSCameraExtensionActivator requestNeedsUserApproval:]";
const char* const kDidFinish = "-[BSCameraExtensionActivator request:didFinishWithResult:]";
const char* const kDidFail = "-[BSCameraExtensionActivator request:didFailWithError:]";
const char* const kFoundProperties = "-[BSCameraExtensionActivator request:foundProperties:]";
constexpr double kPollSeconds = 0.1;

std::mutex g_clock_mutex;
BSCameraExtensionActivator::Clock g_clock;

BSCameraExtensionActivator::Clock RealClock() {
  return {[] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
          },
          [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }};
}

BSCameraExtensionActivator::Clock CurrentClock() {
  std::lock_guard<std::mutex> lock(g_clock_mutex);
  return g_clock.now && g_clock.sleep ? g_clock : RealClock();
}

bool AtLeast(int major, int minor) {
  const auto v = platform::SystemVersion::Current();
  return v.major > major || (v.major == major && v.minor >= minor);
}

}  // namespace

void BSCameraExtensionActivator::SetClock(Clock clock) {
  std::lock_guard<std::mutex> lock(g_clock_mutex);
  g_clock = std::move(clock);
}

void BSCameraExtensionActivator::ResetClock() { SetClock({}); }

BSCameraExtensionActivator::BSCameraExtensionActivator(std::string identifier) : _identifier(std::move(identifier)) {}

std::shared_ptr<BSCameraExtensionActivator> BSCameraExtensionActivator::initWithIdentifier(
    const std::optional<std::string>& identifier) {
  if (!identifier || identifier->empty()) return nullptr;
  return std::make_shared<BSCameraExtensionActivator>(*identifier);
}

std::optional<std::string> BSCameraExtensionActivator::identifier() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return _identifier;
}

void BSCameraExtensionActivator::setIdentifier(std::optional<std::string> identifier) {
  std::lock_guard<std::mutex> lock(mutex_);
  _identifier = std::move(identifier);
}

std::optional<BSCameraExtensionActivator::Properties> BSCameraExtensionActivator::properties() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return _properties;
}

void BSCameraExtensionActivator::setProperties(std::optional<Properties> properties) {
  std::lock_guard<std::mutex> lock(mutex_);
  _properties = std::move(properties);
}

void BSCameraExtensionActivator::SubmitAndWait(platform::SystemExtensionRequestKind kind,
                                               const std::string& identifier, uint64_t seconds) {
  auto& manager = platform::SystemExtensionManager::SharedManager();
  auto request = manager.MakeRequest(kind, identifier, platform::MainQueue());
  {
    std::lock_guard<std::mutex> lock(mutex_);
    current_request_ = request->id();
    _requestDidFinished = false;
    _requestDidSuccessed = false;
  }
  manager.SubmitRequest(request, weak_from_this());

  const Clock clock = CurrentClock();
  const double limit = static_cast<double>(seconds);
  const double start = clock.now();
  bool first = true;
  for (;;) {
    if (!first) clock.sleep(kPollSeconds);
    first = false;
    if (!(limit > clock.now() - start) || _requestDidFinished) break;
  }
  // Answers that come after this point belong to no caller.
  std::lock_guard<std::mutex> lock(mutex_);
  if (current_request_ == request->id()) current_request_ = 0;
}

bool BSCameraExtensionActivator::EndIfCurrent(const platform::SystemExtensionRequest& request, bool success,
                                              const Properties* properties) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (current_request_ == 0 || current_request_ != request.id()) return false;
  if (properties) _properties = *properties;
  _requestDidSuccessed = success;
  _requestDidFinished = true;
  return true;
}

bool BSCameraExtensionActivator::syncActivateCameraExtensionWithTimeInterval(uint64_t seconds) {
  auto id = identifier();
  if (!id) return false;
  ACT_LOGI(kActivate, "sync activate camera extension , bundleid = {}", *id);
  if (!AtLeast(10, 15)) return false;
  SubmitAndWait(platform::SystemExtensionRequestKind::kActivation, *id, seconds);
  return _requestDidSuccessed;
}

bool BSCameraExtensionActivator::syncDeactivateCameraExtensionWithTimeInterva(uint64_t seconds) {
  auto id = identifier();
  if (!id) return false;
  ACT_LOGI(kDeactivate, "sync deactivate camera extension , bundleid = {}", *id);
  if (!AtLeast(10, 15)) return false;
  SubmitAndWait(platform::SystemExtensionRequestKind::kDeactivation, *id, seconds);
  return _requestDidSuccessed;
}

std::optional<BSCameraExtensionActivator::Properties> BSCameraExtensionActivator::syncCameraExtensionProperties(
    uint64_t seconds) {
  auto id = identifier();
  if (!id) return std::nullopt;
  ACT_LOGI(kPropertiesRead, "sync camera extension properties , bundleid = {}", *id);
  if (auto cached = properties()) return cached;
  if (!AtLeast(12, 0)) return std::nullopt;
  setProperties(std::nullopt);
  SubmitAndWait(platform::SystemExtensionRequestKind::kProperties, *id, seconds);
  return properties();
}

int BSCameraExtensionActivator::ActionForReplacingExtension(const platform::SystemExtensionRequest&,
                                                            const platform::SystemExtensionProperties&,
                                                            const platform::SystemExtensionProperties&) {
  return platform::kSystemExtensionReplace;
}

void BSCameraExtensionActivator::RequestNeedsUserApproval(const platform::SystemExtensionRequest&) {
  ACT_LOGI(kNeedsApproval, "requestNeedsUserApproval");
}

void BSCameraExtensionActivator::DidFinishWithResult(const platform::SystemExtensionRequest& request,
                                                     int64_t result) {
  ACT_LOGI(kDidFinish, "Result: {}", result);
  EndIfCurrent(request, true, nullptr);
}

void BSCameraExtensionActivator::DidFailWithError(const platform::SystemExtensionRequest& request, int64_t code,
                                                  const std::optional<std::string>& description) {
  if (description) {
    ACT_LOGE(kDidFail, "request didFailWithError, Code: {}, msg: {}", code, *description);
  } else {
    ACT_LOGE(kDidFail, "request didFailWithError, Code: {}", code);
  }
  EndIfCurrent(request, false, nullptr);
}

void BSCameraExtensionActivator::FoundProperties(const platform::SystemExtensionRequest& request,
                                                 const Properties& properties) {
  ACT_NSLOG("{}", kFoundProperties);
  if (AtLeast(12, 0)) {
    for (const auto& p : properties) {
      ACT_NSLOG(
          "OSSystemExtensionProperties URL = {}, bundleIdentifier = {}, bundleShortVersion = {},  bundleVersion = {}, "
          "isEnabled = {:d}, isUninstalling = {:d}, isAwaitingUserApproval = {:d} ",
          p.url, p.bundleIdentifier, p.bundleShortVersion, p.bundleVersion, p.isEnabled, p.isUninstalling,
          p.isAwaitingUserApproval);
      if (!p.bundleIdentifier.empty()) {
        ACT_LOGI(kFoundProperties,
                 "foundProperties bundleIdentifier = {}, isEnabled = {}, isUninstalling = {}, "
                 "isAwaitingUserApproval = {}",
                 p.bundleIdentifier, p.isEnabled, p.isUninstalling, p.isAwaitingUserApproval);
      }
    }
  }
  EndIfCurrent(request, true, &properties);
}
