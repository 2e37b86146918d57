// Message and notification rows of the keyed store: inserts, pages of
// history, read marks, receipts, sender checks, deletes, and texts that
// carry quotes. Each case runs in its own process.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../keying.h"
#include "../unit/im_log_capture.h"
#include "base/app/src/api.h"
#include "im/src/im_local_db.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"

using ms::im::IMMessage;
using ms::im::IMNotify;
using ms::im::LocalStore;
using ms::im::LocalStoreFunc;
using ms::im::PullHisMessageResponse;
using ms::im::PullLocalNotifyResponse;

namespace {

IMMessage Msg(uint64_t id, uint64_t seq, const std::string& from, const std::string& to, int type = 1,
              uint32_t time = 100, const std::string& text = "hi") {
  IMMessage m;
  m.msg_id = id;
  m.seq_id = seq;
  m.from_id = from;
  m.target_id = to;
  m.target_appid = "abc";
  m.target_type = ms::im::TargetType::SINGLE;
  m.msg_type = type;
  m.time = time;
  m.unread_count = 1;
  if (type == 1) {
    auto t = std::make_shared<ms::im::TextContent>();
    t->text = text;
    m.msg_body = t;
  } else {
    auto c = std::make_shared<ms::im::CustomContent>();
    c->data = text;
    m.msg_body = c;
  }
  return m;
}

IMMessage Group(uint64_t id, uint64_t seq, const std::string& gid, uint32_t time = 100) {
  IMMessage m = Msg(id, seq, "u2", gid, 1, time);
  m.target_type = ms::im::TargetType::GROUP;
  return m;
}

std::string Text(const IMMessage& m) {
  auto* t = dynamic_cast<ms::im::TextContent*>(m.msg_body.get());
  return t ? t->text : "<no text>";
}

std::vector<uint64_t> Seqs(const PullHisMessageResponse& r) {
  std::vector<uint64_t> out;
  for (const auto& m : r.msgs) out.push_back(m.seq_id);
  return out;
}

class MessageRows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    ms::BaseResponse r = LocalStore::instance().init("abc", "u1", dir_.path() + "/");
    ASSERT_EQ(0, r.code) << r.msg;
    path_ = dir_.path() + "/u1_460_imsdk.db";
  }

  void Insert(const IMMessage& m) {
    ms::BaseResponse r;
    const int code = m.target_type == ms::im::TargetType::GROUP ? LocalStoreFunc::insertToC2GTable(m, r)
                                                                 : LocalStoreFunc::insertToC2CTable(m, r);
    ASSERT_EQ(0, code) << r.msg;
  }

  // The stored message ids of a table, ascending.
  std::vector<uint64_t> Ids(const std::string& table) {
    ms::im::DbRows rows;
    ms::BaseResponse r;
    EXPECT_EQ(0, LocalStore::instance().queryFromDB(table, "SELECT c_msg_id FROM " + table + " ORDER BY c_msg_id;",
                                                    rows, r));
    std::vector<uint64_t> out;
    for (auto& row : rows) out.push_back(std::stoull(row["c_msg_id"]));
    return out;
  }

  IMMessage Query(uint64_t id) {
    IMMessage m;
    ms::BaseResponse r;
    EXPECT_EQ(0, LocalStoreFunc::querySingleMessage(id, m, r));
    return m;
  }

  testsupport::TempDir dir_{"imrows"};
  std::string path_;
};

TEST_F(MessageRows, InsertRefusesASecondIdAndReadsGroupIdsAsNumbers) {
  Insert(Msg(1, 1, "u2", "u1", 1, 100, "kept"));
  ms::BaseResponse r;
  EXPECT_EQ(-1019, LocalStoreFunc::insertToC2CTable(Msg(1, 9, "u3", "u1", 1, 100, "other"), r));
  EXPECT_EQ(-1019, r.code);
  IMMessage kept = Query(1);
  EXPECT_EQ("kept", Text(kept));
  EXPECT_EQ(1u, kept.seq_id);
  EXPECT_EQ("u2", kept.from_id);

  Insert(Group(2, 1, "12ab"));
  Insert(Group(3, 1, "abc"));
  PullHisMessageResponse g12, g0;
  EXPECT_EQ(0, LocalStoreFunc::getGroupMessage(12, 0, 10, 0, g12));
  ASSERT_EQ(1u, g12.msgs.size());
  EXPECT_EQ(2u, g12.msgs[0].msg_id);
  EXPECT_EQ("12", g12.msgs[0].target_id);
  EXPECT_EQ(0, LocalStoreFunc::getGroupMessage(0, 0, 10, 0, g0));
  ASSERT_EQ(1u, g0.msgs.size());
  EXPECT_EQ(3u, g0.msgs[0].msg_id);
  EXPECT_EQ("0", g0.msgs[0].target_id);
}

TEST_F(MessageRows, HistoryPagesOfOneConversation) {
  // u1 <-> u2 at seqs 1..5 (seq 4 of type 7), one of u1 <-> u3.
  for (uint64_t s = 1; s <= 5; ++s)
    Insert(Msg(100 + s, s, s % 2 ? "u2" : "u1", s % 2 ? "u1" : "u2", s == 4 ? 7 : 1));
  Insert(Msg(200, 6, "u3", "u1"));
  struct Case {
    uint64_t bound;
    int count, type;
    std::vector<uint64_t> seqs;
  };
  const Case cases[] = {
      {0, 3, 0, {5, 4, 3}},    {4, 10, 0, {3, 2, 1}}, {0, 10, 7, {4}},
      {0, 10, 1, {5, 3, 2, 1}}, {0, 0, 0, {}},         {0, -1, 0, {5, 4, 3, 2, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bound) + " " + std::to_string(c.count) + " " + std::to_string(c.type));
    PullHisMessageResponse r;
    EXPECT_EQ(0, LocalStoreFunc::getSingleMessage("abc", "u1", "u2", c.bound, c.count, c.type, r));
    EXPECT_EQ(c.seqs, Seqs(r));
  }
  // The group table pages the same way.
  for (uint64_t s = 1; s <= 3; ++s) Insert(Group(300 + s, s, "7"));
  PullHisMessageResponse g;
  EXPECT_EQ(0, LocalStoreFunc::getGroupMessage(7, 3, 5, 0, g));
  EXPECT_EQ((std::vector<uint64_t>{2, 1}), Seqs(g));
  EXPECT_EQ(5, LocalStoreFunc::getSingleMessageNum("abc", "u1", "u2"));
}

TEST_F(MessageRows, ReadMarksReceiptsAndSender) {
  for (uint64_t id = 1; id <= 4; ++id) {
    IMMessage m = Msg(id, id, "u2", "u1");
    m.unread_mtime = 77;
    Insert(m);
  }
  Insert(Msg(9, 9, "u1", "u2"));
  EXPECT_EQ(4, LocalStoreFunc::getSingleUnreadCount("abc", "u2"));
  EXPECT_EQ(4, LocalStoreFunc::getAllSingleUnreadCount("u1"));

  EXPECT_EQ(0, LocalStoreFunc::setSingleReadedMsg({1, 2}, 0));
  EXPECT_EQ(0, Query(1).unread_count);
  EXPECT_EQ(77u, Query(1).unread_mtime);  // time 0 keeps it
  EXPECT_EQ(0, LocalStoreFunc::setSingleReadedMsg({3}, 99));
  EXPECT_EQ(99u, Query(3).unread_mtime);
  EXPECT_EQ(0, LocalStoreFunc::setSingleReadedMsg({}, 55));
  EXPECT_EQ(1, Query(4).unread_count);
  EXPECT_EQ(77u, Query(4).unread_mtime);

  EXPECT_EQ(-1, LocalStoreFunc::getSingleReceipt(1234));
  EXPECT_EQ(0, LocalStoreFunc::getSingleReceipt(1));
  EXPECT_EQ(1, LocalStoreFunc::getSingleReceipt(4));
  EXPECT_EQ(1, LocalStoreFunc::getSingleUnreadCount("abc", "u2"));

  ms::BaseResponse r;
  EXPECT_EQ(0, LocalStoreFunc::markSingleAllMessagesAsRead("abc", "u2", r));
  EXPECT_EQ(0, LocalStoreFunc::getSingleReceipt(4));
  EXPECT_EQ(1, LocalStoreFunc::getSingleReceipt(9));  // sent by u1

  EXPECT_TRUE(LocalStoreFunc::checkIsSelfSingleMessage(9, "u1"));
  EXPECT_FALSE(LocalStoreFunc::checkIsSelfSingleMessage(9, "U1"));
  EXPECT_FALSE(LocalStoreFunc::checkIsSelfSingleMessage(1234, "u1"));
  EXPECT_TRUE(LocalStoreFunc::checkRepeatedSingleMsg(9));
  EXPECT_FALSE(LocalStoreFunc::checkRepeatedSingleMsg(1234));
}

TEST_F(MessageRows, QueryOfUnknownIdLeavesTheMessageAndUpdateChangesOnlyTheBody) {
  IMMessage mine = Msg(5, 5, "zz", "yy", 1, 1, "untouched");
  ms::BaseResponse r;
  EXPECT_EQ(0, LocalStoreFunc::querySingleMessage(404, mine, r));
  EXPECT_EQ(0, r.code);
  EXPECT_EQ("zz", mine.from_id);
  EXPECT_EQ("untouched", Text(mine));

  Insert(Msg(6, 6, "u2", "u1", 1, 100, "before"));
  IMMessage edit = Msg(6, 99, "other", "other", 1, 1, "after");
  EXPECT_EQ(0, LocalStoreFunc::updateSingleMessage(6, edit, r));
  IMMessage stored = Query(6);
  EXPECT_EQ("after", Text(stored));
  EXPECT_EQ(6u, stored.seq_id);
  EXPECT_EQ("u2", stored.from_id);
}

TEST_F(MessageRows, EachDeleteRemovesOnlyItsOwnRows) {
  struct Case {
    std::string name;
    int (*del)(ms::BaseResponse&);
    std::vector<uint64_t> single, group;
  };
  const Case cases[] = {
      {"single by id", [](ms::BaseResponse& r) { return LocalStoreFunc::delSingleMessage(1, r); }, {2, 3, 4}, {11, 12}},
      {"single by time", [](ms::BaseResponse& r) { return LocalStoreFunc::delSingleMessageByTime(200, r); },
       {3, 4}, {11, 12}},
      {"single by uid", [](ms::BaseResponse& r) { return LocalStoreFunc::delSingleMessageByUid("x", "u1", "u2", r); },
       {4}, {11, 12}},
      {"all single", [](ms::BaseResponse& r) { return LocalStoreFunc::delAllSingleMessage(r); }, {}, {11, 12}},
      {"group by id", [](ms::BaseResponse& r) { return LocalStoreFunc::delGroupMessage(11, r); }, {1, 2, 3, 4}, {12}},
      {"group by time", [](ms::BaseResponse& r) { return LocalStoreFunc::delGroupMessageByTime(200, r); },
       {1, 2, 3, 4}, {12}},
      {"all group", [](ms::BaseResponse& r) { return LocalStoreFunc::delAllGroupMessage(r); }, {1, 2, 3, 4}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ms::BaseResponse r;
    LocalStoreFunc::delAllSingleMessage(r);
    LocalStoreFunc::delAllGroupMessage(r);
    Insert(Msg(1, 1, "u1", "u2", 1, 100));
    Insert(Msg(2, 2, "u2", "u1", 1, 150));
    Insert(Msg(3, 3, "u2", "u1", 1, 300));
    Insert(Msg(4, 4, "u3", "u1", 1, 400));
    Insert(Group(11, 1, "5", 100));
    Insert(Group(12, 2, "5", 300));
    ms::BaseResponse d;
    EXPECT_EQ(0, c.del(d)) << d.msg;
    EXPECT_EQ(c.single, Ids("t_c2c_msg"));
    EXPECT_EQ(c.group, Ids("t_c2g_msg"));
  }
}

TEST_F(MessageRows, NotificationRowsBySequence) {
  for (uint64_t t : {0, 3, 5, 8}) {
    IMNotify n;
    n.tseq = t;
    n.notify_id = static_cast<int32_t>(t) + 10;
    n.notify_data = "{\"tseq\":" + std::to_string(t) + "}";
    ms::BaseResponse r;
    ASSERT_EQ(0, LocalStoreFunc::insertNotifyMessage(n, r)) << r.msg;
  }
  auto tseqs = [](uint64_t above) {
    PullLocalNotifyResponse r;
    EXPECT_EQ(0, LocalStoreFunc::getNotifyMessageByTseq(above, r));
    std::vector<uint64_t> out;
    for (const auto& n : r.notifys) out.push_back(n.tseq);
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ((std::vector<uint64_t>{3, 5, 8}), tseqs(0));
  EXPECT_EQ((std::vector<uint64_t>{8}), tseqs(5));
  ms::BaseResponse r;
  EXPECT_EQ(0, LocalStoreFunc::delNotifyMessageByTseq(5, r));
  EXPECT_EQ((std::vector<uint64_t>{5, 8}), tseqs(0));
  EXPECT_TRUE(LocalStoreFunc::checkRepeatedNotifyMsg(5));
  EXPECT_FALSE(LocalStoreFunc::checkRepeatedNotifyMsg(3));

  IMNotify again;
  again.tseq = 5;
  again.notify_data = "{}";
  EXPECT_EQ(-1019, LocalStoreFunc::insertNotifyMessage(again, r));
  PullLocalNotifyResponse read;
  LocalStoreFunc::getNotifyMessageByTseq(4, read);
  ASSERT_EQ(2u, read.notifys.size());
  for (const auto& n : read.notifys) {
    if (n.tseq == 5) {
      EXPECT_EQ(15, n.notify_id);
    }
  }
}

TEST_F(MessageRows, QuotesAreStoredAsData) {
  const std::string evil = "x'); DROP TABLE t_c2c_msg;--";
  IMMessage m = Msg(1, 1, "u1", evil, 1, 100, "it's");
  m.from_name = "O'Brien";
  m.target_appid = "a'b";
  Insert(m);
  IMMessage g = Group(2, 1, "3");
  g.from_name = "O'Brien";
  Insert(g);
  IMNotify n;
  n.tseq = 1;
  n.notify_data = "{\"text\":\"it's\"}";
  ms::BaseResponse r;
  ASSERT_EQ(0, LocalStoreFunc::insertNotifyMessage(n, r)) << r.msg;

  PullHisMessageResponse page;
  EXPECT_EQ(0, LocalStoreFunc::getSingleMessage("abc", "u1", evil, 0, 10, 0, page));
  ASSERT_EQ(1u, page.msgs.size());
  EXPECT_EQ(evil, page.msgs[0].target_id);
  EXPECT_EQ("O'Brien", page.msgs[0].from_name);
  EXPECT_EQ("a'b", page.msgs[0].target_appid);
  EXPECT_EQ("it's", Text(page.msgs[0]));
  PullHisMessageResponse group;
  EXPECT_EQ(0, LocalStoreFunc::getGroupMessage(3, 0, 10, 0, group));
  ASSERT_EQ(1u, group.msgs.size());
  EXPECT_EQ("O'Brien", group.msgs[0].from_name);
  PullLocalNotifyResponse notes;
  EXPECT_EQ(0, LocalStoreFunc::getNotifyMessageByTseq(0, notes));
  ASSERT_EQ(1u, notes.notifys.size());
  EXPECT_EQ(n.notify_data, notes.notifys[0].notify_data);
  EXPECT_EQ(1, LocalStoreFunc::getSingleMessageNum("abc", "u1", evil));
  EXPECT_EQ(0, LocalStoreFunc::delSingleMessageByUid("abc", "u1", evil, r));
  EXPECT_TRUE(Ids("t_c2c_msg").empty());

  // All five tables are still there, seen from outside.
  auto child = testsupport::ChildProcess::Spawn(
      {"sqlcipher", path_}, "PRAGMA key = '" + LocalStore::instance().testGetPasswd("u1") + "';\n" +
                                imtest::KdfPragma() + "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;\n");
  const auto& out = child->Wait();
  ASSERT_TRUE(out.Ok()) << out.err;
  EXPECT_NE(out.out.find("t_c2c_msg\nt_c2g_msg\nt_im_meta\nt_local_conv\nt_notify_msg\n"), std::string::npos)
      << out.out;
}

}  // namespace
