// Receiving commands against the test IM server: pushes on "im/cmd", the
// single and room command pulls with their acknowledgements and receipts.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "im/src/im.h"
#include "qlink_im/im_api.h"
#include "im/src/im_handler.h"
#include "im/src/im_mem_cache.h"
#include "logged_in_fixture.h"
#include "im_hooks.h"

namespace cmd_receive_cases {

using impeer::ImRequest;
using impeer::WirePullRoomCmdReq;
using impeer::WirePullSingleReq;

struct GotSingle {
  ms::im::SingleCmdData cmd;
  ms::Context ctx;
};
struct GotRoom {
  ms::im::RoomCmdData cmd;
  ms::Context ctx;
};

imtest::Recorder<GotSingle>& Singles() {
  static imtest::Recorder<GotSingle> r;
  return r;
}
imtest::Recorder<GotRoom>& Rooms() {
  static imtest::Recorder<GotRoom> r;
  return r;
}
void OnSingle(const ms::im::SingleCmdData& cmd, const ms::Context& ctx) { Singles().Add({cmd, ctx}); }
void OnRoom(const ms::im::RoomCmdData& cmd, const ms::Context& ctx) { Rooms().Add({cmd, ctx}); }
void Throwing(const ms::im::SingleCmdData&, const ms::Context&) { throw std::runtime_error("app broke"); }

const std::string kSingleKey = "k@cmdSingleUnreadNotify";
const std::string kRoomKey = "k@cmdRoomUnreadNotify";

std::string U32(uint32_t v) {
  impeer::Writer w;
  w.u32(v);
  return w.bytes();
}

std::string RoomNotify(uint64_t room, uint32_t count) {
  impeer::Writer w;
  w.u64(room);
  w.u32(count);
  return w.bytes();
}

impeer::WireSingleCmdData SingleCmd(uint64_t seq, const std::string& data) {
  impeer::WireSingleCmdData c;
  c.appid = "im-app";
  c.uid = "u9";
  c.platform = 3;
  c.data = data;
  c.ext = "x";
  c.seq = seq;
  return c;
}

impeer::WireRoomCmdData RoomCmd(uint64_t room, uint64_t seq) {
  impeer::WireRoomCmdData c;
  c.appid = "im-app";
  c.uid = "u9";
  c.platform = 3;
  c.data = "r" + std::to_string(seq);
  c.roomid = room;
  c.seq = seq;
  c.ext_num = 7;
  return c;
}

bool EmptyContext(const ms::Context& c) { return c.kind == 0 && c.mid.empty() && c.topic.empty() && c.uid.empty(); }

class CommandReceiving : public imtest::LoggedInFixture {
 protected:
  void SetUp() override {
    LoggedInFixture::SetUp();
    if (HasFatalFailure()) return;
    ms::im::SetRecvIMSingleCommandCallback(&OnSingle);
    ms::im::SetRecvIMRoomCommandCallback(&OnRoom);
  }

  static WirePullSingleReq SingleBody(const ImRequest& r) { return impeer::Read<WirePullSingleReq>(r.pack.data); }
  static WirePullRoomCmdReq RoomBody(const ImRequest& r) { return impeer::Read<WirePullRoomCmdReq>(r.pack.data); }

  void Withhold(const std::string& method) {
    impeer::CmdReply never;
    never.answer = false;
    server_.SetCmdReply(method, never);
  }
};

TEST_F(CommandReceiving, SingleNotifyZeroAcknowledgesAtOnce) {
  ASSERT_TRUE(server_.PushCmd("singleNotify", U32(0)));
  ASSERT_TRUE(WaitSent("pullSingleReq", 1));
  const auto sent = Sent("pullSingleReq");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].kind, qlink::PUSH);
  EXPECT_EQ(sent[0].topic, "im/cmd");
  EXPECT_EQ(sent[0].pack.flag, std::optional<uint16_t>(0));
  EXPECT_EQ(sent[0].pack.data.size(), 12u);
  EXPECT_EQ(SingleBody(sent[0]).seq, 0u);
  EXPECT_EQ(SingleBody(sent[0]).size, 0u);
  EXPECT_EQ(ms::im::MemCache::ResetSyncStatus(kSingleKey), "");  // no key marked
}

TEST_F(CommandReceiving, OnePullInFlightPerStream) {
  Withhold("pullSingleReq");
  ASSERT_TRUE(server_.PushCmd("singleNotify", U32(5), std::nullopt, "n1"));
  ASSERT_TRUE(server_.PushCmd("singleNotify", U32(5), std::nullopt, "n2"));
  ASSERT_TRUE(imtest::WaitLine(nub::LOG_WARN, "mem set key: cmdSingleUnreadNotify fail!"));
  ASSERT_TRUE(WaitSent("pullSingleReq", 1));  // the refused one is never sent
  auto sent = Sent("pullSingleReq");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].kind, qlink::PULL);
  EXPECT_EQ(SingleBody(sent[0]).size, 5u);

  // Every room shares one key: room 7 waits while room 9's pull is out.
  Withhold("pullRoomReq");
  ASSERT_TRUE(server_.PushCmd("roomNotify", RoomNotify(9, 4)));
  ASSERT_TRUE(WaitSent("pullRoomReq", 1));
  ASSERT_TRUE(server_.PushCmd("roomNotify", RoomNotify(7, 4)));
  ASSERT_TRUE(imtest::WaitLine(nub::LOG_WARN, "the sync_key is synchronizing. key:" + kRoomKey));
  sent = Sent("pullRoomReq");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(RoomBody(sent[0]).roomid, 9u);
  EXPECT_EQ(RoomBody(sent[0]).size, 4u);
}

TEST_F(CommandReceiving, PushedCommandsReceiptsAndCallbacks) {
  struct Case {
    std::string name;
    std::optional<uint16_t> flag;
    bool receipt;
  } const cases[] = {
      {"flag 1", uint16_t(1), true},
      {"flag 0", uint16_t(0), false},
      {"no flag", std::nullopt, false},
      {"flag 3", uint16_t(3), true},
  };
  size_t receipts = 0;
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string mid = "push-" + std::to_string(i);
    ASSERT_TRUE(server_.PushCmd("singleCmdData", impeer::Write(SingleCmd(100 + i, c.name)), c.flag, mid));
    ASSERT_TRUE(Singles().WaitCount(i + 1));
    const auto got = Singles().Get()[i];
    EXPECT_EQ(got.cmd.data, c.name);
    EXPECT_EQ(got.cmd.seq, 100 + i);
    EXPECT_EQ(got.ctx.mid, mid);  // the push's own context
    EXPECT_EQ(got.ctx.kind, 1);
    EXPECT_EQ(got.ctx.topic, "im/cmd");
    if (c.receipt) {
      ++receipts;
      ASSERT_TRUE(WaitSent("recvCmdAck", receipts));
    }
  }
  // Room commands the same way.
  ASSERT_TRUE(server_.PushCmd("roomCmdData", impeer::Write(RoomCmd(5, 2)), uint16_t(1), "room-push"));
  ASSERT_TRUE(Rooms().WaitCount(1));
  EXPECT_EQ(Rooms().Get()[0].cmd.roomid, 5u);
  EXPECT_EQ(Rooms().Get()[0].ctx.mid, "room-push");

  // Without a callback: the receipt still goes, and no warning is written.
  ms::im::SetRecvIMSingleCommandCallback(nullptr);
  ASSERT_TRUE(server_.PushCmd("singleCmdData", impeer::Write(SingleCmd(200, "nobody")), uint16_t(1)));
  // Pushes are handled in order and one connection keeps the order of what
  // they send: once this acknowledgement arrived, every receipt before it has.
  ASSERT_TRUE(server_.PushCmd("singleNotify", U32(0)));
  ASSERT_TRUE(WaitSent("pullSingleReq", 1));
  const auto acks = Sent("recvCmdAck");
  ASSERT_EQ(acks.size(), 4u);  // flag 1, flag 3, the room command, no callback
  for (const auto& a : acks) {
    EXPECT_EQ(a.kind, qlink::PUSH);
    EXPECT_EQ(a.topic, "im/cmd");
    EXPECT_EQ(a.pack.data, "");
    EXPECT_EQ(a.pack.flag, std::optional<uint16_t>(0));
  }
  EXPECT_FALSE(imtest::ImLogCapture::Has(nub::LOG_WARN, "not found im single cmd callback."));
  EXPECT_EQ(Singles().Get().size(), 4u);
}

TEST_F(CommandReceiving, BadPushesAreLoggedAndTheNextIsHandled) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string line;
  } const cases[] = {
      {"reply method", impeer::Write(impeer::WireCommandPack{"pullSingleRsp", "", "", uint16_t(0)}),
       "RecvCommand no method:pullSingleRsp"},
      {"no packet", std::string("\x20\x00pull", 6), "Context.traceId:bad-1 exception:"},
      {"short body", impeer::Write(impeer::WireCommandPack{"roomNotify", std::string(9, '\1'), "", uint16_t(0)}),
       "handle cmd method:roomNotifytraceId:bad-2exception:"},
  };
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_TRUE(server_.Push("im/cmd", cases[i].bytes, "bad-" + std::to_string(i)));
    ASSERT_TRUE(imtest::WaitLine(nub::LOG_ERROR, cases[i].line));
  }
  // The application's callback throws: logged, and the next push goes on.
  ms::im::SetRecvIMSingleCommandCallback(&Throwing);
  ASSERT_TRUE(server_.PushCmd("singleCmdData", impeer::Write(SingleCmd(1, "boom")), uint16_t(0), "boom"));
  ASSERT_TRUE(imtest::WaitLine(nub::LOG_ERROR, "handle cmd method:singleCmdDatatraceId:boomexception:app broke"));
  ms::im::SetRecvIMSingleCommandCallback(&OnSingle);
  ASSERT_TRUE(server_.PushCmd("singleCmdData", impeer::Write(SingleCmd(2, "after")), uint16_t(0)));
  ASSERT_TRUE(Singles().WaitCount(1));
  EXPECT_EQ(Singles().Get()[0].cmd.data, "after");
  EXPECT_TRUE(Sent("pullSingleReq").empty());
  EXPECT_TRUE(Sent("pullRoomReq").empty());
  EXPECT_TRUE(Sent("recvCmdAck").empty());
}

TEST_F(CommandReceiving, PulledSingleCommandsAcknowledgedThenDelivered) {
  for (uint64_t seq : {11, 12, 13}) server_.AddSingleCmd(SingleCmd(seq, "s" + std::to_string(seq)));
  ASSERT_TRUE(server_.PushCmd("singleNotify", U32(3)));
  ASSERT_TRUE(Singles().WaitCount(3));
  ASSERT_TRUE(WaitSent("pullSingleReq", 2));
  EXPECT_EQ(ms::im::Im::instance().getSingleCmdMaxSeq(), 13u);
  const auto sent = Sent("pullSingleReq");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].kind, qlink::PULL);
  EXPECT_EQ(SingleBody(sent[0]).seq, 0u);
  EXPECT_EQ(SingleBody(sent[0]).size, 3u);
  EXPECT_EQ(sent[1].kind, qlink::PUSH);  // the acknowledgement
  EXPECT_EQ(SingleBody(sent[1]).seq, 13u);
  EXPECT_EQ(SingleBody(sent[1]).size, 0u);
  const auto got = Singles().Get();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got[i].cmd.seq, 11 + i);
    EXPECT_EQ(got[i].cmd.data, "s" + std::to_string(11 + i));
    EXPECT_EQ(got[i].cmd.ext, "x");
    EXPECT_TRUE(EmptyContext(got[i].ctx));
  }
}

TEST_F(CommandReceiving, PulledSingleCommandsWithMoreWaitingPullAgain) {
  for (uint64_t seq : {11, 12, 13}) server_.AddSingleCmd(SingleCmd(seq, "s"));
  server_.SetSingleCmdUnread(20);
  ASSERT_TRUE(server_.PushCmd("singleNotify", U32(3)));
  // pull {0, 3} -> three, 20 waiting -> pull {13, 20} -> none -> ack {13, 0}
  ASSERT_TRUE(WaitSent("pullSingleReq", 3));
  const auto sent = Sent("pullSingleReq");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].kind, qlink::PULL);
  EXPECT_EQ(SingleBody(sent[1]).seq, 13u);
  EXPECT_EQ(SingleBody(sent[1]).size, 20u);
  EXPECT_EQ(sent[2].kind, qlink::PUSH);
  EXPECT_EQ(SingleBody(sent[2]).seq, 13u);
  EXPECT_EQ(SingleBody(sent[2]).size, 0u);
  ASSERT_TRUE(Singles().WaitCount(3));
  EXPECT_EQ(Singles().Get().size(), 3u);
}

TEST_F(CommandReceiving, PulledRoomCommandsRecordEachRoomAndContinueWithThePulledOne) {
  // Room 5's reply names rooms 5, 6 and 7.
  server_.AddRoomCmd(5, RoomCmd(5, 3));
  server_.AddRoomCmd(5, RoomCmd(6, 4));
  server_.AddRoomCmd(5, RoomCmd(7, 9));
  ASSERT_TRUE(server_.PushCmd("roomNotify", RoomNotify(5, 3)));
  ASSERT_TRUE(Rooms().WaitCount(3));
  ASSERT_TRUE(WaitSent("pullRoomReq", 2));
  auto& im = ms::im::Im::instance();
  EXPECT_EQ(im.getRoomCmdMaxSeq(5), 3u);
  EXPECT_EQ(im.getRoomCmdMaxSeq(6), 4u);
  EXPECT_EQ(im.getRoomCmdMaxSeq(7), 9u);
  auto sent = Sent("pullRoomReq");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].kind, qlink::PULL);
  EXPECT_EQ(RoomBody(sent[0]).roomid, 5u);
  EXPECT_EQ(RoomBody(sent[0]).seq, 0u);
  EXPECT_EQ(sent[1].kind, qlink::PUSH);
  EXPECT_EQ(RoomBody(sent[1]).roomid, 5u);
  EXPECT_EQ(RoomBody(sent[1]).seq, 3u);
  EXPECT_EQ(RoomBody(sent[1]).size, 0u);
  const auto got = Rooms().Get();
  EXPECT_EQ(got[0].cmd.roomid, 5u);
  EXPECT_EQ(got[1].cmd.roomid, 6u);
  EXPECT_EQ(got[2].cmd.roomid, 7u);
  for (const auto& g : got) EXPECT_TRUE(EmptyContext(g.ctx));

  // An empty reply to a pull of room 7 acknowledges room 7, not room 0.
  ASSERT_TRUE(server_.PushCmd("roomNotify", RoomNotify(7, 4)));
  ASSERT_TRUE(WaitSent("pullRoomReq", 4));
  sent = Sent("pullRoomReq");
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[2].kind, qlink::PULL);
  EXPECT_EQ(RoomBody(sent[2]).roomid, 7u);
  EXPECT_EQ(RoomBody(sent[2]).seq, 9u);
  EXPECT_EQ(sent[3].kind, qlink::PUSH);
  EXPECT_EQ(RoomBody(sent[3]).roomid, 7u);
  EXPECT_EQ(RoomBody(sent[3]).seq, 9u);
  EXPECT_EQ(RoomBody(sent[3]).size, 0u);
  EXPECT_EQ(Rooms().Get().size(), 3u);
}

TEST_F(CommandReceiving, PullThatTimesOutFreesItsKeyAndDeliversNothing) {
  ms::im::setRequestTimeoutMs(300);
  server_.AddSingleCmd(SingleCmd(4, "late"));
  Withhold("pullSingleReq");
  ASSERT_TRUE(server_.PushCmd("singleNotify", U32(1)));
  ASSERT_TRUE(WaitSent("pullSingleReq", 1));
  const std::string mid = Sent("pullSingleReq")[0].mid;
  ASSERT_TRUE(imtest::WaitLine(nub::LOG_ERROR, "mid:" + mid + " exception:"));
  EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_WARN, "async status:"));
  EXPECT_EQ(ms::im::MemCache::ResetSyncStatus(kSingleKey), "");  // freed
  EXPECT_EQ(ms::im::Im::instance().getSingleCmdMaxSeq(), 0u);
  EXPECT_TRUE(Singles().Get().empty());
  EXPECT_EQ(Sent("pullSingleReq").size(), 1u);
}

}  // namespace cmd_receive_cases
