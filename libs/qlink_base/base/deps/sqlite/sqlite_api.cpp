#include "base/deps/sqlite/sqlite_api.h"

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstdlib>

#include "base/deps/log/nub_log.h"
#include "base/deps/monitor/m_monitor.h"
#include "qlink_base/nub_string.h"

namespace sqlite {

namespace {

const char kQuit[] = "sqlite quit.";

SqliteResult Failure(int code, const std::string& message) {
  SqliteResult r;
  r.code = code;
  r.message = message;
  return r;
}

std::string ErrorText(sqlite3* db) {
  const char* text = db ? sqlite3_errmsg(db) : nullptr;
  return text ? text : "";
}

// Binds the statement's parameters by position from params (text, explicit lengths).
int BindAll(sqlite3_stmt* stmt, const std::vector<std::string>* params) {
  if (!params) return SQLITE_OK;
  const int count = sqlite3_bind_parameter_count(stmt);
  for (int i = 1; i <= count && static_cast<size_t>(i) <= params->size(); ++i) {
    const std::string& value = (*params)[static_cast<size_t>(i - 1)];
    const int rc = sqlite3_bind_text(stmt, i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

void ReadRow(sqlite3_stmt* stmt, SqliteRow& row) {
  const int columns = sqlite3_column_count(stmt);
  for (int i = 0; i < columns; ++i) {
    const char* name = sqlite3_column_name(stmt, i);
    const std::string key = name ? name : "";
    char buf[512];
    switch (sqlite3_column_type(stmt, i)) {
      case SQLITE_INTEGER:
        std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(sqlite3_column_int64(stmt, i)));
        row[key] = buf;
        break;
      case SQLITE_FLOAT:
        std::snprintf(buf, sizeof buf, "%f", sqlite3_column_double(stmt, i));
        row[key] = buf;
        break;
      case SQLITE_TEXT: {
        const unsigned char* text = sqlite3_column_text(stmt, i);
        row[key] = text ? reinterpret_cast<const char*>(text) : "";
        break;
      }
      default:  // BLOB and NULL give no entry
        break;
    }
  }
}

}  // namespace

SqliteResult encryptDB(sqlite3* db, const std::string& key) {
  SqliteResult r;
  if (key.empty()) return r;
  int rc = sqlite3_key(db, key.data(), static_cast<int>(key.size()));
  // Read when the first page is, so it applies to this connection's key.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kKdfPragma, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    r.code = rc;
    r.message = ErrorText(db);
    sqlite3_close(db);
    return r;
  }
  // Reads the file: a wrong key or a locked file fails here, and the
  // statement then reports it; the connection keeps the default journal.
  sqlite3_exec(db, kJournalPragma, nullptr, nullptr, nullptr);
  return r;
}

int SqliteBusyCallback(void* /*handle*/, int count) {
  SqliteCore& core = SqliteCore::instance();
  if (count >= core.busyAttempts_) return 0;
  core.cond_.lock();
  // Checked under the condition's lock: terminate's signal is never lost.
  if (core.running_) core.cond_.wait(core.busyWaitMs_);
  const bool running = core.running_;
  core.cond_.unlock();
  if (running) {
    NUB_LOG_WARN << " sqlite is busy now, retry after " << core.busyWaitMs_.load() << "ms.";
    return 1;
  }
  NUB_LOG_INFO << " sqlite terminate.";
  return 0;
}

SqliteCore& SqliteCore::instance() {
  static SqliteCore core;
  return core;
}

void SqliteCore::terminate() {
  cond_.lock();
  running_ = false;
  cond_.signal();
  cond_.unlock();
}

int SqliteCore::condWait(int ms) {
  cond_.lock();
  const int rc = cond_.wait(ms);
  cond_.unlock();
  return rc;
}

bool SqliteCore::running() { return running_; }

void SqliteCore::setBusyWait(int ms, int attempts) {
  busyWaitMs_ = ms;
  busyAttempts_ = attempts;
}

sqlite3* SqliteCore::open(const std::string& path, const std::string& key, SqliteResult& result) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open(path.c_str(), &db);
  if (rc != SQLITE_OK) {
    result = Failure(-1000 - rc, ErrorText(db));
    sqlite3_close(db);
    return nullptr;
  }
  result = encryptDB(db, key);
  if (result.code != 0) return nullptr;
  rc = sqlite3_busy_handler(db, SqliteBusyCallback, db);
  if (rc != SQLITE_OK) {
    result = Failure(-1000 - rc, ErrorText(db));
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

SqliteResult SqliteCore::run(const std::string& path, const std::string& key, const std::string& sql,
                             const std::vector<std::string>* params, SqliteRows* rows) {
  if (!running_) return Failure(-1, kQuit);
  nub::ScopLock<nub::Mutex> guard(lock_);
  if (!running_) return Failure(-1, kQuit);
  SqliteResult result;
  sqlite3* db = open(path, key, result);
  if (!db) return result;

  if (rows) {
    // Only the first statement of the text.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    result.changes = sqlite3_changes(db);
    if (rc == SQLITE_OK && stmt) rc = BindAll(stmt, params);
    if (rc != SQLITE_OK) {
      result.code = -1000 - rc;
      result.message = ErrorText(db);
    } else if (stmt) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        SqliteRow row;
        ReadRow(stmt, row);
        rows->push_back(std::move(row));
      }
    }
    sqlite3_finalize(stmt);
  } else if (!params) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    result.changes = sqlite3_changes(db);
    if (rc != SQLITE_OK) {
      result.code = -1000 - rc;
      result.message = error ? error : ErrorText(db);
    }
    sqlite3_free(error);
  } else {
    // Every statement of the text, each bound from params by position.
    const char* next = sql.data();
    const char* end = sql.data() + sql.size();
    while (next < end) {
      sqlite3_stmt* stmt = nullptr;
      const char* tail = nullptr;
      int rc = sqlite3_prepare_v2(db, next, static_cast<int>(end - next), &stmt, &tail);
      if (rc == SQLITE_OK && stmt) rc = BindAll(stmt, params);
      if (rc == SQLITE_OK && stmt) {
        do {
          rc = sqlite3_step(stmt);
        } while (rc == SQLITE_ROW);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
      }
      if (rc != SQLITE_OK) {
        result.code = -1000 - (rc & 0xFF);
        result.message = ErrorText(db);
        sqlite3_finalize(stmt);
        break;
      }
      result.changes = sqlite3_changes(db);
      sqlite3_finalize(stmt);
      if (!tail || tail <= next) break;
      next = tail;
    }
  }
  sqlite3_close(db);
  return result;
}

SqliteResult SqliteCore::execSql(const std::string& path, const std::string& key, const std::string& sql) {
  return run(path, key, sql, nullptr, nullptr);
}

SqliteResult SqliteCore::execSql(const std::string& path, const std::string& key, const std::string& sql,
                                 SqliteRows& rows) {
  return run(path, key, sql, nullptr, &rows);
}

SqliteResult SqliteCore::execSql(const std::string& path, const std::string& key, const std::string& sql,
                                 const std::vector<std::string>& params) {
  return run(path, key, sql, &params, nullptr);
}

SqliteResult SqliteCore::execSql(const std::string& path, const std::string& key, const std::string& sql,
                                 const std::vector<std::string>& params, SqliteRows& rows) {
  return run(path, key, sql, &params, &rows);
}

// ---- table operations

SqliteResult SqliteHandler::init(const std::string& path, const std::string& key) {
  if (initialized_) return Failure(-1, "");
  if (key_.empty()) key_ = key;
  path_ = path;
  initialized_ = true;
  return SqliteResult();
}

SqliteResult SqliteHandler::getTableNum(const std::string& tableName) {
  mo::SqliteCallAutoStat stat("getTableNum");
  if (!initialized_) {
    stat.setSuccess(false);
    return Failure(-1, "");
  }
  // The name is bound, never pasted into the text.
  SqliteRows rows;
  SqliteResult r = SqliteCore::instance().execSql(
      path_, key_, "SELECT count(*) as 'tblNum' from sqlite_master where type = 'table' and name = ?1",
      std::vector<std::string>{tableName}, rows);
  if (r.code != 0) {
    NUB_LOG_ERROR << "[sqlite] db execsql failed! code:" << r.code << " msg:" << r.message;
    stat.setSuccess(false);
    return r;
  }
  SqliteResult out;
  if (!rows.empty()) {
    auto it = rows.back().find("tblNum");
    if (it != rows.back().end()) out.changes = std::atoi(it->second.c_str());
  }
  return out;
}

SqliteResult SqliteHandler::createTable(const std::string& tableName, const std::string& sql) {
  mo::SqliteCallAutoStat stat("createTable");
  if (!initialized_) {
    stat.setSuccess(false);
    return Failure(-1, "");
  }
  SqliteResult r = getTableNum(tableName);
  if (r.code < 0) {
    stat.setSuccess(false);
    return r;
  }
  if (r.changes > 0) {
    SqliteResult existed;
    existed.changes = r.changes;
    existed.message = "table has existed.";
    return existed;
  }
  r = SqliteCore::instance().execSql(path_, key_, sql);
  if (r.code != 0) stat.setSuccess(false);
  return r;
}

SqliteResult SqliteHandler::runOnExisting(const char* statName, const std::string& tableName,
                                          const std::string& sql, SqliteRows* rows,
                                          const std::vector<std::string>* params) {
  mo::SqliteCallAutoStat stat(statName);
  if (!initialized_) {
    stat.setSuccess(false);
    return Failure(-1, "");
  }
  SqliteResult r = getTableNum(tableName);
  if (r.code < 0) {
    stat.setSuccess(false);
    return r;
  }
  if (r.changes == 0) return Failure(0, "table not exist.");
  if (params)
    r = rows ? SqliteCore::instance().execSql(path_, key_, sql, *params, *rows)
             : SqliteCore::instance().execSql(path_, key_, sql, *params);
  else
    r = rows ? SqliteCore::instance().execSql(path_, key_, sql, *rows) : SqliteCore::instance().execSql(path_, key_, sql);
  if (r.code != 0) stat.setSuccess(false);
  return r;
}

SqliteResult SqliteHandler::deleteTable(const std::string& tableName, const std::string& sql) {
  return runOnExisting("deleteTable", tableName, sql, nullptr);
}

SqliteResult SqliteHandler::updateTable(const std::string& tableName, const std::string& sql) {
  return runOnExisting("updateTable", tableName, sql, nullptr);
}

SqliteResult SqliteHandler::queryTable(const std::string& tableName, const std::string& sql, SqliteRows& rows) {
  return runOnExisting("queryTable", tableName, sql, &rows);
}

SqliteResult SqliteHandler::updateTable(const std::string& tableName, const std::string& sql,
                                       const std::vector<std::string>& params) {
  return runOnExisting("updateTable", tableName, sql, nullptr, &params);
}

SqliteResult SqliteHandler::queryTable(const std::string& tableName, const std::string& sql,
                                      const std::vector<std::string>& params, SqliteRows& rows) {
  return runOnExisting("queryTable", tableName, sql, &rows, &params);
}

}  // namespace sqlite
