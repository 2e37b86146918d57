// Shared pieces of the HTTP requester tests: the Qt application whose loop
// the tests turn while they wait, callback recording and log counting.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "request/component/http/http_requester_interface.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"

namespace httptest {

// One application per process, kept to the end.
inline QCoreApplication* App() {
  static int argc = 1;
  static char name[] = "corvane_http_test";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
  return QCoreApplication::instance();
}

// Waits for the condition while the main thread's loop runs.
template <typename Pred>
bool Turn(Pred&& pred, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  return testsupport::WaitFor(
      [&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return pred();
      },
      limit);
}

struct Call {
  request::ReqErrCode code = request::kUnknown;
  std::string body;
  std::string thread;
  std::thread::id thread_id;
};

// Records every callback it hands out.
class Recorder {
 public:
  request::IHttpRequester::Callback Callback() {
    return [this](request::ReqErrCode code, const std::string& body) {
      char name[32] = {};
      pthread_getname_np(pthread_self(), name, sizeof(name));
      std::lock_guard<std::mutex> lock(mutex_);
      calls_.push_back({code, body, name, std::this_thread::get_id()});
    };
  }
  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  size_t Count() { return Calls().size(); }
  // Waits for the first callback, turning the loop.
  Call WaitOne() {
    EXPECT_TRUE(Turn([&] { return Count() > 0; })) << "no callback";
    const auto calls = Calls();
    return calls.empty() ? Call{} : calls.front();
  }

 private:
  std::mutex mutex_;
  std::vector<Call> calls_;
};

inline size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// Collects the arguments of callbacks from any thread.
template <typename T>
class Results {
 public:
  void Add(T value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.push_back(std::move(value));
  }
  T WaitOne() {
    EXPECT_TRUE(Turn([&] { return Count() > 0; })) << "no callback";
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.empty() ? T{} : values_.front();
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.size();
  }

 private:
  std::mutex mutex_;
  std::vector<T> values_;
};

}  // namespace httptest
