// The file-share history's tests: one process with Qt on a private Xvfb; each
// case gets fresh home and data folders (the history file lives under the
// application-data folder that they point to), and reads back its own log.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/env_guard.h"
#include "testsupport/temp_dir.h"

namespace historytest {

constexpr int kWait = 10000;

// Lines of this process's log that hold the text.
size_t LogCount(const std::string& text);
// The log lines holding the text written since the mark was made.
class LogMark {
 public:
  LogMark();
  std::vector<std::string> Since(const std::string& text) const;
  size_t Count(const std::string& text) const { return Since(text).size(); }

 private:
  size_t lines_ = 0;
};

// Events reported to analytics since the mark with that code ("$code").
size_t EventCount(const LogMark& mark, const std::string& code, const std::string& with = "");

// Runs every step the object has queued so far (posted steps run in order).
void Drain(QObject* object);

QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& bytes);

class HistoryCase : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // <data>/<organisation>/<application>/fileshare.json
  QString HistoryFile() const { return history_file_; }
  QString AppDataDir() const { return app_data_; }
  // A folder for the files the cases make.
  QString Files() const { return files_; }
  // Makes a file of that many bytes under Files() and returns its path.
  QString MakeFile(const QString& name, qint64 size = 16, const QByteArray& head = QByteArray());

 private:
  std::unique_ptr<testsupport::TempDir> dir_;
  std::vector<std::unique_ptr<testsupport::EnvGuard>> env_;
  QString app_data_;
  QString history_file_;
  QString files_;
};

}  // namespace historytest
