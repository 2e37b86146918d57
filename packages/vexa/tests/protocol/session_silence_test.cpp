#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "session_fixture.h"
#include "vexa/base/error_code.h"

namespace {

using nlohmann::json;

class SessionSilenceTest : public session_test::SessionFixture {};

// The peer sets a 2.5 s limit and then says nothing: down-time reports about
// once a second, then the session breaks with "Heart beat is lost".
TEST_F(SessionSilenceTest, SilenceReportsDownTimeThenCloses) {
  Establish("peer-1", {}, true);
  listener_->on_broken = [this](const std::string& id) { manager_.Close(id); };
  PeerExec([this] { control_->Send(203, "HeartBeatTimeoutNotify", json{{"timeout", 2500}}); });
  ASSERT_TRUE(WaitClient([this] { return listener_->Count("closed") == 1; }, std::chrono::seconds(30)));
  ClientExec([this] {
    ASSERT_GE(listener_->Count("down"), 1u);
    EXPECT_EQ(listener_->events.back(), "closed");
    EXPECT_EQ(listener_->events[listener_->events.size() - 2], "broken");
    for (size_t i = 1; i < listener_->durations.size(); ++i) {
      EXPECT_GE(listener_->durations[i], listener_->durations[i - 1] + 500);
    }
    EXPECT_GE(listener_->durations.front(), 900u);
    EXPECT_EQ(listener_->closed, vexa::make_error_code(vexa::Errc::kHeartBeatLost));
  });
}

}  // namespace
