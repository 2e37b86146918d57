// The conversation calls against the test IM server, logged in as "u1":
// the local list in MODE_DEFAULT and on a keyed store, its pages, the
// server's list and how it is written locally, and the remote updates
// that also change the local copy.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "qlink_im/im_api_conv.h"
#include "im/src/im_local_db.h"
#include "im_sync_fixture.h"

namespace conv_api_cases {

using ms::im::TargetType;

class ConvApi : public imtest::ImSyncFixture {
 protected:
  void LoginStore() { LoginWith(ms::im::FEATURE_SINGLE_CHAT, ms::im::MODE_LOCAL); }

  // A listed single conversation with its sort key.
  static void Seed(const std::string& id, uint64_t sortTime) {
    ms::im::Conversation c;
    c.target_type = TargetType::SINGLE;
    c.target_id = id;
    c.sort_time = sortTime;
    ms::BaseResponse r;
    ASSERT_EQ(ms::im::LocalStoreFunc::createConv(c, r), 0) << r.msg;
  }

  static std::vector<std::string> Ids(const std::vector<ms::im::Conversation>& convs) {
    std::vector<std::string> out;
    for (const auto& c : convs) out.push_back(c.target_id);
    return out;
  }

  static nub::Json::Value Conv(const std::string& id, uint64_t readSeq, uint64_t lastSeq, int top) {
    nub::Json::Value c(nub::Json::objectValue);
    c["target_type"] = 1;
    c["target_id"] = id;
    c["read_seq"] = static_cast<nub::Json::UInt64>(readSeq);
    c["ack_seq"] = 0;
    c["last_seq"] = static_cast<nub::Json::UInt64>(lastSeq);
    c["last_time"] = 1700000000;
    c["top"] = top;
    c["not_disturb"] = 0;
    c["unread"] = 2;
    return c;
  }

  nub::Json::Value LastData(const std::string& method) {
    const auto sent = server_.DataRequests(method);
    return sent.empty() ? nub::Json::Value() : sent.back().envelope["data"];
  }
};

TEST_F(ConvApi, DefaultModeKeepsNoLocalList) {
  LoginWith(ms::im::FEATURE_SINGLE_CHAT, ms::im::MODE_DEFAULT);
  const auto list = ms::im::GetLocalConvList();
  EXPECT_EQ(list->code, -21);
  EXPECT_EQ(list->msg, "");
  EXPECT_TRUE(list->conv_list.empty());
  EXPECT_EQ(ms::im::GetLocalConvList(0, 50)->code, -21);
  EXPECT_EQ(ms::im::CreateLocalConv(TargetType::SINGLE, "u2")->code, -21);
  EXPECT_EQ(ms::im::UpdateLocalConvTop(TargetType::SINGLE, "u2", true)->code, -21);
  const auto q = ms::im::QueryLocalConv(TargetType::SINGLE, "u2");
  EXPECT_EQ(q->code, -21);
  EXPECT_EQ(q->conv.target_id, "");
}

TEST_F(ConvApi, StoreListsHighestSortKeyFirstInPages) {
  LoginStore();
  for (int i = 1; i <= 60; ++i) Seed("c" + std::to_string(i), static_cast<uint64_t>(i));
  const auto all = ms::im::GetLocalConvList();
  EXPECT_EQ(all->code, 0) << all->msg;
  ASSERT_EQ(all->conv_list.size(), 60u);
  EXPECT_EQ(all->conv_list.front().target_id, "c60");
  EXPECT_EQ(all->conv_list.back().target_id, "c1");

  const auto first = ms::im::GetLocalConvList(0, 50);
  EXPECT_EQ(first->code, 0);
  ASSERT_EQ(first->conv_list.size(), 50u);
  for (size_t i = 0; i < first->conv_list.size(); ++i)
    EXPECT_EQ(first->conv_list[i].sort_time, 60 - i) << i;
  const auto next = ms::im::GetLocalConvList(first->conv_list.back().sort_time, 50);
  EXPECT_EQ(next->code, 0);
  ASSERT_EQ(next->conv_list.size(), 10u);
  EXPECT_EQ(next->conv_list.front().target_id, "c10");
  EXPECT_EQ(next->conv_list.back().target_id, "c1");
}

TEST_F(ConvApi, RemoteListIsReturnedInReplyOrderAndWrittenLastFirst) {
  LoginStore();
  nub::Json::Value convs(nub::Json::arrayValue);
  convs.append(Conv("a", 1, 5, 0));
  convs.append(Conv("b", 2, 6, 1));
  convs.append(Conv("c", 3, 7, 0));
  server_.SetRemoteConvList(convs);
  const unsigned long long t = 1700000000123ULL;
  const auto r = ms::im::GetRemoteConvList(t, 20);
  EXPECT_EQ(r->code, 0) << r->msg;
  EXPECT_EQ(r->mid.size(), 24u);
  EXPECT_EQ(LastData("getRemoteConvList"), imtest::Json(R"({"lastTime":1700000000123,"size":20})"));
  EXPECT_EQ(Ids(r->conv_list), (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_EQ(r->conv_list.size(), 3u);
  EXPECT_EQ(r->conv_list[1].top, 1);
  EXPECT_EQ(r->conv_list[1].unread, 2);

  const auto local = ms::im::GetLocalConvList();
  EXPECT_EQ(Ids(local->conv_list), (std::vector<std::string>{"c", "b", "a"}));
  const auto b = ms::im::QueryLocalConv(TargetType::SINGLE, "b");
  EXPECT_EQ(b->conv.read_seq, 2u);
  EXPECT_EQ(b->conv.last_seq, 6u);
  EXPECT_EQ(b->conv.top, 1);
}

TEST_F(ConvApi, RemoteListFailuresWriteWhatWasRead) {
  LoginStore();
  nub::Json::Value convs(nub::Json::arrayValue);
  convs.append(Conv("a", 1, 5, 0));
  server_.SetRemoteConvList(convs, 5, "busy");
  auto r = ms::im::GetRemoteConvList(0, 20);
  EXPECT_EQ(r->code, 5);
  EXPECT_EQ(r->msg, "busy");
  EXPECT_TRUE(r->conv_list.empty());
  EXPECT_TRUE(ms::im::GetLocalConvList()->conv_list.empty());

  convs.append(Conv("b", 2, 6, 0));
  nub::Json::Value bad = Conv("c", 3, 7, 0);
  bad["read_seq"] = "3";
  convs.append(bad);
  server_.SetRemoteConvList(convs);
  r = ms::im::GetRemoteConvList(0, 20);
  EXPECT_EQ(r->code, -2);
  EXPECT_FALSE(r->msg.empty());
  EXPECT_EQ(Ids(r->conv_list), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Ids(ms::im::GetLocalConvList()->conv_list), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ConvApi, RemoteUpdatesSendTheirDataAndChangeTheLocalCopy) {
  LoginStore();
  auto r = ms::im::UpdateRemoteConvReadSeq(TargetType::SINGLE, "u2", 7, 3);
  EXPECT_EQ(r->code, 0) << r->msg;
  EXPECT_EQ(LastData("updateRemoteConvReadSeq"),
            imtest::Json(R"({"target_type":1,"target_id":"u2","seq_id":7,"begin":3})"));
  EXPECT_EQ(ms::im::QueryLocalConv(TargetType::SINGLE, "u2")->conv.read_seq, 7u);

  r = ms::im::UpdateRemoteConvTop(TargetType::SINGLE, "u2", true);
  EXPECT_EQ(r->code, 0);
  EXPECT_EQ(LastData("updateRemoteConvTop"), imtest::Json(R"({"target_type":1,"target_id":"u2","on":1})"));
  EXPECT_EQ(ms::im::QueryLocalConv(TargetType::SINGLE, "u2")->conv.top, 1);

  // A refusal by the server changes the local copy all the same.
  impeer::DataReply refused;
  refused.code = 4;
  refused.message = "no";
  server_.SetDataReply("updateRemoteConvNotDisturb", refused);
  r = ms::im::UpdateRemoteConvNotdisturb(TargetType::GROUP, "9", true);
  EXPECT_EQ(r->code, 4);
  EXPECT_EQ(r->msg, "no");
  EXPECT_EQ(LastData("updateRemoteConvNotDisturb"), imtest::Json(R"({"target_type":2,"target_id":"9","on":1})"));
  EXPECT_EQ(ms::im::QueryLocalConv(TargetType::GROUP, "9")->conv.not_disturb, 1);
  ms::im::UpdateRemoteConvNotdisturb(TargetType::GROUP, "9", false);
  EXPECT_EQ(LastData("updateRemoteConvNotDisturb")["on"], 0);
  EXPECT_EQ(ms::im::QueryLocalConv(TargetType::GROUP, "9")->conv.not_disturb, 0);
}

TEST_F(ConvApi, DeletedConversationIsHiddenQueriedAndListedAgain) {
  LoginStore();
  Seed("u2", 1);
  Seed("u3", 2);
  EXPECT_EQ(ms::im::DelLocalConv(TargetType::SINGLE, "u2")->code, 0);
  EXPECT_EQ(Ids(ms::im::GetLocalConvList()->conv_list), (std::vector<std::string>{"u3"}));
  const auto q = ms::im::QueryLocalConv(TargetType::SINGLE, "u2");
  EXPECT_EQ(q->code, 0);
  EXPECT_EQ(q->conv.target_id, "u2");
  EXPECT_EQ(ms::im::CreateLocalConv(TargetType::SINGLE, "u2")->code, 0);
  EXPECT_EQ(Ids(ms::im::GetLocalConvList()->conv_list), (std::vector<std::string>{"u2", "u3"}));
  // A conversation not yet known is created at the top.
  EXPECT_EQ(ms::im::CreateLocalConv(TargetType::SINGLE, "u4")->code, 0);
  EXPECT_EQ(ms::im::GetLocalConvList()->conv_list.front().target_id, "u4");
}

TEST_F(ConvApi, UnknownConversationAndRoomWithoutRow) {
  LoginStore();
  const auto q = ms::im::QueryLocalConv(TargetType::SINGLE, "nobody");
  EXPECT_EQ(q->code, 0);
  EXPECT_EQ(q->conv.target_id, "");
  EXPECT_EQ(static_cast<int>(q->conv.target_type), 0);
  EXPECT_EQ(q->conv.read_seq, 0u);
  EXPECT_EQ(q->conv.last_seq, 0u);
  EXPECT_EQ(q->conv.sort_time, 0u);
  EXPECT_EQ(q->conv.top, 0);
  const auto room = ms::im::UpdateLocalConvTop(TargetType::ROOM, "5", true);
  EXPECT_EQ(room->code, -20);
  EXPECT_EQ(room->msg, "sdk not open singchat/groupchat feature. please open it.");
  EXPECT_TRUE(ms::im::GetLocalConvList()->conv_list.empty());
}

TEST_F(ConvApi, RemoteTopWithServerStoppedStillPinsLocally) {
  LoginStore();
  server_.Stop();
  ASSERT_TRUE(testsupport::WaitFor([] { return !ms::isOnline(); }, std::chrono::seconds(20)));
  const auto r = ms::im::UpdateRemoteConvTop(TargetType::SINGLE, "u2", true);
  EXPECT_NE(r->code, 0);
  EXPECT_NE(r->code, -21);
  EXPECT_EQ(r->msg, "rpc sync call failed");
  EXPECT_TRUE(server_.DataRequests("updateRemoteConvTop").empty());
  const auto local = ms::im::QueryLocalConv(TargetType::SINGLE, "u2");
  EXPECT_EQ(local->conv.top, 1);
  EXPECT_EQ(ms::im::GetLocalConvList()->conv_list.front().target_id, "u2");
}

}  // namespace conv_api_cases
