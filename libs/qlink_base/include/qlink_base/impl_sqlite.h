// The exported face of the SQLite helper: owns one handler and forwards to it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "qlink_base/sqlite_result.h"

namespace sqlite {

class SqliteHandler;

namespace impl {

class SqliteHandlerImpl {
 public:
  SqliteHandlerImpl();
  // A key that a later init keeps, whatever key it is given.
  explicit SqliteHandlerImpl(const std::string& key);
  // Already initialised with path and key.
  SqliteHandlerImpl(const std::string& path, const std::string& key);
  ~SqliteHandlerImpl();
  SqliteHandlerImpl(const SqliteHandlerImpl&) = delete;
  // Takes other's handler; other is left without one and may only be
  // assigned to or destroyed.
  SqliteHandlerImpl& operator=(SqliteHandlerImpl& other);

  SqliteResult init(const std::string& path, const std::string& key);
  SqliteResult createTable(const std::string& tableName, const std::string& sql);
  SqliteResult deleteTable(const std::string& tableName, const std::string& sql);
  SqliteResult updateTable(const std::string& tableName, const std::string& sql);
  SqliteResult queryTable(const std::string& tableName, const std::string& sql,
                          std::vector<std::map<std::string, std::string>>& rows);
  SqliteResult getTableNum(const std::string& tableName);
  // Text parameters bound by position (?1, ?2 ...); one statement.
  SqliteResult updateTable(const std::string& tableName, const std::string& sql,
                           const std::vector<std::string>& params);
  SqliteResult queryTable(const std::string& tableName, const std::string& sql,
                          const std::vector<std::string>& params,
                          std::vector<std::map<std::string, std::string>>& rows);

  // The owned handler; null once another facade took it.
  const SqliteHandler* handler() const { return handler_; }

 private:
  SqliteHandler* handler_;
};

}  // namespace impl
}  // namespace sqlite
