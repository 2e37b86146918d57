#include "orrin/utils/os/unix/os.h"

#include <mutex>
#include <thread>

namespace kvs::utils {

namespace {
std::mutex g_os_mutex;
SleepFunction g_sleep;
}  // namespace

void MySleep(unsigned ms) {
  if (ms == 0) return;
  SleepFunction sleep;
  {
    std::lock_guard<std::mutex> lock(g_os_mutex);
    sleep = g_sleep;
  }
  const std::chrono::milliseconds duration(ms);
  if (sleep) {
    sleep(duration);
  } else {
    std::this_thread::sleep_for(duration);
  }
}

SleepFunction SetSleepFunction(SleepFunction sleep) {
  std::lock_guard<std::mutex> lock(g_os_mutex);
  std::swap(g_sleep, sleep);
  return sleep;
}

}  // namespace kvs::utils
