#include "im/src/im_sync_handle.h"

#include <algorithm>
#include <exception>

#include "base/app/src/api.h"
#include "im/src/im_common.h"
#include "im/src/im_local_db.h"

namespace ms {
namespace im {

namespace {
const char kSingleAckKey[] = "@single_ack";
}

BaseConvAck::~BaseConvAck() = default;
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
  IM_LOG_INFO << "LocalConvAck";
  uint64_t out = 0;
  LocalStoreFunc::getSingleTSeqAck(ms::getAppid(), uid, out);
  return out;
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

// ---- SyncHandle: set-up and life

SyncHandle& SyncHandle::instance() {
  static SyncHandle handle;
  return handle;
}

SyncHandle::SyncHandle() : _handlePtr(new MemConvAck()) {}

SyncHandle::~SyncHandle() { clear(); }

void SyncHandle::setDbPath(const std::string& dir) {
  std::lock_guard<std::mutex> guard(_pathMutex);
  if (!_dbPath.empty() && _dbPath != dir) IM_LOG_WARN << "dbPath change. old path:" << _dbPath << " new path:" << dir;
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
  nub::ScopLock<nub::SpinLock> guard(_lock);
  _handlePtr.reset();
  if (mode < MODE_LOCAL)
    _handlePtr.reset(new MemConvAck());
  else
    _handlePtr.reset(new LocalConvAck());
  IM_LOG_INFO << "reset mode:" << mode << " feature:" << feature
              << " handlePtr:" << reinterpret_cast<unsigned long>(_handlePtr.get());
}

int SyncHandle::initDB(const std::string& uid) {
  if (!hasStore()) return 0;
  return LocalStore::instance().init(ms::getAppid(), uid, getDbPath()).code;
}

void SyncHandle::start(const std::string&) {
  IM_LOG_INFO << "start pull message. sdk mode:" << _mode.load() << " feature:" << _feature.load();
}

void SyncHandle::clear() {
  nub::ScopLock<nub::SpinLock> guard(_lock);
  try {
    _handlePtr.reset();
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "delete _handlePtr error. err:" << e.what();
  }
}

// ---- SyncHandle: acknowledgements

uint64_t SyncHandle::getSingleAck(const std::string& uid) {
  nub::ScopLock<nub::SpinLock> guard(_lock);
  if (!_handlePtr) {
    IM_LOG_WARN << "no convAck handler.";
    return 0;
  }
  return _handlePtr->getSingleAck(uid);
}

void SyncHandle::setSingleAck(const std::string& uid, uint64_t tseq, uint64_t timeMs) {
  nub::ScopLock<nub::SpinLock> guard(_lock);
  if (!_handlePtr) {
    IM_LOG_WARN << "no convAck handler.";
    return;
  }
  _handlePtr->setSingleAck(uid, tseq, timeMs);
}

uint64_t SyncHandle::getConvAck(int type, const std::string& id) {
  nub::ScopLock<nub::SpinLock> guard(_lock);
  if (!_handlePtr) {
    IM_LOG_WARN << "no convAck handler.";
    return 0;
  }
  return _handlePtr->getConvAck(type, id);
}

void SyncHandle::setConvAck(int type, const std::string& id, uint64_t seq, uint64_t timeMs) {
  nub::ScopLock<nub::SpinLock> guard(_lock);
  if (!_handlePtr) {
    IM_LOG_WARN << "no convAck handler.";
    return;
  }
  _handlePtr->setConvAck(type, id, seq, timeMs);
}

// ---- SyncHandle: synchronisation (not built yet)

bool SyncHandle::handleMessage(IMMessage&, const std::string&, const ms::Context&) { return false; }
void SyncHandle::handleNotify(IMNotify&, const std::string&, const ms::Context&) {}
void SyncHandle::doPullSingleMsg(const std::string&, uint64_t, int, bool, uint64_t) {}
void SyncHandle::doPullGroupMsg(const std::string&, uint64_t, int) {}
void SyncHandle::getActiveConvList(uint64_t, int, int) {}
void SyncHandle::syncConversation(const std::vector<Conversation>&, uint64_t) {}
void SyncHandle::saveMessages(const std::vector<IMMessage>&) {}
void SyncHandle::saveNotifys(const std::vector<IMNotify>&) {}
bool SyncHandle::isMsgReaded(int, uint64_t, uint64_t) { return false; }

// ---- SyncHandle: the local store (not built yet)

void SyncHandle::deleteLocalSingleMessage(uint64_t, ms::BaseResponse&) {}
void SyncHandle::deleteLocalSingleMessageByTime(int, ms::BaseResponse&) {}
void SyncHandle::deleteLocalSingleMessageByUid(const std::string&, const std::string&, const std::string&,
                                               ms::BaseResponse&) {}
void SyncHandle::deleteLocalAllSingleMessage(ms::BaseResponse&) {}
void SyncHandle::deleteLocalGroupMessage(uint64_t, ms::BaseResponse&) {}
void SyncHandle::deleteLocalGroupMessageByTime(int, ms::BaseResponse&) {}
void SyncHandle::deleteLocalAllGroupMessage(ms::BaseResponse&) {}
void SyncHandle::setLocalSingleMsgReaded(const std::set<uint64_t>&, uint64_t) {}
void SyncHandle::setLocalSingleMsgReaded(const std::string&, const std::string&, ms::BaseResponse&) {}
int SyncHandle::getLocalSingleReceipt(uint64_t) { return 0; }
int SyncHandle::getLocalSingleUnreadCount(const std::string&, const std::string&) { return 0; }
int SyncHandle::getAllLocalSingleUnreadCount(const std::string&) { return 0; }
int SyncHandle::getLocalSingleMessageNum(const std::string&, const std::string&) { return 0; }
void SyncHandle::queryLocalSingleMessage(uint64_t, IMMessage&, ms::BaseResponse&) {}
void SyncHandle::updateLocalSingleMessage(uint64_t, IMMessage&, ms::BaseResponse&) {}
void SyncHandle::getLocalSingleMessage(const std::string&, const std::string&, const std::string&, uint64_t, int, int,
                                       PullHisMessageResponse&) {}
void SyncHandle::getLocalGroupMessage(uint64_t, uint64_t, int, int, PullHisMessageResponse&) {}
bool SyncHandle::isMsgSendBySelf(uint64_t, const std::string&) { return false; }
void SyncHandle::createLocalConv(int, const std::string&, ms::BaseResponse&) {}
void SyncHandle::deleteLocalConv(int, const std::string&, ms::BaseResponse&) {}
void SyncHandle::getLocalConv(int, const std::string&, ConvResponse&) {}
void SyncHandle::updateLocalConv(const Conversation&, ms::BaseResponse&) {}
void SyncHandle::getLocalConvList(ConvListResponse&) {}
void SyncHandle::getLocalConvList(uint64_t, int, ConvListResponse&) {}
void SyncHandle::updateLocalConvTop(int, const std::string&, int, ms::BaseResponse&) {}
void SyncHandle::updateLocalConvReadSeq(int, const std::string&, uint64_t, ms::BaseResponse&) {}
void SyncHandle::updateLocalConvNotDisturb(int, const std::string&, int, ms::BaseResponse&) {}
uint64_t SyncHandle::getConvLastSeq(int, const std::string&) { return 0; }
uint64_t SyncHandle::getConvSyncTime() { return 0; }

}  // namespace im
}  // namespace ms
