#include "vexa/executor/executor.h"

#include <malloc.h>

#include <climits>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "kvlog/log_fmt.h"
#include "vexa/executor/monitor.h"
#include "vexa/executor/work_unit.h"

namespace vexa {
namespace v1 {
namespace {

thread_local Executor* gCurrent = nullptr;

// Packets and frames (up to a few MB) are allocated and freed at a high rate.
// With glibc's defaults a freed block at the top of a heap is given back to
// the system, and a block above the mmap threshold is always fresh memory:
// either way its pages fault in again on the next packet. Blocks below 32 MiB
// (glibc's own upper bound for the threshold) stay in the heap, up to 16 MiB
// of free top is kept, and a heap grows 1 MiB beyond the need at a time.
// Once per process.
void TuneAllocator() {
  static std::once_flag once;
  std::call_once(once, [] {
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 16 << 20);
    ::mallopt(M_TOP_PAD, 1 << 20);
  });
}

// The External unit as its monitor callback sees it: cleared before the unit
// goes, since a watch may still fire during the rest of the teardown.
struct BlockedTarget {
  std::mutex mutex;
  WorkUnit* unit = nullptr;
};

}  // namespace

class Executor::ExecutorImpl {
 public:
  std::shared_ptr<BlockedTarget> external_target = std::make_shared<BlockedTarget>();
  std::unique_ptr<Monitor> monitor;
  std::unique_ptr<WorkUnit> io;
  std::unique_ptr<WorkUnit> core;
  std::unique_ptr<WorkUnit> external;
};

Executor::Executor(const std::string& name) : Executor(name, ExecutorTimings{}) {}

Executor::Executor(const std::string& name, const ExecutorTimings& timings) : impl_(std::make_unique<ExecutorImpl>()) {
  TuneAllocator();
  impl_->monitor = std::make_unique<Monitor>(name + "Monitor");
  impl_->io = std::make_unique<WorkUnit>(*impl_->monitor, name + "Io", 1, timings.replacement_delay, timings.spin);
  impl_->core =
      std::make_unique<WorkUnit>(*impl_->monitor, name + "Core", 1, timings.replacement_delay, timings.spin);
  impl_->external =
      std::make_unique<WorkUnit>(*impl_->monitor, name + "External", INT_MAX, timings.replacement_delay);

  const auto io_ms = timings.io_threshold;
  const auto core_ms = timings.core_threshold;
  const auto external_ms = timings.external_threshold;
  impl_->monitor->AddConfig(impl_->io.get(), io_ms, [io_ms](std::thread::id) {
    KVLOGE("VEXA", "io work unit is blocked for {}ms", io_ms.count());
  });
  impl_->monitor->AddConfig(impl_->core.get(), core_ms, [core_ms](std::thread::id) {
    KVLOGE("VEXA", "core work unit is blocked for {}ms", core_ms.count());
  });
  impl_->external_target->unit = impl_->external.get();
  impl_->monitor->AddConfig(impl_->external.get(), external_ms,
                            [target = impl_->external_target, external_ms](std::thread::id id) {
    {
      std::lock_guard<std::mutex> lock(target->mutex);
      if (target->unit != nullptr) target->unit->OnBlocked(id);
    }
    KVLOGE("VEXA", "external work unit is blocked for {}ms", external_ms.count());
  });

  impl_->core->Exec("Executor", [this] { gCurrent = this; });
  impl_->io->Exec("Executor", [this] { gCurrent = this; });
}

Executor::~Executor() {
  try {
    impl_->io->Exec("~Executor", [] { gCurrent = nullptr; });
    impl_->core->Exec("~Executor", [] { gCurrent = nullptr; });
  } catch (const std::exception& e) {
    KVLOGC("VEXA", "Executor teardown failed: {}", e.what());
    std::terminate();
  }
  {
    std::lock_guard<std::mutex> lock(impl_->external_target->mutex);
    impl_->external_target->unit = nullptr;
  }
  impl_->external.reset();
  impl_->core.reset();
  impl_->io.reset();
  impl_->monitor.reset();
}

void Executor::Exec(const std::string& tag, std::function<void()> task) { impl_->core->Exec(tag, std::move(task)); }

void Executor::Io(const std::string& tag, std::function<void()> task) { impl_->io->Exec(tag, std::move(task)); }

void Executor::Post(const std::string& tag, Life* life, std::function<void()> task) {
  // The token that never dies needs no guard.
  if (life == nullptr || life == &Life::Always()) {
    impl_->core->Post(tag, std::move(task));
    return;
  }
  impl_->core->Post(tag, life->Guard(std::move(task)));
}

Timer Executor::Delay(const std::string& tag, Life* life, std::chrono::milliseconds delay,
                      std::function<void()> task) {
  Life* owner = life != nullptr ? life : &Life::Always();
  return impl_->core->Delay(tag, delay, owner->Guard(std::move(task)));
}

void Executor::Callback(const std::string& tag, std::function<void()> task) {
  impl_->external->Post(tag, std::move(task));
}

void Executor::IoPost(const std::string& tag, std::function<void()> task) { impl_->io->Post(tag, std::move(task)); }

Executor* Executor::Current() { return gCurrent; }

asio::io_context& Executor::GetIoContext() {
  if (gCurrent == nullptr) throw std::logic_error("GetIoContext outside an executor thread");
  return gCurrent->impl_->io->GetAsioContext();
}

asio::io_context& Executor::GetCoreContext() {
  if (gCurrent == nullptr) throw std::logic_error("GetCoreContext outside an executor thread");
  return gCurrent->impl_->core->GetAsioContext();
}

}  // namespace v1
}  // namespace vexa
