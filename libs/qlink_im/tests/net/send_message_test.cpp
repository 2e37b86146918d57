// Sending messages against the test IM server: the feature gate, the
// request's envelope, how the reply moves the marks or starts a pull, the
// saved copy, and the builders.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "im/src/im_mem_cache.h"
#include "im_sync_fixture.h"

namespace {

using imtest::Json;
using impeer::ImRequest;
using impeer::TestImServer;
using ms::im::SyncHandle;

class QlinkImSend : public imtest::ImSyncFixture {
 protected:
  void Answer(const std::string& method, uint64_t msgId, uint64_t seqId, uint64_t tseq,
              std::optional<uint64_t> lastSeq = std::nullopt) {
    TestImServer::SendAnswer a;
    a.msgId = msgId;
    a.seqId = seqId;
    a.tseq = tseq;
    a.time = 1700000100;
    a.lastSeq = lastSeq;
    server_.SetSendReply(method, a);
  }
  std::shared_ptr<ms::im::IMMessage> Single(int msgType = 1) {
    auto content = ms::im::CreateTextContent("hello");
    content->type = msgType;
    return ms::im::BuildSingleMessage(content, "u2", 2, "");
  }
  // The requests since the login, without sync pulls and acks.
  std::vector<ImRequest> Sent() {
    std::vector<ImRequest> out;
    for (const auto& r : Since())
      if (r.method != "syncMsg" && r.method != "syncMessage") out.push_back(r);
    return out;
  }
};

// ---- feature gate

struct GateCase {
  const char* name;
  int feature;
  int targetType;
  int msgType;
  int code;
  const char* message;  // "" when sent
};

void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class QlinkImSendGate : public QlinkImSend, public ::testing::WithParamInterface<GateCase> {};

TEST_P(QlinkImSendGate, RefusedOrSent) {
  const GateCase c = GetParam();
  LoginWith(c.feature, ms::im::MODE_DEFAULT);
  Answer("singleChat", 77, 5, 0);
  Answer("groupChat", 78, 5, 0);
  auto content = ms::im::CreateTextContent("hi");
  content->type = c.msgType;
  auto msg = c.targetType == 1 ? ms::im::BuildSingleMessage(content, "u2", 0, "") : ms::im::BuildGroupMessage(content, 7);
  auto rsp = ms::im::SendIMMessage(msg);
  ASSERT_TRUE(rsp);
  EXPECT_EQ(rsp->code, c.code);
  Settle();
  if (*c.message) {
    EXPECT_EQ(rsp->msg, c.message);
    EXPECT_TRUE(Sent().empty());
  } else {
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].kind, qlink::PULL);
    EXPECT_EQ(rsp->msg_id, 77u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, QlinkImSendGate,
    ::testing::Values(GateCase{"SingleWithoutFeature", 0, 1, 1, -18, "sdk not open singchat feature. please open it."},
                      GateCase{"CommandWithoutFeature", 0, 1, 4, 0, ""},
                      GateCase{"GroupWithSingleOnly", 1, 2, 1, -19, "sdk not open groupchat feature. please open it."}),
    [](const ::testing::TestParamInfo<GateCase>& i) { return std::string(i.param.name); });

// ---- envelope

struct EnvelopeCase {
  const char* name;
  int mode;
  int targetType;
  const char* method;
  bool syncSeq;
  bool sdkMode;
};

void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }

class QlinkImSendEnvelope : public QlinkImSend, public ::testing::WithParamInterface<EnvelopeCase> {};

TEST_P(QlinkImSendEnvelope, MethodAndExtraMembers) {
  const EnvelopeCase c = GetParam();
  LoginWith(3, c.mode);
  SyncHandle::instance().setConvAck(2, "7", 33, 0);
  auto content = ms::im::CreateTextContent("hi");
  std::shared_ptr<ms::im::IMMessage> msg;
  if (c.targetType == 2)
    msg = ms::im::BuildGroupMessage(content, 7);
  else if (c.targetType == 3)
    msg = ms::im::BuildRoomMessage(content, 9);
  else
    msg = ms::im::BuildSingleMessage(content, "u2", 0, "");
  msg->target_type = static_cast<ms::im::TargetType>(c.targetType);
  auto rsp = ms::im::SendIMMessage(msg);
  EXPECT_EQ(rsp->code, 0) << rsp->msg;
  Settle();
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, c.method);
  const nub::Json::Value& data = sent[0].envelope["data"];
  EXPECT_EQ(data["target_type"].asInt(), c.targetType);
  EXPECT_EQ(data["msg_body"]["text"].asString(), "hi");
  EXPECT_EQ(data.isMember("sync_seq"), c.syncSeq);
  if (c.syncSeq) {
    EXPECT_EQ(data["sync_seq"].asUInt64(), 33u);
  }
  EXPECT_EQ(data.isMember("sdk_mode"), c.sdkMode);
  if (c.sdkMode) {
    EXPECT_EQ(data["sdk_mode"].asInt(), 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, QlinkImSendEnvelope,
                         ::testing::Values(EnvelopeCase{"Group", 1, 2, "groupChat", true, false},
                                           EnvelopeCase{"Single", 1, 1, "singleChat", false, false},
                                           EnvelopeCase{"Room", 1, 3, "roomChat", false, false},
                                           EnvelopeCase{"UnknownTarget", 1, 9, "", false, false},
                                           EnvelopeCase{"SingleMultiSync", 3, 1, "singleChat", false, true}),
                         [](const ::testing::TestParamInfo<EnvelopeCase>& i) { return std::string(i.param.name); });

// ---- single reply and the marks

struct TseqCase {
  const char* name;
  uint64_t tseq;
  uint64_t ackAfter;
  bool pull;
};

void PrintTo(const TseqCase& c, std::ostream* os) { *os << c.name; }

class QlinkImSendTseq : public QlinkImSend, public ::testing::WithParamInterface<TseqCase> {};

TEST_P(QlinkImSendTseq, AckMovesOrGapIsPulled) {
  const TseqCase c = GetParam();
  LoginWith(1, ms::im::MODE_DEFAULT);
  SyncHandle::instance().setSingleAck(kUid, 10, 0);
  Answer("singleChat", 77, 5, c.tseq);
  auto rsp = ms::im::SendIMMessage(Single());
  ASSERT_EQ(rsp->code, 0) << rsp->msg;
  EXPECT_EQ(rsp->tseq, c.tseq);
  Settle();
  std::vector<ImRequest> pulls;
  for (const auto& r : Since())
    if (r.method == "syncMsg") pulls.push_back(r);
  if (c.pull) {
    ASSERT_EQ(pulls.size(), 1u);
    EXPECT_EQ(pulls[0].kind, qlink::PULL);
    EXPECT_EQ(pulls[0].envelope["data"],
              Json(R"({"multi_sync":false,"tseq":10,"size":20,"ignore_tseq":)" + std::to_string(c.tseq) + "}"));
  } else {
    EXPECT_TRUE(pulls.empty());
  }
  EXPECT_EQ(SyncHandle::instance().getSingleAck(kUid), c.ackAfter);
  EXPECT_EQ(ms::im::MemCache::CheckIsRecentMessage(1, c.tseq), c.tseq != 0);
}

INSTANTIATE_TEST_SUITE_P(Table, QlinkImSendTseq,
                         ::testing::Values(TseqCase{"NextInOrder", 11, 11, false}, TseqCase{"Gap", 13, 10, true},
                                           TseqCase{"NoTseq", 0, 10, false}),
                         [](const ::testing::TestParamInfo<TseqCase>& i) { return std::string(i.param.name); });

TEST_F(QlinkImSend, GroupReplyWithLastSeqPullsInsteadOfMovingAck) {
  LoginWith(3, ms::im::MODE_DEFAULT);
  SyncHandle::instance().setConvAck(2, "7", 33, 0);
  Answer("groupChat", 88, 40, 0, 39);
  auto rsp = ms::im::SendIMMessage(ms::im::BuildGroupMessage(ms::im::CreateTextContent("g"), 7));
  ASSERT_EQ(rsp->code, 0) << rsp->msg;
  Settle();
  std::vector<ImRequest> pulls;
  for (const auto& r : Since())
    if (r.method == "syncMessage") pulls.push_back(r);
  ASSERT_EQ(pulls.size(), 1u);
  EXPECT_EQ(pulls[0].kind, qlink::PULL);
  EXPECT_EQ(pulls[0].envelope["data"], Json(R"({"target_type":2,"target_id":"7","sync_seq":33,"size":20})"));
  EXPECT_EQ(SyncHandle::instance().getConvAck(2, "7"), 33u);
  EXPECT_TRUE(ms::im::MemCache::CheckIsRecentMessage(2, 88));

  // Without "last_seq" the mark takes the message's sequence.
  Answer("groupChat", 89, 34, 0);
  ASSERT_EQ(ms::im::SendIMMessage(ms::im::BuildGroupMessage(ms::im::CreateTextContent("g"), 7))->code, 0);
  EXPECT_EQ(SyncHandle::instance().getConvAck(2, "7"), 34u);
}

// ---- the saved copy and the caller's message

TEST_F(QlinkImSend, StoredCopyCarriesServerIdsAndCallersMessageStaysUntouched) {
  LoginWith(1, ms::im::MODE_LOCAL);
  Answer("singleChat", 501, 42, 0);
  auto msg = Single();
  msg->need_receipt = 1;
  auto rsp = ms::im::SendIMMessage(msg);
  ASSERT_EQ(rsp->code, 0) << rsp->msg;
  EXPECT_EQ(rsp->msg_id, 501u);
  EXPECT_EQ(rsp->seq_id, 42u);
  EXPECT_EQ(rsp->status, "ok");
  EXPECT_EQ(msg->msg_id, 0u);
  EXPECT_EQ(msg->from_id, "");
  EXPECT_EQ(msg->unread_count, 0);
  ms::im::IMMessage stored;
  ms::BaseResponse r;
  SyncHandle::instance().queryLocalSingleMessage(501, stored, r);
  EXPECT_EQ(stored.msg_id, 501u);
  EXPECT_EQ(stored.seq_id, 42u);
  EXPECT_EQ(stored.time, 1700000100u);
  EXPECT_EQ(stored.from_id, "u1");
  EXPECT_EQ(stored.target_appid, "im-app");
  EXPECT_EQ(stored.unread_count, 1);
  EXPECT_EQ(SyncHandle::instance().getSingleAck(kUid), 0u);
}

TEST_F(QlinkImSend, ImageWithoutMediaIdGoesWithNullBody) {
  LoginWith(1, ms::im::MODE_DEFAULT);
  Answer("singleChat", 77, 5, 0);
  auto image = std::make_shared<ms::im::ImageContent>();
  image->width = 10;
  auto rsp = ms::im::SendIMMessage(ms::im::BuildSingleMessage(image, "u2", 0, ""));
  EXPECT_EQ(rsp->code, 0) << rsp->msg;
  Settle();
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  const nub::Json::Value& data = sent[0].envelope["data"];
  EXPECT_EQ(data["msg_type"].asInt(), 2);
  EXPECT_TRUE(data.isMember("msg_body"));
  EXPECT_TRUE(data["msg_body"].isNull());
}

TEST_F(QlinkImSend, OversizedTextIsRefusedYetTheConversationExists) {
  LoginWith(1, ms::im::MODE_LOCAL);
  auto rsp = ms::im::SendIMMessage(
      ms::im::BuildSingleMessage(ms::im::CreateTextContent(std::string(6000, 'x')), "u2", 0, ""));
  EXPECT_EQ(rsp->code, -5);
  EXPECT_EQ(rsp->msg, "rpc sync call failed");
  EXPECT_EQ(rsp->mid.size(), 24u);
  Settle();
  EXPECT_TRUE(Sent().empty());
  ms::im::ConvResponse conv;
  SyncHandle::instance().getLocalConv(1, "u2", conv);
  EXPECT_EQ(conv.code, 0) << conv.msg;
  EXPECT_EQ(conv.conv.target_id, "u2");
}

// ---- contents and builders

TEST(QlinkImBuild, ContentsAndMessages) {
  auto text = ms::im::CreateTextContent("t");
  ASSERT_TRUE(std::dynamic_pointer_cast<ms::im::TextContent>(text));
  EXPECT_EQ(text->type, 1);
  EXPECT_EQ(std::dynamic_pointer_cast<ms::im::TextContent>(text)->text, "t");
  auto custom = ms::im::CreateCustomContent("{\"a\":1}");
  ASSERT_TRUE(std::dynamic_pointer_cast<ms::im::CustomContent>(custom));
  EXPECT_EQ(custom->type, 7);

  auto single = ms::im::BuildSingleMessage(custom, "u2", 3, "app2");
  EXPECT_EQ(single->target_type, ms::im::TargetType::SINGLE);
  EXPECT_EQ(single->msg_type, 7);
  EXPECT_EQ(single->msg_body, custom);
  EXPECT_EQ(single->target_id, "u2");
  EXPECT_EQ(single->target_platform, 3);
  EXPECT_EQ(single->target_appid, "app2");
  EXPECT_EQ(single->msg_id, 0u);
  EXPECT_EQ(ms::im::BuildSingleMessage(text, "", 0, "")->target_appid, "");

  auto group = ms::im::BuildGroupMessage(text, 18446744073709551615ULL);
  EXPECT_EQ(group->target_type, ms::im::TargetType::GROUP);
  EXPECT_EQ(group->target_id, "18446744073709551615");
  auto room = ms::im::BuildRoomMessage(text, 0);
  EXPECT_EQ(room->target_type, ms::im::TargetType::ROOM);
  EXPECT_EQ(room->target_id, "0");
  EXPECT_EQ(room->msg_type, 1);
}

}  // namespace
