// A controller's control pipe joined in memory to a scripted panel: a second
// control pipe on the same pid that records what arrives and answers on the
// test's word. Data pipes handed out by Creator() have their panel end kept
// here by pid.
#pragma once

#include <pthread.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "device_control/common/error_code.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa_fixtures/pipe_fixture.h"

namespace dc_test {

using json = nlohmann::json;
using Bytes = std::vector<uint8_t>;

inline std::string ThreadName() {
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof(name));
  return name;
}

// Where and when a callback ran.
struct CallSite {
  std::thread::id thread;
  std::string thread_name;
};

inline CallSite Here() { return {std::this_thread::get_id(), ThreadName()}; }

// Values handed to callbacks, with where each call ran; any thread.
template <typename T>
class Recorder {
 public:
  void Add(T value) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.emplace_back(std::move(value), Here());
  }
  std::vector<T> Values() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<T> values;
    for (const auto& call : calls_) values.push_back(call.first);
    return values;
  }
  std::vector<CallSite> Sites() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<CallSite> sites;
    for (const auto& call : calls_) sites.push_back(call.second);
    return sites;
  }
  size_t Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.size();
  }
  bool WaitCount(size_t n) const {
    return testsupport::WaitFor([&] { return Count() >= n; });
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<T, CallSite>> calls_;
};

// A data pipe that counts its closing.
class TrackedPipe : public vexa::v1::BasePipe {
 public:
  TrackedPipe(std::shared_ptr<vexa::PortProxy> port, std::shared_ptr<std::atomic<int>> closed)
      : BasePipe(std::move(port), false), closed_(std::move(closed)) {}
  ~TrackedPipe() override { ++*closed_; }

 private:
  std::shared_ptr<std::atomic<int>> closed_;
};

class PanelFixture : public udc_test::PipeFixture {
 protected:
  static constexpr uint32_t kCtrlPid = 10;
  static constexpr uint32_t kFirstDataPid = 1000;

  void SetUp() override {
    PipeFixture::SetUp();
    log_mark_ = testsupport::ReadOwnLog().size();
    Exec([this] {
      core_id_ = std::this_thread::get_id();
      auto& io = vexa::v1::Executor::GetCoreContext();
      ctrl_pipe_ = std::make_shared<vexa::v1::ControlPipe>(
          std::make_unique<vexa::v1::BasePipe>(ProxyA(io, kCtrlPid), true),
          std::make_unique<vexa::v1::IdContentConverter>());
      panel_ = std::make_unique<vexa::v1::ControlPipe>(std::make_unique<vexa::v1::BasePipe>(ProxyB(io, kCtrlPid), true),
                                                       std::make_unique<vexa::v1::IdContentConverter>());
      for (uint32_t id = 0; id < 16; ++id) {
        panel_->Register(id, [this, id](const json& content) { received_[id].push_back(content); });
      }
    });
  }

  void TearDown() override {
    Exec([this] {
      panel_data_.clear();
      panel_.reset();
      ctrl_pipe_.reset();
    });
    PipeFixture::TearDown();
  }

  // What the panel got with the id, in order.
  std::vector<json> Received(uint32_t id) {
    std::vector<json> got;
    Exec([&] { got = received_[id]; });
    return got;
  }
  bool WaitReceived(uint32_t id, size_t count) {
    return WaitOnCore([&] { return received_[id].size() >= count; });
  }
  // The n-th request of the id: its envelope's trace id.
  std::string TraceId(uint32_t id, size_t n = 0) {
    EXPECT_TRUE(WaitReceived(id, n + 1));
    auto got = Received(id);
    return got.size() > n ? got[n].value("traceId", "") : "";
  }
  // The wire texts the controller sent on its control pipe.
  std::vector<std::string> Wire() {
    std::vector<std::string> texts;
    for (const auto& bytes : SentByA(kCtrlPid)) texts.push_back(udc_test::S(bytes));
    return texts;
  }

  // A message of the panel, as it would come from the line.
  void PanelSend(uint32_t id, const json& content) {
    Exec([&] { panel_->Send(id, "panel", content); });
  }
  // A reply in the envelope, echoing the trace id.
  void Reply(uint32_t id, const std::string& traceId, const json& content) {
    json envelope = json::object();
    envelope["traceId"] = traceId;
    envelope["content"] = content;
    PanelSend(id, envelope);
  }
  // Waits until the controller's end has handled every message the panel
  // sent before: a message of an id nobody handles leaves its log line.
  void Drain() {
    const uint32_t marker = 900 + drains_++;
    Exec([&] { panel_->Send(marker, "drain", json::object()); });
    EXPECT_TRUE(WaitLog(fmt::format("No handler found. id = {},", marker)));
  }

  // Waits until the External unit has run what was handed to it before.
  void DrainExternal() {
    auto done = std::make_shared<std::atomic<bool>>(false);
    executor_->Callback("test", [done] { *done = true; });
    EXPECT_TRUE(testsupport::WaitFor([&] { return done->load(); }));
  }

  // Creator of data pipes: one end of a fresh pair per call.
  vexa::ctrl::DataPipeCreator Creator() {
    return [this]() -> std::unique_ptr<vexa::v1::BasePipe> {
      const uint32_t pid = next_data_pid_++;
      auto& io = vexa::v1::Executor::GetCoreContext();
      panel_data_[pid] = std::make_unique<vexa::v1::BasePipe>(ProxyB(io, pid), false);
      return std::make_unique<TrackedPipe>(ProxyA(io, pid), closed_pipes_);
    };
  }
  // Bytes from the panel on a data pipe.
  void SendData(uint32_t pid, const Bytes& bytes) {
    Exec([&] {
      auto it = panel_data_.find(pid);
      ASSERT_NE(it, panel_data_.end()) << pid;
      it->second->ForceSend(bytes, json::object());
    });
  }
  void SendData(uint32_t pid, const std::string& text) { SendData(pid, Bytes(text.begin(), text.end())); }

  // Log lines since the test began that contain the text.
  std::vector<std::string> Log(const std::string& text) {
    auto lines = testsupport::ReadOwnLog();
    std::vector<std::string> found;
    for (size_t i = log_mark_; i < lines.size(); ++i) {
      if (lines[i].find(text) != std::string::npos) found.push_back(lines[i]);
    }
    return found;
  }
  bool WaitLog(const std::string& text, size_t count = 1) {
    return testsupport::WaitFor([&] { return Log(text).size() >= count; });
  }

  std::thread::id core_id_;
  std::shared_ptr<vexa::v1::ControlPipe> ctrl_pipe_;
  // Core only.
  std::unique_ptr<vexa::v1::ControlPipe> panel_;
  std::map<uint32_t, std::vector<json>> received_;
  std::map<uint32_t, std::unique_ptr<vexa::v1::BasePipe>> panel_data_;
  std::atomic<uint32_t> next_data_pid_{kFirstDataPid};
  // Data pipes of the controller's end closed so far.
  std::shared_ptr<std::atomic<int>> closed_pipes_ = std::make_shared<std::atomic<int>>(0);
  size_t log_mark_ = 0;
  uint32_t drains_ = 0;
};

}  // namespace dc_test
