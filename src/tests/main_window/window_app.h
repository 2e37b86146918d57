// What the main-window tests start in their child: the app's resources, a
// QApplication with the test font, and a controller whose services bind on
// loopback. The controller's SDK objects are released after the body.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QSharedPointer>
#include <functional>

#include "controller/controller.h"
#include "event_report/event_report.h"
#include "testsupport/widget_support.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"

// Q_INIT_RESOURCE must stand outside any namespace.
inline void RegisterWindowTestResources() { Q_INIT_RESOURCE(corvane_app); }

namespace windowtest {

constexpr kvs::utils::ScreenShareFlags kFlags = 0x1000000000;

inline void InApp(const std::function<void(const QSharedPointer<Controller>&)>& body) {
  RegisterWindowTestResources();
  int argc = 1;
  char name[] = "corvane_main_window_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  testsupport::UseTestFont();
  utils::InitCppMeteType();
  EventReport::Instance();  // made here, not on a pool thread
  vexa::v1::Config::SetBindIp("127.0.0.1");
  ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
  QSharedPointer<Controller> controller(new Controller("client-uuid", kFlags));
  controller->InitService();
  body(controller);
  controller->ReleaseSdkObj();
}

}  // namespace windowtest
