// Log export: the progress notice, the worker's archive in the desktop
// folder of a temporary HOME (or the home folder), the result dialog, and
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
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "testsupport/namespaces.h"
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
    // The folders of another platform's family of programs: not looked for.
    const fs::path logs = home_ / "Library/Logs";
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

  // The archives in the folder (the Desktop by default).
  std::vector<std::string> Archives(const fs::path& folder = {}) const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder.empty() ? Desktop() : folder, ec)) {
      if (EndsWith(entry.path().filename().string(), "_ShareClientLog.zip")) out.push_back(entry.path().string());
    }
    return out;
  }
  static bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  }
  // What xdg-user-dirs writes for the desktop folder.
  void WriteUserDirs(const std::string& desktop) const {
    WriteFile(home_ / ".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + desktop + "\"\n");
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

TEST_F(SaveLogTest, ExportZipsTheProgramsLogFolderToTheDesktop) {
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
  EXPECT_EQ(Text(result, "description"),
            QString::fromUtf8("Log save path\xEF\xBC\x9A") + QString::fromStdString(Desktop().string()));
  EXPECT_EQ(result->findChild<QPushButton*>(QStringLiteral("btn"))->text(), "Confirm");
  EXPECT_FALSE(result->findChild<QLabel*>(QStringLiteral("icon"))->pixmap(Qt::ReturnByValue).isNull());
  testsupport::SaveDialogScreenshot(result, QStringLiteral("log_feedback"), QStringLiteral("save_log_success"));

  const auto archives = Archives();
  ASSERT_EQ(archives.size(), 1u);
  const QString name = QString::fromStdString(fs::path(archives[0]).filename().string());
  const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.\\d{3}_%1_ShareClientLog\\.zip$")
                                       .arg(::getpid()));
  EXPECT_TRUE(pattern.match(name).hasMatch()) << name.toStdString();
  // Only the program's own folder: no other platform's folder or crash report.
  EXPECT_EQ(ZipNames(archives[0]), std::set<std::string>{"logs/ZentorShare/a.log"});
  EXPECT_EQ(LogLineCount("log file not exist: "), missing);
  EXPECT_EQ(LogLineCount("Library/Logs"), 0u);
  EXPECT_EQ(LogLineCount("/Users/Shared"), 0u);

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
  EXPECT_EQ(names.size(), 1u);
}

// The archive goes to the desktop folder xdg-user-dirs names (~/Desktop
// without a setting) when it is an absolute path to a folder, else to the
// home folder; the result names the folder it went to.
TEST_F(SaveLogTest, TheArchiveGoesToTheDesktopFolderOrElseHome) {
  const fs::path elsewhere = fs::path(dir_.path()) / "elsewhere";
  const fs::path relative = fs::current_path() / "Relative-Desktop";
  struct Case {
    const char* name;
    std::function<void()> arrange;
    fs::path expected;
  };
  const Case cases[] = {
      {"~/Desktop", [] {}, Desktop()},
      {"no Desktop folder", [&] { fs::remove_all(Desktop()); }, home_},
      {"XDG_DESKTOP_DIR in the home",
       [&] {
         fs::create_directories(home_ / "Schreibtisch");
         WriteUserDirs("$HOME/Schreibtisch");
       },
       home_ / "Schreibtisch"},
      {"XDG_DESKTOP_DIR outside the home",
       [&] {
         fs::create_directories(elsewhere);
         WriteUserDirs(elsewhere.string());
       },
       elsewhere},
      {"XDG_DESKTOP_DIR names a file",
       [&] {
         WriteFile(home_ / "desk.txt", "x");
         WriteUserDirs("$HOME/desk.txt");
       },
       home_},
      {"XDG_DESKTOP_DIR names a missing folder", [&] { WriteUserDirs("$HOME/Missing"); }, home_},
      {"XDG_DESKTOP_DIR relative",
       [&] {
         fs::create_directories(relative);
         WriteUserDirs("Relative-Desktop");
       },
       home_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove(home_ / ".config/user-dirs.dirs", ec);
    fs::create_directories(Desktop());
    c.arrange();
    SavelogLoadingDialog dialog;
    testsupport::CrossThreadSpy results(&dialog, &SavelogLoadingDialog::SaveResult);
    dialog.ShowAndSaveLog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.count() == 1; }, kSaveWait));
    EXPECT_EQ(results.at(0).at(0).toInt(), 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return ResultDialog() && ResultDialog()->isVisible(); }, kSaveWait));
    EXPECT_EQ(Text(ResultDialog(), "title"), "Logs are saved");
    EXPECT_EQ(Text(ResultDialog(), "description"),
              QString::fromUtf8("Log save path\xEF\xBC\x9A") + QString::fromStdString(c.expected.string()));
    const auto archives = Archives(c.expected);
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_EQ(ZipNames(archives[0]), std::set<std::string>{"logs/ZentorShare/a.log"});
    if (c.expected != Desktop()) {
      EXPECT_TRUE(Archives(Desktop()).empty());
    }
    EXPECT_TRUE(Archives(relative).empty());
    ResultDialog()->hide();
    fs::remove(archives[0], ec);
  }
  std::error_code ec;
  fs::remove_all(relative, ec);
}

// A desktop folder the user may not write: the home folder. A home that
// cannot be written either: the failure with its Retry.
TEST_F(SaveLogTest, AReadOnlyDesktopGoesToHomeAndAReadOnlyHomeFails) {
  const auto r = testsupport::RunTestInMountNamespace([&] {
    const std::string reason = testsupport::RemountReadOnly(Desktop().string());
    ASSERT_TRUE(reason.empty()) << reason;
    {
      SavelogLoadingDialog dialog;
      testsupport::CrossThreadSpy results(&dialog, &SavelogLoadingDialog::SaveResult);
      dialog.ShowAndSaveLog();
      ASSERT_TRUE(QTest::qWaitFor([&] { return results.count() == 1; }, kSaveWait));
      EXPECT_EQ(results.at(0).at(0).toInt(), 0);
      ASSERT_TRUE(QTest::qWaitFor([] { return ResultDialog() && ResultDialog()->isVisible(); }, kSaveWait));
      EXPECT_EQ(Text(ResultDialog(), "description"),
                QString::fromUtf8("Log save path\xEF\xBC\x9A") + QString::fromStdString(home_.string()));
      EXPECT_EQ(Archives(home_).size(), 1u);
      EXPECT_TRUE(Archives(Desktop()).empty());
      ResultDialog()->hide();
    }
    const std::string home_reason = testsupport::RemountReadOnly(home_.string());
    ASSERT_TRUE(home_reason.empty()) << home_reason;
    SavelogLoadingDialog dialog;
    testsupport::CrossThreadSpy results(&dialog, &SavelogLoadingDialog::SaveResult);
    dialog.ShowAndSaveLog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.count() == 1; }, kSaveWait));
    EXPECT_NE(results.at(0).at(0).toInt(), 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return ResultDialog() && ResultDialog()->isVisible(); }, kSaveWait));
    EXPECT_EQ(Text(ResultDialog(), "title"), "Save failed, please try again");
    EXPECT_EQ(Text(ResultDialog(), "description"), "Insufficient system storage space");
    EXPECT_EQ(ResultDialog()->findChild<QPushButton*>(QStringLiteral("btn"))->text(), "Retry");
    ResultDialog()->hide();
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

TEST_F(SaveLogTest, AFailedExportsRetryStartsANewRun) {
  SavelogLoadingDialog dialog;
  testsupport::CrossThreadSpy results(&dialog, &SavelogLoadingDialog::SaveResult);
  std::atomic<int> runs{0};
  dialog.SetCaptureFunction([&runs](const std::shared_ptr<bugreport::ReportInfo>& info, const std::string& path) {
    // The first run finds no room; the next writes for real.
    if (runs++ == 0) return -1211;
    return bugreport::CaptureLog(info, path);
  });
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

}  // namespace
