#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/read_source.h"
#include "testsupport/wait.h"

namespace {

struct SocketPair {
  int fds[2] = {-1, -1};
  SocketPair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0, fds), 0); }
  ~SocketPair() {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
};

bool WaitFor(const std::function<bool()>& done) { return testsupport::WaitFor(done, std::chrono::seconds(5)); }

TEST(ReadSource, EventsRunOnTheQueueOncePerReadAndStopAtCancel) {
  auto queue = std::make_shared<platform::SerialQueue>("read-source-test");
  SocketPair pair;
  std::atomic<int> reads{0};
  std::atomic<bool> on_queue{true};
  std::atomic<bool> cancelled{false};
  platform::ReadSource source(pair.fds[0], queue);
  source.SetEventHandler([&] {
    if (!queue->IsCurrent()) on_queue = false;
    char buf[16];
    if (recv(pair.fds[0], buf, sizeof(buf), 0) > 0) ++reads;
  });
  source.SetCancelHandler([&] {
    if (!queue->IsCurrent()) on_queue = false;
    cancelled = true;
  });
  // Nothing before Resume.
  ASSERT_EQ(send(pair.fds[1], "a", 1, 0), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(reads.load(), 0);
  source.Resume();
  ASSERT_EQ(send(pair.fds[1], "b", 1, 0), 1);
  ASSERT_EQ(send(pair.fds[1], "c", 1, 0), 1);
  EXPECT_TRUE(WaitFor([&] { return reads.load() == 3; }));
  source.Cancel();
  EXPECT_TRUE(source.IsCancelled());
  EXPECT_TRUE(WaitFor([&] { return cancelled.load(); }));
  ASSERT_EQ(send(pair.fds[1], "d", 1, 0), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(reads.load(), 3);
  EXPECT_TRUE(on_queue.load());
}

TEST(ReadSource, CancelHandlerReleasesCapturesAndDestructionCancels) {
  auto queue = std::make_shared<platform::SerialQueue>();
  SocketPair pair;
  auto token = std::make_shared<int>(1);
  std::weak_ptr<int> weak = token;
  {
    platform::ReadSource source(pair.fds[0], queue);
    source.SetEventHandler([token] {});
    source.SetCancelHandler([token] {});
    token.reset();
    source.Resume();
  }
  queue->Sync([] {});
  EXPECT_TRUE(weak.expired());
}

}  // namespace
