#include "qlink_base/impl_sqlite.h"

namespace sqlite {
namespace impl {

SqliteHandlerImpl::SqliteHandlerImpl() : handler_(new SqliteHandler()) {}

SqliteHandlerImpl::SqliteHandlerImpl(const std::string& key) : handler_(new SqliteHandler(key)) {}

SqliteHandlerImpl::SqliteHandlerImpl(const std::string& path, const std::string& key)
    : handler_(new SqliteHandler()) {
  handler_->init(path, key);
}

SqliteHandlerImpl::~SqliteHandlerImpl() { delete handler_; }

SqliteHandlerImpl& SqliteHandlerImpl::operator=(SqliteHandlerImpl& other) {
  if (this == &other) return *this;
  SqliteHandler* previous = handler_;
  handler_ = other.handler_;
  other.handler_ = nullptr;
  delete previous;
  return *this;
}

SqliteResult SqliteHandlerImpl::init(const std::string& path, const std::string& key) {
  return handler_->init(path, key);
}

SqliteResult SqliteHandlerImpl::createTable(const std::string& tableName, const std::string& sql) {
  return handler_->createTable(tableName, sql);
}

SqliteResult SqliteHandlerImpl::deleteTable(const std::string& tableName, const std::string& sql) {
  return handler_->deleteTable(tableName, sql);
}

SqliteResult SqliteHandlerImpl::updateTable(const std::string& tableName, const std::string& sql) {
  return handler_->updateTable(tableName, sql);
}

SqliteResult SqliteHandlerImpl::queryTable(const std::string& tableName, const std::string& sql,
                                           std::vector<std::map<std::string, std::string>>& rows) {
  return handler_->queryTable(tableName, sql, rows);
}

SqliteResult SqliteHandlerImpl::getTableNum(const std::string& tableName) {
  return handler_->getTableNum(tableName);
}

SqliteResult SqliteHandlerImpl::updateTable(const std::string& tableName, const std::string& sql,
                                            const std::vector<std::string>& params) {
  return handler_->updateTable(tableName, sql, params);
}

SqliteResult SqliteHandlerImpl::queryTable(const std::string& tableName, const std::string& sql,
                                           const std::vector<std::string>& params,
                                           std::vector<std::map<std::string, std::string>>& rows) {
  return handler_->queryTable(tableName, sql, params, rows);
}

}  // namespace impl
}  // namespace sqlite
