#include <gtest/gtest.h>

#include <future>

#include "BSCameraExtensionActivator.h"
#include "driver_test_support.h"
#include "platform/system_extension/system_extension_manager.h"
#include "platform/system_version.h"

namespace {

using dm_test::FakeClock;
using dm_test::Logged;
using Kind = platform::SystemExtensionRequestKind;
using Event = platform::SystemExtensionEvent;

class ActivatorTest : public ::testing::Test {
 protected:
  void SetUp() override { manager().Reset(); }
  void TearDown() override {
    platform::MainQueue().Sync([] {});
    manager().Reset();
  }
  platform::SystemExtensionManager& manager() { return platform::SystemExtensionManager::SharedManager(); }
  std::shared_ptr<BSCameraExtensionActivator> Make() {
    return BSCameraExtensionActivator::initWithIdentifier(std::string("com.corvane.camera"));
  }
  platform::ScopedSystemVersion version_{{14, 2, 0}};
};

TEST_F(ActivatorTest, InitNeedsAnIdentifier) {
  EXPECT_EQ(BSCameraExtensionActivator::initWithIdentifier(std::nullopt), nullptr);
  EXPECT_EQ(BSCameraExtensionActivator::initWithIdentifier(std::string()), nullptr);
  auto activator = Make();
  ASSERT_NE(activator, nullptr);
  EXPECT_EQ(activator->identifier(), "com.corvane.camera");
  EXPECT_FALSE(activator->requestDidFinished());
  EXPECT_FALSE(activator->requestDidSuccessed());
  EXPECT_FALSE(activator->properties());
}

struct OutcomeCase {
  const char* name;
  Event event;
  bool result;
  const char* line;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class ActivatorOutcomeTest : public ActivatorTest, public ::testing::WithParamInterface<OutcomeCase> {};

// On real time: the answer ends the wait long before the limit.
TEST_P(ActivatorOutcomeTest, ActivationAndDeactivation) {
  const OutcomeCase c = GetParam();
  auto activator = Make();
  manager().ScriptOutcome(Kind::kActivation, {Event::Replace(), c.event});
  manager().ScriptOutcome(Kind::kDeactivation, {c.event});
  EXPECT_EQ(activator->syncActivateCameraExtensionWithTimeInterval(60), c.result);
  EXPECT_EQ(activator->syncDeactivateCameraExtensionWithTimeInterva(60), c.result);
  EXPECT_TRUE(activator->requestDidFinished());
  EXPECT_EQ(Logged(c.line), 2u) << c.line;
  EXPECT_EQ(Logged("sync activate camera extension , bundleid = com.corvane.camera"), 1u);
  EXPECT_EQ(Logged("sync deactivate camera extension , bundleid = com.corvane.camera"), 1u);
  EXPECT_EQ(manager().last_replace_action(), platform::kSystemExtensionReplace);
  auto log = manager().Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].identifier, "com.corvane.camera");
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ActivatorOutcomeTest,
    ::testing::Values(OutcomeCase{"done", Event::Finish(0), true, "Result: 0"},
                      // completes after a restart: still success
                      OutcomeCase{"after_restart", Event::Finish(1), true, "Result: 1"},
                      OutcomeCase{"failed", Event::Fail(8, std::string("Extension not found")), false,
                                  "request didFailWithError, Code: 8, msg: Extension not found"},
                      OutcomeCase{"failed_plain", Event::Fail(4, std::nullopt), false,
                                  "request didFailWithError, Code: 4"}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST_F(ActivatorTest, FailureWithoutDescriptionHasNoMessagePart) {
  auto activator = Make();
  manager().ScriptOutcome(Kind::kActivation, {Event::Fail(4, std::nullopt)});
  EXPECT_FALSE(activator->syncActivateCameraExtensionWithTimeInterval(60));
  EXPECT_EQ(Logged("request didFailWithError, Code: 4"), 1u);
  EXPECT_EQ(Logged("msg:"), 0u);
}

TEST_F(ActivatorTest, LimitZeroSubmitsAndAnswersNoAtOnce) {
  auto activator = Make();
  manager().ScriptOutcome(Kind::kActivation, {Event::Finish(0)});
  // The main queue is held until the call has returned, so the finish is late
  // however the threads are scheduled.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  platform::MainQueue().Async([released] { released.wait(); });
  EXPECT_FALSE(activator->syncActivateCameraExtensionWithTimeInterval(0));
  release.set_value();
  EXPECT_EQ(manager().CountSubmitted(Kind::kActivation), 1u);
  // The late finish belongs to no call any more.
  platform::MainQueue().Sync([] {});
  EXPECT_FALSE(activator->requestDidSuccessed());
}

TEST_F(ActivatorTest, ApprovalNeverGivenRunsIntoTheLimit) {
  FakeClock clock;
  auto activator = Make();
  manager().ScriptOutcome(Kind::kActivation, {Event::NeedsUserApproval()});
  const double start = clock.now();
  EXPECT_FALSE(activator->syncActivateCameraExtensionWithTimeInterval(3));
  EXPECT_GE(clock.now() - start, 3.0);
  EXPECT_LT(clock.now() - start, 3.2);
  EXPECT_EQ(Logged("requestNeedsUserApproval"), 1u);
  EXPECT_EQ(manager().Pending().size(), 1u);
}

TEST_F(ActivatorTest, PropertiesAreReadOnce) {
  for (bool empty : {false, true}) {
    manager().Reset();
    auto activator = Make();
    platform::SystemExtensionProperties p;
    p.url = "file:///Library/SystemExtensions/A/camera.systemextension/";
    p.bundleIdentifier = "com.corvane.camera";
    p.isEnabled = true;
    std::vector<platform::SystemExtensionProperties> first;
    if (!empty) first.push_back(p);
    manager().ScriptOutcome(Kind::kProperties, {Event::Properties(first)});
    manager().ScriptOutcome(Kind::kProperties, {Event::Properties({p, p, p})});
    auto read = activator->syncCameraExtensionProperties(60);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), first.size());
    auto again = activator->syncCameraExtensionProperties(60);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->size(), first.size());
    EXPECT_EQ(manager().CountSubmitted(Kind::kProperties), 1u);
  }
  EXPECT_GE(Logged("foundProperties bundleIdentifier = com.corvane.camera, isEnabled = true, isUninstalling = false, "
                   "isAwaitingUserApproval = false"),
            1u);
}

TEST_F(ActivatorTest, FailedPropertiesReadIsNil) {
  auto activator = Make();
  manager().ScriptOutcome(Kind::kProperties, {Event::Fail(1, std::nullopt)});
  EXPECT_FALSE(activator->syncCameraExtensionProperties(60));
  EXPECT_FALSE(activator->requestDidSuccessed());
}

TEST_F(ActivatorTest, OlderSystems) {
  auto activator = Make();
  {
    platform::ScopedSystemVersion big_sur({11, 6, 0});
    manager().ScriptOutcome(Kind::kActivation, {Event::Finish(0)});
    EXPECT_TRUE(activator->syncActivateCameraExtensionWithTimeInterval(60));
    EXPECT_FALSE(activator->syncCameraExtensionProperties(60));
    EXPECT_EQ(manager().CountSubmitted(Kind::kActivation), 1u);
    EXPECT_EQ(manager().CountSubmitted(Kind::kProperties), 0u);
  }
  {
    platform::ScopedSystemVersion mojave({10, 14, 6});
    EXPECT_FALSE(activator->syncActivateCameraExtensionWithTimeInterval(60));
    EXPECT_FALSE(activator->syncDeactivateCameraExtensionWithTimeInterva(60));
    EXPECT_EQ(manager().Log().size(), 1u);
  }
}

TEST_F(ActivatorTest, FromTheMainQueueTheAnswerCannotArrive) {
  FakeClock clock;
  auto activator = Make();
  manager().ScriptOutcome(Kind::kActivation, {Event::Finish(0)});
  bool result = true;
  platform::MainQueue().Sync([&] { result = activator->syncActivateCameraExtensionWithTimeInterval(2); });
  EXPECT_FALSE(result);
  EXPECT_GE(clock.now() - 1000.0, 2.0);
  platform::MainQueue().Sync([] {});
  EXPECT_EQ(Logged("Result: 0"), 1u);
  EXPECT_FALSE(activator->requestDidSuccessed());
}

// An activation left waiting for approval finishes late, while a deactivation
// waits: the deactivation keeps its own outcome.
TEST_F(ActivatorTest, LateAnswerOfAnEarlierRequestOnlyLogs) {
  struct Case {
    const char* name;
    std::optional<Event> own;  // the deactivation's own answer, if any
    bool result;
  } cases[] = {
      {"own failure", Event::Fail(3, std::nullopt), false},
      {"no own answer", std::nullopt, false},
      {"own success", Event::Finish(0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    manager().Reset();
    FakeClock clock;
    auto activator = Make();
    ASSERT_FALSE(activator->syncActivateCameraExtensionWithTimeInterval(1));
    ASSERT_EQ(manager().Pending().size(), 1u);
    const uint64_t activation = manager().Pending()[0];
    int pauses = 0;
    clock.OnSleep([&] {
      if (++pauses != 1) return;
      // The old activation is approved now; then the deactivation answers.
      manager().Deliver(activation, Event::Finish(0));
      platform::MainQueue().Sync([] {});
      for (uint64_t id : manager().Pending()) {
        if (id != activation && c.own) manager().Deliver(id, *c.own);
      }
    });
    EXPECT_EQ(activator->syncDeactivateCameraExtensionWithTimeInterva(2), c.result);
    EXPECT_EQ(activator->requestDidSuccessed(), c.result);
  }
}

}  // namespace
