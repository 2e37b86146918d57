#include "vexa/network/udc/data_pipe.h"

#include <sched.h>
#include <asio/post.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "vexa/log_tag.h"

namespace vexa {
namespace v1 {

namespace {

using Clock = std::chrono::steady_clock;

// How long the pipe's thread looks for more work, and a caller for its
// result, before sleeping: a burst of calls then costs no wake-ups.
constexpr std::chrono::microseconds kSpin{50};

// Between looks the spinning thread gives way: a thread it has just woken may
// have been queued on its CPU, and would otherwise wait for the spin to end.
void Relax() { sched_yield(); }

// A call carried over to the pipe's thread, as its caller waits for it.
struct Call {
  enum State : int { kPending, kDone, kFailed, kDropped };

  void Finish(State result) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      state.store(result, std::memory_order_release);
    }
    cv.notify_one();
  }

  State Wait() {
    const auto until = Clock::now() + kSpin;
    State result = kPending;
    while ((result = state.load(std::memory_order_acquire)) == kPending && Clock::now() < until) Relax();
    if (result != kPending) return result;
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [&] { return state.load(std::memory_order_acquire) != kPending; });
    return state.load(std::memory_order_acquire);
  }

  std::atomic<State> state{kPending};
  std::mutex mutex;
  std::condition_variable cv;
  std::exception_ptr error;
};

// Runs the call on the pipe's thread; destroyed unrun, it tells the caller
// the call was dropped.
class CallTask {
 public:
  CallTask(std::shared_ptr<Call> call, std::function<void()> fn) : call_(std::move(call)), fn_(std::move(fn)) {}
  CallTask(CallTask&&) = default;
  CallTask& operator=(CallTask&&) = delete;
  ~CallTask() {
    if (call_) call_->Finish(Call::kDropped);
  }

  void operator()() {
    auto call = std::move(call_);
    try {
      fn_();
    } catch (...) {
      call->error = std::current_exception();
      call->Finish(Call::kFailed);
      return;
    }
    call->Finish(Call::kDone);
  }

 private:
  std::shared_ptr<Call> call_;
  std::function<void()> fn_;
};

}  // namespace

DataPipe::DataPipe(const std::string& name, std::unique_ptr<asio::io_context> io, std::unique_ptr<BasePipe> pipe)
    : name_(name),
      io_(std::move(io)),
      work_(std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(io_->get_executor())),
      executor_(io_->get_executor()),
      pipe_(std::move(pipe)) {
  thread_ = std::thread([this] {
    kvlog::v3::SetCurrentThreadName(name_.c_str());
    KVLOGI(kLogTag, "Thread {} run", name_);
    for (;;) {
      try {
        RunSpinning();
        break;
      } catch (const std::exception& e) {
        // A node or callback threw; the thread goes on serving the pipe.
        KVLOGE(kLogTag, "Thread {} caught: {}", name_, e.what());
      }
    }
    KVLOGI(kLogTag, "Thread {} exit", name_);
  });
  thread_id_ = thread_.get_id();
}

DataPipe::~DataPipe() {
  work_.reset();
  io_->stop();
  if (thread_.joinable()) thread_.join();
  // No other thread touches the pipe now.
  pipe_.reset();
  // A caller may still be inside its post.
  { std::lock_guard<std::mutex> lock(post_mutex_); }
  // Calls still queued are destroyed unrun here; their callers wake up.
  io_.reset();
}

uint32_t DataPipe::GetPid() const { return pipe_->GetPid(); }

Requirement DataPipe::GetRequirement() const { return pipe_->GetRequirement(); }

void DataPipe::AppendNode(std::shared_ptr<IPipeNode> node) {
  Run([this, &node] { pipe_->AppendNode(std::move(node)); });
}

std::string DataPipe::GetNodesName() const { return pipe_->GetNodesName(); }

void DataPipe::ForceSend(const std::vector<uint8_t>& data, const nlohmann::json& meta) {
  Run([this, &data, &meta] { pipe_->ForceSend(data, meta); });
}

void DataPipe::Recv(BasePipe::RecvHandler handler) {
  Run([this, &handler] { pipe_->Recv(handler); });
}

void DataPipe::RunSpinning() {
  while (!io_->stopped()) {
    if (io_->poll() > 0) continue;
    bool more = false;
    for (const auto until = Clock::now() + kSpin; !more && Clock::now() < until;) {
      more = io_->poll_one() > 0;
      if (!more) Relax();
    }
    if (!more) io_->run_one();
  }
}

void DataPipe::Run(std::function<void()> fn) {
  if (std::this_thread::get_id() == thread_id_) {
    fn();
    return;
  }
  auto call = std::make_shared<Call>();
  {
    std::lock_guard<std::mutex> lock(post_mutex_);
    asio::post(executor_, CallTask(call, std::move(fn)));
  }
  switch (call->Wait()) {
    case Call::kFailed:
      std::rethrow_exception(call->error);
    case Call::kDropped:
      // The pipe was destroyed before the call ran; this object is gone.
      KVLOGW(kLogTag, "Call dropped: data pipe destroyed");
      return;
    default:
      return;
  }
}

}  // namespace v1
}  // namespace vexa
