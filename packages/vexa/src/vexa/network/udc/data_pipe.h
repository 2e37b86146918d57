// A base pipe with a thread of its own: the pipe owns a private io context
// and the thread that runs it, and carries every call of other threads over
// to that thread, waiting for it there. Must not be destroyed on its thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <nlohmann/json_fwd.hpp>

#include "vexa/executor/life.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/i_pipe.h"

namespace vexa {
namespace v1 {

class DataPipe : public IPipe, public Life {
 public:
  // pipe must have been built on io. The thread names itself name.
  DataPipe(const std::string& name, std::unique_ptr<asio::io_context> io, std::unique_ptr<BasePipe> pipe);
  ~DataPipe() override;
  DataPipe(const DataPipe&) = delete;
  DataPipe& operator=(const DataPipe&) = delete;

  asio::io_context& GetIoContext() const override { return *io_; }
  uint32_t GetPid() const override;
  Requirement GetRequirement() const override;

  void AppendNode(std::shared_ptr<IPipeNode> node);
  template <typename Node, typename... Args>
  DataPipe* AppendNode(Args&&... args) {
    AppendNode(std::shared_ptr<IPipeNode>(std::make_shared<Node>(std::forward<Args>(args)...)));
    return this;
  }
  // Read on the caller's thread without synchronisation; for logs.
  std::string GetNodesName() const;
  // Returns once the chain has taken the bytes on the pipe's thread.
  void ForceSend(const std::vector<uint8_t>& data, const nlohmann::json& meta);
  // The handler runs on the pipe's thread.
  void Recv(BasePipe::RecvHandler handler);

 private:
  // Runs fn on the pipe's thread and waits; inline on that thread. A call
  // that destruction drops returns without having run.
  void Run(std::function<void()> fn);
  // The thread's loop: runs the context until it stops, looking for more
  // work for a moment before sleeping.
  void RunSpinning();

  const std::string name_;
  std::unique_ptr<asio::io_context> io_;
  std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> work_;
  std::thread thread_;
  asio::io_context::executor_type executor_;
  std::thread::id thread_id_;
  std::unique_ptr<BasePipe> pipe_;
  // Held by callers across their post: asio may still touch the context just
  // after queueing, so the destructor takes it before the context goes.
  std::mutex post_mutex_;
};

}  // namespace v1
}  // namespace vexa
