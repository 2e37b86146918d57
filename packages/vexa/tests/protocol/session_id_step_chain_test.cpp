#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "testsupport/log_file.h"
#include "vexa/base/error_code.h"
#include "vexa/protocol/session.h"
#include "vexa/protocol/step_chain.h"
#include "vexa/protocol/vexa_establish_flow.h"

namespace {

struct NumberCase {
  const char* id;
  uint32_t number;
  bool logged;
};

TEST(SubSessionIdTest, NumberTable) {
  const NumberCase cases[] = {
      {"abc##sub##7", 7, false},     {"abc##sub##x", 0, true},   {"abc", 0, false},
      {"a##sub##1##sub##2", 2, false}, {"abc##sub## 12z", 12, false}, {"abc##sub##", 0, true},
      {"abc##sub##99999999999", 0, true},
  };
  for (const auto& c : cases) {
    const auto before = testsupport::GrepOwnLog("Exception when GetSubSessionNumber").size();
    EXPECT_EQ(vexa::v1::GetSubSessionNumber(c.id), c.number) << c.id;
    const auto after = testsupport::GrepOwnLog("Exception when GetSubSessionNumber").size();
    EXPECT_EQ(after - before, c.logged ? 1u : 0u) << c.id;
  }
  const auto lines = testsupport::GrepOwnLog("Exception when GetSubSessionNumber");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("id = abc##sub##x, number = x"), std::string::npos) << lines.front();
}

TEST(SubSessionIdTest, MainIdAndDetection) {
  const std::pair<const char*, const char*> mains[] = {
      {"a##sub##1##sub##2", "a##sub##1"}, {"abc##sub##7", "abc"}, {"abc", "abc"}, {"##sub##3", ""}};
  for (const auto& [id, main] : mains) EXPECT_EQ(vexa::v1::GetMainSessionId(id), main) << id;
  EXPECT_TRUE(vexa::v1::IsSubsessionId("abc##sub##7"));
  EXPECT_TRUE(vexa::v1::IsSubsessionId("abc##sub##"));
  EXPECT_FALSE(vexa::v1::IsSubsessionId("abc#sub#7"));
  EXPECT_FALSE(vexa::v1::IsSubsessionId(""));
}

using Message = std::pair<int, std::string>;
using Chain = vexa::StepChain<Message>;

TEST(StepChainTest, RunsInOrderPassingMessages) {
  std::vector<std::string> trace;
  Chain chain;
  chain
      .AddStep([&](Chain::Next next, Message m) {
        trace.push_back("1:" + std::to_string(m.first) + m.second);
        next({5, "a"});
        return std::error_code();
      })
      .AddStep([&](Chain::Next next, Message m) {
        trace.push_back("2:" + std::to_string(m.first) + m.second);
        next({6, "b"});
        return std::error_code();
      })
      .AddStep([&](Chain::Next next, Message m) {
        trace.push_back("3:" + std::to_string(m.first) + m.second);
        next(m);
        return std::error_code();
      })
      .SetFailureHandler([&](std::error_code) { trace.push_back("fail"); });
  chain();
  EXPECT_EQ(trace, (std::vector<std::string>{"1:0", "2:5a", "3:6b"}));
}

TEST(StepChainTest, SkippedStepPassesMessageUnchanged) {
  std::vector<std::string> trace;
  bool enabled = false;
  Chain chain;
  chain.AddStep([&](Chain::Next next, Message) {
         trace.push_back("first");
         next({7, "x"});
         return std::error_code();
       })
      .AddStep(
          [&](Chain::Next next, Message m) {
            trace.push_back("skipped");
            next(m);
            return std::error_code();
          },
          [&] { return enabled; })
      .AddStep([&](Chain::Next, Message m) {
        trace.push_back("last:" + std::to_string(m.first) + m.second);
        return std::error_code();
      });
  chain();
  EXPECT_EQ(trace, (std::vector<std::string>{"first", "last:7x"}));
}

TEST(StepChainTest, FailureStopsTheChainAndReachesHandlerOnce) {
  std::vector<std::string> trace;
  Chain chain;
  chain.AddStep([&](Chain::Next next, Message) {
         trace.push_back("first");
         next({});
         return std::error_code();
       })
      .AddStep([&](Chain::Next, Message) {
        trace.push_back("second");
        return vexa::make_error_code(vexa::Errc::kUnknownMessage);
      })
      .AddStep([&](Chain::Next, Message) {
        trace.push_back("third");
        return std::error_code();
      })
      .SetFailureHandler([&](std::error_code ec) { trace.push_back("fail " + std::to_string(ec.value())); });
  chain();
  EXPECT_EQ(trace, (std::vector<std::string>{"first", "second", "fail -10"}));
}

TEST(StepChainTest, DeferredNextContinuesLaterAndLastLinkDiscards) {
  std::vector<std::string> trace;
  Chain::Next pending;
  Chain chain;
  chain.AddStep([&](Chain::Next next, Message) {
         pending = next;  // as a receive callback would
         return std::error_code();
       })
      .AddStep([&](Chain::Next next, Message m) {
        trace.push_back(m.second);
        next(m);  // past the last step: discarded
        return std::error_code();
      });
  chain();
  EXPECT_TRUE(trace.empty());
  ASSERT_TRUE(pending);
  pending({100, "reply"});
  EXPECT_EQ(trace, (std::vector<std::string>{"reply"}));
}

TEST(StepChainTest, FailureWithoutHandlerIsIgnored) {
  int calls = 0;
  Chain chain;
  chain.AddStep([&](Chain::Next, Message) {
    ++calls;
    return vexa::make_error_code(vexa::Errc::kIllegalMessage);
  });
  chain();
  EXPECT_EQ(calls, 1);
}

TEST(MultiPathAddressesTest, ConnectedAddressOnceAtTheFront) {
  using List = std::vector<std::string>;
  EXPECT_EQ(vexa::MultiPathAddresses("127.0.0.1", {"127.0.0.2", "127.0.0.1", "127.0.0.1"}),
            (List{"127.0.0.1", "127.0.0.2"}));
  EXPECT_EQ(vexa::MultiPathAddresses("127.0.0.1", {}), (List{"127.0.0.1"}));
  EXPECT_EQ(vexa::MultiPathAddresses("127.0.0.1", {"127.0.0.3", "127.0.0.2"}),
            (List{"127.0.0.1", "127.0.0.3", "127.0.0.2"}));
}

}  // namespace
