// The sync handle against the test IM server, logged in: the first pulls
// of each mode, how pushed single messages, notifications and group
// messages move the acknowledgements and what they send, the conversation
// sync, the saves and the local-store door.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "im/src/im_mem_cache.h"
#include "im/src/im_sync.h"
#include "im_sync_fixture.h"

namespace {

using imtest::Delivered;
using imtest::ImLogCapture;
using imtest::SingleMsg;
using impeer::ImRequest;
using ms::im::SyncHandle;

// ---- start

struct StartCase {
  int mode;
  int feature;
  bool multiSync;
  bool convList;
};

class QlinkImSyncStart : public imtest::ImSyncFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(QlinkImSyncStart, FirstRequests) {
  const StartCase c = GetParam();
  const uint64_t lastTime = 1700000000123ULL;
  if (c.mode != ms::im::MODE_DEFAULT) {
    // Two conversations; the newest c_last_time is the sync time.
    OpenStore();
    for (const auto& id : {std::string("7"), std::string("8")}) {
      ms::im::Conversation conv;
      conv.target_type = ms::im::TargetType::GROUP;
      conv.target_id = id;
      conv.last_time = id == "7" ? lastTime : lastTime - 5000;
      ms::BaseResponse r;
      ASSERT_EQ(ms::im::LocalStoreFunc::updateConv(conv, r), 0) << r.msg;
    }
  }
  server_.Withhold("syncMsg");
  server_.Withhold("getActiveConvList");
  if (c.mode != ms::im::MODE_DEFAULT) ms::im::SetDbPath(DbDir());
  ms::im::SetIMFeatureAndMode(c.feature, c.mode);
  ms::im::InitIM();
  ASSERT_EQ(ms::im::Login(kUid, "tok", "auth"), 0);
  const size_t expected = c.convList ? 2 : 1;
  ASSERT_TRUE(server_.WaitRequests(expected));
  Settle();
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), expected);
  const ImRequest* single = nullptr;
  const ImRequest* conv = nullptr;
  for (const auto& r : requests) {
    EXPECT_EQ(r.kind, qlink::PULL);
    if (r.method == "syncMsg") single = &r;
    if (r.method == "getActiveConvList") conv = &r;
  }
  ASSERT_NE(single, nullptr);
  const nub::Json::Value& s = single->envelope["data"];
  EXPECT_EQ(s.getMemberNames(), (std::vector<std::string>{"multi_sync", "size", "tseq"}));
  EXPECT_EQ(s["multi_sync"].asBool(), c.multiSync);
  EXPECT_EQ(s["tseq"].asUInt64(), 0u);
  EXPECT_EQ(s["size"].asUInt(), 20u);
  if (!c.convList) {
    EXPECT_EQ(conv, nullptr);
    return;
  }
  ASSERT_NE(conv, nullptr);
  const nub::Json::Value& v = conv->envelope["data"];
  EXPECT_EQ(v["size"].asInt(), 100);
  EXPECT_EQ(v["duration"].asInt64(), 1296000000);
  EXPECT_EQ(v["sync_time"].asUInt64(), c.mode == ms::im::MODE_DEFAULT ? 0u : lastTime);
}

INSTANTIATE_TEST_SUITE_P(ModeFeature, QlinkImSyncStart,
                         ::testing::Values(StartCase{1, 1, false, false}, StartCase{1, 3, false, true},
                                           StartCase{3, 1, true, true}, StartCase{2, 3, false, true}),
                         [](const ::testing::TestParamInfo<StartCase>& i) {
                           return "mode" + std::to_string(i.param.mode) + "feature" + std::to_string(i.param.feature);
                         });

}  // namespace
