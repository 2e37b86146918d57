// The single-chat acknowledgement against the test IM server and a store
// that fails: nothing is acknowledged, stored or sent, before the entries
// are saved and delivered, and an acknowledgement that cannot be read
// moves nothing. A later pull from the stored position brings back what
// was not saved.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "im/src/im_local_db.h"
#include "im_sync_fixture.h"
#include "im_hooks.h"

namespace {

using imtest::Delivered;
using imtest::Json;
using imtest::SingleMsg;
using impeer::ImRequest;
using ms::im::LocalStore;
using ms::im::SyncHandle;

class QlinkImAckAfterSave : public imtest::ImSyncFixture {
 protected:
  void TearDown() override {
    LocalStore::instance().setFault(nullptr);
    imtest::ImSyncFixture::TearDown();
  }

  // Statements on table whose text holds part fail with -1010 while armed;
  // a limit counts down the failures, -1 never ends.
  void FailStatements(const std::string& table, const std::string& part, int limit) {
    failures_ = limit;
    LocalStore::instance().setFault([this, table, part](const std::string& t, const std::string& sql) {
      if (t != table || sql.find(part) == std::string::npos || failures_.load() == 0) return 0;
      if (failures_.load() > 0) --failures_;
      ++failed_;
      return -1010;
    });
  }
  void Heal() { LocalStore::instance().setFault(nullptr); }

  // The stored single acknowledgement, "" without a row.
  std::string StoredAck() {
    ms::im::DbRows rows;
    ms::BaseResponse r;
    LocalStore::instance().queryFromDB(
        ms::im::g_metaTableName, "SELECT c_tseq_ack FROM " + ms::im::g_metaTableName + " WHERE c_uid = 'u1';", rows, r);
    EXPECT_EQ(r.code, 0) << r.msg;
    return rows.empty() ? std::string() : rows[0]["c_tseq_ack"];
  }
  uint64_t StoredMessages() {
    ms::im::DbRows rows;
    ms::BaseResponse r;
    LocalStore::instance().queryFromDB(ms::im::g_c2cTableName,
                                       "SELECT count(*) AS n FROM " + ms::im::g_c2cTableName + ";", rows, r);
    EXPECT_EQ(r.code, 0) << r.msg;
    return rows.empty() ? 0 : std::strtoull(rows[0]["n"].c_str(), nullptr, 10);
  }
  std::multiset<uint64_t> DeliveredTseqs() {
    std::multiset<uint64_t> out;
    for (const auto& g : Delivered()) {
      if (g.msg) out.insert(g.msg->tseq);
      if (g.notify) out.insert(g.notify->tseq);
    }
    return out;
  }
  // The "syncMsg" requests since the login settled.
  std::vector<ImRequest> SyncMsgs() {
    std::vector<ImRequest> out;
    for (const auto& r : Since())
      if (r.method == "syncMsg") out.push_back(r);
    return out;
  }

  std::atomic<int> failures_{0};
  std::atomic<int> failed_{0};
};

// ---- a save that fails leaves the position where it was

struct SaveCase {
  const char* name;
  bool pushed;  // the batch arrives as a push of tseq 11, else as a pull reply of 11..13
};

// The case's name in GoogleTest's listing.

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class QlinkImSaveFails : public QlinkImAckAfterSave, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(QlinkImSaveFails, NothingIsAcknowledgedAndTheNextStartPullsTheBatchAgain) {
  const SaveCase c = GetParam();
  LoginWith(1, ms::im::MODE_LOCAL);
  SyncHandle::instance().setSingleAck(kUid, 10, 0);
  ASSERT_EQ(StoredAck(), "10");
  for (uint64_t t : {11, 12, 13}) server_.AddSingleMessage(Json(SingleMsg(700 + t, t)));
  server_.ServeStreams();
  mark_ = server_.Requests().size();

  // The process would end here: the store refuses the message rows.
  FailStatements(ms::im::g_c2cTableName, "INSERT INTO", -1);
  if (c.pushed) {
    ASSERT_TRUE(Push("singleChat", SingleMsg(711, 11)));
  } else {
    SyncHandle::instance().doPullSingleMsg(kUid, 10, 20, false, 0);
  }
  ASSERT_TRUE(testsupport::WaitFor([&] { return failed_.load() >= 1; }, std::chrono::seconds(20)));
  Settle();
  EXPECT_EQ(StoredAck(), "10");
  EXPECT_EQ(SyncHandle::instance().getSingleAck(kUid), 10u);
  for (const auto& r : SyncMsgs()) EXPECT_FALSE(r.ack) << r.data;  // no acknowledgement went out
  EXPECT_EQ(SyncMsgs().size(), c.pushed ? 0u : 1u);
  EXPECT_TRUE(Delivered().empty());
  EXPECT_EQ(StoredMessages(), 0u);

  // The next start (a new process logging in) pulls from the stored position.
  Heal();
  const size_t before = SyncMsgs().size();
  SyncHandle::instance().start(kUid);
  ASSERT_TRUE(WaitDelivered(3));
  ASSERT_TRUE(server_.WaitFor([](const std::vector<ImRequest>& all) {
    for (const auto& r : all)
      if (r.method == "syncMsg" && r.ack && r.envelope["data"]["tseq"].asUInt64() == 13) return true;
    return false;
  }));
  Settle();
  const auto pulls = SyncMsgs();
  ASSERT_GT(pulls.size(), before);
  EXPECT_FALSE(pulls[before].ack);
  EXPECT_EQ(pulls[before].envelope["data"]["tseq"].asUInt64(), 10u);
  EXPECT_EQ(DeliveredTseqs(), (std::multiset<uint64_t>{11, 12, 13}));
  EXPECT_EQ(StoredMessages(), 3u);
  EXPECT_EQ(StoredAck(), "13");
}

INSTANTIATE_TEST_SUITE_P(Table, QlinkImSaveFails,
                         ::testing::Values(SaveCase{"Push", true}, SaveCase{"PullReply", false}),
                         [](const ::testing::TestParamInfo<SaveCase>& i) { return std::string(i.param.name); });

// ---- the same for a group's stream and its conversation position

std::string GroupChatMsg(uint64_t msgId, uint64_t seq) {
  return R"({"msg_id":)" + std::to_string(msgId) + R"(,"seq_id":)" + std::to_string(seq) +
         R"(,"time":1700000000,"target_type":2,"target_id":"7","msg_type":1,"msg_body":{"text":"g"},"from_id":"u2"})";
}

class QlinkImGroupSaveFails : public QlinkImAckAfterSave, public ::testing::WithParamInterface<SaveCase> {
 protected:
  std::vector<ImRequest> SyncMessages() {
    std::vector<ImRequest> out;
    for (const auto& r : Since())
      if (r.method == "syncMessage") out.push_back(r);
    return out;
  }
};

TEST_P(QlinkImGroupSaveFails, NothingIsAcknowledgedAndTheNextPullBringsTheBatchAgain) {
  const SaveCase c = GetParam();
  LoginWith(3, ms::im::MODE_LOCAL);
  SyncHandle& sync = SyncHandle::instance();
  sync.setConvAck(2, "7", 10, 0);
  ASSERT_EQ(sync.getConvAck(2, "7"), 10u);
  for (uint64_t seq : {11, 12, 13}) server_.AddGroupMessage("7", Json(GroupChatMsg(900 + seq, seq)));
  server_.ServeStreams();
  mark_ = server_.Requests().size();

  FailStatements(ms::im::g_c2gTableName, "INSERT INTO", -1);
  if (c.pushed)
    ASSERT_TRUE(Push("groupChat", GroupChatMsg(911, 11)));
  else
    sync.doPullGroupMsg("7", 10, 20);
  ASSERT_TRUE(testsupport::WaitFor([&] { return failed_.load() >= 1; }, std::chrono::seconds(20)));
  Settle();
  EXPECT_EQ(sync.getConvAck(2, "7"), 10u);
  for (const auto& r : SyncMessages()) EXPECT_FALSE(r.ack) << r.data;
  EXPECT_EQ(SyncMessages().size(), c.pushed ? 0u : 1u);
  EXPECT_TRUE(Delivered().empty());

  Heal();
  const size_t before = SyncMessages().size();
  sync.doPullGroupMsg("7", sync.getConvAck(2, "7"), 20);
  ASSERT_TRUE(WaitDelivered(3));
  ASSERT_TRUE(server_.WaitFor([](const std::vector<ImRequest>& all) {
    for (const auto& r : all)
      if (r.method == "syncMessage" && r.ack && r.envelope["data"]["sync_seq"].asUInt64() == 13) return true;
    return false;
  }));
  Settle();
  const auto pulls = SyncMessages();
  ASSERT_GT(pulls.size(), before);
  EXPECT_EQ(pulls[before].envelope["data"]["sync_seq"].asUInt64(), 10u);
  std::multiset<uint64_t> seqs;
  for (const auto& g : Delivered())
    if (g.msg) seqs.insert(g.msg->seq_id);
  EXPECT_EQ(seqs, (std::multiset<uint64_t>{11, 12, 13}));
  EXPECT_EQ(sync.getConvAck(2, "7"), 13u);
}

INSTANTIATE_TEST_SUITE_P(Table, QlinkImGroupSaveFails,
                         ::testing::Values(SaveCase{"Push", true}, SaveCase{"PullReply", false}),
                         [](const ::testing::TestParamInfo<SaveCase>& i) { return std::string(i.param.name); });

// ---- an acknowledgement that cannot be read moves nothing

struct ReadCase {
  const char* name;
  bool notify;  // the push that meets the failed read is a notification
};

// The case's name in GoogleTest's listing.

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class QlinkImAckReadFails : public QlinkImAckAfterSave, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(QlinkImAckReadFails, NoAdvancePastTheGapAndTheNextPushPullsIt) {
  const ReadCase c = GetParam();
  LoginWith(1, ms::im::MODE_LOCAL);
  SyncHandle::instance().setSingleAck(kUid, 5, 0);
  for (uint64_t t : {6, 7, 9}) server_.AddSingleMessage(Json(SingleMsg(800 + t, t)));
  server_.AddNotify(Json(R"({"notify_id":3,"notify_data":{"tseq":8,"k":"v"}})"));
  server_.ServeStreams();
  mark_ = server_.Requests().size();

  // 6 and 7 are missing; the read of the acknowledgement fails once.
  FailStatements(ms::im::g_metaTableName, "c_tseq_ack", 1);
  if (c.notify)
    ASSERT_TRUE(Push("notify", R"({"notify_id":3,"notify_data":{"tseq":8,"k":"v"}})"));
  else
    ASSERT_TRUE(Push("singleChat", SingleMsg(808, 8)));
  ASSERT_TRUE(testsupport::WaitFor([&] { return failed_.load() >= 1; }, std::chrono::seconds(20)));
  Settle();
  EXPECT_EQ(failed_.load(), 1);
  EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_ERROR, "single ack unreadable."));
  EXPECT_EQ(StoredAck(), "5");
  EXPECT_TRUE(SyncMsgs().empty());

  // The next push finds the gap after 5 and pulls it.
  ASSERT_TRUE(Push("singleChat", SingleMsg(809, 9)));
  ASSERT_TRUE(server_.WaitFor([](const std::vector<ImRequest>& all) {
    for (const auto& r : all)
      if (r.method == "syncMsg" && r.ack && r.envelope["data"]["tseq"].asUInt64() == 9) return true;
    return false;
  }));
  ASSERT_TRUE(testsupport::WaitFor([&] { return DeliveredTseqs().count(7) == 1; }, std::chrono::seconds(20)));
  Settle();
  const auto pulls = SyncMsgs();
  ASSERT_FALSE(pulls.empty());
  EXPECT_FALSE(pulls[0].ack);
  EXPECT_EQ(pulls[0].envelope["data"]["tseq"].asUInt64(), 5u);
  EXPECT_EQ(pulls[0].envelope["data"]["size"].asUInt(), 20u);
  const auto got = DeliveredTseqs();
  for (uint64_t t : {6, 7, 8, 9}) EXPECT_GE(got.count(t), 1u) << t;
  for (uint64_t t : {6, 7, 9}) EXPECT_EQ(got.count(t), 1u) << t;
  EXPECT_EQ(StoredAck(), "9");
}

INSTANTIATE_TEST_SUITE_P(Table, QlinkImAckReadFails,
                         ::testing::Values(ReadCase{"Message", false}, ReadCase{"Notify", true}),
                         [](const ::testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.name); });

}  // namespace
