// Room message pulls against the test IM server: the pull and its
// acknowledgement, one pull per room, the reply's cycle and bad replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "im/src/im.h"
#include "qlink_im/im_api.h"
#include "im/src/im_handler.h"
#include "im/src/im_mem_cache.h"
#include "logged_in_fixture.h"
#include "im_hooks.h"

namespace room_pull_cases {

using impeer::ImRequest;

struct GotMessage {
  std::shared_ptr<ms::im::IMMessage> msg;
  ms::Context ctx;
};

imtest::Recorder<GotMessage>& Messages() {
  static imtest::Recorder<GotMessage> r;
  return r;
}
void OnMessage(std::shared_ptr<ms::im::IMMessage> msg, const ms::Context& ctx) { Messages().Add({msg, ctx}); }

nub::Json::Value RoomMessage(uint64_t room, uint64_t seq) {
  nub::Json::Value m(nub::Json::objectValue);
  m["msg_id"] = static_cast<nub::Json::UInt64>(1000 + seq);
  m["seq_id"] = static_cast<nub::Json::UInt64>(seq);
  m["target_type"] = 3;
  m["target_id"] = std::to_string(room);
  m["from_id"] = "u7";
  return m;
}

// The request's "data" member, as the server read it.
const nub::Json::Value& Body(const ImRequest& r) { return r.envelope["data"]; }

void ExpectPull(const ImRequest& r, const std::string& topic, int kind, uint64_t room, uint64_t seq, int size) {
  EXPECT_EQ(r.topic, topic);
  EXPECT_EQ(r.kind, kind);
  EXPECT_EQ(Body(r)["roomid"].asUInt64(), room);
  EXPECT_EQ(Body(r)["seq_id"].asUInt64(), seq);
  EXPECT_EQ(Body(r)["size"].asInt(), size);
}

class RoomMessagePulls : public imtest::LoggedInFixture {
 protected:
  void SetUp() override {
    LoggedInFixture::SetUp();
    if (HasFatalFailure()) return;
    ms::im::SetIMMessageCallback(&OnMessage);
  }
  ms::im::Handler& handler() { return ms::im::Handler::instance(); }
  void Withhold() {
    impeer::DataReply never;
    never.answer = false;
    server_.SetDataReply("pullRoomMessage", never);
  }
};

TEST_F(RoomMessagePulls, AcknowledgementGoesOneWayOnTheCommandTopic) {
  handler().doPullRoomMsg(42, 9, 0);
  ASSERT_TRUE(WaitSent("pullRoomMessage", 1));
  const auto sent = Sent("pullRoomMessage");
  ASSERT_EQ(sent.size(), 1u);
  ExpectPull(sent[0], "im/cmd", qlink::PUSH, 42, 9, 0);
  EXPECT_TRUE(sent[0].json);
  nub::Json::Value data(nub::Json::objectValue);
  data["roomid"] = 42;
  data["seq_id"] = 9;
  data["size"] = 0;
  nub::Json::Value envelope(nub::Json::objectValue);
  envelope["method"] = "pullRoomMessage";
  envelope["data"] = data;
  EXPECT_EQ(sent[0].data, envelope.toStyledString());
  EXPECT_EQ(ms::im::MemCache::ResetSyncStatus("r@42"), "");
  EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_DEBUG, "traceid:" + sent[0].mid + " code:0"));
}

TEST_F(RoomMessagePulls, OnePullInFlightPerRoom) {
  Withhold();
  handler().doPullRoomMsg(42, 9, 20);
  handler().doPullRoomMsg(42, 9, 20);  // room 42 is marked: nothing sent
  handler().doPullRoomMsg(43, 1, 20);
  ASSERT_TRUE(WaitSent("pullRoomMessage", 2));
  const auto sent = Sent("pullRoomMessage");
  ASSERT_EQ(sent.size(), 2u);
  ExpectPull(sent[0], "im/data", qlink::PULL, 42, 9, 20);
  ExpectPull(sent[1], "im/data", qlink::PULL, 43, 1, 20);
  EXPECT_EQ(ms::im::MemCache::ResetSyncStatus("r@42"), sent[0].mid);
  EXPECT_EQ(ms::im::MemCache::ResetSyncStatus("r@43"), sent[1].mid);
}

TEST_F(RoomMessagePulls, AnnouncementStartsAPullFromTheRecordedSequence) {
  ASSERT_TRUE(server_.Push("im/data", R"({"method":"pullMessageNotify","data":{"target_type":3,"target_id":"42","size":10}})"));
  ASSERT_TRUE(WaitSent("pullRoomMessage", 1));
  ExpectPull(Sent("pullRoomMessage")[0], "im/data", qlink::PULL, 42, 0, 10);
}

TEST_F(RoomMessagePulls, ReplyRecordsAcknowledgesThenDelivers) {
  for (uint64_t seq : {10, 11, 12}) server_.AddRoomMessage(42, RoomMessage(42, seq));
  handler().doPullRoomMsg(42, 0, 10);
  ASSERT_TRUE(Messages().WaitCount(3));
  ASSERT_TRUE(WaitSent("pullRoomMessage", 2));
  EXPECT_EQ(ms::im::Im::instance().getRoomMsgMaxSeq(42), 12u);
  const auto sent = Sent("pullRoomMessage");
  ASSERT_EQ(sent.size(), 2u);
  ExpectPull(sent[1], "im/cmd", qlink::PUSH, 42, 12, 0);
  const auto got = Messages().Get();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got[i].msg->seq_id, 10 + i);
    EXPECT_EQ(got[i].msg->msg_id, 1010 + i);
    EXPECT_EQ(got[i].msg->target_id, "42");
    EXPECT_EQ(got[i].ctx.kind, 0);
    EXPECT_EQ(got[i].ctx.mid, "");
    EXPECT_EQ(got[i].ctx.topic, "");
  }
}

TEST_F(RoomMessagePulls, MoreWaitingPullsFromTheHighestSequence) {
  for (uint64_t seq : {10, 11, 12}) server_.AddRoomMessage(42, RoomMessage(42, seq));
  server_.SetRoomMessageUnread(42, 50);
  handler().doPullRoomMsg(42, 0, 10);
  // pull {0, 10} -> three, 50 waiting -> pull {12, 50} -> none -> ack {12, 0}
  ASSERT_TRUE(WaitSent("pullRoomMessage", 3));
  const auto sent = Sent("pullRoomMessage");
  ASSERT_EQ(sent.size(), 3u);
  ExpectPull(sent[1], "im/data", qlink::PULL, 42, 12, 50);
  ExpectPull(sent[2], "im/cmd", qlink::PUSH, 42, 12, 0);
  ASSERT_TRUE(Messages().WaitCount(3));
}

TEST_F(RoomMessagePulls, OlderMessagesLeaveTheRecordedSequence) {
  ms::im::Im::instance().updateRoomMsgMaxSeq(42, 20);
  for (uint64_t seq : {10, 11, 12}) server_.AddRoomMessage(42, RoomMessage(42, seq));
  handler().doPullRoomMsg(42, 0, 10);
  ASSERT_TRUE(WaitSent("pullRoomMessage", 2));
  EXPECT_EQ(ms::im::Im::instance().getRoomMsgMaxSeq(42), 20u);
  ExpectPull(Sent("pullRoomMessage")[1], "im/cmd", qlink::PUSH, 42, 20, 0);
  ASSERT_TRUE(Messages().WaitCount(3));
}

TEST_F(RoomMessagePulls, FailedAndBadReplies) {
  // No answer within the shortened limit: the key is free again, nothing else.
  ms::im::setRequestTimeoutMs(300);
  Withhold();
  handler().doPullRoomMsg(42, 0, 10);
  ASSERT_TRUE(WaitSent("pullRoomMessage", 1));
  const std::string mid = Sent("pullRoomMessage")[0].mid;
  ASSERT_TRUE(imtest::WaitLine(nub::LOG_WARN, "async status:"));
  EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_WARN, "async status:-1 mid:" + mid));
  EXPECT_EQ(ms::im::MemCache::ResetSyncStatus("r@42"), "");

  // "roomid" as text: the exception line, nothing delivered, no pull.
  impeer::DataReply textual;
  textual.text = R"({"data":{"roomid":"42","data":[{"seq_id":5,"msg_id":6}],"unread":5}})";
  server_.SetDataReply("pullRoomMessage", textual);
  handler().doPullRoomMsg(42, 0, 10);
  ASSERT_TRUE(imtest::WaitLine(nub::LOG_ERROR, "exception:"));
  // "data" not an object.
  impeer::DataReply flat;
  flat.text = R"({"data":[1,2]})";
  server_.SetDataReply("pullRoomMessage", flat);
  handler().doPullRoomMsg(42, 0, 10);
  ASSERT_TRUE(imtest::WaitLine(nub::LOG_ERROR, "dataVal is not object:"));
  EXPECT_EQ(Sent("pullRoomMessage").size(), 3u);
  EXPECT_EQ(ms::im::Im::instance().getRoomMsgMaxSeq(42), 0u);
  EXPECT_TRUE(Messages().Get().empty());
  EXPECT_EQ(ms::im::MemCache::ResetSyncStatus("r@42"), "");
}

}  // namespace room_pull_cases
