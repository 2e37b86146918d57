#include "qlink_im/im_api_room.h"

#include <exception>

#include "qlink_base/nub_uuid.h"
#include "im/src/im_call.h"

namespace ms {
namespace im {

CreateRoomResponse::~CreateRoomResponse() = default;
JoinRoomResponse::~JoinRoomResponse() = default;
GetRoomMemberResponse::~GetRoomMemberResponse() = default;
GetRoomMemberSizeResponse::~GetRoomMemberSizeResponse() = default;
GetRoomInfoResponse::~GetRoomInfoResponse() = default;
GetRoomListResponse::~GetRoomListResponse() = default;

namespace {

nub::Json::Value roomIdValue(unsigned long long roomid) {
  return nub::Json::Value(static_cast<nub::Json::UInt64>(roomid));
}

bool refuseEmptyName(const std::string& name, ms::BaseResponse& response) {
  if (!name.empty()) return false;
  response.code = -17;
  response.msg = GetErrorMessage(-17) + "room name:" + name;
  return true;
}

// Members of "member" appended one by one, so those read before a bad one
// stay.
void readMembers(const nub::Json::Value& data, GetRoomMemberResponse& out, bool withSeq) {
  const nub::Json::Value& list = data["member"];
  const nub::Json::ArrayIndex n = list.size();
  if (withSeq) IM_LOG_INFO << "member size:" << static_cast<uint32_t>(n);
  for (nub::Json::ArrayIndex i = 0; i < n; ++i) {
    const nub::Json::Value& e = list[i];
    GetRoomMemberResponse::Member m;
    m.ext = e["ext"].asString();
    m.appid = e["appid"].asString();
    m.uid = e["uid"].asString();
    m.platform = e["platform"].asInt();
    m.is_creator = e["is_creator"].asBool();
    if (withSeq) m.seq = e["seq"].asUInt64();
    out.members.push_back(m);
  }
}

template <typename Rsp>
Rsp& roomAs(const std::shared_ptr<ms::BaseResponse>& response) {
  return static_cast<Rsp&>(*response);
}

// Reads a command reply: the envelope, then its data as rsp. What was read
// before a failure stays in rsp.
template <typename Rsp>
bool readCmdReply(const std::string& reply, Rsp& rsp, std::string& error) {
  try {
    ReadCmdBody(reply, rsp);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

enum class CmdOutcome { kFailed, kRead, kUnreadable };

// One command call on "im/cmd" into response, whose mid is the call's: the
// call's failure code, or the reply read, or -12 when it cannot be read.
template <typename Rsp>
CmdOutcome cmdCall(const std::string& method, const std::string& packet, Rsp& response, std::string& error) {
  const std::string mid = nub::createUuid();
  std::string reply;
  const int result = IMCmdSyncCall(method, mid, packet, reply, requestTimeoutMs());
  CmdOutcome outcome = CmdOutcome::kRead;
  if (result != 0) {
    response.code = result;
    response.msg = GetErrorMessage(result);
    outcome = CmdOutcome::kFailed;
  } else if (!readCmdReply(reply, response, error)) {
    response.code = -12;
    response.msg = GetErrorMessage(-12);
    outcome = CmdOutcome::kUnreadable;
  }
  response.mid = mid;
  return outcome;
}

}  // namespace

std::shared_ptr<CreateRoomResponse> CreateRoom(const CreateRoomInfo& info) {
  IM_LOG_INFO << "call CreateRoom. room_name:" << info.name << " room_size:" << info.max_size;
  auto response = std::make_shared<CreateRoomResponse>();
  if (refuseEmptyName(info.name, *response)) return response;
  nub::Json::Value data(nub::Json::objectValue);
  data["name"] = info.name;
  data["password"] = info.password;
  data["max_size"] = static_cast<nub::Json::UInt>(info.max_size);
  data["is_notify"] = static_cast<nub::Json::Int>(info.is_notify);
  data["remark"] = info.remark;
  data["live_addr"] = info.live_addr;
  data["notice"] = info.notice;
  data["ext"] = info.ext;
  data["creator_ext"] = info.creator_ext;
  data["room_period"] = static_cast<nub::Json::UInt>(info.room_period);
  if (!info.white_appids.empty()) {
    nub::Json::Value& appids = data["white_appids"] = nub::Json::Value(nub::Json::arrayValue);
    for (const auto& appid : info.white_appids) appids.append(appid);
  }
  data["cahce_size"] = static_cast<nub::Json::Int>(info.cache_size);
  data["ext_editable"] = static_cast<nub::Json::Int>(info.ext_editable);
  IMDataRequest(NetMethod::CREATE_ROOM, data, response,
                [](const nub::Json::Value& d, std::shared_ptr<ms::BaseResponse> r) {
                  roomAs<CreateRoomResponse>(r).roomid = d["roomid"].asUInt64();
                });
  return response;
}

std::shared_ptr<ms::BaseResponse> DeleteRoom(const unsigned long long& roomid) {
  IM_LOG_INFO << "call DeleteRoom. roomid:" << static_cast<uint64_t>(roomid);
  auto response = std::make_shared<ms::BaseResponse>();
  nub::Json::Value data(nub::Json::objectValue);
  data["roomid"] = roomIdValue(roomid);
  IMDataRequest(NetMethod::DELETE_ROOM, data, response);
  return response;
}

std::shared_ptr<JoinRoomResponse> JoinRoom(const unsigned long long& roomid, const std::string& password,
                                           const std::string& ext) {
  IM_LOG_INFO << "call JoinRoom. roomid:" << static_cast<uint64_t>(roomid);
  auto response = std::make_shared<JoinRoomResponse>();
  nub::Json::Value data(nub::Json::objectValue);
  data["roomid"] = roomIdValue(roomid);
  data["password"] = password;
  data["ext"] = ext;
  IMDataRequest(NetMethod::JOIN_ROOM, data, response,
                [](const nub::Json::Value& d, std::shared_ptr<ms::BaseResponse> r) {
                  roomAs<JoinRoomResponse>(r).mute_status = d["mute_status"].asInt();
                });
  return response;
}

std::shared_ptr<ms::BaseResponse> QuitRoom(unsigned long long roomid, bool notify) {
  IM_LOG_INFO << "call QuitRoom. roomid:" << static_cast<uint64_t>(roomid) << " notify:" << notify;
  auto response = std::make_shared<ms::BaseResponse>();
  nub::Json::Value data(nub::Json::objectValue);
  data["roomid"] = roomIdValue(roomid);
  if (notify) data["notify"] = true;
  IMDataRequest(NetMethod::QUIT_ROOM, data, response);
  return response;
}

std::shared_ptr<GetRoomMemberResponse> GetRoomMember(const unsigned long long& roomid) {
  IM_LOG_INFO << "call GetRoomMember. roomid:" << static_cast<uint64_t>(roomid);
  auto response = std::make_shared<GetRoomMemberResponse>();
  nub::Json::Value data(nub::Json::objectValue);
  data["roomid"] = roomIdValue(roomid);
  IMDataRequest(NetMethod::GET_ROOM_MEMBER, data, response,
           [](const nub::Json::Value& d, std::shared_ptr<ms::BaseResponse> r) {
             readMembers(d, roomAs<GetRoomMemberResponse>(r), false);
           });
  return response;
}

std::shared_ptr<GetRoomMemberResponse> GetRoomMemberBySeq(const unsigned long long& roomid,
                                                          const unsigned long long& seq, int size, bool order) {
  IM_LOG_INFO << "call GetRoomMemberBySeq. roomid:" << static_cast<uint64_t>(roomid)
              << " begin seq:" << static_cast<uint64_t>(seq) << " size:" << static_cast<int32_t>(size)
              << " order:" << order;
  auto response = std::make_shared<GetRoomMemberResponse>();
  nub::Json::Value data(nub::Json::objectValue);
  data["roomid"] = roomIdValue(roomid);
  data["seq"] = static_cast<nub::Json::UInt64>(seq);
  data["size"] = static_cast<nub::Json::Int>(size);
  data["order"] = order;
  IMDataRequest(NetMethod::GET_ROOM_MEMBER_BY_SEQ, data, response,
           [](const nub::Json::Value& d, std::shared_ptr<ms::BaseResponse> r) {
             readMembers(d, roomAs<GetRoomMemberResponse>(r), true);
           });
  return response;
}

std::shared_ptr<GetRoomMemberSizeResponse> GetRoomMemberSize(const unsigned long long& roomid) {
  IM_LOG_INFO << "call GetRoomMemberSize. roomid:" << static_cast<uint64_t>(roomid);
  auto response = std::make_shared<GetRoomMemberSizeResponse>();
  nub::Json::Value data(nub::Json::objectValue);
  data["roomid"] = roomIdValue(roomid);
  IMDataRequest(NetMethod::GET_ROOM_MEMBER_SIZE, data, response,
           [](const nub::Json::Value& d, std::shared_ptr<ms::BaseResponse> r) {
             roomAs<GetRoomMemberSizeResponse>(r).size = d["size"].asUInt();
           });
  return response;
}

std::shared_ptr<GetRoomInfoResponse> GetRoomInfo(const unsigned long long& roomid) {
  IM_LOG_INFO << "call GetRoomInfo. roomid:" << static_cast<uint64_t>(roomid);
  auto response = std::make_shared<GetRoomInfoResponse>();
  nub::Json::Value data(nub::Json::objectValue);
  data["roomid"] = roomIdValue(roomid);
  IMDataRequest(NetMethod::GET_ROOM_INFO, data, response,
           [](const nub::Json::Value& d, std::shared_ptr<ms::BaseResponse> r) {
             auto& out = roomAs<GetRoomInfoResponse>(r);
             const nub::Json::Value& info = d["info"];
             out.name = info["name"].asString();
             out.create_time = info["create_time"].asUInt();
             out.creator_appid = info["creator_appid"].asString();
             out.creator_uid = info["creator_uid"].asString();
             out.creator_platform = info["creator_platform"].asInt();
             out.max_size = info["max_size"].asInt();
             out.has_password = info["has_password"].asBool();
             out.remark = info["remark"].asString();
             out.expire_time = info["expire_time"].asUInt();
             out.is_notify = info["is_notify"].asInt();
             out.mute = info["mute"].asInt();
             out.live_addr = info["live_addr"].asString();
             out.notice = info["notice"].asString();
             out.ext = info["ext"].asString();
           });
  return response;
}

std::shared_ptr<ms::BaseResponse> SetRoomInfo(const unsigned long long& roomid, const std::string& method,
                                              nub::Json::Value& data) {
  IM_LOG_INFO << "call SetRoomInfo. roomid:" << static_cast<uint64_t>(roomid) << " do " << method;
  auto response = std::make_shared<ms::BaseResponse>();
  // Only an object (or null, which becomes one) can take "roomid"; the JSON
  // library would throw out of the call for anything else.
  if (!data.isNull() && !data.isObject()) {
    response->code = -17;
    response->msg = GetErrorMessage(-17);
    return response;
  }
  data["roomid"] = roomIdValue(roomid);
  IMDataRequest(method, data, response);
  return response;
}

namespace {

std::shared_ptr<ms::BaseResponse> setOne(const unsigned long long& roomid, const std::string& method, const char* key,
                                         const nub::Json::Value& value) {
  nub::Json::Value data(nub::Json::objectValue);
  data[key] = value;
  return SetRoomInfo(roomid, method, data);
}

}  // namespace

std::shared_ptr<ms::BaseResponse> SetRoomMemberMaxSize(const unsigned long long& roomid, int maxSize) {
  return setOne(roomid, NetMethod::SET_ROOM_MEMBER_MAX_SIZE, "max_size", static_cast<nub::Json::Int>(maxSize));
}

std::shared_ptr<ms::BaseResponse> SetRoomExpireTime(const unsigned long long& roomid, int expireTime) {
  return setOne(roomid, NetMethod::SET_ROOM_EXPIRE_TIME, "expire_time", static_cast<nub::Json::Int64>(expireTime));
}

std::shared_ptr<ms::BaseResponse> SetRoomName(const unsigned long long& roomid, const std::string& name) {
  auto refused = std::make_shared<ms::BaseResponse>();
  if (refuseEmptyName(name, *refused)) {
    IM_LOG_INFO << "call SetRoomInfo. roomid:" << static_cast<uint64_t>(roomid) << " do " << NetMethod::SET_ROOM_NAME;
    return refused;
  }
  return setOne(roomid, NetMethod::SET_ROOM_NAME, "name", name);
}

std::shared_ptr<ms::BaseResponse> SetRoomPassword(const unsigned long long& roomid, const std::string& password) {
  return setOne(roomid, NetMethod::SET_ROOM_PASSWORD, "password", password);
}

std::shared_ptr<ms::BaseResponse> SetRoomLiveAddr(const unsigned long long& roomid, const std::string& liveAddr) {
  return setOne(roomid, NetMethod::SET_ROOM_LIVE_ADDR, "live_addr", liveAddr);
}

std::shared_ptr<ms::BaseResponse> SetRoomNotice(const unsigned long long& roomid, const std::string& notice) {
  return setOne(roomid, NetMethod::SET_ROOM_NOTICE, "notice", notice);
}

std::shared_ptr<ms::BaseResponse> SetRoomExt(const unsigned long long& roomid, const std::string& ext) {
  return setOne(roomid, NetMethod::SET_ROOM_EXT, "ext", ext);
}

std::shared_ptr<GetRoomListResponse> GetRoomList() {
  IM_LOG_INFO << "call GetRoomList.";
  auto response = std::make_shared<GetRoomListResponse>();
  IMDataRequest(NetMethod::GET_ROOM_LIST, nub::Json::Value(), response,
           [](const nub::Json::Value& d, std::shared_ptr<ms::BaseResponse> r) {
             auto& out = roomAs<GetRoomListResponse>(r);
             const nub::Json::Value& list = d["roomids"];
             const nub::Json::ArrayIndex n = list.size();
             IM_LOG_INFO << "roomList size:" << static_cast<uint32_t>(n);
             for (nub::Json::ArrayIndex i = 0; i < n; ++i) out.roomids.insert(list[i].asUInt64());
           });
  return response;
}

std::shared_ptr<PullHisMessageResponse> PullHisRoomMessage(const unsigned long long& roomid,
                                                           const unsigned long long& seq, int size,
                                                           const std::set<int>& msgTypes) {
  IM_LOG_INFO << "call PullHisRoomMessage. roomid:" << static_cast<uint64_t>(roomid)
              << " seqid:" << static_cast<uint64_t>(seq) << " size:" << static_cast<int32_t>(size);
  auto response = std::make_shared<PullHisMessageResponse>();
  nub::Json::Value data(nub::Json::objectValue);
  data["roomid"] = roomIdValue(roomid);
  data["seq_id"] = static_cast<nub::Json::UInt64>(seq);
  data["size"] = static_cast<nub::Json::Int>(size);
  if (!msgTypes.empty()) {
    nub::Json::Value& types = data["msg_types"] = nub::Json::Value(nub::Json::arrayValue);
    for (int type : msgTypes) types.append(type);
  }
  IMDataRequest(NetMethod::PULL_HIS_ROOM_MESSAGE, data, response, &ReadHisMessages);
  return response;
}

std::shared_ptr<PullHisMessageResponse> PullHisRoomRecentMsg(const unsigned long long& roomid, int size) {
  IM_LOG_INFO << "call PullHisRoomRecentMsg. roomid:" << static_cast<uint64_t>(roomid)
              << " size:" << static_cast<int32_t>(size);
  auto response = std::make_shared<PullHisMessageResponse>();
  nub::Json::Value data(nub::Json::objectValue);
  data["roomid"] = roomIdValue(roomid);
  data["size"] = static_cast<nub::Json::Int>(size);
  IMDataRequest(NetMethod::PULL_HIS_ROOM_RECENT_MSG, data, response, &ReadHisMessages);
  return response;
}

std::shared_ptr<RoomCmdRsp> SendIMRoomCommand(RoomCmdReq& req, unsigned short flag) {
  IM_LOG_DEBUG << "SendIMRoomCommand roomid:" << req.roomid << " ttl:" << req.ttl << " flag:" << flag;
  auto response = std::make_shared<RoomCmdRsp>();
  if (req.data.size() > static_cast<size_t>(CMD_MAX_SIZE)) {
    response->code = -5;
    response->msg = GetErrorMessage(-5);
    return response;
  }
  CommandPack pack;
  pack.method = CmdMethodName::ROOM_CMD;
  pack.data = BuildSerial(req);
  pack.flag = flag;
  std::string error;
  const CmdOutcome outcome = cmdCall(CmdMethodName::ROOM_CMD, BuildSerial(pack), *response, error);
  if (outcome == CmdOutcome::kFailed) return response;
  // A reply that cannot be read is a failure, not the zero code of a record
  // left unread.
  if (outcome == CmdOutcome::kUnreadable) IM_LOG_ERROR << "exception:" << error;
  IM_LOG_DEBUG << "rsp code:" << response->code << " msg:" << response->msg << " tid:" << response->mid;
  return response;
}

std::shared_ptr<PullHisRoomCmdRsp> PullHisRoomCommand(PullHisRoomCmdReq& req) {
  IM_LOG_INFO << "PullHisRoomCommand roomid:" << req.roomid << " seqId:" << req.seq << " size:" << req.size;
  auto response = std::make_shared<PullHisRoomCmdRsp>();
  std::string error;
  const CmdOutcome outcome =
      cmdCall(CmdMethodName::PULL_HIS_ROOM_CMD, CreateCmdPack(CmdMethodName::PULL_HIS_ROOM_CMD, BuildSerial(req)),
              *response, error);
  if (outcome == CmdOutcome::kFailed) return response;
  if (outcome == CmdOutcome::kUnreadable) IM_LOG_INFO << "exception:" << error;
  IM_LOG_DEBUG << "PullHisRoomCommand mid:" << response->mid << " code:" << response->code << " msg:" << response->msg;
  return response;
}

}  // namespace im
}  // namespace ms
