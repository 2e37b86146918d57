// The update prompt as a whole against the test cloud: the form, the flow
// from query results to the prompt, the description by locale, what each
// button does, progress and shutdown. Each case in a child process with its
// own home, cache folder and interface language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QEvent>
#include <QFileInfo>
#include <QLocale>
#include <QSharedPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <nlohmann/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller/controller.h"
#include "data_center/data_center.h"
#include "dialog/small_dialog_support.h"
#include "interrupt_dialog/update/update_download_dialog.h"
#include "interrupt_dialog/update/update_fail_dialog.h"
#include "interrupt_dialog/update/update_new_version_dialog.h"
#include "interrupt_dialog/update/update_success_dialog.h"
#include "receiver/test_receiver.h"
#include "testsupport/wait.h"
#include "testsupport/widget_support.h"
#include "update/update_test_support.h"
#include "update/update_widget_support.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"
#include "wispcode/pin_handler.h"

namespace {

using cloud_peer::TestCloud;
using namespace updatetest;

constexpr kvs::utils::ScreenShareFlags kFlags = 0x1000000000;
constexpr int kTickMs = 40;
constexpr char kQueryLine[] = "Update Querry Result ";
constexpr char kStopLine[] = "querry outof max times , stop querry update info";
constexpr char kSkipLine[] = "update query running, skip";

void InWidgetChild(const std::string& lang, const std::function<void()>& body) {
  dialogtest::ChildOptions options;
  options.lang = lang;
  options.env["KVS_PRODUCT_MODE"] = std::nullopt;
  dialogtest::InChild(options, [&](const std::string&) {
    utils::InitCppMeteType();
    // A controller made here keeps its transport on loopback.
    vexa::v1::Config::SetBindIp("127.0.0.1");
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    body();
  });
}

std::string Quoted(const std::string& text) { return nlohmann::json(text).dump(); }

std::string Md5Hex(const std::string& bytes) {
  return QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<int>(bytes.size())), QCryptographicHash::Md5)
      .toHex()
      .toStdString();
}

size_t Events(const std::string& code) { return Lines("\"$code\":\"" + code + "\""); }

// Lets the query timer run a few more intervals.
void RunTicks(int ticks) {
  WaitQt([] { return false; }, std::chrono::milliseconds(kTickMs * ticks));
}

template <typename T>
T* Page(UpdateWidget& widget, const char* name) {
  return widget.findChild<T*>(QString::fromLatin1(name));
}

QStackedWidget* Stack(UpdateWidget& widget) { return widget.findChild<QStackedWidget*>(QStringLiteral("stackedWidget")); }

Qt::Alignment BlockAlignment(QWidget& page) {
  auto* edit = page.findChild<QTextEdit*>(QStringLiteral("description"));
  return edit ? edit->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask : Qt::Alignment();
}

// The cloud, the update configuration and fast timers for one child.
struct Scene {
  TestCloud cloud;
  std::string installer = RandomBytes(64 * 1024);
  QSharedPointer<Controller> controller;
  std::unique_ptr<UpdateWidget> widget;

  explicit Scene(int download_timeout_ms = 30000) {
    UseCloud(cloud, false);
    UseConfig();
    UpdateService::Timing timing;
    timing.query_interval_ms = kTickMs;
    timing.download_timeout_ms = download_timeout_ms;
    UpdateService::SetDefaultTiming(timing);
  }

  std::string Update(bool force = false, const std::string& description = "desc",
                     const std::string& path = kFilePath) const {
    return Answer({{"downloadUrl", Quoted(cloud.BaseUrl() + path)},
                   {"fileMd5", Quoted(Md5Hex(installer))},
                   {"isForceUpdate", force ? "true" : "false"},
                   {"updateDesc", Quoted(description)}});
  }
  static std::string None() { return Answer({{"hasUpdate", "false"}}); }
  void PlaceInstaller() const { WriteFile(kUpdateFilePath.toStdString(), installer); }
  static std::string Partial() { return kUpdateFilePath.toStdString() + ".download"; }

  // The widget's first query waits until the host has resolved, so that
  // every query result comes from the cloud.
  void Build(bool with_controller = true, const std::function<void()>& before_first_query = {}) {
    widget = std::make_unique<UpdateWidget>();
    UpdateWidgetTestPeer::Service(*widget).StopQuerryUpdateInfo();
    ASSERT_TRUE(WaitResolved());
    if (with_controller) {
      controller = QSharedPointer<Controller>::create("client-uuid", kFlags);
      widget->SetController(controller);
    }
    if (before_first_query) before_first_query();
    UpdateWidgetTestPeer::Service(*widget).StartQuerryUpdateInfo();
  }
};

TEST(UpdateWidgetTest, FormPagesAndWindowState) {
  InWidgetChild("en", [] {
    Scene scene;
    UpdateWidget widget;
    EXPECT_EQ(widget.objectName(), "UpdateWidget");
    EXPECT_EQ(widget.size(), QSize(430, 192));
    EXPECT_TRUE(widget.windowTitle().isEmpty());
    QStackedWidget* stack = Stack(widget);
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->count(), 4);
    EXPECT_NE(qobject_cast<UpdateNewVersionDialog*>(stack->widget(0)), nullptr);
    EXPECT_NE(qobject_cast<UpdateDownloadDialog*>(stack->widget(1)), nullptr);
    EXPECT_NE(qobject_cast<UpdateSuccessDialog*>(stack->widget(2)), nullptr);
    EXPECT_NE(qobject_cast<UpdateFailDialog*>(stack->widget(3)), nullptr);
    const char* names[] = {"update_new_version_dialog", "update_download_dialog", "update_success_dialog",
                           "update_fail_dialog"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stack->widget(i)->objectName(), names[i]);
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_TRUE(widget.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(widget.windowFlags() & Qt::NoDropShadowWindowHint);
    EXPECT_TRUE(widget.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(widget.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(widget.isHidden());
    // Only the query result handler is a slot of the widget's own.
    const QMetaObject* meta = widget.metaObject();
    int own_slots = 0;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
      if (meta->method(i).methodType() == QMetaMethod::Slot) {
        ++own_slots;
        EXPECT_EQ(QByteArray(meta->method(i).name()), "OnQuerryUpdateInfoResult");
      }
    }
    EXPECT_EQ(own_slots, 1);
  });
}

struct FlowCase {
  const char* name;
  std::vector<std::string> answers;  // "none" or "update"; the last one repeats
  bool installer_present;            // with the expected checksum, before the query
  std::optional<int> connect_code;   // Connected(code) before the first query
  const char* download_path;
  bool connect_during_download;
  bool shown;
  size_t results;  // answered checks; with no update, results in all
  size_t file_requests;
  const char* line;
};

const FlowCase kFlows[] = {
    {"update_third_installer_present", {"none", "none", "update"}, true, std::nullopt, kFilePath, false, true, 3, 0,
     "Already esixt same file "},
    {"no_update", {"none"}, false, std::nullopt, kFilePath, false, false, 5, 0, kStopLine},
    {"connected_first", {"update"}, false, 0, kFilePath, false, false, 1, 0, kStopLine},
    {"connect_failed_first", {"update"}, false, -24, kFilePath, false, true, 1, 1, "download status true"},
    {"download_ends_while_connected", {"update"}, false, std::nullopt, kFilePath, true, false, 1, 1,
     "current conneted , dont pop new update"},
    {"download_fails", {"update"}, false, std::nullopt, "/missing", false, false, 1, 1, "download status false"},
};

TEST(UpdateWidgetTest, FlowTable) {
  for (const FlowCase& c : kFlows) {
    SCOPED_TRACE(c.name);
    InWidgetChild("en", [&c] {
      Scene scene;
      TestCloud::FileOptions file_options;
      if (c.connect_during_download) file_options.stall_after = 1000;
      scene.cloud.SetFile(kFilePath, scene.installer, file_options);
      std::vector<TestCloud::Step> steps;
      for (const std::string& a : c.answers) steps.push_back({TestCloud::Mode::kReply, 200, a == "update" ? scene.Update(false, "desc", c.download_path) : Scene::None()});
      scene.cloud.SetReply("GET", kCheckPath, 200, steps.back().body);
      scene.cloud.SetScript("GET", kCheckPath, steps);
      if (c.installer_present) scene.PlaceInstaller();

      // What the log holds when the widget is first shown.
      struct ShowWatch : QObject {
        std::optional<std::pair<size_t, size_t>> at_show;
        bool eventFilter(QObject*, QEvent* event) override {
          if (event->type() == QEvent::Show && !at_show) at_show = std::make_pair(Lines(kQueryLine), Lines(kStopLine));
          return false;
        }
      } watch;

      scene.Build(true, [&] {
        scene.widget->installEventFilter(&watch);
        if (c.connect_code) emit scene.controller->Connected(*c.connect_code);
      });
      ASSERT_TRUE(WaitQt([] { return Lines(kStopLine) >= 1; }));
      if (c.connect_during_download) {
        ASSERT_TRUE(WaitQt([&] { return scene.cloud.Held("GET", kFilePath) == 1; }));
        emit scene.controller->Connected(0);
        DataCenter::GetConnectionData()->SetConnected(true);
        scene.cloud.ReleaseFile(kFilePath);
      }
      if (c.file_requests > 0) {
        ASSERT_TRUE(WaitQt([] { return Lines("download status ") >= 1; }));
      }
      ASSERT_TRUE(WaitQt([&] { return Lines(c.line) >= 1; }));
      if (c.connect_code) emit scene.controller->Disconnected();
      RunTicks(5);

      EXPECT_EQ(scene.widget->isVisible(), c.shown);
      EXPECT_EQ(Events("update_popup"), c.shown ? 1u : 0u);
      // A tick that comes while a check still waits sends nothing but
      // still counts as a result (on a loaded machine).
      const size_t skips = Lines(kSkipLine);
      if (c.answers.back() == "none") {
        EXPECT_EQ(Lines(kQueryLine), c.results);
        EXPECT_EQ(scene.cloud.Count("GET", kCheckPath) + skips, c.results);
      } else {
        EXPECT_EQ(Lines(kQueryLine), c.results + skips);
        EXPECT_EQ(scene.cloud.Count("GET", kCheckPath), c.results);
      }
      EXPECT_EQ(Lines(kStopLine), 1u);
      EXPECT_EQ(scene.cloud.Count("GET", c.download_path), c.file_requests);
      if (c.shown) {
        ASSERT_TRUE(watch.at_show.has_value());
        EXPECT_EQ(Stack(*scene.widget)->currentIndex(), 0);
        if (c.installer_present) {
          // Shown while the third answer was handled, before its stop line.
          EXPECT_EQ(watch.at_show->first, 3u + skips);
          EXPECT_EQ(watch.at_show->second, 0u);
        }
      } else {
        EXPECT_FALSE(watch.at_show.has_value());
      }
      DataCenter::GetConnectionData()->SetConnected(false);
    });
  }
}

struct LocaleCase {
  const char* locale;
  const char* lang;
  const char* text;  // the service's description
  bool service_text;
};

TEST(UpdateWidgetTest, DescriptionByLocale) {
  const LocaleCase cases[] = {
      {"zh_CN", "zh_CN", "更多新功能，体验更好", true},
      // Markup from the service is shown as it is written.
      {"zh_CN", "zh_CN", "<b>更多</b> <img src=\"x.png\"> 新功能", true},
      {"zh_TW", "zh_TW", "更多新功能，体验更好", false},
      {"en_US", "en", "更多新功能，体验更好", false},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.locale);
    InWidgetChild(c.lang, [&c] {
      QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
      Scene scene;
      const std::string text = c.text;
      scene.cloud.SetReply("GET", kCheckPath, 200, scene.Update(false, text, "/missing"));
      scene.Build();
      ASSERT_TRUE(WaitQt([] { return Lines("download status false") >= 1; }));
      auto* page = Page<UpdateNewVersionDialog>(*scene.widget, "update_new_version_dialog");
      const QString expected = c.service_text
                                   ? QString::fromStdString(text)
                                   : QCoreApplication::translate("UpdateWidget", "Upgrade to experience more features");
      EXPECT_FALSE(expected.isEmpty());
      EXPECT_EQ(dialogtest::Description(*page), expected);
      EXPECT_EQ(BlockAlignment(*page), c.service_text ? Qt::AlignLeft : Qt::AlignHCenter);
      if (std::string(c.locale) != "zh_TW" && std::string(c.text).find('<') == std::string::npos) {
        scene.widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(scene.widget.get()));
        // The page fills the window, not a place of its own on the screen.
        EXPECT_TRUE(WaitQt([&] { return page->pos() == QPoint(0, 0); })) << page->pos().x() << "," << page->pos().y();
        testsupport::SaveDialogScreenshot(scene.widget.get(), "update", QStringLiteral("new_version_%1").arg(c.locale));
        // Chinese draws in glyphs of a fallback font, not in boxes.
        auto* description = page->findChild<QWidget*>(QStringLiteral("description"));
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(testsupport::BoxedCharacters(expected, description->font()), QString());
        page->SetForceStatus(true);
        QTest::qWait(50);
        testsupport::SaveDialogScreenshot(scene.widget.get(), "update",
                                          QStringLiteral("new_version_forced_%1").arg(c.locale));
      }
    });
  }
}

struct ButtonCase {
  const char* name;
  bool force;
  bool with_controller;
  const char* button;  // on the prompt: "close", "main" or "minor"
  int exit_code;       // 7: the event loop went on
  std::optional<bool> hidden;
  size_t refuse_events;
  const char* line;  // "" for none
  bool held_connect;
  bool opened;
};

const ButtonCase kButtons[] = {
    {"close", false, true, "close", 7, true, 1, "", false, false},
    {"reminder_next_time", false, true, "minor", 7, true, 0, "", false, false},
    {"forced_close", true, true, "close", 0, true, 1, "force update, close click", true, false},
    {"forced_close_before_controller", true, false, "close", 7, true, 0, "", false, false},
    {"update", false, true, "main", 0, std::nullopt, 0, "open install file ", false, true},
};

TEST(UpdateWidgetTest, PromptButtonTable) {
  for (const ButtonCase& c : kButtons) {
    SCOPED_TRACE(c.name);
    InWidgetChild("en", [&c] {
      // A connect attempt held in its handshake, for the case that cancels it.
      std::unique_ptr<testpeer::TestReceiver> receiver;
      if (c.held_connect) {
        receiver = testpeer::StartHeldAtHandshake(7382);
        ASSERT_NE(receiver, nullptr);
      }
      Scene scene;
      FileRecorder files;
      scene.PlaceInstaller();
      scene.cloud.SetReply("GET", kCheckPath, 200, scene.Update(c.force));
      scene.Build(c.with_controller);
      ASSERT_TRUE(WaitQt([&] { return scene.widget->isVisible(); }));
      ASSERT_TRUE(QTest::qWaitForWindowExposed(scene.widget.get()));
      auto* page = Page<UpdateNewVersionDialog>(*scene.widget, "update_new_version_dialog");
      EXPECT_EQ(dialogtest::MinorButton(*page)->isHidden(), c.force);
      EXPECT_FALSE(dialogtest::MainButton(*page)->isHidden());

      std::unique_ptr<QSignalSpy> canceled;
      if (scene.controller) canceled = std::make_unique<QSignalSpy>(scene.controller.data(), &Controller::Canceled);
      if (receiver) {
        ASSERT_TRUE(scene.controller->Connect(wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382), {}, {}));
        ASSERT_TRUE(receiver->WaitFor([&] { return receiver->Connections() >= 1; }));
      }
      const size_t refusals = Events("update_refuse");
      const std::string button = c.button;
      QTimer::singleShot(0, scene.widget.get(), [&] {
        QPushButton* b = button == "close"  ? dialogtest::CloseButton(*page)
                         : button == "main" ? dialogtest::MainButton(*page)
                                            : dialogtest::MinorButton(*page);
        ASSERT_NE(b, nullptr);
        b->click();
        QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
      });
      EXPECT_EQ(QApplication::exec(), c.exit_code);

      if (c.hidden) {
        EXPECT_EQ(scene.widget->isHidden(), *c.hidden);
      }
      EXPECT_EQ(Events("update_refuse"), refusals + c.refuse_events);
      EXPECT_EQ(Lines("force update, "), std::string(c.line).rfind("force update", 0) == 0 ? 1u : 0u);
      if (*c.line) {
        EXPECT_EQ(Lines(c.line), 1u);
      }
      const QUrl installer = QUrl::fromLocalFile(QFileInfo(kUpdateFilePath).absoluteFilePath());
      if (c.opened) {
        EXPECT_EQ(files.urls, QList<QUrl>{installer});
        EXPECT_EQ(Lines("open install file " + installer.toString().toStdString()), 1u);
        EXPECT_EQ(Lines("app exit"), 1u);
      } else {
        EXPECT_TRUE(files.urls.isEmpty());
      }
      if (c.held_connect) {
        EXPECT_TRUE(WaitQt([&] { return canceled->count() >= 1; }, std::chrono::seconds(30)));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        EXPECT_EQ(canceled->count(), 1);
      } else if (canceled) {
        EXPECT_EQ(canceled->count(), 0);
      }
    });
  }
}

TEST(UpdateWidgetTest, RetryResumesOnTheDownloadingPageAndCancelDropsThePartialFile) {
  InWidgetChild("en", [] {
    Scene scene;
    // No file at first: the first download fails.
    scene.cloud.SetReply("GET", kCheckPath, 200, scene.Update());
    scene.Build();
    ASSERT_TRUE(WaitQt([] { return Lines("download status false") >= 1; }));
    EXPECT_TRUE(scene.widget->isHidden());

    TestCloud::FileOptions stall;
    stall.stall_after = 1000;
    scene.cloud.SetFile(kFilePath, scene.installer, stall);
    WriteFile(Scene::Partial(), scene.installer.substr(0, 1000));
    QStackedWidget* stack = Stack(*scene.widget);
    stack->setCurrentIndex(3);
    ASSERT_TRUE(dialogtest::ShowAndWait(*scene.widget));
    auto* fail = Page<UpdateFailDialog>(*scene.widget, "update_fail_dialog");
    dialogtest::MainButton(*fail)->click();
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_EQ(stack->currentWidget()->pos(), QPoint(0, 0));
    ASSERT_TRUE(WaitQt([&] { return scene.cloud.Held("GET", kFilePath) == 1; }));
    EXPECT_EQ(scene.cloud.Ranges(kFilePath).back(), "bytes=1000-");
    ASSERT_TRUE(WaitQt([] { return QFileInfo(QString::fromStdString(Scene::Partial())).size() == 2000; }));

    const size_t cancels = Events("update_cancel");
    auto* download = Page<UpdateDownloadDialog>(*scene.widget, "update_download_dialog");
    dialogtest::MinorButton(*download)->click();
    EXPECT_EQ(Events("update_cancel"), cancels + 1);
    EXPECT_FALSE(Exists(Scene::Partial()));
    EXPECT_TRUE(scene.widget->isHidden());
    EXPECT_EQ(Lines("download status "), 1u) << "a stopped transfer reports nothing";
  });
}

TEST(UpdateWidgetTest, ProgressSetsThePercentage) {
  InWidgetChild("en", [] {
    Scene scene;
    scene.widget = std::make_unique<UpdateWidget>();
    auto* download = Page<UpdateDownloadDialog>(*scene.widget, "update_download_dialog");
    EXPECT_EQ(dialogtest::Description(*download), "0%");
    UpdateWidgetTestPeer::Progress(*scene.widget, 512, 1024);
    EXPECT_EQ(dialogtest::Description(*download), "50%");
    EXPECT_EQ(BlockAlignment(*download), Qt::AlignHCenter);
    UpdateWidgetTestPeer::Progress(*scene.widget, 300, 0);
    EXPECT_EQ(dialogtest::Description(*download), "50%");
    // 64-bit arithmetic, truncated.
    UpdateWidgetTestPeer::Progress(*scene.widget, 3000000000LL, 9000000000LL);
    EXPECT_EQ(dialogtest::Description(*download), "33%");
    UpdateWidgetTestPeer::Progress(*scene.widget, 512, 1024);
    Stack(*scene.widget)->setCurrentIndex(1);
    ASSERT_TRUE(dialogtest::ShowAndWait(*scene.widget));
    testsupport::SaveDialogScreenshot(scene.widget.get(), "update", QStringLiteral("download_50"));
  });
}

TEST(UpdateWidgetTest, DestroyedMidDownloadDeletesThePartialFile) {
  InWidgetChild("en", [] {
    Scene scene;
    TestCloud::FileOptions stall;
    stall.stall_after = 1000;
    scene.cloud.SetFile(kFilePath, scene.installer, stall);
    scene.cloud.SetReply("GET", kCheckPath, 200, scene.Update());
    scene.Build();
    ASSERT_TRUE(WaitQt([&] { return QFileInfo(QString::fromStdString(Scene::Partial())).size() == 1000; }));
    scene.widget.reset();
    EXPECT_FALSE(Exists(Scene::Partial()));
    EXPECT_FALSE(Exists(kUpdateFilePath.toStdString()));
    EXPECT_EQ(Lines("download status "), 0u);
  });
}

TEST(UpdateWidgetTest, PageScreenshots) {
  InWidgetChild("en", [] {
    Scene scene;
    scene.widget = std::make_unique<UpdateWidget>();
    const char* names[] = {"new_version", "download", "success", "fail"};
    for (int i = 0; i < 4; ++i) {
      Stack(*scene.widget)->setCurrentIndex(i);
      ASSERT_TRUE(dialogtest::ShowAndWait(*scene.widget));
      QTest::qWait(50);
      EXPECT_TRUE(testsupport::SaveDialogScreenshot(scene.widget.get(), "update", QString::fromLatin1(names[i])));
      scene.widget->hide();
    }
  });
}

}  // namespace
