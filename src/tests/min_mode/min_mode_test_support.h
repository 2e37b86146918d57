// Shared pieces of the mini-mode tests: one X server of 1440 x 900 with a
// 25-pixel menu bar (Qt on xcb), settings in a private folder, the
// controller on loopback, and readers of the screen card's entries.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "controller/controller.h"
#include "min_mode/tooltips/choose_screen_item.h"
#include "receiver/event_notify_end.h"
#include "receiver/test_receiver.h"
#include "testsupport/log_file.h"
#include "event_notify/receiver/event_notify_receiver.h"
#include "event_notify/sender/event_notify_sender.h"

namespace minmode_test {

using namespace std::chrono_literals;

inline size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// Turns the event loop until the predicate holds or the limit passes.
bool Pump(const std::function<bool()>& pred, std::chrono::milliseconds limit = 30s);

// Waits until every opacity effect in the widget's tree has faded in.
bool FadedIn(QWidget* widget);

// The methods a class declares itself, each "signal f(int x)" or "slot g()".
std::vector<std::string> OwnMethods(const QMetaObject& meta);

// The analytics lines of one event code.
std::vector<std::string> EventLines(const std::string& code);

// The controller with its services, its transport bound to loopback;
// `before_services` runs first (the services announce themselves at once).
using ControllerPtr = std::unique_ptr<Controller, void (*)(Controller*)>;
ControllerPtr MakeController(const std::function<void(Controller&)>& before_services = {});

// Connects the controller's SDK object to the receiver; true on success.
bool ConnectTo(Controller& controller, testpeer::TestReceiver& receiver);

// The receiver's event end with an inbox of "ChooseScreen" events.
struct ScreenInbox : vexa::notify::EventNotifyReceiver::IListener {
  void OnRecvEvent(const std::string& session, const std::string& event) override;
  std::vector<std::string> Events();
  std::string Session();

  std::mutex mutex;
  std::vector<std::string> sessions, events;
};

// What one entry of the card shows.
struct Entry {
  QString name;
  bool selected = false;
  bool shown = false;
};
Entry Read(ChooseScreenItem* item);

}  // namespace minmode_test
