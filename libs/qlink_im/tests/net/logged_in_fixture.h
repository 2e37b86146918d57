// The client core connected to the test IM server, the module initialised
// and a user logged in through it; the module's lines are captured and the
// big-command rate clock stands still at a real epoch time.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "../unit/im_log_capture.h"
#include "qlink_im/im_api.h"
#include "im/src/im_call.h"
#include "im_peer/im_client_fixture.h"
#include "testsupport/wait.h"

namespace imtest {

inline int64_t FixedEpochMs() { return 1765950000000LL; }

// What a callback was given, in call order.
template <typename T>
class Recorder {
 public:
  void Add(const T& item) {
    std::lock_guard<std::mutex> lock(m_);
    items_.push_back(item);
  }
  std::vector<T> Get() {
    std::lock_guard<std::mutex> lock(m_);
    return items_;
  }
  bool WaitCount(size_t n) {
    return testsupport::WaitFor([&] { return Get().size() >= n; }, std::chrono::seconds(20));
  }

 private:
  std::mutex m_;
  std::vector<T> items_;
};

// A line at level starting with prefix, waited for.
inline bool WaitLine(int level, const std::string& prefix) {
  return testsupport::WaitFor([&] { return ImLogCapture::Has(level, prefix); }, std::chrono::seconds(20));
}

inline size_t CountLines(int level, const std::string& prefix) {
  size_t n = 0;
  for (const auto& l : Lines())
    if (l.level == level && l.text.rfind(prefix, 0) == 0) ++n;
  return n;
}

class LoggedInFixture : public impeer::ImClientFixture {
 protected:
  static std::atomic<int>& LoginCode() {
    static std::atomic<int> code{-99};
    return code;
  }
  static void OnLogin(int code) { LoginCode() = code; }

  // The core connects without a user: the module's login binds one.
  LoggedInFixture() { startUid_ = ""; }

  void SetUp() override {
    ImClientFixture::SetUp();
    if (HasFatalFailure()) return;
    ms::im::cmdRate().clock = &FixedEpochMs;
    ms::im::SetLoginStatusCallback(&OnLogin);
    ms::im::InitIM();
    ASSERT_EQ(ms::im::Login("u1", "user-token", "user-auth"), 0);
    ASSERT_EQ(LoginCode().load(), 0);
  }

  // The requests of one method, in arrival order.
  std::vector<impeer::ImRequest> Sent(const std::string& method) {
    std::vector<impeer::ImRequest> out;
    for (auto& r : server_.Requests())
      if (r.method == method) out.push_back(r);
    return out;
  }
  bool WaitSent(const std::string& method, size_t n) {
    return testsupport::WaitFor([&] { return Sent(method).size() >= n; }, std::chrono::seconds(20));
  }

  ImLogCapture log_;
};

}  // namespace imtest
