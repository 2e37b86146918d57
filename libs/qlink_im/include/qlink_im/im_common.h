// What the module's requests and replies share: topics, log tags, method
// names, the error table, the size limits of what it sends, the request
// envelope and the reading of a reply into a response record.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "qlink_base/api.h"
#include "qlink_base/nub_json.h"

namespace ms {
namespace im {

// Topics of the client core's data channels; the module sends and
// receives on "im/data" and "im/cmd" only.
const std::string QLINK_IM_MESSAGE = "im/data";
const std::string QLINK_IM_CMD = "im/cmd";
const std::string QLINK_RTC_MESSAGE = "rtc/data";
const std::string QLINK_PUSH_MESSAGE = "push/data";
const std::string QLINK_ROUTE_MESSAGE = "route/data";
const std::string QLINK_REMOTE_MESSAGE = "remote/data";
const std::string QLINK_MONITOR_MESSAGE = "monitor/data";

// Log tags; the module writes every line under "IM".
const char* const LOG_TAG_BASE = "";
const char* const LOG_TAG_IM = "IM";
const char* const LOG_TAG_RTC = "RTC";
const char* const LOG_TAG_PUSH = "PUSH";

// The method field of a command packet on "im/cmd".
namespace CmdMethodName {
const std::string SINGLE_CMD = "singleCmd";
const std::string SINGLE_CMD_RSP = "singleCmdRsp";
const std::string ROOM_CMD = "roomCmd";
const std::string ROOM_CMD_RSP = "roomCmdRsp";
const std::string SINGLE_CMD_DATA = "singleCmdData";
const std::string ROOM_CMD_DATA = "roomCmdData";
const std::string SINGLE_NOTIFY = "singleNotify";
const std::string PULL_SINGLE_REQ = "pullSingleReq";
const std::string PULL_SINGLE_RSP = "pullSingleRsp";
const std::string ROOM_NOTIFY = "roomNotify";
const std::string PULL_ROOM_REQ = "pullRoomReq";
const std::string PULL_ROOM_RSP = "pullRoomRsp";
const std::string PULL_HIS_ROOM_CMD = "pullHisRoomCmd";
const std::string PULL_HIS_ROOM_CMD_RSP = "pullHisRoomCmdRsp";
}  // namespace CmdMethodName

// The "method" of a request envelope on "im/data", also the name of the
// request's call statistic.
namespace NetMethod {
const std::string SET_USER_PRIVATE_INFO = "setUserPrivateInfo";
const std::string GET_USER_PRIVATE_INFO = "getUserPrivateInfo";
const std::string GET_USER_EXTRA_INFO = "getUserExtraInfo";
const std::string GET_LOGIN_PLATFROM = "getLoginPlatform";
const std::string SINGLE_CHAT = "singleChat";
const std::string GROUP_CHAT = "groupChat";
const std::string ROOM_CHAT = "roomChat";
const std::string OPERATE_BLACK_LIST = "operateBlacklist";
const std::string CREATE_GROUP = "createGroup";
const std::string DELETE_GROUP = "deleteGroup";
const std::string JOIN_GROUP = "joinGroup";
const std::string QUIT_GROUP = "quitGroup";
const std::string GET_GROUP_LIST = "getGroupList";
const std::string GET_GROUP_INFO = "getGroupInfo";
const std::string GET_GROUP_MEMBER = "getGroupMember";
const std::string ADD_GROUP_MEMBER = "addGroupMember";
const std::string REMOVE_GROUP_MEMBER = "removeGroupMember";
const std::string SET_GROUP_INFO = "setGroupInfo";
const std::string SET_GROUP_NAME = "setGroupName";
const std::string SET_GROUP_NOTICE = "setGroupNotice";
const std::string SET_GROUP_OWNER = "setGroupOwner";
const std::string SET_GROUP_MEMBER_MAX_SIZE = "setGroupMemberMaxSize";
const std::string CREATE_ROOM = "createRoom";
const std::string DELETE_ROOM = "deleteRoom";
const std::string JOIN_ROOM = "joinRoom";
const std::string QUIT_ROOM = "quitRoom";
const std::string GET_ROOM_LIST = "getRoomList";
const std::string GET_ROOM_INFO = "getRoomInfo";
const std::string GET_ROOM_MEMBER = "getRoomMember";
const std::string GET_ROOM_MEMBER_SIZE = "getRoomMemberSize";
const std::string GET_ROOM_MEMBER_BY_SEQ = "getRoomMemberBySeq";
const std::string SET_ROOM_NAME = "setRoomName";
const std::string SET_ROOM_PASSWORD = "setRoomPassword";
const std::string SET_ROOM_EXPIRE_TIME = "setRoomExpireTime";
const std::string SET_ROOM_INFO = "setRoomInfo";
const std::string SET_ROOM_LIVE_ADDR = "setRoomLiveAddr";
const std::string SET_ROOM_NOTICE = "setRoomNotice";
const std::string SET_ROOM_EXT = "setRoomExt";
const std::string SET_ROOM_MEMBER_MAX_SIZE = "setRoomMemberMaxSize";
const std::string PULL_HIS_SINGLE_MESSAGE = "pullHisSingleMessage";
const std::string PULL_HIS_GROUP_MESSAGE = "pullHisGroupMessage";
const std::string PULL_HIS_ROOM_MESSAGE = "pullHisRoomMessage";
const std::string PULL_HIS_ROOM_RECENT_MSG = "pullHisRoomRecentMsg";
const std::string GET_ACTIVE_CONV_LIST = "getActiveConvList";
const std::string GET_REMOTE_CONV_LIST = "getRemoteConvList";
const std::string UPDATE_REMOTE_CONV_READ_SEQ = "updateRemoteConvReadSeq";
const std::string UPDATE_REMOTE_CONV_TOP = "updateRemoteConvTop";
const std::string UPDATE_REMOTE_CONV_NOT_DISTURB = "updateRemoteConvNotDisturb";
const std::string SYNC_MSG = "syncMsg";
const std::string SYNC_MESSAGE = "syncMessage";
const std::string PULL_ROOM_MESSAGE = "pullRoomMessage";
const std::string RECV_CMD_ACK = "recvCmdAck";
const std::string PULL_MUST_ARRIVE_NOTIFY = "pullMustArriveNotify";
}  // namespace NetMethod

// The text of code -123.
const std::string NOT_OPEN_S_OR_G_FEATURE_MSG = "sdk not open singchat/groupchat feature. please open it.";

// Limits of what the module sends.
const size_t IM_DATA_MAX_SIZE = 5120;
const int CMD_SMALL_MAX_SIZE = 10240;
const int CMD_MAX_SIZE = 32768;
// Default spacing of big command packets and default request limit.
const int CMD_BIG_INTERVAL_MS = 1000;
const int REQUEST_TIMEOUT_MS = 5000;

std::string GetErrorMessage(int code);

// {"method": method, "data": data}
nub::Json::Value CreatePack(const std::string& method, const nub::Json::Value& data);

typedef std::function<void(const nub::Json::Value& data, std::shared_ptr<ms::BaseResponse> response)> ResponseParser;

// Reads a blocking call's result and reply into response: the call's code,
// else the reply's "data"."code" and "message", then parser on "data" when
// that code is 0. A null response: nothing.
void CommonSyncCallParse(int result, const std::string& mid, const std::string& reply,
                         std::shared_ptr<ms::BaseResponse> response, ResponseParser parser);
void CommonSyncCallParse(int result, const std::string& mid, const std::string& reply,
                         std::shared_ptr<ms::BaseResponse> response);

// Server times are in seconds; acknowledgement times in milliseconds.
inline uint64_t Millis(uint32_t seconds) { return static_cast<uint64_t>(seconds) * 1000ULL; }

}  // namespace im
}  // namespace ms
