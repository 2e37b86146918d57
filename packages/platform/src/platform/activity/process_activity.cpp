#include "platform/activity/process_activity.h"

#include <algorithm>

#include "platform/backend.h"

namespace platform {

namespace {
std::mutex g_activity_mutex;
std::shared_ptr<ProcessActivity> g_activity;

std::shared_ptr<ProcessActivity> ChooseProcessActivity() {
  std::vector<BackendBuilder<ProcessActivity>> builders{
      {"recording", [] { return 1; }, [] { return std::make_shared<RecordingProcessActivity>(); }},
  };
  return ChooseBackend<ProcessActivity>("PROCESS_ACTIVITY", builders);
}
}  // namespace

std::shared_ptr<ProcessActivity> ProcessActivity::Get() {
  std::lock_guard<std::mutex> lock(g_activity_mutex);
  if (!g_activity) g_activity = ChooseProcessActivity();
  return g_activity;
}

std::shared_ptr<ProcessActivity> ProcessActivity::Set(std::shared_ptr<ProcessActivity> activity) {
  std::lock_guard<std::mutex> lock(g_activity_mutex);
  std::swap(g_activity, activity);
  return activity;
}

uint64_t RecordingProcessActivity::Begin(uint64_t options, const std::string& reason) {
  std::lock_guard<std::mutex> lock(mutex_);
  const uint64_t token = next_token_++;
  active_.push_back(token);
  calls_.push_back({Call::Kind::kBegin, token, options, reason});
  return token;
}

void RecordingProcessActivity::End(uint64_t token) {
  std::lock_guard<std::mutex> lock(mutex_);
  active_.erase(std::remove(active_.begin(), active_.end(), token), active_.end());
  calls_.push_back({Call::Kind::kEnd, token, 0, {}});
}

std::vector<RecordingProcessActivity::Call> RecordingProcessActivity::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<uint64_t> RecordingProcessActivity::Active() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return active_;
}

}  // namespace platform
