// Chat rooms on the server: management, members, attributes, the room
// list, room history and room commands. Each call is one blocking request
// and reply on the caller's thread; none needs the module initialised or a
// user logged in, and nothing is kept locally.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qlink_base/api.h"
#include "qlink_base/nub_json.h"
#include "qlink_im/im_api.h"

namespace ms {
namespace im {

// What the application fills to create a room.
struct CreateRoomInfo {
  std::string name;
  std::string password;
  uint32_t max_size = 0;
  int32_t is_notify = 0;
  std::string remark;
  std::string live_addr;
  std::string notice;
  std::string ext;
  std::string creator_ext;
  uint32_t room_period = 0;
  std::set<std::string> white_appids;  // sent only when not empty
  int32_t cache_size = 0;              // sent as "cahce_size"
  int32_t ext_editable = 0;
};

class CreateRoomResponse : public ms::BaseResponse {
 public:
  ~CreateRoomResponse() override;
  uint64_t roomid = 0;
};

class JoinRoomResponse : public ms::BaseResponse {
 public:
  ~JoinRoomResponse() override;
  int32_t mute_status = 0;
};

class GetRoomMemberResponse : public ms::BaseResponse {
 public:
  struct Member {
    std::string appid;
    std::string uid;
    uint64_t seq = 0;  // only from GetRoomMemberBySeq
    int32_t platform = 0;
    bool is_creator = false;
    std::string ext;
  };
  ~GetRoomMemberResponse() override;
  std::vector<Member> members;  // in reply order
};

class GetRoomMemberSizeResponse : public ms::BaseResponse {
 public:
  ~GetRoomMemberSizeResponse() override;
  uint32_t size = 0;
};

class GetRoomInfoResponse : public ms::BaseResponse {
 public:
  ~GetRoomInfoResponse() override;
  std::string name;
  uint32_t create_time = 0;
  std::string creator_appid;
  std::string creator_uid;
  int32_t creator_platform = 0;
  int32_t max_size = 0;
  bool has_password = false;
  std::string remark;
  uint32_t expire_time = 0;
  int32_t is_notify = 0;
  int32_t mute = 0;
  std::string live_addr;
  std::string notice;
  std::string ext;
};

class GetRoomListResponse : public ms::BaseResponse {
 public:
  ~GetRoomListResponse() override;
  std::set<uint64_t> roomids;  // each once, ascending
};

std::shared_ptr<CreateRoomResponse> CreateRoom(const CreateRoomInfo& info);
std::shared_ptr<ms::BaseResponse> DeleteRoom(const unsigned long long& roomid);
std::shared_ptr<JoinRoomResponse> JoinRoom(const unsigned long long& roomid, const std::string& password,
                                           const std::string& ext);
std::shared_ptr<ms::BaseResponse> QuitRoom(unsigned long long roomid, bool notify);
std::shared_ptr<GetRoomMemberResponse> GetRoomMember(const unsigned long long& roomid);
std::shared_ptr<GetRoomMemberResponse> GetRoomMemberBySeq(const unsigned long long& roomid,
                                                          const unsigned long long& seq, int size, bool order);
std::shared_ptr<GetRoomMemberSizeResponse> GetRoomMemberSize(const unsigned long long& roomid);
std::shared_ptr<GetRoomInfoResponse> GetRoomInfo(const unsigned long long& roomid);
// Sends data under any method name; data keeps "roomid" afterwards.
std::shared_ptr<ms::BaseResponse> SetRoomInfo(const unsigned long long& roomid, const std::string& method,
                                              nub::Json::Value& data);
std::shared_ptr<ms::BaseResponse> SetRoomMemberMaxSize(const unsigned long long& roomid, int maxSize);
std::shared_ptr<ms::BaseResponse> SetRoomExpireTime(const unsigned long long& roomid, int expireTime);
std::shared_ptr<ms::BaseResponse> SetRoomName(const unsigned long long& roomid, const std::string& name);
std::shared_ptr<ms::BaseResponse> SetRoomPassword(const unsigned long long& roomid, const std::string& password);
std::shared_ptr<ms::BaseResponse> SetRoomLiveAddr(const unsigned long long& roomid, const std::string& liveAddr);
std::shared_ptr<ms::BaseResponse> SetRoomNotice(const unsigned long long& roomid, const std::string& notice);
std::shared_ptr<ms::BaseResponse> SetRoomExt(const unsigned long long& roomid, const std::string& ext);
std::shared_ptr<GetRoomListResponse> GetRoomList();

// Stored messages of a room from seq on; msgTypes empty: every type.
std::shared_ptr<PullHisMessageResponse> PullHisRoomMessage(const unsigned long long& roomid,
                                                           const unsigned long long& seq, int size,
                                                           const std::set<int>& msgTypes);
std::shared_ptr<PullHisMessageResponse> PullHisRoomRecentMsg(const unsigned long long& roomid, int size);

// A binary command into a room. A reply that cannot be decoded gives -12
// with what was decoded before; mid is always this call's.
std::shared_ptr<RoomCmdRsp> SendIMRoomCommand(RoomCmdReq& req, unsigned short flag);
std::shared_ptr<PullHisRoomCmdRsp> PullHisRoomCommand(PullHisRoomCmdReq& req);

}  // namespace im
}  // namespace ms
