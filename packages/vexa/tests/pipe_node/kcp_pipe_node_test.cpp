#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <random>

#include "vexa_fixtures/pipe_node_test_util.h"
#include "testsupport/log_file.h"
#include "vexa/data/pipe_node/kcp_pipe_node.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"

namespace pipe_node_test {
namespace {

using namespace vexa::v1;

// A lossy link on the io_context: drops 10 % and holds some datagrams back
// behind the next one.
class LossyLink {
 public:
  LossyLink(asio::io_context& io, unsigned seed) : io_(io), rng_(seed) {}

  void Connect(Chain& from, Chain& to) {
    std::weak_ptr<vexa::OutputPipeNode> target = to.line;  // the two ends must not own each other
    from.line->SetOutput([this, target](const Bytes& data, const nlohmann::json& meta, vexa::OutputPipeNode::Done done) {
      done();
      std::uniform_int_distribution<int> pct(0, 99);
      if (pct(rng_) < 10) return;
      Message m{data, meta};
      if (!held_ && pct(rng_) < 20) {
        held_ = std::make_unique<Message>(std::move(m));
        return;
      }
      Post(target, std::move(m));
      if (held_) {
        Post(target, std::move(*held_));
        held_.reset();
      }
    });
  }

 private:
  void Post(const std::weak_ptr<vexa::OutputPipeNode>& weak, Message m) {
    asio::post(io_, [weak, m = std::move(m)]() mutable {
      if (auto node = weak.lock()) node->Unpack(std::move(m.data), std::move(m.meta));
    });
  }

  asio::io_context& io_;
  std::mt19937 rng_;
  std::unique_ptr<Message> held_;
};

// Runs io until done() or the guard time passes.
bool RunUntil(asio::io_context& io, const std::function<bool()>& done, std::chrono::seconds guard) {
  const auto end = std::chrono::steady_clock::now() + guard;
  while (!done() && std::chrono::steady_clock::now() < end) {
    io.run_for(std::chrono::milliseconds(20));
    io.restart();
  }
  return done();
}

std::vector<Bytes> Messages() {
  std::vector<Bytes> out;
  std::mt19937 rng(7);
  std::uniform_int_distribution<size_t> size(1, 5000);
  for (size_t i = 0; i < 1000; ++i) out.push_back(Pattern(i, size(rng)));
  return out;
}

TEST(KcpPipeNode, StreamOverALossyLinkArrivesInOrderInChunks) {
  asio::io_context io;
  Chain a({std::make_shared<KcpPipeNode>(io, 1)});
  Chain b({std::make_shared<KcpPipeNode>(io, 1)});
  LossyLink ab(io, 1), ba(io, 2);
  ab.Connect(a, b);
  ba.Connect(b, a);
  Bytes expected;
  for (const auto& m : Messages()) {
    expected.insert(expected.end(), m.begin(), m.end());
    a.Send(m, nlohmann::json{{"seq", 1}});
  }
  size_t got = 0;
  ASSERT_TRUE(RunUntil(io, [&] {
    got = 0;
    for (const auto& m : b.received) got += m.data.size();
    return got >= expected.size();
  }, std::chrono::seconds(60)));
  Bytes joined;
  for (const auto& m : b.received) {
    EXPECT_LE(m.data.size(), 1376u);
    EXPECT_EQ(m.meta, nlohmann::json::object());
    joined.insert(joined.end(), m.data.begin(), m.data.end());
  }
  EXPECT_TRUE(joined == expected);
}

TEST(KcpPipeNode, StreamSplitAboveKcpGivesWholeMessages) {
  asio::io_context io;
  Chain a({std::make_shared<StreamSplitPipeNode<4>>(), std::make_shared<KcpPipeNode>(io, 1)});
  Chain b({std::make_shared<StreamSplitPipeNode<4>>(), std::make_shared<KcpPipeNode>(io, 1)});
  LossyLink ab(io, 3), ba(io, 4);
  ab.Connect(a, b);
  ba.Connect(b, a);
  const auto messages = Messages();
  for (const auto& m : messages) a.Send(m);
  ASSERT_TRUE(RunUntil(io, [&] { return b.received.size() >= messages.size(); }, std::chrono::seconds(60)));
  ASSERT_EQ(b.received.size(), messages.size());
  for (size_t i = 0; i < messages.size(); ++i) ASSERT_TRUE(b.received[i].data == messages[i]) << i;
}

TEST(KcpPipeNode, DatagramsOfOneRunShareOneAcknowledgementDatagram) {
  asio::io_context io;
  auto sender = std::make_shared<KcpPipeNode>(io, 1);
  auto receiver = std::make_shared<KcpPipeNode>(io, 1);
  auto out = std::make_shared<Probe>();
  auto back = std::make_shared<Probe>();
  auto up = std::make_shared<Probe>();
  Link({sender, out});
  Link({up, receiver, back});
  sender->Pack(Bytes(10 * 1376, 3), nlohmann::json::object());
  ASSERT_EQ(out->packed.size(), 10u);
  // One handler delivers the run, as a pipe does with a batch.
  asio::post(io, [&] {
    for (auto& d : out->packed) receiver->Unpack(Bytes(d.data), nlohmann::json::object());
    EXPECT_TRUE(back->packed.empty());
  });
  io.poll();
  io.restart();
  size_t got = 0;
  for (const auto& m : up->unpacked) got += m.data.size();
  EXPECT_EQ(got, 10u * 1376);
  ASSERT_EQ(back->packed.size(), 1u);
  EXPECT_EQ(back->packed[0].data.size(), 10u * 24);
  Unlink({sender, out});
  Unlink({up, receiver, back});
}

TEST(KcpPipeNode, BusyWhenKcpIsBusyElseAsksTheNextNode) {
  asio::io_context io;
  auto node = std::make_shared<KcpPipeNode>(io, 1);
  auto wire = std::make_shared<Probe>();
  Link({node, wire});
  EXPECT_FALSE(node->IsBusy());
  wire->busy = true;
  EXPECT_TRUE(node->IsBusy());
  wire->busy = false;
  // Nothing acknowledges: the send queue fills past the busy mark.
  node->Pack(Bytes(200000, 1), nlohmann::json::object());
  EXPECT_TRUE(node->IsBusy());
  Unlink({node, wire});
}

TEST(KcpPipeNode, DestructionLogsAndSilencesCallbacks) {
  asio::io_context io;
  auto wire = std::make_shared<Probe>();
  {
    auto node = std::make_shared<KcpPipeNode>(io, 1);
    Link({node, wire});
    node->Pack(Bytes(10000, 2), nlohmann::json::object());
    io.run_for(std::chrono::milliseconds(30));
    io.restart();
    wire->SetPrior(nullptr);
  }
  EXPECT_FALSE(testsupport::GrepOwnLog("KCP node closed").empty());
  const size_t sent = wire->packed.size();
  EXPECT_GT(sent, 0u);
  io.run_for(std::chrono::milliseconds(300));
  EXPECT_EQ(wire->packed.size(), sent);
}

}  // namespace
}  // namespace pipe_node_test
