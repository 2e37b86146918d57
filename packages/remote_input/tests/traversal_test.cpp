// Remote-input error codes and the traversal probe on an io_context of the
// test's own, with a recording send function.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "remote_input/common/network/error_code.h"
#include "remote_input/common/network/traversal.h"
#include "test_util.h"
#include "testsupport/wait.h"

namespace vexa {
namespace ril {
namespace {

using namespace std::chrono_literals;

TEST(RemoteInputErrorTest, MessagesAndSourceCondition) {
  struct Case {
    int value;
    const char* message;
  };
  const Case cases[] = {
      {0, "Ok"},
      {-3000, "Bad context"},
      {-3001, "Invalid message which is unable to parse"},
      {-3002, "Broken message connection"},
      {-3003, "Illegal message packet"},
      {-3004, "Fail to send data"},
      {-3005, "Unknown remote input error"},
      {-3006, "Unknown message id"},
      {-3007, "Client error"},
      {17, "Unrecognized error"},
      {-3008, "Unrecognized error"},
  };
  const std::error_condition source0(0, ErrorSourceCategory::Instance());
  const std::error_condition source1(1, ErrorSourceCategory::Instance());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::error_code ec = MakeErrorCode(c.value);
    EXPECT_EQ(ec.message(), c.message);
    EXPECT_STREQ(ec.category().name(), "remote_input");
    EXPECT_TRUE(ec == source0);
    EXPECT_FALSE(ec == source1);
  }
  EXPECT_EQ(make_error_code(Errc::kClientError), MakeErrorCode(-3007));
  EXPECT_EQ(std::error_code(Errc::kInvalidMessage).message(), "Invalid message which is unable to parse");
  EXPECT_STREQ(ErrorSourceCategory::Instance().name(), "remote input error source");
  EXPECT_EQ(ErrorSourceCategory::Instance().message(0), "Remote input error");
  EXPECT_EQ(ErrorSourceCategory::Instance().message(1), "Unrecognized error");
  // A generic code of the same value belongs elsewhere.
  EXPECT_FALSE(std::make_error_code(std::errc::io_error) == source0);
  EXPECT_FALSE(std::error_code(-3007, std::generic_category()) == source0);
}

// Runs an io_context on a thread until destroyed; records what is sent.
class TraversalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    thread_ = std::thread([this] { io_.run(); });
  }
  void TearDown() override {
    work_.reset();
    io_.stop();
    thread_.join();
  }
  std::function<void(const std::vector<uint8_t>&)> Recorder() {
    return [this](const std::vector<uint8_t>& bytes) {
      std::lock_guard<std::mutex> lock(mutex_);
      sent_.push_back(bytes);
    };
  }
  size_t Sent() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_.size();
  }
  std::vector<std::vector<uint8_t>> All() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
  }
  // Runs f on the io thread and waits.
  template <typename F>
  void OnIo(F f) {
    std::promise<void> done;
    asio::post(io_, [&] {
      f();
      done.set_value();
    });
    done.get_future().wait();
  }

  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_ = asio::make_work_guard(io_);
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::vector<uint8_t>> sent_;
};

TEST_F(TraversalTest, BurstAtOnceAndAgainEveryPeriod) {
  ritest::LogMark mark;
  // Long enough that the first burst is counted before the second.
  auto traversal = std::make_unique<Traversal>(300ms);
  traversal->SetPort(5000, 40000);
  OnIo([&] { traversal->Startup(io_, Recorder()); });
  EXPECT_EQ(Sent(), 5u);
  EXPECT_EQ(mark.Count("Send traversal data, remote port = 40000", 'I'), 1u);
  ASSERT_TRUE(testsupport::WaitFor([&] { return Sent() >= 10; }, 10s));
  EXPECT_EQ(mark.Count("Send traversal data, remote port = 40000"), 2u);
  for (const auto& datagram : All()) EXPECT_EQ(datagram, std::vector<uint8_t>{0x00});
  // With a port set, nothing is a traversal datagram.
  EXPECT_FALSE(traversal->Check({0x01, 0xAB}));
  EXPECT_FALSE(traversal->Check({0x00}));
  EXPECT_EQ(mark.Count("Recv NAT traversal data"), 0u);
  OnIo([&] { traversal.reset(); });
}

TEST_F(TraversalTest, WithoutRemotePortOnlyRecognisesProbes) {
  ritest::LogMark mark;
  Traversal traversal(10ms);
  traversal.SetPort(5000, 0);
  OnIo([&] { traversal.Startup(io_, Recorder()); });
  EXPECT_TRUE(traversal.Check({0x01, 0xAB}));
  EXPECT_EQ(mark.Count("Recv NAT traversal data, data: 01 AB", 'I'), 1u);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(Sent(), 0u);
  EXPECT_EQ(mark.Count("Send traversal data"), 0u);
}

TEST(TraversalLifeTest, DestroyingAProbingTraversalLogsTheCancelledWaitOnce) {
  ritest::LogMark mark;
  asio::io_context io;
  size_t sent = 0;
  auto traversal = std::make_unique<Traversal>();
  traversal->SetPort(1, 40000);
  traversal->Startup(io, [&](const std::vector<uint8_t>&) { ++sent; });
  EXPECT_EQ(sent, 5u);
  // Restarting replaces the timer: the first wait ends with an error too.
  traversal->Startup(io, [&](const std::vector<uint8_t>&) { ++sent; });
  EXPECT_EQ(sent, 10u);
  io.poll();
  EXPECT_EQ(mark.Count("when timer async_wait", 'E'), 1u);
  traversal.reset();
  io.poll();
  EXPECT_EQ(mark.Count("when timer async_wait", 'E'), 2u);
  EXPECT_EQ(sent, 10u);
  // Nothing is left to run.
  EXPECT_EQ(io.poll(), 0u);
}

}  // namespace
}  // namespace ril
}  // namespace vexa
