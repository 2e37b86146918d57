// The local message calls, logged in as "u1" on a keyed store unless a
// case says otherwise: the uid and login checks and their order, MODE_DEFAULT,
// reads, edits, deletes, unread counts and read marks.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "im/src/im.h"
#include "qlink_im/im_api_conv.h"
#include "im_sync_fixture.h"
#include "logged_in_fixture.h"
#include "local_rows.h"

namespace local_message_cases {

using localrows::Group;
using localrows::Single;

class LocalMessages : public imtest::ImSyncFixture {
 protected:
  void LoginStore() { LoginWith(ms::im::FEATURE_SINGLE_CHAT, ms::im::MODE_LOCAL); }

  static std::vector<uint64_t> Ids(const std::vector<ms::im::IMMessage>& msgs) {
    std::vector<uint64_t> out;
    for (const auto& m : msgs) out.push_back(m.msg_id);
    return out;
  }
  static std::vector<uint64_t> GroupIds(uint64_t gid) {
    return Ids(ms::im::GetLocalGroupMessage(gid, 0, 100, 0)->msgs);
  }
  static std::vector<uint64_t> SingleIds(const std::string& peer) {
    return Ids(ms::im::GetLocalSingleMessage(peer, "im-app", 0, 100, 0)->msgs);
  }
  static size_t Warnings(const std::string& prefix) { return imtest::CountLines(nub::LOG_WARN, prefix); }
};

TEST_F(LocalMessages, UidCheckComesBeforeTheLoginCheck) {
  // Nobody logged in: the core connected without a user, no module login.
  ASSERT_EQ(ms::im::Im::instance().getUid(), "");
  const auto longUid = ms::im::GetLocalSingleMessage(std::string(64, 'p'), "im-app", 0, 20, 0);
  EXPECT_EQ(longUid->code, -17);
  EXPECT_EQ(longUid->msg, "uid do not meet specifications");
  EXPECT_EQ(Warnings("not login."), 0u);

  const auto notLogin = ms::im::GetLocalSingleMessage("u2", "im-app", 0, 20, 0);
  EXPECT_EQ(notLogin->code, -203);
  EXPECT_EQ(notLogin->msg, "not login.");
  EXPECT_EQ(Warnings("not login. please query db after login."), 1u);

  const auto byUid = ms::im::DeleteLocalSingleMessageByUid("u2", "im-app");
  EXPECT_EQ(byUid->code, -203);
  EXPECT_EQ(byUid->msg, "no login.");
  EXPECT_EQ(Warnings("no login. please query db after login."), 1u);

  EXPECT_EQ(ms::im::GetAllSingleUnreadCount(), -1);
  EXPECT_EQ(ms::im::GetLocalSingleMessageNum("u2", "im-app"), -1);
  EXPECT_EQ(Warnings("no login. please query db after login."), 3u);
  EXPECT_EQ(ms::im::GetLocalSingleMessageNum("a b", "im-app"), -1);
  EXPECT_EQ(Warnings("no login. please query db after login."), 3u);

  const auto receipt = ms::im::SetSingleReceipt({1, 2}, "u2");
  EXPECT_EQ(receipt->code, -203);
  EXPECT_EQ(receipt->msg, "not login.");
  EXPECT_EQ(ms::im::SetSingleReceipt({1}, "")->msg, "uid do not meet specifications");
}

TEST_F(LocalMessages, DefaultModeTouchesNoStore) {
  LoginWith(ms::im::FEATURE_SINGLE_CHAT, ms::im::MODE_DEFAULT);
  const auto group = ms::im::GetLocalGroupMessage(7, 0, 20, 0);
  EXPECT_EQ(group->code, -21);
  EXPECT_EQ(group->msg, "");
  EXPECT_TRUE(group->msgs.empty());
  EXPECT_EQ(ms::im::GetLocalSingleMessage("u2", "im-app", 0, 20, 0)->code, -21);
  EXPECT_EQ(ms::im::GetAllSingleUnreadCount(), 0);
  EXPECT_EQ(ms::im::GetSingleUnreadCount("u2", "im-app"), 0);
  EXPECT_EQ(ms::im::GetLocalSingleMessageNum("u2", "im-app"), 0);
  EXPECT_EQ(ms::im::GetSingleReceipt(4), 0);
  EXPECT_EQ(ms::im::DeleteLocalAllGroupMessage()->code, -21);
  EXPECT_EQ(ms::im::MarkSingleAllMessagesAsRead("u2", "im-app")->code, -21);
  const auto msg = ms::im::QueryLocalSingleMessage(4);
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->msg_id, 0u);
}

TEST_F(LocalMessages, GroupPageIsTheNewestOfThatGroupOfEveryType) {
  LoginStore();
  for (uint64_t i = 1; i <= 25; ++i) Group(100 + i, i, 7, i % 2 == 0 ? 1 : 10);
  Group(900, 30, 8, 1);
  const auto page = ms::im::GetLocalGroupMessage(7, 0, 20, 0);
  EXPECT_EQ(page->code, 0) << page->msg;
  ASSERT_EQ(page->msgs.size(), 20u);
  EXPECT_EQ(page->msgs.front().seq_id, 25u);
  EXPECT_EQ(page->msgs.back().seq_id, 6u);
  std::set<int> types;
  for (const auto& m : page->msgs) types.insert(m.msg_type);
  EXPECT_EQ(types, (std::set<int>{1, 10}));
  // Below a bound, one type.
  const auto older = ms::im::GetLocalGroupMessage(7, 6, 20, 1);
  EXPECT_EQ(Ids(older->msgs), (std::vector<uint64_t>{104, 102}));
}

TEST_F(LocalMessages, QueryAndUpdateOfOneSingleMessage) {
  LoginStore();
  Single(4, 1, "u2", "u1", 1);
  const auto unknown = ms::im::QueryLocalSingleMessage(404);
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->msg_id, 0u);
  EXPECT_EQ(unknown->from_id, "");
  EXPECT_EQ(unknown->msg_body, nullptr);

  auto edit = std::make_shared<ms::im::IMMessage>();
  edit->msg_id = 77;
  edit->seq_id = 99;
  edit->from_id = "u9";
  edit->msg_type = 1;
  edit->unread_count = 0;
  edit->msg_body = localrows::Text("edited");
  EXPECT_EQ(ms::im::UpdateLocalSingleMessage(4, edit)->code, 0);
  const auto stored = ms::im::QueryLocalSingleMessage(4);
  EXPECT_EQ(stored->msg_id, 4u);
  EXPECT_EQ(stored->seq_id, 1u);
  EXPECT_EQ(stored->from_id, "u2");
  EXPECT_EQ(stored->unread_count, 1);
  auto text = std::dynamic_pointer_cast<ms::im::TextContent>(stored->msg_body);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "edited");
  // No message to write: refused, the row kept.
  const auto none = ms::im::UpdateLocalSingleMessage(4, nullptr);
  EXPECT_EQ(none->code, -17);
  text = std::dynamic_pointer_cast<ms::im::TextContent>(ms::im::QueryLocalSingleMessage(4)->msg_body);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "edited");
}

TEST_F(LocalMessages, DeletesRemoveWhatTheyNameOnly) {
  LoginStore();
  Single(1, 1, "u2", "u1", 1, "im-app", 1000);
  Single(2, 2, "u1", "u2", 0, "im-app", 2000);
  Single(3, 3, "u3", "u1", 1, "im-app", 3000);
  Group(11, 1, 7, 1, 1000);
  Group(12, 2, 7, 1, 2000);
  Group(13, 1, 8, 1, 3000);

  EXPECT_EQ(ms::im::DeleteLocalGroupMessage(12)->code, 0);
  EXPECT_EQ(GroupIds(7), (std::vector<uint64_t>{11}));
  EXPECT_EQ(GroupIds(8), (std::vector<uint64_t>{13}));
  EXPECT_EQ(SingleIds("u2"), (std::vector<uint64_t>{2, 1}));

  EXPECT_EQ(ms::im::DeleteLocalGroupMessageByTime(2000)->code, 0);
  EXPECT_TRUE(GroupIds(7).empty());
  EXPECT_EQ(ms::im::DeleteLocalSingleMessageByTime(2000)->code, 0);
  EXPECT_EQ(SingleIds("u2"), (std::vector<uint64_t>{2}));

  EXPECT_EQ(ms::im::DeleteLocalAllGroupMessage()->code, 0);
  EXPECT_TRUE(GroupIds(8).empty());
  EXPECT_EQ(SingleIds("u2"), (std::vector<uint64_t>{2}));
  EXPECT_EQ(SingleIds("u3"), (std::vector<uint64_t>{3}));

  // The whole conversation with one peer, whatever the application id.
  EXPECT_EQ(ms::im::DeleteLocalSingleMessageByUid("u2", "elsewhere")->code, 0);
  EXPECT_TRUE(SingleIds("u2").empty());
  EXPECT_EQ(SingleIds("u3"), (std::vector<uint64_t>{3}));
  EXPECT_EQ(ms::im::DeleteLocalSingleMessage(3)->code, 0);
  EXPECT_TRUE(SingleIds("u3").empty());
  Single(5, 5, "u2", "u1", 1);
  EXPECT_EQ(ms::im::DeleteLocalAllSingleMessage()->code, 0);
  EXPECT_TRUE(SingleIds("u2").empty());
}

TEST_F(LocalMessages, CountsAndReadMarks) {
  LoginStore();
  Single(1, 1, "u2", "u1", 1);
  Single(2, 2, "u2", "u1", 1);
  Single(3, 3, "u1", "u2", 0);
  Single(4, 4, "u2", "u1", 1, "other-app");
  Single(5, 5, "u3", "u1", 1);

  const size_t before = imtest::Lines().size();
  EXPECT_EQ(ms::im::GetSingleUnreadCount("", "im-app"), -1);
  const auto lines = imtest::Lines();
  for (size_t i = before; i < lines.size(); ++i) EXPECT_NE(lines[i].level, nub::LOG_WARN) << lines[i].text;

  EXPECT_EQ(ms::im::GetSingleUnreadCount("u2", "im-app"), 2);
  EXPECT_EQ(ms::im::GetSingleUnreadCount("u2", "other-app"), 1);
  EXPECT_EQ(ms::im::GetAllSingleUnreadCount(), 4);
  for (const std::string app : {"im-app", "other-app", ""}) EXPECT_EQ(ms::im::GetLocalSingleMessageNum("u2", app), 4) << app;
  EXPECT_EQ(ms::im::GetSingleReceipt(1), 1);
  EXPECT_EQ(ms::im::GetSingleReceipt(404), -1);

  const auto marked = ms::im::MarkSingleAllMessagesAsRead("u2", "im-app");
  EXPECT_EQ(marked->code, 0);
  EXPECT_EQ(ms::im::GetSingleUnreadCount("u2", "im-app"), 0);
  EXPECT_EQ(ms::im::GetSingleReceipt(1), 0);
  EXPECT_EQ(ms::im::GetSingleReceipt(2), 0);
  EXPECT_EQ(ms::im::GetSingleReceipt(4), 1);
  EXPECT_EQ(ms::im::GetSingleReceipt(5), 1);
  EXPECT_EQ(ms::im::GetAllSingleUnreadCount(), 2);

  const auto page = ms::im::GetLocalSingleMessage("u2", "any", 0, 2, 0);
  EXPECT_EQ(page->code, 0);
  EXPECT_EQ(Ids(page->msgs), (std::vector<uint64_t>{4, 3}));
}

}  // namespace local_message_cases

namespace local_message_cases {

// After Logout the last user's store answers nobody: every local call says
// "not logged in" until the next login, which finds the rows again.
struct AfterLogoutCall {
  const char* name;
  std::function<int()> call;  // the record's code, or the count
  int want;
};

TEST_F(LocalMessages, AfterLogoutEveryLocalCallAnswersNotLoggedIn) {
  LoginStore();
  Single(41, 1, "u2", kUid, 1);
  Group(51, 1, 7, 1);
  ASSERT_EQ(ms::im::CreateLocalConv(ms::im::TargetType::SINGLE, "u2")->code, 0);
  ASSERT_EQ(ms::im::QueryLocalSingleMessage(41)->msg_id, 41u);
  ASSERT_EQ(ms::im::GetSingleUnreadCount("u2", "im-app"), 1);
  ASSERT_EQ(ms::im::Logout(), 0);

  using ms::im::TargetType;
  auto msg = std::make_shared<ms::im::IMMessage>();
  msg->msg_body = localrows::Text("changed");
  const std::vector<AfterLogoutCall> calls = {
      {"GetLocalConvList", [] { return ms::im::GetLocalConvList()->code; }, -203},
      {"GetLocalConvListPage", [] { return ms::im::GetLocalConvList(0, 50)->code; }, -203},
      {"CreateLocalConv", [] { return ms::im::CreateLocalConv(TargetType::SINGLE, "u3")->code; }, -203},
      {"QueryLocalConv", [] { return ms::im::QueryLocalConv(TargetType::SINGLE, "u2")->code; }, -203},
      {"DelLocalConv", [] { return ms::im::DelLocalConv(TargetType::SINGLE, "u2")->code; }, -203},
      {"UpdateLocalConvReadSeq", [] { return ms::im::UpdateLocalConvReadSeq(TargetType::SINGLE, "u2", 1)->code; }, -203},
      {"UpdateLocalConvTop", [] { return ms::im::UpdateLocalConvTop(TargetType::SINGLE, "u2", true)->code; }, -203},
      {"UpdateLocalConvNotdisturb",
       [] { return ms::im::UpdateLocalConvNotdisturb(TargetType::SINGLE, "u2", true)->code; }, -203},
      {"UpdateLocalSingleMessage", [msg] { return ms::im::UpdateLocalSingleMessage(41, msg)->code; }, -203},
      {"GetLocalSingleMessage", [] { return ms::im::GetLocalSingleMessage("u2", "im-app", 0, 20, 0)->code; }, -203},
      {"GetLocalGroupMessage", [] { return ms::im::GetLocalGroupMessage(7, 0, 20, 0)->code; }, -203},
      {"DeleteLocalSingleMessage", [] { return ms::im::DeleteLocalSingleMessage(41)->code; }, -203},
      {"DeleteLocalGroupMessage", [] { return ms::im::DeleteLocalGroupMessage(51)->code; }, -203},
      {"DeleteLocalSingleMessageByTime", [] { return ms::im::DeleteLocalSingleMessageByTime(2000000000)->code; }, -203},
      {"DeleteLocalGroupMessageByTime", [] { return ms::im::DeleteLocalGroupMessageByTime(2000000000)->code; }, -203},
      {"DeleteLocalAllSingleMessage", [] { return ms::im::DeleteLocalAllSingleMessage()->code; }, -203},
      {"DeleteLocalAllGroupMessage", [] { return ms::im::DeleteLocalAllGroupMessage()->code; }, -203},
      {"DeleteLocalSingleMessageByUid", [] { return ms::im::DeleteLocalSingleMessageByUid("u2", "im-app")->code; }, -203},
      {"MarkSingleAllMessagesAsRead", [] { return ms::im::MarkSingleAllMessagesAsRead("u2", "im-app")->code; }, -203},
      {"GetSingleReceipt", [] { return ms::im::GetSingleReceipt(41); }, -1},
      {"GetSingleUnreadCount", [] { return ms::im::GetSingleUnreadCount("u2", "im-app"); }, -1},
      {"GetAllSingleUnreadCount", [] { return ms::im::GetAllSingleUnreadCount(); }, -1},
      {"GetLocalSingleMessageNum", [] { return ms::im::GetLocalSingleMessageNum("u2", "im-app"); }, -1},
  };
  for (const auto& c : calls) EXPECT_EQ(c.call(), c.want) << c.name;
  EXPECT_EQ(ms::im::GetLocalConvList()->msg, "not login.");
  EXPECT_TRUE(ms::im::GetLocalConvList()->conv_list.empty());
  EXPECT_TRUE(ms::im::GetLocalGroupMessage(7, 0, 20, 0)->msgs.empty());
  EXPECT_EQ(ms::im::QueryLocalSingleMessage(41)->msg_id, 0u);

  // The same user again: nothing was changed or removed meanwhile.
  ASSERT_EQ(ms::im::Login(kUid, "tok", "auth"), 0);
  const auto again = ms::im::QueryLocalSingleMessage(41);
  EXPECT_EQ(again->msg_id, 41u);
  auto text = std::dynamic_pointer_cast<ms::im::TextContent>(again->msg_body);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "m41");
  EXPECT_EQ(GroupIds(7), std::vector<uint64_t>{51});
  EXPECT_EQ(ms::im::GetSingleUnreadCount("u2", "im-app"), 1);
  const auto convs = ms::im::GetLocalConvList();
  EXPECT_EQ(convs->code, 0);
  ASSERT_EQ(convs->conv_list.size(), 1u);
  EXPECT_EQ(convs->conv_list[0].target_id, "u2");
  EXPECT_EQ(convs->conv_list[0].top, 0);
}

}  // namespace local_message_cases
