// Feeds an MD5Calculator on a thread of its own, so that digesting a slice
// overlaps with reading, sending, receiving and writing the next ones. Up to
// a few slices wait in order; a caller with a full queue waits for room. The
// thread starts with the first slice that is not also the last; a file of
// one slice is digested in place. Called from one thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "file_transfer/common/md5_calculator.h"

namespace vexa {
namespace transfer {

class BackgroundMd5 {
 public:
  // Slices that may wait for the thread.
  static constexpr size_t kDepth = 4;

  explicit BackgroundMd5(std::shared_ptr<MD5Calculator> calculator, size_t depth = kDepth);
  // Waits until every slice given is digested.
  ~BackgroundMd5();
  BackgroundMd5(const BackgroundMd5&) = delete;
  BackgroundMd5& operator=(const BackgroundMd5&) = delete;

  // Waits for room in the queue, then queues the slice.
  void Update(std::vector<uint8_t>&& bytes, bool last);
  // Waits until every slice given is digested.
  void Wait();

 private:
  void Run();
  // With the lock held; true while the thread runs.
  bool StartThread();

  std::shared_ptr<MD5Calculator> calculator_;
  const size_t depth_;
  std::mutex mutex_;
  std::condition_variable work_cv_;
  std::condition_variable idle_cv_;
  std::deque<std::vector<uint8_t>> queue_;
  bool busy_ = false;  // the thread digests a slice it took off the queue
  bool stop_ = false;
  bool started_ = false;
  std::thread thread_;
};

}  // namespace transfer
}  // namespace vexa
