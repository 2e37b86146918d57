// Device sessions on a real executor, with an in-memory message pipe, a
// recording send-request function and a hand-moved clock.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "byod/client/common/device_session_internal.h"
#include "byod/common/i_device_session_message_pipe.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace byod {
namespace client {
namespace testing {

struct SentMessage {
  MessageId id;
  nlohmann::json content;
  bool onCore;
};

class MemoryPipe : public IDeviceSessionMessagePipe {
 public:
  MemoryPipe(vexa::v1::Executor& executor, uint32_t pid) : executor_(executor), pid_(pid) {}

  uint32_t GetPid() const override { return pid_; }
  void Register(MessageId id, vexa::v1::Life* owner, Handler handler) override {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[id] = owner ? Handler(owner->Guard(std::move(handler))) : std::move(handler);
  }
  void Send(MessageId id, const nlohmann::json& content) override {
    std::lock_guard<std::mutex> lock(mutex_);
    sent_.push_back({id, content, vexa::v1::Executor::Current() == &executor_});
  }
  // Runs the registered handler on Core and waits for it.
  void Deliver(MessageId id, const nlohmann::json& content) {
    executor_.Exec("MemoryPipe::Deliver", [&] {
      Handler handler;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = handlers_.find(id);
        if (it == handlers_.end()) return;
        handler = it->second;
      }
      handler(content);
    });
  }
  std::vector<SentMessage> Sent() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
  }
  std::vector<SentMessage> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(sent_, {});
  }

 private:
  vexa::v1::Executor& executor_;
  uint32_t pid_;
  std::mutex mutex_;
  std::map<MessageId, Handler> handlers_;
  std::vector<SentMessage> sent_;
};

class SessionFixture : public ::testing::Test {
 protected:
  SessionFixture() : executor_("byod-session-test"), pipe_(std::make_shared<MemoryPipe>(executor_, 77)) {}

  DeviceSessionTimings Timings() {
    DeviceSessionTimings t;
    t.clock = [this] { return now_.load(); };
    return t;
  }
  DeviceSessionInternal::SendRequest Recorder() {
    return [this](const nlohmann::json& request) {
      std::lock_guard<std::mutex> lock(requestsMutex_);
      requests_.push_back(request);
    };
  }
  std::vector<nlohmann::json> Requests() {
    std::lock_guard<std::mutex> lock(requestsMutex_);
    return requests_;
  }
  // Waits until every task posted to Core so far has run.
  void DrainCore() {
    executor_.Exec("drain", [] {});
  }
  template <typename F>
  auto OnCore(F&& f) {
    return executor_.Exec("test", std::forward<F>(f));
  }
  // Lines with the text logged since the mark.
  static size_t Count(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

  std::atomic<uint64_t> now_{1000000};
  vexa::v1::Executor executor_;
  std::shared_ptr<MemoryPipe> pipe_;
  std::mutex requestsMutex_;
  std::vector<nlohmann::json> requests_;
};

// Records a session's signals as text, in order.
class SignalLog : public ObserverBase {
 public:
  explicit SignalLog(DeviceSessionInternal& s) {
    Connect(s.started_, [this] { Add("started"); });
    Connect(s.stopped_, [this] { Add("stopped"); });
    Connect(s.errorOccurred_, [this](ErrorCode c) { Add("error " + std::to_string(static_cast<int>(c))); });
    Connect(s.finished_, [this] { Add("finished"); });
  }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(events_, {});
  }

 private:
  void Add(std::string e) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(e));
  }
  std::mutex mutex_;
  std::vector<std::string> events_;
};

}  // namespace testing
}  // namespace client
}  // namespace byod
}  // namespace vexa
