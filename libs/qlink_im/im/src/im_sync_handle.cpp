#include "im/src/im_sync_handle.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <vector>

#include "base/app/src/api.h"
#include "im/src/im_call.h"
#include "im/src/im_local_db.h"
#include "im/src/im_mem_cache.h"
#include "im/src/im_sync.h"
#include "qlink_base/nub_uuid.h"

namespace ms {
namespace im {

namespace {
const char kSingleAckKey[] = "@single_ack";
}

BaseConvAck::~BaseConvAck() = default;

bool BaseConvAck::readSingleAck(const std::string& uid, uint64_t& ack) {
  ack = getSingleAck(uid);
  return true;
}
MemConvAck::~MemConvAck() = default;
LocalConvAck::~LocalConvAck() = default;

uint64_t MemConvAck::getSingleAck(const std::string&) {
  IM_LOG_INFO << "memConvAck";
  nub::ScopLock<nub::SpinLock> guard(_lock);
  return _acks[kSingleAckKey];
}

uint64_t MemConvAck::getConvAck(int, const std::string& id) {
  nub::ScopLock<nub::SpinLock> guard(_lock);
  auto it = _acks.find(id);
  return it == _acks.end() ? 0 : it->second;
}

void MemConvAck::setSingleAck(const std::string&, uint64_t tseq, uint64_t) {
  nub::ScopLock<nub::SpinLock> guard(_lock);
  uint64_t& stored = _acks[kSingleAckKey];
  if (tseq > stored) stored = tseq;
}

void MemConvAck::setConvAck(int type, const std::string& id, uint64_t seq, uint64_t) {
  if (type == 1) return;
  if (seq == 0 || id.empty()) {
    IM_LOG_ERROR << "param error. gid:" << id << " seq:" << seq;
    return;
  }
  nub::ScopLock<nub::SpinLock> guard(_lock);
  uint64_t& stored = _acks[id];
  stored = std::max(stored, seq);
}

uint64_t LocalConvAck::getSingleAck(const std::string& uid) {
  uint64_t out = 0;
  if (!readSingleAck(uid, out)) out = 0;
  return out;
}

bool LocalConvAck::readSingleAck(const std::string& uid, uint64_t& ack) {
  IM_LOG_INFO << "LocalConvAck";
  return LocalStoreFunc::readSingleTSeqAck(ms::getAppid(), uid, ack) == 0;
}

uint64_t LocalConvAck::getConvAck(int type, const std::string& id) {
  IM_LOG_INFO << "LocalConvAck";
  uint64_t out = 0;
  LocalStoreFunc::getSyncSeq(type, id, out);
  return out;
}

void LocalConvAck::setSingleAck(const std::string& uid, uint64_t tseq, uint64_t timeMs) {
  if (tseq == 0) {
    IM_LOG_ERROR << "param error. tseq:" << tseq;
    return;
  }
  uint64_t time = timeMs != 0 ? timeMs : static_cast<uint64_t>(nub::nowMs());
  ms::BaseResponse resp;
  LocalStoreFunc::updateSingleTSeqAck(ms::getAppid(), uid, tseq, time, resp);
  IM_LOG_INFO << "code:" << resp.code;
}

void LocalConvAck::setConvAck(int type, const std::string& id, uint64_t seq, uint64_t timeMs) {
  if (seq != 0 && !id.empty())
    LocalStoreFunc::updateSyncSeqAndSortTime(type, id, seq, timeMs);
  else
    IM_LOG_ERROR << "param error. id: " << id << " seq:" << seq;
}

// ---- SyncHandle

namespace {
const uint64_t kConvWindowMs = 1296000000ULL;  // 15 days
const int kPullSize = 20;
const int kConvListSize = 100;

uint64_t timeMs(const IMMessage& msg) { return static_cast<uint64_t>(msg.time) * 1000ULL; }
}  // namespace

SyncHandle& SyncHandle::instance() {
  static SyncHandle handle;
  return handle;
}

SyncHandle::SyncHandle() : _handlePtr(new MemConvAck()) {}

SyncHandle::~SyncHandle() { clear(); }

void SyncHandle::setDbPath(const std::string& dir) {
  std::lock_guard<std::mutex> guard(_pathMutex);
  if (!_dbPath.empty() && _dbPath != dir)
    IM_LOG_WARN << "dbPath change. old path:" << _dbPath << " new path:" << dir;
  _dbPath = dir;
}

std::string SyncHandle::getDbPath() {
  std::lock_guard<std::mutex> guard(_pathMutex);
  return _dbPath;
}

void SyncHandle::init(int feature, int mode) {
  if ((mode == MODE_LOCAL || mode == MODE_MULTI_SYNC) && getDbPath().empty()) {
    IM_LOG_WARN << "db path was not set. mode back to MODE_DEFAULT.";
    mode = MODE_DEFAULT;
  }
  _mode.store(mode);
  _feature.store(feature);
  std::lock_guard<std::mutex> guard(_lock);
  _handlePtr.reset();
  if (mode < MODE_LOCAL)
    _handlePtr.reset(new MemConvAck());
  else
    _handlePtr.reset(new LocalConvAck());
  IM_LOG_INFO << "reset mode:" << mode << " feature:" << feature << " handlePtr:"
              << reinterpret_cast<uint64_t>(_handlePtr.get());
}

int SyncHandle::initDB(const std::string& uid) {
  if (!hasStore()) return 0;
  return LocalStore::instance().init(ms::getAppid(), uid, getDbPath()).code;
}

void SyncHandle::start(const std::string& uid) {
  const int mode = _mode.load();
  const int feature = _feature.load();
  IM_LOG_INFO << "start pull message. sdk mode:" << mode << " feature:" << feature;
  if (mode == MODE_MULTI_SYNC || feature >= FEATURE_GROUP_CHAT) {
    const uint64_t syncTime = mode >= MODE_LOCAL ? getConvSyncTime() : 0;
    getActiveConvList(syncTime, static_cast<int>(kConvWindowMs), kConvListSize);
  }
  if (!(feature & FEATURE_SINGLE_CHAT)) return;
  uint64_t ack = 0;
  if (!readSingleAck(uid, ack)) {
    IM_LOG_ERROR << "single ack unreadable. no pull now; the next push pulls. uid:" << uid;
    return;
  }
  doPullSingleMsg(uid, ack, kPullSize, mode == MODE_MULTI_SYNC, 0);
}

void SyncHandle::closeDB() {
  if (LocalStore::instance().isOpen()) LocalStore::instance().close();
}

bool SyncHandle::storeReady() { return !hasStore() || LocalStore::instance().isOpen(); }

void SyncHandle::clear() {
  std::lock_guard<std::mutex> guard(_lock);
  try {
    _handlePtr.reset();
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "delete _handlePtr error. err:" << e.what();
  }
}

bool SyncHandle::handleMessage(IMMessage& msg, const std::string& uid, const ms::Context&) {
  const int type = static_cast<int>(msg.target_type);
  const uint64_t key = type == 1 ? msg.tseq : msg.msg_id;
  if (MemCache::CheckIsRecentMessage(type, key)) {
    IM_LOG_INFO << "this message exists in the recent messages list. discard it. msgid:" << msg.msg_id;
    return false;
  }
  const bool counted = msg.msg_type != 4 && msg.msg_type != 13;
  if (counted && type == 1) {
    uint64_t ack = 0;
    if (!readSingleAck(uid, ack)) {
      // Left unacknowledged: the next pull from the stored position brings it.
      IM_LOG_ERROR << "single ack unreadable. message left to the next pull. tseq:" << msg.tseq;
      return false;
    }
    if (msg.tseq <= ack) {
      IM_LOG_WARN << "recv message tseq less than local ack. discard this message. tseq:" << msg.tseq
                  << " local ack:" << ack;
      return false;
    }
  }
  if (!saveMessage(msg)) return false;
  if (counted && type == 2) MemCache::AddRecentMessage(2, msg.msg_id);
  if (counted && type == 1) MemCache::AddRecentMessage(1, msg.tseq);
  return true;
}

void SyncHandle::ackMessage(const IMMessage& msg, const std::string& uid) {
  if (msg.msg_type == 4 || msg.msg_type == 13) return;
  const int type = static_cast<int>(msg.target_type);
  if (type == 2) {
    setConvAck(2, msg.target_id, msg.seq_id, timeMs(msg));
    doPullGroupMsg(msg.target_id, msg.seq_id, 0);
    return;
  }
  if (type != 1) return;
  const bool multiSync = _mode.load() == MODE_MULTI_SYNC;
  uint64_t ack = 0;
  if (!readSingleAck(uid, ack)) {
    IM_LOG_ERROR << "single ack unreadable. no acknowledgement now. tseq:" << msg.tseq;
    return;
  }
  if (msg.tseq <= ack) return;  // a pull took it meanwhile
  if (ack == 0 || msg.tseq == ack + 1) {
    setSingleAck(uid, msg.tseq, timeMs(msg));
    setConvAck(1, msg.from_id, msg.seq_id, timeMs(msg));
    doPullSingleMsg(uid, msg.tseq, 0, multiSync, msg.tseq);
  } else {
    doPullSingleMsg(uid, ack, kPullSize, multiSync, msg.tseq);
  }
}

bool SyncHandle::handleNotify(IMNotify& notify, const std::string& uid, const ms::Context&) {
  if (MemCache::CheckIsRecentMessage(4, notify.tseq)) {
    IM_LOG_INFO << "this notify exists in the recent messages list. discard it. tseq:" << notify.tseq;
    return false;
  }
  uint64_t ack = 0;
  if (!readSingleAck(uid, ack)) {
    IM_LOG_ERROR << "single ack unreadable. notify left to the next pull. tseq:" << notify.tseq;
    return false;
  }
  if (notify.tseq <= ack) {
    IM_LOG_WARN << "recv notify message tseq less than local ack. discard this notify. tseq:" << notify.tseq
                << " local ack:" << ack;
    return false;
  }
  if (!saveNotify(notify)) return false;
  MemCache::AddRecentMessage(4, notify.tseq);
  return true;
}

void SyncHandle::ackNotify(const IMNotify& notify, const std::string& uid) {
  uint64_t ack = 0;
  if (!readSingleAck(uid, ack)) {
    IM_LOG_ERROR << "single ack unreadable. no acknowledgement now. tseq:" << notify.tseq;
    return;
  }
  if (notify.tseq <= ack) return;
  if (notify.tseq == ack + 1) {
    setSingleAck(uid, notify.tseq, 0);
    doPullSingleMsg(uid, notify.tseq, 0, false, notify.tseq);
  } else {
    doPullSingleMsg(uid, ack, kPullSize, false, notify.tseq);
  }
}

void SyncHandle::doPullSingleMsg(const std::string& uid, uint64_t tseq, int size, bool multiSync,
                                 uint64_t ignoreSeq) {
  if (!(_feature.load() & FEATURE_SINGLE_CHAT)) {
    IM_LOG_ERROR << "sdk not open single chat featrue.";
    return;
  }
  if (size == 0) {
    PullSingleMsgAck(tseq, 0, multiSync, ignoreSeq);
    return;
  }
  const std::string mid = nub::createUuid();
  const std::string key = MemCache::GetSyncKey(1, uid);
  if (!MemCache::SetSyncStatus(key, mid)) {
    IM_LOG_INFO << "ignore this request. synchronizing single message now. uid:" << uid;
    return;
  }
  if (ignoreSeq != 0) MemCache::SetIgnoreSeq(mid, ignoreSeq);
  IM_LOG_INFO << "pull single message. mid:" << mid << "  tSeq:" << tseq << " size:" << size
              << " ignore:" << ignoreSeq << " multiSync:" << multiSync;
  const std::string req = CreatePullSingleMsgReq(tseq, static_cast<uint32_t>(size), ignoreSeq, multiSync);
  const int code = IMAsyncCall(QLINK_IM_MESSAGE, NetMethod::SYNC_MSG, mid, req, key, &PullSingleMsgCallback,
                               requestTimeoutMs());
  if (code != 0) {
    MemCache::ResetSyncStatus(key);
    MemCache::RemoveIgnoreSeq(mid);
    IM_LOG_ERROR << "pullSingle async rpc failed, code:" << code << " traceid:" << mid;
  }
}

void SyncHandle::doPullGroupMsg(const std::string& groupId, uint64_t seq, int size) {
  if (!(_feature.load() & FEATURE_GROUP_CHAT)) {
    IM_LOG_ERROR << "sdk not open group chat featrue.";
    return;
  }
  if (size == 0) {
    PullGroupMsgAck(2, groupId, seq);
    return;
  }
  const std::string mid = nub::createUuid();
  const std::string key = MemCache::GetSyncKey(2, groupId);
  if (!MemCache::SetSyncStatus(key, mid)) {
    IM_LOG_INFO << "ignore targetType:" << 2 << " targetId:" << groupId << " syncSeq:" << seq;
    return;
  }
  IM_LOG_INFO << "pull group message. sync targetId:" << groupId << " syncSeq:" << seq << " size:" << size;
  const std::string req = CreatePullGroupMsgReq(2, groupId, seq, static_cast<uint32_t>(size));
  const int code = IMAsyncCall(QLINK_IM_MESSAGE, NetMethod::SYNC_MESSAGE, mid, req, key, &PullGroupMsgCallback,
                               requestTimeoutMs());
  if (code != 0) {
    MemCache::ResetSyncStatus(key);
    IM_LOG_ERROR << "pullGroup async rpc failed, code:" << code << " traceid:" << mid;
  }
}

void SyncHandle::getActiveConvList(uint64_t syncTime, int duration, int size) {
  nub::Json::Value request(nub::Json::objectValue);
  request["size"] = size;
  request["duration"] = duration;
  request["sync_time"] = static_cast<nub::Json::UInt64>(syncTime);
  const nub::Json::Value pack = CreatePack(NetMethod::GET_ACTIVE_CONV_LIST, request);
  const std::string mid = nub::createUuid();
  IM_LOG_INFO << "getActiveConv. syncTime:" << syncTime << " duration:" << duration << " size:" << size
              << " mid:" << mid;
  const int code = IMAsyncCall(QLINK_IM_MESSAGE, NetMethod::GET_ACTIVE_CONV_LIST, mid, pack.toStyledString(), mid,
                               &GetConvCallback, requestTimeoutMs());
  if (code != 0) IM_LOG_ERROR << "code:" << code << " traceid:" << mid;
}

void SyncHandle::syncConversation(const std::vector<Conversation>&, uint64_t serverTimeMs) {
  if (!hasStore()) return;
  if (!(_feature.load() & FEATURE_GROUP_CHAT)) {
    IM_LOG_WARN << "not use feature( groupchat). cancel conversation sync.";
    return;
  }
  uint64_t since = 0;
  if (serverTimeMs < kConvWindowMs)
    IM_LOG_ERROR << "server time:" << serverTimeMs;
  else
    since = serverTimeMs - kConvWindowMs;
  ConvListResponse list;
  LocalStoreFunc::getConvListBySync(since, list);
  IM_LOG_INFO << "sync conv size:" << list.conv_list.size();
  for (const auto& conv : list.conv_list) doPullGroupMsg(conv.target_id, conv.sync_seq, kPullSize);
}

bool SyncHandle::saveMessage(const IMMessage& msg) {
  if (!hasStore()) return true;
  const int type = static_cast<int>(msg.target_type);
  if (msg.msg_type == 4 || msg.msg_type == 11 || msg.msg_type == 13) {
    IM_LOG_DEBUG << "discard msg. msgtype:" << msg.msg_type << " msg_id:" << msg.msg_id << " seq:" << msg.seq_id
                 << " tseq:" << msg.tseq;
    return true;
  }
  ms::BaseResponse resp;
  if (type == 2) {
    LocalStoreFunc::insertToC2GTable(msg, resp);
  } else if (type == 1) {
    LocalStoreFunc::insertToC2CTable(msg, resp);
  } else {
    IM_LOG_WARN << "discard msg. targetType: " << type << " msgtype:" << msg.msg_type << " msg_id:" << msg.msg_id
                << " seq:" << msg.seq_id << " tseq:" << msg.tseq;
    return true;
  }
  if (resp.code == 0) return true;
  IM_LOG_ERROR << "save msg fail. msginfo: (type-" << msg.msg_type << " msgid-" << msg.msg_id << " tseq-" << msg.tseq
               << " ) code:" << resp.code << " err:" << resp.msg;
  return false;
}

bool SyncHandle::saveMessages(const std::vector<IMMessage>& msgs) {
  bool all = true;
  for (const auto& msg : msgs) all = saveMessage(msg) && all;
  return all;
}

bool SyncHandle::saveNotify(const IMNotify& notify) {
  if (!hasStore()) return true;
  ms::BaseResponse resp;
  LocalStoreFunc::insertNotifyMessage(notify, resp);
  if (resp.code == 0) return true;
  IM_LOG_ERROR << "save notify fail. notifyinfo: ( id-" << notify.notify_id << " tseq-" << notify.tseq
               << " ) code:" << resp.code << " err:" << resp.msg;
  return false;
}

bool SyncHandle::saveNotifys(const std::vector<IMNotify>& notifys) {
  bool all = true;
  for (const auto& notify : notifys) all = saveNotify(notify) && all;
  return all;
}

bool SyncHandle::isMsgReaded(int type, uint64_t seq, uint64_t msgId) {
  IM_LOG_DEBUG << "type:" << type << " seq:" << seq << " msgid:" << msgId;
  if (type != 1 && type != 2 && type != 4) {
    IM_LOG_ERROR << " unknown target type. type: " << type;
    return false;
  }
  if (!hasStore()) return MemCache::CheckIsRecentMessage(type, seq);
  if (type == 1 && msgId != 0) return LocalStoreFunc::checkRepeatedSingleMsg(msgId);
  if (type == 2 && msgId != 0) return LocalStoreFunc::checkRepeatedGroupMsg(msgId);
  if (type == 4 && seq != 0) return LocalStoreFunc::checkRepeatedNotifyMsg(seq);
  IM_LOG_WARN << " unknown target type. type:" << type << " seq:" << seq << " msgid:" << msgId;
  return false;
}

// The acknowledgement store runs store statements in the local modes, so it
// is guarded by a mutex: waiters sleep instead of spinning on a busy store.
uint64_t SyncHandle::getSingleAck(const std::string& uid) {
  std::lock_guard<std::mutex> guard(_lock);
  if (!_handlePtr) {
    IM_LOG_WARN << "no convAck handler.";
    return 0;
  }
  return _handlePtr->getSingleAck(uid);
}

bool SyncHandle::readSingleAck(const std::string& uid, uint64_t& ack) {
  std::lock_guard<std::mutex> guard(_lock);
  ack = 0;
  if (!_handlePtr) {
    IM_LOG_WARN << "no convAck handler.";
    return true;
  }
  return _handlePtr->readSingleAck(uid, ack);
}

void SyncHandle::setSingleAck(const std::string& uid, uint64_t tseq, uint64_t timeMs) {
  std::lock_guard<std::mutex> guard(_lock);
  if (!_handlePtr) {
    IM_LOG_WARN << "no convAck handler.";
    return;
  }
  _handlePtr->setSingleAck(uid, tseq, timeMs);
}

uint64_t SyncHandle::getConvAck(int type, const std::string& id) {
  std::lock_guard<std::mutex> guard(_lock);
  if (!_handlePtr) {
    IM_LOG_WARN << "no convAck handler.";
    return 0;
  }
  return _handlePtr->getConvAck(type, id);
}

void SyncHandle::setConvAck(int type, const std::string& id, uint64_t seq, uint64_t timeMs) {
  std::lock_guard<std::mutex> guard(_lock);
  if (!_handlePtr) {
    IM_LOG_WARN << "no convAck handler.";
    return;
  }
  _handlePtr->setConvAck(type, id, seq, timeMs);
}

// ---- the local store door

void SyncHandle::deleteLocalSingleMessage(uint64_t msgId, ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::delSingleMessage(msgId, resp);
}
void SyncHandle::deleteLocalSingleMessageByTime(int time, ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::delSingleMessageByTime(time, resp);
}
void SyncHandle::deleteLocalSingleMessageByUid(const std::string& appid, const std::string& uid,
                                               const std::string& peer, ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::delSingleMessageByUid(appid, uid, peer, resp);
}
void SyncHandle::deleteLocalAllSingleMessage(ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::delAllSingleMessage(resp);
}
void SyncHandle::deleteLocalGroupMessage(uint64_t msgId, ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::delGroupMessage(msgId, resp);
}
void SyncHandle::deleteLocalGroupMessageByTime(int time, ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::delGroupMessageByTime(time, resp);
}
// Like its single-chat sister: the store modes empty the group table.
void SyncHandle::deleteLocalAllGroupMessage(ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::delAllGroupMessage(resp);
}
void SyncHandle::setLocalSingleMsgReaded(const std::set<uint64_t>& msgIds, uint64_t timeMs) {
  if (!hasStore() || msgIds.empty()) return;
  const std::vector<uint64_t> ids(msgIds.begin(), msgIds.end());
  LocalStoreFunc::setSingleReadedMsg(ids, timeMs != 0 ? timeMs : static_cast<uint64_t>(nub::nowMs()));
}
void SyncHandle::setLocalSingleMsgReaded(const std::string& appid, const std::string& peer,
                                         ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::markSingleAllMessagesAsRead(appid, peer, resp);
}
int SyncHandle::getLocalSingleReceipt(uint64_t msgId) {
  return hasStore() ? LocalStoreFunc::getSingleReceipt(msgId) : 0;
}
int SyncHandle::getLocalSingleUnreadCount(const std::string& appid, const std::string& peer) {
  return hasStore() ? LocalStoreFunc::getSingleUnreadCount(appid, peer) : 0;
}
int SyncHandle::getAllLocalSingleUnreadCount(const std::string& uid) {
  return hasStore() ? LocalStoreFunc::getAllSingleUnreadCount(uid) : 0;
}
int SyncHandle::getLocalSingleMessageNum(const std::string& uid, const std::string& peer) {
  return hasStore() ? LocalStoreFunc::getSingleMessageNum(ms::getAppid(), uid, peer) : 0;
}
void SyncHandle::queryLocalSingleMessage(uint64_t msgId, IMMessage& msg, ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::querySingleMessage(msgId, msg, resp);
}
void SyncHandle::updateLocalSingleMessage(uint64_t msgId, IMMessage& msg, ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::updateSingleMessage(msgId, msg, resp);
}
void SyncHandle::getLocalSingleMessage(const std::string& appid, const std::string& uid, const std::string& peer,
                                       uint64_t seq, int count, int msgType, PullHisMessageResponse& resp) {
  if (hasStore()) LocalStoreFunc::getSingleMessage(appid, uid, peer, seq, count, msgType, resp);
}
void SyncHandle::getLocalGroupMessage(uint64_t groupId, uint64_t seq, int count, int msgType,
                                      PullHisMessageResponse& resp) {
  if (hasStore()) LocalStoreFunc::getGroupMessage(groupId, seq, count, msgType, resp);
}
bool SyncHandle::isMsgSendBySelf(uint64_t msgId, const std::string& uid) {
  return hasStore() && LocalStoreFunc::checkIsSelfSingleMessage(msgId, uid);
}
void SyncHandle::createLocalConv(int type, const std::string& id, ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::createConv(type, id, resp);
}
void SyncHandle::deleteLocalConv(int type, const std::string& id, ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::delConv(type, id, resp);
}
void SyncHandle::getLocalConv(int type, const std::string& id, ConvResponse& resp) {
  if (hasStore()) LocalStoreFunc::getConv(type, id, resp);
}
void SyncHandle::updateLocalConv(const Conversation& conv, ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::updateConv(conv, resp);
}
void SyncHandle::getLocalConvList(ConvListResponse& resp) {
  if (hasStore()) LocalStoreFunc::getConvList(resp);
}
void SyncHandle::getLocalConvList(uint64_t sortBound, int count, ConvListResponse& resp) {
  if (hasStore()) LocalStoreFunc::getConvList(sortBound, count, resp);
}
void SyncHandle::updateLocalConvTop(int type, const std::string& id, int top, ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::updateConvTop(type, id, top, resp);
}
void SyncHandle::updateLocalConvReadSeq(int type, const std::string& id, uint64_t seq, ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::updateConvReadSeq(type, id, seq, resp);
}
void SyncHandle::updateLocalConvNotDisturb(int type, const std::string& id, int flag, ms::BaseResponse& resp) {
  if (hasStore()) LocalStoreFunc::updateConvNotDisturb(type, id, flag, resp);
}
uint64_t SyncHandle::getConvLastSeq(int type, const std::string& id) {
  uint64_t out = 0;
  if (hasStore()) LocalStoreFunc::getLastSeq(type, id, out);
  return out;
}
uint64_t SyncHandle::getConvSyncTime() {
  uint64_t out = 0;
  if (hasStore()) LocalStoreFunc::getConvSyncTime(out);
  return out;
}

}  // namespace im
}  // namespace ms
