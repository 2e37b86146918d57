// The messaging server as the instant-messaging module sees it, for tests:
// on a test qlink server, it answers "im/data" PULLs by the envelope's
// method from a table, "im/cmd" PULLs by the command packet's method with
// given bytes, records every PULL and PUSH of both topics in arrival order,
// and pushes to the connected client. Method names here are literal texts
// and command packets go through its own wire code (im_wire.h).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "qlink_base/nub_json.h"
#include "im_peer/im_wire.h"
#include "qlink_peer/test_qlink_server.h"

namespace impeer {

const char kImData[] = "im/data";
const char kImCmd[] = "im/cmd";

// How an "im/data" method is answered.
struct DataReply {
  uint8_t ackCode = 0;  // the PULL_ACK's code byte
  int code = 0;         // "data"."code"
  std::string message;  // "data"."message"
  nub::Json::Value members{nub::Json::objectValue};  // further members of "data"
  std::optional<std::string> text;  // the whole reply text instead
  bool answer = true;               // false: never answered
};

// How an "im/cmd" method is answered.
struct CmdReply {
  uint8_t ackCode = 0;
  std::string bytes;
  bool answer = true;
};

// One PULL or PUSH the client sent on "im/data" or "im/cmd".
struct ImRequest {
  int kind = 0;  // qlink::PULL or qlink::PUSH
  std::string topic;
  std::string mid;  // the packet's traceId
  std::string method;
  std::string data;
  bool parsed = false;       // the envelope or the command packet could be read
  nub::Json::Value envelope;  // "im/data", and JSON text on "im/cmd"
  WireCommandPack pack;       // "im/cmd"
  bool json = false;          // "im/cmd" data that was a JSON object, not a packet
  // A one-way "im/data" PUSH whose "data"."size" is 0: a sync acknowledgement.
  bool ack = false;
};

class TestImServer {
 public:
  TestImServer();
  ~TestImServer();
  TestImServer(const TestImServer&) = delete;
  TestImServer& operator=(const TestImServer&) = delete;

  // Listens on 127.0.0.1 at an ephemeral port; the port, 0 on failure.
  unsigned short Start();
  qlinkpeer::TestQlinkServer& qlink() { return *server_; }

  void SetDataReply(const std::string& method, const DataReply& reply);
  void SetCmdReply(const std::string& method, const CmdReply& reply);

  // ---- conversations
  // "getRemoteConvList" answered with {"conv_list": convs}, code and message.
  void SetRemoteConvList(const nub::Json::Value& convs, int code = 0, const std::string& message = "");
  // ---- end conversations

  // The reply text of a DataReply.
  static std::string ReplyText(const DataReply& reply);

  // ---- room commands
  // A reply envelope of method around body, without a flag.
  static std::string CmdReplyBytes(const std::string& method, const std::string& body);
  // "roomCmd" answered with "roomCmdRsp" around rsp.
  void SetRoomCmdReply(const WireRoomCmdRsp& rsp);
  // "pullHisRoomCmd" answered with "pullHisRoomCmdRsp" around rsp.
  void SetPullHisRoomCmdReply(const WirePullHisRoomCmdRsp& rsp);
  // ---- end room commands

  std::vector<ImRequest> Requests();
  bool WaitRequests(size_t count);

  // ---- sync streams
  // The method's requests get no answer: the client's call times out.
  void Withhold(const std::string& method);
  // The method's requests are answered with a failed PULL_ACK code: a
  // blocking call returns it; an asynchronous call's callback sees only
  // transport failures, so for pulls use Withhold and a short time-out.
  void Fail(const std::string& method, uint8_t ackCode = 1);
  // The recorded "im/data" requests of one method, in arrival order.
  std::vector<ImRequest> DataRequests(const std::string& method);
  // Polls until pred holds for the recorded requests.
  bool WaitFor(const std::function<bool(const std::vector<ImRequest>&)>& pred);

  // Pushes data on a topic to the newest connection.
  bool Push(const std::string& topic, const std::string& data, const std::string& mid = "push-mid");

  // ---- streams answered from state
  // Closes the listener and every connection; Start listens again on the
  // same port (call both on one thread).
  void Stop();
  // An entry of the single-chat stream, ordered by tseq: a message object
  // (its "tseq"), or a notification {"notify_id", "notify_data"} whose
  // "notify_data" holds the "tseq".
  void AddSingleMessage(const nub::Json::Value& msg);
  void AddNotify(const nub::Json::Value& notify);
  // The next "syncMsg" is answered {"expired_seq": seq}, once.
  void ExpireNextSingle(int64_t seq);
  // A message of a group's stream, ordered by "seq_id".
  void AddGroupMessage(const std::string& gid, const nub::Json::Value& msg);
  // From now on "syncMsg" is answered from the single-chat stream: the
  // entries after "tseq", at most "size", "continue" while more remain;
  // "syncMessage" from the group's stream after "sync_seq", at most
  // "size", with "unread" the count left. Off: the reply table answers.
  void ServeStreams(bool on = true);
  // "getActiveConvList" answered with "conv_list" and "stime".
  void SetConvList(const nub::Json::Value& convs, uint64_t stime);
  // What "singleChat", "groupChat" or "roomChat" answer.
  struct SendAnswer {
    uint64_t msgId = 0;
    uint64_t seqId = 0;
    uint64_t tseq = 0;
    uint32_t time = 0;
    std::optional<uint64_t> lastSeq;
  };
  void SetSendReply(const std::string& method, const SendAnswer& answer);
  // The method's next request gets this reply, ahead of the table, once;
  // replies queued for one method go out in the order given.
  void QueueDataReply(const std::string& method, const DataReply& reply);
  // ---- end streams answered from state

  // ---- command and room message streams
  // "pullSingleReq" {seq, size} and "pullRoomReq" {roomid, seq, size} are
  // answered from streams ordered by seq: the commands above seq, at most
  // size, and the unread the test set, in "pullSingleRsp"/"pullRoomRsp"
  // packets. A CmdReply set for the method answers instead. Each unread
  // the test sets goes out in the stream's next reply only; later replies
  // say 0, so a pull cycle always ends.
  void AddSingleCmd(const WireSingleCmdData& cmd);  // ext and seq always written
  void SetSingleCmdUnread(int32_t unread);
  // The stream of room; it may hold commands naming another room.
  void AddRoomCmd(uint64_t room, const WireRoomCmdData& cmd);
  void SetRoomCmdUnread(uint64_t room, int32_t unread);
  // "singleCmd" answered with rsp in a "singleCmdRsp" packet.
  void SetSingleCmdRsp(const WireSingleCmdRsp& rsp);
  // A command packet on "im/cmd"; without flag it ends after ext.
  bool PushCmd(const std::string& method, const std::string& body, std::optional<uint16_t> flag = std::nullopt,
               const std::string& mid = "push-mid");
  // "pullRoomMessage" on "im/data" {"roomid", "seq_id", "size"} is answered
  // {"data": {"roomid", "data": [the messages above seq_id, at most size],
  // "unread"}} from per-room streams ordered by "seq_id", unread as above.
  // A DataReply set for the method answers instead.
  void AddRoomMessage(uint64_t room, const nub::Json::Value& message);
  void SetRoomMessageUnread(uint64_t room, int unread);
  // ---- end streams

 private:
  std::optional<qlinkpeer::Answer> answer(const qlink::Pull& pull);
  // Under m_: the reply members of a stream pull.
  nub::Json::Value singleStreamReply(const nub::Json::Value& req);
  nub::Json::Value groupStreamReply(const nub::Json::Value& req);

  std::mutex m_;
  std::map<std::string, DataReply> data_;
  std::map<std::string, CmdReply> cmd_;
  // ---- streams
  std::optional<std::string> streamAnswer(const ImRequest& r);
  std::map<uint64_t, WireSingleCmdData> singleCmds_;
  int32_t singleUnread_ = 0;
  std::map<uint64_t, std::map<uint64_t, WireRoomCmdData>> roomCmds_;
  std::map<uint64_t, int32_t> roomCmdUnread_;
  std::map<uint64_t, std::map<uint64_t, nub::Json::Value>> roomMsgs_;
  std::map<uint64_t, int> roomMsgUnread_;
  // ---- end streams
  nub::RcVar<qlinkpeer::TestQlinkServer> server_;
  unsigned long long pushSn_ = 1000;
  bool serveStreams_ = false;
  std::map<uint64_t, nub::Json::Value> singleStream_;  // by tseq; "notify_id" marks a notification
  std::map<std::string, std::map<uint64_t, nub::Json::Value>> groupStreams_;  // by gid, then seq_id
  std::optional<int64_t> expireNext_;
  std::map<std::string, std::vector<DataReply>> queued_;
};

// The method and parsed envelope or packet of one request's data.
ImRequest ParseRequest(int kind, const std::string& topic, const std::string& mid, const std::string& data);

}  // namespace impeer
