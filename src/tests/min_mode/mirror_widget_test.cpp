// The mini-mode mirroring bar on the X server: its form, hover tooltips with
// real pointer moves, the resets, the window-list toggle, the weak-network
// note against a receiver reached as a picked device, and its screenshots.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <cstdlib>

#include "component/button/custom_push_button.h"
#include "component/tooltips/tooltips.h"
#include "connection/device_info.h"
#include "controller/screen_share_service.h"
#include "data_center/data_center.h"
#include "min_mode/mirror/mirror_widget.h"
#include "min_mode_test_support.h"
#include "platform/pointer_events.h"
#include "platform/wifi/wifi_clock.h"
#include "platform/wifi/wifi_device.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/wait.h"
#include "testsupport/widget_support.h"
#include "utils/text_utils.h"

namespace {

using namespace minmode_test;

CustomPushButton* MirrorButton(MirrorWidget& bar, const char* name) { return bar.findChild<CustomPushButton*>(name); }
QLabel* Label(MirrorWidget& bar, const char* name) { return bar.findChild<QLabel*>(name); }

// The bar's pop-up whose text is the given one; null when none.
Tooltips* Tips(const QString& text) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* tips = qobject_cast<Tooltips*>(w);
    if (tips == nullptr) continue;
    auto* label = tips->findChild<QLabel*>("label");
    if (label && label->text() == text) return tips;
  }
  return nullptr;
}

QString Image(MirrorWidget& bar, const char* button) {
  return testsupport::StyleValue(MirrorButton(bar, button)->styleSheet(), "QPushButton", "border-image");
}

QString Url(const char* path) { return QString("url(\"%1\")").arg(path); }

// A shown bar at a fixed place on the screen.
struct ShownBar {
  MirrorWidget bar;
  ShownBar() {
    bar.move(300, 200);
    bar.show();
  }
  bool Ready() { return QTest::qWaitForWindowExposed(&bar) && FadedIn(&bar); }
};

TEST(MirrorWidgetTest, Form) {
  MirrorWidget bar;
  EXPECT_EQ(bar.objectName(), "MirrorWidget");
  EXPECT_EQ(bar.size(), QSize(552, 85));
  EXPECT_STREQ(bar.metaObject()->superClass()->className(), "BaseWidget");
  auto* icon = Label(bar, "remote_device_icon");
  ASSERT_NE(icon, nullptr);
  icon->ensurePolished();  // the style sheet's sizes apply from then on
  EXPECT_EQ(testsupport::StyleValue(bar.styleSheet(), "QLabel#remote_device_icon", "border-image"),
            Url(":/image/remote_device@2x.png"));
  EXPECT_EQ(icon->minimumSize(), QSize(24, 24));
  EXPECT_EQ(icon->maximumSize(), QSize(24, 24));
  auto* name = Label(bar, "remote_device_name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->width(), 220);
  EXPECT_EQ(name->text(), "Mirroring");
  auto* weak = Label(bar, "network_weak");
  ASSERT_NE(weak, nullptr);
  EXPECT_TRUE(weak->isHidden());
  EXPECT_TRUE(weak->wordWrap());
  EXPECT_EQ(weak->maximumSize(), QSize(220, 28));
  // The long note is cut to two lines of the label.
  const QString full = "The network is unstable, it is recommended to switch to the large screen hotspot";
  const QString note = weak->text();
  const auto lines = [&](const QString& text) {
    return weak->fontMetrics().boundingRect(QRect(0, 0, 220, 1000), Qt::TextWordWrap, text).height() /
           weak->fontMetrics().lineSpacing();
  };
  ASSERT_GT(lines(full), 2);
  EXPECT_EQ(note, GetElidedText(full, weak->font(), 220, 2));
  EXPECT_EQ(lines(note), 2);
  EXPECT_TRUE(note.endsWith(QChar(0x2026))) << note.toStdString();
  EXPECT_EQ(testsupport::StyleValue(bar.styleSheet(), "QLabel#network_weak", "color"), "#F0106B");
  const std::pair<const char*, const char*> buttons[] = {
      {"app_cast", ":/image/app_cast@2x.png"}, {"pause", ":/image/pause@2x.png"},
      {"exit", ":/image/min_stop_mirror@2x.png"}};
  for (const auto& [button, image] : buttons) {
    ASSERT_NE(MirrorButton(bar, button), nullptr) << button;
    EXPECT_EQ(Image(bar, button), Url(image)) << button;
  }
  EXPECT_EQ(testsupport::StyleValue(MirrorButton(bar, "exit")->styleSheet(), "QPushButton", "background-color"),
            "rgba(239,15,107,255)");
  EXPECT_EQ(testsupport::StyleValue(MirrorButton(bar, "pause")->styleSheet(), "QPushButton", "background-color"),
            "rgba(73,129,242,255)");
  EXPECT_TRUE(MirrorButton(bar, "app_cast")->sizePolicy().retainSizeWhenHidden());
  for (const char* text : {"Wake up homepage", "Pause mirror", "Stop"}) EXPECT_NE(Tips(text), nullptr) << text;
}

// In English the weak-network notes show whole in the label's two lines.
TEST(MirrorWidgetTest, EnglishWeakNetworkNotesShowWhole) {
  QTranslator english;
  ASSERT_TRUE(english.load(QStringLiteral(":/en.qm")));
  QCoreApplication::installTranslator(&english);
  {
    MirrorWidget bar;
    auto* weak = Label(bar, "network_weak");
    ASSERT_NE(weak, nullptr);
    for (const char* source :
         {"The network is unstable, it is recommended to switch to the large screen hotspot",
          "The current network is unstable"}) {
      const QString text = english.translate("MirrorWidget", source);
      ASSERT_FALSE(text.isEmpty()) << source;
      EXPECT_EQ(GetElidedText(text, weak->font(), weak->maximumWidth(), 2), text) << text.toStdString();
    }
    // The form's note, as the bar sets it at start.
    EXPECT_EQ(weak->text(), english.translate("MirrorWidget", "The network is unstable, it is recommended to switch "
                                                              "to the large screen hotspot"));
    EXPECT_FALSE(weak->text().endsWith(QChar(0x2026)));
  }
  QCoreApplication::removeTranslator(&english);
}

TEST(MirrorWidgetTest, MetaObject) {
  EXPECT_EQ(OwnMethods(MirrorWidget::staticMetaObject),
            (std::vector<std::string>{
                "signal switchModeBtnClicked()", "signal windowCastBtnClicked(bool is_show)",
                "signal ShowAppListWindow()", "slot OnExitBtnClick()", "slot OnPauseBtnClick()",
                "slot OnControllerChange()", "slot OnServiceInitSuccess(ServiceClass service_class)",
                "slot SetScreenPermissionWidget(QSharedPointer<PermissionDialog> widget)", "slot InitTooltips()",
                "slot ResetState()", "slot OnWindowCastBtnClick()", "slot keyPressEvent(QKeyEvent* event)",
                "slot showEvent(QShowEvent* event)", "slot bool eventFilter(QObject* window, QEvent* event)",
                "slot JudgeAndShowTooltip(bool show, QObject* src_window, QObject* judge_window, Tooltips& tips)"}));
  // The dialog's shared pointer is registered when the slot is invoked by name.
  MirrorWidget bar;
  EXPECT_TRUE(QMetaObject::invokeMethod(&bar, "SetScreenPermissionWidget", Qt::QueuedConnection,
                                        Q_ARG(QSharedPointer<PermissionDialog>, {})));
  EXPECT_NE(QMetaType::type("QSharedPointer<PermissionDialog>"), QMetaType::UnknownType);
  QApplication::processEvents();
}

// The screen-recording prompt follows its own check: shown while access is
// missing, hidden once granted; a null prompt is ignored.
TEST(MirrorWidgetTest, PermissionPromptFollowsItsCheck) {
  MirrorWidget bar;
  bar.SetScreenPermissionWidget({});
  auto dialog = QSharedPointer<PermissionDialog>::create();
  bar.SetScreenPermissionWidget(dialog);
  emit dialog->checkPermissionAccessed(false);
  EXPECT_TRUE(dialog->isVisible());
  emit dialog->checkPermissionAccessed(true);
  EXPECT_FALSE(dialog->isVisible());
}

// Entering a button shows its tooltip centred under it, 17 px below the bar;
// leaving hides it.
TEST(MirrorWidgetTest, HoverTooltips) {
  ShownBar shown;
  ASSERT_TRUE(shown.Ready());
  MirrorWidget& bar = shown.bar;
  auto pointer = platform::CreateXTestPointerEvents();
  ASSERT_NE(pointer, nullptr);
  const std::pair<const char*, const char*> cases[] = {
      {"app_cast", "Wake up homepage"}, {"pause", "Pause mirror"}, {"exit", "Stop"}};
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    QWidget* button = MirrorButton(bar, name);
    Tooltips* tips = Tips(text);
    ASSERT_NE(tips, nullptr);
    const QPoint centre = button->mapToGlobal(button->rect().center());
    pointer->Move({double(centre.x()), double(centre.y())});
    ASSERT_TRUE(Pump([&] { return tips->isVisible(); }, 10s));
    const QPoint g = button->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(tips->pos(), QPoint(g.x() - (tips->width() - button->width()) / 2,
                                  g.y() + button->height() / 2 + bar.height() / 2 + 17));
    pointer->Move({50, 850});
    ASSERT_TRUE(Pump([&] { return !tips->isVisible(); }, 10s));
  }
  // Another widget's events are not the bar's.
  Tooltips* tips = Tips("Stop");
  bar.JudgeAndShowTooltip(true, MirrorButton(bar, "exit"), MirrorButton(bar, "pause"), *tips);
  bar.JudgeAndShowTooltip(true, nullptr, nullptr, *tips);
  EXPECT_FALSE(tips->isVisible());
}

TEST(MirrorWidgetTest, WithoutControllerTheButtonsDoNothing) {
  MirrorWidget bar;
  const size_t stops = LogCount("stop btn clicked");
  const size_t no_manager = LogCount("mirror manager is nullptr, call stop mirror fail");
  const size_t pauses = EventLines("click_pause_mirroring").size();
  MirrorButton(bar, "pause")->click();
  MirrorButton(bar, "exit")->click();
  EXPECT_EQ(Image(bar, "pause"), Url(":/image/pause@2x.png"));
  EXPECT_NE(Tips("Pause mirror"), nullptr);
  EXPECT_EQ(LogCount("stop btn clicked"), stops + 1);
  EXPECT_EQ(LogCount("mirror manager is nullptr, call stop mirror fail"), no_manager);
  EXPECT_EQ(EventLines("click_pause_mirroring").size(), pauses);
}

// A paused bar returns to "not paused" on each of these signals.
TEST(MirrorWidgetTest, ResetsOnConnectionAndShareSignals) {
  auto controller = MakeController();
  MirrorWidget bar;
  bar.controller_ = QSharedPointer<Controller>(controller.get(), [](Controller*) {});
  emit bar.ControllerChange();
  bar.OnServiceInitSuccess(ServiceClass(0));
  auto service = controller->GetScreenShareService();
  ASSERT_TRUE(service);
  const std::pair<const char*, std::function<void()>> signals_[] = {
      {"Disconnected", [&] { emit controller->Disconnected(); }},
      {"Error", [&] { emit controller->Error(5); }},
      {"Started", [&] { emit service->Started(); }},
      {"Stopped", [&] { emit service->Stopped(); }},
      {"RequestDenied", [&] { emit service->RequestDenied(); }},
  };
  for (const auto& [name, fire] : signals_) {
    SCOPED_TRACE(name);
    bar.PauseMirror();
    bar.OnWindowCastBtnClick();
    ASSERT_NE(Tips("Resume mirror"), nullptr);
    ASSERT_EQ(Image(bar, "pause"), Url(":/image/resume@2x.png"));
    ASSERT_EQ(Image(bar, "app_cast"), Url(":/image/switch_near_device_unfold@2x.png"));
    fire();
    EXPECT_NE(Tips("Pause mirror"), nullptr);
    EXPECT_EQ(Image(bar, "pause"), Url(":/image/pause@2x.png"));
    EXPECT_EQ(Image(bar, "app_cast"), Url(":/image/app_cast@2x.png"));
  }
  bar.controller_.reset();
}

// The app-list button asks for the app list; the window-list toggle flips
// its picture and reports; a show puts the picture back.
TEST(MirrorWidgetTest, AppListAndWindowListToggle) {
  ShownBar shown;
  ASSERT_TRUE(shown.Ready());
  MirrorWidget& bar = shown.bar;
  QSignalSpy app_list(&bar, &MirrorWidget::ShowAppListWindow);
  MirrorButton(bar, "app_cast")->click();
  EXPECT_EQ(app_list.count(), 1);

  QSignalSpy toggled(&bar, &MirrorWidget::windowCastBtnClicked);
  const size_t reports = EventLines("click_pc_content").size();
  bar.OnWindowCastBtnClick();
  EXPECT_EQ(Image(bar, "app_cast"), Url(":/image/switch_near_device_unfold@2x.png"));
  bar.OnWindowCastBtnClick();
  EXPECT_EQ(Image(bar, "app_cast"), Url(":/image/app_cast@2x.png"));
  ASSERT_EQ(toggled.count(), 2);
  EXPECT_TRUE(toggled.at(0).at(0).toBool());
  EXPECT_FALSE(toggled.at(1).at(0).toBool());
  const auto lines = EventLines("click_pc_content");
  ASSERT_EQ(lines.size(), reports + 2);
  EXPECT_NE(lines.back().find("\"trigger_pos\":\"toolbar\""), std::string::npos) << lines.back();

  bar.OnWindowCastBtnClick();
  bar.hide();
  bar.show();
  EXPECT_EQ(Image(bar, "app_cast"), Url(":/image/app_cast@2x.png"));
  bar.OnWindowCastBtnClick();
  EXPECT_TRUE(toggled.at(toggled.count() - 1).at(0).toBool()) << "the flag was cleared by the show";
}

// Return runs the stop while the button is enabled; without a manager the
// stop only logs.
TEST(MirrorWidgetTest, ReturnStopsWhileTheButtonIsEnabled) {
  auto controller = MakeController();
  MirrorWidget bar;
  bar.controller_ = QSharedPointer<Controller>(controller.get(), [](Controller*) {});
  const char* kNoManager = "mirror manager is nullptr, call stop mirror fail";
  struct Case {
    Qt::Key key;
    bool enabled;
    size_t stops;
  };
  for (const Case& c : {Case{Qt::Key_Return, true, 1}, Case{Qt::Key_Enter, true, 1}, Case{Qt::Key_Return, false, 0},
                        Case{Qt::Key_Space, true, 0}}) {
    SCOPED_TRACE(c.key);
    MirrorButton(bar, "exit")->setEnabled(c.enabled);
    const size_t clicked = LogCount("stop btn clicked");
    const size_t no_manager = LogCount(kNoManager);
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
    EXPECT_EQ(LogCount("stop btn clicked"), clicked + c.stops);
    EXPECT_EQ(LogCount(kNoManager), no_manager + c.stops);
  }
  bar.controller_.reset();
}

platform::wifi::SimulatedAp Ap(const std::string& ssid, const std::string& bssid) {
  platform::wifi::SimulatedAp ap;
  ap.ssid = ssid;
  ap.bssid = bssid;
  ap.channel = {36, 2, 1};
  ap.pass_phrase = "pass-7";
  ap.remembered = true;
  return ap;
}

// The weak-network note against a receiver picked from the device list
// (hotspot "Room-7") whose UDP heart-beat line runs through a relay.
TEST(MirrorWidgetTest, WeakNetworkNote) {
  platform::wifi::ScopedClock clock(std::make_shared<platform::wifi::VirtualClock>());
  auto& sim = platform::wifi::SimulatedWifiEnvironment();
  sim.Reset();
  sim.AddAp(Ap("Room-7", "a0:b1:c2:e4:f5:a6"));
  sim.AddAp(Ap("Office", "a0:b1:c2:e4:f5:b7"));
  sim.SetAssociated("a0:b1:c2:e4:f5:a6");

  ShownBar shown;
  ASSERT_TRUE(shown.Ready());
  MirrorWidget& bar = shown.bar;
  auto controller = MakeController();
  bar.controller_ = QSharedPointer<Controller>(controller.get(), [](Controller*) {});
  emit bar.ControllerChange();

  testpeer::ReceiverConfig config;
  config.udp_relay = true;
  // Safe mode: the code the receiver asks for is answered.
  config.policy = "verification_code";
  config.verification_code = 4321;
  config.safe_mode_code_key = true;
  QObject::connect(controller.get(), &Controller::RequestSafeCode, controller.get(),
                   [c = controller.get()] { c->CheckSafeModeCode(4321); });
  testpeer::TestReceiver receiver(config);
  ASSERT_TRUE(receiver.Start());
  connection::DeviceInfo device;
  device.dev_name = "Room";
  device.pin_code = "ABCDEF";
  device.discover_way = connection::kWifiBeacon;
  device.wifi_info = {"Room-7", "pass-7", "a0:b1:c2:e4:f5:a6", "", 36, 2};
  device.ip_infos[0] = {receiver.Ip(), receiver.Port()};
  testsupport::CrossThreadSpy connected(controller.get(), &Controller::Connected);
  ASSERT_TRUE(controller->Connect(device));
  ASSERT_TRUE(Pump([&] { return connected.count() == 1; }));
  ASSERT_EQ(connected.at(0).at(0).toInt(), 0);
  ASSERT_EQ(controller->GetLastDeviceInfo().wifi_info.ssid, "Room-7");

  QLabel* note = Label(bar, "network_weak");
  const QString here = "The current network is unstable";
  const QString elsewhere = "The network is unstable, it is recommended to switch to the large screen hotspot";
  struct Case {
    unsigned int ms;
    const char* mac_bssid;  // "" off every network
    bool shown;
    QString text;
  };
  const Case cases[] = {
      {3000, "a0:b1:c2:e4:f5:a6", false, {}},
      {3001, "a0:b1:c2:e4:f5:a6", true, here},
      {3001, "a0:b1:c2:e4:f5:b7", true, elsewhere},
      {3001, "", true, elsewhere},
      {4294967295u, "a0:b1:c2:e4:f5:a6", true, here},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ms) + " on " + c.mac_bssid);
    // Emitted and read at once: the session's own reports wait in the queue.
    emit controller->HeartBeatLostDurationChanged(0);
    ASSERT_TRUE(note->isHidden());
    sim.SetAssociated(c.mac_bssid);
    emit controller->HeartBeatLostDurationChanged(c.ms);
    EXPECT_EQ(!note->isHidden(), c.shown);
    if (c.shown) {
      EXPECT_EQ(note->text(), GetElidedText(c.text, note->font(), note->width(), 2));
      if (c.text == elsewhere) {
        testsupport::SaveScreenshot(&bar, "min_mode", "mirror_bar_weak");
      }
    }
  }
  // A connection change hides it, the heart beat still lost.
  for (bool up : {true, false}) {
    emit controller->HeartBeatLostDurationChanged(5000);
    ASSERT_FALSE(note->isHidden());
    emit DataCenter::GetConnectionData()->ConnectChanged(up);
    EXPECT_TRUE(note->isHidden());
  }

  // Once for real: the relay goes silent, the session reports the loss.
  sim.SetAssociated("a0:b1:c2:e4:f5:a6");
  emit controller->HeartBeatLostDurationChanged(0);
  testsupport::CrossThreadSpy lost(controller.get(), &Controller::HeartBeatLostDurationChanged);
  // The session's connection (the reachability check came first).
  size_t session = receiver.Connections();
  for (size_t i = 0; i < receiver.Connections(); ++i)
    if (receiver.Established(i)) session = i;
  ASSERT_LT(session, receiver.Connections());
  receiver.SetUdpSilent(session, true);
  ASSERT_TRUE(Pump([&] { return !note->isHidden(); }, 20s));
  EXPECT_EQ(note->text(), GetElidedText(here, note->font(), note->width(), 2));
  ASSERT_GE(lost.count(), 1);
  EXPECT_GT(lost.at(lost.count() - 1).at(0).value<uint32_t>(), 3000u);
  bar.controller_.reset();
  controller.reset();
  sim.Reset();
}

// Pixels inside the rectangle whose colour differs by more than the margin
// in any channel.
int ChangedPixels(const QImage& a, const QImage& b, const QRect& rect, int margin) {
  int changed = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      const QColor p = a.pixelColor(x, y);
      const QColor q = b.pixelColor(x, y);
      if (std::abs(p.red() - q.red()) > margin || std::abs(p.green() - q.green()) > margin ||
          std::abs(p.blue() - q.blue()) > margin)
        ++changed;
    }
  }
  return changed;
}

TEST(MirrorWidgetTest, Screenshots) {
  ShownBar shown;
  ASSERT_TRUE(shown.Ready());
  EXPECT_TRUE(testsupport::SaveDialogScreenshot(&shown.bar, "min_mode", "mirror_bar"));
  const QImage running = shown.bar.grab().toImage();
  shown.bar.PauseMirror();
  QApplication::processEvents();
  testsupport::SaveScreenshot(&shown.bar, "min_mode", "mirror_bar_paused");
  const QImage paused = shown.bar.grab().toImage();
  // Pausing changes the pause button's picture and leaves the stop button's.
  const auto rect = [&](const char* name) {
    QWidget* button = MirrorButton(shown.bar, name);
    return QRect(button->mapTo(&shown.bar, QPoint(0, 0)), button->size());
  };
  EXPECT_GT(ChangedPixels(running, paused, rect("pause"), 60), 20);
  EXPECT_EQ(ChangedPixels(running, paused, rect("exit"), 8), 0);
}

}  // namespace
