// The sync pulls' request texts and their one-way acknowledgements against
// the test IM server.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../unit/im_log_capture.h"
#include "im/src/im_call.h"
#include "im/src/im_sync.h"
#include "im_peer/im_client_fixture.h"
#include "testsupport/wait.h"

namespace {

using impeer::ImRequest;

nub::Json::Value Parse(const std::string& text) {
  nub::Json::Value v;
  EXPECT_TRUE(ms::im::JsonParse(text, v)) << text;
  return v;
}

std::vector<std::string> Keys(const nub::Json::Value& v) { return v.getMemberNames(); }

TEST(QlinkImSyncRequest, SingleRequestWritesIgnoreOnlyWhenSet) {
  struct Case {
    uint64_t tseq;
    uint32_t size;
    uint64_t ignore;
    bool multi;
    std::vector<std::string> keys;
  } cases[] = {
      {0, 20, 0, false, {"multi_sync", "size", "tseq"}},
      {9, 0, 11, true, {"ignore_tseq", "multi_sync", "size", "tseq"}},
      {18446744073709551615ULL, 20, 18446744073709551614ULL, false, {"ignore_tseq", "multi_sync", "size", "tseq"}},
  };
  for (const auto& c : cases) {
    const nub::Json::Value root = Parse(ms::im::CreatePullSingleMsgReq(c.tseq, c.size, c.ignore, c.multi));
    EXPECT_EQ(root["method"].asString(), "syncMsg");
    const nub::Json::Value& body = root["data"];
    EXPECT_EQ(Keys(body), c.keys) << c.tseq;
    EXPECT_EQ(body["tseq"].asUInt64(), c.tseq);
    EXPECT_EQ(body["size"].asUInt(), c.size);
    EXPECT_EQ(body["multi_sync"].asBool(), c.multi);
    if (c.ignore != 0) {
      EXPECT_EQ(body["ignore_tseq"].asUInt64(), c.ignore);
    }
  }
}

TEST(QlinkImSyncRequest, GroupRequestCarriesItsArguments) {
  const nub::Json::Value root = Parse(ms::im::CreatePullGroupMsgReq(2, "7", 4, 30));
  EXPECT_EQ(root["method"].asString(), "syncMessage");
  const nub::Json::Value& body = root["data"];
  EXPECT_EQ(Keys(body), (std::vector<std::string>{"size", "sync_seq", "target_id", "target_type"}));
  EXPECT_EQ(body["target_type"].asInt(), 2);
  EXPECT_TRUE(body["target_id"].isString());
  EXPECT_EQ(body["target_id"].asString(), "7");
  EXPECT_EQ(body["sync_seq"].asUInt64(), 4u);
  EXPECT_EQ(body["size"].asUInt(), 30u);
}

class QlinkImSyncAck : public impeer::ImClientFixture {};

TEST_F(QlinkImSyncAck, AcknowledgementsGoOutOneWayWithSizeZero) {
  imtest::ImLogCapture log;
  ms::im::PullSingleMsgAck(10, 0, true, 10);
  ms::im::PullGroupMsgAck(2, "7", 4);
  ASSERT_TRUE(server_.WaitRequests(2));
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& r : requests) {
    EXPECT_EQ(r.kind, qlink::PUSH);
    EXPECT_TRUE(r.ack);
    EXPECT_EQ(r.mid.size(), 24u);
  }
  EXPECT_NE(requests[0].mid, requests[1].mid);
  EXPECT_EQ(requests[0].method, "syncMsg");
  const nub::Json::Value& single = requests[0].envelope["data"];
  EXPECT_EQ(single["tseq"].asUInt64(), 10u);
  EXPECT_EQ(single["size"].asUInt(), 0u);
  EXPECT_TRUE(single["multi_sync"].asBool());
  EXPECT_EQ(single["ignore_tseq"].asUInt64(), 10u);
  EXPECT_EQ(requests[1].method, "syncMessage");
  const nub::Json::Value& group = requests[1].envelope["data"];
  EXPECT_EQ(group["target_type"].asInt(), 2);
  EXPECT_EQ(group["target_id"].asString(), "7");
  EXPECT_EQ(group["sync_seq"].asUInt64(), 4u);
  EXPECT_EQ(group["size"].asUInt(), 0u);
  EXPECT_TRUE(log.Has(nub::LOG_INFO, "send single message ack. tseq:10 mid:" + requests[0].mid + " code:0"));
  EXPECT_TRUE(log.Has(nub::LOG_INFO, "mid:" + requests[1].mid + " code:0"));
  EXPECT_FALSE(log.Has(nub::LOG_ERROR, "send"));
}

TEST_F(QlinkImSyncAck, RefusedAcknowledgementIsLoggedAndDropped) {
  ASSERT_EQ(ms::stop(), 0);
  ASSERT_TRUE(testsupport::WaitFor([] { return !ms::isOnline(); }, std::chrono::seconds(20)));
  imtest::ImLogCapture log;
  ms::im::PullSingleMsgAck(5, 0, false, 3);
  ms::im::PullGroupMsgAck(2, "7", 4);
  EXPECT_TRUE(log.Has(nub::LOG_ERROR,
                      "send single ack failed. tseq: 5 ignoreSeq: 3 multiSync: false size: 0"));
  EXPECT_TRUE(log.Has(nub::LOG_ERROR, "send group ack failed. targetType:2 target:7 syncSeq:4"));
  EXPECT_TRUE(server_.Requests().empty());
}

}  // namespace
