#include "platform/power_assertion.h"

#include <algorithm>

#include "platform/backend.h"

namespace platform {

namespace {
std::mutex g_assertions_mutex;
std::shared_ptr<PowerAssertions> g_assertions;

std::shared_ptr<PowerAssertions> ChoosePowerAssertions() {
  std::vector<BackendBuilder<PowerAssertions>> builders{
      {"recording", [] { return 1; }, [] { return std::make_shared<RecordingPowerAssertions>(); }},
  };
  return ChooseBackend<PowerAssertions>("POWER_ASSERTIONS", builders);
}
}  // namespace

std::shared_ptr<PowerAssertions> PowerAssertions::Get() {
  std::lock_guard<std::mutex> lock(g_assertions_mutex);
  if (!g_assertions) g_assertions = ChoosePowerAssertions();
  return g_assertions;
}

std::shared_ptr<PowerAssertions> PowerAssertions::Set(std::shared_ptr<PowerAssertions> assertions) {
  std::lock_guard<std::mutex> lock(g_assertions_mutex);
  std::swap(g_assertions, assertions);
  return assertions;
}

int32_t RecordingPowerAssertions::Create(const std::string& type, uint32_t level, const std::string& reason,
                                         uint32_t* id) {
  if (id == nullptr || type.empty()) return kPowerAssertionBadArgument;
  std::lock_guard<std::mutex> lock(mutex_);
  PowerAssertion assertion{next_id_++, type, level, reason};
  if (next_id_ == 0) next_id_ = 1;
  held_.push_back(assertion);
  ++created_;
  *id = assertion.id;
  return kPowerAssertionSuccess;
}

int32_t RecordingPowerAssertions::Release(uint32_t id) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = std::find_if(held_.begin(), held_.end(), [id](const PowerAssertion& a) { return a.id == id; });
  if (it == held_.end()) return kPowerAssertionNotFound;
  if (!release_statuses_.empty()) {
    const int32_t status = release_statuses_.front();
    release_statuses_.pop_front();
    if (status != kPowerAssertionSuccess) return status;
  }
  held_.erase(it);
  return kPowerAssertionSuccess;
}

std::vector<PowerAssertion> RecordingPowerAssertions::Held() {
  std::lock_guard<std::mutex> lock(mutex_);
  return held_;
}

size_t RecordingPowerAssertions::CreatedCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return created_;
}

void RecordingPowerAssertions::InjectReleaseStatuses(std::vector<int32_t> statuses) {
  std::lock_guard<std::mutex> lock(mutex_);
  release_statuses_.assign(statuses.begin(), statuses.end());
}

}  // namespace platform
