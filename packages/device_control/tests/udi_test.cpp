#include "device_control/controller/udi/udi_queryer.h"

#include <gtest/gtest.h>

#include "panel_fixture.h"

namespace dc_test {
namespace {

using vexa::ctrl::UdiQueryerImpl;
using vexa::ctrl::UdiRequest;
using vexa::ctrl::UdiResponse;

bool UdiOnExternal(const CallSite& site, std::thread::id core) {
  return site.thread != core && site.thread_name.find("External") != std::string::npos;
}

class UdiTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    Exec([this] { udi_ = std::make_unique<UdiQueryerImpl>(ctrl_pipe_); });
  }
  void TearDown() override {
    Exec([this] { udi_.reset(); });
    PanelFixture::TearDown();
  }
  vexa::ctrl::IUdiController::ResponseCallback Record() {
    return [this](const UdiResponse& r) { responses_.Add({r.code, r.body}); };
  }
  vexa::ctrl::IUdiController::NotifyCallback Listener(const std::string& name) {
    return [this, name](const std::string& data) { events_.Add({name, data}); };
  }

  std::unique_ptr<UdiQueryerImpl> udi_;
  Recorder<std::pair<int32_t, std::string>> responses_;
  Recorder<std::pair<std::string, std::string>> events_;
};

TEST(UdiVersionTest, PackageVersion) {
  EXPECT_EQ(vexa::ctrl::GetVersionName(), "R.1.2.2-db687e");
  EXPECT_STREQ(vexa::ctrl::kVersionName, "R.1.2.2-db687e");
}

TEST(UdiJsonTest, RequestIsWrittenWithItsFourMembers) {
  UdiRequest request{"t", "b", {{"z", "1"}, {"a", "2"}}, -3};
  EXPECT_EQ(json(request).dump(), R"({"body":"b","headers":{"a":"2","z":"1"},"target":"t","timeout":-3})");
}

TEST_F(UdiTest, GetSendsTheRequestInTheEnvelope) {
  udi_->Get({"a", "b", {}, 0}, Record());
  ASSERT_TRUE(WaitReceived(1, 1));
  const std::string t = TraceId(1);
  EXPECT_EQ(Wire()[0],
            R"({"content":{"content":{"body":"b","headers":{},"target":"a","timeout":0},"traceId":")" + t +
                R"("},"id":1,"idDesc":"[CtrlUdi] Get"})");
  udi_->Set({"a", "c", {{"h", "v"}}, 5}, Record());
  ASSERT_TRUE(WaitReceived(2, 1));
  EXPECT_NE(Wire()[1].find(R"("id":2,"idDesc":"[CtrlUdi] Set")"), std::string::npos);
  EXPECT_EQ(Received(2)[0]["content"], (json{{"target", "a"}, {"body", "c"}, {"headers", {{"h", "v"}}}, {"timeout", 5}}));
}

TEST_F(UdiTest, RepliesAreReadAsResponses) {
  struct Case {
    json reply;
    bool called;
    std::pair<int32_t, std::string> got;
  };
  const Case cases[] = {
      {json{{"code", 0}, {"body", "ok"}}, true, {0, "ok"}},
      {json{{"code", true}, {"body", "ok"}}, true, {1, "ok"}},
      {json{{"code", 3.7}, {"body", ""}}, true, {3, ""}},
      {json{{"code", 0}}, false, {}},
      {json{{"body", "ok"}}, false, {}},
      {json{{"code", "0"}, {"body", "ok"}}, false, {}},
      {json{{"code", 0}, {"body", 1}}, false, {}},
  };
  size_t n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    udi_->Get({"a", "b", {}, 0}, Record());
    const size_t calls = responses_.Count();
    const std::string warning = "invalid json `" + c.reply.dump() + "`: ";
    const size_t warnings = Log(warning).size();
    Reply(1, TraceId(1, n++), c.reply);
    if (c.called) {
      ASSERT_TRUE(responses_.WaitCount(calls + 1));
      EXPECT_EQ(responses_.Values().back(), c.got);
      EXPECT_TRUE(UdiOnExternal(responses_.Sites().back(), core_id_));
    } else {
      ASSERT_TRUE(WaitLog(warning, warnings + 1));
      Drain();
      DrainExternal();
      EXPECT_EQ(responses_.Count(), calls);
    }
  }
}

TEST_F(UdiTest, EventsReachTheLatestListenerOfTheirTarget) {
  udi_->StartListen("x", Listener("A"));
  udi_->StartListen("x", Listener("B"));
  ASSERT_TRUE(WaitReceived(3, 2));
  EXPECT_EQ(Received(3), (std::vector<json>{json{{"target", "x"}}, json{{"target", "x"}}}));
  EXPECT_NE(Wire()[0].find(R"({"content":{"target":"x"},"id":3,"idDesc":"[CtrlUdi] StartListen"})"),
            std::string::npos);
  PanelSend(5, json{{"target", "x"}, {"eventData", "d"}});
  ASSERT_TRUE(events_.WaitCount(1));
  EXPECT_TRUE(UdiOnExternal(events_.Sites()[0], core_id_));

  struct Case {
    json event;
    const char* warning;
  };
  const Case cases[] = {
      {json{{"target", "y"}, {"eventData", "d"}}, "no notify_callback for target `y`, ignore it"},
      {json{{"target", "x"}, {"eventData", {{"k", 1}}}}, R"(invalid json `{"eventData":{"k":1},"target":"x"}`: )"},
      {json{{"eventData", "d"}}, R"(invalid json `{"eventData":"d"}`: )"},
      {json{{"target", 1}, {"eventData", "d"}}, R"(invalid json `{"eventData":"d","target":1}`: )"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event.dump());
    const size_t warnings = Log(c.warning).size();
    PanelSend(5, c.event);
    ASSERT_TRUE(WaitLog(c.warning, warnings + 1));
  }
  Drain();
  DrainExternal();
  EXPECT_EQ(events_.Values(), (std::vector<std::pair<std::string, std::string>>{{"B", "d"}}));
}

TEST_F(UdiTest, StopListenSendsAlwaysAndDropsTheListener) {
  udi_->StopListen("z");
  ASSERT_TRUE(WaitReceived(4, 1));
  EXPECT_EQ(Received(4)[0], (json{{"target", "z"}}));
  EXPECT_NE(Wire()[0].find(R"("id":4,"idDesc":"[CtrlUdi] StopListen")"), std::string::npos);
  udi_->StartListen("x", Listener("A"));
  udi_->StopListen("x");
  PanelSend(5, json{{"target", "x"}, {"eventData", "d"}});
  ASSERT_TRUE(WaitLog("no notify_callback for target `x`, ignore it"));
  EXPECT_EQ(events_.Count(), 0u);
}

TEST_F(UdiTest, DestructionSendsNothingAndDropsPendingCallbacks) {
  udi_->StartListen("x", Listener("A"));
  udi_->Get({"a", "b", {}, 0}, Record());
  const std::string t = TraceId(1);
  ASSERT_TRUE(WaitReceived(3, 1));
  const size_t sent = Wire().size();
  Exec([this] { udi_.reset(); });
  EXPECT_EQ(Wire().size(), sent);
  Reply(1, t, json{{"code", 0}, {"body", "ok"}});
  PanelSend(5, json{{"target", "x"}, {"eventData", "d"}});
  Drain();
  DrainExternal();
  EXPECT_EQ(responses_.Count(), 0u);
  EXPECT_EQ(events_.Count(), 0u);
  EXPECT_TRUE(Received(4).empty());
}

}  // namespace
}  // namespace dc_test
