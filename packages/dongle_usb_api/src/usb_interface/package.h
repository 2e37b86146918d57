// Bookkeeping of one outstanding op id, shared by the waiting thread and the
// report thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

struct Package {
  uint32_t op_id = 0;
  uint32_t write_pos = 0;
  std::atomic<bool> is_receive_end{false};
  int64_t data_length = 0;  // total of the latest report; -1 when cancelled
  std::vector<uint8_t> data;
  // Total announced by the first report; -1 before it.
  int64_t first_total = -1;
  // The answer cannot be stored (oversized or inconsistent total).
  bool refused = false;
};

struct DataLock {
  std::mutex mutex;
  std::condition_variable cv;
};
