// The sync handle against the test IM server, logged in: the first pulls
// of each mode, how pushed single messages, notifications and group
// messages move the acknowledgements and what they send, the conversation
// sync, the saves and the local-store door.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "im/src/im_mem_cache.h"
#include "im/src/im_sync.h"
#include "im_sync_fixture.h"
#include "im_hooks.h"

namespace {

using imtest::Delivered;
using imtest::ImLogCapture;
using imtest::SingleMsg;
using impeer::ImRequest;
using ms::im::SyncHandle;

// ---- start

struct StartCase {
  int mode;
  int feature;
  bool multiSync;
  bool convList;
};
// The case's name in GoogleTest's listing.
void PrintTo(const StartCase& c, std::ostream* os) { *os << "mode " << c.mode << ", feature " << c.feature; }

class QlinkImSyncStart : public imtest::ImSyncFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(QlinkImSyncStart, FirstRequests) {
  const StartCase c = GetParam();
  const uint64_t lastTime = 1700000000123ULL;
  if (c.mode != ms::im::MODE_DEFAULT) {
    // Two conversations; the newest c_last_time is the sync time.
    OpenStore();
    for (const auto& id : {std::string("7"), std::string("8")}) {
      ms::im::Conversation conv;
      conv.target_type = ms::im::TargetType::GROUP;
      conv.target_id = id;
      conv.last_time = id == "7" ? lastTime : lastTime - 5000;
      ms::BaseResponse r;
      ASSERT_EQ(ms::im::LocalStoreFunc::updateConv(conv, r), 0) << r.msg;
    }
  }
  server_.Withhold("syncMsg");
  server_.Withhold("getActiveConvList");
  if (c.mode != ms::im::MODE_DEFAULT) ms::im::SetDbPath(DbDir());
  ms::im::SetIMFeatureAndMode(c.feature, c.mode);
  ms::im::InitIM();
  ASSERT_EQ(ms::im::Login(kUid, "tok", "auth"), 0);
  const size_t expected = c.convList ? 2 : 1;
  ASSERT_TRUE(server_.WaitRequests(expected));
  Settle();
  const auto requests = Since();
  ASSERT_EQ(requests.size(), expected);
  const ImRequest* single = nullptr;
  const ImRequest* conv = nullptr;
  for (const auto& r : requests) {
    EXPECT_EQ(r.kind, qlink::PULL);
    if (r.method == "syncMsg") single = &r;
    if (r.method == "getActiveConvList") conv = &r;
  }
  ASSERT_NE(single, nullptr);
  const nub::Json::Value& s = single->envelope["data"];
  EXPECT_EQ(s.getMemberNames(), (std::vector<std::string>{"multi_sync", "size", "tseq"}));
  EXPECT_EQ(s["multi_sync"].asBool(), c.multiSync);
  EXPECT_EQ(s["tseq"].asUInt64(), 0u);
  EXPECT_EQ(s["size"].asUInt(), 20u);
  if (!c.convList) {
    EXPECT_EQ(conv, nullptr);
    return;
  }
  ASSERT_NE(conv, nullptr);
  const nub::Json::Value& v = conv->envelope["data"];
  EXPECT_EQ(v["size"].asInt(), 100);
  EXPECT_EQ(v["duration"].asInt64(), 1296000000);
  EXPECT_EQ(v["sync_time"].asUInt64(), c.mode == ms::im::MODE_DEFAULT ? 0u : lastTime);
}

INSTANTIATE_TEST_SUITE_P(ModeFeature, QlinkImSyncStart,
                         ::testing::Values(StartCase{1, 1, false, false}, StartCase{1, 3, false, true},
                                           StartCase{3, 1, true, true}, StartCase{2, 3, false, true}),
                         [](const ::testing::TestParamInfo<StartCase>& i) {
                           return "mode" + std::to_string(i.param.mode) + "feature" + std::to_string(i.param.feature);
                         });

// ---- pushed single messages, pull replies withheld

struct SingleCase {
  const char* name;
  uint64_t ack;
  uint64_t tseq;
  int kind;            // of the one request, 0 when none
  uint64_t fromTseq;   // its "tseq"
  unsigned size;       // its "size"
  uint64_t ackAfter;
  bool delivered;
};

// The case's name in GoogleTest's listing.

void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.name; }

class QlinkImPushedSingle : public imtest::ImSyncFixture, public ::testing::WithParamInterface<SingleCase> {};

TEST_P(QlinkImPushedSingle, AckRequestsAndDelivery) {
  const SingleCase c = GetParam();
  LoginWith(1, ms::im::MODE_DEFAULT);
  if (c.ack != 0) SyncHandle::instance().setSingleAck(kUid, c.ack, 0);
  ASSERT_TRUE(Push("singleChat", SingleMsg(500 + c.tseq, c.tseq)));
  Settle();
  const auto requests = Since();
  if (c.kind == 0) {
    EXPECT_TRUE(requests.empty());
  } else {
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, c.kind);
    EXPECT_EQ(requests[0].method, "syncMsg");
    EXPECT_EQ(requests[0].ack, c.size == 0);
    const nub::Json::Value& body = requests[0].envelope["data"];
    EXPECT_EQ(body["tseq"].asUInt64(), c.fromTseq);
    EXPECT_EQ(body["size"].asUInt(), c.size);
    EXPECT_EQ(body["ignore_tseq"].asUInt64(), c.tseq);
    EXPECT_FALSE(body["multi_sync"].asBool());
  }
  EXPECT_EQ(SyncHandle::instance().getSingleAck(kUid), c.ackAfter);
  const auto got = Delivered();
  ASSERT_EQ(got.size(), c.delivered ? 1u : 0u);
  if (c.delivered) {
    ASSERT_TRUE(got[0].msg);
    EXPECT_EQ(got[0].msg->tseq, c.tseq);
    EXPECT_EQ(got[0].msg->msg_id, 500 + c.tseq);
  } else {
    EXPECT_TRUE(log_.Has(nub::LOG_WARN, "recv message tseq less than local ack. discard this message. tseq:" +
                                            std::to_string(c.tseq) + " local ack:" + std::to_string(c.ack)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, QlinkImPushedSingle,
    ::testing::Values(SingleCase{"FirstTakenInOrder", 0, 9, qlink::PUSH, 9, 0, 9, true},
                      SingleCase{"Next", 9, 10, qlink::PUSH, 10, 0, 10, true},
                      SingleCase{"Gap", 9, 11, qlink::PULL, 9, 20, 9, true},
                      SingleCase{"Old", 9, 8, 0, 0, 0, 9, false}),
    [](const ::testing::TestParamInfo<SingleCase>& i) { return std::string(i.param.name); });

TEST_F(QlinkImPushedSingle, RepeatIsDiscardedAsRecent) {
  LoginWith(1, ms::im::MODE_DEFAULT);
  SyncHandle::instance().setSingleAck(kUid, 9, 0);
  ASSERT_TRUE(Push("singleChat", SingleMsg(510, 10)));
  ASSERT_TRUE(Push("singleChat", SingleMsg(510, 10)));
  Settle();
  EXPECT_EQ(Delivered().size(), 1u);
  EXPECT_EQ(Since().size(), 1u);  // the one acknowledgement
  EXPECT_TRUE(log_.Has(nub::LOG_INFO, "this message exists in the recent messages list. discard it. msgid:510"));
}

TEST_F(QlinkImPushedSingle, GapWhilePullInFlight) {
  LoginWith(1, ms::im::MODE_DEFAULT);
  SyncHandle::instance().setSingleAck(kUid, 9, 0);
  ASSERT_TRUE(Push("singleChat", SingleMsg(511, 11)));
  ASSERT_TRUE(Push("singleChat", SingleMsg(513, 13)));
  Settle();
  ASSERT_EQ(Since().size(), 1u);  // the first gap's pull only
  EXPECT_TRUE(log_.Has(nub::LOG_INFO, "ignore this request. synchronizing single message now. uid:u1"));
  // The acknowledgement of an in-order message still goes out.
  ASSERT_TRUE(Push("singleChat", SingleMsg(510, 10)));
  Settle();
  const auto requests = Since();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[1].ack);
  EXPECT_EQ(requests[1].envelope["data"]["tseq"].asUInt64(), 10u);
  EXPECT_EQ(SyncHandle::instance().getSingleAck(kUid), 10u);
  EXPECT_EQ(Delivered().size(), 3u);
}

TEST_F(QlinkImPushedSingle, GapMessageIsStored) {
  LoginWith(1, ms::im::MODE_LOCAL);
  SyncHandle::instance().setSingleAck(kUid, 9, 0);
  ASSERT_TRUE(Push("singleChat", SingleMsg(611, 11)));
  Settle();
  ASSERT_EQ(Since().size(), 1u);
  EXPECT_EQ(SyncHandle::instance().getSingleAck(kUid), 9u);
  EXPECT_TRUE(SyncHandle::instance().isMsgReaded(1, 11, 611));
  EXPECT_FALSE(SyncHandle::instance().isMsgReaded(1, 12, 612));
  EXPECT_EQ(Delivered().size(), 1u);
}

TEST_F(QlinkImPushedSingle, TimedOutPullsFreeTheirStreams) {
  LoginWith(3, ms::im::MODE_DEFAULT);
  ms::im::setRequestTimeoutMs(300);
  SyncHandle::instance().setSingleAck(kUid, 9, 0);
  ASSERT_TRUE(Push("singleChat", SingleMsg(511, 11)));
  SyncHandle::instance().doPullGroupMsg("7", 2, 20);
  ASSERT_TRUE(testsupport::WaitFor(
      [&] {
        return log_.Has(nub::LOG_WARN, "async pull single message status:-1") &&
               log_.Has(nub::LOG_WARN, "async pullGroupMessageCallback status:-1");
      },
      std::chrono::seconds(20)));
  // Both streams pull again.
  ASSERT_TRUE(Push("singleChat", SingleMsg(513, 13)));
  SyncHandle::instance().doPullGroupMsg("7", 2, 20);
  Settle();
  const auto single = server_.DataRequests("syncMsg");
  ASSERT_EQ(single.size(), 3u);  // the login's, then one per gap
  EXPECT_EQ(single[1].envelope["data"]["ignore_tseq"].asUInt64(), 11u);
  EXPECT_EQ(single[2].envelope["data"]["ignore_tseq"].asUInt64(), 13u);
  EXPECT_EQ(single[2].envelope["data"]["tseq"].asUInt64(), 9u);
  EXPECT_EQ(server_.DataRequests("syncMessage").size(), 2u);
  EXPECT_FALSE(log_.Has(nub::LOG_INFO, "ignore this request."));
  EXPECT_FALSE(log_.Has(nub::LOG_INFO, "ignore targetType:"));
}

// ---- pushed notifications

struct NotifyCase {
  const char* name;
  uint64_t ack;
  int kind;
  uint64_t fromTseq;
  unsigned size;
  uint64_t ackAfter;
};

// The case's name in GoogleTest's listing.

void PrintTo(const NotifyCase& c, std::ostream* os) { *os << c.name; }

class QlinkImPushedNotify : public imtest::ImSyncFixture, public ::testing::WithParamInterface<NotifyCase> {};

TEST_P(QlinkImPushedNotify, AckRequestsAndDelivery) {
  const NotifyCase c = GetParam();
  LoginWith(1, ms::im::MODE_DEFAULT);
  if (c.ack != 0) SyncHandle::instance().setSingleAck(kUid, c.ack, 0);
  ASSERT_TRUE(Push("notify", R"({"notify_id":1,"notify_data":{"tseq":5,"k":"v"}})"));
  Settle();
  const auto requests = Since();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, c.kind);
  EXPECT_EQ(requests[0].ack, c.size == 0);
  const nub::Json::Value& body = requests[0].envelope["data"];
  EXPECT_EQ(body["tseq"].asUInt64(), c.fromTseq);
  EXPECT_EQ(body["size"].asUInt(), c.size);
  EXPECT_EQ(body["ignore_tseq"].asUInt64(), 5u);
  EXPECT_EQ(SyncHandle::instance().getSingleAck(kUid), c.ackAfter);
  const auto got = Delivered();
  ASSERT_EQ(got.size(), 1u);
  ASSERT_TRUE(got[0].notify);
  EXPECT_EQ(got[0].notify->tseq, 5u);
  EXPECT_EQ(got[0].notify->notify_id, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, QlinkImPushedNotify,
                         ::testing::Values(NotifyCase{"NothingAcked", 0, qlink::PULL, 0, 20, 0},
                                           NotifyCase{"Next", 4, qlink::PUSH, 5, 0, 5}),
                         [](const ::testing::TestParamInfo<NotifyCase>& i) { return std::string(i.param.name); });

// ---- pushed group messages

TEST_F(QlinkImPushedSingle, GroupMessageAcknowledgedAndStored) {
  LoginWith(3, ms::im::MODE_LOCAL);
  ASSERT_TRUE(Push("groupChat", R"({"msg_id":201,"seq_id":4,"time":1700000000,"target_type":2,"target_id":"7",)"
                                R"("msg_type":1,"msg_body":{"text":"g"},"from_id":"u2"})"));
  Settle();
  EXPECT_EQ(SyncHandle::instance().getConvAck(2, "7"), 4u);
  const auto requests = Since();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].ack);
  EXPECT_EQ(requests[0].method, "syncMessage");
  EXPECT_EQ(requests[0].envelope["data"], imtest::Json(R"({"target_type":2,"target_id":"7","sync_seq":4,"size":0})"));
  EXPECT_TRUE(SyncHandle::instance().isMsgReaded(2, 201, 201));
  EXPECT_FALSE(SyncHandle::instance().isMsgReaded(2, 202, 202));
  ASSERT_EQ(Delivered().size(), 1u);
}

// ---- conversation sync

struct ConvCase {
  const char* name;
  int feature;
  uint64_t serverTime;
  bool pulls;
  int level;
  const char* line;
};

// The case's name in GoogleTest's listing.

void PrintTo(const ConvCase& c, std::ostream* os) { *os << c.name; }

class QlinkImSyncConversation : public imtest::ImSyncFixture, public ::testing::WithParamInterface<ConvCase> {};

TEST_P(QlinkImSyncConversation, PullsGroupsBehindTheirLastSequence) {
  const ConvCase c = GetParam();
  LoginWith(c.feature, ms::im::MODE_LOCAL);
  const uint64_t lastTime = 1700000000000ULL;
  for (const auto& id : {std::string("7"), std::string("8")}) {
    ms::im::Conversation conv;
    conv.target_type = ms::im::TargetType::GROUP;
    conv.target_id = id;
    conv.last_seq = 5;
    conv.last_time = lastTime;
    ms::BaseResponse r;
    ASSERT_EQ(ms::im::LocalStoreFunc::updateConv(conv, r), 0) << r.msg;
    ASSERT_EQ(ms::im::LocalStoreFunc::updateSyncSeqAndSortTime(2, id, id == "7" ? 2 : 5, 0), 0);
  }
  SyncHandle::instance().syncConversation({}, c.serverTime);
  Settle();
  const auto requests = Since();
  EXPECT_TRUE(log_.Has(c.level, c.line)) << c.line;
  if (!c.pulls) {
    EXPECT_TRUE(requests.empty());
    return;
  }
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, qlink::PULL);
  EXPECT_EQ(requests[0].method, "syncMessage");
  EXPECT_EQ(requests[0].envelope["data"],
            imtest::Json(R"({"target_type":2,"target_id":"7","sync_seq":2,"size":20})"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, QlinkImSyncConversation,
    ::testing::Values(ConvCase{"Window", 3, 1700000000000ULL + 1000, true, nub::LOG_INFO, "sync conv size:1"},
                      ConvCase{"ServerTimeBelowWindow", 3, 1000, true, nub::LOG_ERROR, "server time:1000"},
                      ConvCase{"NoGroupFeature", 1, 1700000000000ULL + 1000, false, nub::LOG_WARN,
                               "not use feature( groupchat). cancel conversation sync."}),
    [](const ::testing::TestParamInfo<ConvCase>& i) { return std::string(i.param.name); });

// ---- repeat checks, saves and the door

TEST(QlinkImSyncHandle, IsMsgReadedInMemory) {
  ImLogCapture log;
  SyncHandle& sync = SyncHandle::instance();
  ms::im::MemCache::AddRecentMessage(1, 7);
  ms::im::MemCache::AddRecentMessage(4, 8);
  EXPECT_TRUE(sync.isMsgReaded(1, 7, 99));
  EXPECT_FALSE(sync.isMsgReaded(1, 8, 99));
  EXPECT_TRUE(sync.isMsgReaded(4, 8, 0));
  EXPECT_FALSE(sync.isMsgReaded(2, 7, 7));
  EXPECT_FALSE(log.Has(nub::LOG_ERROR, ""));
  ms::im::MemCache::AddRecentMessage(3, 7);
  EXPECT_FALSE(sync.isMsgReaded(3, 7, 7));
  EXPECT_TRUE(log.Has(nub::LOG_ERROR, " unknown target type. type: 3"));
}

TEST(QlinkImSyncHandle, DoorIsClosedInDefaultMode) {
  SyncHandle& sync = SyncHandle::instance();
  ASSERT_EQ(sync.getMode(), ms::im::MODE_DEFAULT);
  ms::BaseResponse resp;
  sync.deleteLocalAllSingleMessage(resp);
  sync.deleteLocalAllGroupMessage(resp);
  sync.createLocalConv(1, "u2", resp);
  EXPECT_EQ(resp.code, -21);
  EXPECT_TRUE(resp.msg.empty());
  EXPECT_EQ(sync.getLocalSingleReceipt(3), 0);
  EXPECT_FALSE(sync.isMsgSendBySelf(3, "u1"));
}

class QlinkImSyncStore : public imtest::ImSyncFixture {
 protected:
  static ms::im::IMMessage Msg(uint64_t id, int type, int target = 1) {
    ms::im::IMMessage m;
    m.msg_id = id;
    m.seq_id = id;
    m.tseq = id;
    m.time = 1700000000;
    m.msg_type = type;
    m.target_type = static_cast<ms::im::TargetType>(target);
    m.target_id = target == 1 ? "u1" : "7";
    m.from_id = "u2";
    m.unread_count = 1;
    return m;
  }
};

TEST_F(QlinkImSyncStore, SaveSkipsUnstoredTypesAndGoesOnAfterAFailure) {
  LoginWith(1, ms::im::MODE_LOCAL);
  SyncHandle& sync = SyncHandle::instance();
  sync.saveMessages({Msg(1, 4), Msg(2, 11), Msg(3, 13), Msg(10, 1), Msg(10, 1), Msg(11, 1), Msg(12, 1, 3)});
  for (uint64_t id : {1, 2, 3}) EXPECT_FALSE(sync.isMsgReaded(1, id, id)) << id;
  EXPECT_TRUE(sync.isMsgReaded(1, 10, 10));
  EXPECT_TRUE(sync.isMsgReaded(1, 11, 11));
  for (const char* t : {"4 msg_id:1", "11 msg_id:2", "13 msg_id:3"})
    EXPECT_TRUE(log_.Has(nub::LOG_DEBUG, std::string("discard msg. msgtype:") + t)) << t;
  EXPECT_TRUE(log_.Has(nub::LOG_WARN, "discard msg. targetType: 3 msgtype:1 msg_id:12"));
  bool failed = false;
  for (const auto& l : imtest::Lines())
    if (l.level == nub::LOG_ERROR && l.text.rfind("save msg fail. msginfo: (type-1 msgid-10 tseq-10 ) code:-1019", 0) == 0)
      failed = true;
  EXPECT_TRUE(failed);
}

TEST_F(QlinkImSyncStore, DoorForwardsWithTheStore) {
  LoginWith(3, ms::im::MODE_LOCAL);
  SyncHandle& sync = SyncHandle::instance();
  sync.saveMessages({Msg(0, 1), Msg(5, 1), Msg(6, 1, 2)});
  ASSERT_EQ(sync.getLocalSingleReceipt(0), 1);
  // An empty set runs no statement: the row of message id 0 stays unread.
  sync.setLocalSingleMsgReaded(std::set<uint64_t>(), 5);
  EXPECT_EQ(sync.getLocalSingleReceipt(0), 1);
  ASSERT_TRUE(sync.isMsgReaded(2, 6, 6));
  ms::BaseResponse resp;
  sync.deleteLocalAllGroupMessage(resp);
  EXPECT_EQ(resp.code, 0) << resp.msg;
  EXPECT_FALSE(sync.isMsgReaded(2, 6, 6));
  EXPECT_TRUE(sync.isMsgReaded(1, 5, 5));
}

}  // namespace
