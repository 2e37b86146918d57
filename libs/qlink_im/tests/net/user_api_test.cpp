// User and blacklist requests against the test IM server, logged in as
// "u1": what each request carries, what is refused before sending, and
// how the replies fill the records.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qlink_im/im_api.h"
#include "im/src/im_call.h"
#include "logged_in_fixture.h"

namespace user_api_cases {

using impeer::DataReply;

nub::Json::Value UserJson(const std::string& text) {
  nub::Json::Value v;
  EXPECT_TRUE(ms::im::JsonParse(text, v)) << text;
  return v;
}

class UserRequests : public imtest::LoggedInFixture {
 protected:
  void Reply(const std::string& method, const std::string& members) {
    DataReply r;
    r.members = UserJson(members);
    server_.SetDataReply(method, r);
  }
  // The "data" of the last request of method; null when none was sent.
  nub::Json::Value LastData(const std::string& method) {
    const auto sent = Sent(method);
    return sent.empty() ? nub::Json::Value() : sent.back().envelope["data"];
  }
  static std::vector<std::string> Uids(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("p" + std::to_string(i));
    return out;
  }
};

TEST_F(UserRequests, BlacklistRefusalsSendNothing) {
  struct Case {
    std::vector<std::string> uids;
    int operation;
    std::string msg;
  } cases[] = {
      {Uids(101), 0, "uids is limit in 100 one time."},
      {Uids(101), 3, "operation value should be 0 or 1 or 2."},
      {Uids(101), -1, "operation value should be 0 or 1 or 2."},
      {{"p1"}, 3, "operation value should be 0 or 1 or 2."},
      {{"p1", "u1"}, 1, "cannot blacklist yourself"},
      {{"u1"}, 2, "cannot blacklist yourself"},
      {{"p1", "a b", "p2"}, 0, "argument unfair or wrong.uid:a b"},
      {{"p1", std::string(64, 'x')}, 1, "argument unfair or wrong.uid:" + std::string(64, 'x')},
  };
  for (const auto& c : cases) {
    const auto r = ms::im::OperateBlacklist(c.uids, c.operation);
    EXPECT_EQ(r->code, -17) << c.msg;
    EXPECT_EQ(r->msg, c.msg);
    EXPECT_EQ(r->mid, "");
    EXPECT_TRUE(r->uidList.empty());
  }
  // A later accepted call is the only one the server saw.
  EXPECT_EQ(ms::im::OperateBlacklist({"p1"}, 0)->code, 0);
  EXPECT_EQ(Sent("operateBlacklist").size(), 1u);
}

TEST_F(UserRequests, BlacklistRequestsCarryTheListAndTheOwnUid) {
  struct Case {
    std::vector<std::string> uids;
    int operation;
    std::string data;  // the request's "data"
  } cases[] = {
      {{"u1", "p2"}, 0, R"({"operation":0,"target_id":"u1","uidList":[{"uid":"u1"},{"uid":"p2"}]})"},
      {{"", "p2", ""}, 2, R"({"operation":2,"target_id":"u1","uidList":[{"uid":"p2"}]})"},
      {{"", ""}, 1, R"({"operation":1,"target_id":"u1"})"},
      {{}, 0, R"({"operation":0,"target_id":"u1"})"},
  };
  for (const auto& c : cases) {
    const auto r = ms::im::OperateBlacklist(c.uids, c.operation);
    EXPECT_EQ(r->code, 0) << c.data << " " << r->msg;
    EXPECT_EQ(r->mid.size(), 24u);
    EXPECT_EQ(LastData("operateBlacklist"), UserJson(c.data));
  }
  const auto hundred = ms::im::OperateBlacklist(Uids(100), 1);
  EXPECT_EQ(hundred->code, 0);
  const auto data = LastData("operateBlacklist");
  ASSERT_EQ(data["uidList"].size(), 100u);
  EXPECT_EQ(data["uidList"][99]["uid"].asString(), "p99");
  EXPECT_EQ(Sent("operateBlacklist").size(), 5u);
}

TEST_F(UserRequests, BlacklistReplyGivesTheUidList) {
  Reply("operateBlacklist", R"({"data": {"uidList": [{"uid": "a"}, {"uid": "b"}]}})");
  auto r = ms::im::OperateBlacklist({"a", "b"}, 1);
  EXPECT_EQ(r->code, 0);
  EXPECT_EQ(r->uidList, (std::vector<std::string>{"a", "b"}));
  // An element that is not an object: -2 with the ones before kept.
  Reply("operateBlacklist", R"({"data": {"uidList": [{"uid": "a"}, 5]}})");
  r = ms::im::OperateBlacklist({"a"}, 1);
  EXPECT_EQ(r->code, -2);
  EXPECT_EQ(r->uidList, (std::vector<std::string>{"a"}));
}

TEST_F(UserRequests, LoginPlatform) {
  auto r = ms::im::GetLoginPlatform("a b");
  EXPECT_EQ(r->code, -17);
  EXPECT_EQ(r->msg, "argument unfair or wrong.uid:a b");
  EXPECT_TRUE(Sent("getLoginPlatform").empty());
  Reply("getLoginPlatform", R"({"platforms": [1, 3]})");
  r = ms::im::GetLoginPlatform("p2");
  EXPECT_EQ(r->code, 0);
  EXPECT_EQ(r->platforms, (std::vector<int>{1, 3}));
  EXPECT_EQ(LastData("getLoginPlatform"), UserJson(R"({"uid":"p2"})"));
  EXPECT_EQ(Sent("getLoginPlatform").size(), 1u);
  Reply("getLoginPlatform", R"({"platforms": [2, "x"]})");
  r = ms::im::GetLoginPlatform("p2");
  EXPECT_EQ(r->code, -2);
  EXPECT_EQ(r->platforms, (std::vector<int>{2}));
}

TEST_F(UserRequests, PrivateInfoRequestsAndReplies) {
  EXPECT_EQ(ms::im::GetUserPrivateInfo("", 1, {})->code, -17);
  EXPECT_TRUE(Sent("getUserPrivateInfo").empty());
  ms::im::GetUserPrivateInfo("p2", 3, {});
  EXPECT_EQ(LastData("getUserPrivateInfo"), UserJson(R"({"uid":"p2","platform":3})"));
  ms::im::GetUserPrivateInfo("p2", 3, {"b", "a"});
  EXPECT_EQ(LastData("getUserPrivateInfo"), UserJson(R"({"uid":"p2","platform":3,"keys":["a","b"]})"));

  Reply("getUserPrivateInfo", R"({"data": [{"a": "1"}, {"a": "2", "b": 3}, {"c": true}]})");
  auto r = ms::im::GetUserPrivateInfo("p2", 3, {});
  EXPECT_EQ(r->code, 0);
  EXPECT_EQ(r->info, (std::map<std::string, std::string>{{"a", "1"}, {"b", "3"}, {"c", "true"}}));
  Reply("getUserPrivateInfo", R"({"data": [{"a": "1"}, {"b": {"x": 1}}]})");
  r = ms::im::GetUserPrivateInfo("p2", 3, {});
  EXPECT_EQ(r->code, -2);
  EXPECT_EQ(r->info, (std::map<std::string, std::string>{{"a", "1"}}));
}

TEST_F(UserRequests, SetPrivateInfoSendsOneObjectPerEntry) {
  auto r = ms::im::SetUserPrivateInfo({});
  EXPECT_EQ(r->code, 0);
  ASSERT_EQ(Sent("setUserPrivateInfo").size(), 1u);
  const nub::Json::Value envelope = Sent("setUserPrivateInfo").back().envelope;
  EXPECT_TRUE(envelope.isMember("data"));
  EXPECT_TRUE(envelope["data"].isNull());

  r = ms::im::SetUserPrivateInfo({{"b", "2"}, {"a", "1"}});
  EXPECT_EQ(r->code, 0);
  EXPECT_EQ(LastData("setUserPrivateInfo"), UserJson(R"({"data":[{"a":"1"},{"b":"2"}]})"));

  // Over the request limit: refused by the call layer, nothing sent.
  r = ms::im::SetUserPrivateInfo({{"big", std::string(5200, 'v')}});
  EXPECT_EQ(r->code, -5);
  EXPECT_EQ(Sent("setUserPrivateInfo").size(), 2u);
  // The server's own failure comes back as it is.
  DataReply refused;
  refused.code = 9;
  refused.message = "no space";
  server_.SetDataReply("setUserPrivateInfo", refused);
  r = ms::im::SetUserPrivateInfo({{"a", "1"}});
  EXPECT_EQ(r->code, 9);
  EXPECT_EQ(r->msg, "no space");
}

TEST_F(UserRequests, ExtraInfoIsTheStyledInfos) {
  EXPECT_EQ(ms::im::GetUserExtraInfo("a b", 1)->msg, "argument unfair or wrong.uid:a b");
  EXPECT_TRUE(Sent("getUserExtraInfo").empty());
  auto r = ms::im::GetUserExtraInfo("p2", 1);
  EXPECT_EQ(r->code, 0);
  EXPECT_EQ(LastData("getUserExtraInfo"), UserJson(R"({"uid":"p2","platform":1})"));
  nub::Json::Value none(nub::Json::objectValue);
  none["infos"] = nub::Json::Value();
  EXPECT_EQ(r->json, none.toStyledString());
  Reply("getUserExtraInfo", R"({"infos": {"k": [1, 2]}})");
  r = ms::im::GetUserExtraInfo("p2", 1);
  EXPECT_EQ(UserJson(r->json), UserJson(R"({"infos": {"k": [1, 2]}})"));
}

}  // namespace user_api_cases
