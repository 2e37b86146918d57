#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMetaType>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/notification_center.h"
#include "platform/system_notifications.h"
#include "platform/workspace/application_reopen.h"
#include "platform_testing/notify_probe.h"
#include "testsupport/child_process.h"
#include "testsupport/env_guard.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "utils/dock_click_handler.h"
#include "utils/notification_center.h"

namespace {

using UserInfo = std::map<std::string, std::string>;

const char kAudio[] = "VirtualAudioApplyNotification";
const char kSync[] = "relay.test.sync";

struct Received {
  std::string name;
  UserInfo info;
  bool on_main_thread = false;
};

void PostFromOtherThread(const std::string& name, std::optional<UserInfo> info) {
  std::thread([&] { platform::NotificationCenter::Default().Post({name, info}); }).join();
}

// A relay under test with what reached the main thread.
struct Relay {
  utils::NotificationCenter center;
  QObject context;
  std::vector<Received> got;

  Relay() {
    QObject::connect(&center, &utils::NotificationCenter::DidReceiveNotification, &context,
                     [this](std::string name, UserInfo info) {
                       got.push_back({name, info, QThread::currentThread() == QCoreApplication::instance()->thread()});
                     });
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& r : got) n += r.name == name ? 1 : 0;
    return n;
  }
  std::vector<Received> Without(const std::string& name) const {
    std::vector<Received> rest;
    for (const auto& r : got) {
      if (r.name != name) rest.push_back(r);
    }
    return rest;
  }
  // Registrations run in order on the relay's queue: once the sync name is
  // delivered, the names added before it are observed too.
  bool ObserveWithSync(const std::string& name) {
    center.AddObserver(name);
    return Settle(kSync);
  }
  // Once a marker added now is delivered, the changes asked before have run.
  bool Settle(const std::string& marker) {
    center.AddObserver(marker);
    return testsupport::WaitFor([&] {
      platform::NotificationCenter::Default().Post({marker, std::nullopt});
      QCoreApplication::processEvents();
      return Count(marker) > 0;
    });
  }
  // Everything posted before has reached the main thread once this returns:
  // a sync of its own number comes after it (earlier syncs may still be on
  // their way).
  bool Drain() {
    const std::string id = std::to_string(++drains);
    PostFromOtherThread(kSync, UserInfo{{"drain", id}});
    return testsupport::WaitFor([&] {
      QCoreApplication::processEvents();
      for (const auto& r : got) {
        if (r.name == kSync && r.info.count("drain") && r.info.at("drain") == id) return true;
      }
      return false;
    });
  }
  int drains = 0;
};

struct RelayCase {
  const char* what;
  std::function<void(Relay&)> body;
};

const RelayCase kRelayCases[] = {
    {"posted on another thread: one delivery on the main thread, logged",
     [](Relay& relay) {
       PostFromOtherThread(kAudio, UserInfo{{"VirtualAudioApplyNotificationTypeKey", "virtual_device"}});
       ASSERT_TRUE(relay.Drain());
       const auto got = relay.Without(kSync);
       ASSERT_EQ(got.size(), 1u);
       EXPECT_EQ(got[0].name, kAudio);
       EXPECT_EQ(got[0].info, (UserInfo{{"VirtualAudioApplyNotificationTypeKey", "virtual_device"}}));
       EXPECT_TRUE(got[0].on_main_thread);
       EXPECT_EQ(testsupport::GrepOwnLog("add notification = VirtualAudioApplyNotification").size(), 1u);
       const auto received = testsupport::GrepOwnLog("receive a notification = VirtualAudioApplyNotification, user_info = ");
       ASSERT_EQ(received.size(), 1u);
       EXPECT_NE(received[0].find("VirtualAudioApplyNotificationTypeKey"), std::string::npos);
       EXPECT_NE(received[0].find("virtual_device"), std::string::npos);
     }},
    {"two posts: in posting order",
     [](Relay& relay) {
       PostFromOtherThread(kAudio, UserInfo{{"n", "1"}});
       PostFromOtherThread(kAudio, UserInfo{{"n", "2"}});
       ASSERT_TRUE(relay.Drain());
       const auto got = relay.Without(kSync);
       ASSERT_EQ(got.size(), 2u);
       EXPECT_EQ(got[0].info.at("n"), "1");
       EXPECT_EQ(got[1].info.at("n"), "2");
     }},
    {"no user info: an empty map",
     [](Relay& relay) {
       PostFromOtherThread(kAudio, std::nullopt);
       ASSERT_TRUE(relay.Drain());
       const auto got = relay.Without(kSync);
       ASSERT_EQ(got.size(), 1u);
       EXPECT_TRUE(got[0].info.empty());
     }},
    {"empty names: nothing, no line",
     [](Relay& relay) {
       const auto adds = testsupport::GrepOwnLog("add notification = ").size();
       const auto removes = testsupport::GrepOwnLog("remove notification = ").size();
       relay.center.AddObserver("");
       relay.center.RemoveObserver("");
       PostFromOtherThread("", UserInfo{{"k", "v"}});
       ASSERT_TRUE(relay.Drain());
       EXPECT_TRUE(relay.Without(kSync).empty());
       EXPECT_EQ(testsupport::GrepOwnLog("add notification = ").size(), adds);
       EXPECT_EQ(testsupport::GrepOwnLog("remove notification = ").size(), removes);
     }},
    {"removed: logged, no delivery",
     [](Relay& relay) {
       relay.center.RemoveObserver(kAudio);
       ASSERT_TRUE(relay.Settle("relay.test.marker"));
       PostFromOtherThread(kAudio, std::nullopt);
       ASSERT_TRUE(relay.Drain());
       EXPECT_EQ(relay.Count(kAudio), 0);
       EXPECT_EQ(testsupport::GrepOwnLog("remove notification = VirtualAudioApplyNotification").size(), 1u);
     }},
};

void RunRelayCase(const RelayCase& c) {
  const auto result = testsupport::RunInChild({}, [&] {
    int argc = 1;
    char name[] = "corvane_relay_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    Relay relay;
    ASSERT_TRUE(relay.ObserveWithSync(kAudio));
    c.body(relay);
  });
  EXPECT_TRUE(result.Ok()) << c.what << "\n" << result.out << result.err;
}

TEST(NotificationRelay, Cases) {
  for (const auto& c : kRelayCases) RunRelayCase(c);
}

TEST(NotificationRelay, NothingIsEmittedOnceDestroyedAmidPosts) {
  const auto result = testsupport::RunInChild({}, [] {
    int argc = 1;
    char name[] = "corvane_relay_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    EXPECT_EQ(QMetaType::type("NotificationUserInfo"), QMetaType::UnknownType);
    auto* center = new utils::NotificationCenter;
    EXPECT_NE(QMetaType::type("NotificationUserInfo"), QMetaType::UnknownType);
    // The same type as the signal spells it, so queued calls carry it.
    EXPECT_EQ(QMetaType::type("NotificationUserInfo"), QMetaType::type("std::map<std::string,std::string>"));

    std::atomic<bool> destroyed{false};
    std::atomic<int> emitted{0};
    std::atomic<int> emitted_after{0};
    QObject::connect(
        center, &utils::NotificationCenter::DidReceiveNotification, center,
        [&](std::string, UserInfo) {
          ++emitted;
          if (destroyed) ++emitted_after;
        },
        Qt::DirectConnection);
    center->AddObserver(kAudio);
    std::atomic<bool> stop{false};
    std::atomic<int> posts{0};
    std::thread poster([&] {
      while (!stop) {
        platform::NotificationCenter::Default().Post({kAudio, UserInfo{{"k", "v"}}});
        ++posts;
      }
    });
    ASSERT_TRUE(testsupport::WaitFor([&] { return emitted.load() > 10; }));
    delete center;
    destroyed = true;
    // Many more posts after the relay went.
    const int after = posts.load();
    ASSERT_TRUE(testsupport::WaitFor([&] { return posts.load() > after + 1000; }));
    stop = true;
    poster.join();
    EXPECT_EQ(emitted_after.load(), 0);
  });
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
}

// Clicks on the application's icon, as the system would deliver them, reach
// an observer in another process.
struct DockCase {
  const char* what;
  bool application;
  bool original_handler;
  const char* line;  // the one "dock click handler" line, or null for none
};

const DockCase kDockCases[] = {
    {"no application object: nothing", false, false, nullptr},
    {"no handler there: added", true, false, "Registered dock click handler"},
    {"a handler there: replaced", true, true, "Registered dock click handler (replaced original method)"},
};

TEST(DockClick, EachClickPostsOneReopenNotification) {
  const std::string sync = "corvane.test.sync";
  const std::string got_reopen = std::string("got ") + utils::kClientReopenNotification;
  for (const auto& c : kDockCases) {
    testsupport::TempDir runtime("dock");
    testsupport::EnvGuard xdg("XDG_RUNTIME_DIR", runtime.path());
    platform_testing::NotifyProbe probe(NOTIFY_PROBE, {utils::kClientReopenNotification, sync},
                                        runtime.path() + "/probe.out");
    ASSERT_TRUE(probe.WaitFor("ready")) << c.what;
    const auto result = testsupport::RunInChild({{"XDG_RUNTIME_DIR", runtime.path()}}, [&] {
      int argc = 1;
      char name[] = "corvane_relay_test";
      char* argv[] = {name, nullptr};
      std::unique_ptr<QApplication> app;
      if (c.application) app = std::make_unique<QApplication>(argc, argv);
      auto hook = platform::ApplicationReopen::Default();
      ASSERT_NE(hook, nullptr);
      int original_calls = 0;
      if (c.original_handler) {
        ASSERT_TRUE(hook->AddHandler([&] {
          ++original_calls;
          return false;
        }));
      }
      utils::SetupDockClickHandler();
      const auto lines = testsupport::GrepOwnLog("dock click handler");
      if (!c.line) {
        EXPECT_TRUE(lines.empty());
        EXPECT_FALSE(hook->HasHandler());
        EXPECT_TRUE(hook->Reopen(false));
        platform::SystemNotificationCenter::Default()->Post(sync);
        return;
      }
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].substr(lines[0].size() - std::string(c.line).size()), c.line);
      // No window, then a shown one: one notification per click.
      EXPECT_TRUE(hook->Reopen(false));
      QWidget window;
      window.show();
      EXPECT_TRUE(hook->Reopen(true));
      EXPECT_EQ(original_calls, 0);
      platform::SystemNotificationCenter::Default()->Post(sync);
    });
    ASSERT_TRUE(result.Ok()) << c.what << "\n" << result.out << result.err;
    ASSERT_TRUE(probe.WaitFor("got " + sync)) << c.what;
    EXPECT_EQ(probe.Count(got_reopen), c.line ? 2 : 0) << c.what;
  }
}

}  // namespace
