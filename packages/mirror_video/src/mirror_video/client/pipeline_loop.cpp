#include "mirror_video/client/pipeline_loop.h"

#include <sched.h>

#include <exception>
#include <future>
#include <utility>

#include <asio/post.hpp>

#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "mirror_video/log_tag.h"
#include "vexa/executor/work_unit.h"

namespace vexa {
namespace video {

PipelineLoop::PipelineLoop(std::string thread_name, std::chrono::microseconds spin)
    : thread_name_(std::move(thread_name)), spin_(spin), guard_(asio::make_work_guard(io_)) {
  thread_ = std::thread([this] { Run(); });
}

PipelineLoop::~PipelineLoop() { Shutdown(); }

void PipelineLoop::Run() {
  kvlog::v3::SetCurrentThreadName(thread_name_.c_str());
  for (;;) {
    try {
      vexa::WorkUnit::RunLoop(io_, spin_, ending_);
      break;
    } catch (const std::exception& e) {
      KVLOGE(kLogTag, "Task on the pipeline loop failed: {}", e.what());
    } catch (...) {
      KVLOGE(kLogTag, "Task on the pipeline loop failed");
    }
  }
  KVLOGI(kLogTag, "thread exit");
}

bool PipelineLoop::RunInThisThread(const std::function<void()>& task) {
  std::promise<void> done;
  auto finished = done.get_future();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!accepting_) return false;
    // Posted work keeps the loop running, so the task runs even when the
    // loop is shut down right after.
    asio::post(io_, [&task, &done] {
      try {
        task();
      } catch (const std::exception& e) {
        KVLOGE(kLogTag, "Task on the pipeline loop failed: {}", e.what());
      } catch (...) {
        KVLOGE(kLogTag, "Task on the pipeline loop failed");
      }
      done.set_value();
    });
  }
  if (spin_.count() > 0) {
    // A short task ends while the caller still looks: no sleep, no wake-up.
    using Clock = std::chrono::steady_clock;
    for (const auto until = Clock::now() + spin_; Clock::now() < until;) {
      if (finished.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return true;
      sched_yield();
    }
  }
  finished.wait();
  return true;
}

void PipelineLoop::Shutdown(const std::function<void()>& final_task) {
  if (!thread_.joinable()) return;
  if (final_task) RunInThisThread(final_task);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    accepting_ = false;
  }
  ending_ = true;
  guard_.reset();
  thread_.join();
}

}  // namespace video
}  // namespace vexa
