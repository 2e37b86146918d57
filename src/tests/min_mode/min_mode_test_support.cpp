#include "min_mode_test_support.h"

#include <stdlib.h>

#include <QGraphicsOpacityEffect>
#include <QMetaMethod>
#include <QVariant>

#include "controller/sdk_obj.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/temp_dir.h"
#include "testsupport/work_area_xvfb.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"

namespace minmode_test {

namespace {

constexpr kvs::utils::ScreenShareFlags kFlags = 0x1000000000;

// The settings store lives in a folder of this process, made before any
// test (not before main(): each process of the binary has its own).
class DataFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    static const testsupport::TempDir dir("corvane-min-mode");
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  }
};
auto* const kDataFolder = ::testing::AddGlobalTestEnvironment(new DataFolder);

// Every case of the binary runs on this server.
auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new testsupport::WorkAreaXvfb);

}  // namespace

bool Pump(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

bool FadedIn(QWidget* widget) {
  return Pump([widget] {
    QList<QWidget*> all = widget->findChildren<QWidget*>();
    all << widget;
    for (QWidget* w : all) {
      auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
      if (effect && w->isVisible() && effect->opacity() < 0.98) return false;
    }
    return true;
  });
}

std::vector<std::string> OwnMethods(const QMetaObject& meta) {
  std::vector<std::string> out;
  for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
    const QMetaMethod m = meta.method(i);
    std::string text = m.methodType() == QMetaMethod::Signal ? "signal " : m.methodType() == QMetaMethod::Slot ? "slot " : "method ";
    if (m.access() != QMetaMethod::Public) text += "non-public ";
    if (m.returnType() != QMetaType::Void) text += std::string(QMetaType::typeName(m.returnType())) + " ";
    text += m.name().toStdString() + "(";
    const auto types = m.parameterTypes();
    const auto names = m.parameterNames();
    for (int p = 0; p < types.size(); ++p) {
      if (p) text += ", ";
      text += types[p].toStdString();
      if (!names[p].isEmpty()) text += " " + names[p].toStdString();
    }
    out.push_back(text + ")");
  }
  return out;
}

std::vector<std::string> EventLines(const std::string& code) {
  std::vector<std::string> lines;
  for (const std::string& line : testsupport::GrepOwnLog("report event: ")) {
    if (line.find("\"$code\":\"" + code + "\"") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

ControllerPtr MakeController(const std::function<void(Controller&)>& before_services) {
  static const bool once = [] {
    utils::InitCppMeteType();
    vexa::v1::Config::SetBindIp("127.0.0.1");
    return vexa::v1::Config::SetPortRange({0, 0});
  }();
  EXPECT_TRUE(once);
  ControllerPtr controller(new Controller("client-uuid", kFlags), [](Controller* c) {
    c->ReleaseSdkObj();
    delete c;
  });
  if (before_services) before_services(*controller);
  controller->InitService();
  return controller;
}

bool ConnectTo(Controller& controller, testpeer::TestReceiver& receiver) {
  auto sdk = controller.GetSdkObj();
  testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
  if (!sdk->Connect(receiver.Ip(), receiver.Port())) return false;
  return Pump([&] { return connected.count() == 1; }) && connected.at(0).at(0).toInt() == 0;
}

void ScreenInbox::OnRecvEvent(const std::string& session, const std::string& event) {
  std::lock_guard<std::mutex> lock(mutex);
  sessions.push_back(session);
  events.push_back(event);
}

std::vector<std::string> ScreenInbox::Events() {
  std::lock_guard<std::mutex> lock(mutex);
  return events;
}

std::string ScreenInbox::Session() {
  std::lock_guard<std::mutex> lock(mutex);
  return sessions.empty() ? "" : sessions.front();
}

Entry Read(ChooseScreenItem* item) {
  Entry entry;
  entry.name = item->GetName();
  auto* main_widget = item->findChild<QWidget*>("main_widget");
  if (main_widget == nullptr) {
    ADD_FAILURE() << "no main_widget";
    return entry;
  }
  entry.selected = main_widget->property("checked").toBool();
  entry.shown = !main_widget->isHidden();
  return entry;
}

}  // namespace minmode_test
