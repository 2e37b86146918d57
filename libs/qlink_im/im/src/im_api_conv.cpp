#include "qlink_im/im_api_conv.h"

#include <vector>

#include "qlink_base/nub_uuid.h"
#include "im/src/im.h"
#include "im/src/im_call.h"
#include "im/src/im_param_check.h"
#include "im/src/im_sync_handle.h"

namespace ms {
namespace im {

namespace {

const char kReceiptMethod[] = "messageSingleReceipt";
const char kBadUid[] = "uid do not meet specifications";

int Type(TargetType type) { return static_cast<int>(type); }

nub::Json::Value ConvTarget(TargetType type, const std::string& id) {
  nub::Json::Value data(nub::Json::objectValue);
  data["target_type"] = Type(type);
  data["target_id"] = id;
  return data;
}

// Appends every conversation of "conv_list" in order; a wrong member type
// throws with the ones before kept.
void ReadConvList(const nub::Json::Value& data, std::shared_ptr<ms::BaseResponse> response) {
  auto* out = dynamic_cast<ConvListResponse*>(response.get());
  if (out == nullptr) return;
  const nub::Json::Value& list = data["conv_list"];
  const auto n = list.size();
  for (nub::Json::ArrayIndex i = 0; i < n; ++i) out->conv_list.push_back(IMConvUnmarshal(list[i]));
}

// The local calls read and write a login's store: in the store modes there
// is none before the first login and after Logout. False, with -203 "not
// login.", then.
bool StoreOk(ms::BaseResponse& response) {
  if (SyncHandle::instance().storeReady()) return true;
  IM_LOG_WARN << "not login. please query db after login.";
  response.code = -203;
  response.msg = "not login.";
  return false;
}

bool StoreOk() {
  if (SyncHandle::instance().storeReady()) return true;
  IM_LOG_WARN << "no login. please query db after login.";
  return false;
}

}  // namespace

// ---- conversations on the server

std::shared_ptr<ConvListResponse> GetRemoteConvList(const unsigned long long& lastTime, const int& size) {
  auto response = std::make_shared<ConvListResponse>();
  nub::Json::Value data(nub::Json::objectValue);
  data["lastTime"] = static_cast<nub::Json::UInt64>(lastTime);
  data["size"] = size;
  IMDataRequest(NetMethod::GET_REMOTE_CONV_LIST, data, response, ReadConvList);
  // Each write takes the next sort key: the server's last ends up first.
  ms::BaseResponse scratch;
  for (const auto& conv : response->conv_list) SyncHandle::instance().updateLocalConv(conv, scratch);
  return response;
}

std::shared_ptr<ms::BaseResponse> UpdateRemoteConvReadSeq(TargetType type, const std::string& id,
                                                          const unsigned long long& readSeq,
                                                          const unsigned long long& begin) {
  auto response = std::make_shared<ms::BaseResponse>();
  nub::Json::Value data = ConvTarget(type, id);
  data["seq_id"] = static_cast<nub::Json::UInt64>(readSeq);
  data["begin"] = static_cast<nub::Json::UInt64>(begin);
  IMDataRequest(NetMethod::UPDATE_REMOTE_CONV_READ_SEQ, data, response);
  UpdateLocalConvReadSeq(type, id, readSeq);
  return response;
}

std::shared_ptr<ms::BaseResponse> UpdateRemoteConvTop(TargetType type, const std::string& id, bool on) {
  auto response = std::make_shared<ms::BaseResponse>();
  nub::Json::Value data = ConvTarget(type, id);
  data["on"] = on ? 1 : 0;
  IMDataRequest(NetMethod::UPDATE_REMOTE_CONV_TOP, data, response);
  UpdateLocalConvTop(type, id, on);
  return response;
}

std::shared_ptr<ms::BaseResponse> UpdateRemoteConvNotdisturb(TargetType type, const std::string& id, bool on) {
  auto response = std::make_shared<ms::BaseResponse>();
  nub::Json::Value data = ConvTarget(type, id);
  data["on"] = on ? 1 : 0;
  IMDataRequest(NetMethod::UPDATE_REMOTE_CONV_NOT_DISTURB, data, response);
  UpdateLocalConvNotdisturb(type, id, on);
  return response;
}

// ---- the local conversation list

std::shared_ptr<ConvListResponse> GetLocalConvList() {
  auto response = std::make_shared<ConvListResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().getLocalConvList(*response);
  return response;
}

std::shared_ptr<ConvListResponse> GetLocalConvList(unsigned long long sortBound, int size) {
  auto response = std::make_shared<ConvListResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().getLocalConvList(sortBound, size, *response);
  return response;
}

std::shared_ptr<ms::BaseResponse> CreateLocalConv(TargetType type, const std::string& id) {
  auto response = std::make_shared<ms::BaseResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().createLocalConv(Type(type), id, *response);
  return response;
}

std::shared_ptr<ConvResponse> QueryLocalConv(TargetType type, const std::string& id) {
  auto response = std::make_shared<ConvResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().getLocalConv(Type(type), id, *response);
  return response;
}

std::shared_ptr<ms::BaseResponse> DelLocalConv(TargetType type, const std::string& id) {
  auto response = std::make_shared<ms::BaseResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().deleteLocalConv(Type(type), id, *response);
  return response;
}

std::shared_ptr<ms::BaseResponse> UpdateLocalConvReadSeq(TargetType type, const std::string& id,
                                                         const unsigned long long& readSeq) {
  auto response = std::make_shared<ms::BaseResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().updateLocalConvReadSeq(Type(type), id, readSeq, *response);
  return response;
}

std::shared_ptr<ms::BaseResponse> UpdateLocalConvTop(TargetType type, const std::string& id, bool on) {
  auto response = std::make_shared<ms::BaseResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().updateLocalConvTop(Type(type), id, on ? 1 : 0, *response);
  return response;
}

std::shared_ptr<ms::BaseResponse> UpdateLocalConvNotdisturb(TargetType type, const std::string& id, bool on) {
  auto response = std::make_shared<ms::BaseResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().updateLocalConvNotDisturb(Type(type), id, on ? 1 : 0, *response);
  return response;
}

// ---- local messages

namespace {

// The peer uid check of the record functions; false when it failed.
bool PeerOk(const std::string& peer, ms::BaseResponse& response) {
  if (CheckParameter::CheckUid(peer)) return true;
  response.code = -17;
  response.msg = kBadUid;
  return false;
}

}  // namespace

std::shared_ptr<IMMessage> QueryLocalSingleMessage(const unsigned long long& msgId) {
  ms::BaseResponse response;
  IMMessage msg;
  if (!StoreOk(response)) return std::make_shared<IMMessage>();
  SyncHandle::instance().queryLocalSingleMessage(msgId, msg, response);
  if (response.code != 0) return std::make_shared<IMMessage>();
  return std::make_shared<IMMessage>(msg);
}

std::shared_ptr<ms::BaseResponse> UpdateLocalSingleMessage(const unsigned long long& msgId,
                                                           std::shared_ptr<IMMessage> msg) {
  auto response = std::make_shared<ms::BaseResponse>();
  if (!msg) {
    // Nothing to write: refused rather than dereferenced.
    response->code = -17;
    response->msg = GetErrorMessage(-17) + "msg is null";
    return response;
  }
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().updateLocalSingleMessage(msgId, *msg, *response);
  return response;
}

std::shared_ptr<PullHisMessageResponse> GetLocalSingleMessage(const std::string& peer, const std::string& appid,
                                                              unsigned long long seq, int count, int msgType) {
  auto response = std::make_shared<PullHisMessageResponse>();
  if (!PeerOk(peer, *response)) return response;
  const std::string self = Im::instance().getUid();
  if (self.empty()) {
    IM_LOG_WARN << "not login. please query db after login.";
    response->code = -203;
    response->msg = "not login.";
    return response;
  }
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().getLocalSingleMessage(appid, self, peer, seq, count, msgType, *response);
  return response;
}

std::shared_ptr<PullHisMessageResponse> GetLocalGroupMessage(const unsigned long long& gid, unsigned long long seq,
                                                             int count, int msgType) {
  auto response = std::make_shared<PullHisMessageResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().getLocalGroupMessage(gid, seq, count, msgType, *response);
  return response;
}

std::shared_ptr<ms::BaseResponse> DeleteLocalSingleMessage(unsigned long long msgId) {
  auto response = std::make_shared<ms::BaseResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().deleteLocalSingleMessage(msgId, *response);
  return response;
}

std::shared_ptr<ms::BaseResponse> DeleteLocalGroupMessage(unsigned long long msgId) {
  auto response = std::make_shared<ms::BaseResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().deleteLocalGroupMessage(msgId, *response);
  return response;
}

std::shared_ptr<ms::BaseResponse> DeleteLocalSingleMessageByTime(int time) {
  auto response = std::make_shared<ms::BaseResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().deleteLocalSingleMessageByTime(time, *response);
  return response;
}

std::shared_ptr<ms::BaseResponse> DeleteLocalGroupMessageByTime(int time) {
  auto response = std::make_shared<ms::BaseResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().deleteLocalGroupMessageByTime(time, *response);
  return response;
}

std::shared_ptr<ms::BaseResponse> DeleteLocalAllSingleMessage() {
  auto response = std::make_shared<ms::BaseResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().deleteLocalAllSingleMessage(*response);
  return response;
}

std::shared_ptr<ms::BaseResponse> DeleteLocalAllGroupMessage() {
  auto response = std::make_shared<ms::BaseResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().deleteLocalAllGroupMessage(*response);
  return response;
}

std::shared_ptr<ms::BaseResponse> DeleteLocalSingleMessageByUid(const std::string& peer, const std::string& appid) {
  auto response = std::make_shared<ms::BaseResponse>();
  const std::string self = Im::instance().getUid();
  if (self.empty()) {
    IM_LOG_WARN << "no login. please query db after login.";
    response->code = -203;
    response->msg = "no login.";
    return response;
  }
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().deleteLocalSingleMessageByUid(appid, self, peer, *response);
  return response;
}

// ---- receipts and counts

namespace {

// The one-way receipt push; its result.
int MessageReceiptEvent(const std::set<uint64_t>& ids, const std::string& peer) {
  nub::Json::Value data(nub::Json::objectValue);
  data["to_uid"] = peer;
  nub::Json::Value list(nub::Json::arrayValue);
  for (uint64_t id : ids) list.append(static_cast<nub::Json::UInt64>(id));
  data["msg_ids"] = list;
  if (SyncHandle::instance().getMode() == MODE_MULTI_SYNC) data["sdk_mode"] = MODE_MULTI_SYNC;
  const std::string mid = nub::createUuid();
  const std::string text = CreatePack(kReceiptMethod, data).toStyledString();
  const int result = IMSyncPush(QLINK_IM_MESSAGE, kReceiptMethod, mid, text);
  if (result != 0) IM_LOG_ERROR << "async push failed. code:" << result << "mid:" << mid;
  return result;
}

}  // namespace

std::shared_ptr<ms::BaseResponse> SetSingleReceipt(const std::set<unsigned long long>& msgIds,
                                                   const std::string& peer) {
  auto response = std::make_shared<ms::BaseResponse>();
  const std::string self = Im::instance().getUid();
  if (!PeerOk(peer, *response)) return response;
  if (self.empty()) {
    IM_LOG_WARN << "not login. please query db after login.";
    response->code = -203;
    response->msg = "not login.";
    return response;
  }
  SyncHandle& handle = SyncHandle::instance();
  // Only what the peer sent is acknowledged.
  std::set<uint64_t> kept;
  for (unsigned long long id : msgIds)
    if (!handle.isMsgSendBySelf(id, self)) kept.insert(id);
  IM_LOG_INFO << "set single message readed. sendMsgIds size:" << static_cast<unsigned long>(kept.size());
  if (kept.empty()) {
    response->code = 0;
    return response;
  }
  response->code = MessageReceiptEvent(kept, peer);
  // Read here whether or not the peer heard of it.
  handle.setLocalSingleMsgReaded(kept, 0);
  return response;
}

std::shared_ptr<ms::BaseResponse> MarkSingleAllMessagesAsRead(const std::string& peer, const std::string& appid) {
  auto response = std::make_shared<ms::BaseResponse>();
  if (!StoreOk(*response)) return response;
  SyncHandle::instance().setLocalSingleMsgReaded(appid, peer, *response);
  return response;
}

int GetSingleReceipt(unsigned long long msgId) {
  if (!StoreOk()) return -1;
  return SyncHandle::instance().getLocalSingleReceipt(msgId);
}

int GetSingleUnreadCount(const std::string& peer, const std::string& appid) {
  if (!CheckParameter::CheckUid(peer)) return -1;
  if (!StoreOk()) return -1;
  return SyncHandle::instance().getLocalSingleUnreadCount(appid, peer);
}

int GetAllSingleUnreadCount() {
  const std::string self = Im::instance().getUid();
  if (self.empty()) {
    IM_LOG_WARN << "no login. please query db after login.";
    return -1;
  }
  if (!StoreOk()) return -1;
  return SyncHandle::instance().getAllLocalSingleUnreadCount(self);
}

int GetLocalSingleMessageNum(const std::string& peer, const std::string&) {
  if (!CheckParameter::CheckUid(peer)) return -1;
  const std::string self = Im::instance().getUid();
  if (self.empty()) {
    IM_LOG_WARN << "no login. please query db after login.";
    return -1;
  }
  if (!StoreOk()) return -1;
  return SyncHandle::instance().getLocalSingleMessageNum(self, peer);
}

}  // namespace im
}  // namespace ms
