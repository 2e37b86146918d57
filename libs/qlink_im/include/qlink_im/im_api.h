// The module's public records of the binary command protocol on "im/cmd":
// little-endian, strings as a u16 length and the bytes, lists as a u32
// count and the elements. Requests are filled by the application and
// written with marshal; replies and pushes are read with unmarshal, which
// throws a std::exception on short data and keeps what it read before.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qlink_base/api.h"
#include "qlink_base/nub_pack.h"
#include "qlink_im/im_serial.h"

namespace ms {
namespace im {

// The envelope of every command request, reply and push.
struct CommandPack {
  std::string method;
  std::string data;  // the packed body of the method
  std::string ext;   // written empty
  uint16_t flag = 0;  // read only when bytes follow ext

  void marshal(nub::Pack& pk) const;
  void unmarshal(nub::Unpack& up);
};

// The head of command replies.
struct BaseCmdRsp {
  int32_t code = 0;
  std::string msg;
  std::string mid;

  void unmarshal(nub::Unpack& up);
};

struct UidInfo {
  std::string uid;
  uint16_t platform = 0;

  void unmarshal(nub::Unpack& up);
};

struct SingleCmdReq {
  std::string appid;
  std::vector<std::string> uids;
  std::vector<uint16_t> platforms;
  std::string data;
  uint32_t ttl = 0;

  void marshal(nub::Pack& pk) const;
  void unmarshal(nub::Unpack& up);
};

struct SingleCmdRsp : BaseCmdRsp {
  std::vector<UidInfo> offline;
  std::string ext;

  void unmarshal(nub::Unpack& up);
};

// The context an asynchronous single command carries to its completion.
struct AsyncSingleCmdReq {
  std::string mid;
  uint64_t seq = 0;
  std::string req;  // a packed SingleCmdReq

  void marshal(nub::Pack& pk) const;
  void unmarshal(nub::Unpack& up);
};

struct SingleCmdData {
  std::string appid;
  std::string uid;
  uint16_t platform = 0;
  std::string data;
  std::string ext;  // with seq, read only when bytes follow data
  uint64_t seq = 0;

  void unmarshal(nub::Unpack& up);
};

struct PullSingleCmdRsp {
  std::vector<SingleCmdData> cmds;
  int32_t unread = 0;

  void unmarshal(nub::Unpack& up);
};

struct RoomCmdReq {
  uint64_t roomid = 0;
  std::string data;
  uint32_t ttl = 0;

  void marshal(nub::Pack& pk) const;
};

struct RoomCmdRsp : BaseCmdRsp {
  uint64_t ext_num = 0;
  std::string ext;

  void unmarshal(nub::Unpack& up);
};

struct RoomCmdData {
  std::string appid;
  std::string uid;
  uint16_t platform = 0;
  std::string data;
  uint64_t roomid = 0;
  uint64_t seq = 0;
  uint64_t ext_num = 0;

  void unmarshal(nub::Unpack& up);
};

struct PullRoomCmdReq {
  uint64_t roomid = 0;
  uint64_t seq = 0;  // continue from
  uint32_t size = 0;

  void marshal(nub::Pack& pk) const;
};

// Same fields and bytes as PullRoomCmdReq.
struct PullHisRoomCmdReq : PullRoomCmdReq {};

struct PullRoomCmdRsp {
  std::vector<RoomCmdData> cmds;
  int32_t unread = 0;

  void unmarshal(nub::Unpack& up);
};

struct PullHisRoomCmdRsp : BaseCmdRsp {
  std::vector<RoomCmdData> cmds;

  void unmarshal(nub::Unpack& up);
};

// The messages of a history pull or a local read, in reply order.
struct PullHisMessageResponse : ms::BaseResponse {
  std::vector<IMMessage> msgs;
};

// The reply reader of the history pulls: each element of the reply's
// "data"."data" array becomes a message with whatever fields decode.
void ReadHisMessages(const nub::Json::Value& data, std::shared_ptr<ms::BaseResponse> response);

// The packed bytes of a record, little-endian.
template <typename T>
std::string BuildSerial(const T& record) {
  nub::Pack pk(nub::ORDER_LITTLE);
  record.marshal(pk);
  return pk.str();
}

// Reads a command reply or push: its envelope, then the envelope's data as
// record. Throws a std::exception on short data; what was read stays.
template <typename T>
void ReadCmdBody(const std::string& bytes, T& record) {
  nub::Unpack up(bytes.data(), bytes.size(), nub::ORDER_LITTLE);
  CommandPack pack;
  pack.unmarshal(up);
  nub::Unpack body(pack.data.data(), pack.data.size(), nub::ORDER_LITTLE);
  record.unmarshal(body);
}

// A CommandPack of method and body with an empty ext and flag 0, packed.
std::string CreateCmdPack(const std::string& method, const std::string& data);

// ---- set-up, login and callbacks

// Feature bits.
enum { FEATURE_SINGLE_CHAT = 1, FEATURE_GROUP_CHAT = 2 };
// Where messages and acknowledgements are kept.
enum { MODE_DEFAULT = 1, MODE_LOCAL = 2, MODE_MULTI_SYNC = 3 };

void InitIM();
// The directory of the local store; set it before SetIMFeatureAndMode.
void SetDbPath(const std::string& dir);
void SetIMFeatureAndMode(int feature, int mode);
int Login(const std::string& uid, const std::string& token, const std::string& auth);
int Logout();
bool GetIsBind();
void SetIMLogCallback(ms::LogCallback cb);
void SetLoginStatusCallback(void (*cb)(int code));
void SetLogoutStatusCallback(void (*cb)(int code));
// One callback for single, group and room messages.
void SetIMMessageCallback(void (*cb)(std::shared_ptr<IMMessage> msg, const ms::Context& ctx));
void SetIMNotifyCallback(void (*cb)(std::shared_ptr<IMNotify> notify, const ms::Context& ctx));
void SetConvUpdateCallback(void (*cb)(const std::vector<Conversation>& convs));
void SetRecvIMSingleCommandCallback(void (*cb)(const SingleCmdData& data, const ms::Context& ctx));
void SetRecvIMRoomCommandCallback(void (*cb)(const RoomCmdData& data, const ms::Context& ctx));
void SetIMSingleCommandAsyncCallback(void (*cb)(const SingleCmdReq& req, const SingleCmdRsp& rsp, int code,
                                                long long seq));

// ---- history pulls from the server; blocking, never null

std::shared_ptr<PullHisMessageResponse> PullHisSingleMessage(const std::string& uid, uint64_t seq, int size,
                                                             const std::set<int>& msgTypes);
std::shared_ptr<PullHisMessageResponse> PullHisGroupMessage(const uint64_t& gid, uint64_t seq, int size,
                                                            const std::set<int>& msgTypes);

// ---- single commands
// The immediate answer of an asynchronous single command; seq is the
// command's sequence number (0 when none was taken), the one its callback
// reports.
struct SendIMSingleCommandAsyncRsp : ms::BaseResponse {
  int64_t seq = 0;
};

// Sends req to its users on "im/cmd" and waits for the server's reply (at
// most the request limit). A reply that cannot be read gives -12.
std::shared_ptr<SingleCmdRsp> SendIMSingleCommand(SingleCmdReq& req, unsigned short flag);
// Sends req without waiting; with code 0 the outcome reaches the
// asynchronous single command callback exactly once, else never.
std::shared_ptr<SendIMSingleCommandAsyncRsp> SendIMSingleCommandAsync(SingleCmdReq& req, unsigned short flag);
// Completion of SendIMSingleCommandAsync; context is a packed
// AsyncSingleCmdReq.
void asyncSingleCmdCB(const std::string& reply, const std::string& context, const ms::AppException& status);
// ---- end single commands

// ---- message contents and sending

// What the server gave a sent message.
struct SendMessageResponse : ms::BaseResponse {
  uint64_t msg_id = 0;
  uint64_t seq_id = 0;
  uint64_t tseq = 0;  // in the sender's own single-chat stream
  std::string status;
};

std::shared_ptr<BaseContent> CreateTextContent(const std::string& text);
std::shared_ptr<BaseContent> CreateCustomContent(const std::string& data);
// New messages of msg_type content->type; a null content gives none (null).
std::shared_ptr<IMMessage> BuildSingleMessage(std::shared_ptr<BaseContent> content, const std::string& uid,
                                              unsigned int platform, const std::string& appid);
std::shared_ptr<IMMessage> BuildGroupMessage(std::shared_ptr<BaseContent> content, const unsigned long long& gid);
std::shared_ptr<IMMessage> BuildRoomMessage(std::shared_ptr<BaseContent> content, const unsigned long long& roomid);
// Blocking; msg is never changed, a null one gives -17. Never null.
std::shared_ptr<SendMessageResponse> SendIMMessage(std::shared_ptr<IMMessage> msg);

// ---- end message contents and sending

// ---- users and blacklist
// Blocking requests on "im/data"; a uid that fails the uid check gives -17
// without a request.

class UidListResponse : public ms::BaseResponse {
 public:
  ~UidListResponse() override;
  std::vector<std::string> uidList;  // in reply order
};

class LoginPlatformResponse : public ms::BaseResponse {
 public:
  ~LoginPlatformResponse() override;
  std::vector<int> platforms;
};

class UserPrivateInfoResponse : public ms::BaseResponse {
 public:
  ~UserPrivateInfoResponse() override;
  std::map<std::string, std::string> info;  // the first element naming a key wins
};

class JsonRsp : public ms::BaseResponse {
 public:
  ~JsonRsp() override;
  std::string json;  // styled {"infos": ...}
};

// operation 0, 1 or 2, passed on as it is; at most 100 uids, empty ones
// skipped; 1 and 2 refuse the own uid.
std::shared_ptr<UidListResponse> OperateBlacklist(const std::vector<std::string>& uids, int operation);
std::shared_ptr<LoginPlatformResponse> GetLoginPlatform(const std::string& uid);
// No check; an empty map sends a null request.
std::shared_ptr<ms::BaseResponse> SetUserPrivateInfo(const std::map<std::string, std::string>& info);
// keys empty: every key.
std::shared_ptr<UserPrivateInfoResponse> GetUserPrivateInfo(const std::string& uid, unsigned int platform,
                                                            const std::set<std::string>& keys);
std::shared_ptr<JsonRsp> GetUserExtraInfo(const std::string& uid, unsigned int platform);
// ---- end users and blacklist

}  // namespace im
}  // namespace ms
