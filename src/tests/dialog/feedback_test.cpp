// The feedback reporter against the test cloud on 127.0.0.1: the strategy
// lookup, where reports go, what they carry and how result codes end.
// Each case runs in its own process (the settings are fixed at first use).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSysInfo>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <nlohmann/json.hpp>

#include "feedback_test_support.h"
#include "interrupt_dialog/crash_upload_dialog.h"
#include "interrupt_dialog/feedback/feedback.h"
#include "testsupport/dns_fixture.h"
#include "testsupport/log_file.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"
#include "testsupport/ports.h"
#include "kvlog/log.h"
#include "utils/app_utils.h"

namespace {

using cloud_peer::TestCloud;
using feedbacktest::Lines;

constexpr int kWait = 20000;
const std::string kStrategy = TestCloud::kStrategyPath;

QMap<QString, std::string> Form(bool with_phone = true) {
  QMap<QString, std::string> fields;
  fields.insert("type", "Pair failed");
  fields.insert("questionDescription", "d");
  fields.insert("usrName", "n");
  if (with_phone) fields.insert("usrPhone", "");
  return fields;
}

// Reads the reporter's signals on the main thread.
void Watch(Feedback& feedback, feedbacktest::Outcomes& out, QObject* context) {
  QObject::connect(&feedback, &Feedback::SubmitFeedbackSuccess, context, [&out] { ++out.success; });
  QObject::connect(&feedback, &Feedback::SubmitFeedbackFailed, context, [&out](const QString& reason) {
    ++out.failed;
    out.reason = reason;
  });
}

bool WaitOutcome(const feedbacktest::Outcomes& out, int count = 1) {
  return QTest::qWaitFor([&] { return out.success + out.failed >= count; }, kWait);
}

TEST(FeedbackStrategyTest, RequestsGoOnUntilAnAnswerNamesTheReportUrl) {
  feedbacktest::Home home;
  TestCloud cloud;
  const std::string answer = "http://127.0.0.1:" + std::to_string(cloud.Port()) + "/fb";
  cloud.SetScript("POST", kStrategy,
                  {{TestCloud::Mode::kReply, 500, "{}"},
                   {TestCloud::Mode::kReply, 200, ""},
                   {TestCloud::Mode::kReply, 200, "x"},
                   {TestCloud::Mode::kReply, 200, "[]"},
                   {TestCloud::Mode::kReply, 200, "{}"},
                   {TestCloud::Mode::kReply, 200, "{\"data\":\"\"}"},
                   {TestCloud::Mode::kReply, 200, "{\"data\":5}"},
                   {TestCloud::Mode::kReply, 200, "{\"data\":\"" + answer + "\"}"}});
  ASSERT_TRUE(SetFeedbackSettings(feedbacktest::SettingsFor(cloud)));
  Feedback feedback;
  EXPECT_FALSE(SetFeedbackSettings(DefaultFeedbackSettings())) << "fixed once a reporter has read them";
  ASSERT_TRUE(QTest::qWaitFor([&] { return Lines("get sabrel querry url " + answer) == 1; }, kWait));
  const auto resolved = testsupport::GrepOwnLog("Resolvered " + cloud.BaseUrl() + kStrategy + ", ");
  ASSERT_EQ(resolved.size(), 1u);
  EXPECT_NE(resolved[0].find(":" + std::to_string(cloud.Port())), std::string::npos) << resolved[0];
  const auto requests = cloud.Requests("POST", kStrategy);
  ASSERT_EQ(requests.size(), 8u);
  for (const auto& r : requests) {
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    EXPECT_EQ(r.body, feedbacktest::kStrategyBody);
  }
  // The timer stops with the answer.
  QTest::qWait(300);
  EXPECT_EQ(cloud.Count("POST", kStrategy), 8u);
}

TEST(FeedbackStrategyTest, AStalledRequestHoldsBackLaterTicks) {
  feedbacktest::Home home;
  TestCloud cloud;
  cloud.SetScript("POST", kStrategy, {{TestCloud::Mode::kStall, 200, "{\"data\":\"" + cloud.BaseUrl() + "/x\"}"}});
  ASSERT_TRUE(SetFeedbackSettings(feedbacktest::SettingsFor(cloud)));
  Feedback feedback;
  ASSERT_TRUE(QTest::qWaitFor([&] { return cloud.Held("POST", kStrategy) == 1; }, kWait));
  const size_t open = Lines("strategy request still open");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Lines("strategy request still open") >= open + 3; }, kWait));
  EXPECT_EQ(cloud.Count("POST", kStrategy), 1u);
  cloud.Release("POST", kStrategy);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Lines("get sabrel querry url " + cloud.BaseUrl() + "/x") == 1; }, kWait));
  QTest::qWait(300);
  EXPECT_EQ(cloud.Count("POST", kStrategy), 1u);
}

nlohmann::json RecordOf(const cloud_peer::CloudRequest& request) {
  return nlohmann::json::parse(request.body, nullptr, false);
}

TEST(FeedbackReportTest, ReportsBeforeAnyAnswerStayOnTheDefaultUrl) {
  feedbacktest::Home home;
  TestCloud cloud;
  cloud.SetBugReportApp(feedbacktest::kAppId, feedbacktest::kSecret);
  cloud.SetScript("POST", kStrategy, {{TestCloud::Mode::kStall, 200, "{\"data\":\"" + cloud.BaseUrl() + "/later\"}"}});
  ASSERT_TRUE(SetFeedbackSettings(feedbacktest::SettingsFor(cloud)));
  Feedback feedback;
  feedbacktest::Outcomes out;
  QObject context;
  Watch(feedback, out, &context);
  ASSERT_TRUE(QTest::qWaitFor([&] { return cloud.Held("POST", kStrategy) == 1; }, kWait));
  const size_t gone = Lines("remove  failed");
  feedback.Submit(Form(false), false);
  ASSERT_TRUE(WaitOutcome(out));
  EXPECT_EQ(out.success, 1);
  EXPECT_EQ(cloud.Count("POST", feedbacktest::RecordPath()), 1u);
  EXPECT_EQ(Lines("remove  failed"), gone + 1) << "no log file kept, the empty path is logged";
  EXPECT_EQ(Lines("Submit data successful"), 1u);

  const auto records = cloud.Requests("POST", feedbacktest::RecordPath());
  const nlohmann::json record = RecordOf(records[0]);
  ASSERT_TRUE(record.is_object()) << records[0].body;
  const std::string version = (GetClientVersion() + "(" + GetCommitHash() + ")").toStdString();
  const std::pair<const char*, std::string> expected[] = {
      {"appName", "ZentorShare"}, {"name", "ZentorShare"}, {"version", version},
      {"devId", "unknown"},      {"devVersion", "unknown"}, {"devName", QSysInfo::machineHostName().toStdString()},
      {"sysName", QSysInfo::prettyProductName().toStdString()},
      {"sysVersion", QSysInfo::productVersion().toStdString()},
      {"sysLang", QLocale::languageToString(QLocale().language()).toStdString()},
      {"type", "Pair failed"},   {"message", "d"},           {"usrName", "n"},
      {"usrPhone", ""}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.first);
    ASSERT_TRUE(record.contains(e.first));
    EXPECT_EQ(record[e.first], e.second);
  }
  EXPECT_TRUE(record["extra"].is_null());
  EXPECT_EQ(cloud.Requests().size(), cloud.Count("POST", kStrategy) + 1) << "no file upload without the log flag";

  // An answer now changes nothing for the reporter already made.
  cloud.Release("POST", kStrategy);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Lines("get sabrel querry url ") == 1; }, kWait));
  feedback.Submit(Form(), false);
  ASSERT_TRUE(WaitOutcome(out, 2));
  EXPECT_EQ(cloud.Count("POST", feedbacktest::RecordPath()), 2u);
  EXPECT_EQ(cloud.Count("POST", feedbacktest::RecordPath("/later")), 0u);
  EXPECT_EQ(Lines("feedback url: /fb, host: " + cloud.BaseUrl()), 1u);
  EXPECT_EQ(Lines(feedbacktest::kSecret), 0u);
}

TEST(FeedbackReportTest, AnsweredFirstReportsGoToTheAnsweredUrlWithTheLogs) {
  feedbacktest::Home home;
  TestCloud cloud;
  cloud.SetBugReportApp(feedbacktest::kAppId, feedbacktest::kSecret);
  ASSERT_TRUE(SetFeedbackSettings(feedbacktest::SettingsFor(cloud)));
  Feedback feedback;
  feedbacktest::Outcomes out;
  QObject context;
  Watch(feedback, out, &context);
  // The cloud's sabrel answer names its own bug-report routes.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Lines("get sabrel querry url " + cloud.BugReportUrl()) == 1; }, kWait));
  const size_t dir_lines = Lines("feedback append log dir: " + home.LogDir().string());
  feedback.Submit(Form(), true);
  ASSERT_TRUE(WaitOutcome(out));
  EXPECT_EQ(out.success, 1);
  EXPECT_EQ(Lines("feedback append log dir: " + home.LogDir().string()), dir_lines + 1);
  const std::string path = TestCloud::kBugReportPath;
  EXPECT_EQ(cloud.Count("POST", feedbacktest::RecordPath(path)), 1u);
  std::vector<cloud_peer::CloudRequest> files;
  for (const auto& r : cloud.Requests()) {
    if (r.path.rfind(feedbacktest::FilePathPrefix(path), 0) == 0) files.push_back(r);
  }
  std::string seen;
  for (const auto& r : cloud.Requests()) seen += r.method + " " + r.target + "\n";
  ASSERT_EQ(files.size(), 1u) << seen;
  std::string archive;
  for (const auto& part : files[0].files) {
    if (part.second.content.rfind("PK", 0) == 0) archive = part.second.content;
  }
  ASSERT_FALSE(archive.empty());
  const auto names = feedbacktest::ZipNames(archive);
  EXPECT_EQ(names.count("ZentorShare/a.log"), 1u);
  EXPECT_EQ(names.count("ZentorShare/sub/b.log"), 1u);
  EXPECT_EQ(names.count("ZentorShare/old.log"), 0u);
  EXPECT_EQ(Lines(feedbacktest::kSecret), 0u);
}

struct CodeCase {
  const char* name;
  int status;          // the record route's reply; 0: the default answer
  std::string body;
  bool zip_fails;      // the archive cannot be written (with the log flag)
  int code;
  const char* reason;  // empty: success
};

TEST(FeedbackReportTest, ResultCodesEndInOneSignalWithTheirReason) {
  feedbacktest::Home home;
  TestCloud cloud;
  cloud.SetBugReportApp(feedbacktest::kAppId, feedbacktest::kSecret);
  cloud.SetReply("POST", kStrategy, 500, "{}");
  ASSERT_TRUE(SetFeedbackSettings(feedbacktest::SettingsFor(cloud)));
  // Interface texts in Chinese: the networking reason stays English.
  QTranslator translator;
  ASSERT_TRUE(translator.load(QStringLiteral(":/zh_CN.qm")));
  QCoreApplication::installTranslator(&translator);
  const QString compress = QCoreApplication::translate("Feedback", "Failed to compress file, please try again");
  const QString server = QCoreApplication::translate("Feedback", "Server exception, please try again later");
  EXPECT_NE(compress, "Failed to compress file, please try again");
  const CodeCase cases[] = {
      {"accepted", 0, "", false, 0, ""},
      {"zip fails", 0, "", true, -1204, "compress"},
      {"record reply not an object", 200, "[]", false, -1208, "compress"},
      {"record refused", 401, "{}", false, 401, "compress"},
      {"server error", 500, "{}", false, 500, "server"},
      {"bad gateway", 502, "{}", false, 502, "server"},
      {"no content", 204, "", false, 204, "server"},
  };
  // Beside the log folder.
  const std::filesystem::path zip_path = home.path() / ".local/state/CorvaneClient/log_collection.zip";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.status != 0) cloud.SetReply("POST", feedbacktest::RecordPath(), c.status, c.body);
    if (c.zip_fails) std::filesystem::create_directories(zip_path / "in_the_way");
    const size_t errors = Lines("Submit data error");
    const size_t codes = Lines("result code is " + std::to_string(c.code));
    Feedback feedback;
    feedbacktest::Outcomes out;
    QObject context;
    Watch(feedback, out, &context);
    feedback.Submit(Form(), c.zip_fails);
    ASSERT_TRUE(WaitOutcome(out));
    QTest::qWait(20);
    EXPECT_EQ(Lines("result code is " + std::to_string(c.code)), codes + 1);
    if (std::string(c.reason).empty()) {
      EXPECT_EQ(out.success, 1);
      EXPECT_EQ(out.failed, 0);
      EXPECT_EQ(Lines("Submit data error"), errors);
    } else {
      EXPECT_EQ(out.success, 0);
      EXPECT_EQ(out.failed, 1);
      EXPECT_EQ(out.reason, std::string(c.reason) == "compress" ? compress : server);
      EXPECT_EQ(Lines("Submit data error"), errors + 1);
    }
    std::filesystem::remove_all(zip_path);
  }
  QCoreApplication::removeTranslator(&translator);
}

TEST(FeedbackReportTest, NoServerMeansFeedbackAfterNetworkingInEveryLanguage) {
  feedbacktest::Home home;
  FeedbackSettings settings = DefaultFeedbackSettings();
  const std::string closed = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
  settings.strategy_url = closed + kStrategy;
  settings.default_report_url = closed + "/fb";
  settings.strategy_period_ms = 50;
  ASSERT_TRUE(SetFeedbackSettings(settings));
  QTranslator translator;
  ASSERT_TRUE(translator.load(QStringLiteral(":/zh_CN.qm")));
  QCoreApplication::installTranslator(&translator);
  Feedback feedback;
  feedbacktest::Outcomes out;
  QObject context;
  Watch(feedback, out, &context);
  feedback.Submit(Form(), false);
  ASSERT_TRUE(WaitOutcome(out));
  EXPECT_EQ(out.failed, 1);
  EXPECT_EQ(out.reason, "Please feedback after networking");
  EXPECT_EQ(Lines("result code is -1"), 1u);
  EXPECT_EQ(Lines("Submit data error"), 1u);
  QCoreApplication::removeTranslator(&translator);
}

TEST(FeedbackReportTest, CrashUploadPromptSendsAnAutomaticReportWithTheLogs) {
  feedbacktest::Home home;
  TestCloud cloud;
  cloud.SetBugReportApp(feedbacktest::kAppId, feedbacktest::kSecret);
  cloud.SetReply("POST", kStrategy, 500, "{}");
  ASSERT_TRUE(SetFeedbackSettings(feedbacktest::SettingsFor(cloud)));
  Feedback feedback;
  feedbacktest::Outcomes out;
  QObject context;
  Watch(feedback, out, &context);
  CrashUploadDialog& prompt = feedback.GetCrashUploadDialog();
  EXPECT_EQ(prompt.parent(), nullptr);
  prompt.show();
  auto* upload = prompt.findChild<QPushButton*>(QStringLiteral("main_btn"));
  ASSERT_NE(upload, nullptr);
  QTest::mouseClick(upload, Qt::LeftButton, Qt::NoModifier, upload->rect().center());
  EXPECT_FALSE(prompt.isVisible());
  ASSERT_TRUE(WaitOutcome(out));
  EXPECT_EQ(out.success, 1);
  const auto records = cloud.Requests("POST", feedbacktest::RecordPath());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(RecordOf(records[0])["type"], "\xE8\x87\xAA\xE5\x8A\xA8\xE4\xB8\x8A\xE6\x8A\xA5");
  size_t uploads = 0;
  for (const auto& r : cloud.Requests()) uploads += r.path.rfind(feedbacktest::FilePathPrefix(), 0) == 0 ? 1 : 0;
  EXPECT_EQ(uploads, 1u);

  prompt.show();
  emit prompt.cancel();
  EXPECT_FALSE(prompt.isVisible());
  EXPECT_EQ(cloud.Count("POST", feedbacktest::RecordPath()), 1u);
}

TEST(FeedbackReportTest, ALateCallbackAfterTheReporterWentOnlyLogs) {
  feedbacktest::Home home;
  TestCloud cloud;
  cloud.SetBugReportApp(feedbacktest::kAppId, feedbacktest::kSecret);
  cloud.SetReply("POST", kStrategy, 500, "{}");
  cloud.SetMode("POST", feedbacktest::RecordPath(), TestCloud::Mode::kStall);
  ASSERT_TRUE(SetFeedbackSettings(feedbacktest::SettingsFor(cloud)));
  feedbacktest::Outcomes out;
  QObject context;
  {
    Feedback feedback;
    Watch(feedback, out, &context);
    feedback.Submit(Form(), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cloud.Held("POST", feedbacktest::RecordPath()) == 1; }, kWait));
  }
  cloud.Release("POST", feedbacktest::RecordPath());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Lines("feedback gone, result 0 dropped") == 1; }, kWait));
  // Its thread ends after the late report, before the process does.
  EXPECT_TRUE(Feedback::WaitForReports(std::chrono::milliseconds(kWait)));
  QTest::qWait(20);
  EXPECT_EQ(out.success + out.failed, 0);
}

// HTTPS cloud: trusted through the CA setting, refused without it. The
// outcome signals go to *outcome.
void HttpsCase(bool with_ca, feedbacktest::Outcomes* outcome) {
  feedbacktest::Home home;
  cloud_peer::CloudOptions options;
  options.https = true;
  TestCloud cloud(options);
  cloud.SetBugReportApp(feedbacktest::kAppId, feedbacktest::kSecret);
  FeedbackSettings settings = feedbacktest::SettingsFor(cloud, "/default");
  settings.ca_file = with_ca ? cloud.CaFile() : "";
  ASSERT_TRUE(SetFeedbackSettings(settings));
  Feedback feedback;
  feedbacktest::Outcomes out;
  QObject context;
  Watch(feedback, out, &context);
  if (with_ca) {
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Lines("get sabrel querry url " + cloud.BugReportUrl()) == 1; }, kWait));
  }
  feedback.Submit(Form(), false);
  ASSERT_TRUE(WaitOutcome(out));
  *outcome = out;
  if (with_ca) {
    EXPECT_EQ(cloud.Count("POST", feedbacktest::RecordPath(TestCloud::kBugReportPath)), 1u);
  } else {
    EXPECT_EQ(Lines("result code is -1"), 1u);
    EXPECT_EQ(Lines("get sabrel querry url"), 0u);
  }
}

TEST(FeedbackHttpsTest, TheCaSettingIsTrusted) {
  feedbacktest::Outcomes out;
  HttpsCase(true, &out);
  EXPECT_EQ(out.success, 1);
  EXPECT_EQ(out.failed, 0);
}

TEST(FeedbackHttpsTest, WithoutTheCaTheServerIsRefused) {
  feedbacktest::Outcomes out;
  HttpsCase(false, &out);
  EXPECT_EQ(out.failed, 1);
  EXPECT_EQ(out.success, 0);
}

// Lines with the text in every log file of this binary: a forked child may
// write to its parent's file.
size_t LinesInAnyLog(const std::string& text) {
  kvlog::v3::Flush();
  size_t n = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(kvlog::v3::GetLogFileDirectory(), ec)) {
    for (const auto& line : testsupport::ReadLines(entry.path().string())) n += line.find(text) != std::string::npos;
  }
  return n;
}

TEST(FeedbackDnsTest, AnUnresolvableStrategyHostLeavesReportsOnTheDefaultUrl) {
  const auto r = testsupport::RunInNamespaces({}, [] {
    ASSERT_EQ(testsupport::Shell("ip addr add 198.51.100.1/24 dev kvd0").rfind("ERR", 0), std::string::npos);
    ASSERT_EQ(testsupport::UseLoopbackResolver(), "");
    feedbacktest::Home home;
    TestCloud cloud;
    cloud.SetBugReportApp(feedbacktest::kAppId, feedbacktest::kSecret);
    FeedbackSettings settings = feedbacktest::SettingsFor(cloud);
    settings.strategy_url = "http://strategy.invalid/buz/strategy/ip";
    ASSERT_TRUE(SetFeedbackSettings(settings));
    Feedback feedback;
    feedbacktest::Outcomes out;
    QObject context;
    Watch(feedback, out, &context);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return LinesInAnyLog("resolve [http://strategy.invalid/buz/strategy/ip] fail, will retry") >= 2; },
        kWait));
    feedback.Submit(Form(), false);
    ASSERT_TRUE(WaitOutcome(out));
    EXPECT_EQ(out.success, 1);
    EXPECT_EQ(cloud.Count("POST", feedbacktest::RecordPath()), 1u);
    EXPECT_EQ(cloud.Count("POST", kStrategy), 0u);
    EXPECT_EQ(LinesInAnyLog("Resolvered http://strategy.invalid"), 0u);
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

}  // namespace
