// History pulls of single and group conversations against the test IM
// server: what the request carries and how each reply shape is read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qlink_im/im_api.h"
#include "im_peer/im_client_fixture.h"

namespace {

using impeer::DataReply;
using ms::im::PullHisMessageResponse;

nub::Json::Value Message(uint64_t msgId, uint64_t seq, const std::string& text) {
  nub::Json::Value m(nub::Json::objectValue);
  m["msg_id"] = static_cast<nub::Json::UInt64>(msgId);
  m["seq_id"] = static_cast<nub::Json::UInt64>(seq);
  m["msg_type"] = 1;
  m["msg_body"]["text"] = text;
  m["from_id"] = "u2";
  m["target_id"] = "u1";
  m["target_type"] = 1;
  return m;
}

class QlinkImHistory : public impeer::ImClientFixture {};

TEST_F(QlinkImHistory, Table) {
  nub::Json::Value three(nub::Json::arrayValue);
  three.append(Message(11, 3, "first"));
  nub::Json::Value odd = Message(12, 0, "second");
  odd["seq_id"] = "not a number";
  three.append(odd);
  three.append(Message(13, 1, "third"));

  struct Case {
    std::string name;
    std::function<std::shared_ptr<PullHisMessageResponse>()> call;
    std::string method;
    DataReply reply;
    bool sent;
    std::function<void(const nub::Json::Value& data)> checkRequest;
    std::function<void(const PullHisMessageResponse& r)> checkResponse;
  };
  DataReply ok;
  DataReply failed;
  failed.code = 5;
  failed.message = "server says no";
  DataReply withThree;
  withThree.members["data"] = three;

  const std::vector<Case> cases = {
      {"types are sorted",
       [] { return ms::im::PullHisSingleMessage("u2", 9, 20, {7, 1}); },
       "pullHisSingleMessage", ok, true,
       [](const nub::Json::Value& d) {
         EXPECT_EQ(d["uid"].asString(), "u2");
         EXPECT_EQ(d["seq_id"].asUInt64(), 9u);
         EXPECT_EQ(d["size"].asInt(), 20);
         ASSERT_TRUE(d["msg_types"].isArray());
         ASSERT_EQ(d["msg_types"].size(), 2u);
         EXPECT_EQ(d["msg_types"][0].asInt(), 1);
         EXPECT_EQ(d["msg_types"][1].asInt(), 7);
       },
       [](const PullHisMessageResponse& r) {
         EXPECT_EQ(r.code, 0);
         EXPECT_TRUE(r.msgs.empty());  // no inner "data"
       }},
      {"no types, no key",
       [] { return ms::im::PullHisSingleMessage("u2", 0, 5, {}); },
       "pullHisSingleMessage", ok, true,
       [](const nub::Json::Value& d) { EXPECT_FALSE(d.isMember("msg_types")); }, nullptr},
      {"group 0 is sent",
       [] { return ms::im::PullHisGroupMessage(0, 0, 0, {}); },
       "pullHisGroupMessage", ok, true,
       [](const nub::Json::Value& d) {
         ASSERT_TRUE(d.isMember("gid"));
         EXPECT_EQ(d["gid"].asUInt64(), 0u);
         EXPECT_EQ(d["seq_id"].asUInt64(), 0u);
         EXPECT_EQ(d["size"].asInt(), 0);
         EXPECT_FALSE(d.isMember("msg_types"));
       },
       nullptr},
      {"server code",
       [] { return ms::im::PullHisGroupMessage(77, 5, 10, {1}); },
       "pullHisGroupMessage", failed, true, nullptr,
       [](const PullHisMessageResponse& r) {
         EXPECT_EQ(r.code, 5);
         EXPECT_EQ(r.msg, "server says no");
         EXPECT_TRUE(r.msgs.empty());
       }},
      {"three messages in order",
       [] { return ms::im::PullHisSingleMessage("u2", 0, 3, {}); },
       "pullHisSingleMessage", withThree, true, nullptr,
       [](const PullHisMessageResponse& r) {
         EXPECT_EQ(r.code, 0);
         ASSERT_EQ(r.msgs.size(), 3u);
         EXPECT_EQ(r.msgs[0].msg_id, 11u);
         EXPECT_EQ(r.msgs[0].seq_id, 3u);
         auto* text = dynamic_cast<ms::im::TextContent*>(r.msgs[0].msg_body.get());
         ASSERT_NE(text, nullptr);
         EXPECT_EQ(text->text, "first");
         // Read up to the text "seq_id", then kept as it is.
         EXPECT_EQ(r.msgs[1].msg_id, 12u);
         EXPECT_EQ(r.msgs[1].seq_id, 0u);
         EXPECT_EQ(r.msgs[1].from_id, "");
         EXPECT_EQ(r.msgs[2].msg_id, 13u);
         EXPECT_EQ(r.msgs[2].from_id, "u2");
       }},
      {"bad uid",
       [] { return ms::im::PullHisSingleMessage("a b", 0, 3, {}); },
       "", ok, false, nullptr,
       [](const PullHisMessageResponse& r) {
         EXPECT_EQ(r.code, -17);
         EXPECT_EQ(r.msg, "argument unfair or wrong.uid:a b");
         EXPECT_EQ(r.mid, "");
         EXPECT_TRUE(r.msgs.empty());
       }},
  };

  size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.method.empty()) server_.SetDataReply(c.method, c.reply);
    auto r = c.call();
    ASSERT_NE(r, nullptr);
    if (c.checkResponse) c.checkResponse(*r);
    const auto requests = server_.Requests();
    if (!c.sent) {
      EXPECT_EQ(requests.size(), sent);
      continue;
    }
    ASSERT_EQ(requests.size(), ++sent);
    const auto& req = requests.back();
    EXPECT_EQ(req.method, c.method);
    EXPECT_EQ(req.mid, r->mid);
    EXPECT_EQ(req.mid.size(), 24u);
    ASSERT_TRUE(req.parsed);
    if (c.checkRequest) c.checkRequest(req.envelope["data"]);
  }
}

// A reply that is no JSON ends in a code, not a throw.
TEST_F(QlinkImHistory, UnreadableReplyGivesACode) {
  DataReply garbage;
  garbage.text = "{not json";
  server_.SetDataReply("pullHisGroupMessage", garbage);
  auto r = ms::im::PullHisGroupMessage(1, 0, 1, {});
  EXPECT_EQ(r->code, -1);
  EXPECT_EQ(r->msg, "data parse to json fail.");
  DataReply wrongType;
  wrongType.text = R"({"data":{"code":0,"message":"","data":5}})";
  server_.SetDataReply("pullHisGroupMessage", wrongType);
  r = ms::im::PullHisGroupMessage(1, 0, 1, {});
  EXPECT_EQ(r->code, 0);  // a number holds no messages
  EXPECT_TRUE(r->msgs.empty());
}

}  // namespace
