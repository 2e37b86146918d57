#include "im/src/im_handler.h"

#include <exception>
#include <map>
#include <set>

#include "qlink_base/nub_string.h"
#include "im/src/im.h"
#include "im/src/im_call.h"
#include "im/src/im_param_check.h"
#include "im/src/im_sync_handle.h"

namespace ms {
namespace im {

Handler& Handler::instance() {
  static Handler handler;
  return handler;
}

// onCmd: im_handler_cmd.cpp

// ---------------------------------------------------------------- connection status

void Handler::onStatus(const ms::AppException& status) {
  // The user whose store was opened here last; touched only on the
  // module's work thread.
  static std::string lastUid;
  IM_LOG_INFO << "[im] conn status code:" << status.code << " msg:" << status.what();
  Im& im = Im::instance();
  if (status.code != 0) {
    if (im.connectionLost()) doCallLogoutCB(status.code);
    return;
  }
  const std::string uid = im.getUid();
  const int s = im.status();
  IM_LOG_INFO << "im module status:" << s << " uid:" << (uid.empty() ? std::string("Empty") : uid);
  if (s == Im::STATUS_LOGGING_IN) {
    IM_LOG_INFO << "do loginTask. im status:" << s;
    im.doBind();
    return;
  }
  if (s != Im::STATUS_IDLE || uid.empty() || uid == lastUid) return;
  // The uid names the store's file: one the module would refuse for a
  // login opens nothing.
  if (!CheckParameter::CheckUid(uid)) {
    IM_LOG_ERROR << "refuse uid of the client core. no local store, no pull. uid:" << uid;
    return;
  }
  lastUid = uid;
  im.clear();
  IM_LOG_INFO << "do init db. im status:" << s << " uid:" << uid;
  SyncHandle& sync = SyncHandle::instance();
  sync.initDB(uid);
  sync.start(uid);
}

// ---------------------------------------------------------------- end connection status

void Handler::doCallLoginCB(const int& code) {
  LoginStatusCallback cb = loginCB.load();
  if (cb == nullptr) {
    IM_LOG_WARN << "not found im login callback.";
    return;
  }
  cb(code);
}

void Handler::doCallLogoutCB(const int& code) {
  LogoutStatusCallback cb = logoutCB.load();
  if (cb == nullptr) {
    IM_LOG_WARN << "not found im logout callback.";
    return;
  }
  cb(code);
}

void Handler::doCallSingleCmdCB(const SingleCmdData& data, const ms::Context& ctx) {
  RecvSingleCmdCallback cb = singleCmdCB.load();
  if (cb == nullptr) {
    IM_LOG_WARN << "not found im single cmd callback.";
    return;
  }
  cb(data, ctx);
}

void Handler::doCallRoomCmdCB(const RoomCmdData& data, const ms::Context& ctx) {
  RecvRoomCmdCallback cb = roomCmdCB.load();
  if (cb == nullptr) {
    IM_LOG_WARN << "not found im room cmd callback.";
    return;
  }
  cb(data, ctx);
}

void Handler::doCallSingleDataCB(const IMMessage& msg, const ms::Context& ctx) {
  IMMessageCallback cb = singleDataCB.load();
  if (cb == nullptr) {
    IM_LOG_WARN << "not found im single data callback.";
    return;
  }
  cb(std::make_shared<IMMessage>(msg), ctx);
}

void Handler::doCallGroupDataCB(const IMMessage& msg, const ms::Context& ctx) {
  IMMessageCallback cb = groupDataCB.load();
  if (cb == nullptr) {
    IM_LOG_WARN << "not found im group data callback.";
    return;
  }
  cb(std::make_shared<IMMessage>(msg), ctx);
}

void Handler::doCallRoomDataCB(const IMMessage& msg, const ms::Context& ctx) {
  IMMessageCallback cb = roomDataCB.load();
  if (cb == nullptr) {
    IM_LOG_WARN << "not found im room data callback.";
    return;
  }
  cb(std::make_shared<IMMessage>(msg), ctx);
}

void Handler::doCallNotifyCB(const IMNotify& notify, const ms::Context& ctx) {
  IMNotifyCallback cb = notifyCB.load();
  if (cb == nullptr) {
    IM_LOG_WARN << "not found im notify callback.";
    return;
  }
  cb(std::make_shared<IMNotify>(notify), ctx);
}

void Handler::doCallConvUpdateCB(std::vector<Conversation>& convs) {
  ConvUpdateCallback cb = convUpdateCB.load();
  if (cb == nullptr) {
    IM_LOG_WARN << "not found im ConvUpdate callback.";
    return;
  }
  cb(convs);
}

void Handler::doCallAsyncSingleCmdCB(const SingleCmdReq& req, const SingleCmdRsp& rsp, int code, long long seq) {
  AsyncSingleCmdCallback cb = asyncSingleCmdResultCB.load();
  if (cb == nullptr) {
    IM_LOG_WARN << "not found im AsyncSingleCmd callback.";
    return;
  }
  cb(req, rsp, code, seq);
}

// ---------------------------------------------------------------- pushed data

namespace {

typedef void (*MethodHandler)(const nub::Json::Value& root, const ms::Context& ctx);

std::string styled(const nub::Json::Value& v) { return v.toStyledString(); }

// The user's own single-chat stream, pulled from its acknowledgement.
void pullOwnSingleStream(unsigned size) {
  SyncHandle& sync = SyncHandle::instance();
  const std::string uid = Im::instance().getUid();
  uint64_t seq = 0;
  if (!sync.readSingleAck(uid, seq)) {
    IM_LOG_ERROR << "single ack unreadable. no pull now. uid:" << uid;
    return;
  }
  sync.doPullSingleMsg(uid, seq, static_cast<int>(size), sync.getMode() == MODE_MULTI_SYNC, 0);
}

}  // namespace

void Handler::onData(const std::string& data, const ms::Context& ctx) {
  IM_LOG_DEBUG << "im/data. mid: " << ctx.mid << " msgtype:" << ctx.kind << " data size:" << data.size()
               << "\ndata:" << data;
  static const std::map<std::string, MethodHandler> s_handleMap = {
      {NetMethod::SINGLE_CHAT, &Handler::onSingleChatHandle},
      {NetMethod::GROUP_CHAT, &Handler::onGroupChatHandle},
      {NetMethod::ROOM_CHAT, &Handler::onRoomChatHandle},
      {"notify", &Handler::onNotifyHandle},
      {"pullMessageNotify", &Handler::onPullMessageNotifyHandle},
      {"pullUnReadNotify", &Handler::onPullUnReadNotifyHandle},
      {"systemCmd", &Handler::onSystemCmdHandle},
  };
  try {
    nub::Json::Value root;
    if (!JsonParse(data, root)) {
      IM_LOG_WARN << "mid:" << ctx.mid << " data parse failed. topic:" << ctx.topic << " data:" << data;
      return;
    }
    const std::string method = root["method"].asString();
    auto it = s_handleMap.find(method);
    if (it == s_handleMap.end()) {
      IM_LOG_ERROR << "recv not support method:" << method << " mid:" << ctx.mid;
      return;
    }
    it->second(root, ctx);
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "exception:" << e.what() << " data:" << data;
  }
}

void Handler::onSingleChatHandle(const nub::Json::Value& root, const ms::Context& ctx) {
  const nub::Json::Value data = root["data"];
  if (!(SyncHandle::instance().getFeature() & FEATURE_SINGLE_CHAT)) {
    // Command messages pass without the feature.
    if (data["msg_type"].asInt() != 4) {
      IM_LOG_ERROR << " SDK not open singlechat feature.";
      return;
    }
  }
  if (!data.isObject()) {
    IM_LOG_ERROR << "dataJson is not object:" << styled(data);
    return;
  }
  IMMessage msg;
  IMMessageBodyUnmarshal(data, msg);
  const std::string uid = Im::instance().getUid();
  SyncHandle& sync = SyncHandle::instance();
  if (!sync.handleMessage(msg, uid, ctx)) return;
  notifyDeal(msg, ctx);
  instance().doCallSingleDataCB(msg, ctx);
  // Saved and delivered: only now may the server count it.
  sync.ackMessage(msg, uid);
}

void Handler::onGroupChatHandle(const nub::Json::Value& root, const ms::Context& ctx) {
  if (!(SyncHandle::instance().getFeature() & FEATURE_GROUP_CHAT)) {
    IM_LOG_ERROR << " SDK not open groupchat feature.";
    return;
  }
  const nub::Json::Value data = root["data"];
  if (!data.isObject()) {
    IM_LOG_ERROR << "dataJson is not object:" << styled(data);
    return;
  }
  IMMessage msg;
  IMMessageBodyUnmarshal(data, msg);
  if (msg.target_appid.empty()) msg.target_appid = ms::getAppid();
  const std::string uid = Im::instance().getUid();
  SyncHandle& sync = SyncHandle::instance();
  if (!sync.handleMessage(msg, uid, ctx)) return;
  notifyDeal(msg, ctx);
  instance().doCallGroupDataCB(msg, ctx);
  sync.ackMessage(msg, uid);
}

void Handler::onRoomChatHandle(const nub::Json::Value& root, const ms::Context& ctx) {
  const nub::Json::Value data = root["data"];
  if (!data.isObject()) {
    IM_LOG_ERROR << "dataJson is not object:" << styled(data);
    return;
  }
  IMMessage msg;
  IMMessageBodyUnmarshal(data, msg);
  notifyDeal(msg, ctx);
  instance().doCallRoomDataCB(msg, ctx);
}

void Handler::onNotifyHandle(const nub::Json::Value& root, const ms::Context& ctx) {
  const nub::Json::Value data = root["data"];
  if (!data.isObject()) {
    IM_LOG_WARN << "notifyVal is not object:" << styled(data);
    return;
  }
  const int id = data["notify_id"].asInt();
  if (id == 16 || id == 17 || id == 18) {
    try {
      nub::Json::Value v;
      JsonParse(styled(data["notify_data"]), v);
      const int targetType = static_cast<int>(v["target_type"].asUInt());
      const std::string targetId = v["target_id"].asString();
      SyncHandle& sync = SyncHandle::instance();
      ms::BaseResponse scratch;
      if (id == 16)
        sync.updateLocalConvNotDisturb(targetType, targetId, v["on"].asBool() ? 1 : 0, scratch);
      else if (id == 17)
        sync.updateLocalConvTop(targetType, targetId, v["on"].asBool() ? 1 : 0, scratch);
      else
        sync.updateLocalConvReadSeq(targetType, targetId, v["seq_id"].asUInt64(), scratch);
    } catch (const std::exception& e) {
      IM_LOG_ERROR << "exception:" << e.what();
    }
  }
  IMNotify notify;
  notify.notify_id = data["notify_id"].asInt();
  notify.notify_data = styled(data["notify_data"]);
  notify.tseq = data["notify_data"]["tseq"].asUInt64();
  const std::string uid = Im::instance().getUid();
  SyncHandle& sync = SyncHandle::instance();
  const bool kept = notify.tseq != 0 && sync.handleNotify(notify, uid, ctx);
  instance().doCallNotifyCB(notify, ctx);
  if (kept) sync.ackNotify(notify, uid);
}

void Handler::onPullMessageNotifyHandle(const nub::Json::Value& root, const ms::Context&) {
  const nub::Json::Value& data = root["data"];
  const unsigned size = data["size"].asUInt();
  const std::string targetId = data["target_id"].asString();
  const unsigned targetType = data["target_type"].asUInt();
  IM_LOG_INFO << "recv pull message notify. begin pull msg. type:" << targetType;
  SyncHandle& sync = SyncHandle::instance();
  if (targetType == 3) {
    const uint64_t roomId = static_cast<uint64_t>(nub::atoll(targetId.c_str()));
    Handler::instance().doPullRoomMsg(roomId, Im::instance().getRoomMsgMaxSeq(roomId), static_cast<int>(size));
  } else if (targetType == 2) {
    sync.doPullGroupMsg(targetId, sync.getConvAck(2, targetId), static_cast<int>(size));
  } else if (targetType == 1) {
    pullOwnSingleStream(size);
  }
}

void Handler::onPullUnReadNotifyHandle(const nub::Json::Value& root, const ms::Context&) {
  IM_LOG_INFO << "recv unread message notify. begin pull single msg.";
  const unsigned size = root["data"]["size"].asUInt();
  IM_LOG_INFO << " pull unread notify size:" << size;
  pullOwnSingleStream(size);
}

void Handler::onSystemCmdHandle(const nub::Json::Value& root, const ms::Context&) {
  const nub::Json::Value& data = root["data"];
  const int code = data["code"].asInt();
  const std::string desc = data["desc"].asString();
  const nub::Json::Value extend = data["extend"];
  IM_LOG_DEBUG << "Recv IM SDK Control Cmd. cmdCode:" << code << "  cmdDesc:" << desc
               << "  cmdExt:" << styled(extend);
  if (code == 3) {
    IM_LOG_DEBUG << "Recv logout im command. logout now";
    Logout();
    return;
  }
  IM_LOG_ERROR << "IMSDK:Recv Unknown sdk control cmd! cmdCode:" << code << " cmdDesc:" << desc
               << " cmdExt:" << styled(extend);
}

void Handler::notifyDeal(const IMMessage& msg, const ms::Context&) {
  if (msg.msg_type != 11) return;
  auto content = std::dynamic_pointer_cast<OperateContent>(msg.msg_body);
  if (!content) return;
  IM_LOG_DEBUG << "get msgType 11 data: " << content->data;
  try {
    nub::Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    std::unique_ptr<nub::Json::CharReader> reader(builder.newCharReader());
    nub::Json::Value v;
    std::string errors;
    const std::string& text = content->data;
    if (!reader->parse(text.data(), text.data() + text.size(), &v, &errors)) return;
    if (v["id"].asInt() != 12) return;
    const nub::Json::Value& d = v["data"];
    const uint64_t time = d["time"].asUInt64();
    std::set<uint64_t> ids;
    for (const auto& id : d["msg_ids"]) ids.insert(id.asUInt64());
    SyncHandle::instance().setLocalSingleMsgReaded(ids, time);
  } catch (const std::exception& e) {
    IM_LOG_WARN << "json error " << e.what();
  }
}

}  // namespace im
}  // namespace ms
