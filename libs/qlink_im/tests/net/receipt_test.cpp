// Read receipts, logged in as "u1" on a keyed store: what is pushed to the
// peer, what is marked read locally, and a push that cannot leave.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "qlink_im/im_api_conv.h"
#include "im_sync_fixture.h"
#include "logged_in_fixture.h"
#include "local_rows.h"
#include "testsupport/param_names.h"

namespace receipt_cases {

using localrows::Single;

class Receipts : public imtest::ImSyncFixture {
 protected:
  // Messages 4 and 9 from "u2", 5 and 6 sent by "u1" (marked unread so
  // that a wrong mark shows), all unread.
  void LoginAndSeed(int mode) {
    LoginWith(ms::im::FEATURE_SINGLE_CHAT, mode);
    if (HasFatalFailure()) return;
    Single(4, 1, "u2", "u1", 1);
    Single(9, 2, "u2", "u1", 1);
    Single(5, 3, "u1", "u2", 1);
    Single(6, 4, "u1", "u2", 1);
  }
  std::vector<impeer::ImRequest> PushedReceipts() { return server_.DataRequests("messageSingleReceipt"); }
  static std::vector<int> States(std::initializer_list<unsigned long long> ids) {
    std::vector<int> out;
    for (auto id : ids) out.push_back(ms::im::GetSingleReceipt(id));
    return out;
  }
};

TEST_F(Receipts, OwnMessagesAndEmptySetPushAndMarkNothing) {
  LoginAndSeed(ms::im::MODE_LOCAL);
  auto r = ms::im::SetSingleReceipt({5, 6}, "u2");
  EXPECT_EQ(r->code, 0);
  EXPECT_EQ(r->msg, "");
  EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_INFO, "set single message readed. sendMsgIds size:0"));
  r = ms::im::SetSingleReceipt({}, "u2");
  EXPECT_EQ(r->code, 0);
  EXPECT_EQ(imtest::CountLines(nub::LOG_INFO, "set single message readed. sendMsgIds size:0"), 2u);
  Settle();
  EXPECT_TRUE(PushedReceipts().empty());
  EXPECT_EQ(States({4, 9, 5, 6}), (std::vector<int>{1, 1, 1, 1}));
}

struct ModeCase {
  int mode;
  const char* data;  // the receipt's "data"
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class ReceiptModes : public Receipts, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ReceiptModes, PeerMessagesArePushedAscendingAndMarkedRead) {
  LoginAndSeed(GetParam().mode);
  const auto r = ms::im::SetSingleReceipt({9, 5, 4}, "u2");
  EXPECT_EQ(r->code, 0);
  EXPECT_TRUE(imtest::ImLogCapture::Has(nub::LOG_INFO, "set single message readed. sendMsgIds size:2"));
  ASSERT_TRUE(server_.WaitFor([](const std::vector<impeer::ImRequest>& all) {
    for (const auto& q : all)
      if (q.method == "messageSingleReceipt") return true;
    return false;
  }));
  const auto sent = PushedReceipts();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].kind, qlink::PUSH);
  EXPECT_EQ(sent[0].mid.size(), 24u);
  EXPECT_EQ(sent[0].envelope["data"], imtest::Json(GetParam().data));
  EXPECT_EQ(States({4, 9, 5, 6}), (std::vector<int>{0, 0, 1, 1}));
}

INSTANTIATE_TEST_SUITE_P(Modes, ReceiptModes,
                         ::testing::Values(ModeCase{ms::im::MODE_LOCAL, R"({"to_uid":"u2","msg_ids":[4,9]})"},
                                           ModeCase{ms::im::MODE_MULTI_SYNC,
                                                    R"({"to_uid":"u2","msg_ids":[4,9],"sdk_mode":3})"}),
                         testsupport::PrintedName());

TEST_F(Receipts, PushWithoutConnectionFailsAndStillMarks) {
  LoginAndSeed(ms::im::MODE_LOCAL);
  ASSERT_EQ(ms::stop(), 0);
  ASSERT_TRUE(testsupport::WaitFor([] { return !ms::isOnline(); }, std::chrono::seconds(20)));
  const auto r = ms::im::SetSingleReceipt({4, 9}, "u2");
  EXPECT_NE(r->code, 0);
  EXPECT_EQ(r->msg, "");
  bool logged = false;
  for (const auto& l : imtest::Lines())
    if (l.level == nub::LOG_ERROR && l.text.rfind("async push failed. code:" + std::to_string(r->code) + "mid:", 0) == 0)
      logged = l.text.size() == std::string("async push failed. code:" + std::to_string(r->code) + "mid:").size() + 24;
  EXPECT_TRUE(logged);
  EXPECT_EQ(States({4, 9}), (std::vector<int>{0, 0}));
  EXPECT_TRUE(PushedReceipts().empty());
}

}  // namespace receipt_cases
