// A case with the client core connected to a test IM server: the server
// and the test gateway run in process on 127.0.0.1 at ephemeral ports, the
// core is initialised with two io workers, TLS off, started through the
// gateway, and the case begins once its status callback reported 0. The
// core cannot restart: every case runs in its own process.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/app/src/api.h"
#include "base/deps/net/reachability.h"
#include "base/deps/net/reachability_apple.h"
#include "httppeer/test_gateway.h"
#include "im_peer/test_im_server.h"
#include "source_hooks.h"
#include "testsupport/wait.h"

namespace impeer {

class ImClientFixture : public ::testing::Test {
 public:
  static constexpr int kStatusKey = 7;

  static std::mutex& StatusMutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<int>& StatusCodes() {
    static std::vector<int> codes;
    return codes;
  }
  static void OnStatus(const ms::AppException& e, const ms::Context&) {
    std::lock_guard<std::mutex> lock(StatusMutex());
    StatusCodes().push_back(e.code);
  }
  static bool Connected() {
    std::lock_guard<std::mutex> lock(StatusMutex());
    for (int c : StatusCodes())
      if (c == 0) return true;
    return false;
  }

 protected:
  // start false: the core is initialised but not started (no connection)
  // until the case calls StartClient().
  explicit ImClientFixture(bool start = true) : start_(start) {}

  void SetUp() override {
    // A still network: no reachability source posts anything.
    net::setReachabilityFlagSourceFactory([](const std::string&) {
      auto s = std::make_shared<net::ScriptedReachabilitySource>();
      s->hold(true);
      return s;
    });
    ASSERT_EQ(ms::init("im-app", 3, 2, 2), 0);
    ms::setSslEnable(false);
    if (start_) StartClient();
  }

  // Starts the server and the core and waits until the core is online.
  void StartClient() {
    port_ = server_.Start();
    ASSERT_NE(port_, 0);
    gateway_.SetQlinkPort(port_);
    qlinkpeer::Answer ack;
    ack.cid = "im-cid";
    ack.token = "im-server-token";
    server_.qlink().SetAnswer(qlink::CONNECT, ack);
    ASSERT_TRUE(ms::setStatusCallback(&OnStatus, kStatusKey));
    ASSERT_EQ(ms::start(gateway_.Url(), "im-c1", startUid_, "im-user-token", ""), 0);
    ASSERT_TRUE(testsupport::WaitFor([] { return Connected() && ms::isOnline(); }, std::chrono::seconds(20)));
  }

  void TearDown() override {
    ms::destroy();
    // The watch's run-loop thread ends before the process's statics go.
    if (auto monitor = AppleReachAdapater::ReachabilityImpl::shareInstance()) monitor->stop();
    net::setReachabilityFlagSourceFactory(nullptr);
  }

  httppeer::TestGateway gateway_;
  TestImServer server_;
  unsigned short port_ = 0;
  bool start_ = true;
  // The uid the core connects with; the core reports it as bound until an
  // unbind, so module logins start with "" here.
  std::string startUid_ = "im-u1";
};

}  // namespace impeer
