// The client core against the test qlink server and the test gateway on
// loopback. The core is a process-wide object that cannot restart, so each
// case runs in its own process; the fixture starts the core, the server and
// the gateway, and records every status and data callback.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../utils/log_capture.h"
#include "base/app/src/app.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/net/reachability.h"
#include "base/deps/net/reachability_apple.h"
#include "qlink_base/nub_thread.h"
#include "base/deps/utils/nub_thread_array.h"
#include "httppeer/test_gateway.h"
#include "qlink_peer/test_qlink_server.h"
#include "source_hooks.h"
#include "testsupport/wait.h"

namespace apptest {

using Clock = std::chrono::steady_clock;

const char kUserToken[] = "user-token-3f9a1c77e2";
const char kServerToken[] = "server-token-b81d04c95e";

struct StatusCall {
  int key = 0;
  int code = 0;
  std::string text;
  ms::Context context;
  uint32_t thread = 0;
  Clock::time_point at;
};

struct DataCall {
  int key = 0;
  std::string data;
  ms::Context context;
  uint32_t thread = 0;
};

inline std::mutex& RecordMutex() {
  static std::mutex m;
  return m;
}
inline std::vector<StatusCall>& StatusStore() {
  static std::vector<StatusCall> calls;
  return calls;
}
inline std::vector<DataCall>& DataStore() {
  static std::vector<DataCall> calls;
  return calls;
}

template <int Key>
void OnStatus(const ms::AppException& e, const ms::Context& context) {
  std::lock_guard<std::mutex> lock(RecordMutex());
  StatusStore().push_back({Key, e.code, e.what(), context, nub::getThreadId(), Clock::now()});
}

template <int Key>
void OnData(const std::string& data, const ms::Context& context) {
  std::lock_guard<std::mutex> lock(RecordMutex());
  DataStore().push_back({Key, data, context, nub::getThreadId()});
}

inline std::vector<StatusCall> Statuses(int key = -1) {
  std::lock_guard<std::mutex> lock(RecordMutex());
  std::vector<StatusCall> out;
  for (const auto& s : StatusStore())
    if (key < 0 || s.key == key) out.push_back(s);
  return out;
}

inline std::vector<DataCall> Data() {
  std::lock_guard<std::mutex> lock(RecordMutex());
  return DataStore();
}

// Log lines with the time they were written, beside the shared capture.
struct TimedLine {
  Clock::time_point at;
  std::string text;
};
inline std::vector<TimedLine>& TimedStore() {
  static std::vector<TimedLine> lines;
  return lines;
}
inline void CaptureTimed(const char* file, int line, const char* function, int level, const char* text) {
  {
    std::lock_guard<std::mutex> lock(RecordMutex());
    TimedStore().push_back({Clock::now(), text});
  }
  qlinktest::CaptureA(file, line, function, level, text);
}

// Seconds from the last line starting with anchor before (not at) the index-th
// (0 first) retry attempt to that attempt's start; negative when missing.
inline double RetryDelay(const std::string& anchor, size_t index) {
  std::lock_guard<std::mutex> lock(RecordMutex());
  const auto& lines = TimedStore();
  size_t seen = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text != "start connect task type: retry") continue;
    if (seen++ != index) continue;
    for (size_t j = i; j-- > 0;)
      if (lines[j].text.rfind(anchor, 0) == 0) return std::chrono::duration<double>(lines[i].at - lines[j].at).count();
    return -1;
  }
  return -1;
}

inline bool WaitStatuses(size_t n, int key = -1) {
  return testsupport::WaitFor([&] { return Statuses(key).size() >= n; }, std::chrono::seconds(20));
}

inline bool WaitData(size_t n) {
  return testsupport::WaitFor([&] { return Data().size() >= n; }, std::chrono::seconds(20));
}

inline bool LoggedPrefix(int level, const std::string& prefix) {
  for (const auto& l : qlinktest::Captured())
    if (l.level == level && l.text.rfind(prefix, 0) == 0) return true;
  return false;
}

inline int CountLogged(int level, const std::string& text) {
  int n = 0;
  for (const auto& l : qlinktest::Captured()) n += l.level == level && l.text == text;
  return n;
}

inline bool WaitLoggedPrefix(int level, const std::string& prefix) {
  return testsupport::WaitFor([&] { return LoggedPrefix(level, prefix); }, std::chrono::seconds(20));
}

// Thread counts of the scheduler's io workers (worker 0 runs timers only)
// and of the callback workers.
inline std::vector<uint32_t> IoThreads() {
  std::vector<std::pair<unsigned int, unsigned int>> q;
  net::Scheduler::instance().getQueueSize(q);
  std::vector<uint32_t> ids;
  for (size_t i = 1; i < q.size(); ++i) ids.push_back(q[i].first);
  return ids;
}

inline std::vector<uint32_t> CallbackThreads() {
  std::vector<std::pair<unsigned int, unsigned int>> q;
  nub::ThreadArray::instance().getQueueSize(q);
  std::vector<uint32_t> ids;
  for (const auto& w : q) ids.push_back(w.first);
  return ids;
}

// Runs f on the io worker of the core's connection and waits until it ran.
inline bool OnCoreWorker(const std::function<void()>& f) { return qlinkpeer::TestQlinkServer::OnWorker(1, f); }

// The thread ids (as log lines and callbacks see them) of the core's io
// worker and of the callback worker of a key.
inline uint32_t CoreWorkerThread() {
  uint32_t id = 0;
  OnCoreWorker([&] { id = nub::getThreadId(); });
  return id;
}

class ThreadProbe : public nub::ThreadArray::Task {
 public:
  explicit ThreadProbe(std::atomic<uint32_t>* out) : out_(out) {}
  void run() override { *out_ = nub::getThreadId(); }
  const std::string& name() override { return name_; }

 private:
  std::atomic<uint32_t>* out_;
  std::string name_ = "probe";
};

inline uint32_t CallbackWorkerThread(unsigned long key) {
  std::atomic<uint32_t> id{0};
  if (!nub::ThreadArray::instance().addTask(key, new ThreadProbe(&id))) return 0;
  testsupport::WaitFor([&] { return id.load() != 0; });
  return id;
}

// Hands the reachability listener a scripted source, held: its first post
// waits until the test releases it, after the core set its callback.
class ScriptedReachability {
 public:
  ScriptedReachability() {
    net::setReachabilityFlagSourceFactory([this](const std::string&) {
      auto s = std::make_shared<net::ScriptedReachabilitySource>();
      s->hold(true);
      std::lock_guard<std::mutex> lock(mutex_);
      sources_.push_back(s);
      return s;
    });
  }
  ~ScriptedReachability() { net::setReachabilityFlagSourceFactory(nullptr); }
  std::shared_ptr<net::ScriptedReachabilitySource> first() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sources_.empty() ? nullptr : sources_.front();
  }

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<net::ScriptedReachabilitySource>> sources_;
};

class AppFixture : public ::testing::Test {
 protected:
  virtual int WorkThreads() const { return 2; }

  void SetUp() override {
    nub::Log::setLogCallback(&CaptureTimed, "");
    app().initialize("app1", 3, WorkThreads(), 1);
    app().setSslEnable(false);
    app().setGroup("g1");
    server_ = new qlinkpeer::TestQlinkServer();
    port_ = server_->Start();
    ASSERT_NE(port_, 0);
    gateway_.SetQlinkPort(port_);
    qlinkpeer::Answer ack;
    ack.cid = "srv-cid";
    ack.token = kServerToken;
    server_->SetAnswer(qlink::CONNECT, ack);
  }

  void TearDown() override {
    app().finalize();
    // The watch's run-loop thread ends before the process's statics go.
    if (auto monitor = AppleReachAdapater::ReachabilityImpl::shareInstance()) monitor->stop();
    nub::Log::setLogCallback(nullptr, "");
  }

  static ms::App& app() { return ms::App::instance(); }

  int Connect(const std::string& data = "{\"device\":{\"device_id\":\"d1\"}}") {
    return app().connect(gateway_.Url(), "c1", "u1", kUserToken, data);
  }

  // Connects and waits for the success report (status handler key 9).
  bool ConnectAndWait() {
    app().subscribe(&OnStatus<9>, 9);
    const size_t before = Successes();
    if (Connect() != 0) return false;
    return testsupport::WaitFor([&] { return Successes() > before && app().isConnected(); },
                                std::chrono::seconds(20));
  }

  size_t Successes() {
    size_t n = 0;
    for (const auto& s : Statuses(9)) n += s.code == 0;
    return n;
  }

  std::vector<const qlink::Connect*> Connects(std::vector<qlinkpeer::Received>& keep) {
    keep = server_->received(qlink::CONNECT);
    std::vector<const qlink::Connect*> out;
    for (const auto& r : keep) out.push_back(r.as<qlink::Connect>());
    return out;
  }

  ScriptedReachability reachability_;
  httppeer::TestGateway gateway_;
  nub::RcVar<qlinkpeer::TestQlinkServer> server_;
  unsigned short port_ = 0;
};

}  // namespace apptest
