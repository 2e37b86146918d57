// The main window's discovery lists over a discovery manager of scripted
// ways, its connected page with the feature pages, and the accessible names
// of the widgets that show no text of their own. Each case runs in a child
// with fresh settings.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolTip>
#include <QTextDocument>
#include <QTextEdit>
#include <QTranslator>
#include <QtMath>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ts_catalogue.h"
#include "app_test_support.h"
#include "connection/discover/dev_discover_mgr/dev_discover_mgr.h"
#include "connection/scripted_discover.h"
#include "controller/byod_client_service.h"
#include "controller/code_verify_client_service.h"
#include "controller/controller.h"
#include "data_center/data_center.h"
#include "event_report/event_report.h"
#include "interrupt_dialog/connect_dialog.h"
#include "interrupt_dialog/uninterrupt_dialog.h"
#include "main_window/connected_page/connected_page.h"
#include "main_window/connected_page/pages/byod/byod_page.h"
#include "main_window/connected_page/pages/file_share/drag_area/drag_area.h"
#include "main_window/connected_page/pages/file_share/file_share_page.h"
#include "main_window/connected_page/pages/statistics_page/statistics_page.h"
#include "main_window/main_window.h"
#include "min_mode/min_mode_main_widget.h"
#include "mirror_manager/mirror_manager.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "testsupport/wait.h"
#include "testsupport/widget_support.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"
#include "window_app.h"
#include "wispcode/pin_handler.h"

// What the window handed its pages.
class MainWindowTestPeer {
 public:
  static QSharedPointer<Controller> Of(StatisticsPage& p) { return p.controller_; }
  static std::shared_ptr<MirrorManager> Mirror(StatisticsPage& p) { return p.mirror_manager_; }
  static QSharedPointer<Controller> Of(ByodPage& p) { return p.controller_; }
  static std::shared_ptr<BYODClientService> Byod(ByodPage& p) { return p.byod_service_; }
  static std::shared_ptr<CodeVerifyClientService> CodeVerify(ByodPage& p) { return p.code_verify_service_; }
  static QSharedPointer<Controller> Of(FileSharePage& p) { return p.controller_; }
  // The receiver's name as the page takes it at a connect.
  static void NameReceiver(ByodPage& p, const QString& name) {
    p.device_name_ = name;
    p.InitText();
  }
  // A file offered by the receiver of that name: the page shows its banner.
  static void Offer(FileSharePage& p, const QString& receiver, const std::vector<kvs::utils::FileInfo>& files) {
    p.remote_device_name_ = receiver;
    p.OnAcceptRequest(files);
  }
};

namespace {
namespace lists_test {

using namespace std::chrono_literals;
using connection::DevDiscoverMgr;
using connection::DeviceInfo;
using distest::CallLog;
using distest::ScriptedWay;

bool Pump(const std::function<bool()>& pred, std::chrono::milliseconds limit = 30s) {
  const auto end = std::chrono::steady_clock::now() + limit * testsupport::SlowBuildFactor();
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

QStringList Rows(const QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

// A receiver heard near (a Wi-Fi beacon): hotspot with password, LAN address.
DeviceInfo NearRecord(const std::string& name, const std::string& ssid, const std::string& code, uint16_t port = 7382) {
  DeviceInfo d;
  d.discover_way = connection::kWifiBeacon;
  d.dev_name = name;
  d.pin_code = code;
  d.wifi_info.ssid = ssid;
  d.wifi_info.password = ssid.empty() ? "" : "pw-" + ssid + "-secret";
  d.ip_infos[1] = {"127.0.0.1", port};
  return d;
}

DeviceInfo LanRecord(const std::string& name, const std::string& code, uint16_t port = 7382) {
  DeviceInfo d;
  d.discover_way = connection::kMdns;
  d.dev_name = name;
  d.pin_code = code;
  d.ip_infos[0] = {"127.0.0.1", port};
  d.ip_infos[1] = {"127.0.0.1", port};
  return d;
}

struct Scene {
  Controller& controller;
  MainWindow& window;
  DevDiscoverMgr& manager;
  CallLog& calls;
  ScriptedWay& near_way;
  ScriptedWay& lan_way;
  QListWidget* near_list;
  QListWidget* lan_list;
  QLineEdit* code_edit;

  // Lets both ways report once scanning has started them.
  void Report(const std::vector<DeviceInfo>& near, const std::vector<DeviceInfo>& lan, size_t starts = 1) {
    ASSERT_TRUE(Pump([&] {
      return calls.Count(connection::kWifiBeacon, "Start") >= starts &&
             calls.Count(connection::kMdns, "Start") >= starts;
    }));
    near_way.script.Report(near);
    lan_way.script.Report(lan);
  }
  bool ModeIs(const std::function<bool(uint8_t)>& pred) {
    return Pump([&] { return pred(manager.CurrentMode()); });
  }
  // Cancels the attempt the window started, waits until none runs and
  // closes the (application-modal) connect dialog as a user would.
  void EndAttempt() {
    EXPECT_TRUE(Pump([&] { return controller.Cancel(); }));
    QCoreApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<ConnectDialog*>(w)) dialog->hide();
    }
  }
};

// Texts of a language from a table: the source text's translation, or none.

// A shown main window over a manager of two scripted ways (a near one and a
// LAN one), with a controller and its services, in a child; the texts from
// the table when one is given.
void InScene(const std::function<void(Scene&)>& body, const char* language = nullptr) {
  apptest::InFreshDataFolder([&](const std::string&) {
    windowtest::InApp([&](const QSharedPointer<Controller>& controller) {
      QTranslator catalogue;
      if (language) {
        ASSERT_TRUE(catalogue.load(QStringLiteral(":/%1.qm").arg(QString::fromLatin1(language))));
        QCoreApplication::installTranslator(&catalogue);
      }
      auto calls = std::make_shared<CallLog>();
      auto near_way = std::make_shared<ScriptedWay>(connection::kWifiBeacon, calls);
      auto lan_way = std::make_shared<ScriptedWay>(connection::kMdns, calls);
      std::unique_ptr<DevDiscoverMgr> manager;
      {
        // The binary keeps the program's own ways off; these are scripted.
        testsupport::EnvGuard allow("KVS_ALLOW_DISCOVERY", std::nullopt);
        connection::DevDiscoverTimings timings;
        timings.tick = 5ms;
        manager = std::make_unique<DevDiscoverMgr>(
            std::vector<std::shared_ptr<connection::IDiscover>>{near_way, lan_way}, timings, nullptr);
      }
      DevDiscoverMgr& mgr = *manager;
      {
        MainWindow window(std::move(manager));
        window.SetController(controller);
        window.show();
        Scene scene{*controller,
                    window,
                    mgr,
                    *calls,
                    *near_way,
                    *lan_way,
                    window.findChild<QListWidget*>(QStringLiteral("near_list")),
                    window.findChild<QListWidget*>(QStringLiteral("lan_list")),
                    window.findChild<QLineEdit*>(QStringLiteral("pincode_edit"))};
        ASSERT_NE(scene.near_list, nullptr);
        ASSERT_NE(scene.lan_list, nullptr);
        ASSERT_NE(scene.code_edit, nullptr);
        body(scene);
      }
    });
  });
}

TEST(DeviceLists, ReportsShowOneRowPerRecordNamedWithoutCodeOrPassword) {
  InScene([](Scene& s) {
    const std::vector<DeviceInfo> near = {NearRecord("Room A", "HOTSPOT-A", "AB12CD"),
                                          NearRecord("", "HOTSPOT-B", "EF34GH"), NearRecord("", "", "JK56LM")};
    const std::vector<DeviceInfo> lan = {LanRecord("Room L", "NP78QR"), LanRecord("", "ST90UV")};
    s.Report(near, lan);
    ASSERT_TRUE(Pump([&] { return s.near_list->count() == 3 && s.lan_list->count() == 2; }))
        << Rows(s.near_list).join('|').toStdString() << " / " << Rows(s.lan_list).join('|').toStdString();
    EXPECT_EQ(Rows(s.near_list), QStringList({"Room A", "HOTSPOT-B", "Unknown device"}));
    EXPECT_EQ(Rows(s.lan_list), QStringList({"Room L", "Unknown device"}));
    testsupport::SaveScreenshot(&s.window, "main_window", "device_lists");
    for (const auto* list : {s.near_list, s.lan_list}) {
      for (const QString& row : Rows(list)) {
        for (const auto& d : near) {
          EXPECT_FALSE(row.contains(QString::fromStdString(d.pin_code))) << row.toStdString();
          if (!d.wifi_info.password.empty()) {
            EXPECT_FALSE(row.contains(QString::fromStdString(d.wifi_info.password)));
          }
        }
        for (const auto& d : lan) EXPECT_FALSE(row.contains(QString::fromStdString(d.pin_code))) << row.toStdString();
      }
    }
    // A changed report keeps the row the user is on.
    s.lan_list->setCurrentRow(0);
    s.lan_way.script.Report({LanRecord("Room M", "WX12YZ"), LanRecord("Room L", "NP78QR"), LanRecord("", "ST90UV")});
    ASSERT_TRUE(Pump([&] { return s.lan_list->count() == 3; }));
    EXPECT_EQ(Rows(s.lan_list), QStringList({"Room M", "Room L", "Unknown device"}));
    EXPECT_EQ(s.lan_list->currentItem()->text(), "Room L");
  });
}

// Names as the receivers give them: "&", markup, entities and right-to-left
// text show as their characters in the rows and their tool tips; a long one
// elides and the lists never scroll sideways.
TEST(DeviceLists, NamesShowAsTheReceiversGaveThem) {
  InScene([](Scene& s) {
    const QStringList names = {
        QStringLiteral("R&D <b>Room</b>"), QStringLiteral("Smith & Sons &amp; \"Co\""),
        QString::fromUtf8("قاعة الاجتماعات الكبرى في الطابق الثالث من المبنى الشرقي للشركة")};
    std::vector<DeviceInfo> lan;
    for (int i = 0; i < names.size(); ++i) lan.push_back(LanRecord(names[i].toStdString(), "NP78Q" + std::to_string(i)));
    s.Report({}, lan);
    ASSERT_TRUE(Pump([&] { return s.lan_list->count() == names.size(); }));
    EXPECT_EQ(Rows(s.lan_list), names);
    QApplication::processEvents();
    const QFontMetrics metrics(s.lan_list->font());
    for (int i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(names[i].toStdString());
      const QListWidgetItem* row = s.lan_list->item(i);
      EXPECT_EQ(testsupport::ShownToolTip(row->toolTip()), names[i]);
      EXPECT_LE(s.lan_list->visualItemRect(row).right(), s.lan_list->viewport()->width());
    }
    // The markup name drawn as its characters: as wide as they are, not a
    // bold "Room" or an underlined "D".
    const QImage drawn = s.lan_list->viewport()->grab(s.lan_list->visualItemRect(s.lan_list->item(0))).toImage();
    const auto [first, last] =
        testsupport::InkColumns(drawn, drawn.pixelColor(drawn.width() - 2, drawn.height() / 2));
    EXPECT_NEAR(last - first + 1, metrics.horizontalAdvance(names[0]), 3);
    EXPECT_GT(metrics.horizontalAdvance(names[2]), s.lan_list->viewport()->width());
    EXPECT_FALSE(s.lan_list->horizontalScrollBar()->isVisible());
    EXPECT_EQ(testsupport::CutControlTexts(s.lan_list), QStringList());
    testsupport::SaveScreenshot(&s.window, "main_window", "device_lists_outside_names");
  });
}

// A row's tool tip shows on hover while another window is the active one.
TEST(DeviceLists, ARowsToolTipShowsOnHoverInAnInactiveWindow) {
  InScene([](Scene& s) {
    const QString name = QStringLiteral("Conference Hall East Wing, Third Floor, Building C, Panel 07");
    s.Report({}, {LanRecord(name.toStdString(), "NP78QR")});
    ASSERT_TRUE(Pump([&] { return s.lan_list->count() == 1; }));
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(Pump([&] { return other.isActiveWindow() && !s.window.isActiveWindow(); }));
    QToolTip::hideText();
    const QRect row = s.lan_list->visualItemRect(s.lan_list->item(0));
    QTest::mouseMove(s.lan_list->viewport(), row.center());
    QTest::mouseMove(s.lan_list->viewport(), row.center() + QPoint(1, 0));
    EXPECT_TRUE(Pump([&] { return QToolTip::isVisible() && QToolTip::text() == name; }))
        << "shown: " << QToolTip::isVisible() << " " << QToolTip::text().toStdString();
    QToolTip::hideText();
  });
}

TEST(DeviceLists, ReturnOrADoubleClickOnARowConnectsToThatRecord) {
  InScene([](Scene& s) {
    const uint16_t closed = testsupport::ClosedPort();
    s.Report({NearRecord("Room A", "", "AB12CD", closed)}, {LanRecord("Room L", "NP78QR", closed)});
    ASSERT_TRUE(Pump([&] { return s.near_list->count() == 1 && s.lan_list->count() == 1; }));

    s.lan_list->setFocus();
    s.lan_list->setCurrentRow(0);
    QTest::keyClick(s.lan_list, Qt::Key_Return);
    ASSERT_TRUE(Pump([&] { return s.controller.GetLastDeviceInfo().dev_name == "Room L"; }));
    DeviceInfo last = s.controller.GetLastDeviceInfo();
    EXPECT_EQ(last.pin_code, "NP78QR");
    EXPECT_EQ(last.ip_infos[1].port, closed);
    s.EndAttempt();

    const QRect row = s.near_list->visualItemRect(s.near_list->item(0));
    // A double-click as the window system reports it: a click, then the double-click.
    QTest::mouseClick(s.near_list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QTest::mouseDClick(s.near_list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    ASSERT_TRUE(Pump([&] { return s.controller.GetLastDeviceInfo().dev_name == "Room A"; }));
    EXPECT_EQ(s.controller.GetLastDeviceInfo().pin_code, "AB12CD");
    s.EndAttempt();
  });
}

TEST(DeviceLists, ATypedCodeConnectsWithTheListsShown) {
  InScene([](Scene& s) {
    // 7385: a code port nobody listens on.
    const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7385);
    ASSERT_EQ(code.size(), 8u);
    s.Report({NearRecord("Room A", "", code)}, {LanRecord("Room L", code)});
    ASSERT_TRUE(Pump([&] { return s.near_list->count() == 1 && s.lan_list->count() == 1; }));
    QTest::keyClicks(s.code_edit, QString::fromStdString(code).toLower());
    QTest::keyClick(s.code_edit, Qt::Key_Return);
    // The near list matched the code to its record (the beacon way); the LAN
    // list gave the mDNS way.
    ASSERT_TRUE(Pump([] {
      return !testsupport::GrepOwnLog("Prepare to use mdns connector").empty() &&
             !testsupport::GrepOwnLog("Prepare to use beacon connector").empty();
    }));
    EXPECT_EQ(s.controller.GetLastDeviceInfo().dev_name, "Room A");
    EXPECT_EQ(s.controller.GetLastConnectInfo().code, code);
    s.EndAttempt();
  });
}

TEST(DeviceLists, PublishingPausesForAnAttemptAndScanningFollowsTheConnection) {
  InScene([](Scene& s) {
    s.Report({NearRecord("Room A", "", "AB12CD")}, {});
    auto scanning = [](uint8_t m) { return m == DevDiscoverMgr::kSearching || m == DevDiscoverMgr::kKnown; };
    auto paused = [](uint8_t m) { return m == DevDiscoverMgr::kPaused; };
    auto idle = [](uint8_t m) { return m == DevDiscoverMgr::kIdle; };
    ASSERT_TRUE(s.ModeIs(scanning));
    struct Step {
      const char* what;
      std::function<void(Controller&)> emit_signal;
      std::function<bool(uint8_t)> mode;
    };
    const std::vector<Step> steps = {
        {"connecting", [](Controller& c) { emit c.Connecting(connection::kStepTcpCheck); }, paused},
        {"failed", [](Controller& c) { emit c.Connected(-5); }, scanning},
        {"connecting again", [](Controller& c) { emit c.Connecting(connection::kStepTcpCheck); }, paused},
        {"canceled", [](Controller& c) { emit c.Canceled(); }, scanning},
        {"connecting once more", [](Controller& c) { emit c.Connecting(connection::kStepConnect); }, paused},
        {"connected", [](Controller& c) { emit c.Connected(0); }, idle},
        {"disconnected", [](Controller& c) { emit c.Disconnected(); }, scanning},
    };
    for (const auto& step : steps) {
      step.emit_signal(s.controller);
      EXPECT_TRUE(s.ModeIs(step.mode)) << step.what << ": mode " << int(s.manager.CurrentMode());
    }
    // Connected stopped the ways; the disconnect started them again.
    EXPECT_GE(s.calls.Count(connection::kWifiBeacon, "Stop"), 1u);
    EXPECT_TRUE(s.calls.Wait(connection::kWifiBeacon, "Start", 2));
    EXPECT_EQ(s.calls.Count(connection::kWifiBeacon, "Start"), 2u);
    EXPECT_EQ(s.window.findChild<QStackedWidget*>(QStringLiteral("main_stack"))->currentWidget()->objectName(),
              "connect_page");
  });
}

TEST(DeviceLists, RefreshEmptiesBothListsThenTheyRefill) {
  InScene([](Scene& s) {
    const std::vector<DeviceInfo> near = {NearRecord("Room A", "", "AB12CD")};
    const std::vector<DeviceInfo> lan = {LanRecord("Room L", "NP78QR")};
    s.Report(near, lan);
    ASSERT_TRUE(Pump([&] { return s.near_list->count() == 1 && s.lan_list->count() == 1; }));
    auto* refresh = s.window.findChild<QPushButton*>(QStringLiteral("refresh_btn"));
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->text(), "Refresh");
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_TRUE(Pump([&] { return s.near_list->count() == 0 && s.lan_list->count() == 0; }));
    // The ways start again and report what they hear.
    s.Report(near, lan, 2);
    ASSERT_TRUE(Pump([&] { return s.near_list->count() == 1 && s.lan_list->count() == 1; }));
    EXPECT_EQ(Rows(s.near_list), QStringList({"Room A"}));
    EXPECT_EQ(Rows(s.lan_list), QStringList({"Room L"}));
  });
}

// ---- The connected page ----

TEST(ConnectedPage, FourEntriesInOrderEachPageWithItsController) {
  InScene([](Scene& s) {
    auto mirror = std::make_shared<MirrorManager>();
    s.window.SetMirrorManager(mirror);
    emit s.controller.Connected(0);
    QCoreApplication::processEvents();
    auto* main_stack = s.window.findChild<QStackedWidget*>(QStringLiteral("main_stack"));
    ASSERT_EQ(main_stack->currentWidget()->objectName(), "connected_page");
    auto* side = s.window.findChild<QListWidget*>(QStringLiteral("side_list"));
    auto* pages = s.window.findChild<QStackedWidget*>(QStringLiteral("page_stack"));
    ASSERT_NE(side, nullptr);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(Rows(side), QStringList({"Screen", "Statistics", "BYOM", "File Share"}));
    ASSERT_EQ(pages->count(), 4);
    EXPECT_EQ(pages->widget(0)->objectName(), "mirror_page");
    auto* statistics = qobject_cast<StatisticsPage*>(pages->widget(1));
    auto* byod = qobject_cast<ByodPage*>(pages->widget(2));
    auto* files = qobject_cast<FileSharePage*>(pages->widget(3));
    ASSERT_TRUE(statistics && byod && files);
    EXPECT_EQ(pages->currentIndex(), 0);

    const QSharedPointer<Controller> controller = MainWindowTestPeer::Of(*statistics);
    EXPECT_EQ(controller.data(), &s.controller);
    EXPECT_EQ(MainWindowTestPeer::Of(*byod).data(), &s.controller);
    EXPECT_EQ(MainWindowTestPeer::Of(*files).data(), &s.controller);
    EXPECT_EQ(MainWindowTestPeer::Mirror(*statistics), mirror);

    // Each row shows its page.
    for (int row = 0; row < side->count(); ++row) {
      QTest::mouseClick(side->viewport(), Qt::LeftButton, Qt::NoModifier,
                        side->visualItemRect(side->item(row)).center());
      EXPECT_EQ(pages->currentIndex(), row) << side->item(row)->text().toStdString();
      testsupport::SaveScreenshot(&s.window, "main_window",
                                  "connected_" + side->item(row)->text().toLower().replace(' ', '_'));
    }
    // The statistics page's bar and the window's slot lead back to "Screen".
    side->setCurrentRow(1);
    emit statistics->switchToScreenPage();
    EXPECT_EQ(side->currentRow(), 0);
    EXPECT_EQ(pages->currentIndex(), 0);
    side->setCurrentRow(3);
    s.window.ShowMirrorPage();
    EXPECT_EQ(side->currentRow(), 0);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(main_stack->currentWidget()->objectName(), "connected_page");

    // The BYOD and code-verification services reach the BYOD page once ready.
    EXPECT_EQ(MainWindowTestPeer::Byod(*byod), nullptr);
    EXPECT_EQ(MainWindowTestPeer::CodeVerify(*byod), nullptr);
    emit s.controller.ServiceInitSuccess(kScreenShare);
    emit s.controller.ServiceInitSuccess(kBYODClient);
    ASSERT_TRUE(Pump([&] { return MainWindowTestPeer::Byod(*byod) != nullptr; }));
    EXPECT_EQ(MainWindowTestPeer::Byod(*byod), s.controller.GetBYODClientService());
    EXPECT_EQ(MainWindowTestPeer::CodeVerify(*byod), nullptr);
    emit s.controller.ServiceInitSuccess(kCodeVerifyClient);
    ASSERT_TRUE(Pump([&] { return MainWindowTestPeer::CodeVerify(*byod) != nullptr; }));
    EXPECT_EQ(MainWindowTestPeer::CodeVerify(*byod), s.controller.GetCodeVerifyClientService());
    s.window.SetMirrorManager(nullptr);
  });
}

// ---- Texts shown whole ----

// Every language of the program, each from its catalogue.
class TextsWhole : public ::testing::TestWithParam<const char*> {};

// The names on the pages: the receivers of the two lists and the devices
// the BYOM page names.
const char* const kNames[] = {"Room A", "Meeting Room 2", "ZENTOR-Audio", "ZENTOR-Camera"};

// The panels that may not lie under a control: the file offer's banner.
const QStringList kPanels = {QStringLiteral("UninterruptDialog")};

// A receiver's name of 60 characters, longer than a list's column.
const char kLongName[] = "Conference Hall East Wing, Third Floor, Building C, Panel 07";
static_assert(sizeof(kLongName) - 1 == 60);

// The visible labels under root that hold a name in their text or tool tip
// but do not show it whole, one line each.
QStringList CutNames(const QWidget* root) {
  QStringList cut;
  for (const QLabel* label : root->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(root)) continue;
    const QString shown = testsupport::ShownText(label);
    const QString whole = shown + QLatin1Char('\n') + testsupport::ShownToolTip(label->toolTip());
    for (const char* name : kNames) {
      const QString n = QString::fromUtf8(name);
      if (!shown.contains(n) && whole.contains(n)) {
        cut << label->objectName() + QStringLiteral(": \"") + shown + QStringLiteral("\" cuts ") + n;
      }
    }
  }
  return cut;
}

// The texts a language's catalogue gives in place of the English.
QSet<QString> CatalogueTexts(const QString& language) {
  QSet<QString> texts;
  for (const tstest::TsMessage& m : tstest::ReadTs(QStringLiteral(KV_TRANSLATIONS_DIR "/%1.ts").arg(language))) {
    for (const QString& t : m.translations) {
      if (!t.isEmpty() && t != m.source) texts.insert(t);
    }
  }
  return texts;
}

// The connect page with a row in each list, then each page of the connected
// page (the BYOM page naming the receiver): every label, button and row shows
// its whole text at the window's size, or elides with the whole text as its
// tool tip; the statistics options' names and the receiver and device names
// never elide.
TEST_P(TextsWhole, EveryTextOfEachPageFitsItsWidget) {
  const QString language = QString::fromLatin1(GetParam());
  const bool english = language == QLatin1String("en");
  const QSet<QString> translations = english ? QSet<QString>() : CatalogueTexts(language);
  InScene(
      [&](Scene& s) {
        s.Report({NearRecord("Room A", "HOTSPOT-A", "AB12CD")},
                 {LanRecord("Meeting Room 2", "NP78QR"), LanRecord(kLongName, "LM34ST")});
        ASSERT_TRUE(Pump([&] { return s.near_list->count() == 1 && s.lan_list->count() == 2; }));
        QCoreApplication::processEvents();
        auto check = [&](const QString& page) {
          testsupport::SaveScreenshot(&s.window, "texts_whole", language + "_" + page);
          const QStringList texts = testsupport::ControlTexts(&s.window);
          EXPECT_GE(texts.size(), 3) << page.toStdString();
          const QStringList cut = testsupport::CutControlTexts(&s.window);
          EXPECT_TRUE(cut.isEmpty()) << page.toStdString() << ":\n" << cut.join('\n').toStdString();
          const QStringList names = CutNames(&s.window);
          EXPECT_TRUE(names.isEmpty()) << page.toStdString() << ":\n" << names.join('\n').toStdString();
          // No control lies over another: the Account and More buttons keep a
          // band of their own.
          const QStringList over = testsupport::OverlappingControls(&s.window, kPanels);
          EXPECT_TRUE(over.isEmpty()) << page.toStdString() << ":\n" << over.join('\n').toStdString();
          // The option names show whole: none elides, not even with a tool tip.
          int options = 0;
          for (const QLabel* name : s.window.findChildren<QLabel*>(QStringLiteral("option_name_"))) {
            if (!name->isVisibleTo(&s.window)) continue;
            ++options;
            EXPECT_FALSE(name->text().endsWith(QChar(0x2026)))
                << page.toStdString() << ": " << name->text().toStdString();
          }
          EXPECT_EQ(options, page == QLatin1String("statistics") ? 7 : 0) << page.toStdString();
          if (page == QLatin1String("statistics")) {
            // The options panel lines up with the desktop bar beneath it.
            auto* panel = s.window.findChild<QWidget*>(QStringLiteral("setting"));
            auto* bar = s.window.findChild<QWidget*>(QStringLiteral("switch_desktop"));
            ASSERT_TRUE(panel && bar);
            const QRect p(panel->mapTo(&s.window, QPoint()), panel->size());
            const QRect b(bar->mapTo(&s.window, QPoint()), bar->size());
            EXPECT_EQ(p.left(), b.left());
            EXPECT_EQ(p.right(), b.right());
          }
          if (!english) {
            // The language's texts are the ones shown.
            int translated = 0;
            for (const QString& t : texts) translated += translations.contains(t) ? 1 : 0;
            EXPECT_GE(translated, 2) << page.toStdString();
          }
        };
        check("connect");
        {
          // The 60-character name: whole, or elided with its tool tip, and no
          // sideways scrolling.
          const QListWidgetItem* row = s.lan_list->findItems(QString::fromUtf8(kLongName), Qt::MatchExactly).value(0);
          ASSERT_TRUE(row);
          EXPECT_EQ(row->toolTip(), QString::fromUtf8(kLongName));
          EXPECT_LE(s.lan_list->visualItemRect(row).right(), s.lan_list->viewport()->width());
          EXPECT_FALSE(s.lan_list->horizontalScrollBar()->isVisible());
          // The two lists start on one line below titles of one height.
          auto* near_title = s.window.findChild<QLabel*>(QStringLiteral("near_title"));
          auto* lan_title = s.window.findChild<QLabel*>(QStringLiteral("lan_title"));
          ASSERT_TRUE(near_title && lan_title);
          EXPECT_EQ(s.near_list->mapTo(&s.window, QPoint()).y(), s.lan_list->mapTo(&s.window, QPoint()).y());
          EXPECT_EQ(near_title->mapTo(&s.window, QPoint()).y() + near_title->height(),
                    lan_title->mapTo(&s.window, QPoint()).y() + lan_title->height());
          const int line = near_title->fontMetrics().lineSpacing();
          EXPECT_EQ(near_title->heightForWidth(near_title->width()) > line,
                    lan_title->heightForWidth(lan_title->width()) > line)
              << "one title wraps, the other does not";
        }
        emit s.controller.Connected(0);
        QCoreApplication::processEvents();
        auto* side = s.window.findChild<QListWidget*>(QStringLiteral("side_list"));
        auto* pages = s.window.findChild<QStackedWidget*>(QStringLiteral("page_stack"));
        ASSERT_TRUE(side && pages);
        // Connected to the LAN row's receiver: the BYOM page names it.
        auto* byod = s.window.findChild<ByodPage*>();
        ASSERT_TRUE(byod);
        MainWindowTestPeer::NameReceiver(*byod, QStringLiteral("Meeting Room 2"));
        const char* const names[] = {"screen", "statistics", "byom", "file_share"};
        ASSERT_EQ(side->count(), 4);
        for (int row = 0; row < side->count(); ++row) {
          side->setCurrentRow(row);
          ASSERT_EQ(pages->currentIndex(), row);
          // Layouts and the options' delayed set-up settle.
          for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
          if (row == ConnectedPage::kByod) {
            // Both steps show whole, the receiver and the devices named in full.
            auto* step1 = byod->findChild<QLabel*>(QStringLiteral("step1_title"));
            auto* step2 = byod->findChild<QLabel*>(QStringLiteral("step2_title"));
            ASSERT_TRUE(step1 && step2);
            const QString first = testsupport::ShownText(step1);
            EXPECT_TRUE(first.contains(QStringLiteral("Meeting Room 2"))) << first.toStdString();
            const QString second = testsupport::ShownText(step2);
            for (const char* device : {"ZENTOR-Audio", "ZENTOR-Camera"}) {
              EXPECT_TRUE(second.contains(QString::fromLatin1(device))) << device << ": " << second.toStdString();
            }
            for (const QLabel* step : {step1, step2}) {
              EXPECT_FALSE(testsupport::ShownText(step).contains(QChar(0x2026))) << step->objectName().toStdString();
              EXPECT_TRUE(step->toolTip().isEmpty()) << step->objectName().toStdString();
              // The row holds every line of its text.
              EXPECT_GE(step->height(), step->heightForWidth(step->width())) << step->objectName().toStdString();
            }
          }
          check(names[row]);
          if (row == ConnectedPage::kFileShare) {
            // An offer at the smallest window: its title and what is offered
            // whole, all their lines within the banner.
            auto* page = s.window.findChild<FileSharePage*>();
            ASSERT_TRUE(page);
            s.window.resize(s.window.minimumSize());
            MainWindowTestPeer::Offer(*page, QStringLiteral("Meeting Room 2"),
                                      {{"/sdcard/Documents/" + std::string(kLongName) + ".pdf", 2516582}});
            auto* banner = page->findChild<UninterruptDialog*>();
            ASSERT_TRUE(banner);
            ASSERT_TRUE(Pump([&] { return banner->isVisible() && banner->graphicsEffect() &&
                                          qobject_cast<QGraphicsDropShadowEffect*>(banner->graphicsEffect()); }));
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
            auto* title = banner->findChild<QTextEdit*>(QStringLiteral("title"));
            auto* what = banner->findChild<QTextEdit*>(QStringLiteral("description"));
            ASSERT_TRUE(title && what);
            EXPECT_TRUE(title->toPlainText().contains(QStringLiteral("Meeting Room 2"))) << title->toPlainText().toStdString();
            EXPECT_TRUE(what->toPlainText().contains(QString::fromUtf8(kLongName).left(20)))
                << what->toPlainText().toStdString();
            // The size one unbreakable run (the plain text would show its
            // no-break space as a space).
            EXPECT_TRUE(what->document()->toRawText().contains(
                QLocale().formattedDataSize(2516582).replace(QLatin1Char(' '), QChar(QChar::Nbsp))))
                << what->toPlainText().toStdString();
            for (const QTextEdit* box : {title, what}) {
              // Each line within the box, the box within the banner.
              EXPECT_GE(box->viewport()->height(), qCeil(box->document()->size().height()))
                  << box->objectName().toStdString();
              const QRect in_banner(box->mapTo(banner, QPoint()), box->size());
              EXPECT_TRUE(banner->rect().contains(in_banner)) << box->objectName().toStdString();
            }
            testsupport::SaveScreenshot(&s.window, "texts_whole", language + "_file_offer");
            const QStringList cut = testsupport::CutControlTexts(&s.window);
            EXPECT_TRUE(cut.isEmpty()) << "file offer:\n" << cut.join('\n').toStdString();
            const QStringList over = testsupport::OverlappingControls(&s.window, kPanels);
            EXPECT_TRUE(over.isEmpty()) << "file offer:\n" << over.join('\n').toStdString();
          }
        }
      },
      GetParam());
}

// The mini-mode bar: its label shows the language's text whole, or ends in
// "…" with the whole text as its tool tip; no other text of the bar is cut.
TEST_P(TextsWhole, TheMiniModeBarsLabelIsWholeOrElidedWithItsToolTip) {
  const QString language = QString::fromLatin1(GetParam());
  InScene(
      [&](Scene&) {
        MinModeMainWidget bar;
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
        // Faded in.
        ASSERT_TRUE(Pump([&] {
          auto* fade = qobject_cast<QGraphicsOpacityEffect*>(bar.graphicsEffect());
          return !fade || fade->opacity() > 0.98;
        }));
        testsupport::SaveScreenshot(&bar, "texts_whole", language + "_mini_bar");
        auto* label = bar.findChild<QLabel*>(QStringLiteral("remote_device_name"));
        ASSERT_TRUE(label);
        ASSERT_TRUE(label->isVisibleTo(&bar));
        const QString whole = QCoreApplication::translate("MirrorWidget", "Mirroring");
        if (language != QLatin1String("en")) {
          EXPECT_TRUE(CatalogueTexts(language).contains(whole)) << whole.toStdString();
        }
        // Measured in the font the label draws with (18 px bold).
        EXPECT_EQ(label->font().pixelSize(), 18);
        EXPECT_TRUE(label->font().bold());
        const QString shown = testsupport::ShownText(label);
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width()) << shown.toStdString();
        if (shown == whole) {
          EXPECT_TRUE(label->toolTip().isEmpty()) << label->toolTip().toStdString();
        } else {
          ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << "cut with no \"…\": " << shown.toStdString();
          EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
          EXPECT_EQ(label->toolTip(), whole);
        }
        const QStringList cut = testsupport::CutControlTexts(&bar);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
      },
      GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, TextsWhole,
                         ::testing::Values("en", "de", "ru", "es", "fr", "it", "pt", "pl", "id", "vi", "ko", "th", "ja",
                                           "zh_CN", "zh_HK", "zh_TW"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// ---- Accessible names ----

TEST(AccessibleNames, EveryWidgetWithoutTextOfItsOwnIsNamed) {
  InScene([](Scene& s) {
    struct Named {
      const char* object_name;
      const char* within;  // the class of the widget or of an ancestor, to tell same-named ones apart
      QString name;
    };
    const std::vector<Named> table = {
        {"pincode_edit", "MainWindow", "Connect code"},
        {"near_list", "MainWindow", "Near devices"},
        {"lan_list", "MainWindow", "LAN devices"},
        {"side_list", "ConnectedPage", "Features"},
        {"main_switch", "ByodPage", "BYOM switch"},
        {"camera_btn", "CameraControlWidget", "Camera switch"},
        {"flip_btn", "CameraControlWidget", "Image flip switch"},
        {"switch_btn", "MicrophoneControlWidget", "Microphone switch"},
        {"open_btn", "SpeakerControlWidget", "Speaker switch"},
        {"file_drag", "DragArea", "Click or drag and drop the file here to send it to the receiver"},
    };
    auto within = [](QWidget* w, const char* class_name) {
      for (; w; w = w->parentWidget()) {
        if (QString::fromLatin1(w->metaObject()->className()) == class_name) return true;
      }
      return false;
    };
    for (const auto& entry : table) {
      QWidget* found = nullptr;
      for (QWidget* w : s.window.findChildren<QWidget*>(QString::fromLatin1(entry.object_name))) {
        if (within(w, entry.within)) {
          EXPECT_EQ(found, nullptr) << entry.object_name << " twice";
          found = w;
        }
      }
      ASSERT_NE(found, nullptr) << entry.object_name;
      EXPECT_FALSE(found->accessibleName().isEmpty()) << entry.object_name;
      EXPECT_EQ(found->accessibleName(), entry.name) << entry.object_name;
    }
    // Buttons with text keep it as their name.
    for (const char* button : {"connect_btn", "refresh_btn", "mirror_btn", "disconnect_btn"}) {
      auto* b = s.window.findChild<QAbstractButton*>(QString::fromLatin1(button));
      ASSERT_NE(b, nullptr) << button;
      EXPECT_FALSE(b->text().isEmpty()) << button;
      EXPECT_TRUE(b->accessibleName().isEmpty()) << button;
    }
  });
}

}  // namespace lists_test
}  // namespace
