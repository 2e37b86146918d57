// Shared by the survey and about dialog tests: each case in a child with
// fresh home, data, config and temporary folders, the widget tests'
// application, analytics pointed at loopback, and a recorder of the
// addresses the dialogs open.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <functional>
#include <string>

#include "event_report/event_report_config.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/widget_support.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"

// Q_INIT_RESOURCE must stand outside any namespace.
inline void RegisterAppResources() { Q_INIT_RESOURCE(corvane_app); }

namespace dlgtest {

inline size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// The analytics lines of one event code.
inline std::vector<std::string> EventLines(const std::string& code) {
  std::vector<std::string> lines;
  for (const std::string& line : testsupport::GrepOwnLog("report event: ")) {
    if (line.find("\"$code\":\"" + code + "\"") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// Records the addresses handed to the desktop services.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  UrlRecorder() {
    QDesktopServices::setUrlHandler("http", this, "Record");
    QDesktopServices::setUrlHandler("https", this, "Record");
  }
  ~UrlRecorder() override {
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
  }
  QStringList urls;

 public slots:
  void Record(const QUrl& url) { urls << url.toString(); }
};

inline void InChild(const std::function<void()>& body) {
  testsupport::TempDir dir("survey-about");
  ASSERT_FALSE(dir.path().empty());
  for (const char* sub : {"/home", "/data", "/config", "/cache", "/tmp"}) {
    ::mkdir((dir.path() + sub).c_str(), 0700);
  }
  const auto result = testsupport::RunInChild(
      {{"HOME", dir.path() + "/home"},
       {"XDG_DATA_HOME", dir.path() + "/data"},
       {"XDG_CONFIG_HOME", dir.path() + "/config"},
       {"XDG_CACHE_HOME", dir.path() + "/cache"},
       {"TMPDIR", dir.path() + "/tmp"},
       {"KVS_TEST", std::nullopt}},
      [&] {
        int argc = 1;
        char name[] = "corvane_survey_about_test";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        RegisterAppResources();
        testsupport::UseTestFont();
        // Nothing starts the facade; should anything try, it stays on loopback.
        event::GetEventReportConfig().strategy_origin = "http://127.0.0.1:9";
        utils::InitCppMeteType();
        // A controller made here keeps its transport on loopback.
        vexa::v1::Config::SetBindIp("127.0.0.1");
        ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
        body();
      });
  EXPECT_TRUE(result.Ok()) << "exit " << result.exit_code << " signal " << result.signal << "\n"
                           << result.out << result.err;
}

}  // namespace dlgtest
