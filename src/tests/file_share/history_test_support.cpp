#include "file_share/history_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include "event_report/event_report_config.h"
#include "testsupport/log_file.h"

namespace historytest {

namespace {

// The log goes to one folder for the whole binary: the cases change HOME.
class LogFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::make_unique<testsupport::TempDir>("history-log");
    ::setenv("KVLOG_FILE_DIR", dir_->path().c_str(), 1);
    // Should anything start the analytics facade, it stays on loopback.
    event::GetEventReportConfig().strategy_origin = "http://127.0.0.1:9";
  }

 private:
  std::unique_ptr<testsupport::TempDir> dir_;
};

auto* const kLogFolder = ::testing::AddGlobalTestEnvironment(new LogFolder);

}  // namespace

size_t LogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

LogMark::LogMark() : lines_(testsupport::ReadOwnLog().size()) {}

std::vector<std::string> LogMark::Since(const std::string& text) const {
  const auto lines = testsupport::ReadOwnLog();
  std::vector<std::string> hits;
  for (size_t i = lines_; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) hits.push_back(lines[i]);
  }
  return hits;
}

size_t EventCount(const LogMark& mark, const std::string& code, const std::string& with) {
  size_t count = 0;
  for (const std::string& line : mark.Since("report event")) {
    if (line.find("\"$code\":\"" + code + "\"") == std::string::npos) continue;
    if (with.empty() || line.find(with) != std::string::npos) ++count;
  }
  return count;
}

void Drain(QObject* object) {
  bool done = false;
  QMetaObject::invokeMethod(
      object, [&done] { done = true; }, Qt::QueuedConnection);
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kWait));
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void HistoryCase::SetUp() {
  dir_ = std::make_unique<testsupport::TempDir>("history");
  ASSERT_FALSE(dir_->path().empty());
  const QString root = QString::fromStdString(dir_->path());
  for (const char* sub : {"home", "data", "files"}) ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(sub)));
  env_.push_back(std::make_unique<testsupport::EnvGuard>("HOME", (root + "/home").toStdString()));
  env_.push_back(std::make_unique<testsupport::EnvGuard>("XDG_DATA_HOME", (root + "/data").toStdString()));
  app_data_ = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  ASSERT_TRUE(app_data_.startsWith(root + "/data")) << app_data_.toStdString();
  ASSERT_TRUE(QDir().mkpath(app_data_));
  history_file_ = QDir(app_data_).filePath(QStringLiteral("fileshare.json"));
  files_ = root + "/files";
}

void HistoryCase::TearDown() {
  env_.clear();
  dir_.reset();
}

QString HistoryCase::MakeFile(const QString& name, qint64 size, const QByteArray& head) {
  const QString path = QDir(files_).filePath(name);
  QByteArray bytes = head;
  if (bytes.size() < size) bytes.append(QByteArray(static_cast<int>(size - bytes.size()), 'x'));
  EXPECT_TRUE(WriteAll(path, bytes)) << path.toStdString();
  return path;
}

}  // namespace historytest
