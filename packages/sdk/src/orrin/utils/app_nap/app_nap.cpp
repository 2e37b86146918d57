#include "orrin/utils/app_nap/app_nap.h"

#include <cstdint>
#include <mutex>

#include "platform/activity/process_activity.h"

namespace kvs::utils {

namespace {

// User-initiated and latency-critical.
constexpr uint64_t kActivityOptions = 0xFF00FFFFFFULL;
const char* const kActivityReason = "this is latency-critical app";

// Connect and disconnect run on different threads: the token and the count
// are read and written under one lock.
std::mutex g_app_nap_mutex;
uint64_t g_token = 0;  // 0: no activity held
int g_count = 0;

}  // namespace

void AppNapDisable() {
  std::lock_guard<std::mutex> lock(g_app_nap_mutex);
  if (g_token != 0) return;
  if (g_count++ != 0) return;
  g_token = platform::ProcessActivity::Get()->Begin(kActivityOptions, kActivityReason);
}

void AppNapRestore() {
  std::lock_guard<std::mutex> lock(g_app_nap_mutex);
  if (g_token == 0) return;
  if (g_count-- != 1) return;
  platform::ProcessActivity::Get()->End(g_token);
  g_token = 0;
}

}  // namespace kvs::utils
