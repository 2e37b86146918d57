#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/main_queue.h"
#include "platform/system_extension/system_extension_manager.h"
#include "platform/workspace/url_opener.h"
#include "testsupport/wait.h"

namespace {

using Kind = platform::SystemExtensionRequestKind;
using Event = platform::SystemExtensionEvent;

class RecordingDelegate : public platform::SystemExtensionRequestDelegate {
 public:
  int ActionForReplacingExtension(const platform::SystemExtensionRequest&, const platform::SystemExtensionProperties&,
                                  const platform::SystemExtensionProperties&) override {
    Add("replace");
    return platform::kSystemExtensionReplace;
  }
  void RequestNeedsUserApproval(const platform::SystemExtensionRequest&) override { Add("approval"); }
  void DidFinishWithResult(const platform::SystemExtensionRequest&, int64_t result) override {
    Add("finish " + std::to_string(result));
  }
  void DidFailWithError(const platform::SystemExtensionRequest&, int64_t code,
                        const std::optional<std::string>& description) override {
    Add("fail " + std::to_string(code) + " " + description.value_or("-"));
  }
  void FoundProperties(const platform::SystemExtensionRequest&,
                       const std::vector<platform::SystemExtensionProperties>& properties) override {
    Add("properties " + std::to_string(properties.size()));
  }
  std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }
  bool on_main = true;

 private:
  void Add(std::string what) {
    std::lock_guard<std::mutex> lock(mutex_);
    on_main = on_main && platform::IsMainThread();
    seen_.push_back(std::move(what));
  }
  std::mutex mutex_;
  std::vector<std::string> seen_;
};

class SystemExtensionManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { manager().Reset(); }
  void TearDown() override { manager().Reset(); }
  platform::SystemExtensionManager& manager() { return platform::SystemExtensionManager::SharedManager(); }
  // Everything posted so far has run.
  void Drain() { platform::MainQueue().Sync([] {}); }
};

TEST_F(SystemExtensionManagerTest, ScriptedEventsArriveOnTheMainQueueInOrder) {
  auto delegate = std::make_shared<RecordingDelegate>();
  manager().ScriptOutcome(Kind::kActivation, {Event::Replace(), Event::NeedsUserApproval(), Event::Finish(1)});
  manager().ScriptOutcome(Kind::kActivation, {Event::Fail(4, std::nullopt)});
  manager().ScriptOutcome(Kind::kProperties, {Event::Properties({{}, {}})});
  for (auto kind : {Kind::kActivation, Kind::kActivation, Kind::kProperties, Kind::kDeactivation}) {
    manager().SubmitRequest(manager().MakeRequest(kind, "com.x", platform::MainQueue()), delegate);
  }
  Drain();
  EXPECT_EQ(delegate->Seen(),
            (std::vector<std::string>{"replace", "approval", "finish 1", "fail 4 -", "properties 2"}));
  EXPECT_TRUE(delegate->on_main);
  EXPECT_EQ(manager().last_replace_action(), platform::kSystemExtensionReplace);
  EXPECT_EQ(manager().CountSubmitted(Kind::kActivation), 2u);
  EXPECT_EQ(manager().CountSubmitted(Kind::kDeactivation), 1u);
  auto log = manager().Log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[3].identifier, "com.x");
  // Nothing scripted: the deactivation is still pending.
  auto pending = manager().Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0], log[3].request_id);
}

TEST_F(SystemExtensionManagerTest, PendingRequestsEndWithTheirFirstEndingEvent) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto request = manager().MakeRequest(Kind::kActivation, "com.x", platform::MainQueue());
  manager().SubmitRequest(request, delegate);
  EXPECT_TRUE(manager().Deliver(request->id(), Event::NeedsUserApproval()));
  EXPECT_TRUE(manager().Deliver(request->id(), Event::Fail(9, std::string("denied"))));
  EXPECT_FALSE(manager().Deliver(request->id(), Event::Finish(0)));
  EXPECT_FALSE(manager().Deliver(12345, Event::Finish(0)));
  Drain();
  EXPECT_EQ(delegate->Seen(), (std::vector<std::string>{"approval", "fail 9 denied"}));
  EXPECT_TRUE(manager().Pending().empty());
}

TEST_F(SystemExtensionManagerTest, GoneDelegateIsNotCalled) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto request = manager().MakeRequest(Kind::kDeactivation, "com.x", platform::MainQueue());
  manager().SubmitRequest(request, delegate);
  delegate.reset();
  EXPECT_TRUE(manager().Deliver(request->id(), Event::Finish(0)));
  Drain();
}

TEST(FileUrlPathTest, OnlyFileAddressesHaveAPath) {
  struct Case {
    std::string url;
    std::string path;
  } cases[] = {
      {"file:///Library/SystemExtensions/A/x.systemextension/", "/Library/SystemExtensions/A/x.systemextension"},
      {"file:///a", "/a"},
      {"https://example.invalid/a", ""},
      {"file://", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::FileUrlPath(c.url), c.path) << c.url;
}

TEST(MainQueueTest, TasksRunInOrderOnItsThread) {
  std::vector<int> order;
  std::atomic<bool> all_main{true};
  for (int i = 0; i < 50; ++i) {
    platform::MainQueue().Async([&, i] {
      all_main = all_main && platform::IsMainThread();
      order.push_back(i);
    });
  }
  platform::MainQueue().Sync([] {});
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(all_main);
  EXPECT_FALSE(platform::IsMainThread());
  EXPECT_EQ(&platform::MainQueue(), &platform::MainQueue());
}

TEST(MainQueueTest, ServingTaskRunsThosePostedMeanwhile) {
  std::vector<std::string> order;
  std::promise<void> started;
  std::promise<void> posted;
  std::promise<void> ended;
  platform::MainQueue().Async([&] {
    order.push_back("serve start");
    platform::MainQueue().Async([&] { order.push_back("self posted"); });
    started.set_value();
    posted.get_future().wait();
    platform::MainQueue().ServeFor(std::chrono::milliseconds(200));
    order.push_back("serve end");
    ended.set_value();
  });
  started.get_future().wait();
  platform::MainQueue().Async([&] { order.push_back("other thread"); });
  posted.set_value();
  ended.get_future().wait();
  EXPECT_EQ(order, (std::vector<std::string>{"serve start", "self posted", "other thread", "serve end"}));
}

TEST(MainQueueTest, ServeForOffTheQueueDoesNothing) {
  bool ran = false;
  platform::SerialQueue queue("q");
  queue.Sync([] {});
  queue.ServeFor(std::chrono::milliseconds(1));
  queue.Sync([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(UrlOpenerTest, RecordsAddressesAndLoginItems) {
  auto& opener = platform::UrlOpener::Shared();
  opener.Reset();
  opener.OpenUrl("x-apple.systempreferences:com.apple.preference.security");
  opener.OpenLoginItemsSettings();
  EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"x-apple.systempreferences:com.apple.preference.security"}));
  EXPECT_EQ(opener.login_items_requests(), 1);
  opener.Reset();
  EXPECT_TRUE(opener.Opened().empty());
}

}  // namespace
