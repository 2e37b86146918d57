// The reply handlers of the sync pulls against the test IM server: the
// single-chat stream pulled in batches and acknowledged, the single-chat,
// group and conversation-list replies of each shape, and on which threads
// pulled and pushed entries reach the application.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "im/src/im_mem_cache.h"
#include "im/src/im_sync.h"
#include "im_sync_fixture.h"
#include "im_hooks.h"

namespace {

using imtest::Delivered;
using imtest::ImLogCapture;
using imtest::Json;
using imtest::SingleMsg;
using impeer::DataReply;
using impeer::ImRequest;
using ms::im::SyncHandle;

DataReply Members(const std::string& json) {
  DataReply r;
  r.members = Json(json);
  return r;
}

std::string Notify(uint64_t tseq) {
  return R"({"notify_id":3,"notify_data":{"tseq":)" + std::to_string(tseq) + R"(,"k":"v"}})";
}

std::string GroupMsg(uint64_t msgId, uint64_t seq, int targetType = 2) {
  return R"({"msg_id":)" + std::to_string(msgId) + R"(,"seq_id":)" + std::to_string(seq) +
         R"(,"time":1700000000,"target_type":)" + std::to_string(targetType) +
         R"(,"target_id":"7","msg_type":1,"msg_body":{"text":"g"},"from_id":"u2"})";
}

ms::im::DbRows Query(const std::string& table, const std::string& sql) {
  ms::im::DbRows rows;
  ms::BaseResponse r;
  ms::im::LocalStore::instance().queryFromDB(table, sql, rows, r);
  EXPECT_EQ(r.code, 0) << r.msg;
  return rows;
}

uint64_t Count(const std::string& table) {
  auto rows = Query(table, "SELECT count(*) AS n FROM " + table + ";");
  return rows.empty() ? 0 : std::strtoull(rows[0]["n"].c_str(), nullptr, 10);
}

std::map<std::string, std::string> MetaRow() {
  auto rows = Query(ms::im::g_metaTableName,
                    "SELECT c_tseq_ack, c_utime FROM " + ms::im::g_metaTableName + " WHERE c_uid = 'u1';");
  return rows.empty() ? std::map<std::string, std::string>() : rows[0];
}

void ExpectRequest(const ImRequest& r, int kind, const std::string& method, const std::string& body) {
  EXPECT_EQ(r.kind, kind) << r.data;
  EXPECT_EQ(r.method, method);
  EXPECT_EQ(r.envelope["data"], Json(body)) << r.data;
}

class QlinkImSyncReply : public imtest::ImSyncFixture {
 protected:
  bool WaitLine(int level, const std::string& prefix) {
    return testsupport::WaitFor([&] { return ImLogCapture::Has(level, prefix); }, std::chrono::seconds(20));
  }
  bool Logged(int level, const std::string& prefix) { return ImLogCapture::Has(level, prefix); }
};

// ---- the single-chat stream in batches

class QlinkImSyncStream : public QlinkImSyncReply, public ::testing::WithParamInterface<int> {};

TEST_P(QlinkImSyncStream, PullsInBatchesAcknowledgesAndDeliversEachOnce) {
  const int mode = GetParam();
  for (uint64_t t = 1; t <= 45; ++t) {
    if (t % 5 == 0)
      server_.AddNotify(Json(Notify(t)));
    else
      server_.AddSingleMessage(Json(SingleMsg(1000 + t, t)));
  }
  server_.ServeStreams();
  if (mode != ms::im::MODE_DEFAULT) ms::im::SetDbPath(DbDir());
  ms::im::SetIMFeatureAndMode(1, mode);
  ms::im::InitIM();
  ms::im::setRequestTimeoutMs(60000);
  ASSERT_EQ(ms::im::Login(kUid, "tok", "auth"), 0);
  // Each stored entry costs several statements on the encrypted store,
  // each opening the file: slow on a busy machine.
  ASSERT_TRUE(testsupport::WaitFor([] { return Delivered().size() >= 45; }, std::chrono::seconds(90)));
  ASSERT_TRUE(server_.WaitFor([](const std::vector<ImRequest>& all) {
    for (const auto& r : all)
      if (r.method == "syncMsg" && r.ack) return true;
    return false;
  }));
  Settle();

  const auto pulls = server_.DataRequests("syncMsg");
  ASSERT_EQ(pulls.size(), 4u);
  ExpectRequest(pulls[0], qlink::PULL, "syncMsg", R"({"multi_sync":false,"tseq":0,"size":20})");
  ExpectRequest(pulls[1], qlink::PULL, "syncMsg", R"({"multi_sync":false,"tseq":20,"size":20})");
  ExpectRequest(pulls[2], qlink::PULL, "syncMsg", R"({"multi_sync":false,"tseq":40,"size":20})");
  ExpectRequest(pulls[3], qlink::PUSH, "syncMsg", R"({"multi_sync":false,"tseq":45,"size":0})");

  const auto got = Delivered();
  ASSERT_EQ(got.size(), 45u);
  std::vector<uint64_t> msgs, notifies;
  for (const auto& g : got) {
    if (g.msg) msgs.push_back(g.msg->tseq);
    if (g.notify) notifies.push_back(g.notify->tseq);
    EXPECT_EQ(g.thread, got[0].thread);
  }
  EXPECT_NE(got[0].thread, std::this_thread::get_id());
  std::vector<uint64_t> wantMsgs, wantNotifies;
  for (uint64_t t = 1; t <= 45; ++t) (t % 5 == 0 ? wantNotifies : wantMsgs).push_back(t);
  EXPECT_EQ(msgs, wantMsgs);
  EXPECT_EQ(notifies, wantNotifies);
  EXPECT_EQ(SyncHandle::instance().getSingleAck(kUid), 45u);
  if (mode != ms::im::MODE_DEFAULT) {
    EXPECT_EQ(MetaRow()["c_tseq_ack"], "45");
    EXPECT_EQ(Count(ms::im::g_c2cTableName), 36u);
    EXPECT_EQ(Count(ms::im::g_notifyTableName), 9u);
  }

  // Pushed again: already delivered. A new one comes on the work thread.
  ASSERT_TRUE(Push("singleChat", SingleMsg(1044, 44)));
  ASSERT_TRUE(Push("singleChat", SingleMsg(1046, 46)));
  ASSERT_TRUE(WaitDelivered(46));
  Settle();
  const auto after = Delivered();
  ASSERT_EQ(after.size(), 46u);
  ASSERT_TRUE(after[45].msg);
  EXPECT_EQ(after[45].msg->tseq, 46u);
  EXPECT_NE(after[45].thread, got[0].thread);
  EXPECT_NE(after[45].thread, std::this_thread::get_id());
}

INSTANTIATE_TEST_SUITE_P(Mode, QlinkImSyncStream, ::testing::Values(ms::im::MODE_DEFAULT, ms::im::MODE_LOCAL),
                         [](const ::testing::TestParamInfo<int>& i) { return "mode" + std::to_string(i.param); });

// ---- single-chat replies

struct SingleReplyCase {
  const char* name;
  uint64_t held;    // tseq recorded as recent before the pull, 0 none
  uint64_t ignore;  // of the pull
  const char* reply;
  std::vector<uint64_t> delivered;
  int nextKind;
  const char* nextBody;
  uint64_t ackAfter;  // stored ack after the reply (3 before it)
  const char* error;  // an ERROR line, "" none
};

void PrintTo(const SingleReplyCase& c, std::ostream* os) { *os << c.name; }

class QlinkImSingleReply : public QlinkImSyncReply, public ::testing::WithParamInterface<SingleReplyCase> {};

TEST_P(QlinkImSingleReply, DeliveryNextRequestAndAck) {
  const SingleReplyCase c = GetParam();
  LoginWith(1, ms::im::MODE_DEFAULT);
  SyncHandle::instance().setSingleAck(kUid, 3, 0);
  if (c.held != 0) ms::im::MemCache::AddRecentMessage(1, c.held);
  server_.QueueDataReply("syncMsg", Members(c.reply));
  SyncHandle::instance().doPullSingleMsg(kUid, 3, 20, false, c.ignore);
  ASSERT_TRUE(WaitSince(2));
  ASSERT_TRUE(testsupport::WaitFor([&] { return Delivered().size() >= c.delivered.size(); },
                                   std::chrono::seconds(20)));
  Settle();
  const auto requests = Since();
  ASSERT_EQ(requests.size(), 2u);
  ExpectRequest(requests[1], c.nextKind, "syncMsg", c.nextBody);
  std::vector<uint64_t> got;
  for (const auto& g : Delivered()) got.push_back(g.msg ? g.msg->tseq : g.notify->tseq);
  EXPECT_EQ(got, c.delivered);
  EXPECT_EQ(SyncHandle::instance().getSingleAck(kUid), c.ackAfter);
  if (*c.error) {
    EXPECT_TRUE(Logged(nub::LOG_ERROR, c.error));
  }
}

std::string Tt2(uint64_t tseq) {
  nub::Json::Value v = Json(SingleMsg(900 + tseq, tseq));
  v["target_type"] = 2;
  nub::Json::StreamWriterBuilder b;
  b["indentation"] = "";
  return nub::Json::writeString(b, v);
}

const std::string kWrongType = R"({"continue":false,"msg_list":[)" + Tt2(9) + "," + SingleMsg(904, 4) + "]}";
const std::string kHeld = R"({"continue":false,"msg_list":[)" + SingleMsg(905, 5) + "," + SingleMsg(906, 6) + "]}";

INSTANTIATE_TEST_SUITE_P(
    Table, QlinkImSingleReply,
    ::testing::Values(
        SingleReplyCase{"WrongTargetTypeNotCounted", 0, 0, kWrongType.c_str(), {4}, qlink::PUSH,
                        R"({"multi_sync":false,"tseq":4,"size":0})", 4, "ignore message. message target_type:2"},
        SingleReplyCase{"HeldStillCounted", 6, 0, kHeld.c_str(), {5}, qlink::PUSH,
                        R"({"multi_sync":false,"tseq":6,"size":0})", 6, ""},
        SingleReplyCase{"ContinueEmptyPullsFromAck", 0, 12, R"({"continue":true,"msg_list":[],"notify_list":[]})",
                        {}, qlink::PULL, R"({"multi_sync":false,"tseq":12,"size":20})", 12, ""},
        SingleReplyCase{"DoneEmptyAcksZero", 0, 0, R"({"continue":false,"msg_list":[],"notify_list":[]})", {},
                        qlink::PUSH, R"({"multi_sync":false,"tseq":0,"size":0})", 3, ""},
        SingleReplyCase{"DoneEmptyAcksIgnoreValue", 0, 7, R"({"continue":false})", {}, qlink::PUSH,
                        R"({"multi_sync":false,"tseq":7,"size":0})", 7, ""}),
    [](const ::testing::TestParamInfo<SingleReplyCase>& i) { return std::string(i.param.name); });

TEST_F(QlinkImSyncReply, ExpiredSeqMovesAckAndPullsFromItListsUnread) {
  LoginWith(1, ms::im::MODE_DEFAULT);
  server_.QueueDataReply("syncMsg", Members(R"({"expired_seq":500,"continue":false,"msg_list":[)" +
                                            SingleMsg(9501, 501) + "]}"));
  SyncHandle::instance().doPullSingleMsg(kUid, 0, 20, false, 0);
  ASSERT_TRUE(WaitSince(2));
  Settle();
  const auto requests = Since();
  ASSERT_EQ(requests.size(), 2u);
  ExpectRequest(requests[1], qlink::PULL, "syncMsg", R"({"multi_sync":false,"tseq":500,"size":20})");
  EXPECT_EQ(SyncHandle::instance().getSingleAck(kUid), 500u);
  EXPECT_TRUE(Delivered().empty());
  EXPECT_FALSE(ms::im::MemCache::CheckIsRecentMessage(1, 501));
}

TEST_F(QlinkImSyncReply, ExpiredStreamContinuesFromTheServersPosition) {
  LoginWith(1, ms::im::MODE_DEFAULT);
  for (uint64_t t : {501, 502, 503}) server_.AddSingleMessage(Json(SingleMsg(9000 + t, t)));
  server_.ExpireNextSingle(500);
  server_.ServeStreams();
  SyncHandle::instance().doPullSingleMsg(kUid, 0, 20, false, 0);
  ASSERT_TRUE(WaitDelivered(3));
  ASSERT_TRUE(WaitSince(3));
  Settle();
  const auto requests = Since();
  ASSERT_EQ(requests.size(), 3u);
  ExpectRequest(requests[0], qlink::PULL, "syncMsg", R"({"multi_sync":false,"tseq":0,"size":20})");
  ExpectRequest(requests[1], qlink::PULL, "syncMsg", R"({"multi_sync":false,"tseq":500,"size":20})");
  ExpectRequest(requests[2], qlink::PUSH, "syncMsg", R"({"multi_sync":false,"tseq":503,"size":0})");
  EXPECT_EQ(SyncHandle::instance().getSingleAck(kUid), 503u);
}

TEST_F(QlinkImSyncReply, NotificationHighestStoresCurrentTimeNotMessageTime) {
  LoginWith(1, ms::im::MODE_LOCAL);
  server_.QueueDataReply("syncMsg", Members(R"({"continue":false,"msg_list":[)" + SingleMsg(907, 7) +
                                            R"(],"notify_list":[)" + Notify(8) + "]}"));
  const uint64_t before = nub::nowMs();
  SyncHandle::instance().doPullSingleMsg(kUid, 0, 20, false, 0);
  ASSERT_TRUE(WaitDelivered(2));
  Settle();
  auto meta = MetaRow();
  EXPECT_EQ(meta["c_tseq_ack"], "8");
  const uint64_t utime = std::strtoull(meta["c_utime"].c_str(), nullptr, 10);
  EXPECT_GE(utime, before);
  EXPECT_LE(utime, nub::nowMs());
  EXPECT_EQ(Count(ms::im::g_c2cTableName), 1u);
  EXPECT_EQ(Count(ms::im::g_notifyTableName), 1u);
}

TEST_F(QlinkImSyncReply, ReadReceiptMarksListedRowsThenDelivers) {
  LoginWith(1, ms::im::MODE_LOCAL);
  std::vector<ms::im::IMMessage> rows;
  for (uint64_t id : {5, 6, 7}) {
    ms::im::IMMessage m;
    m.msg_id = id;
    m.msg_type = 1;
    m.target_type = ms::im::TargetType::SINGLE;
    m.target_id = "u2";
    m.from_id = "u1";
    m.unread_count = 1;
    rows.push_back(m);
  }
  SyncHandle::instance().saveMessages(rows);
  server_.QueueDataReply(
      "syncMsg", Members(R"({"continue":false,"msg_list":[)" +
                         SingleMsg(950, 4, 11, R"({"id":12,"data":{"time":1700000000000,"msg_ids":[5,5,7]}})") + "]}"));
  SyncHandle::instance().doPullSingleMsg(kUid, 0, 20, false, 0);
  ASSERT_TRUE(WaitDelivered(1));
  Settle();
  for (uint64_t id : {5, 6, 7}) {
    ms::im::IMMessage m;
    ms::BaseResponse resp;
    SyncHandle::instance().queryLocalSingleMessage(id, m, resp);
    EXPECT_EQ(m.msg_id, id);
    EXPECT_EQ(m.unread_count, id == 6 ? 1 : 0) << id;
  }
  const auto got = Delivered();
  ASSERT_EQ(got.size(), 1u);
  ASSERT_TRUE(got[0].msg);
  EXPECT_EQ(got[0].msg->msg_type, 11);
  EXPECT_EQ(got[0].msg->msg_id, 950u);
}

TEST_F(QlinkImSyncReply, UnansweredPullWarnsAndFreesTheStream) {
  LoginWith(1, ms::im::MODE_DEFAULT);
  ms::im::setRequestTimeoutMs(300);
  SyncHandle::instance().doPullSingleMsg(kUid, 0, 20, false, 0);
  ASSERT_TRUE(WaitLine(nub::LOG_WARN, "async pull single message status:"));
  ms::im::setRequestTimeoutMs(60000);
  SyncHandle::instance().setSingleAck(kUid, 5, 0);
  ASSERT_TRUE(Push("singleChat", SingleMsg(909, 9)));
  ASSERT_TRUE(WaitSince(2));
  Settle();
  const auto requests = Since();
  ASSERT_EQ(requests.size(), 2u);
  ExpectRequest(requests[1], qlink::PULL, "syncMsg", R"({"multi_sync":false,"tseq":5,"size":20,"ignore_tseq":9})");
}

TEST_F(QlinkImSyncReply, ReplyOfWrongShapeIsLoggedAndDropped) {
  LoginWith(1, ms::im::MODE_DEFAULT);
  DataReply notObject;
  notObject.text = "[1,2]";
  server_.QueueDataReply("syncMsg", notObject);
  server_.QueueDataReply("syncMsg", Members(R"({"continue":"yes","msg_list":[)" + SingleMsg(911, 11) + "]}"));
  SyncHandle::instance().doPullSingleMsg(kUid, 0, 20, false, 0);
  ASSERT_TRUE(WaitLine(nub::LOG_ERROR, "reply is not an object."));
  SyncHandle::instance().doPullSingleMsg(kUid, 0, 20, false, 0);
  ASSERT_TRUE(WaitLine(nub::LOG_ERROR, "exception:"));
  Settle();
  bool dataVal = false;
  for (const auto& l : imtest::Lines())
    if (l.level == nub::LOG_ERROR && l.text.rfind("exception:", 0) == 0) dataVal = l.text.find(" dataVal:") != std::string::npos;
  EXPECT_TRUE(dataVal);
  EXPECT_TRUE(Delivered().empty());
  EXPECT_EQ(Since().size(), 2u);  // the two pulls, nothing after them
}

// ---- group replies

class QlinkImGroupReply : public QlinkImSyncReply {
 protected:
  static std::mutex& SlotMutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::string>& Slots() {
    static std::vector<std::string> s;
    return s;
  }
  static void Record(const char* slot, uint64_t id) {
    std::lock_guard<std::mutex> lock(SlotMutex());
    Slots().push_back(std::string(slot) + std::to_string(id));
  }
  static void OnSingle(std::shared_ptr<ms::im::IMMessage> m, const ms::Context&) { Record("s", m->msg_id); }
  static void OnGroup(std::shared_ptr<ms::im::IMMessage> m, const ms::Context&) { Record("g", m->msg_id); }
  static void OnRoom(std::shared_ptr<ms::im::IMMessage> m, const ms::Context&) { Record("r", m->msg_id); }
  static std::vector<std::string> Got() {
    std::lock_guard<std::mutex> lock(SlotMutex());
    return Slots();
  }

  void LoginGroups(int mode) {
    LoginWith(3, mode);
    ms::im::Handler& h = ms::im::Handler::instance();
    h.singleDataCB.store(&OnSingle);
    h.groupDataCB.store(&OnGroup);
    h.roomDataCB.store(&OnRoom);
  }
  void PullGroup(const std::string& reply, uint64_t from = 10) {
    server_.QueueDataReply("syncMessage", Members(reply));
    SyncHandle::instance().doPullGroupMsg("7", from, 20);
  }
  bool WaitGot(size_t n) {
    return testsupport::WaitFor([&] { return Got().size() >= n; }, std::chrono::seconds(20));
  }
};

TEST_F(QlinkImGroupReply, NewMessagesMoveAckThenAckOneWaySaveAndDeliver) {
  LoginGroups(ms::im::MODE_LOCAL);
  PullGroup(R"({"unread":0,"target_type":2,"target_id":"7","msgs":[)" + GroupMsg(101, 11) + "," + GroupMsg(102, 12) +
            "]}");
  ASSERT_TRUE(WaitGot(2));
  Settle();
  const auto requests = Since();
  ASSERT_EQ(requests.size(), 2u);
  ExpectRequest(requests[0], qlink::PULL, "syncMessage", R"({"target_type":2,"target_id":"7","sync_seq":10,"size":20})");
  ExpectRequest(requests[1], qlink::PUSH, "syncMessage", R"({"target_type":2,"target_id":"7","sync_seq":12,"size":0})");
  EXPECT_EQ(Got(), (std::vector<std::string>{"g101", "g102"}));
  EXPECT_EQ(SyncHandle::instance().getConvAck(2, "7"), 12u);
  EXPECT_EQ(Count(ms::im::g_c2gTableName), 2u);
}

TEST_F(QlinkImGroupReply, UnreadIsTheSizeOfTheNextPull) {
  LoginGroups(ms::im::MODE_DEFAULT);
  PullGroup(R"({"unread":30,"target_type":2,"target_id":"7","msgs":[)" + GroupMsg(101, 11) + "]}");
  ASSERT_TRUE(WaitSince(2));
  ASSERT_TRUE(WaitGot(1));
  Settle();
  const auto requests = Since();
  ASSERT_EQ(requests.size(), 2u);
  ExpectRequest(requests[1], qlink::PULL, "syncMessage", R"({"target_type":2,"target_id":"7","sync_seq":11,"size":30})");
}

TEST_F(QlinkImGroupReply, StreamIsPulledByTheUnreadCountUntilAcknowledged) {
  LoginGroups(ms::im::MODE_DEFAULT);
  for (uint64_t seq : {11, 12, 13, 14, 15}) server_.AddGroupMessage("7", Json(GroupMsg(100 + seq, seq)));
  server_.ServeStreams();
  SyncHandle::instance().doPullGroupMsg("7", 10, 2);
  ASSERT_TRUE(WaitGot(5));
  ASSERT_TRUE(WaitSince(3));
  Settle();
  const auto requests = Since();
  ASSERT_EQ(requests.size(), 3u);
  ExpectRequest(requests[0], qlink::PULL, "syncMessage", R"({"target_type":2,"target_id":"7","sync_seq":10,"size":2})");
  ExpectRequest(requests[1], qlink::PULL, "syncMessage", R"({"target_type":2,"target_id":"7","sync_seq":12,"size":3})");
  ExpectRequest(requests[2], qlink::PUSH, "syncMessage", R"({"target_type":2,"target_id":"7","sync_seq":15,"size":0})");
  EXPECT_EQ(Got(), (std::vector<std::string>{"g111", "g112", "g113", "g114", "g115"}));
  EXPECT_EQ(SyncHandle::instance().getConvAck(2, "7"), 15u);
}

TEST_F(QlinkImGroupReply, OnlyHeldMessagesSetSyncSeqToLastSeqAndSendNothing) {
  LoginGroups(ms::im::MODE_LOCAL);
  ms::im::Conversation conv;
  conv.target_type = ms::im::TargetType::GROUP;
  conv.target_id = "7";
  conv.last_seq = 20;
  ms::BaseResponse r;
  ASSERT_EQ(ms::im::LocalStoreFunc::updateConv(conv, r), 0) << r.msg;
  ms::im::IMMessage held;
  ms::im::IMMessageBodyUnmarshal(Json(GroupMsg(101, 11)), held);
  SyncHandle::instance().saveMessages({held});
  PullGroup(R"({"unread":0,"target_type":2,"target_id":"7","msgs":[)" + GroupMsg(101, 11) + "]}");
  ASSERT_TRUE(WaitLine(nub::LOG_INFO, "unread:0 targetType:2 targetId:7, msgPtrs.size()=0"));
  ASSERT_TRUE(testsupport::WaitFor([] { return SyncHandle::instance().getConvAck(2, "7") == 20u; },
                                   std::chrono::seconds(20)));
  Settle();
  EXPECT_EQ(Since().size(), 1u);
  EXPECT_TRUE(Got().empty());
}

TEST_F(QlinkImGroupReply, RoomTypeGoesToRoomCallbackUnknownTypeToNone) {
  LoginGroups(ms::im::MODE_DEFAULT);
  PullGroup(R"({"unread":0,"target_type":2,"target_id":"7","msgs":[)" + GroupMsg(201, 11, 3) + "," +
            GroupMsg(202, 12, 9) + "]}");
  ASSERT_TRUE(WaitLine(nub::LOG_WARN, "unknown message type:9"));
  Settle();
  EXPECT_EQ(Got(), (std::vector<std::string>{"r201"}));
  EXPECT_TRUE(ms::im::MemCache::CheckIsRecentMessage(2, 202));
}

// ---- conversation list

class QlinkImConvReply : public QlinkImSyncReply {
 protected:
  static std::mutex& ConvMutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::vector<ms::im::Conversation>>& Calls() {
    static std::vector<std::vector<ms::im::Conversation>> c;
    return c;
  }
  static void OnConv(const std::vector<ms::im::Conversation>& convs) {
    std::lock_guard<std::mutex> lock(ConvMutex());
    Calls().push_back(convs);
  }
  static std::vector<std::vector<ms::im::Conversation>> Got() {
    std::lock_guard<std::mutex> lock(ConvMutex());
    return Calls();
  }
  void LoginConv() {
    LoginWith(3, ms::im::MODE_LOCAL);
    ms::im::SetConvUpdateCallback(&OnConv);
  }
};

TEST_F(QlinkImConvReply, ListIsStoredReportedAndGroupsPulled) {
  LoginConv();
  const std::string now = std::to_string(nub::nowMs());
  server_.SetConvList(Json(R"([{"target_type":2,"target_id":"7","last_seq":9,"last_time":)" + now +
                           R"(},{"target_type":1,"target_id":"u2","last_seq":4,"last_time":)" + now + "}]"),
                      nub::nowMs());
  SyncHandle::instance().getActiveConvList(0, 1296000000, 100);
  ASSERT_TRUE(WaitSince(2));
  Settle();
  const auto requests = Since();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "getActiveConvList");
  ExpectRequest(requests[1], qlink::PULL, "syncMessage", R"({"target_type":2,"target_id":"7","sync_seq":0,"size":20})");
  const auto calls = Got();
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].size(), 2u);
  EXPECT_EQ(calls[0][0].target_id, "7");
  EXPECT_EQ(calls[0][1].target_id, "u2");
  ms::im::ConvResponse group, single;
  SyncHandle::instance().getLocalConv(2, "7", group);
  SyncHandle::instance().getLocalConv(1, "u2", single);
  EXPECT_EQ(group.conv.target_id, "7");
  EXPECT_EQ(group.conv.last_seq, 9u);
  EXPECT_EQ(single.conv.target_id, "u2");
  EXPECT_EQ(single.conv.last_seq, 4u);
}

TEST_F(QlinkImConvReply, EmptyListWritesNothingCallsNothing) {
  LoginConv();
  server_.QueueDataReply("getActiveConvList", Members(R"({"conv_list":[],"stime":)" + std::to_string(nub::nowMs()) + "}"));
  SyncHandle::instance().getActiveConvList(0, 1296000000, 100);
  ASSERT_TRUE(WaitLine(nub::LOG_INFO, " rsp size:0"));
  ASSERT_TRUE(WaitLine(nub::LOG_INFO, "sync conv size:0"));
  Settle();
  EXPECT_TRUE(Got().empty());
  EXPECT_EQ(Count(ms::im::g_convTableName), 0u);
  EXPECT_EQ(Since().size(), 1u);
}

TEST_F(QlinkImConvReply, FailedRequestLogsStatusAndMid) {
  LoginConv();
  // The client core reports a request without an answer in time as failed.
  ms::im::setRequestTimeoutMs(300);
  SyncHandle::instance().getActiveConvList(0, 1296000000, 100);
  ASSERT_TRUE(WaitSince(1));
  const std::string mid = Since()[0].mid;
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        for (const auto& l : imtest::Lines())
          if (l.level == nub::LOG_ERROR && l.text.rfind("status:", 0) == 0 &&
              l.text.size() > mid.size() + 5 && l.text.compare(l.text.size() - mid.size() - 5, std::string::npos, " mid:" + mid) == 0)
            return true;
        return false;
      },
      std::chrono::seconds(20)));
  Settle();
  EXPECT_TRUE(Got().empty());
  EXPECT_EQ(Count(ms::im::g_convTableName), 0u);
  EXPECT_EQ(Since().size(), 1u);
}

}  // namespace
