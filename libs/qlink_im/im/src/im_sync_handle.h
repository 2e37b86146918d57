// Where the acknowledged positions of the sync live: in memory, or in the
// user's local store.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/app/src/api.h"
#include "qlink_base/nub_thread.h"
#include "qlink_im/im_api.h"
#include "im/src/im_local_db.h"
#include "qlink_im/im_serial.h"

namespace ms {
namespace im {

class BaseConvAck {
 public:
  virtual uint64_t getSingleAck(const std::string& uid) = 0;
  virtual uint64_t getConvAck(int type, const std::string& id) = 0;
  virtual void setSingleAck(const std::string& uid, uint64_t tseq, uint64_t timeMs) = 0;
  virtual void setConvAck(int type, const std::string& id, uint64_t seq, uint64_t timeMs) = 0;
  // The single acknowledgement into ack; false when it could not be read
  // (ack 0 then means nothing). The memory store always reads.
  virtual bool readSingleAck(const std::string& uid, uint64_t& ack);
  virtual ~BaseConvAck();
};

class MemConvAck : public BaseConvAck {
 public:
  uint64_t getSingleAck(const std::string& uid) override;
  uint64_t getConvAck(int type, const std::string& id) override;
  void setSingleAck(const std::string& uid, uint64_t tseq, uint64_t timeMs) override;
  void setConvAck(int type, const std::string& id, uint64_t seq, uint64_t timeMs) override;
  ~MemConvAck() override;

 private:
  nub::SpinLock _lock;
  std::map<std::string, uint64_t> _acks;
};

class LocalConvAck : public BaseConvAck {
 public:
  // 0 also when the read failed; readSingleAck tells the two apart.
  uint64_t getSingleAck(const std::string& uid) override;
  bool readSingleAck(const std::string& uid, uint64_t& ack) override;
  uint64_t getConvAck(int type, const std::string& id) override;
  void setSingleAck(const std::string& uid, uint64_t tseq, uint64_t timeMs) override;
  void setConvAck(int type, const std::string& id, uint64_t seq, uint64_t timeMs) override;
  ~LocalConvAck() override;
};

// How the module keeps single and group chat in step with the server: the
// mode, the features, the store directory, the acknowledged positions, the
// pulls, and the one door to the local store (closed in MODE_DEFAULT).
class SyncHandle {
 public:
  static SyncHandle& instance();

  // ---- set-up and life
  void setDbPath(const std::string& dir);
  std::string getDbPath();
  // Falls back to MODE_DEFAULT without a directory; replaces the ack store.
  void init(int feature, int mode);
  // Opens uid's store in the store modes; the store's code, 0 otherwise.
  int initDB(const std::string& uid);
  // The first pulls after a bind.
  void start(const std::string& uid);
  // Deletes the ack store.
  void clear();
  int getMode() const { return _mode.load(); }
  int getFeature() const { return _feature.load(); }

  // Unbinds the user's store at logout: the store calls fail until the
  // next login opens one.
  void closeDB();
  // Whether a store call can reach a user's store: always in MODE_DEFAULT
  // (which has none), else while a login's store is open.
  bool storeReady();

  // ---- synchronisation
  // True when the pushed message is new and was saved: the caller delivers
  // it and then calls ackMessage. The acknowledgement never runs ahead of
  // the save and the delivery.
  bool handleMessage(IMMessage& msg, const std::string& uid, const ms::Context& ctx);
  // Acknowledges a message handleMessage kept, or pulls the gap before it.
  void ackMessage(const IMMessage& msg, const std::string& uid);
  // The same pair for a pushed notification.
  bool handleNotify(IMNotify& notify, const std::string& uid, const ms::Context& ctx);
  void ackNotify(const IMNotify& notify, const std::string& uid);
  void doPullSingleMsg(const std::string& uid, uint64_t tseq, int size, bool multiSync, uint64_t ignoreSeq);
  void doPullGroupMsg(const std::string& groupId, uint64_t seq, int size);
  void getActiveConvList(uint64_t syncTime, int duration, int size);
  void syncConversation(const std::vector<Conversation>& convs, uint64_t serverTimeMs);
  // True when the message is stored, or is not one to store.
  bool saveMessage(const IMMessage& msg);
  bool saveNotify(const IMNotify& notify);
  // Every one tried; true when each saveMessage/saveNotify was.
  bool saveMessages(const std::vector<IMMessage>& msgs);
  bool saveNotifys(const std::vector<IMNotify>& notifys);
  bool isMsgReaded(int type, uint64_t seq, uint64_t msgId);

  // 0 also when the read failed: for reports; decisions use readSingleAck.
  uint64_t getSingleAck(const std::string& uid);
  // False (logged) when the store could not read it.
  bool readSingleAck(const std::string& uid, uint64_t& ack);
  void setSingleAck(const std::string& uid, uint64_t tseq, uint64_t timeMs);
  uint64_t getConvAck(int type, const std::string& id);
  void setConvAck(int type, const std::string& id, uint64_t seq, uint64_t timeMs);

  // ---- the local store; each does nothing in MODE_DEFAULT (getters 0/false)
  void deleteLocalSingleMessage(uint64_t msgId, ms::BaseResponse& resp);
  void deleteLocalSingleMessageByTime(int time, ms::BaseResponse& resp);
  void deleteLocalSingleMessageByUid(const std::string& appid, const std::string& uid, const std::string& peer,
                                     ms::BaseResponse& resp);
  void deleteLocalAllSingleMessage(ms::BaseResponse& resp);
  void deleteLocalGroupMessage(uint64_t msgId, ms::BaseResponse& resp);
  void deleteLocalGroupMessageByTime(int time, ms::BaseResponse& resp);
  void deleteLocalAllGroupMessage(ms::BaseResponse& resp);
  void setLocalSingleMsgReaded(const std::set<uint64_t>& msgIds, uint64_t timeMs);
  void setLocalSingleMsgReaded(const std::string& appid, const std::string& peer, ms::BaseResponse& resp);
  int getLocalSingleReceipt(uint64_t msgId);
  int getLocalSingleUnreadCount(const std::string& appid, const std::string& peer);
  int getAllLocalSingleUnreadCount(const std::string& uid);
  int getLocalSingleMessageNum(const std::string& uid, const std::string& peer);
  void queryLocalSingleMessage(uint64_t msgId, IMMessage& msg, ms::BaseResponse& resp);
  void updateLocalSingleMessage(uint64_t msgId, IMMessage& msg, ms::BaseResponse& resp);
  void getLocalSingleMessage(const std::string& appid, const std::string& uid, const std::string& peer, uint64_t seq,
                             int count, int msgType, PullHisMessageResponse& resp);
  void getLocalGroupMessage(uint64_t groupId, uint64_t seq, int count, int msgType, PullHisMessageResponse& resp);
  bool isMsgSendBySelf(uint64_t msgId, const std::string& uid);
  void createLocalConv(int type, const std::string& id, ms::BaseResponse& resp);
  void deleteLocalConv(int type, const std::string& id, ms::BaseResponse& resp);
  void getLocalConv(int type, const std::string& id, ConvResponse& resp);
  void updateLocalConv(const Conversation& conv, ms::BaseResponse& resp);
  void getLocalConvList(ConvListResponse& resp);
  void getLocalConvList(uint64_t sortBound, int count, ConvListResponse& resp);
  void updateLocalConvTop(int type, const std::string& id, int top, ms::BaseResponse& resp);
  void updateLocalConvReadSeq(int type, const std::string& id, uint64_t seq, ms::BaseResponse& resp);
  void updateLocalConvNotDisturb(int type, const std::string& id, int flag, ms::BaseResponse& resp);
  uint64_t getConvLastSeq(int type, const std::string& id);
  uint64_t getConvSyncTime();

 private:
  SyncHandle();
  ~SyncHandle();
  SyncHandle(const SyncHandle&) = delete;
  SyncHandle& operator=(const SyncHandle&) = delete;
  bool hasStore() const { return _mode.load() >= MODE_LOCAL; }

  std::unique_ptr<BaseConvAck> _handlePtr;
  // _handlePtr and every call through it; a mutex, as the local store
  // blocks while it is held.
  std::mutex _lock;
  std::atomic<int> _mode{MODE_DEFAULT};
  std::atomic<int> _feature{0};
  std::mutex _pathMutex;  // _dbPath
  std::string _dbPath;
};

}  // namespace im
}  // namespace ms
