// One finished file transfer of the history, and the text form of the
// history file: a pretty-printed JSON array of {"path", "time"} objects.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class HistoryItemInfo {
 public:
  HistoryItemInfo(const QDateTime& time, const QString& path);

  QDateTime GetDateTime() const { return time_; }
  QString GetUrl() const { return path_; }
  nlohmann::json ToJson() const;
  // Throws std::logic_error("null json") for null, the JSON library's errors
  // for a value that is not a record.
  static HistoryItemInfo CreateItemInfo(const nlohmann::json& value);
  // Newer first: true when this record's time is later than the other's.
  bool operator<(const HistoryItemInfo& other) const;
  // Whole seconds since 1970 as the file keeps them.
  uint32_t Seconds() const;

 private:
  QDateTime time_;
  QString path_;
};

using HistoryRecords = std::vector<std::shared_ptr<HistoryItemInfo>>;

namespace history_file {

struct ParseResult {
  bool parsed = false;
  std::string error;                        // the parser's text when not parsed
  HistoryRecords records;                   // sorted newest first
  std::vector<std::string> element_errors;  // one per element that made no record
};

// Reads one JSON value from the start of the text (anything after it is not
// examined) and builds a record from each element of it.
ParseResult Parse(const std::string& text);
// The file's text: 4-space pretty form and a final newline.
std::string Render(const HistoryRecords& records);
// Writes the text to a temporary file beside path (all of it, synced) and
// renames it over path, so a failed write leaves the old file whole. Empty on
// success, else why.
std::string WriteReplacing(const QString& path, const std::string& text);

}  // namespace history_file
