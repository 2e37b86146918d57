// The controller fixture shared by the controller's test binaries: a
// QCoreApplication in a child process with fresh settings, the meta types,
// loopback transport, the controller with its services.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "controller/controller.h"
#include "testsupport/log_file.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"

namespace ctltest {

using namespace std::chrono_literals;

constexpr kvs::utils::ScreenShareFlags kFlags = 0x1000000000;

inline size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// Turns the event loop until the predicate holds or the limit passes.
inline bool Pump(const std::function<bool()>& pred, std::chrono::milliseconds limit = 30s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Records the thread each delivery ran on.
struct ThreadRecorder {
  std::vector<QThread*> threads;
  bool AllOnMain() const {
    for (QThread* t : threads)
      if (t != QCoreApplication::instance()->thread()) return false;
    return true;
  }
};

struct AppOptions {
  bool init_service = true;
  // Runs in the child before the controller is made.
  std::function<void()> before_controller;
};

// The fixture of every scenario: an application, the meta types, settings
// in a fresh folder, the controller (with its services unless told not to).
inline void InApp(const std::function<void(Controller&)>& body, const AppOptions& options = {}) {
  apptest::InFreshDataFolder([&](const std::string&) {
    int argc = 1;
    char name[] = "controller_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    utils::InitCppMeteType();
    vexa::v1::Config::SetBindIp("127.0.0.1");
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    if (options.before_controller) options.before_controller();
    Controller controller("client-uuid", kFlags);
    if (options.init_service) controller.InitService();
    body(controller);
    controller.ReleaseSdkObj();
  });
}

inline void InApp(const std::function<void(Controller&)>& body, bool init_service) {
  AppOptions options;
  options.init_service = init_service;
  InApp(body, options);
}

}  // namespace ctltest
