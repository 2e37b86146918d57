// The user's encrypted message store: one SQLCipher file per user and
// application, opened for every statement by the base library's helper.
// Text values go to the statements as bound parameters, never into the text.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/app/src/api.h"
#include "qlink_base/impl_sqlite.h"
#include "qlink_base/nub_thread.h"
#include "qlink_im/im_api.h"
#include "qlink_im/im_api_conv.h"
#include "qlink_im/im_serial.h"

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

  // Unbinds the store from the user's file: every statement fails (code
  // -1) until the next init.
  void close();
  // True between an init that created the tables and the next close.
  bool isOpen();

  // A statement (its table and text) for which fault gives a non-zero code
  // fails with that code without running, as on a failing disk. Null
  // removes it. Defined in the test-hook library only.
  typedef std::function<int(const std::string& table, const std::string& sql)> Fault;
  void setFault(Fault fault);

 private:
  LocalStore();
  void createTableLocked(const std::string& sqlTemplate, const std::string& tableName, ms::BaseResponse& resp);
  // True when the test fault fails the statement; r then holds its result.
  bool faultedLocked(const std::string& tableName, const std::string& sql, sqlite::SqliteResult& r);

  std::string key_;
  std::string path_;
  nub::Mutex lock_;
  sqlite::impl::SqliteHandlerImpl handler_;
  std::string suffix_;
  bool open_ = false;
  Fault fault_;
};

// Notifications read from the local store, in row order.
class PullLocalNotifyResponse : public ms::BaseResponse {
 public:
  PullLocalNotifyResponse() = default;
  PullLocalNotifyResponse(const PullLocalNotifyResponse&) = default;
  PullLocalNotifyResponse& operator=(const PullLocalNotifyResponse&) = default;
  ~PullLocalNotifyResponse() override;
  std::vector<IMNotify> notifys;
};

class LocalStoreFunc {
 public:
  // ---- message rows
  static int insertToC2CTable(const IMMessage& msg, ms::BaseResponse& resp);
  static int insertToC2GTable(const IMMessage& msg, ms::BaseResponse& resp);
  // No row: 0 and msg as it was.
  static int querySingleMessage(uint64_t msgId, IMMessage& msg, ms::BaseResponse& resp);
  // Writes msg's content into the stored row's body.
  static int updateSingleMessage(uint64_t msgId, IMMessage& msg, ms::BaseResponse& resp);
  // Newest first below seq (0: no bound); msgType 0: all; count < 0: all.
  static int getSingleMessage(const std::string& appid, const std::string& uid, const std::string& peer,
                              uint64_t seq, int count, int msgType, PullHisMessageResponse& resp);
  static int getGroupMessage(uint64_t groupId, uint64_t seq, int count, int msgType, PullHisMessageResponse& resp);
  // Time 0 keeps the stored read time.
  static int setSingleReadedMsg(const std::vector<uint64_t>& msgIds, uint64_t time);
  static int markSingleAllMessagesAsRead(const std::string& appid, const std::string& peer, ms::BaseResponse& resp);
  // 1 unread, 0 read, -1 unknown or failed.
  static int getSingleReceipt(uint64_t msgId);
  static int getSingleUnreadCount(const std::string& appid, const std::string& peer);
  static int getAllSingleUnreadCount(const std::string& uid);
  static int getSingleMessageNum(const std::string& appid, const std::string& uid, const std::string& peer);
  // Exact comparison of the stored sender with uid.
  static bool checkIsSelfSingleMessage(uint64_t msgId, const std::string& uid);
  static bool checkRepeatedSingleMsg(uint64_t msgId);
  static bool checkRepeatedGroupMsg(uint64_t msgId);
  static bool checkRepeatedNotifyMsg(uint64_t tseq);
  static int delSingleMessage(uint64_t msgId, ms::BaseResponse& resp);
  static int delSingleMessageByTime(int time, ms::BaseResponse& resp);
  static int delSingleMessageByUid(const std::string& appid, const std::string& uid, const std::string& peer,
                                   ms::BaseResponse& resp);
  static int delAllSingleMessage(ms::BaseResponse& resp);
  static int delGroupMessage(uint64_t msgId, ms::BaseResponse& resp);
  static int delGroupMessageByTime(int time, ms::BaseResponse& resp);
  static int delAllGroupMessage(ms::BaseResponse& resp);

  // ---- notification rows
  static int insertNotifyMessage(const IMNotify& notify, ms::BaseResponse& resp);
  // Rows with c_tseq above tseq.
  static int getNotifyMessageByTseq(uint64_t tseq, PullLocalNotifyResponse& resp);
  // Rows with c_tseq below tseq.
  static int delNotifyMessageByTseq(uint64_t tseq, ms::BaseResponse& resp);

  // ---- conversation and sync-state rows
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
  // The store's code of the read: 0 with seq 0 when there is no row yet.
  static int readSingleTSeqAck(const std::string& appid, const std::string& uid, uint64_t& seq);
  static int updateSingleTSeqAck(const std::string& appid, const std::string& uid, uint64_t seq, uint64_t utime,
                                 ms::BaseResponse& resp);
  static int insertSingleTSeqAck(std::string appid, std::string uid, uint64_t seq, uint64_t utime,
                                 ms::BaseResponse& resp);
  static int getNotifyLastTSeq(uint64_t& seq);
};

}  // namespace im
}  // namespace ms
