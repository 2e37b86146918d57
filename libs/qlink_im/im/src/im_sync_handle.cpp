#include "im/src/im_sync_handle.h"

#include <algorithm>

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

}  // namespace im
}  // namespace ms
