#include "im/src/im_handler.h"

#include "im/src/im_common.h"

namespace ms {
namespace im {

Handler& Handler::instance() {
  static Handler handler;
  return handler;
}

void Handler::onData(const std::string&, const ms::Context&) {}

void Handler::onCmd(const std::string&, const ms::Context&) {}

void Handler::onStatus(const ms::AppException&) {}

void Handler::onSingleChatHandle(const nub::Json::Value&, const ms::Context&) {}

void Handler::onGroupChatHandle(const nub::Json::Value&, const ms::Context&) {}

void Handler::onRoomChatHandle(const nub::Json::Value&, const ms::Context&) {}

void Handler::onNotifyHandle(const nub::Json::Value&, const ms::Context&) {}

void Handler::onPullMessageNotifyHandle(const nub::Json::Value&, const ms::Context&) {}

void Handler::onPullUnReadNotifyHandle(const nub::Json::Value&, const ms::Context&) {}

void Handler::onSystemCmdHandle(const nub::Json::Value&, const ms::Context&) {}

void Handler::notifyDeal(const IMMessage&, const ms::Context&) {}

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

}  // namespace im
}  // namespace ms
