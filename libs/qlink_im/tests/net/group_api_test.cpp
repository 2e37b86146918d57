// The group calls are placeholders: whatever they are given, before or
// after InitIM, they answer -21 with nothing filled, send nothing and
// write no line.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../unit/im_log_capture.h"
#include "qlink_im/im_api.h"
#include "qlink_im/im_api_group.h"
#include "im/src/im_call.h"
#include "im_peer/im_client_fixture.h"
#include "testsupport/wait.h"

namespace grouptest {

class QlinkImGroups : public impeer::ImClientFixture {
 protected:
  // Runs every group call with each argument set; each must come back
  // untouched.
  void CallAll() {
    const unsigned long long gids[] = {0, 7, std::numeric_limits<unsigned long long>::max()};
    const std::set<std::string> memberSets[] = {{}, {"u2", "u3"}, {"", "a b", std::string(64, 'x')}};
    ms::im::CreateGroupInfo info;
    info.name = "g";
    info.members = {"u2"};
    info.max_size = 9;
    const ms::im::CreateGroupInfo infos[] = {ms::im::CreateGroupInfo(), info};
    for (const auto& i : infos) {
      const auto r = ms::im::CreateGroup(i);
      ExpectUntouched(*r, "CreateGroup");
      EXPECT_EQ(r->gid, 0u);
    }
    for (unsigned long long gid : gids) {
      ExpectUntouched(*ms::im::DeleteGroup(gid), "DeleteGroup");
      ExpectUntouched(*ms::im::JoinGroup(gid), "JoinGroup");
      for (const auto& members : memberSets) ExpectUntouched(*ms::im::AddGroupMember(gid, members), "AddGroupMember");
      const auto info = ms::im::GetGroupInfo(gid);
      ExpectUntouched(*info, "GetGroupInfo");
      EXPECT_EQ(info->name, "");
      EXPECT_EQ(info->gid, 0u);
      EXPECT_EQ(info->owner, "");
      EXPECT_EQ(info->notice, "");
      EXPECT_EQ(info->max_size, 0u);
      const auto members = ms::im::GetGroupMember(gid);
      ExpectUntouched(*members, "GetGroupMember");
      EXPECT_TRUE(members->members.empty());
    }
    const auto list = ms::im::GetGroupList();
    ExpectUntouched(*list, "GetGroupList");
    EXPECT_TRUE(list->groups.empty());
  }

  static void ExpectUntouched(const ms::BaseResponse& r, const char* call) {
    EXPECT_EQ(r.code, -21) << call;
    EXPECT_EQ(r.msg, "") << call;
    EXPECT_EQ(r.mid, "") << call;
  }

  // A marker push on the same connection, then the requests recorded
  // since from: the marker alone when the calls sent nothing.
  std::vector<impeer::ImRequest> SentSince(size_t from, const std::string& marker) {
    EXPECT_EQ(ms::im::IMSyncPush(ms::im::QLINK_IM_MESSAGE, marker, marker, R"({"method":")" + marker + R"("})"), 0);
    EXPECT_TRUE(server_.WaitFor([&](const std::vector<impeer::ImRequest>& all) {
      for (const auto& r : all)
        if (r.method == marker) return true;
      return false;
    }));
    const auto all = server_.Requests();
    return std::vector<impeer::ImRequest>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
  }

  static std::string Methods(const std::vector<impeer::ImRequest>& sent) {
    std::string out;
    for (const auto& r : sent) out += r.method + " ";
    return out;
  }

  imtest::ImLogCapture log_;
};

TEST_F(QlinkImGroups, AnswerMinus21AndDoNothingElseBeforeAndAfterInit) {
  const size_t before = server_.Requests().size();
  CallAll();
  // Before InitIM the module has nothing of its own that could write.
  EXPECT_TRUE(imtest::Lines().empty()) << imtest::Lines().front().text;
  auto sent = SentSince(before, "groupMarker1");
  ASSERT_EQ(sent.size(), 1u) << Methods(sent);
  EXPECT_EQ(sent[0].method, "groupMarker1");

  ms::im::InitIM();
  const size_t afterInit = server_.Requests().size();
  CallAll();
  sent = SentSince(afterInit, "groupMarker2");
  ASSERT_EQ(sent.size(), 1u) << Methods(sent);
  EXPECT_EQ(sent[0].method, "groupMarker2");
  EXPECT_EQ(ms::im::GetErrorMessage(-21), "(err no msg.)");
}

}  // namespace grouptest
