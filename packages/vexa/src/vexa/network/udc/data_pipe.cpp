#include "vexa/network/udc/data_pipe.h"

#include <asio/post.hpp>
#include <nlohmann/json.hpp>

#include <exception>
#include <future>

#include "kvlog/log.h"
#include "kvlog/log_fmt.h"

namespace vexa {
namespace v1 {

namespace {
constexpr const char* kTag = "VEXA";
}

DataPipe::DataPipe(const std::string& name, std::unique_ptr<asio::io_context> io, std::unique_ptr<BasePipe> pipe)
    : name_(name),
      io_(std::move(io)),
      work_(std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(io_->get_executor())),
      executor_(io_->get_executor()),
      pipe_(std::move(pipe)) {
  thread_ = std::thread([this] {
    kvlog::v3::SetCurrentThreadName(name_.c_str());
    KVLOGI(kTag, "Thread {} run", name_);
    for (;;) {
      try {
        io_->run();
        break;
      } catch (const std::exception& e) {
        // A node or callback threw; the thread goes on serving the pipe.
        KVLOGE(kTag, "Thread {} caught: {}", name_, e.what());
      }
    }
    KVLOGI(kTag, "Thread {} exit", name_);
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

void DataPipe::Run(std::function<void()> fn) {
  if (std::this_thread::get_id() == thread_id_) {
    fn();
    return;
  }
  std::promise<void> promise;
  auto future = promise.get_future();
  {
    std::lock_guard<std::mutex> lock(post_mutex_);
    asio::post(executor_, [fn = std::move(fn), promise = std::move(promise)]() mutable {
      try {
        fn();
        promise.set_value();
      } catch (...) {
        promise.set_exception(std::current_exception());
      }
    });
  }
  try {
    future.get();
  } catch (const std::future_error& e) {
    if (e.code() != std::future_errc::broken_promise) throw;
    // The pipe was destroyed before the call ran; this object is gone.
    KVLOGW(kTag, "Call dropped: data pipe destroyed");
  }
}

}  // namespace v1
}  // namespace vexa
