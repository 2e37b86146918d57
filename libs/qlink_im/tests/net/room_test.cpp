// Room calls against the test IM server through the client core: what each
// request carries, how replies fill the responses, room history, and room
// commands with their limits and undecodable replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../unit/im_log_capture.h"
#include "qlink_im/im_api_room.h"
#include "im/src/im_call.h"
#include "im_peer/im_client_fixture.h"
#include "im_hooks.h"

namespace {

using impeer::DataReply;
using impeer::ImRequest;

nub::Json::Value RoomJson(const std::string& text) {
  nub::Json::Value v;
  nub::Json::CharReaderBuilder builder;
  std::unique_ptr<nub::Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &v, &errors)) << text;
  return v;
}

bool IsRoomMid(const std::string& mid) { return std::regex_match(mid, std::regex("^[0-9a-f]{24}$")); }

std::atomic<int64_t> g_roomNow{5000000};
int64_t RoomNow() { return g_roomNow.load(); }

class QlinkImRooms : public impeer::ImClientFixture {
 protected:
  std::vector<ImRequest> Requests() { return server_.Requests(); }

  // The last request the server recorded; fails the case when there is none.
  ImRequest Last() {
    const auto all = Requests();
    EXPECT_FALSE(all.empty());
    return all.empty() ? ImRequest() : all.back();
  }

  // A reply whose "data" holds members (a JSON object text) beside code 0.
  void Reply(const std::string& method, const std::string& members, int code = 0, const std::string& message = "") {
    DataReply r;
    r.code = code;
    r.message = message;
    r.members = RoomJson(members);
    server_.SetDataReply(method, r);
  }
};

TEST_F(QlinkImRooms, RefusedArgumentsSendNothing) {
  ms::im::CreateRoomInfo info;
  info.max_size = 10;
  const auto created = ms::im::CreateRoom(info);
  const auto renamed = ms::im::SetRoomName(5, "");
  const std::shared_ptr<ms::BaseResponse> refused[] = {created, renamed};
  for (const auto& r : refused) {
    EXPECT_EQ(r->code, -17);
    EXPECT_EQ(r->msg, "argument unfair or wrong.room name:");
    EXPECT_EQ(r->mid, "");
  }
  EXPECT_EQ(created->roomid, 0u);
  // Data that cannot take "roomid" is refused, not thrown out of the call.
  nub::Json::Value notAnObject = RoomJson(R"(["k", "v"])");
  const auto notObject = ms::im::SetRoomInfo(5, "anyName", notAnObject);
  EXPECT_EQ(notObject->code, -17);
  EXPECT_EQ(notObject->msg, "argument unfair or wrong.");
  EXPECT_EQ(notObject->mid, "");
  EXPECT_EQ(notAnObject, RoomJson(R"(["k", "v"])"));
  // A later call is the only one the server saw.
  EXPECT_EQ(ms::im::DeleteRoom(5)->code, 0);
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "deleteRoom");
}

TEST_F(QlinkImRooms, CreateRoomSendsEveryKeyWithItsType) {
  imtest::ImLogCapture log;
  const std::vector<std::set<std::string>> appidSets = {{}, {"b", "a"}};
  for (const auto& appids : appidSets) {
    SCOPED_TRACE(appids.size());
    ms::im::CreateRoomInfo info;
    info.name = "room";
    info.password = "pw";
    info.max_size = 4294967295u;  // only an unsigned number keeps this
    info.is_notify = -1;
    info.remark = "remark";
    info.live_addr = "rtmp://127.0.0.1/live";
    info.notice = "notice";
    info.ext = "ext";
    info.creator_ext = "cext";
    info.room_period = 4000000000u;
    info.white_appids = appids;
    info.cache_size = -2;
    info.ext_editable = -3;
    imtest::ClearLines();
    const auto r = ms::im::CreateRoom(info);
    EXPECT_EQ(r->code, 0);
    EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_INFO, "call CreateRoom. room_name:room room_size:4294967295"));
    const ImRequest req = Last();
    EXPECT_EQ(req.topic, "im/data");
    EXPECT_EQ(req.method, "createRoom");
    EXPECT_EQ(req.mid, r->mid);
    const nub::Json::Value& d = req.envelope["data"];
    std::vector<std::string> keys = {"cahce_size", "creator_ext", "ext",    "ext_editable", "is_notify", "live_addr",
                                     "max_size",   "name",        "notice", "password",     "remark",    "room_period"};
    if (!appids.empty()) keys.push_back("white_appids");
    std::sort(keys.begin(), keys.end());
    auto names = d.getMemberNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, keys);
    struct Text {
      const char* key;
      const char* value;
    } const texts[] = {
        {"name", "room"},     {"password", "pw"}, {"remark", "remark"},   {"live_addr", "rtmp://127.0.0.1/live"},
        {"notice", "notice"}, {"ext", "ext"},     {"creator_ext", "cext"}};
    for (const auto& t : texts) {
      EXPECT_TRUE(d[t.key].isString()) << t.key;
      EXPECT_EQ(d[t.key].asString(), t.value) << t.key;
    }
    EXPECT_TRUE(d["max_size"].isUInt64());
    EXPECT_EQ(d["max_size"].asUInt64(), 4294967295u);
    EXPECT_EQ(d["room_period"].asUInt64(), 4000000000u);
    EXPECT_EQ(d["is_notify"].asInt64(), -1);
    EXPECT_EQ(d["cahce_size"].asInt64(), -2);
    EXPECT_EQ(d["ext_editable"].asInt64(), -3);
    for (const char* k : {"max_size", "room_period", "is_notify", "cahce_size", "ext_editable"})
      EXPECT_TRUE(d[k].isIntegral() && !d[k].isBool()) << k;
    if (!appids.empty()) {
      EXPECT_EQ(d["white_appids"], RoomJson(R"(["a", "b"])"));
    }
  }
}

TEST_F(QlinkImRooms, RequestsCarryTheirMethodAndKeys) {
  imtest::ImLogCapture log;
  nub::Json::Value callerData = RoomJson(R"({"roomid": 1, "k": "v"})");
  struct Case {
    const char* name;
    const char* log;
    std::function<std::shared_ptr<ms::BaseResponse>()> call;
    const char* method;
    const char* data;
  } const cases[] = {
      {"QuitRoom", "call QuitRoom. roomid:5 notify:false", [] { return ms::im::QuitRoom(5, false); }, "quitRoom",
       R"({"roomid": 5})"},
      {"QuitRoomNotify", "call QuitRoom. roomid:5 notify:true", [] { return ms::im::QuitRoom(5, true); }, "quitRoom",
       R"({"roomid": 5, "notify": true})"},
      {"GetRoomList", "call GetRoomList.", [] { return ms::im::GetRoomList(); }, "getRoomList", "null"},
      {"GetRoomMemberBySeq", "call GetRoomMemberBySeq. roomid:5 begin seq:9 size:-1 order:true",
       [] { return ms::im::GetRoomMemberBySeq(5, 9, -1, true); }, "getRoomMemberBySeq",
       R"({"roomid": 5, "seq": 9, "size": -1, "order": true})"},
      {"SetRoomExpireTime", "call SetRoomInfo. roomid:5 do setRoomExpireTime",
       [] { return ms::im::SetRoomExpireTime(5, -1); }, "setRoomExpireTime", R"({"expire_time": -1, "roomid": 5})"},
      {"SetRoomInfo", "call SetRoomInfo. roomid:5 do anyName",
       [&] { return ms::im::SetRoomInfo(5, "anyName", callerData); }, "anyName", R"({"roomid": 5, "k": "v"})"},
      {"JoinRoom", "call JoinRoom. roomid:5", [] { return ms::im::JoinRoom(5, "p", "e"); }, "joinRoom",
       R"({"roomid": 5, "password": "p", "ext": "e"})"},
      {"DeleteRoom", "call DeleteRoom. roomid:18446744073709551615",
       [] { return ms::im::DeleteRoom(18446744073709551615ull); }, "deleteRoom", R"({"roomid": 18446744073709551615})"},
      {"GetRoomMember", "call GetRoomMember. roomid:5", [] { return ms::im::GetRoomMember(5); }, "getRoomMember",
       R"({"roomid": 5})"},
      {"GetRoomMemberSize", "call GetRoomMemberSize. roomid:5", [] { return ms::im::GetRoomMemberSize(5); },
       "getRoomMemberSize", R"({"roomid": 5})"},
      {"GetRoomInfo", "call GetRoomInfo. roomid:5", [] { return ms::im::GetRoomInfo(5); }, "getRoomInfo",
       R"({"roomid": 5})"},
      {"SetRoomMemberMaxSize", "call SetRoomInfo. roomid:5 do setRoomMemberMaxSize",
       [] { return ms::im::SetRoomMemberMaxSize(5, -7); }, "setRoomMemberMaxSize", R"({"max_size": -7, "roomid": 5})"},
      {"SetRoomName", "call SetRoomInfo. roomid:5 do setRoomName", [] { return ms::im::SetRoomName(5, "n"); },
       "setRoomName", R"({"name": "n", "roomid": 5})"},
      {"SetRoomPassword", "call SetRoomInfo. roomid:5 do setRoomPassword",
       [] { return ms::im::SetRoomPassword(5, ""); }, "setRoomPassword", R"({"password": "", "roomid": 5})"},
      {"SetRoomLiveAddr", "call SetRoomInfo. roomid:5 do setRoomLiveAddr",
       [] { return ms::im::SetRoomLiveAddr(5, "l"); }, "setRoomLiveAddr", R"({"live_addr": "l", "roomid": 5})"},
      {"SetRoomNotice", "call SetRoomInfo. roomid:5 do setRoomNotice", [] { return ms::im::SetRoomNotice(5, "o"); },
       "setRoomNotice", R"({"notice": "o", "roomid": 5})"},
      {"SetRoomExt", "call SetRoomInfo. roomid:5 do setRoomExt", [] { return ms::im::SetRoomExt(5, "x"); },
       "setRoomExt", R"({"ext": "x", "roomid": 5})"},
      {"PullHisRoomMessageAllTypes", "call PullHisRoomMessage. roomid:5 seqid:9 size:20",
       [] { return ms::im::PullHisRoomMessage(5, 9, 20, {}); }, "pullHisRoomMessage",
       R"({"roomid": 5, "seq_id": 9, "size": 20})"},
      {"PullHisRoomMessageTypes", "call PullHisRoomMessage. roomid:5 seqid:0 size:-1",
       [] {
         return ms::im::PullHisRoomMessage(5, 0, -1, {3, 1});
       },
       "pullHisRoomMessage", R"({"roomid": 5, "seq_id": 0, "size": -1, "msg_types": [1, 3]})"},
      {"PullHisRoomRecentMsg", "call PullHisRoomRecentMsg. roomid:5 size:20",
       [] { return ms::im::PullHisRoomRecentMsg(5, 20); }, "pullHisRoomRecentMsg", R"({"roomid": 5, "size": 20})"},
  };
  size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    imtest::ClearLines();
    const auto r = c.call();
    EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_INFO, c.log));
    EXPECT_EQ(r->code, 0);
    EXPECT_EQ(r->msg, "");
    EXPECT_TRUE(IsRoomMid(r->mid)) << r->mid;
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), ++sent);
    const ImRequest& req = requests.back();
    EXPECT_EQ(req.kind, qlink::PULL);
    EXPECT_EQ(req.topic, "im/data");
    EXPECT_EQ(req.mid, r->mid);
    ASSERT_TRUE(req.parsed);
    EXPECT_EQ(req.envelope.size(), 2u);
    EXPECT_EQ(req.method, c.method);
    EXPECT_EQ(req.envelope["data"], RoomJson(c.data)) << req.data;
  }
  // The caller's object keeps the room id it was sent with.
  EXPECT_EQ(callerData.size(), 2u);
  EXPECT_EQ(callerData["roomid"].asUInt64(), 5u);
  EXPECT_EQ(callerData["k"].asString(), "v");
}

TEST_F(QlinkImRooms, RepliesFillTheirFields) {
  imtest::ImLogCapture log;
  std::string notUInt64;
  try {
    nub::Json::Value("x").asUInt64();
  } catch (const std::exception& e) {
    notUInt64 = e.what();
  }
  ASSERT_FALSE(notUInt64.empty());

  struct Case {
    const char* name;
    std::function<void()> run;
  } const cases[] = {
      {"RoomListCollapses",
       [&] {
         Reply("getRoomList", R"({"roomids": [5, 3, 5]})");
         const auto r = ms::im::GetRoomList();
         EXPECT_EQ(r->code, 0);
         EXPECT_EQ(r->roomids, (std::set<uint64_t>{3, 5}));
         EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_INFO, "roomList size:3"));
       }},
      {"NoMembers",
       [&] {
         Reply("getRoomMember", "{}");
         const auto r = ms::im::GetRoomMember(5);
         EXPECT_EQ(r->code, 0);
         EXPECT_TRUE(r->members.empty());
       }},
      {"MembersWithoutSeq",
       [&] {
         Reply("getRoomMember", R"({"member": [
           {"appid": "a1", "uid": "u1", "seq": 7, "platform": 3, "is_creator": true, "ext": "x1"},
           {"appid": "a2", "uid": "u2", "seq": 8}]})");
         const auto r = ms::im::GetRoomMember(5);
         EXPECT_EQ(r->code, 0);
         ASSERT_EQ(r->members.size(), 2u);
         const auto& m0 = r->members[0];
         EXPECT_EQ(m0.appid, "a1");
         EXPECT_EQ(m0.uid, "u1");
         EXPECT_EQ(m0.platform, 3);
         EXPECT_TRUE(m0.is_creator);
         EXPECT_EQ(m0.ext, "x1");
         EXPECT_EQ(m0.seq, 0u);
         EXPECT_EQ(r->members[1].uid, "u2");
         EXPECT_EQ(r->members[1].platform, 0);
         EXPECT_FALSE(r->members[1].is_creator);
         EXPECT_EQ(r->members[1].seq, 0u);
       }},
      {"MemberSeqAsText",
       [&] {
         Reply("getRoomMemberBySeq", R"({"member": [
           {"uid": "u1", "seq": 10}, {"uid": "u2", "seq": 18446744073709551615}, {"uid": "u3", "seq": "x"}]})");
         const auto r = ms::im::GetRoomMemberBySeq(5, 9, 3, false);
         EXPECT_EQ(r->code, -2);
         EXPECT_EQ(r->msg, notUInt64);
         ASSERT_EQ(r->members.size(), 2u);
         EXPECT_EQ(r->members[0].uid, "u1");
         EXPECT_EQ(r->members[0].seq, 10u);
         EXPECT_EQ(r->members[1].seq, 18446744073709551615ull);
         EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_INFO, "member size:3"));
       }},
      {"CreateRoomRefusedByServer",
       [&] {
         Reply("createRoom", R"({"roomid": 77})", 30, "room refused");
         ms::im::CreateRoomInfo info;
         info.name = "r";
         const auto r = ms::im::CreateRoom(info);
         EXPECT_EQ(r->code, 30);
         EXPECT_EQ(r->msg, "room refused");
         EXPECT_EQ(r->roomid, 0u);
       }},
      {"CreateRoomId",
       [&] {
         Reply("createRoom", R"({"roomid": 18446744073709551614})");
         ms::im::CreateRoomInfo info;
         info.name = "r";
         EXPECT_EQ(ms::im::CreateRoom(info)->roomid, 18446744073709551614ull);
       }},
      {"RoomInfoFromInfoOnly",
       [&] {
         Reply("getRoomInfo", R"({"name": "outer", "ext": "outer", "info": {
           "name": "inner", "create_time": 4000000000, "creator_appid": "ca", "creator_uid": "cu",
           "creator_platform": 2, "max_size": -4, "has_password": true, "remark": "re",
           "expire_time": 3000000000, "is_notify": 1, "mute": 6, "live_addr": "la", "notice": "no",
           "ext": "ex"}})");
         const auto r = ms::im::GetRoomInfo(5);
         EXPECT_EQ(r->code, 0);
         EXPECT_EQ(r->name, "inner");
         EXPECT_EQ(r->create_time, 4000000000u);
         EXPECT_EQ(r->creator_appid, "ca");
         EXPECT_EQ(r->creator_uid, "cu");
         EXPECT_EQ(r->creator_platform, 2);
         EXPECT_EQ(r->max_size, -4);
         EXPECT_TRUE(r->has_password);
         EXPECT_EQ(r->remark, "re");
         EXPECT_EQ(r->expire_time, 3000000000u);
         EXPECT_EQ(r->is_notify, 1);
         EXPECT_EQ(r->mute, 6);
         EXPECT_EQ(r->live_addr, "la");
         EXPECT_EQ(r->notice, "no");
         EXPECT_EQ(r->ext, "ex");
       }},
      {"RoomInfoWithoutInfo",
       [&] {
         Reply("getRoomInfo", R"({"name": "outer"})");
         const auto r = ms::im::GetRoomInfo(5);
         EXPECT_EQ(r->code, 0);
         EXPECT_EQ(r->name, "");
       }},
      {"JoinRoomMuteStatus",
       [&] {
         Reply("joinRoom", R"({"mute_status": 2})");
         const auto r = ms::im::JoinRoom(5, "", "");
         EXPECT_EQ(r->code, 0);
         EXPECT_EQ(r->mute_status, 2);
       }},
      {"MemberSize",
       [&] {
         Reply("getRoomMemberSize", R"({"size": 4000000000})");
         const auto r = ms::im::GetRoomMemberSize(5);
         EXPECT_EQ(r->code, 0);
         EXPECT_EQ(r->size, 4000000000u);
       }},
      {"NotJson",
       [&] {
         DataReply text;
         text.text = "<html>not json</html>";
         server_.SetDataReply("quitRoom", text);
         const auto r = ms::im::QuitRoom(5, false);
         EXPECT_EQ(r->code, -1);
         EXPECT_EQ(r->msg, "data parse to json fail.");
         EXPECT_EQ(r->mid, Last().mid);
       }},
      {"NeverAnswered",
       [&] {
         DataReply silent;
         silent.answer = false;
         server_.SetDataReply("getRoomMemberSize", silent);
         ms::im::setRequestTimeoutMs(300);
         const auto r = ms::im::GetRoomMemberSize(5);
         ms::im::setRequestTimeoutMs(ms::im::REQUEST_TIMEOUT_MS);
         EXPECT_EQ(r->code, -1);
         EXPECT_EQ(r->msg, "rpc sync call failed");
         EXPECT_TRUE(IsRoomMid(r->mid)) << r->mid;
         EXPECT_EQ(r->mid, Last().mid);
         EXPECT_EQ(r->size, 0u);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    imtest::ClearLines();
    c.run();
  }
}

TEST_F(QlinkImRooms, HistoryRepliesGiveMessagesInOrder) {
  struct Case {
    const char* name;
    std::string members;
    int code;
    int expectCode;
    std::vector<uint64_t> msgIds;
  } const cases[] = {
      {"NoInnerData", "{}", 0, 0, {}},
      {"TwoMessages",
       R"({"data": [{"msg_id": 11, "seq_id": 1, "from_id": "a", "target_type": 3, "target_id": "5"},
                    {"msg_id": 12, "seq_id": 2, "from_id": "b"}]})",
       0,
       0,
       {11, 12}},
      {"ServerCode", R"({"data": [{"msg_id": 11}]})", 5, 5, {}},
      {"InnerDataAnObject", R"({"data": {"msg_id": 11}})", 0, -2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reply("pullHisRoomMessage", c.members, c.code, c.code ? "server says no" : "");
    Reply("pullHisRoomRecentMsg", c.members, c.code, c.code ? "server says no" : "");
    const std::shared_ptr<ms::im::PullHisMessageResponse> results[] = {ms::im::PullHisRoomMessage(5, 0, 20, {}),
                                                                       ms::im::PullHisRoomRecentMsg(5, 20)};
    for (const auto& r : results) {
      EXPECT_EQ(r->code, c.expectCode);
      if (c.code) {
        EXPECT_EQ(r->msg, "server says no");
      }
      std::vector<uint64_t> ids;
      for (const auto& m : r->msgs) ids.push_back(m.msg_id);
      EXPECT_EQ(ids, c.msgIds);
    }
    if (c.msgIds.size() == 2) {
      EXPECT_EQ(results[0]->msgs[0].from_id, "a");
      EXPECT_EQ(results[0]->msgs[0].target_id, "5");
      EXPECT_EQ(results[0]->msgs[1].seq_id, 2u);
    }
  }
}

// ---- room commands

TEST_F(QlinkImRooms, CommandSizeLimits) {
  ms::im::RoomCmdReq req;
  req.roomid = 5;
  req.data.assign(32769, 'c');
  const auto over = ms::im::SendIMRoomCommand(req, 0);
  EXPECT_EQ(over->code, -5);
  EXPECT_EQ(over->msg, "cmd packet size must less than 32k.");
  EXPECT_EQ(over->mid, "");

  req.data.assign(32768, 'c');
  const auto envelope = ms::im::SendIMRoomCommand(req, 0);
  EXPECT_EQ(envelope->code, -5);
  EXPECT_EQ(envelope->msg, "cmd packet size must less than 32k.");
  EXPECT_TRUE(IsRoomMid(envelope->mid)) << envelope->mid;

  // Only a later small command reached the server.
  server_.SetRoomCmdReply({});
  req.data = "small";
  EXPECT_EQ(ms::im::SendIMRoomCommand(req, 0)->code, 0);
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].pack.data.size(), 8u + 2 + 5 + 4);
}

TEST_F(QlinkImRooms, BigCommandsShareOneRateState) {
  auto& rate = ms::im::cmdRate();
  rate.clock = &RoomNow;
  rate.stamp = 0;
  server_.SetRoomCmdReply({});
  ms::im::RoomCmdReq req;
  req.roomid = 5;
  req.data.assign(20000, 'c');
  std::string out;
  const std::string bigSingle = ms::im::CreateCmdPack("singleCmd", std::string(20000, 's'));

  EXPECT_EQ(ms::im::SendIMRoomCommand(req, 0)->code, 0);
  g_roomNow += 999;
  const auto tooSoon = ms::im::SendIMRoomCommand(req, 0);
  EXPECT_EQ(tooSoon->code, -6);
  EXPECT_EQ(tooSoon->msg, "cmd big packet sending too frequently(1 t/s).");
  EXPECT_TRUE(IsRoomMid(tooSoon->mid)) << tooSoon->mid;
  EXPECT_EQ(ms::im::IMCmdSyncCall("singleCmd", "single-1", bigSingle, out, 5000), -6);

  // And the other way round: a big packet of another command holds room
  // commands back.
  g_roomNow += 1;
  EXPECT_EQ(ms::im::IMCmdSyncCall("singleCmd", "single-2", bigSingle, out, 5000), 0);
  g_roomNow += 500;
  EXPECT_EQ(ms::im::SendIMRoomCommand(req, 0)->code, -6);

  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "roomCmd");
  EXPECT_EQ(requests[1].mid, "single-2");
}

TEST_F(QlinkImRooms, SentCommandReturnsTheServersReplyWithTheCallsMid) {
  impeer::WireRoomCmdRsp rsp;
  rsp.code = 7;
  rsp.msg = "seven";
  rsp.mid = "server-mid";
  rsp.ext_num = 0x0102030405060708ull;
  rsp.ext = std::string("e\0x", 3);
  server_.SetRoomCmdReply(rsp);

  ms::im::RoomCmdReq req;
  req.roomid = 0xfedcba9876543210ull;
  req.data = std::string("a\0b", 3);
  req.ttl = 4000000000u;
  imtest::ImLogCapture log;
  const auto r = ms::im::SendIMRoomCommand(req, 0x8001);
  EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_DEBUG,
                                        "SendIMRoomCommand roomid:18364758544493064720 ttl:4000000000 flag:32769"));
  EXPECT_EQ(r->code, 7);
  EXPECT_EQ(r->msg, "seven");
  EXPECT_EQ(r->ext_num, 0x0102030405060708ull);
  EXPECT_EQ(r->ext, std::string("e\0x", 3));
  EXPECT_TRUE(IsRoomMid(r->mid)) << r->mid;

  const ImRequest sent = Last();
  EXPECT_EQ(sent.kind, qlink::PULL);
  EXPECT_EQ(sent.topic, "im/cmd");
  EXPECT_EQ(sent.mid, r->mid);
  ASSERT_TRUE(sent.parsed);
  EXPECT_EQ(sent.method, "roomCmd");
  EXPECT_EQ(sent.pack.ext, "");
  EXPECT_EQ(sent.pack.flag, std::optional<uint16_t>(0x8001));
  const auto body = impeer::Read<impeer::WireRoomCmdReq>(sent.pack.data);
  EXPECT_EQ(body.roomid, req.roomid);
  EXPECT_EQ(body.data, req.data);
  EXPECT_EQ(body.ttl, req.ttl);
  EXPECT_EQ(sent.pack.data.size(), 8u + 2 + 3 + 4);
  // The caller's request is left as it was.
  EXPECT_EQ(req.data, std::string("a\0b", 3));
}

TEST_F(QlinkImRooms, PulledRoomCommandsComeInOrderWithTheCallsMid) {
  impeer::WirePullHisRoomCmdRsp rsp;
  rsp.code = 0;
  rsp.msg = "ok";
  rsp.mid = "server-mid";
  for (uint64_t seq : {9u, 10u, 11u}) {
    impeer::WireRoomCmdData d;
    d.appid = "app";
    d.uid = "u" + std::to_string(seq);
    d.platform = static_cast<uint16_t>(seq);
    d.data = std::string("p\0", 2) + std::to_string(seq);
    d.roomid = 5;
    d.seq = seq;
    d.ext_num = seq * 100;
    rsp.cmds.push_back(d);
  }
  server_.SetPullHisRoomCmdReply(rsp);

  ms::im::PullHisRoomCmdReq req;
  req.roomid = 5;
  req.seq = 9;
  req.size = 20;
  imtest::ImLogCapture log;
  const auto r = ms::im::PullHisRoomCommand(req);
  EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_INFO, "PullHisRoomCommand roomid:5 seqId:9 size:20"));
  EXPECT_EQ(r->code, 0);
  EXPECT_EQ(r->msg, "ok");
  ASSERT_EQ(r->cmds.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r->cmds[i].appid, rsp.cmds[i].appid);
    EXPECT_EQ(r->cmds[i].uid, rsp.cmds[i].uid);
    EXPECT_EQ(r->cmds[i].platform, rsp.cmds[i].platform);
    EXPECT_EQ(r->cmds[i].data, rsp.cmds[i].data);
    EXPECT_EQ(r->cmds[i].roomid, 5u);
    EXPECT_EQ(r->cmds[i].seq, rsp.cmds[i].seq);
    EXPECT_EQ(r->cmds[i].ext_num, rsp.cmds[i].ext_num);
  }

  const ImRequest sent = Last();
  EXPECT_EQ(sent.topic, "im/cmd");
  EXPECT_EQ(sent.mid, r->mid);
  EXPECT_TRUE(IsRoomMid(r->mid)) << r->mid;
  EXPECT_EQ(sent.method, "pullHisRoomCmd");
  EXPECT_EQ(sent.pack.flag, std::optional<uint16_t>(0));
  ASSERT_EQ(sent.pack.data.size(), 20u);
  const auto body = impeer::Read<impeer::WirePullRoomCmdReq>(sent.pack.data);
  EXPECT_EQ(body.roomid, 5u);
  EXPECT_EQ(body.seq, 9u);
  EXPECT_EQ(body.size, 20u);
}

TEST_F(QlinkImRooms, UndecodableCommandRepliesGiveMinus12) {
  imtest::ImLogCapture log;
  impeer::WireRoomCmdData d;
  d.uid = "first";
  d.seq = 9;
  impeer::WirePullHisRoomCmdRsp two;
  two.msg = "ok";
  two.cmds = {d, d};
  two.cmds[1].uid = "second";
  const std::string twoBody = impeer::Write(two);
  impeer::WireRoomCmdRsp head;
  head.code = 3;
  head.msg = "partial";

  struct Case {
    const char* name;
    bool room;  // SendIMRoomCommand, else PullHisRoomCommand
    std::string bytes;
    size_t cmdsKept;
  } const cases[] = {
      {"RoomCmdShortEnvelope", true, std::string("\x01", 1), 0},
      {"PullShortEnvelope", false, std::string("\x01", 1), 0},
      {"RoomCmdEmptyReply", true, "", 0},
      // code, msg and mid read, ext_num cut
      {"RoomCmdBodyCut", true,
       impeer::TestImServer::CmdReplyBytes("roomCmdRsp", impeer::Write(head).substr(0, 4 + 2 + 7 + 2 + 3)), 0},
      // the second command cut in its middle
      {"PullBodyCut", false,
       impeer::TestImServer::CmdReplyBytes("pullHisRoomCmdRsp", twoBody.substr(0, twoBody.size() - 10)), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    imtest::ClearLines();
    impeer::CmdReply reply;
    reply.bytes = c.bytes;
    server_.SetCmdReply(c.room ? "roomCmd" : "pullHisRoomCmd", reply);
    std::shared_ptr<ms::im::BaseCmdRsp> r;
    size_t cmds = 0;
    if (c.room) {
      ms::im::RoomCmdReq req;
      req.roomid = 5;
      req.data = "x";
      r = ms::im::SendIMRoomCommand(req, 0);
    } else {
      ms::im::PullHisRoomCmdReq req;
      req.roomid = 5;
      req.size = 2;
      auto pulled = ms::im::PullHisRoomCommand(req);
      cmds = pulled->cmds.size();
      if (cmds > 0) {
        EXPECT_EQ(pulled->cmds[0].uid, "first");
      }
      r = pulled;
    }
    EXPECT_EQ(r->code, -12);
    EXPECT_EQ(r->msg, "json parse fail.");
    EXPECT_EQ(r->mid, Last().mid);
    EXPECT_TRUE(IsRoomMid(r->mid)) << r->mid;
    EXPECT_EQ(cmds, c.cmdsKept);
    EXPECT_TRUE(imtest::ImLogCapture::Has(c.room ? nub::LOG_ERROR : nub::LOG_INFO, "exception:"));
  }
}

}  // namespace
