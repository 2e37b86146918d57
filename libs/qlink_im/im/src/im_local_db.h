// The user's encrypted message store: one SQLCipher file per user and
// application, opened for every statement by the base library's helper.
// Text values go to the statements as bound parameters, never into the text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/app/src/api.h"
#include "base/deps/sqlite/impl_sqlite.h"
#include "base/deps/utils/nub_thread.h"
#include "im/src/im_serial.h"

namespace ms {
namespace im {

extern const std::string g_dbSuffixName;
extern const std::string g_c2cTableName;
extern const std::string g_c2gTableName;
extern const std::string g_notifyTableName;
extern const std::string g_convTableName;
extern const std::string g_metaTableName;
extern const std::string g_singleListTableName;

extern const std::string g_metaTableSql;
extern const std::string g_notifyTableSql;
extern const std::string g_convTableSql;
extern const std::string g_c2cTableSql;
extern const std::string g_c2gTableSql;

// The suffix mixed into the file key unless the host sets another.
extern const std::string g_defaultKeySuffix;

typedef std::vector<std::map<std::string, std::string>> DbRows;
typedef std::vector<std::string> DbParams;

class LocalStore {
 public:
  static LocalStore& instance();

  // Binds the store to the file of (appid, uid) under dbPath and creates the
  // tables that are missing.
  ms::BaseResponse init(const std::string& appid, const std::string& uid, const std::string& dbPath);
  void createTable(std::string sqlTemplate, std::string tableName, ms::BaseResponse& resp);
  // Text values of the statement are bound to ?1, ?2 ... from params.
  int executeSql(const std::string& tableName, const std::string& sql, int& affected, ms::BaseResponse& resp,
                 const DbParams& params = DbParams());
  int executeSql(const std::string& tableName, const std::string& sql, ms::BaseResponse& resp,
                 const DbParams& params = DbParams());
  int queryFromDB(const std::string& tableName, const std::string& sql, DbRows& rows, ms::BaseResponse& resp,
                  const DbParams& params = DbParams());
  std::string testGetPasswd(const std::string& uid);
  // The largest stored sort key plus 1; 1 for an empty table or on failure.
  uint64_t getMaxSortTime();

  // Three characters mixed into the file key; used by the next init.
  void setKeySuffix(const std::string& suffix);
  std::string keySuffix();

 private:
  LocalStore();
  void createTableLocked(const std::string& sqlTemplate, const std::string& tableName, ms::BaseResponse& resp);

  std::string key_;
  std::string path_;
  nub::Mutex lock_;
  sqlite::impl::SqliteHandlerImpl handler_;
  std::string suffix_;
};

class ConvListResponse : public ms::BaseResponse {
 public:
  ConvListResponse() = default;
  ConvListResponse(const ConvListResponse&) = default;
  ConvListResponse& operator=(const ConvListResponse&) = default;
  ~ConvListResponse() override;
  std::vector<Conversation> conv_list;
};

class ConvResponse : public ms::BaseResponse {
 public:
  ConvResponse() = default;
  ConvResponse(const ConvResponse&) = default;
  ConvResponse& operator=(const ConvResponse&) = default;
  ~ConvResponse() override;
  Conversation conv;
};

class LocalStoreFunc {
 public:
  static std::vector<std::string> getOldSingleList();
  static void delOldSingleList();
  static int getConvList(ConvListResponse& resp);
  static int getConvList(uint64_t sortBound, int count, ConvListResponse& resp);
  static int getConvListBySync(uint64_t lastTime, ConvListResponse& resp);
  static int getConvSyncTime(uint64_t& time);
  static int createConv(const Conversation& conv, ms::BaseResponse& resp);
  static int createConv(int type, const std::string& id, ms::BaseResponse& resp);
  static int getConv(int type, const std::string& id, ConvResponse& resp);
  static int updateConv(const Conversation& conv, ms::BaseResponse& resp);
  static int delConv(int type, const std::string& id, ms::BaseResponse& resp);
  static int updateConvReadSeq(int type, const std::string& id, const uint64_t& readSeq, ms::BaseResponse& resp);
  static int updateConvTop(int type, const std::string& id, int top, ms::BaseResponse& resp);
  static int updateConvNotDisturb(int type, const std::string& id, int notDisturb, ms::BaseResponse& resp);
  static int updateConvDraft(int type, std::string id, const std::string& draft, ms::BaseResponse& resp);
  static int getSyncSeq(int type, const std::string& id, uint64_t& seq);
  static int updateSyncSeqAndSortTime(int type, const std::string& id, uint64_t seq, uint64_t sortTime);
  static int getLastSeq(int type, const std::string& id, uint64_t& seq);
  static int getSingleTSeqAck(const std::string& appid, const std::string& uid, uint64_t& seq);
  static int updateSingleTSeqAck(const std::string& appid, const std::string& uid, uint64_t seq, uint64_t utime,
                                 ms::BaseResponse& resp);
  static int insertSingleTSeqAck(std::string appid, std::string uid, uint64_t seq, uint64_t utime,
                                 ms::BaseResponse& resp);
  static int getNotifyLastTSeq(uint64_t& seq);
};

}  // namespace im
}  // namespace ms
