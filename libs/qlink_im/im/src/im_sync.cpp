#include "im/src/im_sync.h"

#include "base/deps/utils/nub_uuid.h"
#include "im/src/im_common.h"
#include "im/src/im_mem_cache.h"

namespace ms {
namespace im {

std::string CreatePullSingleMsgReq(uint64_t tseq, uint32_t size, uint64_t ignoreSeq, bool multiSync) {
  nub::Json::Value body(nub::Json::objectValue);
  body["multi_sync"] = multiSync;
  body["tseq"] = static_cast<nub::Json::UInt64>(tseq);
  body["size"] = size;
  if (ignoreSeq != 0) body["ignore_tseq"] = static_cast<nub::Json::UInt64>(ignoreSeq);
  IM_LOG_INFO << " syncMsg req:" << body.toStyledString();
  return CreatePack(NetMethod::SYNC_MSG, body).toStyledString();
}

std::string CreatePullGroupMsgReq(int targetType, const std::string& targetId, uint64_t syncSeq, uint32_t size) {
  nub::Json::Value body(nub::Json::objectValue);
  body["target_type"] = targetType;
  body["target_id"] = targetId;
  body["sync_seq"] = static_cast<nub::Json::UInt64>(syncSeq);
  body["size"] = size;
  return CreatePack(NetMethod::SYNC_MESSAGE, body).toStyledString();
}

void PullSingleMsgAck(uint64_t tseq, int size, bool multiSync, uint64_t ignoreSeq) {
  const std::string mid = nub::createUuid();
  const std::string req = CreatePullSingleMsgReq(tseq, static_cast<uint32_t>(size), ignoreSeq, multiSync);
  const int code = IMSyncPush(QLINK_IM_MESSAGE, NetMethod::SYNC_MSG, mid, req);
  IM_LOG_INFO << "send single message ack. tseq:" << tseq << " mid:" << mid << " code:" << code;
  if (code != 0)
    IM_LOG_ERROR << "send single ack failed." << " tseq: " << tseq << " ignoreSeq: " << ignoreSeq
                 << " multiSync: " << multiSync << " size: " << size;
}

void PullGroupMsgAck(int targetType, const std::string& targetId, uint64_t syncSeq) {
  const std::string mid = nub::createUuid();
  const std::string req = CreatePullGroupMsgReq(targetType, targetId, syncSeq, 0);
  const int code = IMSyncPush(QLINK_IM_MESSAGE, NetMethod::SYNC_MESSAGE, mid, req);
  IM_LOG_INFO << "mid:" << mid << " code:" << code;
  if (code != 0)
    IM_LOG_ERROR << "send group ack failed. targetType:" << targetType << " target:" << targetId
                 << " syncSeq:" << syncSeq;
}

// The reply handlers free the stream for the next pull before anything
// else, so a reply never leaves its key marked.

void PullSingleMsgCallback(const std::string& data, const std::string& context, const ms::AppException& error) {
  const std::string mid = MemCache::ResetSyncStatus(context);
  IM_LOG_INFO << "status:" << error.code << " mid:" << mid;
  const uint64_t ackSeq = MemCache::RemoveIgnoreSeq(mid);
  IM_LOG_DEBUG << "data:" << data;
  if (error.code != 0) {
    IM_LOG_WARN << "async pull single message status:" << error.code << " data size:" << data.size();
    return;
  }
  IM_LOG_INFO << "async pull single message success.";
  IM_LOG_DEBUG << "ignore:" << ackSeq;
}

void PullGroupMsgCallback(const std::string& data, const std::string& context, const ms::AppException& error) {
  MemCache::ResetSyncStatus(context);
  IM_LOG_DEBUG << "data:" << data;
  if (error.code != 0) {
    IM_LOG_WARN << "async pullGroupMessageCallback status:" << error.code << " data size:" << data.size();
    return;
  }
  IM_LOG_INFO << "async pullGroupMessageCallback status:success";
}

void GetConvCallback(const std::string& data, const std::string& context, const ms::AppException& error) {
  if (error.code != 0) {
    IM_LOG_ERROR << "status:" << error.code << " mid:" << context;
    return;
  }
  IM_LOG_DEBUG << "data:" << data;
}

}  // namespace im
}  // namespace ms
