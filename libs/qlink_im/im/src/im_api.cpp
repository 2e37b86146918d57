#include "qlink_im/im_api.h"

#include <atomic>
#include <exception>

#include "qlink_base/nub_uuid.h"
#include "im/src/im.h"
#include "im/src/im_call.h"
#include "im/src/im_handler.h"
#include "im/src/im_mem_cache.h"
#include "im/src/im_param_check.h"
#include "im/src/im_sync_handle.h"

namespace ms {
namespace im {

namespace {

// Reads count elements one at a time, appending each as it is complete: a
// count larger than the data fails at the first element that runs out.
template <typename T, typename ReadOne>
void readList(nub::Unpack& up, std::vector<T>& out, ReadOne readOne) {
  for (uint32_t count = up.pop_uint32(); count > 0; --count) {
    T element{};
    readOne(up, element);
    out.push_back(element);
  }
}

template <typename T>
void readRecords(nub::Unpack& up, std::vector<T>& out) {
  readList(up, out, [](nub::Unpack& u, T& e) { e.unmarshal(u); });
}

}  // namespace

void CommandPack::marshal(nub::Pack& pk) const {
  pk.push_varstr(method);
  pk.push_varstr(data);
  pk.push_varstr(ext);
  pk.push_uint16(flag);
}

void CommandPack::unmarshal(nub::Unpack& up) {
  method = up.pop_varstr();
  data = up.pop_varstr();
  ext = up.pop_varstr();
  if (!up.empty()) flag = up.pop_uint16();
}

void BaseCmdRsp::unmarshal(nub::Unpack& up) {
  code = static_cast<int32_t>(up.pop_uint32());
  msg = up.pop_varstr();
  mid = up.pop_varstr();
}

void UidInfo::unmarshal(nub::Unpack& up) {
  uid = up.pop_varstr();
  platform = up.pop_uint16();
}

void SingleCmdReq::marshal(nub::Pack& pk) const {
  pk.push_varstr(appid);
  nub::marshal_container(pk, uids);
  pk.push_uint32(static_cast<uint32_t>(platforms.size()));
  for (uint16_t p : platforms) pk.push_uint16(p);
  pk.push_varstr(data);
  pk.push_uint32(ttl);
}

void SingleCmdReq::unmarshal(nub::Unpack& up) {
  appid = up.pop_varstr();
  nub::unmarshal_container(up, std::back_inserter(uids));
  readList(up, platforms, [](nub::Unpack& u, uint16_t& p) { p = u.pop_uint16(); });
  data = up.pop_varstr();
  ttl = up.pop_uint32();
}

void SingleCmdRsp::unmarshal(nub::Unpack& up) {
  BaseCmdRsp::unmarshal(up);
  readRecords(up, offline);
  ext = up.pop_varstr();
}

void AsyncSingleCmdReq::marshal(nub::Pack& pk) const {
  pk.push_varstr(mid);
  pk.push_uint64(seq);
  pk.push_varstr(req);
}

void AsyncSingleCmdReq::unmarshal(nub::Unpack& up) {
  mid = up.pop_varstr();
  seq = up.pop_uint64();
  req = up.pop_varstr();
}

void SingleCmdData::unmarshal(nub::Unpack& up) {
  appid = up.pop_varstr();
  uid = up.pop_varstr();
  platform = up.pop_uint16();
  data = up.pop_varstr();
  if (up.empty()) return;
  ext = up.pop_varstr();
  seq = up.pop_uint64();
}

void PullSingleCmdRsp::unmarshal(nub::Unpack& up) {
  readRecords(up, cmds);
  unread = static_cast<int32_t>(up.pop_uint32());
}

void RoomCmdReq::marshal(nub::Pack& pk) const {
  pk.push_uint64(roomid);
  pk.push_varstr(data);
  pk.push_uint32(ttl);
}

void RoomCmdRsp::unmarshal(nub::Unpack& up) {
  BaseCmdRsp::unmarshal(up);
  ext_num = up.pop_uint64();
  ext = up.pop_varstr();
}

void RoomCmdData::unmarshal(nub::Unpack& up) {
  appid = up.pop_varstr();
  uid = up.pop_varstr();
  platform = up.pop_uint16();
  data = up.pop_varstr();
  roomid = up.pop_uint64();
  seq = up.pop_uint64();
  ext_num = up.pop_uint64();
}

void PullRoomCmdReq::marshal(nub::Pack& pk) const {
  pk.push_uint64(roomid);
  pk.push_uint64(seq);
  pk.push_uint32(size);
}

void PullRoomCmdRsp::unmarshal(nub::Unpack& up) {
  readRecords(up, cmds);
  unread = static_cast<int32_t>(up.pop_uint32());
}

void PullHisRoomCmdRsp::unmarshal(nub::Unpack& up) {
  BaseCmdRsp::unmarshal(up);
  readRecords(up, cmds);
}

std::string CreateCmdPack(const std::string& method, const std::string& data) {
  CommandPack pack;
  pack.method = method;
  pack.data = data;
  return BuildSerial(pack);
}

void ReadHisMessages(const nub::Json::Value& data, std::shared_ptr<ms::BaseResponse> response) {
  auto* out = dynamic_cast<PullHisMessageResponse*>(response.get());
  if (out == nullptr) return;
  const nub::Json::Value& list = data["data"];
  const auto n = list.size();
  for (nub::Json::ArrayIndex i = 0; i < n; ++i) {
    IMMessage msg;
    IMMessageBodyUnmarshal(list[i], msg);
    out->msgs.push_back(msg);
  }
}

// ---- set-up, login and callbacks

namespace {

template <typename F>
unsigned long Ptr(F f) {
  return reinterpret_cast<unsigned long>(f);
}

}  // namespace

void InitIM() {
  IM_LOG_INFO << "init im module.";
  Im::instance().initialize();
  MemCache::Clear();
  Im::instance().clear();
}

void SetDbPath(const std::string& dir) { SyncHandle::instance().setDbPath(dir); }

void SetIMFeatureAndMode(int feature, int mode) {
  const int given = feature;
  if (static_cast<unsigned>(feature) >= 4) {
    IM_LOG_WARN << "unknown feature of param:" << feature << " SDK will not use singlechat and groupchat.";
    feature = 0;
  }
  if (mode != MODE_DEFAULT && mode != MODE_LOCAL && mode != MODE_MULTI_SYNC) {
    IM_LOG_WARN << "unknown mode of param:" << mode << " SDK will run in default mode.";
    mode = MODE_DEFAULT;
  }
  if (given == FEATURE_GROUP_CHAT) feature = FEATURE_SINGLE_CHAT | FEATURE_GROUP_CHAT;
  SyncHandle& handle = SyncHandle::instance();
  IM_LOG_INFO << "old feature: " << handle.getFeature() << " mode:" << handle.getMode() << ". new feature: " << feature
              << " mode:" << mode;
  handle.init(feature, mode);
}

int Login(const std::string& uid, const std::string& token, const std::string& auth) {
  // The credentials stay out of the log.
  IM_LOG_INFO << "call Login. uid:" << uid;
  return Im::instance().doLogin(uid, token, auth);
}

int Logout() {
  IM_LOG_INFO << "call Logout. uid:" << Im::instance().getUid();
  return Im::instance().doLogout();
}

bool GetIsBind() { return Im::instance().isLogin(); }

void SetIMLogCallback(ms::LogCallback cb) {
  ms::setLogCallback(LOG_TAG_IM, cb);
  IM_LOG_INFO << "set im log callback. cb ptr:" << Ptr(cb);
}

void SetLoginStatusCallback(void (*cb)(int code)) {
  IM_LOG_INFO << "set login callback. cb ptr:" << Ptr(cb);
  Handler::instance().loginCB.store(cb);
}

void SetLogoutStatusCallback(void (*cb)(int code)) {
  IM_LOG_INFO << "set logout callback. cb ptr:" << Ptr(cb);
  Handler::instance().logoutCB.store(cb);
}

void SetIMMessageCallback(void (*cb)(std::shared_ptr<IMMessage> msg, const ms::Context& ctx)) {
  IM_LOG_INFO << "set im message callback. cb ptr:" << Ptr(cb);
  Handler& handler = Handler::instance();
  handler.singleDataCB.store(cb);
  handler.groupDataCB.store(cb);
  handler.roomDataCB.store(cb);
}

void SetIMNotifyCallback(void (*cb)(std::shared_ptr<IMNotify> notify, const ms::Context& ctx)) {
  IM_LOG_INFO << "set im notify callback. cb ptr:" << Ptr(cb);
  Handler::instance().notifyCB.store(cb);
}

void SetConvUpdateCallback(void (*cb)(const std::vector<Conversation>& convs)) {
  IM_LOG_INFO << "set conv update callback. cb ptr:" << Ptr(cb);
  Handler::instance().convUpdateCB.store(cb);
}

void SetRecvIMSingleCommandCallback(void (*cb)(const SingleCmdData& data, const ms::Context& ctx)) {
  IM_LOG_INFO << "set single cmd callback. cb ptr:" << Ptr(cb);
  Handler::instance().singleCmdCB.store(cb);
}

void SetRecvIMRoomCommandCallback(void (*cb)(const RoomCmdData& data, const ms::Context& ctx)) {
  IM_LOG_INFO << "set room cmd callback. cb ptr:" << Ptr(cb);
  Handler::instance().roomCmdCB.store(cb);
}

void SetIMSingleCommandAsyncCallback(void (*cb)(const SingleCmdReq& req, const SingleCmdRsp& rsp, int code,
                                                long long seq)) {
  IM_LOG_INFO << "set aync single cmd callback. cb ptr:" << Ptr(cb);
  Handler::instance().asyncSingleCmdResultCB.store(cb);
}

// ---- history pulls

namespace {

void PutTypes(nub::Json::Value& req, const std::set<int>& msgTypes) {
  if (msgTypes.empty()) return;
  nub::Json::Value types(nub::Json::arrayValue);
  for (int t : msgTypes) types.append(t);
  req["msg_types"] = types;
}

std::shared_ptr<PullHisMessageResponse> PullHis(const std::string& method, const nub::Json::Value& req,
                                                std::shared_ptr<PullHisMessageResponse> response) {
  IMDataRequest(method, req, response, ReadHisMessages);
  return response;
}

}  // namespace

std::shared_ptr<PullHisMessageResponse> PullHisSingleMessage(const std::string& uid, uint64_t seq, int size,
                                                             const std::set<int>& msgTypes) {
  IM_LOG_INFO << "call PullHisSingleMessage. uid:" << uid << " seq: " << seq << " size:" << size;
  auto response = std::make_shared<PullHisMessageResponse>();
  if (!CheckParameter::CheckUid(uid)) {
    response->code = -17;
    response->msg = GetErrorMessage(-17) + "uid:" + uid;
    return response;
  }
  nub::Json::Value req(nub::Json::objectValue);
  req["uid"] = uid;
  req["size"] = size;
  req["seq_id"] = static_cast<nub::Json::UInt64>(seq);
  PutTypes(req, msgTypes);
  return PullHis(NetMethod::PULL_HIS_SINGLE_MESSAGE, req, response);
}

std::shared_ptr<PullHisMessageResponse> PullHisGroupMessage(const uint64_t& gid, uint64_t seq, int size,
                                                            const std::set<int>& msgTypes) {
  IM_LOG_INFO << "call PullHisGroupMessage. gid:" << gid << " seq: " << seq << " size:" << size;
  auto response = std::make_shared<PullHisMessageResponse>();
  nub::Json::Value req(nub::Json::objectValue);
  req["gid"] = static_cast<nub::Json::UInt64>(gid);
  req["seq_id"] = static_cast<nub::Json::UInt64>(seq);
  req["size"] = size;
  PutTypes(req, msgTypes);
  return PullHis(NetMethod::PULL_HIS_GROUP_MESSAGE, req, response);
}

// ---- single commands

namespace {

// The packed request and its "singleCmd" packet. A field too long for its
// length prefix cannot fit a command packet either: false, as for an
// oversized packet.
bool packSingleCmd(const SingleCmdReq& req, unsigned short flag, std::string& packedReq, std::string& packet) {
  try {
    packedReq = BuildSerial(req);
    CommandPack pack;
    pack.method = CmdMethodName::SINGLE_CMD;
    pack.data = packedReq;
    pack.flag = flag;
    packet = BuildSerial(pack);
    return true;
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "cmd pack fail. errmsg:" << e.what();
    return false;
  }
}

}  // namespace

std::shared_ptr<SingleCmdRsp> SendIMSingleCommand(SingleCmdReq& req, unsigned short flag) {
  IM_LOG_DEBUG << "call SendIMSingleCommand. flag:" << flag;
  auto rsp = std::make_shared<SingleCmdRsp>();
  std::string packedReq, packet;
  if (req.data.size() > static_cast<size_t>(CMD_MAX_SIZE) || !packSingleCmd(req, flag, packedReq, packet)) {
    rsp->code = -5;
    rsp->msg = GetErrorMessage(-5);
    return rsp;
  }
  const std::string mid = nub::createUuid();
  std::string reply;
  const int result = IMCmdSyncCall(CmdMethodName::SINGLE_CMD, mid, packet, reply, requestTimeoutMs());
  if (result != 0) {
    IM_LOG_ERROR << "call fail." << " mid: " << mid << " code:" << result << " msg:" << GetErrorMessage(result);
    rsp->code = result;
    rsp->msg = GetErrorMessage(result);
    rsp->mid = mid;
    return rsp;
  }
  try {
    ReadCmdBody(reply, *rsp);
    rsp->mid = mid;
    IM_LOG_DEBUG << " mid:" << mid << " code:" << rsp->code << " msg:" << rsp->msg
                 << " offline.size:" << static_cast<unsigned long>(rsp->offline.size());
  } catch (const std::exception& e) {
    // Unreadable is a failure, as on the asynchronous path.
    IM_LOG_ERROR << "rsponse unpack fail." << " mid:" << mid << " errmsg:" << e.what();
    rsp->code = -12;
    rsp->msg = GetErrorMessage(-12);
    rsp->mid = mid;
  }
  return rsp;
}

std::shared_ptr<SendIMSingleCommandAsyncRsp> SendIMSingleCommandAsync(SingleCmdReq& req, unsigned short flag) {
  // Atomic: two senders never draw one number.
  static std::atomic<uint64_t> s_seq{1};
  IM_LOG_DEBUG << "call SendIMSingleCommandAsync. flag:" << flag;
  auto rsp = std::make_shared<SendIMSingleCommandAsyncRsp>();
  std::string packedReq, packet, context;
  if (req.data.size() > static_cast<size_t>(CMD_MAX_SIZE) || !packSingleCmd(req, flag, packedReq, packet)) {
    rsp->code = -5;
    rsp->msg = GetErrorMessage(-5);
    return rsp;
  }
  const std::string mid = nub::createUuid();
  AsyncSingleCmdReq ctx;
  ctx.mid = mid;
  ctx.seq = s_seq.fetch_add(1);
  ctx.req = packedReq;
  rsp->seq = static_cast<int64_t>(ctx.seq);
  rsp->mid = mid;
  try {
    context = BuildSerial(ctx);
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "cmd pack fail. errmsg:" << e.what();
    rsp->code = -5;
    rsp->msg = GetErrorMessage(-5);
    return rsp;
  }
  const int result = IMAsyncCall(QLINK_IM_CMD, CmdMethodName::SINGLE_CMD, mid, packet, context, &asyncSingleCmdCB,
                                 requestTimeoutMs());
  rsp->code = result;
  if (result != 0) rsp->msg = GetErrorMessage(result);
  return rsp;
}

void asyncSingleCmdCB(const std::string& reply, const std::string& context, const ms::AppException& status) {
  Handler& handler = Handler::instance();
  AsyncSingleCmdReq ctx;
  SingleCmdReq req;
  try {
    nub::Unpack up(context.data(), context.size(), nub::ORDER_LITTLE);
    ctx.unmarshal(up);
    nub::Unpack body(ctx.req.data(), ctx.req.size(), nub::ORDER_LITTLE);
    req.unmarshal(body);
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "context unpack fail." << " errmsg:" << e.what();
    handler.doCallAsyncSingleCmdCB(req, SingleCmdRsp(), -12, 0);
    return;
  }
  const long long seq = static_cast<long long>(ctx.seq);
  if (status.code != 0) {
    IM_LOG_ERROR << "asyncCall fail." << " mid:" << ctx.mid << " err:" << status.code << " msg:" << status.what();
    handler.doCallAsyncSingleCmdCB(req, SingleCmdRsp(), status.code, seq);
    return;
  }
  SingleCmdRsp rsp;
  try {
    ReadCmdBody(reply, rsp);
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "rsponse unpack fail." << " mid:" << ctx.mid << " errmsg:" << e.what();
    handler.doCallAsyncSingleCmdCB(req, rsp, -12, seq);
    return;
  }
  handler.doCallAsyncSingleCmdCB(req, rsp, 0, seq);
  IM_LOG_DEBUG << " mid:" << rsp.mid << " code:" << rsp.code << " msg:" << rsp.msg
               << " offline.size:" << static_cast<unsigned long>(rsp.offline.size());
}

// ---- end single commands

// ---- message contents and sending

std::shared_ptr<BaseContent> CreateTextContent(const std::string& text) {
  auto content = std::make_shared<TextContent>();
  content->text = text;
  return content;
}

std::shared_ptr<BaseContent> CreateCustomContent(const std::string& data) {
  auto content = std::make_shared<CustomContent>();
  content->data = data;
  return content;
}

namespace {

// False, logged with the argument error, for a null content.
bool NoContent(const std::shared_ptr<BaseContent>& content, const char* call) {
  if (content) return true;
  IM_LOG_ERROR << call << ": " << GetErrorMessage(-17) << " content is null";
  return false;
}

std::shared_ptr<IMMessage> BuildMessage(std::shared_ptr<BaseContent> content, TargetType type,
                                        const std::string& targetId) {
  auto msg = std::make_shared<IMMessage>();
  msg->target_type = type;
  msg->msg_type = content->type;
  msg->msg_body = content;
  msg->target_id = targetId;
  return msg;
}

// Completes the sent copy from the server's reply and moves the marks.
void OnMessageSent(const nub::Json::Value& d, SendMessageResponse& rsp, IMMessage& msg) {
  rsp.msg_id = d["msg_id"].asUInt64();
  rsp.seq_id = d["seq_id"].asUInt64();
  rsp.status = d["status"].asString();
  rsp.tseq = d["tseq"].asUInt64();
  msg.time = d["time"].asUInt();
  msg.msg_id = rsp.msg_id;
  msg.seq_id = rsp.seq_id;
  msg.tseq = rsp.tseq;
  const std::string uid = Im::instance().getUid();
  msg.from_id = uid;
  if (msg.target_appid.empty()) msg.target_appid = ms::getAppid();
  const int type = static_cast<int>(msg.target_type);
  if (type == 1 && msg.need_receipt == 1) msg.unread_count = 1;
  SyncHandle& sync = SyncHandle::instance();
  // Saved before its position moves: an unsaved message is left to a pull.
  const bool saved = sync.saveMessage(msg);
  if (type == 2) {
    if (!d.isMember("last_seq")) {
      if (saved) sync.setConvAck(2, msg.target_id, msg.seq_id, Millis(msg.time));
    } else {
      // Messages lie between the mark and this one: fetch them first.
      sync.doPullGroupMsg(msg.target_id, sync.getConvAck(2, msg.target_id), 20);
    }
    MemCache::AddRecentMessage(2, msg.msg_id);
  } else if (type == 1 && msg.tseq != 0) {
    uint64_t ack = 0;
    if (!sync.readSingleAck(uid, ack)) {
      IM_LOG_ERROR << "single ack unreadable. the sent message's position waits for a pull. tseq:" << msg.tseq;
    } else {
      IM_LOG_INFO << "local ack:" << ack << " msg.tseq:" << msg.tseq;
      if (msg.tseq == ack + 1) {
        if (saved) {
          sync.setSingleAck(uid, msg.tseq, Millis(msg.time));
          sync.setConvAck(1, msg.from_id, msg.seq_id, Millis(msg.time));
        }
      } else {
        sync.doPullSingleMsg(uid, ack, 20, sync.getMode() == MODE_MULTI_SYNC, msg.tseq);
      }
    }
    MemCache::AddRecentMessage(1, msg.tseq);
  }
}

}  // namespace

std::shared_ptr<IMMessage> BuildSingleMessage(std::shared_ptr<BaseContent> content, const std::string& uid,
                                              unsigned int platform, const std::string& appid) {
  if (!NoContent(content, "BuildSingleMessage")) return nullptr;
  auto msg = BuildMessage(content, TargetType::SINGLE, uid);
  msg->target_platform = static_cast<int32_t>(platform);
  if (!appid.empty()) msg->target_appid = appid;
  return msg;
}

std::shared_ptr<IMMessage> BuildGroupMessage(std::shared_ptr<BaseContent> content, const unsigned long long& gid) {
  if (!NoContent(content, "BuildGroupMessage")) return nullptr;
  return BuildMessage(content, TargetType::GROUP, std::to_string(gid));
}

std::shared_ptr<IMMessage> BuildRoomMessage(std::shared_ptr<BaseContent> content, const unsigned long long& roomid) {
  if (!NoContent(content, "BuildRoomMessage")) return nullptr;
  return BuildMessage(content, TargetType::ROOM, std::to_string(roomid));
}

std::shared_ptr<SendMessageResponse> SendIMMessage(std::shared_ptr<IMMessage> msg) {
  auto response = std::make_shared<SendMessageResponse>();
  if (!msg) {
    IM_LOG_ERROR << "call SendIMMessage. " << GetErrorMessage(-17) << " msg is null";
    response->code = -17;
    response->msg = GetErrorMessage(-17) + "msg is null";
    return response;
  }
  IM_LOG_INFO << "call SendIMMessage. type:" << static_cast<int>(msg->target_type) << " msgType: " << msg->msg_type;
  auto copy = std::make_shared<IMMessage>(*msg);
  SyncHandle& sync = SyncHandle::instance();
  const int type = static_cast<int>(copy->target_type);
  const int feature = sync.getFeature();
  if (type == 1 && !(feature & FEATURE_SINGLE_CHAT) && copy->msg_type != 4) {
    IM_LOG_WARN << "errcode:" << -18 << " errmsg:" << GetErrorMessage(-18);
    response->code = -18;
    response->msg = GetErrorMessage(-18);
    return response;
  }
  if (type == 2 && !(feature & FEATURE_GROUP_CHAT)) {
    IM_LOG_WARN << "errcode:" << -19 << " errmsg" << GetErrorMessage(-19);
    response->code = -19;
    response->msg = GetErrorMessage(-19);
    return response;
  }
  nub::Json::Value data(nub::Json::objectValue);
  IMMessageMarshal(*copy, data);
  if (type == 2) data["sync_seq"] = static_cast<nub::Json::UInt64>(sync.getConvAck(2, copy->target_id));
  if (sync.getMode() == MODE_MULTI_SYNC) data["sdk_mode"] = 3;
  std::string method;
  if (type == 1)
    method = NetMethod::SINGLE_CHAT;
  else if (type == 2)
    method = NetMethod::GROUP_CHAT;
  else if (type == 3)
    method = NetMethod::ROOM_CHAT;
  // The conversation exists whatever becomes of the send.
  ms::BaseResponse scratch;
  sync.createLocalConv(type, copy->target_id, scratch);
  IMDataRequest(method, data, response, [copy](const nub::Json::Value& d, std::shared_ptr<ms::BaseResponse> base) {
    OnMessageSent(d, static_cast<SendMessageResponse&>(*base), *copy);
  });
  return response;
}

// ---- end message contents and sending

// ---- users and blacklist

UidListResponse::~UidListResponse() = default;
LoginPlatformResponse::~LoginPlatformResponse() = default;
UserPrivateInfoResponse::~UserPrivateInfoResponse() = default;
JsonRsp::~JsonRsp() = default;

namespace {

// False, with -17 and the uid in the message, when uid fails the check.
bool UserUidOk(const std::string& uid, ms::BaseResponse& response) {
  if (CheckParameter::CheckUid(uid)) return true;
  response.code = -17;
  response.msg = GetErrorMessage(-17) + "uid:" + uid;
  return false;
}

void ReadUidList(const nub::Json::Value& data, std::shared_ptr<ms::BaseResponse> response) {
  auto* out = dynamic_cast<UidListResponse*>(response.get());
  if (out == nullptr) return;
  const nub::Json::Value& list = data["data"]["uidList"];
  const auto n = list.size();
  for (nub::Json::ArrayIndex i = 0; i < n; ++i) out->uidList.push_back(list[i]["uid"].asString());
}

void ReadPlatforms(const nub::Json::Value& data, std::shared_ptr<ms::BaseResponse> response) {
  auto* out = dynamic_cast<LoginPlatformResponse*>(response.get());
  if (out == nullptr) return;
  const nub::Json::Value& list = data["platforms"];
  const auto n = list.size();
  for (nub::Json::ArrayIndex i = 0; i < n; ++i) out->platforms.push_back(static_cast<int>(list[i].asUInt()));
}

void ReadPrivateInfo(const nub::Json::Value& data, std::shared_ptr<ms::BaseResponse> response) {
  auto* out = dynamic_cast<UserPrivateInfoResponse*>(response.get());
  if (out == nullptr) return;
  const nub::Json::Value& list = data["data"];
  const auto n = list.size();
  for (nub::Json::ArrayIndex i = 0; i < n; ++i) {
    const nub::Json::Value& element = list[i];
    for (const auto& name : element.getMemberNames()) out->info.emplace(name, element[name].asString());
  }
}

void ReadExtraInfo(const nub::Json::Value& data, std::shared_ptr<ms::BaseResponse> response) {
  auto* out = dynamic_cast<JsonRsp*>(response.get());
  if (out == nullptr) return;
  nub::Json::Value wrapped(nub::Json::objectValue);
  wrapped["infos"] = data["infos"];
  out->json = wrapped.toStyledString();
}

}  // namespace

std::shared_ptr<UidListResponse> OperateBlacklist(const std::vector<std::string>& uids, int operation) {
  IM_LOG_INFO << "call OperateBlacklist. operation:" << operation;
  auto response = std::make_shared<UidListResponse>();
  if (operation < 0 || operation > 2) {
    response->code = -17;
    response->msg = "operation value should be 0 or 1 or 2.";
    return response;
  }
  if (uids.size() > 100) {
    response->code = -17;
    response->msg = "uids is limit in 100 one time.";
    return response;
  }
  const std::string self = Im::instance().getUid();
  nub::Json::Value req(nub::Json::objectValue);
  req["operation"] = operation;
  req["target_id"] = self;
  for (const auto& uid : uids) {
    if (uid.empty()) continue;
    if (!UserUidOk(uid, *response)) return response;
    if ((operation == 1 || operation == 2) && uid == self) {
      response->code = -17;
      response->msg = "cannot blacklist yourself";
      return response;
    }
    nub::Json::Value entry(nub::Json::objectValue);
    entry["uid"] = uid;
    req["uidList"].append(entry);
  }
  IMDataRequest(NetMethod::OPERATE_BLACK_LIST, req, response, ReadUidList);
  return response;
}

std::shared_ptr<LoginPlatformResponse> GetLoginPlatform(const std::string& uid) {
  IM_LOG_INFO << "call GetLoginPlatform. uid:" << uid;
  auto response = std::make_shared<LoginPlatformResponse>();
  if (!UserUidOk(uid, *response)) return response;
  nub::Json::Value req(nub::Json::objectValue);
  req["uid"] = uid;
  IMDataRequest(NetMethod::GET_LOGIN_PLATFROM, req, response, ReadPlatforms);
  return response;
}

std::shared_ptr<ms::BaseResponse> SetUserPrivateInfo(const std::map<std::string, std::string>& info) {
  IM_LOG_INFO << "call SetUserPrivateInfo. map size:" << static_cast<unsigned long>(info.size());
  auto response = std::make_shared<ms::BaseResponse>();
  nub::Json::Value req;  // null for an empty map
  for (const auto& kv : info) {
    nub::Json::Value entry(nub::Json::objectValue);
    entry[kv.first] = kv.second;
    req["data"].append(entry);
  }
  IMDataRequest(NetMethod::SET_USER_PRIVATE_INFO, req, response);
  return response;
}

std::shared_ptr<UserPrivateInfoResponse> GetUserPrivateInfo(const std::string& uid, unsigned int platform,
                                                            const std::set<std::string>& keys) {
  IM_LOG_INFO << "call GetUserPrivateInfo. uid:" << uid << " paltform:" << platform;
  auto response = std::make_shared<UserPrivateInfoResponse>();
  if (!UserUidOk(uid, *response)) return response;
  nub::Json::Value req(nub::Json::objectValue);
  req["uid"] = uid;
  req["platform"] = platform;
  for (const auto& key : keys) req["keys"].append(key);
  IMDataRequest(NetMethod::GET_USER_PRIVATE_INFO, req, response, ReadPrivateInfo);
  return response;
}

std::shared_ptr<JsonRsp> GetUserExtraInfo(const std::string& uid, unsigned int platform) {
  IM_LOG_INFO << "call GetUserExtraInfo. uid:" << uid << " paltform:" << platform;
  auto response = std::make_shared<JsonRsp>();
  if (!UserUidOk(uid, *response)) return response;
  nub::Json::Value req(nub::Json::objectValue);
  req["uid"] = uid;
  req["platform"] = platform;
  IMDataRequest(NetMethod::GET_USER_EXTRA_INFO, req, response, ReadExtraInfo);
  return response;
}

// ---- end users and blacklist

}  // namespace im
}  // namespace ms
