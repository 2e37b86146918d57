#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/system_notifications.h"
#include "platform_testing/notify_probe.h"
#include "testsupport/env_guard.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace {

using platform::SystemNotificationCenter;
using platform_testing::NotifyProbe;

const char kPing[] = "corvane.test.ping";
const char kSync[] = "corvane.test.sync";

// Each case its own runtime folder, so parallel cases never meet.
class SystemNotifications : public ::testing::Test {
 protected:
  testsupport::TempDir runtime_{"notify"};
  testsupport::EnvGuard xdg_{"XDG_RUNTIME_DIR", runtime_.path()};

  std::string Out(const std::string& name) const { return runtime_.path() + "/" + name + ".out"; }
  std::string Folder() const { return runtime_.path() + "/corvane-notify"; }
};

int SendRaw(const std::string& path, const std::string& bytes) {
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  const int rc = static_cast<int>(
      ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)));
  ::close(fd);
  return rc;
}

TEST_F(SystemNotifications, APostReachesEveryObservingProcessOnceInAPrivateFolder) {
  NotifyProbe first(NOTIFY_PROBE, {kPing, kSync}, Out("first"));
  NotifyProbe second(NOTIFY_PROBE, {kPing, kSync}, Out("second"));
  NotifyProbe deaf(NOTIFY_PROBE, {"corvane.test.other", kSync}, Out("deaf"));
  ASSERT_TRUE(first.WaitFor("ready"));
  ASSERT_TRUE(second.WaitFor("ready"));
  ASSERT_TRUE(deaf.WaitFor("ready"));

  auto center = SystemNotificationCenter::Default();
  ASSERT_NE(center, nullptr);
  std::atomic<int> own_pings{0};
  std::atomic<int> own_syncs{0};
  int key = 0;
  ASSERT_TRUE(center->AddObserver(&key, kPing, [&](void* observer, const std::string& name) {
    EXPECT_EQ(observer, &key);
    EXPECT_EQ(name, kPing);
    ++own_pings;
  }));
  ASSERT_TRUE(center->AddObserver(&key, kSync, [&](void*, const std::string&) { ++own_syncs; }));

  ASSERT_TRUE(center->Post(kPing));
  ASSERT_TRUE(center->Post("corvane.test.unobserved"));
  ASSERT_TRUE(center->Post(kSync));
  const std::string got_sync = std::string("got ") + kSync;
  ASSERT_TRUE(first.WaitFor(got_sync));
  ASSERT_TRUE(second.WaitFor(got_sync));
  ASSERT_TRUE(deaf.WaitFor(got_sync));
  ASSERT_TRUE(testsupport::WaitFor([&] { return own_syncs.load() == 1; }));

  // One sender's datagrams arrive in order: the ping came before the sync.
  const std::string got_ping = std::string("got ") + kPing;
  EXPECT_EQ(first.Lines(), (std::vector<std::string>{"ready", got_ping, got_sync}));
  EXPECT_EQ(second.Lines(), (std::vector<std::string>{"ready", got_ping, got_sync}));
  EXPECT_EQ(deaf.Lines(), (std::vector<std::string>{"ready", got_sync}));
  EXPECT_EQ(own_pings.load(), 1);

  struct stat st {};
  ASSERT_EQ(::lstat(Folder().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  center->RemoveEveryObserver(&key);
}

TEST_F(SystemNotifications, StrangeDatagramsAreDroppedUnread) {
  // The longest name there may be, observed.
  const std::string longest =
      "corvane.test." + std::string(SystemNotificationCenter::kMaxNameLength - 13, 'L');
  ASSERT_EQ(longest.size(), SystemNotificationCenter::kMaxNameLength);
  NotifyProbe probe(NOTIFY_PROBE, {kPing, longest, kSync}, Out("probe"));
  ASSERT_TRUE(probe.WaitFor("ready"));
  const std::string socket = Folder() + "/" + std::to_string(probe.pid()) + ".sock";
  const std::string ping = kPing;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"oversized, an observed name first", longest + "x"},
      {"far oversized", longest + std::string(4096, 'x')},
      {"the name and a NUL", ping + std::string(1, '\0')},
      {"a prefix of the name", ping.substr(0, ping.size() - 1)},
      {"upper case", "CORVANE.TEST.PING"},
      {"empty", ""},
  };
  for (const auto& c : cases) ASSERT_GE(SendRaw(socket, c.bytes), 0) << c.what;
  ASSERT_GE(SendRaw(socket, longest), 0);
  ASSERT_GE(SendRaw(socket, kSync), 0);
  ASSERT_TRUE(probe.WaitFor(std::string("got ") + kSync));
  EXPECT_EQ(probe.Count(std::string("got ") + kPing), 0);
  EXPECT_EQ(probe.Count("got " + longest), 1);

  auto center = SystemNotificationCenter::Default();
  EXPECT_FALSE(center->Post(longest + "x"));
  EXPECT_FALSE(center->Post(""));
  EXPECT_FALSE(center->AddObserver(nullptr, "", [](void*, const std::string&) {}));
  EXPECT_FALSE(center->AddObserver(nullptr, longest + "x", [](void*, const std::string&) {}));
}

TEST_F(SystemNotifications, OnlyAFolderOfTheUserIsUsed) {
  namespace fs = std::filesystem;
  const std::string elsewhere = runtime_.path() + "/elsewhere";
  fs::create_directory(elsewhere);
  struct Case {
    const char* what;
    std::function<void(const std::string&)> prepare;
    bool usable;
  } cases[] = {
      {"missing: made", [](const std::string&) {}, true},
      {"open to others: narrowed", [](const std::string& f) { fs::create_directory(f); ::chmod(f.c_str(), 0777); }, true},
      {"a link to a folder", [&](const std::string& f) { fs::create_directory_symlink(elsewhere, f); }, false},
      {"a file", [](const std::string& f) { std::ofstream(f) << "x"; }, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string folder = runtime_.path() + "/relay" + std::to_string(n++);
    c.prepare(folder);
    auto relay = platform::MakeNotificationRelay(folder);
    EXPECT_EQ(relay->Post(kPing), c.usable) << c.what;
    EXPECT_EQ(relay->AddObserver(nullptr, kPing, [](void*, const std::string&) {}), c.usable) << c.what;
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0) << c.what;
    if (c.usable) {
      EXPECT_EQ(st.st_mode & 07777, 0700u) << c.what;
    }
  }
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(SystemNotifications, RemovedObserversAndEndedProcessesGetNothing) {
  auto relay = platform::MakeNotificationRelay(Folder());
  std::atomic<int> kept{0};
  std::atomic<int> removed{0};
  std::atomic<int> self_removed{0};
  int a = 0, b = 0, c = 0;
  ASSERT_TRUE(relay->AddObserver(&a, kPing, [&](void*, const std::string&) { ++kept; }));
  ASSERT_TRUE(relay->AddObserver(&b, kPing, [&](void*, const std::string&) { ++removed; }));
  ASSERT_TRUE(relay->AddObserver(&c, kPing, [&](void*, const std::string&) {
    ++self_removed;
    relay->RemoveObserver(&c, kPing);
  }));
  relay->RemoveObserver(&b, kPing);
  ASSERT_TRUE(relay->Post(kPing));
  ASSERT_TRUE(testsupport::WaitFor([&] { return kept.load() == 1; }));
  ASSERT_TRUE(relay->Post(kPing));
  ASSERT_TRUE(testsupport::WaitFor([&] { return kept.load() == 2; }));
  EXPECT_EQ(removed.load(), 0);
  EXPECT_EQ(self_removed.load(), 1);

  // A socket left by an ended process is removed by the next post.
  const std::string stale = Folder() + "/999999999.sock";
  {
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, stale.c_str(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
  }
  ASSERT_TRUE(relay->Post(kPing));
  EXPECT_FALSE(std::filesystem::exists(stale));

  // The relay's own socket goes with it.
  relay->RemoveEveryObserver(&a);
  relay.reset();
  EXPECT_TRUE(std::filesystem::is_empty(Folder()));
}

TEST_F(SystemNotifications, RemovalWaitsForARunningCallback) {
  auto relay = platform::MakeNotificationRelay(Folder());
  std::atomic<bool> inside{false};
  std::atomic<bool> release{false};
  std::atomic<bool> finished{false};
  int key = 0;
  ASSERT_TRUE(relay->AddObserver(&key, kPing, [&](void*, const std::string&) {
    inside = true;
    while (!release) std::this_thread::yield();
    finished = true;
  }));
  ASSERT_TRUE(relay->Post(kPing));
  ASSERT_TRUE(testsupport::WaitFor([&] { return inside.load(); }));
  std::thread remover([&] {
    relay->RemoveObserver(&key, kPing);
    // Only after the running call has ended.
    EXPECT_TRUE(finished.load());
  });
  release = true;
  remover.join();
}

}  // namespace
