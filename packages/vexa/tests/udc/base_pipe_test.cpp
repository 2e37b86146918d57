#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../test_util.h"
#include "recording_node.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"
#include "vexa/network/station/port_proxy.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa_fixtures/pipe_fixture.h"

namespace udc_test {
namespace {

using json = nlohmann::json;
using vexa::v1::BasePipe;
using vexa::v1::Executor;

class BasePipeTest : public PipeFixture {
 protected:
  void TearDown() override {
    Exec([this] {
      a_pipe_.reset();
      b_pipe_.reset();
    });
    PipeFixture::TearDown();
  }

  // Pipes on both ports, on the Core context.
  void MakePipes(bool fireAndForgetA, bool fireAndForgetB = true) {
    Exec([&] {
      a_pipe_ = std::make_unique<BasePipe>(ProxyA(Executor::GetCoreContext()), fireAndForgetA);
      b_pipe_ = std::make_unique<BasePipe>(ProxyB(Executor::GetCoreContext()), fireAndForgetB);
    });
  }
  void ReceiveOnB() {
    Exec([this] { b_pipe_->Recv([this](Bytes&& bytes, const json& meta) { received_.push_back(S(bytes)); }); });
  }

  std::unique_ptr<BasePipe> a_pipe_;
  std::unique_ptr<BasePipe> b_pipe_;
  std::vector<std::string> received_;  // Core only
};

TEST_F(BasePipeTest, ChainOrderOfAppendedNodesAndClear) {
  auto sender = std::make_shared<Journal>();
  auto receiver = std::make_shared<Journal>();
  MakePipes(true);
  Exec([&] {
    EXPECT_EQ(a_pipe_->GetNodesName(), "Head<-->Tail");
    BasePipe* self = a_pipe_->AppendNode<RecordingNode>("A", sender)->AppendNode<RecordingNode>("B", sender);
    EXPECT_EQ(self, a_pipe_.get());
    EXPECT_EQ(a_pipe_->GetNodesName(), "Head<-->A<-->B<-->Tail");
    b_pipe_->AppendNode<RecordingNode>("A", receiver)->AppendNode<RecordingNode>("B", receiver);
  });
  ReceiveOnB();
  Exec([&] { a_pipe_->ForceSend(B("one"), json()); });
  ASSERT_TRUE(WaitOnCore([&] { return received_.size() == 1; }));
  EXPECT_EQ(sender->Order(), (std::vector<std::string>{"A.Pack", "B.Pack"}));
  EXPECT_EQ(receiver->Order(), (std::vector<std::string>{"B.Unpack", "A.Unpack"}));

  Exec([&] {
    a_pipe_->ClearNodes();
    b_pipe_->ClearNodes();
    EXPECT_EQ(a_pipe_->GetNodesName(), "Head<-->Tail");
    a_pipe_->ForceSend(B("two"), json());
  });
  ASSERT_TRUE(WaitOnCore([&] { return received_.size() == 2; }));
  EXPECT_EQ(received_, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(sender->Events().size(), 2u) << "cleared nodes see nothing";
  EXPECT_EQ(receiver->Events().size(), 2u);
}

TEST_F(BasePipeTest, NodesSeeTheGivenMetaOrAnEmptyObject) {
  struct Case {
    json given;
    json seen;
  } cases[] = {
      {json(), json::object()},
      {json(json::value_t::discarded), json::object()},
      {json::object(), json::object()},
      {json{{"seq", 5}}, json{{"seq", 5}}},
  };
  auto journal = std::make_shared<Journal>();
  MakePipes(true);
  Exec([&] { a_pipe_->AppendNode<RecordingNode>("A", journal); });
  for (const auto& c : cases) {
    journal->Clear();
    Exec([&] { a_pipe_->ForceSend(B("x"), c.given); });
    const auto events = journal->Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].meta, c.seen) << c.given.dump();
  }
}

TEST_F(BasePipeTest, TrySendOnABusyChainDoesNothing) {
  auto journal = std::make_shared<Journal>();
  auto node = std::make_shared<RecordingNode>("A", journal);
  int idle = 0;
  MakePipes(true);
  Exec([&] {
    a_pipe_->AppendNode(node);
    a_pipe_->SetIdleNotify([&] { ++idle; });
    node->SetBusy(true);
    EXPECT_FALSE(a_pipe_->TrySend(B("x"), json()));
    EXPECT_EQ(journal->Count("Pack"), 0u);
    EXPECT_EQ(idle, 0);
    node->SetBusy(false);
    EXPECT_TRUE(a_pipe_->TrySend(B("x"), json()));
    EXPECT_EQ(journal->Count("Pack"), 1u);
    EXPECT_GT(idle, 0);
  });
}

TEST_F(BasePipeTest, FireAndForgetCompletesBeforeForceSendReturns) {
  MakePipes(true);
  HoldCompletionsOfA(true);
  int idle = 0;
  Exec([&] {
    a_pipe_->SetIdleNotify([&] { ++idle; });
    a_pipe_->ForceSend(B("x"), json());
    // Once from the port output, once after the chain took the buffer.
    EXPECT_EQ(idle, 2);
    for (int i = 0; i < 6; ++i) a_pipe_->ForceSend(B("y"), json());
    EXPECT_TRUE(a_pipe_->TrySend(B("z"), json())) << "the tail never keeps a buffer";
  });
  EXPECT_EQ(SentByA().size(), 8u);
}

TEST_F(BasePipeTest, WithoutFireAndForgetTheTailWaitsForThePortsCompletion) {
  constexpr size_t kWindow = BasePipe::kTailWindow;
  MakePipes(false);
  HoldCompletionsOfA(true);
  int idle = 0;
  Exec([&] {
    a_pipe_->SetIdleNotify([&] { ++idle; });
    a_pipe_->ForceSend(B("0"), json());
    EXPECT_EQ(idle, 1) << "only the notice after the send";
  });
  ASSERT_EQ(HeldA(), 1u);
  ReleaseA();
  ASSERT_TRUE(WaitOnCore([&] { return idle == 2; })) << "the completion, posted back, notifies";

  // Three outstanding buffers beyond the busy window make the chain busy.
  // A window of buffers goes to the port unanswered; the rest stay in the tail.
  constexpr size_t kBusy = BasePipe::kTailBusyWindow + 3;
  const size_t waiting = 3;
  Exec([&] {
    for (size_t i = 1; i < kBusy; ++i) a_pipe_->ForceSend(B(std::to_string(i)), json());
    EXPECT_TRUE(a_pipe_->TrySend(B(std::to_string(kBusy)), json()));
    EXPECT_FALSE(a_pipe_->TrySend(B("refused"), json()));
    for (size_t i = kBusy + 1; i <= kWindow + waiting; ++i) a_pipe_->ForceSend(B(std::to_string(i)), json());
  });
  ASSERT_TRUE(vexa_test::WaitFor([&] { return HeldA() == kWindow; }));
  EXPECT_EQ(SentByA().size(), 1 + kWindow) << "no more than a window in flight";
  // A false result completes like a true one and lets the waiting ones go.
  ReleaseA(false);
  ASSERT_TRUE(vexa_test::WaitFor([&] { return HeldA() == waiting; }));
  ReleaseA(false);
  ASSERT_TRUE(WaitOnCore([&] { return a_pipe_->TrySend(B("last"), json()); }));
  ASSERT_TRUE(vexa_test::WaitFor([&] { return SentByA().size() == kWindow + waiting + 2; }));
  const auto sent = SentByA();
  for (size_t i = 0; i <= kWindow + waiting; ++i) ASSERT_EQ(S(sent[i]), std::to_string(i)) << "in order, once each";
  EXPECT_EQ(S(sent.back()), "last");
}

TEST_F(BasePipeTest, TailBusyBytesRefuseWhileTheUnsentBytesReachTheBound) {
  MakePipes(false);
  HoldCompletionsOfA(true);
  const Bytes big(600, 'b');
  Exec([&] {
    a_pipe_->SetTailBusyBytes(1000);
    EXPECT_TRUE(a_pipe_->TrySend(big, json()));
    EXPECT_TRUE(a_pipe_->TrySend(B("small"), json())) << "605 bytes outstanding";
    EXPECT_TRUE(a_pipe_->TrySend(big.data(), big.size(), json())) << "1205 from now on";
    EXPECT_FALSE(a_pipe_->TrySend(B("refused"), json()));
    EXPECT_FALSE(a_pipe_->TrySend(big.data(), big.size(), json()));
  });
  ASSERT_TRUE(vexa_test::WaitFor([&] { return HeldA() == 3; }));
  ReleaseA();
  ASSERT_TRUE(WaitOnCore([&] { return a_pipe_->TrySend(B("after"), json()); }));
  ASSERT_TRUE(vexa_test::WaitFor([&] { return SentByA().size() == 4; }));
  const auto sent = SentByA();
  EXPECT_EQ(sent[0], big);
  EXPECT_EQ(S(sent[1]), "small");
  EXPECT_EQ(sent[2], big);
  EXPECT_EQ(S(sent[3]), "after");
  Exec([&] {
    a_pipe_->SetTailBusyBytes(0);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(a_pipe_->TrySend(big, json())) << i << ": no bound by bytes";
  });
}

TEST_F(BasePipeTest, SenderResumedByTheIdleNoticeDeliversEverythingInOrder) {
  constexpr int kCount = 1000;
  MakePipes(false);
  ReceiveOnB();
  int next = 0;
  int refused = 0;
  std::function<void()> pump = [&] {
    while (next < kCount) {
      // Counted before sending: the send may resume this pump from inside.
      const int n = next++;
      if (!a_pipe_->TrySend(B(std::to_string(n)), json())) {
        next = n;  // nothing was sent, nothing ran
        ++refused;
        return;
      }
    }
  };
  Exec([&] {
    a_pipe_->SetIdleNotify([&] { pump(); });
    pump();
  });
  ASSERT_TRUE(WaitOnCore([&] { return received_.size() == static_cast<size_t>(kCount); }));
  EXPECT_GT(refused, 0) << "the chain must have pushed back at least once";
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(received_[i], std::to_string(i));
}

// A 2-byte length in front of every body, written from the size alone.
struct LengthPacket {
  static constexpr size_t kHeaderSize = 2;
  struct Header {
    size_t payloadSize = 0;
  };
  struct Helper {
    Bytes PackHeaderForSize(size_t size, json&) { return {static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)}; }
    Bytes PackHeader(const Bytes& body, json& meta) { return PackHeaderForSize(body.size(), meta); }
    Header UnpackHeader(const uint8_t* data, size_t, json&) { return Header{static_cast<size_t>(data[0] << 8 | data[1])}; }
  };
};

// Bytes handed over where they lie leave as the same bytes as a vector,
// whether the chain takes them as pieces or not, with and without
// fire-and-forget, and with the port's completions held back.
TEST_F(BasePipeTest, BytesSentWhereTheyLieLeaveLikeAVector) {
  struct Case {
    bool pieces;
    bool fireAndForget;
    bool held;
  };
  for (const Case c : {Case{true, true, false}, Case{true, false, false}, Case{true, false, true},
                        Case{false, true, false}, Case{false, false, false}}) {
    SCOPED_TRACE(testing::Message() << "pieces " << c.pieces << " fire-and-forget " << c.fireAndForget << " held "
                                    << c.held);
    MakePipes(c.fireAndForget);
    HoldCompletionsOfA(c.held);
    const std::vector<std::string> messages = {"abc", std::string(3000, 'q'), "", "z"};
    Exec([&] {
      if (c.pieces) {
        a_pipe_->AppendNode<vexa::v1::CustomPacketPipeNode<LengthPacket, true>>("Length");
      } else {
        a_pipe_->AppendNode(std::make_shared<RecordingNode>("A", std::make_shared<Journal>()));
      }
      for (size_t i = 0; i < messages.size(); ++i) {
        const Bytes bytes = B(messages[i]);
        if (i % 2 == 0) {
          EXPECT_TRUE(a_pipe_->TrySend(bytes.data(), bytes.size(), json()));
        } else {
          EXPECT_TRUE(a_pipe_->TrySend(bytes, json()));
        }
      }
    });
    if (c.held) ReleaseA();
    ASSERT_TRUE(vexa_test::WaitFor([&] { return SentByA().size() >= messages.size(); }));
    const std::vector<Bytes> sent = SentByA();
    ASSERT_EQ(sent.size(), messages.size());
    for (size_t i = 0; i < messages.size(); ++i) {
      Bytes expected = B(messages[i]);
      if (c.pieces) {
        expected.insert(expected.begin(), {static_cast<uint8_t>(messages[i].size() >> 8),
                                           static_cast<uint8_t>(messages[i].size())});
      }
      EXPECT_EQ(sent[i], expected) << i;
    }
    TearDown();
    SetUp();
  }
}

TEST_F(BasePipeTest, ABatchReachesTheHandlerInOrderThenTheIdleNotice) {
  MakePipes(true);
  InjectB({"1", "2", "3"});
  std::vector<std::string> order;
  Exec([&] {
    b_pipe_->SetIdleNotify([&] { order.push_back("idle"); });
    b_pipe_->Recv([&](Bytes&& bytes, const json&) { order.push_back(S(bytes)); });
  });
  ASSERT_TRUE(WaitOnCore([&] { return order.size() == 4; }));
  EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3", "idle"}));
}

TEST_F(BasePipeTest, AHandlerThatDestroysItsPipeStopsTheBatch) {
  auto journal = std::make_shared<Journal>();
  MakePipes(true);
  InjectB({"1", "2", "3"});
  std::vector<std::string> order;
  Exec([&] {
    b_pipe_->AppendNode<RecordingNode>("A", journal)->AppendNode<RecordingNode>("B", journal);
    b_pipe_->SetIdleNotify([&] { order.push_back("idle"); });
    b_pipe_->Recv([&](Bytes&& bytes, const json&) {
      order.push_back(S(bytes));
      b_pipe_.reset();
    });
  });
  ASSERT_TRUE(WaitOnCore([&] { return !b_pipe_; }));
  InjectB({"4"});
  Exec([] {});
  Exec([] {});
  EXPECT_EQ(order, std::vector<std::string>{"1"});
  EXPECT_EQ(journal->Count("Unpack"), 2u) << "one buffer through B and A";
}

TEST_F(BasePipeTest, AnEmptyIdleNoticeTurnsNotificationOff) {
  MakePipes(true);
  int idle = 0;
  Exec([&] {
    a_pipe_->SetIdleNotify([&] { ++idle; });
    a_pipe_->SetIdleNotify({});
    b_pipe_->SetIdleNotify([&] { ++idle; });
    b_pipe_->SetIdleNotify(nullptr);
  });
  ReceiveOnB();
  Exec([&] {
    for (int i = 0; i < 3; ++i) a_pipe_->ForceSend(B(std::to_string(i)), json());
  });
  ASSERT_TRUE(WaitOnCore([&] { return received_.size() == 3; }));
  EXPECT_EQ(idle, 0);
}

TEST_F(BasePipeTest, BuffersSentFromInsideASendFollowItInOrder) {
  MakePipes(true);
  bool nested = false;
  Exec([&] {
    a_pipe_->SetIdleNotify([&] {
      if (nested) return;
      nested = true;
      a_pipe_->ForceSend(B("nested"), json());
    });
    a_pipe_->ForceSend(B("outer"), json());
    a_pipe_->ForceSend(B("after"), json());
  });
  std::vector<std::string> sent;
  for (const auto& bytes : SentByA()) sent.push_back(S(bytes));
  EXPECT_EQ(sent, (std::vector<std::string>{"outer", "nested", "after"}));
}

// Passes each buffer on twice, then runs a hook.
class TwiceNode : public vexa::v1::LinkedPipeNode {
 public:
  explicit TwiceNode(std::function<void()> after) : after_(std::move(after)) {}
  std::string GetName() const override { return "Twice"; }
  void Pack(const std::vector<uint8_t>& data, json&& meta) override {
    json copy = meta;
    next_->Pack(data, std::move(meta));
    next_->Pack(data, std::move(copy));
    after_();
  }
  void Unpack(std::vector<uint8_t>&& data, json&& meta) override { prior_->Unpack(std::move(data), std::move(meta)); }

 private:
  std::function<void()> after_;
};

TEST_F(BasePipeTest, APipeDestroyedInsideItsSendStillHandsTheTailsBuffersToThePort) {
  for (bool fireAndForget : {true, false}) {
    SCOPED_TRACE(fireAndForget ? "fire and forget" : "waiting");
    MakePipes(fireAndForget);
    Exec([&] {
      a_pipe_->AppendNode<TwiceNode>([&] { a_pipe_.reset(); });
      a_pipe_->ForceSend(B(fireAndForget ? "ff" : "wait"), json());
      EXPECT_FALSE(a_pipe_);
    });
  }
  std::vector<std::string> sent;
  for (const auto& bytes : SentByA()) sent.push_back(S(bytes));
  EXPECT_EQ(sent, (std::vector<std::string>{"ff", "ff", "wait", "wait"}));
}

TEST_F(BasePipeTest, ABatchReachesThePortInOrderAndCompletesOnceAfterItsLastBuffer) {
  HoldCompletionsOfA(true);
  std::shared_ptr<vexa::PortProxy> proxy;
  std::unique_ptr<vexa::v1::Life> life;
  std::vector<bool> results;  // Core only
  Exec([&] {
    proxy = ProxyA(Executor::GetCoreContext());
    life = std::make_unique<vexa::v1::Life>();
    proxy->SendBatch(vexa_test::Batch({"a", "b", "c"}), life.get(), [&](bool ok) { results.push_back(ok); });
  });
  ASSERT_TRUE(vexa_test::WaitFor([&] { return HeldA() == 3; }));
  std::vector<std::string> sent;
  for (const auto& bytes : SentByA()) sent.push_back(S(bytes));
  EXPECT_EQ(sent, (std::vector<std::string>{"a", "b", "c"}));

  ReleaseOldestA(true);
  ReleaseOldestA(false);
  // A completion would have been posted to Core before this call.
  Exec([&] { EXPECT_TRUE(results.empty()) << "completed before its last buffer"; });
  ReleaseOldestA(true);
  ASSERT_TRUE(WaitOnCore([&] { return results.size() == 1; }));
  EXPECT_FALSE(results[0]) << "one failed send fails the batch";

  // Without a done nothing comes back; an empty batch sends and completes nothing.
  Exec([&] {
    proxy->SendBatch(vexa_test::Batch({"d"}), life.get(), nullptr);
    proxy->SendBatch({}, life.get(), [&](bool ok) { results.push_back(ok); });
  });
  ASSERT_TRUE(vexa_test::WaitFor([&] { return HeldA() == 1; }));
  ReleaseA();
  Exec([] {});
  Exec([&] {
    EXPECT_EQ(results.size(), 1u);
    life.reset();
    proxy.reset();
  });
  EXPECT_EQ(SentByA().size(), 4u);
}

TEST_F(BasePipeTest, CopiedBuffersHoldExactlyTheirBytesWhenStorageIsReused) {
  struct Case {
    std::string first;
    bool moved_out;  // as a receiving port does
    std::string second;
  } cases[] = {
      {std::string(3000, 'x'), false, "ab"},
      {"ab", false, std::string(3000, 'y')},
      {std::string(1400, 'z'), true, "c"},
      {"d", false, ""},
  };
  Exec([&] {
    auto proxy = ProxyA(Executor::GetCoreContext());
    for (const auto& c : cases) {
      auto first = proxy->CopyBuffer(B(c.first));
      EXPECT_EQ(S(*first), c.first);
      if (c.moved_out) Bytes taken = std::move(*first);
      first.reset();
      auto second = proxy->CopyBuffer(B(c.second));
      auto third = proxy->CopyBuffer(B("third"));
      EXPECT_EQ(S(*second), c.second);
      EXPECT_EQ(S(*third), "third");
      EXPECT_NE(second.get(), third.get());
    }
  });
}

// A large block made of a pipe's batch gives its storage back to the proxy
// once let go, and the pipe's next large message is laid into it; every
// message keeps its bytes, a block still held is not reused, and small rooms
// are left to the allocator.
TEST_F(BasePipeTest, LargeBatchStorageComesBackOnceItsBlockIsLetGo) {
  constexpr size_t kLarge = 2 * 1000 * 1000;
  std::vector<std::shared_ptr<Bytes>> blocks;  // Io only
  std::atomic<size_t> count{0};
  Io([&] {
    a_->SetBatchOutput(nullptr, [&](uint32_t, vexa::PacketBatch&& batch, std::function<void(bool)> done) {
      blocks.push_back(batch.TakeShared());
      ++count;
      if (done) done(true);
    });
  });
  std::shared_ptr<vexa::PortProxy> proxy;
  Exec([&] {
    proxy = ProxyA(Executor::GetCoreContext());
    a_pipe_ = std::make_unique<BasePipe>(proxy, false);
  });
  auto send = [&](char fill, size_t total) {
    Exec([&] { a_pipe_->ForceSend(Bytes(kLarge, static_cast<uint8_t>(fill)), json()); });
    ASSERT_TRUE(WaitOnCore([&] { return count == total; }));
  };
  auto room_capacity = [&](size_t bytes) {
    size_t capacity = 0;
    Exec([&] { capacity = proxy->TakeRoom(bytes).capacity(); });
    return capacity;
  };

  send('a', 1);
  const uint8_t* first = nullptr;
  Io([&] {
    EXPECT_EQ(*blocks.at(0), Bytes(kLarge, 'a'));
    first = blocks.at(0)->data();
  });
  EXPECT_EQ(room_capacity(kLarge), 0u) << "the block is still held";
  send('b', 2);
  const uint8_t* second = nullptr;
  Io([&] {
    EXPECT_EQ(*blocks.at(1), Bytes(kLarge, 'b'));
    second = blocks.at(1)->data();
    blocks.clear();
  });
  EXPECT_NE(second, first);
  send('c', 3);
  Io([&] {
    EXPECT_EQ(*blocks.at(0), Bytes(kLarge, 'c'));
    EXPECT_TRUE(blocks.at(0)->data() == first || blocks.at(0)->data() == second);
    blocks.clear();
  });
  EXPECT_EQ(room_capacity(1000), 0u);
  Exec([&] {
    for (int i = 0; i < 2; ++i) {
      Bytes room = proxy->TakeRoom(kLarge);
      EXPECT_GE(room.capacity(), kLarge) << i;
      EXPECT_TRUE(room.data() == first || room.data() == second) << i;
      EXPECT_TRUE(room.empty());
    }
    EXPECT_EQ(proxy->TakeRoom(kLarge).capacity(), 0u) << "two storages in all";
    a_pipe_.reset();
    proxy.reset();
  });
}

// A copy may outlive its proxy, and be let go after another proxy took its
// storage over: neither proxy's copies lose a byte.
TEST_F(BasePipeTest, CopiesOutlivingTheirProxyAreLetGoSafely) {
  Exec([&] {
    auto proxy = ProxyA(Executor::GetCoreContext());
    auto early = proxy->CopyBuffer(B("early"));
    auto late = proxy->CopyBuffer(B(std::string(2000, 'l')));
    proxy.reset();
    early.reset();
    auto next = ProxyA(Executor::GetCoreContext());
    auto held = next->CopyBuffer(B("held"));
    late.reset();
    for (const std::string& text : {std::string("a"), std::string(2000, 'b'), std::string()}) {
      auto copy = next->CopyBuffer(B(text));
      EXPECT_EQ(S(*copy), text);
    }
    EXPECT_EQ(S(*held), "held");
    next.reset();
    EXPECT_EQ(S(*held), "held");
  });
}

TEST_F(BasePipeTest, GettersComeFromThePort) {
  MakePipes(true);
  Exec([&] {
    EXPECT_EQ(a_pipe_->GetPid(), kPid);
    EXPECT_EQ(&a_pipe_->GetIoContext(), &Executor::GetCoreContext());
    EXPECT_EQ(a_pipe_->GetRequirement(), (vexa::v1::Requirement{true, 1, -1}));
  });
}

}  // namespace
}  // namespace udc_test
