// Feeds an MD5Calculator on a thread of its own, one slice at a time, so
// that digesting a slice overlaps with receiving and writing the next. The
// thread starts with the first slice that is not also the last; a file of
// one slice is digested in place. Called from one thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "file_transfer/common/md5_calculator.h"

namespace vexa {
namespace transfer {

class BackgroundMd5 {
 public:
  explicit BackgroundMd5(std::shared_ptr<MD5Calculator> calculator);
  // Waits for the slice in hand.
  ~BackgroundMd5();
  BackgroundMd5(const BackgroundMd5&) = delete;
  BackgroundMd5& operator=(const BackgroundMd5&) = delete;

  // Waits until the slice before is digested, then digests this one.
  void Update(std::vector<uint8_t>&& bytes, bool last);
  // Waits until every slice given is digested.
  void Wait();

 private:
  void Run();
  // With the lock held and the thread idle.
  bool StartThread();

  std::shared_ptr<MD5Calculator> calculator_;
  std::mutex mutex_;
  std::condition_variable work_cv_;
  std::condition_variable idle_cv_;
  std::vector<uint8_t> slice_;
  bool busy_ = false;
  bool stop_ = false;
  bool started_ = false;
  std::thread thread_;
};

}  // namespace transfer
}  // namespace vexa
