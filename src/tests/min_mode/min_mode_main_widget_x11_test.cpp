// The floating mini-mode bar on an X server of 1440 x 900 whose desktop
// leaves a 25-pixel menu bar: its window, the setters, casting for real to
// the test receiver (shown, auto-hidden behind the expand button, brought
// back), the weak-network pop-up, the connect reports, the tooltip queue and
// the ways out of the mini mode. Each case runs in a child process with its
// own home and settings; analytics are read from the "report event" lines.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "controller/controller.h"
#include "controller/screen_share_service.h"
#include "controller/sdk_obj.h"
#include "data_center/data_center.h"
#include "dialog/small_dialog_support.h"
#include "event_report/event_define.h"
#include "event_report/event_report.h"
#include "interrupt_dialog/notice_dialogs.h"
#include "interrupt_dialog/permission/permission_dialog.h"
#include "interrupt_dialog/permission/permission_dialog_factory.h"
#include "interrupt_dialog/satisfaction_survey/satisfaction_survey_dialog.h"
#include "component/fade_animation.h"
#include "min_mode/min_mode_main_widget.h"
#include "min_mode/mirror/mirror_widget.h"
#include "mirror_manager/mirror_manager.h"
#include "min_mode/min_mode_test_support.h"
#include "min_mode/tooltips/choose_screen_tooltip.h"
#include "min_mode/tooltips/back_guide_tooltip.h"
#include "min_mode/tooltips/dkvxs_install_toolstip.h"
#include "min_mode/tooltips/user_experience_plan_toolstip.h"
#include "receiver/event_notify_end.h"
#include "receiver/mirror_video_service_end.h"
#include "receiver/session_audit_server.h"
#include "receiver/test_receiver.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/log_file.h"
#include "testsupport/param_names.h"
#include "testsupport/ports.h"
#include "testsupport/widget_support.h"
#include "utils/app_switches.h"
#include "utils/window_mode_manager.h"
#include "vexa/base/config.h"
#include "wispcode/pin_handler.h"
#include "x11rig/test_client.h"

extern char** environ;

// The X server of the binary comes with the mini-mode test support.

namespace {

using namespace std::chrono_literals;
using dialogtest::InChild;
using dialogtest::LogCount;
using json = nlohmann::json;

constexpr kvs::utils::ScreenShareFlags kMainWidgetFlags = 0x1000000000;
constexpr int kLongWait = 60000;
const QPoint kCentred(508, 218);  // (720 - 212, 875 / 4)
const QPoint kTopEdge(508, 32);

bool WaitFor(const std::function<bool()>& pred, int ms = dialogtest::kWait) { return QTest::qWaitFor(pred, ms); }

// The bar's own log lines whose message is the text.
size_t BarLines(const std::string& text) {
  size_t n = 0;
  for (const std::string& line : testsupport::GrepOwnLog("()] " + text)) {
    if (line.find("min_mode_main_widget.cpp") != std::string::npos) ++n;
  }
  return n;
}

// The analytics events of one code, in order.
std::vector<json> Events(const std::string& code) {
  std::vector<json> events;
  for (const std::string& line : testsupport::GrepOwnLog("report event: ")) {
    if (line.find("\"$code\":\"" + code + "\"") == std::string::npos) continue;
    events.push_back(json::parse(line.substr(line.find("report event: ") + 14), nullptr, false));
  }
  return events;
}

// A property anywhere in the event.
json Property(const json& event, const std::string& key) {
  if (event.is_object()) {
    if (event.contains(key)) return event.at(key);
    for (const auto& [k, v] : event.items()) {
      json found = Property(v, key);
      if (!found.is_null()) return found;
    }
  }
  return nullptr;
}

QStackedWidget* Stack(MinModeMainWidget& w, const char* name) {
  return w.findChild<QStackedWidget*>(QString::fromLatin1(name));
}

template <typename T>
T* Page(MinModeMainWidget& w) {
  auto* stack = Stack(w, "tooltip_state");
  for (int i = 0; i < stack->count(); ++i) {
    if (auto* page = qobject_cast<T*>(stack->widget(i))) return page;
  }
  return nullptr;
}

int CurrentPage(MinModeMainWidget& w) { return Stack(w, "tooltip_state")->currentIndex(); }

// A fade of the window is moving it.
bool Sliding(QWidget& w) {
  for (auto* a : w.findChildren<QPropertyAnimation*>()) {
    if (a->propertyName() == "pos" && a->targetObject() == &w && a->state() == QAbstractAnimation::Running) return true;
  }
  return false;
}

// The bar's fade has ended at full opacity.
bool Opaque(QWidget& w) {
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w.graphicsEffect());
  return effect && effect->opacity() > 0.985;
}

// No fade of the widget's own runs: a pointer leaving never interrupts one.
bool FadesIdle(QWidget& w) {
  for (auto* fade : w.findChildren<FadeAnimation*>(QString(), Qt::FindDirectChildrenOnly)) {
    for (auto* a : fade->findChildren<QAbstractAnimation*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (a->state() == QAbstractAnimation::Running) return false;
    }
  }
  return true;
}

void Send(QWidget& w, QEvent::Type type) {
  QEvent event(type);
  QApplication::sendEvent(&w, &event);
}

// The bar and everything it needs, handed over in start-up's order.
struct Scene {
  explicit Scene(bool with_controller = true) {
    EventReport::Instance();
    utils::InitCppMeteType();
    if (with_controller) {
      vexa::v1::Config::SetBindIp("127.0.0.1");
      EXPECT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
      controller = QSharedPointer<Controller>(new Controller("client-uuid", kMainWidgetFlags), [](Controller* c) {
        c->ReleaseSdkObj();
        delete c;
      });
    }
    permission = PermissionDialogFactory::CreatePermissionDialog(kScreenRecord);
    survey = QSharedPointer<SatisfactionSurveyDialog>::create();
    dnd = QSharedPointer<DoNotDisturbDialog>::create();
    switch_device = QSharedPointer<SwitchDeviceDialog>::create();
    widget = std::make_unique<MinModeMainWidget>();
    widget->SetWindowModeManager(&modes);
    widget->SetController(controller);
    widget->SetScreenPermissionDialog(permission);
    widget->SetSatisfactionSurveyDialog(survey);
    widget->SetDoNotDisturbDialog(dnd);
    widget->SetSwitchDeviceDialog(switch_device);
    if (controller) {
      const size_t inits = LogCount("Init service: 0");
      controller->InitService();
      EXPECT_TRUE(WaitFor([&] { return LogCount("Init service: 0") > inits; }));
    }
  }
  ~Scene() {
    widget.reset();
    controller.reset();
  }

  std::shared_ptr<ScreenShareService> Service() { return controller->GetScreenShareService(); }

  // A receiver with a mirror-video end (and the given others) on loopback.
  bool Connect(std::vector<std::shared_ptr<testpeer::ReceiverService>> ends = {}, bool udp_relay = false,
               const std::function<void(testpeer::ReceiverConfig&)>& more = {}) {
    testpeer::ReceiverConfig config;
    config.default_launch_answer = "";
    video = std::make_shared<testpeer::MirrorVideoServiceEnd>();
    ends.push_back(video);
    config.services = std::move(ends);
    config.udp_relay = udp_relay;
    if (more) more(config);
    receiver = std::make_unique<testpeer::TestReceiver>(config);
    if (!receiver->Start()) return false;
    auto sdk = controller->GetSdkObj();
    testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
    if (!sdk->Connect(receiver->Ip(), receiver->Port())) return false;
    return WaitFor([&] { return connected.count() == 1; }, kLongWait) && connected.at(0).at(0).toInt() == 0;
  }

  // Casts and waits until the bar took the start.
  bool StartCast() {
    // The fade-in the bar starts when built has ended, as it has long at a real start.
    WaitFor([&] { return Opaque(*widget); });
    const size_t starts = BarLines("OnStartMirror");
    Service()->Start(0);
    return WaitFor([&] { return BarLines("OnStartMirror") > starts; }, kLongWait);
  }

  bool StopCast() {
    const size_t stops = BarLines("Stopped");
    Service()->Stop();
    return WaitFor([&] { return !Service()->IsCasting() && BarLines("Stopped") > stops; }, kLongWait);
  }

  // Hides the shown bar as the timer would and waits for the expand button.
  bool HideBar() {
    // Nothing else hides it meanwhile.
    const_cast<QTimer&>(widget->hide_timer()).stop();
    widget->setAttribute(Qt::WA_UnderMouse, false);
    widget->StartHidenAni(true);
    ExpendToolsbarButton& button = widget->expand_button();
    return WaitFor([&] { return !widget->isVisible() && button.isVisible() && !Sliding(button); });
  }

  QSharedPointer<Controller> controller;
  WindowModeManager modes;
  QSharedPointer<PermissionDialog> permission;
  QSharedPointer<SatisfactionSurveyDialog> survey;
  QSharedPointer<DoNotDisturbDialog> dnd;
  QSharedPointer<SwitchDeviceDialog> switch_device;
  std::shared_ptr<testpeer::MirrorVideoServiceEnd> video;
  std::unique_ptr<testpeer::TestReceiver> receiver;
  std::unique_ptr<MinModeMainWidget> widget;
};

dialogtest::ChildOptions CastOptions() {
  dialogtest::ChildOptions options;
  options.env = {{"VIDEO_SOURCE_DISABLE_VIDEOTOOLBOX_ENCODER", "1"}, {"KVS_VIDEO_SAVE", std::nullopt}};
  return options;
}

TEST(MinModeMainWidgetTest, BuiltHiddenAndCentred) {
  InChild([](const std::string&) {
    Scene scene(false);
    MinModeMainWidget& w = *scene.widget;
    EXPECT_EQ(w.objectName(), "MinModeMainWidget");
    EXPECT_TRUE(w.windowTitle().isEmpty());
    EXPECT_EQ(w.pos(), kCentred);
    EXPECT_FALSE(w.isVisible());
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    for (Qt::WindowType f : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::BypassWindowManagerHint,
                             Qt::NoDropShadowWindowHint}) {
      EXPECT_TRUE(flags & f) << f;
    }
    EXPECT_TRUE(w.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(testsupport::StyleValue(w.styleSheet(), "QWidget#MinModeMainWidget", "border-radius"), "35px");
    EXPECT_EQ(testsupport::StyleValue(w.styleSheet(), "QStackedWidget#connect_state", "background-color"), "white");

    auto* connect_state = Stack(w, "connect_state");
    ASSERT_NE(connect_state, nullptr);
    ASSERT_EQ(connect_state->count(), 1);
    EXPECT_NE(qobject_cast<MirrorWidget*>(connect_state->widget(0)), nullptr);
    EXPECT_EQ(connect_state->widget(0)->objectName(), "mirror_widget");
    EXPECT_EQ(connect_state->currentIndex(), 0);
    EXPECT_EQ(connect_state->minimumSize(), QSize(424, 70));
    EXPECT_EQ(connect_state->maximumSize(), QSize(424, 70));
    auto* tooltips = Stack(w, "tooltip_state");
    ASSERT_NE(tooltips, nullptr);
    EXPECT_EQ(tooltips->maximumWidth(), 424);
    // The empty page, then the cards in order.
    ASSERT_EQ(tooltips->count(), 5);
    EXPECT_EQ(qobject_cast<PriorityTooltipWidget*>(tooltips->widget(0)), nullptr);
    EXPECT_NE(qobject_cast<ChooseScreenTooltip*>(tooltips->widget(1)), nullptr);
    EXPECT_NE(qobject_cast<UserExperiencePlanToolstip*>(tooltips->widget(2)), nullptr);
    EXPECT_NE(qobject_cast<DkvxsInstallToolstip*>(tooltips->widget(3)), nullptr);
    EXPECT_NE(qobject_cast<BackGuideTooltip*>(tooltips->widget(4)), nullptr);
    for (int i = 1; i < tooltips->count(); ++i) EXPECT_EQ(tooltips->widget(i)->parentWidget(), tooltips);
    EXPECT_EQ(tooltips->currentIndex(), 0);
    EXPECT_FALSE(w.hide_timer().isActive());
    EXPECT_FALSE(w.expand_button().isVisible());

    // The filter never consumes an event.
    long result = 7;
    char message[16] = {};
    EXPECT_FALSE(w.nativeEventFilter("xcb_generic_event_t", message, &result));
    EXPECT_EQ(result, 7);
    // The meta-object answers a cast to the filter interface by name.
    EXPECT_EQ(w.qt_metacast("QAbstractNativeEventFilter"),
              static_cast<void*>(static_cast<QAbstractNativeEventFilter*>(&w)));
    EXPECT_STREQ(w.metaObject()->superClass()->className(), "MovableWidget");
    testsupport::SaveScreenshot(&w, "min_mode_main", "idle_centred");
  });
}

TEST(MinModeMainWidgetTest, MetaObject) {
  EXPECT_STREQ(MinModeMainWidget::staticMetaObject.superClass()->className(), "MovableWidget");
  EXPECT_EQ(minmode_test::OwnMethods(MinModeMainWidget::staticMetaObject),
            (std::vector<std::string>{
                "signal DongleReadyToShow()", "signal ShowAppListWindow()",
                "slot OnWindowModeChanged(WindowModeManager::Mode mode)", "slot OnSwitch2MaxModeClick()",
                "slot OnClickedExitBtn()", "slot OnControlDisconnected()", "slot OnStartMirror()", "slot OnStopMirror()",
                "slot OnControlConnected(int error_code)", "slot OnUpdateTooltip()",
                "slot OnServiceInitSuccess(ServiceClass service_class)", "slot bool NeedCompleteConfig()",
                "slot OnShowChooseScreen(bool)"}));
  const QMetaObject& meta = MinModeMainWidget::staticMetaObject;
  EXPECT_EQ(meta.propertyCount(), meta.superClass()->propertyCount());
  EXPECT_EQ(meta.enumeratorCount(), meta.superClass()->enumeratorCount());
  EXPECT_EQ(meta.classInfoCount(), 0);
}

// The setters reach the mirroring bar: its controller, permission prompt,
// app-list relay and, through the mirror manager, its stop.
TEST(MinModeMainWidgetTest, MirroringBarFollowsTheSetters) {
  InChild(CastOptions(), [](const std::string&) {
    Scene scene;
    MinModeMainWidget& w = *scene.widget;
    auto* bar = qobject_cast<MirrorWidget*>(Stack(w, "connect_state")->widget(0));
    ASSERT_NE(bar, nullptr);
    QSignalSpy change(bar, &BaseWidget::ControllerChange);
    // Start-up calls it once; a second call adds its connections again.
    w.SetController(scene.controller);
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(bar->controller_, scene.controller);

    emit scene.permission->checkPermissionAccessed(false);
    EXPECT_TRUE(scene.permission->isVisible());
    emit scene.permission->checkPermissionAccessed(true);
    EXPECT_FALSE(scene.permission->isVisible());

    QSignalSpy app_list(&w, &MinModeMainWidget::ShowAppListWindow);
    bar->findChild<QPushButton*>(QStringLiteral("app_cast"))->click();
    EXPECT_EQ(app_list.count(), 1);

    auto manager = std::make_shared<MirrorManager>();
    manager->SetController(scene.controller);
    w.SetMirrorManager(manager);
    ASSERT_TRUE(scene.Connect());
    ASSERT_TRUE(scene.StartCast());
    const size_t stops = BarLines("Stopped");
    bar->OnExitBtnClick();
    EXPECT_TRUE(WaitFor([&] { return !scene.Service()->IsCasting() && BarLines("Stopped") > stops; }, kLongWait));
  });
}

TEST(MinModeMainWidgetTest, OnlyTheLastWindowModeManagerIsHeard) {
  InChild([](const std::string&) {
    Scene scene(false);
    WindowModeManager second;
    const size_t mini = LogCount("change window to kMini");
    const size_t big = LogCount("change window to kBig");
    scene.widget->SetWindowModeManager(&second);
    emit scene.modes.ModeChanged(WindowModeManager::kMini);
    EXPECT_EQ(LogCount("change window to kMini"), mini);
    emit second.ModeChanged(WindowModeManager::kMini);
    EXPECT_EQ(LogCount("change window to kMini"), mini + 1);
    // Not casting: the bar stays hidden.
    EXPECT_FALSE(scene.widget->isVisible());
    emit second.ModeChanged(WindowModeManager::kBig);
    EXPECT_EQ(LogCount("change window to kBig"), big + 1);
    EXPECT_FALSE(scene.widget->hide_timer().isActive());
  });
}

struct QueueStep {
  enum What { kAsk, kDismiss, kPriorityChange } what;
  int card;  // 0 plan, 1 install, 2 guide
  int priority = 0;
};

struct QueueCase {
  const char* name;
  std::vector<QueueStep> steps;
  int current;  // -1: page 0
};

TEST(MinModeMainWidgetTest, TooltipQueuePicksByPriorityThenLastAsked) {
  const QueueCase cases[] = {
      {"equal priorities: the last asked", {{QueueStep::kAsk, 1}, {QueueStep::kAsk, 2}}, 2},
      {"asked again moves to the back", {{QueueStep::kAsk, 1}, {QueueStep::kAsk, 2}, {QueueStep::kAsk, 1}}, 1},
      {"higher priority wins", {{QueueStep::kAsk, 0}, {QueueStep::kAsk, 1}}, 0},
      {"all dismissed: page 0", {{QueueStep::kAsk, 1}, {QueueStep::kAsk, 2}, {QueueStep::kDismiss, 1, -99},
                                 {QueueStep::kDismiss, 2, -1}}, -1},
      {"one dismissed: the other", {{QueueStep::kAsk, 1}, {QueueStep::kAsk, 2}, {QueueStep::kDismiss, 2, -1}}, 1},
      {"empty queue on priorityChange: page 0", {{QueueStep::kPriorityChange, 0}}, -1},
  };
  InChild([&](const std::string&) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      Scene scene(false);
      MinModeMainWidget& w = *scene.widget;
      PriorityTooltipWidget* cards[] = {Page<UserExperiencePlanToolstip>(w), Page<DkvxsInstallToolstip>(w),
                                        Page<BackGuideTooltip>(w)};
      for (const auto& s : c.steps) {
        PriorityTooltipWidget* card = cards[s.card];
        switch (s.what) {
          case QueueStep::kAsk:
            w.ShowTooltipPriority(card);
            break;
          case QueueStep::kDismiss:
            card->priority = s.priority;
            emit card->priorityChange();
            break;
          case QueueStep::kPriorityChange:
            emit card->priorityChange();
            break;
        }
      }
      QWidget* current = Stack(w, "tooltip_state")->currentWidget();
      if (c.current < 0) {
        EXPECT_EQ(CurrentPage(w), 0);
      } else {
        EXPECT_EQ(current, cards[c.current]);
      }
    }
  });
}

TEST(MinModeMainWidgetTest, NeedCompleteConfigRaisesTheGuideOverInstallOrPlan) {
  InChild([](const std::string&) {
    struct Row {
      const char* name;
      int current;  // -1 page 0, 0 plan, 1 install, 2 guide
      bool result;
    };
    const Row rows[] = {{"plan", 0, true}, {"install", 1, true}, {"guide", 2, false}, {"page 0", -1, false}};
    for (const auto& r : rows) {
      SCOPED_TRACE(r.name);
      Scene scene(false);
      MinModeMainWidget& w = *scene.widget;
      PriorityTooltipWidget* cards[] = {Page<UserExperiencePlanToolstip>(w), Page<DkvxsInstallToolstip>(w),
                                        Page<BackGuideTooltip>(w)};
      if (r.current >= 0) w.ShowTooltipPriority(cards[r.current]);
      QWidget* before = Stack(w, "tooltip_state")->currentWidget();
      QSignalSpy changes(cards[2], &PriorityTooltipWidget::priorityChange);
      EXPECT_EQ(w.NeedCompleteConfig(), r.result);
      if (r.result) {
        EXPECT_EQ(cards[2]->priority, 99);
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(Stack(w, "tooltip_state")->currentWidget(), cards[2]);
      } else {
        EXPECT_EQ(cards[2]->priority, 3);
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(Stack(w, "tooltip_state")->currentWidget(), before);
      }
    }
  });
}

TEST(MinModeMainWidgetTest, ChooseScreenWithOneScreenAsksToSwitchDevice) {
  InChild([](const std::string&) {
    Scene scene(false);
    MinModeMainWidget& w = *scene.widget;
    DataCenter::GetMirrorData()->OnNotifyReceiverScreenInfo({"A"}, "A", "A");
    w.ShowTooltipPriority(Page<DkvxsInstallToolstip>(w));
    ASSERT_NE(CurrentPage(w), 0);
    const size_t notices = LogCount("Controller call NotifyRemoteScreenNameVisible");
    w.OnShowChooseScreen(true);
    EXPECT_TRUE(scene.switch_device->isVisible());
    EXPECT_EQ(CurrentPage(w), 0);
    EXPECT_EQ(LogCount("Controller call NotifyRemoteScreenNameVisible"), notices);
  });
}

// The screen card holds the controller, and the bar's own answer to a
// choice goes to the receiver's event end.
TEST(MinModeMainWidgetTest, ChooseScreenShowsTheCardAndTellsTheReceiver) {
  InChild(CastOptions(), [](const std::string&) {
    Scene scene;
    MinModeMainWidget& w = *scene.widget;
    testpeer::EventNotifyHost host;
    auto inbox = std::make_shared<minmode_test::ScreenInbox>();
    host.Receiver().Subscribe("ChooseScreen", inbox);
    ASSERT_TRUE(scene.Connect({}, false, [&](testpeer::ReceiverConfig& config) { host.AddTo(config); }));
    auto* card = Page<ChooseScreenTooltip>(w);
    ASSERT_NE(card, nullptr);
    auto sent = [&](const std::string& event, size_t from) {
      return WaitFor([&] {
        const auto events = inbox->Events();
        for (size_t i = from; i < events.size(); ++i) {
          if (events[i] == event) return true;
        }
        return false;
      }, kLongWait);
    };
    {
      SCOPED_TRACE("one screen, true: the switch-device dialog, nothing sent");
      DataCenter::GetMirrorData()->OnNotifyReceiverScreenInfo({"A"}, "A", "A");
      const size_t shows = LogCount("NotifyRemoteScreenNameVisible true");
      w.OnShowChooseScreen(true);
      EXPECT_TRUE(scene.switch_device->isVisible());
      EXPECT_EQ(CurrentPage(w), 0);
      EXPECT_EQ(LogCount("NotifyRemoteScreenNameVisible true"), shows);
      scene.switch_device->hide();
    }
    {
      SCOPED_TRACE("screens A, B, true: the screen card, showScreenName");
      DataCenter::GetMirrorData()->OnNotifyReceiverScreenInfo({"A", "B"}, "A", "A");
      const size_t from = inbox->Events().size();
      w.OnShowChooseScreen(true);
      EXPECT_EQ(Stack(w, "tooltip_state")->currentWidget(), card);
      EXPECT_TRUE(sent(R"({"msgType":"showScreenName"})", from));
    }
    {
      SCOPED_TRACE("a pick reaches the receiver through the card's controller");
      const size_t from = inbox->Events().size();
      DataCenter::GetMirrorData()->SetReceiverCurrentScreenName("B");
      EXPECT_TRUE(sent(R"({"chooseScreenName":"B","msgType":"chooseScreen"})", from));
    }
    {
      SCOPED_TRACE("false: page 0, hideScreenName");
      const size_t from = inbox->Events().size();
      w.OnShowChooseScreen(false);
      EXPECT_EQ(CurrentPage(w), 0);
      EXPECT_TRUE(sent(R"({"msgType":"hideScreenName"})", from));
    }
    {
      SCOPED_TRACE("the card's Disconnect asks to switch device");
      w.ShowTooltipPriority(card);
      card->findChild<QPushButton*>(QStringLiteral("disconnect_btn"))->click();
      EXPECT_TRUE(scene.switch_device->isVisible());
      EXPECT_EQ(CurrentPage(w), 0);
      scene.switch_device->hide();
    }
  });
}

std::string SleepPath() { return std::filesystem::exists("/usr/bin/sleep") ? "/usr/bin/sleep" : "/bin/sleep"; }

// Screen-capture access: a titled window of another live process.
TEST(MinModeMainWidgetTest, FullWindowNeedsScreenCaptureAccess) {
  struct Row {
    const char* name;
    bool access;
  };
  for (const Row& r : {Row{"no access: only the permission dialog", false}, Row{"access: ShowBig", true}}) {
    SCOPED_TRACE(r.name);
    InChild([&](const std::string&) {
      Scene scene(false);
      QSignalSpy big(&scene.modes, &WindowModeManager::ShowBig);
      pid_t child = 0;
      std::unique_ptr<x11rig::TestClient> client;
      if (r.access) {
        const std::string sleep = SleepPath();
        char* child_argv[] = {const_cast<char*>(sleep.c_str()), const_cast<char*>("300"), nullptr};
        ASSERT_EQ(::posix_spawn(&child, sleep.c_str(), nullptr, nullptr, child_argv, environ), 0);
        client = std::make_unique<x11rig::TestClient>();
        client->MakeWindow(
            x11rig::WindowSpec::Filled("Editor", 900, 600, 100, 100, 0x663399, static_cast<uint32_t>(child)));
        client->Sync();
      }
      scene.widget->OnSwitch2MaxModeClick();
      if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
      }
      EXPECT_EQ(scene.permission->isVisible(), !r.access);
      EXPECT_EQ(big.count(), r.access ? 1 : 0);
      scene.permission->hide();
    });
  }
}

TEST(MinModeMainWidgetTest, ExitShowsTheSurveyOrLeavesTheLoop) {
  struct Row {
    const char* name;
    std::string ini;
    bool survey;
  };
  const Row rows[] = {
      {"agreed, new version: the survey", "[General]\nagree_user_plan=true\n", true},
      {"not agreed: exit 0", "", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    dialogtest::ChildOptions options;
    options.settings_ini = r.ini;
    InChild(options, [&](const std::string&) {
      Scene scene(false);
      EXPECT_EQ(scene.survey->ShouldShow(), r.survey);
      QTimer::singleShot(0, scene.widget.get(), [&] { scene.widget->OnClickedExitBtn(); });
      if (r.survey) {
        // The survey is shown and the loop keeps running.
        QTimer::singleShot(0, [] {});
        EXPECT_TRUE(WaitFor([&] { return scene.survey->isVisible(); }));
        scene.survey->hide();
      } else {
        EXPECT_EQ(QApplication::exec(), 0);
      }
    });
  }
}

TEST(MinModeMainWidgetTest, CastShowsTheBarAtTheTopThenStopRecentresIt) {
  InChild(CastOptions(), [](const std::string&) {
    Scene scene;
    MinModeMainWidget& w = *scene.widget;
    EXPECT_GE(LogCount("Controller call SetBitrate 8192"), 1u);
    ASSERT_TRUE(scene.Connect());
    ASSERT_TRUE(scene.StartCast());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pos(), kTopEdge);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(CurrentPage(w), 0);
    EXPECT_TRUE(w.hide_timer().isActive());
    EXPECT_EQ(w.hide_timer().interval(), 1000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, dialogtest::kWait));
    testsupport::SaveScreenshot(&w, "min_mode_main", "casting");

    // Cards shown under the casting bar.
    const std::pair<PriorityTooltipWidget*, const char*> cards[] = {
        {Page<UserExperiencePlanToolstip>(w), "casting_plan_card"},
        {Page<DkvxsInstallToolstip>(w), "casting_install_card"},
        {Page<BackGuideTooltip>(w), "casting_guide_card"}};
    for (const auto& [card, name] : cards) {
      card->priority = 50;
      w.ShowTooltipPriority(card);
      ASSERT_EQ(Stack(w, "tooltip_state")->currentWidget(), card);
      QTest::qWait(300);  // let the card's frame fade in for the picture
      testsupport::SaveScreenshot(&w, "min_mode_main", name);
    }
    w.ShowTooltipPriority(nullptr);

    QTest::qWait(1200);
    const size_t mirrorings = Events("mirroring").size();
    ASSERT_TRUE(scene.StopCast());
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w.hide_timer().isActive());
    const auto events = Events("mirroring");
    ASSERT_EQ(events.size(), mirrorings + 1);
    const json duration = Property(events.back(), "duration");
    ASSERT_TRUE(duration.is_number()) << events.back().dump();
    EXPECT_NEAR(duration.get<double>(), static_cast<double>(seconds), 1.5);
    EXPECT_TRUE(WaitFor([&] { return !w.isVisible() && w.pos() == kCentred; }));
  });
}

TEST(MinModeMainWidgetTest, StoppedWithoutStartedReportsZero) {
  InChild([](const std::string&) {
    Scene scene;
    const size_t before = Events("mirroring").size();
    scene.widget->OnStopMirror();
    const auto events = Events("mirroring");
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(Property(events.back(), "duration"), json(0));
  });
}

TEST(MinModeMainWidgetTest, AutoHideFollowsThePointerAndTheTimer) {
  InChild(CastOptions(), [](const std::string&) {
    Scene scene;
    MinModeMainWidget& w = *scene.widget;
    ExpendToolsbarButton& button = w.expand_button();
    auto& timer = const_cast<QTimer&>(w.hide_timer());
    ASSERT_TRUE(scene.Connect());
    ASSERT_TRUE(scene.StartCast());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, dialogtest::kWait));

    // Brings the bar back shown, the expand button hidden.
    auto reset = [&] {
      button.StartHidenAni(true);
      ASSERT_TRUE(WaitFor([&] { return !button.isVisible(); }));
      w.StartShowAni(true);
      ASSERT_TRUE(WaitFor([&] { return w.isVisible() && Opaque(w) && FadesIdle(w); }));
      w.SetAnchorPos(MovableWidget::kTop, MovableWidget::kDefaultPos);
    };

    {
      SCOPED_TRACE("pointer over the active bar: the timer runs on");
      w.setAttribute(Qt::WA_UnderMouse, true);
      QApplication::setActiveWindow(&w);
      ASSERT_TRUE(WaitFor([&] { return w.isActiveWindow(); }));
      timer.start(1000);
      QSignalSpy fired(&timer, &QTimer::timeout);
      ASSERT_TRUE(fired.wait(dialogtest::kWait));
      EXPECT_TRUE(w.isVisible());
      EXPECT_TRUE(timer.isActive());
    }
    {
      SCOPED_TRACE("timer fires, pointer outside: the bar hides behind the expand button");
      w.setAttribute(Qt::WA_UnderMouse, false);
      const int centre = w.x() + w.width() / 2;
      ASSERT_TRUE(WaitFor([&] { return !w.isVisible() && button.isVisible(); }));
      // The deactivation of the hidden bar restarts it once more.
      EXPECT_TRUE(WaitFor([&] { return !timer.isActive(); }));
      ASSERT_TRUE(WaitFor([&] { return button.y() == 10; }));  // slid 10 px down from top 0
      EXPECT_EQ(button.x() + button.width() / 2, centre);
    }
    {
      SCOPED_TRACE("enter while the expand button is hidden: fades in");
      button.StartHidenAni(true);
      ASSERT_TRUE(WaitFor([&] { return !button.isVisible(); }));
      Send(w, QEvent::Enter);
      EXPECT_TRUE(WaitFor([&] { return w.isVisible(); }));
    }
    {
      SCOPED_TRACE("leave while casting, timer stopped, no press: hides");
      reset();
      timer.stop();
      Send(w, QEvent::Leave);
      EXPECT_TRUE(WaitFor([&] { return !w.isVisible(); }));
    }
    {
      SCOPED_TRACE("leave while the timer runs: nothing");
      reset();
      timer.start(1000);
      Send(w, QEvent::Leave);
      QTest::qWait(300);
      EXPECT_TRUE(w.isVisible());
    }
    {
      SCOPED_TRACE("press re-anchors at the top edge, release outside hides");
      reset();
      timer.stop();
      w.SetAnchorPos(MovableWidget::kCenter, QPoint(400, 400));
      const QPoint at = w.pos();
      QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(40, 20));
      EXPECT_EQ(w.pos(), at);
      // A drag now slides it along its edge: only horizontally.
      QMouseEvent move(QEvent::MouseMove, QPointF(90, 60), QPointF(w.mapToGlobal(QPoint(90, 60))), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&w, &move);
      EXPECT_EQ(w.pos(), at + QPoint(50, 0));
      w.setAttribute(Qt::WA_UnderMouse, false);
      QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(40, 20));
      EXPECT_TRUE(WaitFor([&] { return !w.isVisible(); }));
    }
    {
      SCOPED_TRACE("release over the bar: stays");
      reset();
      timer.stop();
      QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(40, 20));
      w.setAttribute(Qt::WA_UnderMouse, true);
      QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(40, 20));
      QTest::qWait(300);
      EXPECT_TRUE(w.isVisible());
    }
    ASSERT_TRUE(scene.StopCast());
  });
}

// The pointer moved by XTest, as a user's mouse: the bar is never the
// active window (the window manager leaves it alone), yet a click on pause
// half a second after the cast began pauses, and the bar stays shown and
// mapped for as long as the pointer rests on it; it fades about a second
// after the pointer left.
TEST(MinModeMainWidgetTest, BarStaysUnderThePointerAndTakesAClick) {
  InChild(CastOptions(), [](const std::string&) {
    Scene scene;
    MinModeMainWidget& w = *scene.widget;
    x11rig::TestClient x;
    const QPoint away(20, 800);
    x.FakeMotion(away.x(), away.y());
    ASSERT_TRUE(scene.Connect());
    ASSERT_TRUE(scene.StartCast());
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, dialogtest::kWait));
    auto* pause = w.findChild<QPushButton*>(QStringLiteral("pause"));
    ASSERT_NE(pause, nullptr);
    const QPoint on_pause = pause->mapToGlobal(pause->rect().center());

    // Half a second after the start: onto pause, and a click.
    WaitFor([&] { return std::chrono::steady_clock::now() - started >= 500ms; });
    ASSERT_TRUE(w.isVisible()) << "hidden before the click";
    x.FakeMotion(on_pause.x(), on_pause.y());
    ASSERT_TRUE(WaitFor([&] { return pause->underMouse(); }));
    const size_t pauses = LogCount("Controller call Pause end");
    x.FakeClick();
    EXPECT_TRUE(WaitFor([&] { return LogCount("Controller call Pause end") > pauses; })) << "the click did not pause";

    // Five seconds of rest on the bar: shown and mapped throughout.
    const auto rest_end = std::chrono::steady_clock::now() + 5s;
    bool shown_throughout = true;
    while (std::chrono::steady_clock::now() < rest_end && shown_throughout) {
      shown_throughout = w.isVisible() && x.Viewable(w.winId());
      QTest::qWait(50);
    }
    EXPECT_TRUE(shown_throughout) << "the bar went with the pointer on it";
    EXPECT_TRUE(w.hide_timer().isActive());

    // Off the bar: it fades about a second later.
    x.FakeMotion(away.x(), away.y());
    ASSERT_TRUE(WaitFor([&] { return !w.underMouse(); }));
    const auto left = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] { return !w.isVisible(); }, kLongWait));
    const auto faded = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - left);
    std::printf("[ measured ] the bar faded %lld ms after the pointer left\n", static_cast<long long>(faded.count()));
    EXPECT_GE(faded, 500ms) << "faded at once";
    EXPECT_FALSE(x.Viewable(w.winId()));
    ASSERT_TRUE(scene.StopCast());
  });
}

// The pointer moved by XTest from each button down onto its tip, across
// the gap between them: the tip and the bar stay while it rests there; once
// it leaves both, the tip goes and the bar fades about a second later.
TEST(MinModeMainWidgetTest, BarStaysWithThePointerOnATip) {
  InChild(CastOptions(), [](const std::string&) {
    Scene scene;
    MinModeMainWidget& w = *scene.widget;
    auto* bar = qobject_cast<MirrorWidget*>(Stack(w, "connect_state")->widget(0));
    ASSERT_NE(bar, nullptr);
    x11rig::TestClient x;
    const QPoint away(20, 800);
    x.FakeMotion(away.x(), away.y());
    ASSERT_TRUE(scene.Connect());
    ASSERT_TRUE(scene.StartCast());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, dialogtest::kWait));
    const QList<QWidget*> tips = bar->TipWindows();  // pause, app list, stop
    const std::pair<const char*, QWidget*> rows[] = {{"pause", tips[0]}, {"app_cast", tips[1]}, {"exit", tips[2]}};
    for (const auto& [name, tip] : rows) {
      SCOPED_TRACE(name);
      auto* button = w.findChild<QPushButton*>(QString::fromLatin1(name));
      ASSERT_NE(button, nullptr);
      ASSERT_TRUE(WaitFor([&] { return w.isVisible() && Opaque(w) && !Sliding(w); }));
      const QPoint on_button = button->mapToGlobal(button->rect().center());
      x.FakeMotion(on_button.x(), on_button.y());
      ASSERT_TRUE(WaitFor([&] { return tip->isVisible(); })) << "no tip on the button";
      // Down onto the tip in steps, as a hand moves.
      const QPoint on_tip = tip->frameGeometry().center();
      for (int step = 1; step <= 8; ++step) {
        const QPoint at = on_button + (on_tip - on_button) * step / 8;
        x.FakeMotion(at.x(), at.y());
        QTest::qWait(25);
      }
      // Twice the bar's hide period on the tip: both stay.
      const auto rest_end = std::chrono::steady_clock::now() + 2s;
      bool stayed = true;
      while (std::chrono::steady_clock::now() < rest_end && stayed) {
        stayed = tip->isVisible() && w.isVisible() && x.Viewable(w.winId());
        QTest::qWait(50);
      }
      EXPECT_TRUE(stayed) << "tip " << tip->isVisible() << " bar " << w.isVisible();
      testsupport::SaveScreenshot(QGuiApplication::primaryScreen()->grabWindow(0, w.x(), 0, w.width(), 200).toImage(),
                                  "min_mode_main", QString("pointer_on_%1_tip").arg(name));

      x.FakeMotion(away.x(), away.y());
      const auto left = std::chrono::steady_clock::now();
      EXPECT_TRUE(WaitFor([&] { return !tip->isVisible(); })) << "the tip stayed";
      ASSERT_TRUE(WaitFor([&] { return !w.isVisible(); }, kLongWait));
      EXPECT_GE(std::chrono::steady_clock::now() - left, 800ms) << "faded before a second";
      // Back for the next button.
      ASSERT_TRUE(WaitFor([&] { return w.expand_button().isVisible() && !Sliding(w.expand_button()); }));
      const QPoint on_expand = w.expand_button().geometry().center();
      x.FakeMotion(on_expand.x(), on_expand.y());
      x.FakeClick();
      ASSERT_TRUE(WaitFor([&] { return w.isVisible(); }));
    }
    ASSERT_TRUE(scene.StopCast());
  });
}

TEST(MinModeMainWidgetTest, ExpandClickBringsTheBarUnderTheButton) {
  InChild(CastOptions(), [](const std::string&) {
    Scene scene;
    MinModeMainWidget& w = *scene.widget;
    ExpendToolsbarButton& button = w.expand_button();
    ASSERT_TRUE(scene.Connect());
    ASSERT_TRUE(scene.StartCast());
    ASSERT_TRUE(scene.HideBar());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button, dialogtest::kWait));
    ASSERT_TRUE(WaitFor([&] { return button.y() == 10; }));
    // Slide the button along the top edge first, then click it.
    button.SetAnchorPos(MovableWidget::kTop, QPoint(300, 10));
    ASSERT_EQ(button.geometry(), QRect(267, 10, 67, 16));
    const size_t clicks = Events("click_show_toolbar").size();
    QSignalSpy clicked(&button, &ExpendToolsbarButton::clicked);
    // The pointer on the button, as the X server reports it.
    x11rig::TestClient client;
    client.MovePointer(300, 18);
    client.Sync();
    ASSERT_TRUE(WaitFor([&] { return button.underMouse(); }))
        << button.geometry().x() << "," << button.geometry().y() << " " << button.width() << "x" << button.height()
        << " visible " << button.isVisible();
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(20, 8));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(25, 12));
    ASSERT_TRUE(clicked.wait(dialogtest::kWait));
    const QPoint top_centre = clicked.at(0).at(0).toPoint();
    ASSERT_TRUE(WaitFor([&] { return w.isVisible(); }));
    EXPECT_EQ(w.x() + w.width() / 2, top_centre.x());
    EXPECT_EQ(w.hide_timer().interval(), 1000);
    EXPECT_TRUE(w.hide_timer().isActive() || !w.isVisible());
    QTest::qWait(300);
    EXPECT_EQ(Events("click_show_toolbar").size(), clicks + 1);
    EXPECT_EQ(clicked.count(), 1);
    ASSERT_TRUE(scene.StopCast());
  });
}

// No animation of the button but its breathing runs.
bool Settled(ExpendToolsbarButton& button) {
  for (auto* a : button.findChildren<QPropertyAnimation*>()) {
    if (a->propertyName() != "windowOpacity" && a->state() == QAbstractAnimation::Running) return false;
  }
  return true;
}

// Presses where the pointer is, moves it to `to` in steps and releases there.
void FakeDrag(x11rig::TestClient& x, QPoint from, QPoint to) {
  x.FakeMotion(from.x(), from.y());
  QTest::qWait(50);
  x.FakeButton(true);
  for (int step = 1; step <= 10; ++step) {
    const QPoint at = from + (to - from) * step / 10;
    x.FakeMotion(at.x(), at.y());
    QTest::qWait(20);
  }
  x.FakeButton(false);
}

struct ReopenCase {
  const char* name;
  int drag_bar_by;     // the user drags the bar this far first (0: not)
  int drag_button_to;  // or the expand button to this x (-1: not)
  int rounds;
  int bar_x;  // where the bar reopens each time
};

void PrintTo(const ReopenCase& c, std::ostream* os) { *os << c.name; }

const ReopenCase kReopens[] = {
    {"fifty reopens in place", 0, -1, 50, 508},
    {"dragged 300 px left stays there", -300, -1, 6, 208},
    {"button dragged to the left edge the bar whole at 0", 0, 0, 4, 0},
    {"button dragged to the right edge the bar whole at the edge", 0, 1440, 4, 1440 - 424},
};

class BarReopens : public ::testing::TestWithParam<ReopenCase> {};

// The bar brought back again and again through the expand button, clicked
// by the X server's pointer: at once on arriving (the button's hover zoom
// just starting) or once the button has grown. It reopens where it was, or
// where the user dragged it, and whole on the screen.
TEST_P(BarReopens, WhereItWas) {
  const ReopenCase& c = GetParam();
  InChild(CastOptions(), [&](const std::string&) {
    Scene scene;
    MinModeMainWidget& w = *scene.widget;
    ExpendToolsbarButton& button = w.expand_button();
    w.SetHideIntervals(150, 3000);
    x11rig::TestClient x;
    const QPoint away(20, 800);
    const QRect screen(0, 0, 1440, 900);
    x.FakeMotion(away.x(), away.y());
    ASSERT_TRUE(scene.Connect());
    ASSERT_TRUE(scene.StartCast());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, dialogtest::kWait));
    auto bar_settled = [&] { return w.isVisible() && !Sliding(w) && Opaque(w); };
    auto button_settled = [&] { return !w.isVisible() && button.isVisible() && Settled(button); };
    if (c.drag_bar_by != 0) {
      // On the bar's label, left of its buttons.
      ASSERT_TRUE(WaitFor(bar_settled));
      const QPoint from = w.mapToGlobal(QPoint(120, 35));
      FakeDrag(x, from, from + QPoint(c.drag_bar_by, 0));
      ASSERT_TRUE(WaitFor([&] { return w.x() == 508 + c.drag_bar_by; })) << w.x();
      EXPECT_EQ(w.y(), 32);
      x.FakeMotion(away.x(), away.y());
    }
    if (c.drag_button_to >= 0) {
      ASSERT_TRUE(WaitFor(button_settled, kLongWait));
      const QPoint from = button.geometry().center();
      FakeDrag(x, from, QPoint(c.drag_button_to, from.y()));
      x.FakeMotion(away.x(), away.y());
      ASSERT_TRUE(WaitFor([&] { return button.width() == 67 && Settled(button); }));
      EXPECT_TRUE(screen.contains(button.geometry())) << button.x();
    }
    for (int round = 0; round < c.rounds; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(WaitFor(button_settled, kLongWait));
      const QPoint on = button.geometry().center();
      x.FakeMotion(on.x(), on.y());
      // Every other round the click waits for the hover zoom.
      if (round % 2) {
        ASSERT_TRUE(WaitFor([&] { return button.width() == 101 && Settled(button); }));
      }
      const size_t clicks = Events("click_show_toolbar").size();
      x.FakeClick();
      ASSERT_TRUE(WaitFor(bar_settled)) << "not reopened";
      EXPECT_EQ(Events("click_show_toolbar").size(), clicks + 1);
      EXPECT_EQ(w.x(), c.bar_x);
      EXPECT_EQ(w.y(), 10);
      EXPECT_TRUE(screen.contains(w.geometry())) << w.x() << "," << w.y();
      if (round == c.rounds - 1 && c.rounds > 10) {
        testsupport::SaveScreenshot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), "min_mode_main",
                                    "reopened_fifty_times");
      }
      x.FakeMotion(away.x(), away.y());
    }
    ASSERT_TRUE(scene.StopCast());
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, BarReopens, ::testing::ValuesIn(kReopens), testsupport::PrintedName());

TEST(MinModeMainWidgetTest, RefusedCastShowsDoNotDisturb) {
  for (bool with_dialog : {true, false}) {
    SCOPED_TRACE(with_dialog ? "with the dialog" : "without one");
    InChild(CastOptions(), [&](const std::string&) {
      Scene scene;
      if (!with_dialog) scene.widget->SetDoNotDisturbDialog({});
      auto audit = std::make_shared<testpeer::SessionAuditServer>();
      audit->Script(1, {json{{"id", 2}, {"authResult", false}}});
      ASSERT_TRUE(scene.Connect({audit}));
      const size_t denied = BarLines("RequestDenied");
      scene.Service()->Start(0);
      ASSERT_TRUE(WaitFor([&] { return BarLines("RequestDenied") > denied; }, kLongWait));
      EXPECT_EQ(scene.dnd->isVisible(), with_dialog);
      EXPECT_FALSE(scene.widget->isVisible());
    });
  }
}

// As the SDK reports it: from a thread of its own.
void HeartBeatLost(Scene& scene, unsigned int ms) {
  const size_t checks = LogCount("HeartBeatLostDurationChanged check minmode tips");
  auto sdk = scene.controller->GetSdkObj();
  std::thread sdk_thread([&] { ConnectListener(sdk.get()).OnHeartBeatLostDurationChanged(ms); });
  sdk_thread.join();
  ASSERT_TRUE(WaitFor([&] { return LogCount("HeartBeatLostDurationChanged check minmode tips") > checks; }));
}

TEST(MinModeMainWidgetTest, WeakNetworkPopsTheHiddenBarOncePerConnection) {
  InChild(CastOptions(), [](const std::string&) {
    Scene scene;
    MinModeMainWidget& w = *scene.widget;
    ASSERT_TRUE(scene.Connect());
    ASSERT_TRUE(scene.StartCast());
    ASSERT_TRUE(scene.HideBar());

    auto expect_nothing = [&](unsigned int ms) {
      HeartBeatLost(scene, ms);
      QTest::qWait(50);
      EXPECT_FALSE(w.isVisible());
    };
    auto expect_pop = [&](unsigned int ms) {
      HeartBeatLost(scene, ms);
      EXPECT_TRUE(w.isVisible());
      EXPECT_EQ(w.hide_timer().interval(), 3000);
      EXPECT_TRUE(w.hide_timer().isActive());
      EXPECT_TRUE(WaitFor([&] { return !w.expand_button().isVisible(); }));
      // The button's fade-out ends in clicked: the bar is neither moved nor re-timed.
      const QPoint at = w.pos();
      QTest::qWait(400);
      EXPECT_EQ(w.hide_timer().interval(), 3000);
      EXPECT_EQ(w.pos(), at);
    };
    const size_t clicks = Events("click_show_toolbar").size();
    {
      SCOPED_TRACE("2999: nothing");
      expect_nothing(2999);
    }
    {
      SCOPED_TRACE("3000: shown for the long timer, then hidden");
      expect_pop(3000);
      testsupport::SaveScreenshot(&w, "min_mode_main", "weak_network_popup");
      EXPECT_TRUE(WaitFor([&] { return !w.isVisible() && w.expand_button().isVisible(); }));
    }
    {
      SCOPED_TRACE("then 5000: nothing");
      expect_nothing(5000);
    }
    {
      SCOPED_TRACE("after Error: pops again");
      emit scene.controller->Error(-24);
      // Above 3000 ms the mirroring bar also shows its weak-network note.
      expect_pop(3001);
      testsupport::SaveScreenshot(&w, "min_mode_main", "weak_network_message");
      EXPECT_TRUE(WaitFor([&] { return !w.isVisible() && w.expand_button().isVisible(); }));
    }
    {
      SCOPED_TRACE("after Disconnected: pops again");
      emit scene.controller->Disconnected();
      ASSERT_TRUE(scene.HideBar() || !w.isVisible());
      expect_pop(3000);
      EXPECT_TRUE(WaitFor([&] { return !w.isVisible() && w.expand_button().isVisible(); }));
    }
    {
      SCOPED_TRACE("main window visible first: nothing for the rest of the connection");
      emit scene.controller->Error(-24);
      DataCenter::GetAppData()->SetMainWindowVisiable(true);
      expect_nothing(3000);
      DataCenter::GetAppData()->SetMainWindowVisiable(false);
      expect_nothing(3000);
    }
    {
      SCOPED_TRACE("bar visible: nothing");
      emit scene.controller->Error(-24);
      w.StartShowAni(true);
      ASSERT_TRUE(WaitFor([&] { return w.isVisible(); }));
      const_cast<QTimer&>(w.hide_timer()).start(1000);
      HeartBeatLost(scene, 3000);
      EXPECT_EQ(w.hide_timer().interval(), 1000);
    }
    EXPECT_EQ(Events("click_show_toolbar").size(), clicks);
    {
      SCOPED_TRACE("not casting: nothing");
      ASSERT_TRUE(scene.StopCast());
      EXPECT_TRUE(WaitFor([&] { return !w.isVisible(); }));
      emit scene.controller->Error(-24);
      expect_nothing(3000);
    }
  });
}

TEST(MinModeMainWidgetTest, SilentUdpRelayPopsTheBar) {
  InChild(CastOptions(), [](const std::string&) {
    Scene scene;
    MinModeMainWidget& w = *scene.widget;
    ASSERT_TRUE(scene.Connect({}, true));
    ASSERT_TRUE(scene.StartCast());
    ASSERT_TRUE(scene.HideBar());
    scene.receiver->SetUdpSilent(0, true);
    EXPECT_TRUE(WaitFor([&] { return w.isVisible(); }, 15000));
    EXPECT_EQ(w.hide_timer().interval(), 3000);
    scene.receiver->SetUdpSilent(0, false);
  });
}

testpeer::ReceiverConfig CodeReceiver() { return testpeer::SafeModeConfig(7382); }

TEST(MinModeMainWidgetTest, ConnectResultsAreReported) {
  InChild([](const std::string&) {
    Scene scene;
    MinModeMainWidget& w = *scene.widget;
    testpeer::TestReceiver receiver(CodeReceiver());
    ASSERT_TRUE(receiver.Start());
    ASSERT_EQ(receiver.Port(), 7382);
    const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382);
    // The connector turns safe mode on; the code is answered at once.
    Controller* controller = scene.controller.data();
    QObject::connect(controller, &Controller::RequestSafeCode, controller,
                     [controller] { controller->CheckSafeModeCode(4321); });
    const size_t rets = Events("connect_pc").size();
    const size_t durations = Events("duration_pc_connect").size();
    testsupport::CrossThreadSpy connected(scene.controller.data(), &Controller::Connected);
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(scene.controller->Connect(code, {}, {}));
      ASSERT_TRUE(WaitFor([&] { return connected.count() == round + 1; }, kLongWait));
      ASSERT_EQ(connected.at(round).at(0).toInt(), 0);
      ASSERT_TRUE(WaitFor([&] { return Events("connect_pc").size() == rets + round + 1; }));
      if (round == 0) {
        testsupport::CrossThreadSpy disconnected(scene.controller.data(), &Controller::Disconnected);
        scene.controller->GetSdkObj()->Disconnect();
        WaitFor([&] { return disconnected.count() > 0; });
      }
    }
    const auto events = Events("connect_pc");
    const ConnectInfo info = scene.controller->GetLastConnectInfo();
    for (size_t i = rets; i < events.size(); ++i) {
      EXPECT_EQ(Property(events[i], "connect_result"), json(true)) << events[i].dump();
      EXPECT_EQ(Property(events[i], "link_way"), json(event::GetConnectWayStr(event::ConnectWay(info.connect_way))));
      EXPECT_EQ(Property(events[i], "network_type"),
                json(event::GetNetworkTypeStr(event::NetworkType(info.code_type))));
      EXPECT_EQ(Property(events[i], "address_type"), json(event::GetIpClassStr(event::IpType(info.ip_type))));
      EXPECT_EQ(Property(events[i], "receiver_app_version"), json(""));
    }
    EXPECT_EQ(Events("duration_pc_connect").size(), durations + 1);
    scene.controller->GetSdkObj()->Disconnect();

    {
      SCOPED_TRACE("a failed connect: logged and reported, the bar unchanged");
      const QPoint at = w.pos();
      const size_t errors = testsupport::GrepOwnLog("OnControlConnected error code 2").size();
      const size_t before = Events("connect_pc").size();
      emit scene.controller->Connected(2);
      EXPECT_GE(testsupport::GrepOwnLog("OnControlConnected error code 2").size(), errors + 2);
      const auto failed = Events("connect_pc");
      ASSERT_EQ(failed.size(), before + 1);
      EXPECT_EQ(Property(failed.back(), "connect_result"), json(false));
      EXPECT_EQ(w.pos(), at);
      EXPECT_FALSE(w.isVisible());
    }
    {
      SCOPED_TRACE("Error: net_failed");
      const size_t before = Events("net_failed").size();
      emit scene.controller->Error(-24);
      EXPECT_EQ(Events("net_failed").size(), before + 1);
    }
    {
      SCOPED_TRACE("Disconnected: re-centred");
      w.move(10, 10);
      const size_t before = BarLines("Disconnected");
      emit scene.controller->Disconnected();
      EXPECT_EQ(BarLines("Disconnected"), before + 1);
      EXPECT_EQ(w.pos(), kCentred);
    }
    {
      SCOPED_TRACE("Canceled");
      const size_t before = BarLines("Canceled");
      emit scene.controller->Canceled();
      EXPECT_EQ(BarLines("Canceled"), before + 1);
    }
  });
}

TEST(MinModeMainWidgetTest, ServiceInitialisationSetsTheBitrateOnlyForScreenShare) {
  InChild([](const std::string&) {
    Scene scene;
    MinModeMainWidget& w = *scene.widget;
    const size_t inits = LogCount("Init service: ");
    const size_t bitrates = LogCount("Controller call SetBitrate 8192");
    w.OnServiceInitSuccess(kStatistics);
    EXPECT_EQ(LogCount("Init service: 8"), 1u);
    EXPECT_EQ(LogCount("Controller call SetBitrate 8192"), bitrates);
    w.OnServiceInitSuccess(kScreenShare);
    EXPECT_EQ(LogCount("Init service: "), inits + 2);
    EXPECT_EQ(LogCount("Controller call SetBitrate 8192"), bitrates + 1);
    // The service's signals reach the widget (now connected twice).
    const size_t starts = BarLines("OnStartMirror");
    emit scene.Service()->Started();
    EXPECT_EQ(BarLines("OnStartMirror"), starts + 2);
  });
}

}  // namespace
