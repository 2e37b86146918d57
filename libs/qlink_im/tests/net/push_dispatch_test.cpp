// The push dispatcher against the test IM server, logged in: what each
// pushed method reaches (callbacks, the sync handle, the store, requests)
// and what a bad push ends in.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "im/src/im_handler.h"
#include "im_sync_fixture.h"

namespace {

using imtest::Delivered;
using imtest::SingleMsg;
using ms::im::SyncHandle;

struct PushCase {
  const char* name;
  int feature;
  std::vector<std::string> pushes;
  size_t delivered;
  int level;  // of the line the push ends in; -1: none expected
  const char* line;
};

// The case's name in GoogleTest's listing.

void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }

class QlinkImPushTable : public imtest::ImSyncFixture, public ::testing::WithParamInterface<PushCase> {};

TEST_P(QlinkImPushTable, Dispatch) {
  const PushCase c = GetParam();
  LoginWith(c.feature, ms::im::MODE_DEFAULT);
  for (const auto& p : c.pushes) ASSERT_TRUE(server_.Push("im/data", p, "mid-7"));
  Settle();
  EXPECT_EQ(Delivered().size(), c.delivered);
  if (c.level >= 0) {
    EXPECT_TRUE(log_.Has(c.level, c.line)) << c.line;
  }
  EXPECT_TRUE(Since().empty());
  EXPECT_TRUE(imtest::Logouts().empty());
}

const char kCommand[] =
    R"({"msg_id":31,"target_type":1,"target_id":"u1","msg_type":4,"msg_body":{"data":"{}"},"from_id":"u2","tseq":0})";
const char kGroupText[] =
    R"({"msg_id":41,"seq_id":4,"target_type":2,"target_id":"7","msg_type":1,"msg_body":{"text":"g"},"from_id":"u2"})";
const char kGroupCommand[] =
    R"({"msg_id":42,"seq_id":5,"target_type":2,"target_id":"7","msg_type":4,"msg_body":{"data":"{}"},"from_id":"u2"})";
const char kRoom[] = R"({"msg_id":51,"target_type":3,"target_id":"42","msg_type":1,"msg_body":{"text":"r"}})";

std::string Env(const std::string& method, const std::string& data) {
  return R"({"method":")" + method + R"(","data":)" + data + "}";
}

INSTANTIATE_TEST_SUITE_P(
    Pushes, QlinkImPushTable,
    ::testing::Values(
        PushCase{"NotJson", 3, {"not json {"}, 0, nub::LOG_WARN, "mid:mid-7 data parse failed. topic:im/data data:not json {"},
        PushCase{"UnknownMethod", 3, {Env("x", "{}")}, 0, nub::LOG_ERROR, "recv not support method:x mid:mid-7"},
        PushCase{"SingleWithoutFeature", 0, {Env("singleChat", SingleMsg(1, 1))}, 0, nub::LOG_ERROR,
                 " SDK not open singlechat feature."},
        PushCase{"SingleCommandWithoutFeature", 0, {Env("singleChat", kCommand)}, 1, -1, ""},
        PushCase{"GroupWithoutFeature", 1, {Env("groupChat", kGroupText), Env("groupChat", kGroupCommand)}, 0,
                 nub::LOG_ERROR, " SDK not open groupchat feature."},
        PushCase{"DataNotObject", 3, {Env("groupChat", "[1,2]"), Env("singleChat", "\"t\"")}, 0, nub::LOG_ERROR,
                 "dataJson is not object:"},
        PushCase{"RoomTwiceWithoutFeature", 0, {Env("roomChat", kRoom), Env("roomChat", kRoom)}, 2, -1, ""},
        PushCase{"UnknownSystemCommand", 3, {Env("systemCmd", R"({"code":5,"desc":"d","extend":[1]})")}, 0,
                 nub::LOG_ERROR, "IMSDK:Recv Unknown sdk control cmd! cmdCode:5 cmdDesc:d cmdExt:"},
        PushCase{"PullAnnounceOtherType", 3, {Env("pullMessageNotify", R"({"target_type":4,"target_id":"x","size":1})")},
                 0, nub::LOG_INFO, "recv pull message notify. begin pull msg. type:4"},
        PushCase{"MemberOfWrongType", 3, {Env("pullUnReadNotify", R"({"size":"many"})")}, 0, nub::LOG_ERROR,
                 "exception:"},
        PushCase{"NotAnObject", 3, {"[1,2]"}, 0, nub::LOG_ERROR, "exception:"}),
    [](const ::testing::TestParamInfo<PushCase>& i) { return std::string(i.param.name); });

class QlinkImPush : public imtest::ImSyncFixture {};

TEST_F(QlinkImPush, GroupMessageWithoutAppidGetsTheCoreOne) {
  LoginWith(3, ms::im::MODE_DEFAULT);
  ASSERT_TRUE(Push("groupChat", kGroupText));
  ASSERT_TRUE(WaitDelivered(1));
  ASSERT_TRUE(Delivered()[0].msg);
  EXPECT_EQ(Delivered()[0].msg->target_appid, "im-app");
  EXPECT_EQ(Delivered()[0].msg->target_id, "7");
}

TEST_F(QlinkImPush, NotificationsChangeLocalConversations) {
  LoginWith(3, ms::im::MODE_LOCAL);
  const std::string pin = R"({"tseq":0,"target_type":1,"target_id":"u2","on":true})";
  ASSERT_TRUE(Push("notify", R"({"notify_id":17,"notify_data":)" + pin + "}"));
  Settle();
  ms::im::ConvResponse conv;
  SyncHandle::instance().getLocalConv(1, "u2", conv);
  EXPECT_EQ(conv.conv.top, 1);
  EXPECT_EQ(SyncHandle::instance().getSingleAck(kUid), 0u);
  EXPECT_TRUE(Since().empty());
  auto got = Delivered();
  ASSERT_EQ(got.size(), 1u);
  ASSERT_TRUE(got[0].notify);
  EXPECT_EQ(got[0].notify->notify_id, 17);
  EXPECT_EQ(got[0].notify->notify_data, imtest::Json(pin).toStyledString());
  EXPECT_EQ(got[0].notify->tseq, 0u);

  ASSERT_TRUE(Push("notify", R"({"notify_id":18,"notify_data":{"tseq":0,"target_type":1,"target_id":"u2","seq_id":77}})"));
  ASSERT_TRUE(Push("notify", R"({"notify_id":16,"notify_data":{"tseq":0,"target_type":1,"target_id":"u2","on":true}})"));
  Settle();
  SyncHandle::instance().getLocalConv(1, "u2", conv);
  EXPECT_EQ(conv.conv.read_seq, 77u);
  EXPECT_EQ(conv.conv.not_disturb, 1);
  ASSERT_TRUE(Push("notify", R"({"notify_id":16,"notify_data":{"tseq":0,"target_type":1,"target_id":"u2","on":false}})"));
  Settle();
  SyncHandle::instance().getLocalConv(1, "u2", conv);
  EXPECT_EQ(conv.conv.not_disturb, 0);
  EXPECT_EQ(conv.conv.top, 1);
  EXPECT_EQ(Delivered().size(), 4u);
  EXPECT_TRUE(Since().empty());
}

TEST_F(QlinkImPush, SystemCommandThreeLogsOut) {
  LoginWith(1, ms::im::MODE_DEFAULT);
  ASSERT_TRUE(Push("systemCmd", R"({"code":3,"desc":"out","extend":{}})"));
  ASSERT_TRUE(server_.qlink().WaitReceived(qlink::UNBIND));
  ASSERT_TRUE(testsupport::WaitFor([] { return !imtest::Logouts().empty(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(log_.Has(nub::LOG_DEBUG, "Recv logout im command. logout now"));
  EXPECT_FALSE(ms::im::GetIsBind());
}

struct PullCase {
  const char* name;
  std::string push;
  std::string method;
  const char* body;
};

// The case's name in GoogleTest's listing.

void PrintTo(const PullCase& c, std::ostream* os) { *os << c.name; }

class QlinkImPullAnnounce : public imtest::ImSyncFixture, public ::testing::WithParamInterface<PullCase> {};

TEST_P(QlinkImPullAnnounce, PullsFromTheAcknowledgement) {
  const PullCase c = GetParam();
  LoginWith(3, ms::im::MODE_DEFAULT);
  SyncHandle::instance().setSingleAck(kUid, 6, 0);
  SyncHandle::instance().setConvAck(2, "7", 3, 0);
  ASSERT_TRUE(server_.Push("im/data", c.push));
  Settle();
  const auto requests = Since();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kind, qlink::PULL);
  EXPECT_EQ(requests[0].method, c.method);
  EXPECT_EQ(requests[0].envelope["data"], imtest::Json(c.body));
}

INSTANTIATE_TEST_SUITE_P(
    Table, QlinkImPullAnnounce,
    ::testing::Values(PullCase{"Group", Env("pullMessageNotify", R"({"target_type":2,"target_id":"7","size":5})"),
                               "syncMessage", R"({"target_type":2,"target_id":"7","sync_seq":3,"size":5})"},
                      PullCase{"Single", Env("pullMessageNotify", R"({"target_type":1,"target_id":"u9","size":5})"),
                               "syncMsg", R"({"multi_sync":false,"tseq":6,"size":5})"},
                      PullCase{"Unread", Env("pullUnReadNotify", R"({"size":3})"), "syncMsg",
                               R"({"multi_sync":false,"tseq":6,"size":3})"}),
    [](const ::testing::TestParamInfo<PullCase>& i) { return std::string(i.param.name); });

TEST_F(QlinkImPush, ReadReceiptMarksListedRows) {
  LoginWith(1, ms::im::MODE_LOCAL);
  std::vector<ms::im::IMMessage> rows;
  for (uint64_t id : {3, 4, 9}) {
    ms::im::IMMessage m;
    m.msg_id = id;
    m.msg_type = 1;
    m.target_type = ms::im::TargetType::SINGLE;
    m.target_id = "u1";
    m.from_id = "u2";
    m.unread_count = 1;
    rows.push_back(m);
  }
  SyncHandle::instance().saveMessages(rows);
  ASSERT_TRUE(Push("singleChat", SingleMsg(90, 1, 11, R"({"id":12,"data":{"time":5,"msg_ids":[3,3,9]}})")));
  ASSERT_TRUE(Push("singleChat", SingleMsg(91, 2, 11, R"({"id":13,"data":{"time":6,"msg_ids":[4]}})")));
  ASSERT_TRUE(WaitDelivered(2));
  Settle();
  for (uint64_t id : {3, 9, 4}) {
    ms::im::IMMessage m;
    ms::BaseResponse resp;
    SyncHandle::instance().queryLocalSingleMessage(id, m, resp);
    EXPECT_EQ(m.msg_id, id);
    EXPECT_EQ(m.unread_count, id == 4 ? 1 : 0) << id;
    EXPECT_EQ(m.unread_mtime, id == 4 ? 0u : 5u) << id;
  }
  const auto got = Delivered();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].msg->msg_type, 11);
  EXPECT_EQ(got[1].msg->msg_id, 91u);
}

TEST_F(QlinkImPush, WithoutMessageCallbackTheAckStillMoves) {
  LoginWith(1, ms::im::MODE_DEFAULT);
  ms::im::SetIMMessageCallback(nullptr);
  ASSERT_TRUE(Push("singleChat", SingleMsg(70, 7)));
  Settle();
  EXPECT_EQ(SyncHandle::instance().getSingleAck(kUid), 7u);
  EXPECT_TRUE(log_.Has(nub::LOG_WARN, "not found im single data callback."));
  EXPECT_TRUE(Delivered().empty());
  ASSERT_EQ(Since().size(), 1u);
  EXPECT_TRUE(Since()[0].ack);
}

TEST_F(QlinkImPush, EachDeliveryIsItsOwnMessageSharingTheContent) {
  ms::im::IMMessage msg;
  msg.msg_id = 5;
  msg.msg_body = std::make_shared<ms::im::TextContent>();
  ms::im::Handler::instance().doCallSingleDataCB(msg, ms::Context());
  ms::im::Handler::instance().doCallSingleDataCB(msg, ms::Context());
  const auto got = Delivered();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NE(got[0].msg.get(), got[1].msg.get());
  EXPECT_EQ(got[0].msg->msg_body.get(), msg.msg_body.get());
  EXPECT_EQ(got[1].msg->msg_body.get(), msg.msg_body.get());
}

TEST_F(QlinkImPush, DeliveriesKeepPushOrderOnOneThread) {
  LoginWith(1, ms::im::MODE_DEFAULT);
  for (uint64_t t = 1; t <= 5; ++t) {
    if (t % 2 == 1)
      ASSERT_TRUE(Push("singleChat", SingleMsg(100 + t, t)));
    else
      ASSERT_TRUE(Push("notify", R"({"notify_id":1,"notify_data":{"tseq":)" + std::to_string(t) + "}}"));
  }
  ASSERT_TRUE(WaitDelivered(5));
  const auto got = Delivered();
  ASSERT_EQ(got.size(), 5u);
  for (size_t i = 0; i < got.size(); ++i) {
    const uint64_t tseq = got[i].msg ? got[i].msg->tseq : got[i].notify->tseq;
    EXPECT_EQ(tseq, i + 1);
    EXPECT_EQ(got[i].thread, got[0].thread);
  }
  EXPECT_NE(got[0].thread, std::this_thread::get_id());
}

}  // namespace
