// Where the server's pushes arrive and the one way out to the
// application's callbacks. The slots are atomic: setters run on the
// application's threads while the dispatch threads read them.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/app/src/api.h"
#include "qlink_base/nub_json.h"
#include "qlink_im/im_api.h"
#include "qlink_im/im_serial.h"

namespace ms {
namespace im {

typedef void (*LoginStatusCallback)(int code);
typedef void (*LogoutStatusCallback)(int code);
typedef void (*RecvSingleCmdCallback)(const SingleCmdData& data, const ms::Context& ctx);
typedef void (*RecvRoomCmdCallback)(const RoomCmdData& data, const ms::Context& ctx);
typedef void (*IMMessageCallback)(std::shared_ptr<IMMessage> msg, const ms::Context& ctx);
typedef void (*IMNotifyCallback)(std::shared_ptr<IMNotify> notify, const ms::Context& ctx);
typedef void (*ConvUpdateCallback)(const std::vector<Conversation>& convs);
typedef void (*AsyncSingleCmdCallback)(const SingleCmdReq& req, const SingleCmdRsp& rsp, int code, long long seq);

class Handler {
 public:
  static Handler& instance();

  // Null until the application sets them.
  std::atomic<LoginStatusCallback> loginCB{nullptr};
  std::atomic<LogoutStatusCallback> logoutCB{nullptr};
  std::atomic<RecvSingleCmdCallback> singleCmdCB{nullptr};
  std::atomic<RecvRoomCmdCallback> roomCmdCB{nullptr};
  std::atomic<IMMessageCallback> singleDataCB{nullptr};
  std::atomic<IMMessageCallback> groupDataCB{nullptr};
  std::atomic<IMMessageCallback> roomDataCB{nullptr};
  std::atomic<IMNotifyCallback> notifyCB{nullptr};
  std::atomic<ConvUpdateCallback> convUpdateCB{nullptr};
  std::atomic<AsyncSingleCmdCallback> asyncSingleCmdResultCB{nullptr};

  // The receivers of "im/data", "im/cmd" and the connection status.
  void onData(const std::string& data, const ms::Context& ctx);
  void onCmd(const std::string& data, const ms::Context& ctx);
  void onStatus(const ms::AppException& status);

  // Handlers of the pushed methods, by the envelope's "method".
  static void onSingleChatHandle(const nub::Json::Value& root, const ms::Context& ctx);
  static void onGroupChatHandle(const nub::Json::Value& root, const ms::Context& ctx);
  static void onRoomChatHandle(const nub::Json::Value& root, const ms::Context& ctx);
  static void onNotifyHandle(const nub::Json::Value& root, const ms::Context& ctx);
  static void onPullMessageNotifyHandle(const nub::Json::Value& root, const ms::Context& ctx);
  static void onPullUnReadNotifyHandle(const nub::Json::Value& root, const ms::Context& ctx);
  static void onSystemCmdHandle(const nub::Json::Value& root, const ms::Context& ctx);

  // Applies a read receipt carried by an operate message.
  static void notifyDeal(const IMMessage& msg, const ms::Context& ctx);

  // Each calls its slot, or warns when it is empty.
  void doCallLoginCB(const int& code);
  void doCallLogoutCB(const int& code);
  void doCallSingleCmdCB(const SingleCmdData& data, const ms::Context& ctx);
  void doCallRoomCmdCB(const RoomCmdData& data, const ms::Context& ctx);
  void doCallSingleDataCB(const IMMessage& msg, const ms::Context& ctx);
  void doCallGroupDataCB(const IMMessage& msg, const ms::Context& ctx);
  void doCallRoomDataCB(const IMMessage& msg, const ms::Context& ctx);
  void doCallNotifyCB(const IMNotify& notify, const ms::Context& ctx);
  void doCallConvUpdateCB(std::vector<Conversation>& convs);
  void doCallAsyncSingleCmdCB(const SingleCmdReq& req, const SingleCmdRsp& rsp, int code, long long seq);

  // ---- command pulls and room message pulls (im_handler_cmd.cpp)
  // Pulls up to size single commands from the recorded position; size 0
  // acknowledges that position one way.
  void doPullSingleCmd(int size);
  // The same for one room's commands.
  void doPullRoomCmd(unsigned long long roomId, int size);
  // Reply handlers of the two pulls; context is the pull's local context.
  static void onPullSingleCmdHandle(const std::string& reply, const std::string& context,
                                    const ms::AppException& status);
  static void onPullRoomCmdHandle(const std::string& reply, const std::string& context,
                                  const ms::AppException& status);
  // The receipt a pushed command asks for with flag bit 0.
  static void doCmdStatAck();
  // Pulls size messages of a room from seqId; size 0 acknowledges seqId.
  void doPullRoomMsg(unsigned long long roomId, unsigned long long seqId, int size);
  // Reply handler of the room message pull; context is the room's sync key.
  static void onPullRoomMsg(const std::string& reply, const std::string& context, const ms::AppException& status);
  // ---- end command pulls

 private:
  Handler() = default;
  Handler(const Handler&) = delete;
  Handler& operator=(const Handler&) = delete;
};

}  // namespace im
}  // namespace ms
