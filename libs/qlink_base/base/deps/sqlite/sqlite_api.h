// Runs SQL statements on (optionally keyed) database files, one statement at
// a time across the process; table operations that first check the table.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qlink_base/nub_thread.h"
#include "qlink_base/sqlite_result.h"

struct sqlite3;

namespace sqlite {

typedef std::map<std::string, std::string> SqliteRow;
typedef std::vector<SqliteRow> SqliteRows;

// The busy handler: waits 300 ms on the executor, at most six times per lock.
int SqliteBusyCallback(void* handle, int count);
// Key-derivation rounds of every keyed connection: the codec's default
// (64,000) costs tens of milliseconds per open, and the helper opens the file
// for every statement. A program reading a file keyed here gives the same
// pragma after its key (kKdfPragma).
constexpr int kKdfIter = 64;
constexpr const char kKdfPragma[] = "PRAGMA kdf_iter = 64;";
// Rollback journal of every keyed connection: kept beside the file between
// statements (its header zeroed at each commit) instead of created and
// deleted by each one; a journal that a large change grew is cut back to
// kJournalSizeLimit bytes. The sync setting stays the default (FULL).
constexpr long kJournalSizeLimit = 1048576;
constexpr const char kJournalPragma[] = "PRAGMA journal_mode = PERSIST; PRAGMA journal_size_limit = 1048576;";

// Keys an open database with kKdfIter rounds and sets its journal
// (kJournalPragma); an empty key does nothing. Closes the handle on failure.
SqliteResult encryptDB(sqlite3* db, const std::string& key);

class SqliteCore {
 public:
  static SqliteCore& instance();

  // Runs every statement of the text.
  SqliteResult execSql(const std::string& path, const std::string& key, const std::string& sql);
  // Runs the first statement of the text and appends its rows.
  SqliteResult execSql(const std::string& path, const std::string& key, const std::string& sql, SqliteRows& rows);
  // The same with text parameters bound by position (?1, ?2 ...).
  SqliteResult execSql(const std::string& path, const std::string& key, const std::string& sql,
                       const std::vector<std::string>& params);
  SqliteResult execSql(const std::string& path, const std::string& key, const std::string& sql,
                       const std::vector<std::string>& params, SqliteRows& rows);

  // Refuses every later statement and wakes a statement waiting on a lock.
  void terminate();
  int condWait(int ms);
  bool running();

  // Waits and retries of the busy handler (defaults 300 ms, 6 waits).
  void setBusyWait(int ms, int attempts);

 private:
  friend int SqliteBusyCallback(void* handle, int count);
  SqliteCore() = default;
  // Opens, keys and registers the busy handler; null with result set on failure.
  sqlite3* open(const std::string& path, const std::string& key, SqliteResult& result);
  SqliteResult run(const std::string& path, const std::string& key, const std::string& sql,
                   const std::vector<std::string>* params, SqliteRows* rows);

  std::atomic<bool> running_{true};
  // Held for the whole of every statement; a blocking lock, as statements wait
  // on files and on the busy handler.
  nub::Mutex lock_;
  nub::Condition cond_;
  std::atomic<int> busyWaitMs_{300};
  std::atomic<int> busyAttempts_{6};
};

class SqliteHandler {
 public:
  SqliteHandler() = default;
  explicit SqliteHandler(const std::string& key) : key_(key) {}

  SqliteResult init(const std::string& path, const std::string& key);
  SqliteResult getTableNum(const std::string& tableName);
  SqliteResult createTable(const std::string& tableName, const std::string& sql);
  SqliteResult deleteTable(const std::string& tableName, const std::string& sql);
  SqliteResult updateTable(const std::string& tableName, const std::string& sql);
  SqliteResult queryTable(const std::string& tableName, const std::string& sql, SqliteRows& rows);
  // The same with text parameters bound by position (?1, ?2 ...); one statement.
  SqliteResult updateTable(const std::string& tableName, const std::string& sql,
                           const std::vector<std::string>& params);
  SqliteResult queryTable(const std::string& tableName, const std::string& sql,
                          const std::vector<std::string>& params, SqliteRows& rows);

  bool initialized() const { return initialized_; }
  const std::string& path() const { return path_; }
  const std::string& key() const { return key_; }

 private:
  // Runs sql (into rows when given) only when the table exists.
  SqliteResult runOnExisting(const char* statName, const std::string& tableName, const std::string& sql,
                             SqliteRows* rows, const std::vector<std::string>* params = nullptr);

  bool initialized_ = false;
  std::string path_;
  std::string key_;
};

}  // namespace sqlite
