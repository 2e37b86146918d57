// Log export: the progress notice, the worker's archive on the Desktop of a
// temporary HOME (system folders under a fake root), the result dialog, and
// cancel, restart and destruction while the archive is being written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bugreport/data/report_info.h"
#include "bugreport/utils/capture_log.h"
#include "interrupt_dialog/save_log/save_result_dialog.h"
#include "interrupt_dialog/save_log/savelog_loading_dialog.h"
#include "platform/command/system_root.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "testsupport/widget_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSaveWait = 30000;

size_t LogLineCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> ZipNames(const std::string& archive) {
  std::set<std::string> names;
  FILE* pipe = ::popen(("unzip -Z1 '" + archive + "'").c_str(), "r");
  if (pipe == nullptr) return names;
  char line[4096];
  while (std::fgets(line, sizeof(line), pipe) != nullptr) {
    std::string name(line);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (!name.empty() && name.back() != '/') names.insert(name);
  }
  ::pclose(pipe);
  return names;
}

// A capture step that waits at a gate, then writes the archive for real.
class Gate {
 public:
  SavelogLoadingDialog::CaptureFunction Capture() {
    return [this](const std::shared_ptr<bugreport::ReportInfo>& info, const std::string& path) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ++waiting_;
        changed_.wait(lock, [this] { return open_; });
      }
      return bugreport::CaptureLog(info, path);
    };
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  int Waiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  int waiting_ = 0;
};

class SaveLogTest : public ::testing::Test {
 protected:
  SaveLogTest()
      : home_(fs::path(dir_.path()) / "home"),
        root_(fs::path(dir_.path()) / "root"),
        home_guard_("HOME", home_.string()),
        config_guard_("XDG_CONFIG_HOME", (home_ / ".config").string()),
        log_folder_((home_ / ".local/state").string()),
        system_root_(root_.string()) {}

  void SetUp() override {
    WriteFile(OwnLogs() / "a.log", "a");
    const fs::path logs = home_ / "Library/Logs";
    // Where earlier builds kept the program's logs: not ours any more.
    WriteFile(logs / "ZentorShare/old.log", "old");
    WriteFile(logs / "Kestrow/sub/b.log", "b");
    WriteFile(root_ / "Users/Shared/ZentorAudio /c.log", "c");
    const fs::path crash = logs / "DiagnosticReports";
    WriteFile(crash / "ZentorShare-1.crash", "1");
    WriteFile(crash / "corvane-2.ips", "2");
    WriteFile(crash / "Retired/ScreenShare-3.crash", "3");
    WriteFile(crash / "Other.crash", "o");
    fs::create_symlink(crash / "Other.crash", crash / "ZENTOR-4.crash");
    fs::create_directories(Desktop());
  }

  fs::path Desktop() const { return home_ / "Desktop"; }
  fs::path OwnLogs() const { return home_ / ".local/state/CorvaneClient/logs"; }

  std::vector<std::string> Archives() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Desktop(), ec)) out.push_back(entry.path().string());
    return out;
  }

  testsupport::TempDir dir_;
  fs::path home_;
  fs::path root_;
  testsupport::EnvGuard home_guard_;
  testsupport::EnvGuard config_guard_;
  testsupport::DesktopLogFolder log_folder_;
  platform::ScopedSystemRoot system_root_;
};

QString Text(QWidget* parent, const char* name) {
  if (auto* edit = parent->findChild<QTextEdit*>(QString::fromLatin1(name))) return edit->toPlainText();
  if (auto* label = parent->findChild<QLabel*>(QString::fromLatin1(name))) return label->text();
  return QStringLiteral("<none>");
}

SaveResultDialog* ResultDialog() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<SaveResultDialog*>(w)) return dialog;
  }
  return nullptr;
}

void ClickChild(QWidget* parent, const char* name) {
  auto* button = parent->findChild<QPushButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  ASSERT_TRUE(button->isVisible()) << name;
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

TEST_F(SaveLogTest, ExportZipsEveryLogFolderAndOurCrashReportsToTheDesktop) {
  SavelogLoadingDialog dialog;
  testsupport::CrossThreadSpy results(&dialog, &SavelogLoadingDialog::SaveResult);
  auto* icon = dialog.findChild<QLabel*>(QStringLiteral("icon"));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->movie()->state(), QMovie::NotRunning) << "the spinner runs only while shown";
  const size_t missing = LogLineCount("log file not exist: ");
  dialog.ShowAndSaveLog();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Text(&dialog, "title"), "Saving logs to local");
  EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("minor_btn"))->text(), "Cancel");
  EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("main_btn"))->isVisible());
  EXPECT_EQ(icon->alignment(), Qt::AlignCenter);
  EXPECT_EQ(icon->movie()->state(), QMovie::Running);
  EXPECT_EQ(icon->movie()->scaledSize(), QSize(34, 34));
  testsupport::SaveDialogScreenshot(&dialog, QStringLiteral("log_feedback"), QStringLiteral("save_log_progress"));

  ASSERT_TRUE(QTest::qWaitFor([] { return ResultDialog() && ResultDialog()->isVisible(); }, kSaveWait));
  SaveResultDialog* result = ResultDialog();
  ASSERT_EQ(results.count(), 1);
  EXPECT_EQ(results.at(0).at(0).toInt(), 0);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(icon->movie()->state(), QMovie::NotRunning);
  EXPECT_EQ(Text(result, "title"), "Logs are saved");
  EXPECT_EQ(Text(result, "description"), QString::fromUtf8("Log save path\xEF\xBC\x9A" "Desktop"));
  EXPECT_EQ(result->findChild<QPushButton*>(QStringLiteral("btn"))->text(), "Confirm");
  EXPECT_FALSE(result->findChild<QLabel*>(QStringLiteral("icon"))->pixmap(Qt::ReturnByValue).isNull());
  testsupport::SaveDialogScreenshot(result, QStringLiteral("log_feedback"), QStringLiteral("save_log_success"));

  const auto archives = Archives();
  ASSERT_EQ(archives.size(), 1u);
  const QString name = QString::fromStdString(fs::path(archives[0]).filename().string());
  const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.\\d{3}_%1_ShareClientLog\\.zip$")
                                       .arg(::getpid()));
  EXPECT_TRUE(pattern.match(name).hasMatch()) << name.toStdString();
  const std::set<std::string> expected = {"logs/ZentorShare/a.log",        "logs/Kestrow/sub/b.log",
                                          "logs/ZentorAudio/c.log",        "CrashDumps/ZentorShare-1.crash",
                                          "CrashDumps/corvane-2.ips",      "CrashDumps/ScreenShare-3.crash"};
  EXPECT_EQ(ZipNames(archives[0]), expected);
  // ZentorKestrow, Brindle, Corvane, ZentorWispClient, Ostrell and Tamsel are missing.
  EXPECT_EQ(LogLineCount("log file not exist: "), missing + 6);
  EXPECT_EQ(LogLineCount("log file not exist: " + (root_ / "Users/Shared/Tamsel").string()), 1u);

  // Confirm only closes the result.
  ClickChild(result, "btn");
  EXPECT_FALSE(result->isVisible());
  QTest::qWait(50);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(results.count(), 1);
  EXPECT_EQ(Archives().size(), 1u);
}

TEST_F(SaveLogTest, TheProgramsFolderFollowsKvlogFileDir) {
  const fs::path chosen = fs::path(dir_.path()) / "chosen";
  WriteFile(chosen / "c.log", "c");
  testsupport::EnvGuard file_dir("KVLOG_FILE_DIR", chosen.string() + "/");
  SavelogLoadingDialog dialog;
  testsupport::CrossThreadSpy results(&dialog, &SavelogLoadingDialog::SaveResult);
  dialog.ShowAndSaveLog();
  ASSERT_TRUE(QTest::qWaitFor([&] { return results.count() == 1; }, kSaveWait));
  EXPECT_EQ(results.at(0).at(0).toInt(), 0);
  const auto archives = Archives();
  ASSERT_EQ(archives.size(), 1u);
  const auto names = ZipNames(archives[0]);
  EXPECT_EQ(names.count("logs/ZentorShare/c.log"), 1u);
  EXPECT_EQ(names.count("logs/ZentorShare/a.log"), 0u);
  EXPECT_EQ(names.count("logs/Kestrow/sub/b.log"), 1u);
}

TEST_F(SaveLogTest, MissingDesktopFailsAndRetryStartsANewRun) {
  fs::remove_all(Desktop());
  SavelogLoadingDialog dialog;
  testsupport::CrossThreadSpy results(&dialog, &SavelogLoadingDialog::SaveResult);
  dialog.ShowAndSaveLog();
  ASSERT_TRUE(QTest::qWaitFor([] { return ResultDialog() && ResultDialog()->isVisible(); }, kSaveWait));
  SaveResultDialog* result = ResultDialog();
  EXPECT_EQ(results.at(0).at(0).toInt(), -1211);
  EXPECT_EQ(Text(result, "title"), "Save failed, please try again");
  EXPECT_EQ(Text(result, "description"), "Insufficient system storage space");
  EXPECT_EQ(result->findChild<QPushButton*>(QStringLiteral("btn"))->text(), "Retry");
  const QPixmap fail_icon = result->findChild<QLabel*>(QStringLiteral("icon"))->pixmap(Qt::ReturnByValue);
  EXPECT_FALSE(fail_icon.isNull()) << "the fail picture";
  testsupport::SaveDialogScreenshot(result, QStringLiteral("log_feedback"), QStringLiteral("save_log_failure"));

  fs::create_directories(Desktop());
  ClickChild(result, "btn");
  EXPECT_FALSE(result->isVisible());
  EXPECT_TRUE(dialog.isVisible()) << "a new run shows the progress again";
  ASSERT_TRUE(QTest::qWaitFor([&] { return result->isVisible(); }, kSaveWait));
  ASSERT_EQ(results.count(), 2);
  EXPECT_EQ(results.at(1).at(0).toInt(), 0);
  EXPECT_EQ(Archives().size(), 1u);
  EXPECT_EQ(Text(result, "title"), "Logs are saved");
}

TEST_F(SaveLogTest, FailureCodesShowTheirDescription) {
  struct Case {
    int code;
    const char* description;
  };
  const Case cases[] = {{-1210, "Local log is empty"},
                        {-1211, "Insufficient system storage space"},
                        {-1212, "Insufficient system storage space"},
                        {-1204, "Insufficient system storage space"}};
  SavelogLoadingDialog dialog;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    dialog.show();
    emit dialog.SaveResult(c.code);
    ASSERT_TRUE(QTest::qWaitFor([] { return ResultDialog() && ResultDialog()->isVisible(); }, kSaveWait));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Text(ResultDialog(), "title"), "Save failed, please try again");
    EXPECT_EQ(Text(ResultDialog(), "description"), c.description);
    ResultDialog()->hide();
  }
}

TEST_F(SaveLogTest, CancelDuringTheArchiveLeavesNoArchiveAndNoResult) {
  // A large log, so the archive step really writes for a while after the gate.
  {
    std::string data(8 << 20, '\0');
    std::mt19937 random(7);
    for (auto& ch : data) ch = static_cast<char>(random());
    WriteFile(OwnLogs() / "big.log", data);
  }
  SavelogLoadingDialog dialog;
  testsupport::CrossThreadSpy results(&dialog, &SavelogLoadingDialog::SaveResult);
  Gate gate;
  dialog.SetCaptureFunction(gate.Capture());
  dialog.ShowAndSaveLog();
  ASSERT_TRUE(testsupport::WaitFor([&] { return gate.Waiting() == 1; }));
  const auto start = testsupport::GrepOwnLog("save log start, path: ");
  ASSERT_EQ(start.size(), 1u);
  const std::string path = start[0].substr(start[0].find("path: ") + 6);

  ClickChild(&dialog, "minor_btn");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(LogLineCount("Savelog thread detach"), 1u);
  gate.Open();
  ASSERT_TRUE(testsupport::WaitFor(
      [&] { return LogLineCount("cancel save log [" + path + "], remove result: true") == 1; }, std::chrono::seconds(60)));
  QCoreApplication::processEvents();
  QTest::qWait(20);
  EXPECT_EQ(results.count(), 0);
  EXPECT_TRUE(Archives().empty());
  EXPECT_FALSE(ResultDialog() && ResultDialog()->isVisible());
}

TEST_F(SaveLogTest, ASecondExportDropsTheFirstRunsArchive) {
  SavelogLoadingDialog dialog;
  testsupport::CrossThreadSpy results(&dialog, &SavelogLoadingDialog::SaveResult);
  Gate gate;
  dialog.SetCaptureFunction(gate.Capture());
  dialog.ShowAndSaveLog();
  ASSERT_TRUE(testsupport::WaitFor([&] { return gate.Waiting() == 1; }));
  dialog.SetCaptureFunction([](const std::shared_ptr<bugreport::ReportInfo>& info, const std::string& path) {
    return bugreport::CaptureLog(info, path);
  });
  // Different time stamps: the two runs never share an archive name.
  QTest::qWait(5);
  dialog.ShowAndSaveLog();
  ASSERT_TRUE(QTest::qWaitFor([&] { return results.count() == 1; }, kSaveWait));
  EXPECT_EQ(results.at(0).at(0).toInt(), 0);
  gate.Open();
  ASSERT_TRUE(testsupport::WaitFor([&] { return LogLineCount("remove result: true") == 1; }, std::chrono::seconds(60)));
  QTest::qWait(20);
  EXPECT_EQ(results.count(), 1);
  EXPECT_EQ(Archives().size(), 1u);
}

TEST_F(SaveLogTest, DialogDestroyedDuringTheArchiveDeliversNothing) {
  Gate gate;
  int delivered = 0;
  {
    SavelogLoadingDialog dialog;
    QObject::connect(&dialog, &SavelogLoadingDialog::SaveResult, [&] { ++delivered; });
    dialog.SetCaptureFunction(gate.Capture());
    dialog.ShowAndSaveLog();
    ASSERT_TRUE(testsupport::WaitFor([&] { return gate.Waiting() == 1; }));
  }
  gate.Open();
  ASSERT_TRUE(testsupport::WaitFor([&] { return LogLineCount("remove result: true") == 1; }, std::chrono::seconds(60)));
  QCoreApplication::processEvents();
  EXPECT_EQ(delivered, 0);
  EXPECT_TRUE(Archives().empty());
}

TEST_F(SaveLogTest, CrashReportNamesOfAnyBytesAreMatchedByPrefix) {
  const fs::path crash = home_ / "Library/Logs/DiagnosticReports";
  WriteFile(crash / "zentorwispclient-\xff\xfe.crash", "x");
  WriteFile(crash / "\xff\xfe-ZentorShare.crash", "y");
  WriteFile(crash / "deep/er/.Corvane-hidden", "z");
  SavelogLoadingDialog dialog;
  testsupport::CrossThreadSpy results(&dialog, &SavelogLoadingDialog::SaveResult);
  dialog.ShowAndSaveLog();
  ASSERT_TRUE(QTest::qWaitFor([&] { return results.count() == 1; }, kSaveWait));
  const auto archives = Archives();
  ASSERT_EQ(archives.size(), 1u);
  const auto names = ZipNames(archives[0]);
  // unzip prints the odd bytes in its own way: count the reports instead.
  const auto crash_dumps = std::count_if(names.begin(), names.end(), [](const std::string& n) {
    return n.rfind("CrashDumps/", 0) == 0;
  });
  EXPECT_EQ(crash_dumps, 4) << "the fixture's three and zentorwispclient-<bytes>";
  EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [](const std::string& n) { return n.rfind("CrashDumps/zentorwispclient-", 0) == 0; }),
            1);
  EXPECT_EQ(names.count("CrashDumps/.Corvane-hidden"), 0u) << "a hidden name starts with the dot";
  EXPECT_EQ(names.count("CrashDumps/ZENTOR-4.crash"), 0u) << "links are left out";
}

}  // namespace
