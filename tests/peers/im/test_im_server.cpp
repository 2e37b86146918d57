#include "im_peer/test_im_server.h"

#include <chrono>
#include <exception>
#include <memory>

#include "testsupport/wait.h"

namespace impeer {

namespace {

// True when text is a JSON object, read into v.
bool ParseObject(const std::string& text, nub::Json::Value& v) {
  nub::Json::CharReaderBuilder builder;
  std::unique_ptr<nub::Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  return reader->parse(text.data(), text.data() + text.size(), &v, &errors) && v.isObject();
}

}  // namespace

ImRequest ParseRequest(int kind, const std::string& topic, const std::string& mid, const std::string& data) {
  ImRequest r;
  r.kind = kind;
  r.topic = topic;
  r.mid = mid;
  r.data = data;
  if (topic == kImData) {
    nub::Json::Value v;
    if (ParseObject(data, v)) {
      r.parsed = true;
      r.envelope = v;
      if (v["method"].isString()) r.method = v["method"].asString();
      const nub::Json::Value& body = v["data"];
      r.ack = kind == qlink::PUSH && body.isObject() && body["size"].isIntegral() && body["size"].asInt64() == 0;
    }
  } else if (topic == kImCmd) {
    // The room message acknowledgement travels as JSON text on "im/cmd".
    nub::Json::Value v;
    if (!data.empty() && data[0] == '{' && ParseObject(data, v)) {
      r.parsed = true;
      r.json = true;
      r.envelope = v;
      if (v["method"].isString()) r.method = v["method"].asString();
      return r;
    }
    try {
      r.pack = Read<WireCommandPack>(data);
      r.method = r.pack.method;
      r.parsed = true;
    } catch (const std::exception&) {
    }
  }
  return r;
}

TestImServer::TestImServer() : server_(new qlinkpeer::TestQlinkServer()) {
  server_->SetPullAnswerer([this](const qlink::Pull& pull) { return answer(pull); });
}

TestImServer::~TestImServer() { server_->SetPullAnswerer(nullptr); }

unsigned short TestImServer::Start() { return server_->Start(); }

void TestImServer::SetDataReply(const std::string& method, const DataReply& reply) {
  std::lock_guard<std::mutex> lock(m_);
  data_[method] = reply;
}

void TestImServer::SetCmdReply(const std::string& method, const CmdReply& reply) {
  std::lock_guard<std::mutex> lock(m_);
  cmd_[method] = reply;
}

// ---- conversations
void TestImServer::SetRemoteConvList(const nub::Json::Value& convs, int code, const std::string& message) {
  DataReply reply;
  reply.code = code;
  reply.message = message;
  reply.members["conv_list"] = convs;
  SetDataReply("getRemoteConvList", reply);
}
// ---- end conversations

std::string TestImServer::ReplyText(const DataReply& reply) {
  if (reply.text) return *reply.text;
  nub::Json::Value data = reply.members.isObject() ? reply.members : nub::Json::Value(nub::Json::objectValue);
  data["code"] = reply.code;
  data["message"] = reply.message;
  nub::Json::Value root(nub::Json::objectValue);
  root["data"] = data;
  nub::Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return nub::Json::writeString(builder, root);
}

// ---- room commands
std::string TestImServer::CmdReplyBytes(const std::string& method, const std::string& body) {
  WireCommandPack pack;
  pack.method = method;
  pack.data = body;
  return Write(pack);
}

void TestImServer::SetRoomCmdReply(const WireRoomCmdRsp& rsp) {
  CmdReply reply;
  reply.bytes = CmdReplyBytes("roomCmdRsp", Write(rsp));
  SetCmdReply("roomCmd", reply);
}

void TestImServer::SetPullHisRoomCmdReply(const WirePullHisRoomCmdRsp& rsp) {
  CmdReply reply;
  reply.bytes = CmdReplyBytes("pullHisRoomCmdRsp", Write(rsp));
  SetCmdReply("pullHisRoomCmd", reply);
}
// ---- end room commands

std::optional<qlinkpeer::Answer> TestImServer::answer(const qlink::Pull& pull) {
  if (pull.topic != kImData && pull.topic != kImCmd) return std::nullopt;
  const ImRequest r = ParseRequest(qlink::PULL, pull.topic, pull.traceId, pull.data);
  qlinkpeer::Answer a;
  std::lock_guard<std::mutex> lock(m_);
  if (auto streamed = streamAnswer(r)) {
    a.mode = qlinkpeer::Answer::kReply;
    a.data = *streamed;
    return a;
  }
  if (pull.topic == kImData) {
    DataReply reply;
    auto it = data_.find(r.method);
    if (it != data_.end()) reply = it->second;
    auto q = queued_.find(r.method);
    if (q != queued_.end() && !q->second.empty()) {
      reply = q->second.front();
      q->second.erase(q->second.begin());
    } else if (serveStreams_ && r.parsed && (r.method == "syncMsg" || r.method == "syncMessage")) {
      reply = DataReply();
      reply.members = r.method == "syncMsg" ? singleStreamReply(r.envelope["data"])
                                            : groupStreamReply(r.envelope["data"]);
    }
    a.mode = reply.answer ? qlinkpeer::Answer::kReply : qlinkpeer::Answer::kNever;
    a.code = reply.ackCode;
    a.data = ReplyText(reply);
  } else {
    CmdReply reply;
    auto it = cmd_.find(r.method);
    if (it != cmd_.end()) reply = it->second;
    a.mode = reply.answer ? qlinkpeer::Answer::kReply : qlinkpeer::Answer::kNever;
    a.code = reply.ackCode;
    a.data = reply.bytes;
  }
  return a;
}

std::vector<ImRequest> TestImServer::Requests() {
  std::vector<ImRequest> out;
  for (const auto& p : server_->received()) {
    std::string topic, mid, data;
    if (const auto* pull = p.as<qlink::Pull>()) {
      topic = pull->topic;
      mid = pull->traceId;
      data = pull->data;
    } else if (const auto* push = p.as<qlink::Push>()) {
      topic = push->topic;
      mid = push->traceId;
      data = push->data;
    } else {
      continue;
    }
    if (topic != kImData && topic != kImCmd) continue;
    out.push_back(ParseRequest(p.code, topic, mid, data));
  }
  return out;
}

bool TestImServer::WaitRequests(size_t count) {
  return testsupport::WaitFor([&] { return Requests().size() >= count; }, std::chrono::seconds(20));
}

void TestImServer::Withhold(const std::string& method) {
  DataReply reply;
  reply.answer = false;
  SetDataReply(method, reply);
}

void TestImServer::Fail(const std::string& method, uint8_t ackCode) {
  DataReply reply;
  reply.ackCode = ackCode;
  SetDataReply(method, reply);
}

std::vector<ImRequest> TestImServer::DataRequests(const std::string& method) {
  std::vector<ImRequest> out;
  for (auto& r : Requests())
    if (r.topic == kImData && r.method == method) out.push_back(r);
  return out;
}

bool TestImServer::WaitFor(const std::function<bool(const std::vector<ImRequest>&)>& pred) {
  return testsupport::WaitFor([&] { return pred(Requests()); }, std::chrono::seconds(20));
}

bool TestImServer::Push(const std::string& topic, const std::string& data, const std::string& mid) {
  qlink::Push push;
  push.traceId = mid;
  push.topic = topic;
  push.data = data;
  unsigned long long sn;
  {
    std::lock_guard<std::mutex> lock(m_);
    sn = pushSn_++;
  }
  return server_->SendPush(push, sn);
}

// ---- streams answered from state
void TestImServer::Stop() { server_->Stop(); }

void TestImServer::AddSingleMessage(const nub::Json::Value& msg) {
  std::lock_guard<std::mutex> lock(m_);
  singleStream_[msg["tseq"].asUInt64()] = msg;
}

void TestImServer::AddNotify(const nub::Json::Value& notify) {
  std::lock_guard<std::mutex> lock(m_);
  singleStream_[notify["notify_data"]["tseq"].asUInt64()] = notify;
}

void TestImServer::ExpireNextSingle(int64_t seq) {
  std::lock_guard<std::mutex> lock(m_);
  expireNext_ = seq;
}

void TestImServer::AddGroupMessage(const std::string& gid, const nub::Json::Value& msg) {
  std::lock_guard<std::mutex> lock(m_);
  groupStreams_[gid][msg["seq_id"].asUInt64()] = msg;
}

void TestImServer::ServeStreams(bool on) {
  std::lock_guard<std::mutex> lock(m_);
  serveStreams_ = on;
}

void TestImServer::SetConvList(const nub::Json::Value& convs, uint64_t stime) {
  DataReply reply;
  reply.members["conv_list"] = convs;
  reply.members["stime"] = static_cast<nub::Json::UInt64>(stime);
  SetDataReply("getActiveConvList", reply);
}

void TestImServer::SetSendReply(const std::string& method, const SendAnswer& answer) {
  DataReply reply;
  reply.members["msg_id"] = static_cast<nub::Json::UInt64>(answer.msgId);
  reply.members["seq_id"] = static_cast<nub::Json::UInt64>(answer.seqId);
  reply.members["tseq"] = static_cast<nub::Json::UInt64>(answer.tseq);
  reply.members["time"] = answer.time;
  reply.members["status"] = "ok";
  if (answer.lastSeq) reply.members["last_seq"] = static_cast<nub::Json::UInt64>(*answer.lastSeq);
  SetDataReply(method, reply);
}

void TestImServer::QueueDataReply(const std::string& method, const DataReply& reply) {
  std::lock_guard<std::mutex> lock(m_);
  queued_[method].push_back(reply);
}

nub::Json::Value TestImServer::singleStreamReply(const nub::Json::Value& req) {
  nub::Json::Value out(nub::Json::objectValue);
  if (expireNext_) {
    out["expired_seq"] = static_cast<nub::Json::Int64>(*expireNext_);
    expireNext_.reset();
    return out;
  }
  const uint64_t from = req["tseq"].isIntegral() ? req["tseq"].asUInt64() : 0;
  const uint64_t size = req["size"].isIntegral() ? req["size"].asUInt64() : 0;
  nub::Json::Value msgs(nub::Json::arrayValue), notifies(nub::Json::arrayValue);
  uint64_t taken = 0;
  bool more = false;
  for (auto it = singleStream_.upper_bound(from); it != singleStream_.end(); ++it) {
    if (taken == size) {
      more = true;
      break;
    }
    ++taken;
    (it->second.isMember("notify_id") ? notifies : msgs).append(it->second);
  }
  out["continue"] = more;
  out["msg_list"] = msgs;
  out["notify_list"] = notifies;
  return out;
}

nub::Json::Value TestImServer::groupStreamReply(const nub::Json::Value& req) {
  nub::Json::Value out(nub::Json::objectValue);
  const std::string gid = req["target_id"].isString() ? req["target_id"].asString() : "";
  const uint64_t from = req["sync_seq"].isIntegral() ? req["sync_seq"].asUInt64() : 0;
  const uint64_t size = req["size"].isIntegral() ? req["size"].asUInt64() : 0;
  nub::Json::Value msgs(nub::Json::arrayValue);
  uint64_t left = 0;
  const auto& stream = groupStreams_[gid];
  for (auto it = stream.upper_bound(from); it != stream.end(); ++it) {
    if (msgs.size() < size)
      msgs.append(it->second);
    else
      ++left;
  }
  out["unread"] = static_cast<nub::Json::UInt64>(left);
  out["target_type"] = 2;
  out["target_id"] = gid;
  out["msgs"] = msgs;
  return out;
}
// ---- end streams answered from state

// ---- command and room message streams

void TestImServer::AddSingleCmd(const WireSingleCmdData& cmd) {
  WireSingleCmdData c = cmd;
  if (!c.ext) c.ext = std::string();
  if (!c.seq) c.seq = 0;
  std::lock_guard<std::mutex> lock(m_);
  singleCmds_[*c.seq] = c;
}

void TestImServer::SetSingleCmdUnread(int32_t unread) {
  std::lock_guard<std::mutex> lock(m_);
  singleUnread_ = unread;
}

void TestImServer::AddRoomCmd(uint64_t room, const WireRoomCmdData& cmd) {
  std::lock_guard<std::mutex> lock(m_);
  roomCmds_[room][cmd.seq] = cmd;
}

void TestImServer::SetRoomCmdUnread(uint64_t room, int32_t unread) {
  std::lock_guard<std::mutex> lock(m_);
  roomCmdUnread_[room] = unread;
}

void TestImServer::SetSingleCmdRsp(const WireSingleCmdRsp& rsp) {
  CmdReply reply;
  reply.bytes = Write(WireCommandPack{"singleCmdRsp", Write(rsp), "", uint16_t(0)});
  SetCmdReply("singleCmd", reply);
}

bool TestImServer::PushCmd(const std::string& method, const std::string& body, std::optional<uint16_t> flag,
                           const std::string& mid) {
  return Push(kImCmd, Write(WireCommandPack{method, body, "", flag}), mid);
}

void TestImServer::AddRoomMessage(uint64_t room, const nub::Json::Value& message) {
  std::lock_guard<std::mutex> lock(m_);
  roomMsgs_[room][message["seq_id"].asUInt64()] = message;
}

void TestImServer::SetRoomMessageUnread(uint64_t room, int unread) {
  std::lock_guard<std::mutex> lock(m_);
  roomMsgUnread_[room] = unread;
}

// Called with m_ held; nothing when the request is not for a stream or a
// reply was set for its method.
std::optional<std::string> TestImServer::streamAnswer(const ImRequest& r) {
  if (!r.parsed) return std::nullopt;
  try {
    if (r.topic == kImCmd && !r.json && !cmd_.count(r.method)) {
      if (r.method == "pullSingleReq") {
        const auto req = Read<WirePullSingleReq>(r.pack.data);
        WirePullSingleCmdRsp rsp;
        for (auto it = singleCmds_.upper_bound(req.seq); it != singleCmds_.end() && rsp.cmds.size() < req.size; ++it)
          rsp.cmds.push_back(it->second);
        rsp.unread = singleUnread_;
        singleUnread_ = 0;
        return Write(WireCommandPack{"pullSingleRsp", Write(rsp), "", uint16_t(0)});
      }
      if (r.method == "pullRoomReq") {
        const auto req = Read<WirePullRoomCmdReq>(r.pack.data);
        WirePullRoomCmdRsp rsp;
        const auto& stream = roomCmds_[req.roomid];
        for (auto it = stream.upper_bound(req.seq); it != stream.end() && rsp.cmds.size() < req.size; ++it)
          rsp.cmds.push_back(it->second);
        rsp.unread = roomCmdUnread_[req.roomid];
        roomCmdUnread_[req.roomid] = 0;
        return Write(WireCommandPack{"pullRoomRsp", Write(rsp), "", uint16_t(0)});
      }
    }
    if (r.topic == kImData && r.method == "pullRoomMessage" && !data_.count(r.method)) {
      const nub::Json::Value& req = r.envelope["data"];
      const uint64_t room = req["roomid"].asUInt64();
      const uint64_t from = req["seq_id"].asUInt64();
      const unsigned size = req["size"].asUInt();
      nub::Json::Value data(nub::Json::objectValue);
      data["roomid"] = static_cast<nub::Json::UInt64>(room);
      data["data"] = nub::Json::Value(nub::Json::arrayValue);
      const auto& stream = roomMsgs_[room];
      for (auto it = stream.upper_bound(from); it != stream.end() && data["data"].size() < size; ++it)
        data["data"].append(it->second);
      data["unread"] = roomMsgUnread_[room];
      roomMsgUnread_[room] = 0;
      nub::Json::Value root(nub::Json::objectValue);
      root["data"] = data;
      nub::Json::StreamWriterBuilder builder;
      builder["indentation"] = "";
      return nub::Json::writeString(builder, root);
    }
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// ---- end streams

}  // namespace impeer
