#include "small_dialog_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>

#include "component/adjust_height_label.h"
#include "event_report/event_report_config.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "testsupport/widget_support.h"
#include "utils/translate.h"

// Q_INIT_RESOURCE must stand outside any namespace.
static void RegisterAppResources() { Q_INIT_RESOURCE(corvane_app); }

namespace dialogtest {

void InChild(const ChildOptions& options, const std::function<void(const std::string& dir)>& body) {
  testsupport::TempDir dir("smalldialog");
  ASSERT_FALSE(dir.path().empty());
  for (const char* sub : {"/home", "/data", "/config", "/cache", "/tmp"}) {
    ::mkdir((dir.path() + sub).c_str(), 0700);
  }
  std::map<std::string, std::optional<std::string>> env = {
      {"HOME", dir.path() + "/home"},
      {"XDG_DATA_HOME", dir.path() + "/data"},
      {"XDG_CONFIG_HOME", dir.path() + "/config"},
      {"XDG_CACHE_HOME", dir.path() + "/cache"},
      {"TMPDIR", dir.path() + "/tmp"},
      {"CORVANE_QT_LANG_NAME", options.lang},
      {"KVS_TEST", std::nullopt}};
  for (const auto& [name, value] : options.env) env[name] = value;
  const std::string path = dir.path();
  const auto result = testsupport::RunInChild(env, [&] {
    int argc = 1;
    char name[] = "corvane_small_dialog_test";
    char* argv[] = {name, nullptr};
    RegisterAppResources();
    QApplication app(argc, argv);
    testsupport::UseTestFont();
    if (!options.settings_ini.empty()) {
      QDir().mkpath(QFileInfo(SettingsFile()).path());
      QFile file(SettingsFile());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(options.settings_ini.data(), static_cast<qint64>(options.settings_ini.size()));
    }
    utils::Translate();
    // Should anything start the analytics facade, it stays on loopback.
    event::GetEventReportConfig().strategy_origin = "http://127.0.0.1:9";
    body(path);
  });
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n"
                           << result.out << result.err;
}

QString Title(QWidget& dialog) {
  auto* label = dialog.findChild<AdjustHeightLabel*>(QStringLiteral("title"));
  return label ? label->toPlainText() : QString();
}

QString Description(QWidget& dialog) {
  auto* label = dialog.findChild<AdjustHeightLabel*>(QStringLiteral("description"));
  return label ? label->toPlainText() : QString();
}

QPushButton* MainButton(QWidget& dialog) { return dialog.findChild<QPushButton*>(QStringLiteral("main_btn")); }

QPushButton* MinorButton(QWidget& dialog) { return dialog.findChild<QPushButton*>(QStringLiteral("minor_btn")); }

QPushButton* CloseButton(QWidget& dialog) {
  for (const char* name : {"mac_close", "win_close"}) {
    auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    if (button && !button->isHidden()) return button;
  }
  return nullptr;
}

QVBoxLayout* ContentLayout(QWidget& dialog) {
  auto* widget = dialog.findChild<QWidget*>(QStringLiteral("widget"));
  return widget ? qobject_cast<QVBoxLayout*>(widget->layout()) : nullptr;
}

bool ShowAndWait(QWidget& widget) {
  widget.show();
  return QTest::qWaitForWindowExposed(&widget, kShowWait * testsupport::SlowBuildFactor());
}

bool Turn(const std::function<bool()>& pred, int ms) {
  return testsupport::WaitFor(
      [&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return pred();
      },
      std::chrono::milliseconds(ms));
}

void Settle(int ms) {
  bool done = false;
  QTimer::singleShot(ms, [&] { done = true; });
  Turn([&] { return done; });
}

size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

QString SettingsFile() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("ZentorWispClient.ini"));
}

}  // namespace dialogtest

#include <QDesktopServices>

#include "kvlog/log_fmt.h"
#include "url_recorder.h"

namespace dialogtest {

UrlRecorder::UrlRecorder() {
  QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open");
  QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open");
}

UrlRecorder::~UrlRecorder() {
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

void UrlRecorder::Open(const QUrl& url) {
  urls << url.toString();
  KVLOGI("\"test\"", "url handler got {}", url.toString().toStdString());
}

}  // namespace dialogtest

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
