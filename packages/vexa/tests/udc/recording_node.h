// A pass-through pipe node for the pipe tests: records every Pack and Unpack
// (node name, operation, thread, meta, size) into a shared journal, logs it,
// and can be told to report busy or to block its Pack.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "kvlog/log_fmt.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace udc_test {

struct Event {
  std::string node;
  std::string op;  // "Pack" or "Unpack"
  std::thread::id thread;
  nlohmann::json meta;
  size_t size = 0;
};

class Journal {
 public:
  void Add(Event event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(event));
  }
  std::vector<Event> Events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  // "A.Pack", "B.Unpack", ... in order.
  std::vector<std::string> Order() const {
    std::vector<std::string> order;
    for (const auto& e : Events()) order.push_back(e.node + "." + e.op);
    return order;
  }
  size_t Count(const std::string& op) const {
    size_t n = 0;
    for (const auto& e : Events()) n += e.op == op;
    return n;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

class RecordingNode : public vexa::v1::LinkedPipeNode {
 public:
  RecordingNode(std::string name, std::shared_ptr<Journal> journal)
      : name_(std::move(name)), journal_(std::move(journal)) {}

  std::string GetName() const override { return name_; }
  bool IsBusy() const override { return busy_ || LinkedPipeNode::IsBusy(); }

  void Pack(const std::vector<uint8_t>& data, nlohmann::json&& meta) override {
    Record("Pack", data.size(), meta);
    if (block_) block_();
    next_->Pack(data, std::move(meta));
  }
  void Unpack(std::vector<uint8_t>&& data, nlohmann::json&& meta) override {
    Record("Unpack", data.size(), meta);
    prior_->Unpack(std::move(data), std::move(meta));
  }

  void SetBusy(bool busy) { busy_ = busy; }
  // Runs inside every Pack, before passing the buffer on.
  void SetBlock(std::function<void()> block) { block_ = std::move(block); }

 private:
  void Record(const char* op, size_t size, const nlohmann::json& meta) {
    KVLOGI("TEST", "{} {} size = {} meta = {}", name_, op, size, meta.dump());
    journal_->Add(Event{name_, op, std::this_thread::get_id(), meta, size});
  }

  std::string name_;
  std::shared_ptr<Journal> journal_;
  std::atomic<bool> busy_{false};
  std::function<void()> block_;
};

}  // namespace udc_test
