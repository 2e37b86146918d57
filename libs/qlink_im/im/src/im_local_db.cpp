#include "im/src/im_local_db.h"

#include <atomic>
#include <cstdlib>
#include <sstream>

#include "qlink_base/nub_md5.h"
#include "qlink_base/nub_string.h"
#include "im/src/im_call.h"
#include "im/src/im_serial_rows.h"

namespace ms {
namespace im {

const std::string g_dbSuffixName = "_imsdk.db";
const std::string g_c2cTableName = "t_c2c_msg";
const std::string g_c2gTableName = "t_c2g_msg";
const std::string g_notifyTableName = "t_notify_msg";
const std::string g_convTableName = "t_local_conv";
const std::string g_metaTableName = "t_im_meta";
const std::string g_singleListTableName = "t_single_list";
const std::string g_defaultKeySuffix = "qLk";

const std::string g_metaTableSql =
    "CREATE TABLE if not exists <TABLE_NAME> (\n"
    "c_id           INTEGER PRIMARY KEY NOT NULL,\n"
    "c_appid        TEXT NOT NULL,\n"
    "c_uid          TEXT NOT NULL,\n"
    "c_tseq_ack     sqlite_uint64 default 0,\n"
    "c_ctime        timestamp not null default (datetime('now','localtime')),\n"
    "c_utime        sqlite_uint64 not null,\n"
    "c_extend       TEXT NULL);\n"
    "CREATE UNIQUE INDEX index_owner ON <TABLE_NAME> (c_appid, c_uid);\n";

const std::string g_notifyTableSql =
    "CREATE TABLE if not exists <TABLE_NAME> (\n"
    "c_id           INTEGER PRIMARY KEY NOT NULL,\n"
    "c_tseq         sqlite_uint64 default 0,\n"
    "c_notify_id    sqlite_uint64 default 0,\n"
    "c_notify_data  TEXT NOT NULL,\n"
    "c_ctime        timestamp not null default (datetime('now','localtime')));\n"
    "CREATE UNIQUE INDEX index_seqId ON <TABLE_NAME> (c_tseq);\n";

const std::string g_convTableSql =
    "CREATE TABLE if not exists <TABLE_NAME> (\n"
    "c_id           INTEGER PRIMARY KEY NOT NULL,\n"
    "c_target_type  INT NOT NULL,\n"
    "c_target_id    TEXT NOT NULL,\n"
    "c_read_seq     sqlite_uint64 default 0,\n"
    "c_sync_seq     sqlite_uint64 default 0,\n"
    "c_last_seq     sqlite_uint64 default 0,\n"
    "c_last_time    sqlite_uint64 default 0,\n"
    "c_top          INT default 0,\n"
    "c_not_disturb  INT default 0,\n"
    "c_status       INT default 0,\n"
    "c_sort_time    sqlite_uint64 default 0,\n"
    "c_custom       TEXT,\n"
    "c_extra        TEXT,\n"
    "c_unread       INT,\n"
    "c_draft        TEXT);\n"
    "CREATE UNIQUE INDEX index_uid_appid ON <TABLE_NAME> (c_target_id, c_target_type);\n"
    "CREATE INDEX index_timestamp_conv ON <TABLE_NAME> (c_last_time);\n";

const std::string g_c2cTableSql =
    "CREATE TABLE if not exists <TABLE_NAME> (\n"
    "c_id           INTEGER PRIMARY KEY NOT NULL,\n"
    "c_from_app     TEXT NOT NULL,\n"
    "c_from_uid     TEXT NOT NULL,\n"
    "c_from_name    TEXT NOT NULL,\n"
    "c_to_app       TEXT NOT NULL,\n"
    "c_to_uid       TEXT NOT NULL,\n"
    "c_target_type  INT NOT NULL,\n"
    "c_msg_type     INT NOT NULL,\n"
    "c_msg_body     TEXT,\n"
    "c_msg_id       sqlite_uint64 NOT NULL,\n"
    "c_seq_id       sqlite_uint64 NOT NULL,\n"
    "c_need_receipt INT NOT NULL default 0,\n"
    "c_unread_count INT NOT NULL default 1,\n"
    "c_unread_mtime INTEGER NOT NULL default 0,\n"
    "c_timestamp    INTEGER NOT NULL,\n"
    "c_ctime        timestamp not null default (datetime('now','localtime')));\n"
    "CREATE UNIQUE INDEX index_msgId ON <TABLE_NAME> (c_msg_id);\n"
    "CREATE INDEX index_timestamp ON <TABLE_NAME> (c_timestamp);\n";

const std::string g_c2gTableSql =
    "CREATE TABLE if not exists <TABLE_NAME> (\n"
    "c_id           INTEGER PRIMARY KEY NOT NULL,\n"
    "c_from_app     TEXT NOT NULL,\n"
    "c_from_uid     TEXT NOT NULL,\n"
    "c_from_name    TEXT,\n"
    "c_gid          INTEGER NOT NULL,\n"
    "c_target_type  INT NOT NULL,\n"
    "c_msg_type     INT NOT NULL,\n"
    "c_msg_body     TEXT,\n"
    "c_msg_id       sqlite_uint64 NOT NULL,\n"
    "c_seq_id       sqlite_uint64 NOT NULL,\n"
    "c_need_receipt INT NOT NULL default 0,\n"
    "c_unread_count INT NOT NULL default 0,\n"
    "c_unread_mtime INTEGER NOT NULL default 0,\n"
    "c_timestamp    INTEGER NOT NULL,\n"
    "c_ctime        timestamp not null default (datetime('now','localtime')));\n"
    "CREATE UNIQUE INDEX index_msgId_group ON <TABLE_NAME> (c_msg_id);\n"
    "CREATE INDEX index_gid ON <TABLE_NAME> (c_gid);\n"
    "CREATE INDEX index_timestamp_group ON <TABLE_NAME> (c_timestamp);\n";

namespace {

const std::string kConvColumns =
    "SELECT c_target_type, c_target_id, c_read_seq, c_sync_seq, c_last_seq, c_last_time, c_top, c_not_disturb, "
    "c_sort_time, c_custom, c_extra, c_unread, c_draft from ";

uint64_t ToU64(const std::map<std::string, std::string>& row, const std::string& name) {
  auto it = row.find(name);
  if (it == row.end()) return 0;
  return std::strtoull(it->second.c_str(), nullptr, 10);
}

void CopyResult(const sqlite::SqliteResult& r, ms::BaseResponse& resp) {
  resp.code = r.code;
  resp.msg = r.message;
}

// " WHERE c_target_type = <type> AND c_target_id = ?<n>;"
std::string TargetCond(int type, int n) {
  std::ostringstream os;
  os << " WHERE c_target_type = " << type << " AND c_target_id = ?" << n << ";";
  return os.str();
}

std::string ShortTargetCond(int type, int n) {
  std::ostringstream os;
  os << " WHERE c_target_type = " << type << " AND c_target_id=?" << n << ";";
  return os.str();
}

bool KnownType(int type) { return type == 1 || type == 2; }

int RefuseType(ms::BaseResponse& resp) {
  resp.code = -20;
  resp.msg = NOT_OPEN_S_OR_G_FEATURE_MSG;
  return -20;
}

Conversation Blank(int type, const std::string& id) {
  Conversation c;
  c.target_type = static_cast<TargetType>(type);
  c.target_id = id;
  return c;
}

int ReadConvRows(const std::string& sql, const DbParams& params, ConvListResponse& resp) {
  DbRows rows;
  int code = LocalStore::instance().queryFromDB(g_convTableName, sql, rows, resp, params);
  if (code == 0)
    for (auto& row : rows) resp.conv_list.push_back(IMConvUnmarshal(row));
  return code;
}

}  // namespace

LocalStore& LocalStore::instance() {
  static LocalStore store;
  return store;
}

LocalStore::LocalStore() : suffix_(g_defaultKeySuffix) {}

void LocalStore::setKeySuffix(const std::string& suffix) {
  nub::ScopLock<nub::Mutex> guard(lock_);
  suffix_ = suffix;
}

std::string LocalStore::keySuffix() {
  nub::ScopLock<nub::Mutex> guard(lock_);
  return suffix_;
}

std::string LocalStore::testGetPasswd(const std::string& uid) {
  nub::MD5 md5(uid + keySuffix());
  return md5.toString();
}

ms::BaseResponse LocalStore::init(const std::string& appid, const std::string& uid, const std::string& dbPath) {
  std::string key = testGetPasswd(uid);
  nub::ScopLock<nub::Mutex> guard(lock_);
  path_ = dbPath;
  nub::trim(path_, " ");
  int32_t uidc = 0;
  int32_t appidc = 0;
  for (char c : uid) uidc += static_cast<int8_t>(c);
  for (char c : appid) appidc += static_cast<int8_t>(c);
  int32_t n = uidc + appidc;
  path_ = path_ + uid + "_" + std::to_string(n) + g_dbSuffixName;
  key_ = key;
  IM_LOG_DEBUG << "init sqlite db. uidc:" << uidc << " appidc:" << appidc << " dbpath:" << path_;
  sqlite::impl::SqliteHandlerImpl fresh(path_, key_);
  handler_ = fresh;
  open_ = true;

  ms::BaseResponse resp;
  createTableLocked(g_metaTableSql, g_metaTableName, resp);
  if (resp.code != 0) return resp;
  createTableLocked(g_notifyTableSql, g_notifyTableName, resp);
  createTableLocked(g_convTableSql, g_convTableName, resp);
  createTableLocked(g_c2cTableSql, g_c2cTableName, resp);
  createTableLocked(g_c2gTableSql, g_c2gTableName, resp);
  return resp;
}

void LocalStore::close() {
  nub::ScopLock<nub::Mutex> guard(lock_);
  sqlite::impl::SqliteHandlerImpl none;
  handler_ = none;
  path_.clear();
  key_.clear();
  open_ = false;
  IM_LOG_INFO << "close local store.";
}

bool LocalStore::isOpen() {
  nub::ScopLock<nub::Mutex> guard(lock_);
  return open_;
}

bool LocalStore::faultedLocked(const std::string& tableName, const std::string& sql, sqlite::SqliteResult& r) {
  const int failed = fault_ ? fault_(tableName, sql) : 0;
  if (failed == 0) return false;
  r.code = failed;
  r.message = "fault";
  return true;
}

void LocalStore::createTable(std::string sqlTemplate, std::string tableName, ms::BaseResponse& resp) {
  nub::ScopLock<nub::Mutex> guard(lock_);
  createTableLocked(sqlTemplate, tableName, resp);
}

void LocalStore::createTableLocked(const std::string& sqlTemplate, const std::string& tableName,
                                   ms::BaseResponse& resp) {
  std::string sql = sqlTemplate;
  nub::replace(sql, "<TABLE_NAME>", tableName);
  IM_LOG_DEBUG << "[exec sql]: \n" << sql;
  sqlite::SqliteResult r = handler_.createTable(tableName, sql);
  if (r.code != 0)
    IM_LOG_ERROR << "create table failed. code: " << r.code << "  message:" << r.message;
  else
    IM_LOG_INFO << "create table success. msg:" << r.message;
  CopyResult(r, resp);
}

int LocalStore::executeSql(const std::string& tableName, const std::string& sql, int& affected, ms::BaseResponse& resp,
                           const DbParams& params) {
  IM_LOG_DEBUG << "[exec sql]: \n" << sql;
  nub::ScopLock<nub::Mutex> guard(lock_);
  sqlite::SqliteResult r;
  if (!faultedLocked(tableName, sql, r))
    r = params.empty() ? handler_.updateTable(tableName, sql) : handler_.updateTable(tableName, sql, params);
  affected = r.changes;
  CopyResult(r, resp);
  IM_LOG_INFO << "rsp. code:" << r.code << " affect row:" << affected << " msg:" << r.message;
  return r.code;
}

int LocalStore::executeSql(const std::string& tableName, const std::string& sql, ms::BaseResponse& resp,
                           const DbParams& params) {
  int affected = 0;
  return executeSql(tableName, sql, affected, resp, params);
}

int LocalStore::queryFromDB(const std::string& tableName, const std::string& sql, DbRows& rows, ms::BaseResponse& resp,
                            const DbParams& params) {
  IM_LOG_DEBUG << "[exec sql]: \n" << sql;
  nub::ScopLock<nub::Mutex> guard(lock_);
  sqlite::SqliteResult r;
  if (!faultedLocked(tableName, sql, r))
    r = params.empty() ? handler_.queryTable(tableName, sql, rows) : handler_.queryTable(tableName, sql, params, rows);
  CopyResult(r, resp);
  return r.code;
}

uint64_t LocalStore::getMaxSortTime() {
  ms::BaseResponse resp;
  DbRows rows;
  int code =
      queryFromDB(g_convTableName,
                  "SELECT `c_sort_time` from " + g_convTableName + " order by c_sort_time desc limit 1", rows, resp);
  if (code != 0 || rows.size() != 1) return 1;
  uint64_t result = ToU64(rows[0], "c_sort_time") + 1;
  IM_LOG_INFO << "getMaxSortTime c_sort_time:" << result;
  return result;
}

ConvListResponse::~ConvListResponse() = default;
ConvResponse::~ConvResponse() = default;

std::vector<std::string> LocalStoreFunc::getOldSingleList() {
  ms::BaseResponse resp;
  DbRows rows;
  std::vector<std::string> out;
  if (LocalStore::instance().queryFromDB(g_singleListTableName, "SELECT `c_uid` from " + g_singleListTableName, rows,
                                         resp) != 0)
    return out;
  for (auto& row : rows) {
    auto it = row.find("c_uid");
    out.push_back(it == row.end() ? std::string() : it->second);
  }
  return out;
}

void LocalStoreFunc::delOldSingleList() {
  ms::BaseResponse resp;
  int affected = 0;
  int code = LocalStore::instance().executeSql(g_singleListTableName, "drop table " + g_singleListTableName + ";",
                                               affected, resp);
  IM_LOG_INFO << "code:" << code << " msg:" << resp.msg << " affact rows:" << affected;
}

int LocalStoreFunc::getConvList(ConvListResponse& resp) {
  // Exchanged once, so two first calls cannot both migrate.
  static std::atomic<bool> alreadyGetOldTable{false};
  if (!alreadyGetOldTable.exchange(true)) {
    std::vector<std::string> uids = getOldSingleList();
    for (const auto& uid : uids) {
      ms::BaseResponse r;
      int code = createConv(Blank(1, uid), r);
      if (code != 0) IM_LOG_ERROR << "singleTable create false. uid:" << uid << " code:" << code << " msg:" << r.msg;
    }
    if (!uids.empty()) delOldSingleList();
  }
  return getConvList(0, 500, resp);
}

int LocalStoreFunc::getConvList(uint64_t sortBound, int count, ConvListResponse& resp) {
  std::ostringstream os;
  os << kConvColumns << g_convTableName << " WHERE c_status = 0 AND c_sort_time<"
     << (sortBound == 0 ? UINT64_MAX : sortBound) << " ORDER BY c_sort_time desc limit " << count << ";";
  return ReadConvRows(os.str(), DbParams(), resp);
}

int LocalStoreFunc::getConvListBySync(uint64_t lastTime, ConvListResponse& resp) {
  std::ostringstream os;
  os << kConvColumns << g_convTableName << " WHERE c_last_time > " << lastTime << " AND c_sync_seq < c_last_seq"
     << " AND c_target_type = " << 2 << ";";
  return ReadConvRows(os.str(), DbParams(), resp);
}

int LocalStoreFunc::getConvSyncTime(uint64_t& time) {
  time = 0;
  ms::BaseResponse resp;
  DbRows rows;
  int code = LocalStore::instance().queryFromDB(
      g_convTableName, "SELECT `c_last_time` from " + g_convTableName + " ORDER BY `c_last_time` DESC limit 1;", rows,
      resp);
  if (code == 0 && !rows.empty()) time = ToU64(rows[0], "c_last_time");
  return code;
}

int LocalStoreFunc::createConv(const Conversation& conv, ms::BaseResponse& resp) {
  int type = static_cast<int>(conv.target_type);
  if (!KnownType(type)) return RefuseType(resp);
  uint64_t sort = conv.sort_time != 0 ? conv.sort_time : LocalStore::instance().getMaxSortTime();
  std::ostringstream os;
  os << "INSERT INTO " << g_convTableName
     << "(c_target_type, c_target_id, c_read_seq, c_sync_seq, c_last_seq, c_last_time, c_top, c_not_disturb, "
        "c_sort_time, c_draft) values("
     << type << ", ?1," << conv.read_seq << ", " << conv.sync_seq << ", " << conv.last_seq << ", " << conv.last_time
     << ", " << conv.top << ", " << conv.not_disturb << ", " << sort << ", ?2);";
  return LocalStore::instance().executeSql(g_convTableName, os.str(), resp, DbParams{conv.target_id, conv.draft});
}

int LocalStoreFunc::createConv(int type, const std::string& id, ms::BaseResponse& resp) {
  if (!KnownType(type)) return RefuseType(resp);
  std::ostringstream os;
  os << "UPDATE " << g_convTableName << " SET c_status = 0 "
     << ", c_sort_time = " << LocalStore::instance().getMaxSortTime() << ShortTargetCond(type, 1);
  int affected = 0;
  int code = LocalStore::instance().executeSql(g_convTableName, os.str(), affected, resp, DbParams{id});
  if (code == 0 && affected == 0) createConv(Blank(type, id), resp);
  return resp.code;
}

int LocalStoreFunc::getConv(int type, const std::string& id, ConvResponse& resp) {
  DbRows rows;
  int code = LocalStore::instance().queryFromDB(g_convTableName, kConvColumns + g_convTableName + TargetCond(type, 1),
                                                rows, resp, DbParams{id});
  if (code == 0)
    for (auto& row : rows) resp.conv = IMConvUnmarshal(row);
  return code;
}

namespace {

// The update, then the insert of conv when no row changed.
int UpdateOrInsert(const std::string& sql, const std::string& id, const Conversation& conv, ms::BaseResponse& resp,
                   const DbParams& extra = DbParams()) {
  DbParams params{id};
  params.insert(params.end(), extra.begin(), extra.end());
  int affected = 0;
  int code = LocalStore::instance().executeSql(g_convTableName, sql, affected, resp, params);
  if (code == 0 && affected == 0) LocalStoreFunc::createConv(conv, resp);
  return resp.code;
}

}  // namespace

int LocalStoreFunc::updateConv(const Conversation& conv, ms::BaseResponse& resp) {
  int type = static_cast<int>(conv.target_type);
  if (!KnownType(type)) return RefuseType(resp);
  std::ostringstream os;
  os << "UPDATE " << g_convTableName << " SET "
     << "  c_sort_time = " << LocalStore::instance().getMaxSortTime() << ", c_read_seq=" << conv.read_seq
     << ", c_last_seq=" << conv.last_seq << ", c_last_time=" << conv.last_time << ", c_top=" << conv.top
     << ", c_not_disturb=" << conv.not_disturb << TargetCond(type, 1);
  return UpdateOrInsert(os.str(), conv.target_id, conv, resp);
}

int LocalStoreFunc::delConv(int type, const std::string& id, ms::BaseResponse& resp) {
  std::ostringstream os;
  os << "UPDATE " << g_convTableName << " SET c_status = 1" << ShortTargetCond(type, 1);
  return LocalStore::instance().executeSql(g_convTableName, os.str(), resp, DbParams{id});
}

int LocalStoreFunc::updateConvReadSeq(int type, const std::string& id, const uint64_t& readSeq,
                                      ms::BaseResponse& resp) {
  std::ostringstream os;
  os << "UPDATE " << g_convTableName << " SET c_read_seq=" << readSeq << TargetCond(type, 1);
  Conversation c = Blank(type, id);
  c.read_seq = readSeq;
  return UpdateOrInsert(os.str(), id, c, resp);
}

int LocalStoreFunc::updateConvTop(int type, const std::string& id, int top, ms::BaseResponse& resp) {
  std::ostringstream os;
  os << "UPDATE " << g_convTableName << " SET c_top=" << top << ", c_status = 0 "
     << ", c_sort_time=" << LocalStore::instance().getMaxSortTime() << TargetCond(type, 1);
  Conversation c = Blank(type, id);
  c.top = top;
  return UpdateOrInsert(os.str(), id, c, resp);
}

int LocalStoreFunc::updateConvNotDisturb(int type, const std::string& id, int notDisturb, ms::BaseResponse& resp) {
  std::ostringstream os;
  os << "UPDATE " << g_convTableName << " SET c_not_disturb=" << notDisturb << ", c_status = 0 "
     << ", c_sort_time=" << LocalStore::instance().getMaxSortTime() << TargetCond(type, 1);
  Conversation c = Blank(type, id);
  c.not_disturb = notDisturb;
  return UpdateOrInsert(os.str(), id, c, resp);
}

int LocalStoreFunc::updateConvDraft(int type, std::string id, const std::string& draft, ms::BaseResponse& resp) {
  std::ostringstream os;
  os << "UPDATE " << g_convTableName << " SET "
     << "c_draft=?2, c_sort_time=" << LocalStore::instance().getMaxSortTime() << TargetCond(type, 1);
  Conversation c = Blank(type, id);
  c.draft = draft;
  return UpdateOrInsert(os.str(), id, c, resp, DbParams{draft});
}

namespace {

int ReadOneSeq(const std::string& sql, const std::string& id, const std::string& column, uint64_t& seq) {
  ms::BaseResponse resp;
  DbRows rows;
  int code = LocalStore::instance().queryFromDB(g_convTableName, sql, rows, resp, DbParams{id});
  if (code == 0 && rows.size() == 1)
    seq = ToU64(rows[0], column);
  else
    IM_LOG_ERROR << "err. code" << code << " msg:" << resp.msg;
  return code;
}

}  // namespace

int LocalStoreFunc::getSyncSeq(int type, const std::string& id, uint64_t& seq) {
  return ReadOneSeq("SELECT `c_sync_seq` from " + g_convTableName + TargetCond(type, 1), id, "c_sync_seq", seq);
}

int LocalStoreFunc::getLastSeq(int type, const std::string& id, uint64_t& seq) {
  std::ostringstream os;
  os << "SELECT `c_last_seq` from " << g_convTableName << " WHERE (c_target_type = " << type
     << " AND c_target_id = ?1);";
  return ReadOneSeq(os.str(), id, "c_last_seq", seq);
}

int LocalStoreFunc::updateSyncSeqAndSortTime(int type, const std::string& id, uint64_t seq, uint64_t sortTime) {
  ms::BaseResponse resp;
  if (!KnownType(type)) return RefuseType(resp);
  std::ostringstream os;
  os << "UPDATE " << g_convTableName << " SET c_status = 0"
     << ", c_sort_time = " << (sortTime != 0 ? sortTime : LocalStore::instance().getMaxSortTime());
  if (type == 2) os << " ,c_sync_seq=" << seq;
  os << " WHERE (c_target_type = " << type << " AND c_target_id = ?1 AND c_sync_seq <" << seq << ")";
  Conversation c = Blank(type, id);
  c.sync_seq = seq;
  c.sort_time = sortTime;
  int code = UpdateOrInsert(os.str(), id, c, resp);
  if (code != 0) IM_LOG_ERROR << "err. code" << code << " msg:" << resp.msg;
  return code;
}

int LocalStoreFunc::getSingleTSeqAck(const std::string& appid, const std::string& uid, uint64_t& seq) {
  seq = 0;
  ms::BaseResponse resp;
  DbRows rows;
  int code = LocalStore::instance().queryFromDB(
      g_metaTableName, "SELECT `c_tseq_ack` FROM " + g_metaTableName + " WHERE c_appid = ?1 and c_uid = ?2;", rows,
      resp, DbParams{appid, uid});
  if (code != 0 || rows.size() != 1) return 1;
  seq = ToU64(rows[0], "c_tseq_ack");
  return 0;
}

int LocalStoreFunc::readSingleTSeqAck(const std::string& appid, const std::string& uid, uint64_t& seq) {
  seq = 0;
  ms::BaseResponse resp;
  DbRows rows;
  const int code = LocalStore::instance().queryFromDB(
      g_metaTableName, "SELECT `c_tseq_ack` FROM " + g_metaTableName + " WHERE c_appid = ?1 and c_uid = ?2;", rows,
      resp, DbParams{appid, uid});
  if (code != 0) {
    IM_LOG_ERROR << "read single ack failed. code:" << code << " message:" << resp.msg;
    return code;
  }
  if (!rows.empty()) seq = ToU64(rows[0], "c_tseq_ack");
  return 0;
}

int LocalStoreFunc::updateSingleTSeqAck(const std::string& appid, const std::string& uid, uint64_t seq, uint64_t utime,
                                        ms::BaseResponse& resp) {
  std::ostringstream os;
  os << "UPDATE " << g_metaTableName << " SET c_tseq_ack=" << seq << ", c_utime= " << utime
     << " WHERE c_appid = ?1 AND c_uid=?2 AND c_tseq_ack <" << seq << ";";
  int affected = 0;
  int code = LocalStore::instance().executeSql(g_metaTableName, os.str(), affected, resp, DbParams{appid, uid});
  if (code == 0 && affected == 0) code = insertSingleTSeqAck(appid, uid, seq, utime, resp);
  IM_LOG_DEBUG << "code:" << code << " message:" << resp.msg;
  return code;
}

int LocalStoreFunc::insertSingleTSeqAck(std::string appid, std::string uid, uint64_t seq, uint64_t utime,
                                        ms::BaseResponse& resp) {
  std::ostringstream os;
  os << "INSERT INTO  " << g_metaTableName << "(c_appid, c_uid, c_tseq_ack, c_utime)"
     << "VALUES("
     << "?1,"
     << "?2," << seq << "," << utime << ");";
  int code = LocalStore::instance().executeSql(g_metaTableName, os.str(), resp, DbParams{appid, uid});
  if (code != 0) IM_LOG_ERROR << "InsertToDB failed!! code:" << code << " message:" << resp.msg;
  return code;
}

int LocalStoreFunc::getNotifyLastTSeq(uint64_t& seq) {
  seq = 0;
  ms::BaseResponse resp;
  DbRows rows;
  int code = LocalStore::instance().queryFromDB(g_notifyTableName, "SELECT max(c_tseq) FROM " + g_notifyTableName + ";",
                                                rows, resp);
  if (code != 0 || rows.size() != 1) return 1;
  IM_LOG_DEBUG << "keyValueList size:" << 1;
  seq = ToU64(rows[0], "max(c_tseq)");
  return 0;
}

// ---- message rows

PullLocalNotifyResponse::~PullLocalNotifyResponse() = default;

namespace {

const std::string kC2CColumns =
    "SELECT `c_from_app`, `c_from_uid`, `c_from_name`, `c_to_app`, `c_to_uid`, `c_target_type`,"
    " `c_msg_type`, `c_msg_body`, `c_msg_id`, `c_seq_id`, `c_need_receipt`, `c_unread_count`, `c_unread_mtime`, "
    "`c_timestamp` from ";
const std::string kC2GColumns =
    "SELECT `c_from_app`, `c_from_uid`, `c_from_name`, `c_gid`, `c_target_type`,`c_msg_type`, `c_msg_body`, "
    "`c_msg_id`, `c_seq_id`, `c_need_receipt`,`c_unread_count`, `c_unread_mtime`, `c_timestamp` from ";
// Both directions of a conversation between ?1 (own) and ?2 (peer).
const std::string kPairCond =
    "((c_from_uid = ?1 and c_to_uid=?2) or (c_from_uid = ?2 and c_to_uid = ?1))";

std::string Body(const IMMessage& msg) { return ContentMarshal(msg.msg_body).toStyledString(); }

// The numbers that close both message inserts.
std::string Tail(const IMMessage& msg) {
  std::ostringstream os;
  os << msg.msg_id << "," << msg.seq_id << "," << msg.need_receipt << "," << msg.unread_count << ","
     << msg.unread_mtime << "," << msg.time << ") ";
  return os.str();
}

int InsertMessage(const std::string& table, const std::string& sql, const DbParams& params, ms::BaseResponse& resp) {
  int code = LocalStore::instance().executeSql(table, sql, resp, params);
  if (code != 0) IM_LOG_ERROR << "InsertToDB failed!! code:" << code << " message:" << resp.msg;
  return code;
}

// " and c_msg_type =<type>" unless 0, then the bound and the order.
std::string PageTail(uint64_t seq, int count, int msgType) {
  std::ostringstream os;
  if (msgType != 0) os << " and c_msg_type =" << msgType;
  os << " and c_seq_id <" << (seq == 0 ? UINT64_MAX : seq) << " ORDER BY `c_seq_id` DESC  limit " << count;
  return os.str();
}

typedef int (*RowDecoder)(std::map<std::string, std::string>&, IMMessage&);

int ReadMessages(const std::string& table, const std::string& sql, const DbParams& params, RowDecoder decode,
                 PullHisMessageResponse& resp) {
  DbRows rows;
  int code = LocalStore::instance().queryFromDB(table, sql, rows, resp, params);
  if (code != 0) return code;
  for (auto& row : rows) {
    IMMessage msg;
    resp.code = decode(row, msg);
    resp.msgs.push_back(msg);
  }
  return resp.code;
}

// The first row's column as a number; -1 on failure or without rows.
int CountOf(const std::string& table, const std::string& sql, const DbParams& params, const std::string& column) {
  ms::BaseResponse resp;
  DbRows rows;
  int code = LocalStore::instance().queryFromDB(table, sql, rows, resp, params);
  if (code != 0) {
    IM_LOG_ERROR << "QueryFromDB failed!! code:" << code << " message:" << resp.msg;
    return -1;
  }
  if (rows.empty()) return -1;
  return static_cast<int>(ToU64(rows[0], column));
}

bool Repeated(const std::string& table, const std::string& sql) {
  ms::BaseResponse resp;
  DbRows rows;
  if (LocalStore::instance().queryFromDB(table, sql, rows, resp) != 0 || rows.empty()) return false;
  return ToU64(rows[0], "msgCount") != 0;
}

int Exec(const std::string& table, const std::string& sql, ms::BaseResponse& resp,
         const DbParams& params = DbParams()) {
  return LocalStore::instance().executeSql(table, sql, resp, params);
}

int ExecLogged(const std::string& table, const std::string& sql, ms::BaseResponse& resp,
               const DbParams& params = DbParams()) {
  int code = Exec(table, sql, resp, params);
  if (code != 0) IM_LOG_ERROR << "ExecuteSql failed!! code:" << code << " message:" << resp.msg;
  return code;
}

}  // namespace

int LocalStoreFunc::insertToC2CTable(const IMMessage& msg, ms::BaseResponse& resp) {
  std::ostringstream os;
  os << "INSERT INTO " << g_c2cTableName
     << "(c_from_app, c_from_uid, c_from_name, c_to_app, c_to_uid, c_target_type, c_msg_type, c_msg_body, c_msg_id, "
        "c_seq_id, c_need_receipt,c_unread_count,c_unread_mtime, c_timestamp) values"
     << "(?1,?2,?3,?1,?4," << static_cast<int>(msg.target_type) << "," << msg.msg_type << ",?5," << Tail(msg);
  return InsertMessage(g_c2cTableName, os.str(),
                       DbParams{msg.target_appid, msg.from_id, msg.from_name, msg.target_id, Body(msg)}, resp);
}

int LocalStoreFunc::insertToC2GTable(const IMMessage& msg, ms::BaseResponse& resp) {
  std::ostringstream os;
  os << "INSERT INTO " << g_c2gTableName
     << "(c_from_app, c_from_uid, c_from_name, c_gid, c_target_type, c_msg_type, c_msg_body, c_msg_id, c_seq_id, "
        "c_need_receipt,c_unread_count,c_unread_mtime, c_timestamp) values"
     << "(?1,?2,?3," << nub::atoll(msg.target_id.c_str()) << "," << static_cast<int>(msg.target_type) << ","
     << msg.msg_type << ",?4," << Tail(msg);
  return InsertMessage(g_c2gTableName, os.str(), DbParams{msg.target_appid, msg.from_id, msg.from_name, Body(msg)},
                       resp);
}

int LocalStoreFunc::querySingleMessage(uint64_t msgId, IMMessage& msg, ms::BaseResponse& resp) {
  std::ostringstream os;
  os << kC2CColumns << g_c2cTableName << " where  c_msg_id = " << msgId << ";";
  DbRows rows;
  int code = LocalStore::instance().queryFromDB(g_c2cTableName, os.str(), rows, resp);
  if (code != 0) {
    IM_LOG_WARN << "rsp->code:" << code << " rsp->message:" << resp.msg;
    return code;
  }
  IM_LOG_DEBUG << "query msg_seq:" << msgId << " size:" << static_cast<uint64_t>(rows.size());
  for (auto& row : rows) resp.code = IMMessageBodySingleUnmarshal(row, msg);
  return resp.code;
}

int LocalStoreFunc::updateSingleMessage(uint64_t msgId, IMMessage& msg, ms::BaseResponse& resp) {
  std::ostringstream os;
  os << "UPDATE " << g_c2cTableName << " SET  c_msg_body = ?1 WHERE c_msg_id = " << msgId << ";";
  return ExecLogged(g_c2cTableName, os.str(), resp, DbParams{Body(msg)});
}

int LocalStoreFunc::getSingleMessage(const std::string& appid, const std::string& uid, const std::string& peer,
                                     uint64_t seq, int count, int msgType, PullHisMessageResponse& resp) {
  IM_LOG_DEBUG << "g_im_uid:" << uid << " toUid:" << peer << " appid:" << appid << " seqId:" << seq
               << " size:" << count << " msgType:" << msgType;
  const std::string sql = kC2CColumns + g_c2cTableName + " where " + kPairCond + PageTail(seq, count, msgType);
  return ReadMessages(g_c2cTableName, sql, DbParams{uid, peer}, IMMessageBodySingleUnmarshal, resp);
}

int LocalStoreFunc::getGroupMessage(uint64_t groupId, uint64_t seq, int count, int msgType,
                                    PullHisMessageResponse& resp) {
  IM_LOG_DEBUG << " gid:" << groupId << " seqId:" << seq << " size:" << count;
  std::ostringstream os;
  os << kC2GColumns << g_c2gTableName << " where  c_gid = " << groupId << PageTail(seq, count, msgType);
  return ReadMessages(g_c2gTableName, os.str(), DbParams(), IMMessageBodyGroupUnmarshal, resp);
}

int LocalStoreFunc::setSingleReadedMsg(const std::vector<uint64_t>& msgIds, uint64_t time) {
  std::ostringstream os;
  os << "UPDATE " << g_c2cTableName << " SET c_unread_count = 0 ";
  if (time != 0) os << ", c_unread_mtime = " << time;
  os << "  WHERE ";
  for (uint64_t id : msgIds) os << " c_msg_id=" << id << " or";
  os << " c_msg_id=0;";
  ms::BaseResponse resp;
  return ExecLogged(g_c2cTableName, os.str(), resp);
}

int LocalStoreFunc::markSingleAllMessagesAsRead(const std::string& appid, const std::string& peer,
                                                ms::BaseResponse& resp) {
  return ExecLogged(g_c2cTableName,
                    "UPDATE " + g_c2cTableName + " SET  c_unread_count = 0 WHERE c_from_uid = ?1 and c_from_app = ?2 ;",
                    resp, DbParams{peer, appid});
}

int LocalStoreFunc::getSingleReceipt(uint64_t msgId) {
  std::ostringstream os;
  os << "SELECT `c_unread_count` from " << g_c2cTableName << " where c_msg_id = " << msgId << " ;";
  ms::BaseResponse resp;
  DbRows rows;
  int code = LocalStore::instance().queryFromDB(g_c2cTableName, os.str(), rows, resp);
  if (code != 0) {
    IM_LOG_ERROR << "GetSingleneedReceipt failed!! code:" << code << " message:" << resp.msg;
    return -1;
  }
  if (rows.empty()) return -1;
  return static_cast<int>(ToU64(rows[0], "c_unread_count"));
}

int LocalStoreFunc::getSingleUnreadCount(const std::string& appid, const std::string& peer) {
  return CountOf(g_c2cTableName,
                 "SELECT count(*) as 'unreadCount' from " + g_c2cTableName +
                     " where c_from_uid = ?1 and c_from_app = ?2 and c_unread_count = 1;",
                 DbParams{peer, appid}, "unreadCount");
}

int LocalStoreFunc::getAllSingleUnreadCount(const std::string& uid) {
  return CountOf(g_c2cTableName,
                 "SELECT count(*) as 'unreadCount' from " + g_c2cTableName + " where c_to_uid = ?1 and c_unread_count = 1;",
                 DbParams{uid}, "unreadCount");
}

int LocalStoreFunc::getSingleMessageNum(const std::string& appid, const std::string& uid, const std::string& peer) {
  IM_LOG_DEBUG << "g_im_uid:" << uid << " toUid:" << peer << " appid:" << appid;
  return CountOf(g_c2cTableName, "SELECT count(*) as 'msgNum' from " + g_c2cTableName + " where  " + kPairCond,
                 DbParams{uid, peer}, "msgNum");
}

bool LocalStoreFunc::checkIsSelfSingleMessage(uint64_t msgId, const std::string& uid) {
  std::ostringstream os;
  os << "SELECT `c_from_uid` from " << g_c2cTableName << " where c_msg_id = " << msgId << ";";
  ms::BaseResponse resp;
  DbRows rows;
  int code = LocalStore::instance().queryFromDB(g_c2cTableName, os.str(), rows, resp);
  if (code != 0) {
    IM_LOG_ERROR << "QueryFromDB failed!! code:" << code << " message:" << resp.msg;
    return false;
  }
  bool valid = false;
  for (auto& row : rows) {
    const std::string from = row["c_from_uid"];
    const bool same = from == uid;
    IM_LOG_DEBUG << "fromUid:" << from << " msgId:" << msgId << " valid:" << same;
    valid = valid || same;
  }
  return valid;
}

bool LocalStoreFunc::checkRepeatedSingleMsg(uint64_t msgId) {
  return Repeated(g_c2cTableName, " SELECT count(*) as 'msgCount' FROM " + g_c2cTableName +
                                      " WHERE c_msg_id=" + std::to_string(msgId) + ";");
}

bool LocalStoreFunc::checkRepeatedGroupMsg(uint64_t msgId) {
  return Repeated(g_c2gTableName, " SELECT count(*) as 'msgCount' FROM " + g_c2gTableName +
                                      " WHERE c_msg_id=" + std::to_string(msgId) + ";");
}

bool LocalStoreFunc::checkRepeatedNotifyMsg(uint64_t tseq) {
  return Repeated(g_notifyTableName, " SELECT count(*) as 'msgCount' FROM " + g_notifyTableName +
                                         " WHERE c_tseq=" + std::to_string(tseq) + ";");
}

int LocalStoreFunc::delSingleMessage(uint64_t msgId, ms::BaseResponse& resp) {
  return Exec(g_c2cTableName, "DELETE FROM " + g_c2cTableName + " where c_msg_id = " + std::to_string(msgId) + ";",
              resp);
}

int LocalStoreFunc::delSingleMessageByTime(int time, ms::BaseResponse& resp) {
  return Exec(g_c2cTableName, "DELETE FROM " + g_c2cTableName + " where c_timestamp < " + std::to_string(time) + ";",
              resp);
}

int LocalStoreFunc::delSingleMessageByUid(const std::string&, const std::string& uid, const std::string& peer,
                                          ms::BaseResponse& resp) {
  return Exec(g_c2cTableName, "DELETE FROM " + g_c2cTableName + " where  " + kPairCond, resp, DbParams{uid, peer});
}

int LocalStoreFunc::delAllSingleMessage(ms::BaseResponse& resp) {
  return Exec(g_c2cTableName, "DELETE FROM " + g_c2cTableName + ";", resp);
}

int LocalStoreFunc::delGroupMessage(uint64_t msgId, ms::BaseResponse& resp) {
  return Exec(g_c2gTableName, "DELETE FROM " + g_c2gTableName + " where c_msg_id = " + std::to_string(msgId) + ";",
              resp);
}

int LocalStoreFunc::delGroupMessageByTime(int time, ms::BaseResponse& resp) {
  return Exec(g_c2gTableName, "DELETE FROM " + g_c2gTableName + " where c_timestamp < " + std::to_string(time) + ";",
              resp);
}

int LocalStoreFunc::delAllGroupMessage(ms::BaseResponse& resp) {
  return Exec(g_c2gTableName, "DELETE FROM " + g_c2gTableName + ";", resp);
}

// ---- notification rows

int LocalStoreFunc::insertNotifyMessage(const IMNotify& notify, ms::BaseResponse& resp) {
  std::ostringstream os;
  os << "INSERT INTO " << g_notifyTableName << "(c_tseq, c_notify_id, c_notify_data) values"
     << "(" << notify.tseq << "," << notify.notify_id << ",?1"
     << ") ";
  int code = Exec(g_notifyTableName, os.str(), resp, DbParams{notify.notify_data});
  if (code != 0) IM_LOG_ERROR << "InsertToDB failed!! code:" << code << " message:" << resp.msg;
  return code;
}

int LocalStoreFunc::getNotifyMessageByTseq(uint64_t tseq, PullLocalNotifyResponse& resp) {
  std::ostringstream os;
  os << "select `c_tseq`, `c_notify_id`, `c_notify_data` from " << g_notifyTableName << " WHERE c_tseq > " << tseq
     << ";";
  DbRows rows;
  int code = LocalStore::instance().queryFromDB(g_notifyTableName, os.str(), rows, resp);
  if (code != 0) return code;
  for (auto& row : rows) {
    IMNotify notify;
    resp.code = IMMessageBodyNotifyUnmarshal(row, notify);
    resp.notifys.push_back(notify);
  }
  return resp.code;
}

int LocalStoreFunc::delNotifyMessageByTseq(uint64_t tseq, ms::BaseResponse& resp) {
  return Exec(g_notifyTableName, "DELETE FROM " + g_notifyTableName + " where c_tseq < " + std::to_string(tseq) + ";",
              resp);
}

}  // namespace im
}  // namespace ms
