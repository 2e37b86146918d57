#include "orrin/utils/prevent_sleep/mac/prevent_sleep.h"

#include <cstdint>
#include <mutex>

#include "platform/power_assertion.h"

namespace kvs::utils {

namespace {
std::mutex g_prevent_sleep_mutex;
uint32_t g_assertion_id = 0;  // 0 while none is held
}  // namespace

void PreventSystemSleep() {
  std::lock_guard<std::mutex> lock(g_prevent_sleep_mutex);
  if (g_assertion_id != 0) return;
  const auto assertions = platform::PowerAssertions::Get();
  if (!assertions) return;
  uint32_t id = 0;
  assertions->Create("NoDisplaySleepAssertion", 255, "screen mirroring", &id);
  g_assertion_id = id;
}

void RestoreDefaultSleepCategory() {
  std::lock_guard<std::mutex> lock(g_prevent_sleep_mutex);
  if (g_assertion_id == 0) return;
  const auto assertions = platform::PowerAssertions::Get();
  if (assertions && assertions->Release(g_assertion_id) == platform::kPowerAssertionSuccess) g_assertion_id = 0;
}

}  // namespace kvs::utils
