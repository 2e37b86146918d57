// The handler's command side: pushed command packets on "im/cmd", the
// single and room command pulls with their receipts, and the room message
// pulls announced on "im/data".
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "qlink_base/nub_pack.h"
#include "qlink_base/nub_uuid.h"
#include "im/src/im.h"
#include "qlink_im/im_api.h"
#include "im/src/im_call.h"
#include "im/src/im_handler.h"
#include "im/src/im_mem_cache.h"
#include "qlink_im/im_serial.h"

namespace ms {
namespace im {

namespace {

const char kSingleCmdStream[] = "cmdSingleUnreadNotify";
const char kRoomCmdStream[] = "cmdRoomUnreadNotify";

// All rooms share one room-command key, and the reply need not name its
// room: the pulled room rides in the call's local context beside the key.
std::string roomCmdContext(const std::string& key, uint64_t roomId) {
  return key + "|" + std::to_string(roomId);
}

// False (key = the whole context) when no room follows the key.
bool splitRoomCmdContext(const std::string& context, std::string& key, uint64_t& roomId) {
  key = context;
  const size_t bar = context.rfind('|');
  if (bar == std::string::npos) return false;
  const std::string id = context.substr(bar + 1);
  if (id.empty() || id.size() > 20 || id.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  const unsigned long long value = std::strtoull(id.c_str(), nullptr, 10);
  if (errno != 0) return false;
  key = context.substr(0, bar);
  roomId = value;
  return true;
}

}  // namespace

void Handler::onCmd(const std::string& data, const ms::Context& ctx) {
  CommandPack pack;
  try {
    nub::Unpack up(data.data(), data.size(), nub::ORDER_LITTLE);
    pack.unmarshal(up);
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "Context.traceId:" << ctx.mid << " exception:" << e.what()
                 << " data size:" << static_cast<unsigned long>(data.size()) << "\n data:" << data;
    return;
  }
  IM_LOG_INFO << "im/cmd. mid: " << ctx.mid << " msgtype:" << ctx.kind << " cmd method:" << pack.method;
  try {
    nub::Unpack body(pack.data.data(), pack.data.size(), nub::ORDER_LITTLE);
    if (pack.method == CmdMethodName::SINGLE_NOTIFY) {
      const uint32_t count = body.pop_uint32();
      doPullSingleCmd(static_cast<int>(count));
    } else if (pack.method == CmdMethodName::ROOM_NOTIFY) {
      const uint64_t roomId = body.pop_uint64();
      const uint32_t count = body.pop_uint32();
      doPullRoomCmd(roomId, static_cast<int>(count));
    } else if (pack.method == CmdMethodName::SINGLE_CMD_DATA) {
      SingleCmdData cmd;
      cmd.unmarshal(body);
      if (pack.flag & 1) doCmdStatAck();
      if (RecvSingleCmdCallback cb = singleCmdCB.load()) cb(cmd, ctx);
    } else if (pack.method == CmdMethodName::ROOM_CMD_DATA) {
      RoomCmdData cmd;
      cmd.unmarshal(body);
      if (pack.flag & 1) doCmdStatAck();
      if (RecvRoomCmdCallback cb = roomCmdCB.load()) {
        IM_LOG_INFO << "room cmd msg:" << cmd.data;
        cb(cmd, ctx);
      }
    } else {
      IM_LOG_ERROR << "RecvCommand no method:" << pack.method;
    }
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "handle cmd method:" << pack.method << "traceId:" << ctx.mid << "exception:" << e.what()
                 << " \ndata:" << pack.data;
  }
}

void Handler::doPullSingleCmd(int size) {
  IM_LOG_INFO << "doPullSingleCmd size:" << size;
  nub::Pack pk(nub::ORDER_LITTLE);
  pk.push_uint64(Im::instance().getSingleCmdMaxSeq());
  pk.push_uint32(static_cast<uint32_t>(size));
  const std::string data = CreateCmdPack(CmdMethodName::PULL_SINGLE_REQ, pk.str());
  const std::string mid = nub::createUuid();
  if (size == 0) {
    const int result = IMSyncPush(QLINK_IM_CMD, CmdMethodName::PULL_SINGLE_REQ, mid, data);
    if (result != 0) IM_LOG_ERROR << "pullSingleCmd ack fail. code:" << result << " mid: " << mid;
    return;
  }
  const std::string key = MemCache::GetSyncKey(kSingleCmdStream);
  if (!MemCache::SetSyncStatus(key, mid)) {
    IM_LOG_WARN << "mem set key: cmdSingleUnreadNotify fail!";
    return;
  }
  const int result = IMAsyncCall(QLINK_IM_CMD, CmdMethodName::PULL_SINGLE_REQ, mid, data, key,
                                 &Handler::onPullSingleCmdHandle, requestTimeoutMs());
  if (result != 0) {
    MemCache::ResetSyncStatus(key);
    IM_LOG_ERROR << "async rpc failed, code:" << result << " tarceid:" << mid;
  } else {
    IM_LOG_DEBUG << "async rpc success, tarceid:" << mid;
  }
}

void Handler::doPullRoomCmd(unsigned long long roomId, int size) {
  IM_LOG_INFO << "doPullSingleCmd roomid: " << roomId << "size:" << size;
  PullRoomCmdReq req;
  req.roomid = roomId;
  req.seq = Im::instance().getRoomCmdMaxSeq(roomId);
  req.size = static_cast<uint32_t>(size);
  IM_LOG_DEBUG << "PullRoomCmd roomid: " << roomId << " seqId:" << static_cast<unsigned long long>(req.seq)
               << " size:" << size;
  const std::string data = CreateCmdPack(CmdMethodName::PULL_ROOM_REQ, BuildSerial(req));
  const std::string mid = nub::createUuid();
  if (size == 0) {
    const int result = IMSyncPush(QLINK_IM_CMD, CmdMethodName::PULL_ROOM_REQ, mid, data);
    if (result != 0) IM_LOG_ERROR << "pullRoomCmd ack fail. code:" << result << " mid: " << mid;
    return;
  }
  const std::string key = MemCache::GetSyncKey(kRoomCmdStream);
  if (!MemCache::SetSyncStatus(key, mid)) return;
  const int result = IMAsyncCall(QLINK_IM_CMD, CmdMethodName::PULL_ROOM_REQ, mid, data, roomCmdContext(key, roomId),
                                 &Handler::onPullRoomCmdHandle, requestTimeoutMs());
  if (result != 0) {
    MemCache::ResetSyncStatus(key);
    IM_LOG_ERROR << "async rpc failed, code:" << result << " tarceid:" << mid;
  } else {
    IM_LOG_DEBUG << "PullRoomCmdUnreadNotify async rpc success, tarceid:" << mid;
  }
}

void Handler::doCmdStatAck() {
  const std::string data = CreateCmdPack(NetMethod::RECV_CMD_ACK, std::string());
  const std::string mid = nub::createUuid();
  const int result = IMSyncPush(QLINK_IM_CMD, NetMethod::RECV_CMD_ACK, mid, data);
  if (result != 0) IM_LOG_ERROR << "pull async push failed";
  IM_LOG_DEBUG << "traceid:" << mid << " code:" << result;
}

void Handler::onPullSingleCmdHandle(const std::string& reply, const std::string& context,
                                    const ms::AppException& status) {
  const std::string mid = MemCache::ResetSyncStatus(context);
  if (status.code != 0) IM_LOG_WARN << "async status:" << status.code << " mid:" << mid << " rsp data:" << reply;
  try {
    PullSingleCmdRsp rsp;
    ReadCmdBody(reply, rsp);
    for (size_t i = 0; i < rsp.cmds.size(); ++i) {
      IM_LOG_DEBUG << " recv cmd index " << static_cast<unsigned long>(i)
                   << ": seqid: " << static_cast<unsigned long long>(rsp.cmds[i].seq);
      Im::instance().updateSingleCmdMaxSeq(rsp.cmds[i].seq);
    }
    IM_LOG_DEBUG << "SingleCmd unread:" << rsp.unread
                 << " pull cmd size:" << static_cast<unsigned long>(rsp.cmds.size());
    Handler& handler = Handler::instance();
    handler.doPullSingleCmd(rsp.unread);
    const ms::Context empty;
    for (const auto& cmd : rsp.cmds) handler.doCallSingleCmdCB(cmd, empty);
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "mid:" << mid << " exception:" << e.what() << " data:" << reply;
  }
}

void Handler::onPullRoomCmdHandle(const std::string& reply, const std::string& context,
                                  const ms::AppException& status) {
  std::string key;
  uint64_t pulledRoom = 0;
  const bool carried = splitRoomCmdContext(context, key, pulledRoom);
  const std::string mid = MemCache::ResetSyncStatus(key);
  if (status.code != 0) IM_LOG_WARN << "async status:" << status.code << " mid:" << mid << " rsp data:" << reply;
  try {
    PullRoomCmdRsp rsp;
    ReadCmdBody(reply, rsp);
    for (size_t i = 0; i < rsp.cmds.size(); ++i) {
      IM_LOG_DEBUG << " recv message " << static_cast<unsigned long>(i)
                   << " seqid: " << static_cast<unsigned long long>(rsp.cmds[i].seq);
      Im::instance().updateRoomCmdMaxSeq(rsp.cmds[i].roomid, rsp.cmds[i].seq);
    }
    // The pulled room goes on (and is acknowledged), whatever rooms the
    // reply's commands name.
    const uint64_t roomId = carried ? pulledRoom : (rsp.cmds.empty() ? 0 : rsp.cmds.front().roomid);
    IM_LOG_DEBUG << "PullRoomCmd unread:" << rsp.unread << " roomid:" << static_cast<unsigned long long>(roomId);
    Handler& handler = Handler::instance();
    handler.doPullRoomCmd(roomId, rsp.unread);
    const ms::Context empty;
    for (const auto& cmd : rsp.cmds) handler.doCallRoomCmdCB(cmd, empty);
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "exception:" << e.what() << " data:" << reply;
  }
}

void Handler::doPullRoomMsg(unsigned long long roomId, unsigned long long seqId, int size) {
  IM_LOG_DEBUG << "pullRoomMessage roomid:" << roomId << " seqId:" << seqId << " size:" << size;
  nub::Json::Value req(nub::Json::objectValue);
  req["roomid"] = static_cast<nub::Json::UInt64>(roomId);
  req["seq_id"] = static_cast<nub::Json::UInt64>(seqId);
  req["size"] = size;
  const std::string text = CreatePack(NetMethod::PULL_ROOM_MESSAGE, req).toStyledString();
  const std::string mid = nub::createUuid();
  if (size == 0) {
    // The acknowledgement goes one way on "im/cmd", where the server expects it.
    const int result = IMSyncPush(QLINK_IM_CMD, NetMethod::PULL_ROOM_MESSAGE, mid, text);
    if (result != 0) IM_LOG_ERROR << "pull async push failed";
    IM_LOG_DEBUG << "traceid:" << mid << " code:" << result;
    return;
  }
  const std::string key = MemCache::GetSyncKey(3, std::to_string(roomId));
  if (!MemCache::SetSyncStatus(key, mid)) return;
  const int result = IMAsyncCall(QLINK_IM_MESSAGE, NetMethod::PULL_ROOM_MESSAGE, mid, text, key,
                                 &Handler::onPullRoomMsg, requestTimeoutMs());
  if (result != 0) {
    MemCache::ResetSyncStatus(key);
    IM_LOG_ERROR << "pullRoom async rpc failed, code:" << result << " traceid:" << mid;
  } else {
    IM_LOG_DEBUG << "pullRoom async rpc success, tarceid:" << mid;
  }
}

void Handler::onPullRoomMsg(const std::string& reply, const std::string& context, const ms::AppException& status) {
  const std::string mid = MemCache::ResetSyncStatus(context);
  if (status.code != 0) {
    IM_LOG_WARN << "async status:" << status.code << " mid:" << mid << " rsp data:" << reply;
    return;
  }
  std::vector<IMMessage> batch;
  try {
    nub::Json::Value root;
    nub::Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    std::unique_ptr<nub::Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (reply.empty() || !reader->parse(reply.data(), reply.data() + reply.size(), &root, &errors)) return;
    const nub::Json::Value& parsed = root;
    const nub::Json::Value& d = parsed["data"];
    if (!d.isObject()) {
      IM_LOG_ERROR << "dataVal is not object:" << d.toStyledString();
      return;
    }
    const uint64_t roomId = static_cast<uint64_t>(d["roomid"].asInt64());
    Im& im = Im::instance();
    for (const auto& item : d["data"]) {
      IMMessage msg;
      IMMessageBodyUnmarshal(item, msg);
      im.updateRoomMsgMaxSeq(roomId, msg.seq_id);
      batch.push_back(msg);
    }
    const int unread = d["unread"].asInt();
    const uint64_t seq = im.getRoomMsgMaxSeq(roomId);
    IM_LOG_INFO << "unread:" << unread << " roomid:" << static_cast<unsigned long long>(roomId)
                << " seqId:" << static_cast<unsigned long long>(seq);
    Handler::instance().doPullRoomMsg(roomId, seq, unread);
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "exception:" << e.what();
  }
  const ms::Context empty;
  for (const auto& msg : batch) {
    notifyDeal(msg, empty);
    Handler::instance().doCallGroupDataCB(msg, empty);
  }
}

}  // namespace im
}  // namespace ms
