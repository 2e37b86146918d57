#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <asio/post.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "vexa_fixtures/pipe_fixture.h"
#include "recording_node.h"
#include "../test_util.h"
#include "testsupport/log_file.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/data_pipe.h"

namespace udc_test {
namespace {

using json = nlohmann::json;
using vexa::v1::BasePipe;
using vexa::v1::DataPipe;
using vexa::v1::Executor;

class DataPipeTest : public PipeFixture {
 protected:
  void TearDown() override {
    data_.reset();
    Exec([this] { b_pipe_.reset(); });
    PipeFixture::TearDown();
  }

  // A data pipe on port A, a base pipe on port B (Core) collecting texts.
  void MakePipes(const std::string& name) {
    Exec([&] {
      auto io = std::make_unique<asio::io_context>();
      auto pipe = std::make_unique<BasePipe>(ProxyA(*io), true);
      data_ = std::make_unique<DataPipe>(name, std::move(io), std::move(pipe));
      b_pipe_ = std::make_unique<BasePipe>(ProxyB(Executor::GetCoreContext()), true);
      b_pipe_->Recv([this](Bytes&& bytes, const json&) { received_.push_back(S(bytes)); });
    });
  }
  std::string NodesNameOnPipeThread() {
    std::promise<std::string> names;
    asio::post(data_->GetIoContext(), [&] { names.set_value(data_->GetNodesName()); });
    return names.get_future().get();
  }
  std::thread::id PipeThread() {
    std::promise<std::thread::id> id;
    asio::post(data_->GetIoContext(), [&] { id.set_value(std::this_thread::get_id()); });
    return id.get_future().get();
  }

  std::unique_ptr<DataPipe> data_;
  std::unique_ptr<BasePipe> b_pipe_;
  std::vector<std::string> received_;  // Core only
};

TEST_F(DataPipeTest, OwnsANamedThreadFromConstructionToDestruction) {
  MakePipes("svc.video");
  ASSERT_TRUE(vexa_test::WaitFor([] { return vexa_test::CountThreads("svc.video") == 1; }));
  ASSERT_TRUE(vexa_test::WaitFor([] { return !testsupport::GrepOwnLog("Thread svc.video run").empty(); }));
  EXPECT_EQ(data_->GetPid(), kPid);
  EXPECT_EQ(data_->GetRequirement(), (vexa::v1::Requirement{true, 1, -1}));
  data_.reset();
  EXPECT_TRUE(vexa_test::ThreadGone("svc.video")) << "joined before the destructor returns";
  EXPECT_EQ(testsupport::GrepOwnLog("Thread svc.video exit").size(), 1u);
}

TEST_F(DataPipeTest, ForceSendReturnsAfterTheFirstNodeRanOnThePipesThread) {
  auto journal = std::make_shared<Journal>();
  MakePipes("svc.send");
  data_->AppendNode<RecordingNode>("A", journal)->AppendNode<RecordingNode>("B", journal);
  EXPECT_EQ(data_->GetNodesName(), "Head<-->A<-->B<-->Tail");
  const auto pipe_thread = PipeThread();
  for (int i = 0; i < 20; ++i) {
    data_->ForceSend(B(std::to_string(i)), json{{"i", i}});
    const auto events = journal->Events();
    ASSERT_EQ(events.size(), 2u * (i + 1));
    EXPECT_EQ(events[2 * i].node, "A");
    EXPECT_EQ(events[2 * i].thread, pipe_thread);
    EXPECT_EQ(events[2 * i].meta, (json{{"i", i}}));
  }
  ASSERT_TRUE(WaitOnCore([&] { return received_.size() == 20; }));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(received_[i], std::to_string(i));
}

TEST_F(DataPipeTest, AReceiveHandlerMaySendOnItsOwnPipe) {
  MakePipes("svc.echo");
  std::atomic<int> echoed{0};
  std::thread::id handler_thread;
  data_->Recv([&](Bytes&& bytes, const json&) {
    handler_thread = std::this_thread::get_id();
    data_->ForceSend(B("echo:" + S(bytes)), json());
    ++echoed;
  });
  Exec([&] {
    for (int i = 0; i < 3; ++i) b_pipe_->ForceSend(B(std::to_string(i)), json());
  });
  ASSERT_TRUE(vexa_test::WaitFor([&] { return echoed == 3; }));
  ASSERT_TRUE(WaitOnCore([&] { return received_.size() == 3; }));
  EXPECT_EQ(received_, (std::vector<std::string>{"echo:0", "echo:1", "echo:2"}));
  EXPECT_EQ(handler_thread, PipeThread());
}

TEST_F(DataPipeTest, AppendNodeFromTwoThreadsAppendsBoth) {
  auto journal = std::make_shared<Journal>();
  MakePipes("svc.nodes");
  std::atomic<bool> go{false};
  auto append = [&](const std::string& name) {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < 20; ++i) {
      const std::string node = name + std::to_string(i);
      data_->AppendNode(std::make_shared<RecordingNode>(node, journal));
      // In the chain once the call returns; read where the chain is changed,
      // since the other thread's append may be running.
      EXPECT_NE(NodesNameOnPipeThread().find("<-->" + node + "<-->"), std::string::npos);
    }
  };
  std::thread x(append, "X");
  std::thread y(append, "Y");
  go = true;
  x.join();
  y.join();
  data_->ForceSend(B("through"), json());
  EXPECT_EQ(journal->Count("Pack"), 40u);
}

TEST_F(DataPipeTest, ACallerBlockedOnADroppedCallReturns) {
  auto journal = std::make_shared<Journal>();
  MakePipes("svc.drop");
  auto node = std::make_shared<RecordingNode>("A", journal);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> packs_started{0};
  node->SetBlock([&] {
    if (packs_started++ == 0) released.wait();
  });
  data_->AppendNode(node);
  // The callers hold the pipe itself: the destroyer clears data_ under them.
  DataPipe* const pipe = data_.get();

  // The first call blocks the pipe's thread; the second waits behind it.
  std::thread first([&, pipe] { pipe->ForceSend(B("first"), json()); });
  ASSERT_TRUE(vexa_test::WaitFor([&] { return packs_started == 1; }));
  std::atomic<bool> second_returned{false};
  std::thread second([&, pipe] {
    pipe->ForceSend(B("second"), json());
    second_returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));

  asio::io_context* io = &pipe->GetIoContext();
  std::thread destroyer([&] { data_.reset(); });
  ASSERT_TRUE(vexa_test::WaitFor([&] { return io->stopped(); }));
  release.set_value();
  destroyer.join();
  first.join();
  second.join();
  EXPECT_TRUE(second_returned);
  EXPECT_EQ(packs_started, 1) << "the dropped call never ran";
  EXPECT_EQ(testsupport::GrepOwnLog("Call dropped: data pipe destroyed").size(), 1u);
}

TEST_F(DataPipeTest, AnExceptionOfACallReachesTheCaller) {
  auto journal = std::make_shared<Journal>();
  MakePipes("svc.throw");
  auto node = std::make_shared<RecordingNode>("A", journal);
  node->SetBlock([] { throw std::runtime_error("node failed"); });
  data_->AppendNode(node);
  EXPECT_THROW(data_->ForceSend(B("x"), json()), std::runtime_error);
  node->SetBlock({});
  data_->ForceSend(B("y"), json());
  ASSERT_TRUE(WaitOnCore([&] { return received_.size() == 1; }));
  EXPECT_EQ(received_[0], "y");
}

}  // namespace
}  // namespace udc_test
