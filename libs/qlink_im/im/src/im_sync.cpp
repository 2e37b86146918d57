#include "im/src/im_sync.h"

#include <exception>
#include <set>
#include <vector>

#include "qlink_base/nub_uuid.h"
#include "im/src/im_call.h"
#include "im/src/im.h"
#include "im/src/im_handler.h"
#include "im/src/im_mem_cache.h"
#include "qlink_im/im_serial.h"
#include "im/src/im_sync_handle.h"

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
// else, so a reply never leaves its key marked. A reply that parses but is
// not an object is logged and dropped; a member of the wrong type stops the
// handling at that point with an ERROR line.

namespace {

// The parsed reply when it is a JSON object; else false, logged.
bool ParseReply(const std::string& data, nub::Json::Value& root) {
  if (!JsonParse(data, root)) return false;
  if (!root.isObject()) {
    IM_LOG_ERROR << "reply is not an object. data:" << data;
    return false;
  }
  return true;
}

}  // namespace

void IMNotifyDeal(const IMMessage& msg) {
  auto content = std::dynamic_pointer_cast<OperateContent>(msg.msg_body);
  const std::string text = content ? content->data : std::string();
  IM_LOG_DEBUG << "get notify msg 11: " << text;
  try {
    nub::Json::Value v;
    if (!JsonParse(text, v)) return;
    if (!v.isObject() || !v["id"].isIntegral() || v["id"].asInt64() != 12) return;
    const nub::Json::Value& d = v["data"];
    const uint64_t time = d["time"].asUInt64();
    std::set<uint64_t> ids;
    for (const auto& id : d["msg_ids"]) ids.insert(id.asUInt64());
    SyncHandle::instance().setLocalSingleMsgReaded(ids, time);
  } catch (const std::exception& e) {
    IM_LOG_WARN << "MSG_OPERATE json error:" << e.what();
  }
}

void PullSingleMsgCallback(const std::string& data, const std::string& context, const ms::AppException& error) {
  const std::string mid = MemCache::ResetSyncStatus(context);
  IM_LOG_INFO << "status:" << error.code << " mid:" << mid;
  uint64_t ackSeq = MemCache::RemoveIgnoreSeq(mid);
  IM_LOG_DEBUG << "data:" << data;
  if (error.code != 0) {
    IM_LOG_WARN << "async pull single message status:" << error.code << " data size:" << data.size();
    return;
  }
  IM_LOG_INFO << "async pull single message success.";
  nub::Json::Value root;
  if (!ParseReply(data, root)) return;
  const nub::Json::Value& d = root["data"];
  try {
    SyncHandle& sync = SyncHandle::instance();
    const std::string uid = Im::instance().getUid();
    const bool multiSync = sync.getMode() == MODE_MULTI_SYNC;
    if (d.isMember("expired_seq")) {
      const uint64_t e = static_cast<uint64_t>(d["expired_seq"].asInt64());
      sync.setSingleAck(uid, e, 0);
      sync.doPullSingleMsg(uid, e, 20, multiSync, 0);
      return;
    }
    const bool cont = d["continue"].asBool();
    uint64_t ackTime = 0;
    std::vector<IMMessage> messages;
    std::vector<IMNotify> notifies;
    for (const auto& item : d["msg_list"]) {
      IMMessage msg;
      IMMessageBodyUnmarshal(item, msg);
      const int type = static_cast<int>(msg.target_type);
      if (type != 1) {
        IM_LOG_ERROR << "ignore message. message target_type:" << type;
        continue;
      }
      if (msg.tseq > ackSeq) {
        ackSeq = msg.tseq;
        ackTime = Millis(msg.time);
      }
      if (sync.isMsgReaded(1, msg.tseq, msg.msg_id)) {
        IM_LOG_INFO << "recv repeated singlechat message, discard it. tseq:" << msg.tseq;
        continue;
      }
      messages.push_back(msg);
    }
    for (const auto& item : d["notify_list"]) {
      IMNotify notify;
      IMNotifyUnmarshal(item, notify);
      if (notify.tseq > ackSeq) {
        ackSeq = notify.tseq;
        ackTime = 0;
      }
      if (sync.isMsgReaded(4, notify.tseq, 0)) {
        IM_LOG_INFO << "recv repeated notify message, discard it. notify_id:" << notify.notify_id
                    << " tseq:" << notify.tseq;
        continue;
      }
      notifies.push_back(notify);
    }
    IM_LOG_INFO << " pull single msg. continue:" << cont << ", singlechat message size:" << messages.size()
                << ", notify message size:" << notifies.size();
    // Saved and delivered first; the acknowledgement, stored and then sent,
    // never counts what the application has not got.
    if (cont || !messages.empty() || !notifies.empty()) {
      std::vector<bool> msgSaved, notifySaved;
      bool all = true;
      for (const auto& msg : messages) {
        msgSaved.push_back(sync.saveMessage(msg));
        all = all && msgSaved.back();
      }
      for (const auto& notify : notifies) {
        notifySaved.push_back(sync.saveNotify(notify));
        all = all && notifySaved.back();
      }
      Handler& handler = Handler::instance();
      const ms::Context none;
      for (size_t i = 0; i < messages.size(); ++i) {
        if (!msgSaved[i]) continue;  // pulled again, as nothing acknowledged it
        const IMMessage& msg = messages[i];
        if (msg.msg_type == 11) IMNotifyDeal(msg);
        handler.doCallSingleDataCB(msg, none);
        MemCache::AddRecentMessage(1, msg.tseq);
      }
      for (size_t i = 0; i < notifies.size(); ++i) {
        if (!notifySaved[i]) continue;
        handler.doCallNotifyCB(notifies[i], none);
        MemCache::AddRecentMessage(4, notifies[i].tseq);
      }
      if (!all) {
        IM_LOG_ERROR << "save failed. no acknowledgement; the next pull brings the batch again. ack:" << ackSeq;
        return;
      }
      for (const auto& msg : messages) sync.setConvAck(1, msg.from_id, msg.seq_id, Millis(msg.time));
    }
    if (ackSeq != 0) sync.setSingleAck(uid, ackSeq, ackTime);
    sync.doPullSingleMsg(uid, ackSeq, cont ? 20 : 0, multiSync, 0);
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "exception:" << e.what() << " dataVal:" << d.toStyledString();
  }
}

void PullGroupMsgCallback(const std::string& data, const std::string& context, const ms::AppException& error) {
  MemCache::ResetSyncStatus(context);
  IM_LOG_DEBUG << "data:" << data;
  if (error.code != 0) {
    IM_LOG_WARN << "async pullGroupMessageCallback status:" << error.code << " data size:" << data.size();
    return;
  }
  IM_LOG_INFO << "async pullGroupMessageCallback status:success";
  nub::Json::Value root;
  if (!ParseReply(data, root)) return;
  const nub::Json::Value& d = root["data"];
  try {
    SyncHandle& sync = SyncHandle::instance();
    const unsigned unread = d["unread"].asUInt();
    const int targetType = static_cast<int>(d["target_type"].asUInt());
    const std::string targetId = d["target_id"].asString();
    std::vector<IMMessage> kept;
    for (const auto& item : d["msgs"]) {
      IMMessage msg;
      IMMessageBodyUnmarshal(item, msg);
      if (sync.isMsgReaded(2, msg.msg_id, msg.msg_id)) {
        IM_LOG_INFO << "recv repeated grouchat message, discard it. msgid:" << msg.msg_id << " gid:" << targetId;
        continue;
      }
      kept.push_back(msg);
    }
    IM_LOG_INFO << "unread:" << unread << " targetType:" << targetType << " targetId:" << targetId
                << ", msgPtrs.size()=" << kept.size();
    if (kept.empty()) {
      sync.setConvAck(targetType, targetId, sync.getConvLastSeq(targetType, targetId), 0);
      return;
    }
    // As for single chat: saved and delivered before the positions move.
    std::vector<bool> saved;
    bool all = true;
    for (const auto& msg : kept) {
      saved.push_back(sync.saveMessage(msg));
      all = all && saved.back();
    }
    Handler& handler = Handler::instance();
    const ms::Context none;
    for (size_t i = 0; i < kept.size(); ++i) {
      if (!saved[i]) continue;
      const IMMessage& msg = kept[i];
      const int type = static_cast<int>(msg.target_type);
      if (type == 3)
        handler.doCallRoomDataCB(msg, none);
      else if (type == 2)
        handler.doCallGroupDataCB(msg, none);
      else if (type == 1)
        handler.doCallSingleDataCB(msg, none);
      else
        IM_LOG_WARN << "unknown message type:" << type;
      MemCache::AddRecentMessage(2, msg.msg_id);
    }
    if (!all) {
      IM_LOG_ERROR << "save failed. no acknowledgement; the next pull brings the batch again. targetId:" << targetId;
      return;
    }
    for (const auto& msg : kept) sync.setConvAck(targetType, targetId, msg.seq_id, Millis(msg.time));
    sync.doPullGroupMsg(targetId, sync.getConvAck(2, targetId), static_cast<int>(unread));
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "exception:" << e.what() << " dataVal:" << d.toStyledString();
  }
}

void GetConvCallback(const std::string& data, const std::string& context, const ms::AppException& error) {
  if (error.code != 0) {
    IM_LOG_ERROR << "status:" << error.code << " mid:" << context;
    return;
  }
  IM_LOG_DEBUG << "data:" << data;
  if (data.empty()) return;
  nub::Json::Value root;
  if (!ParseReply(data, root)) return;
  const nub::Json::Value& d = root["data"];
  try {
    // Everything is read before anything is written, so a bad member
    // leaves no half-written list behind.
    const nub::Json::Value& list = d["conv_list"];
    const uint64_t stime = d["stime"].asUInt64();
    std::vector<Conversation> convs;
    for (const auto& item : list) convs.push_back(IMConvUnmarshal(item));
    IM_LOG_INFO << " rsp size:" << convs.size();
    SyncHandle& sync = SyncHandle::instance();
    if (!convs.empty()) {
      for (const auto& conv : convs) {
        ms::BaseResponse scratch;
        sync.updateLocalConv(conv, scratch);
      }
      Handler::instance().doCallConvUpdateCB(convs);
    }
    sync.syncConversation(convs, stime);
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "exception:" << e.what() << " dataVal:" << d.toStyledString();
  }
}

}  // namespace im
}  // namespace ms
