#include <algorithm>

#include <gtest/gtest.h>

#include "vexa_fixtures/pipe_node_test_util.h"
#include "testsupport/log_file.h"
#include "vexa/data/pipe_node/output_pipe_node.h"

namespace pipe_node_test {
namespace {

using vexa::OutputPipeNode;

TEST(OutputPipeNode, LineEndWithoutOutputTurnsBusyWithTheFourthMessage) {
  OutputPipeNode node;
  for (int i = 1; i <= 4; ++i) {
    EXPECT_FALSE(node.IsBusy()) << i;
    node.Pack({static_cast<uint8_t>(i)}, nlohmann::json::object());
  }
  EXPECT_TRUE(node.IsBusy());
  EXPECT_EQ(node.GetQueueSize(), 4u);
}

TEST(OutputPipeNode, SynchronousDoneDeliversInOrder) {
  OutputPipeNode node;
  std::vector<uint8_t> seen;
  node.SetOutput([&](const Bytes& data, const nlohmann::json& meta, OutputPipeNode::Done done) {
    seen.push_back(data.at(0));
    EXPECT_EQ(meta.at("i").get<int>(), data.at(0));
    done();
  });
  for (uint8_t i = 0; i < 50; ++i) node.Pack({i}, nlohmann::json{{"i", i}});
  ASSERT_EQ(seen.size(), 50u);
  for (uint8_t i = 0; i < 50; ++i) EXPECT_EQ(seen[i], i);
  EXPECT_EQ(node.GetQueueSize(), 0u);
  EXPECT_FALSE(node.IsBusy());
}

TEST(OutputPipeNode, KeptDoneHoldsBackTheNextMessage) {
  OutputPipeNode node;
  std::vector<uint8_t> seen;
  std::vector<OutputPipeNode::Done> pending;
  node.SetOutput([&](const Bytes& data, const nlohmann::json&, OutputPipeNode::Done done) {
    seen.push_back(data.at(0));
    pending.push_back(std::move(done));
  });
  node.Pack({1}, nlohmann::json::object());
  node.Pack({2}, nlohmann::json::object());
  node.Pack({3}, nlohmann::json::object());
  ASSERT_EQ(seen, (std::vector<uint8_t>{1}));
  pending.at(0)();
  ASSERT_EQ(seen, (std::vector<uint8_t>{1, 2}));
  pending.at(0)();  // a second call releases nothing more
  ASSERT_EQ(seen, (std::vector<uint8_t>{1, 2}));
  pending.at(1)();
  EXPECT_EQ(seen, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(OutputPipeNode, AWindowKeepsThatManyInFlightAndReleasesInOrder) {
  OutputPipeNode node;
  node.SetWindow(3);
  std::vector<uint8_t> seen;
  std::vector<OutputPipeNode::Done> pending;
  node.SetOutput([&](const Bytes& data, const nlohmann::json&, OutputPipeNode::Done done) {
    seen.push_back(data.at(0));
    pending.push_back(std::move(done));
  });
  for (uint8_t i = 1; i <= 7; ++i) node.Pack({i}, nlohmann::json::object());
  ASSERT_EQ(seen, (std::vector<uint8_t>{1, 2, 3}));
  pending.at(1)();  // a later done frees a place as well
  ASSERT_EQ(seen, (std::vector<uint8_t>{1, 2, 3, 4}));
  pending.at(1)();  // a second call releases nothing more
  ASSERT_EQ(seen, (std::vector<uint8_t>{1, 2, 3, 4}));
  pending.at(0)();
  pending.at(2)();
  ASSERT_EQ(seen, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  for (size_t i = 3; i < pending.size(); ++i) pending[i]();
  EXPECT_EQ(seen, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(node.GetQueueSize(), 0u);
}

// Busy from the busy window (the window unless given) plus three outstanding
// items, in flight or queued; the window alone bounds those in flight.
TEST(OutputPipeNode, BusyFromTheWindowPlusThreeQueuedItems) {
  const std::pair<size_t, size_t> cases[] = {{0, 0}, {1, 0}, {2, 0}, {32, 0}, {8, 3}, {3, 8}};
  for (const auto& [window, busy_window] : cases) {
    SCOPED_TRACE(std::to_string(window) + "/" + std::to_string(busy_window));
    OutputPipeNode node;
    node.SetWindow(window, busy_window);
    std::vector<OutputPipeNode::Done> pending;
    node.SetOutput([&](const Bytes&, const nlohmann::json&, OutputPipeNode::Done done) {
      pending.push_back(std::move(done));
    });
    const size_t busy_from = std::max<size_t>(busy_window > 0 ? busy_window : window, 1) + 3;
    for (size_t i = 1; i < busy_from; ++i) {
      node.Pack({1}, nlohmann::json::object());
      ASSERT_FALSE(node.IsBusy()) << i;
    }
    node.Pack({1}, nlohmann::json::object());
    EXPECT_TRUE(node.IsBusy());
    EXPECT_EQ(pending.size(), std::min(std::max<size_t>(window, 1), busy_from));
    pending.front()();
    EXPECT_FALSE(node.IsBusy());
  }
}

// With a bound by bytes the node is busy while its outstanding messages,
// queued or in flight, hold that many bytes or more; each done takes its own
// message's bytes off, whichever comes first.
TEST(OutputPipeNode, BusyWhileTheOutstandingBytesReachTheBound) {
  struct Case {
    size_t window;
    size_t bound;
    std::vector<size_t> sizes;
    size_t busy_after;  // messages packed when it turns busy
  } cases[] = {
      {256, 1000, {400, 400, 400}, 3},
      {256, 1000, {1000, 1}, 1},
      {256, 1000, {5000, 1}, 1},
      {256, 1000, {999, 1, 1}, 2},
      {1, 1000, {300, 300, 300, 300}, 4},  // queued bytes count as well
      {256, 0, {5000, 5000, 5000}, 0},     // no bound: the count alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.window) + "/" + std::to_string(c.bound) + "/" + std::to_string(c.busy_after));
    OutputPipeNode node;
    node.SetWindow(c.window, 64);
    node.SetBusyBytes(c.bound);
    std::vector<OutputPipeNode::Done> pending;
    node.SetOutput([&](const Bytes&, const nlohmann::json&, OutputPipeNode::Done done) {
      pending.push_back(std::move(done));
    });
    size_t total = 0;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      node.Pack(Bytes(c.sizes[i], 1), nlohmann::json::object());
      total += c.sizes[i];
      EXPECT_EQ(node.GetQueuedBytes(), total);
      EXPECT_EQ(node.IsBusy(), c.busy_after > 0 && i + 1 >= c.busy_after) << i;
    }
    // Dones out of order, the latest in flight first; a done may hand the
    // next queued message over, whose done joins the list.
    while (!pending.empty()) {
      auto done = std::move(pending.back());
      pending.pop_back();
      done();
    }
    EXPECT_EQ(node.GetQueuedBytes(), 0u);
    EXPECT_EQ(node.GetQueueSize(), 0u);
    EXPECT_FALSE(node.IsBusy());
  }
}

TEST(OutputPipeNode, BytesOfPiecesDeliveredAtOnceCountUntilTheirDone) {
  OutputPipeNode node;
  node.SetWindow(8);
  node.SetBusyBytes(100);
  std::vector<OutputPipeNode::Done> pending;
  node.SetPiecesOutput([&](const vexa::v1::PackPiece*, size_t, const nlohmann::json&, OutputPipeNode::Done done) {
    pending.push_back(std::move(done));
  });
  const Bytes head(10, 1), body(90, 2);
  const vexa::v1::PackPiece pieces[] = {{head.data(), head.size()}, {body.data(), body.size()}};
  node.PackPieces(pieces, 2, nlohmann::json::object());
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(node.GetQueuedBytes(), 100u);
  EXPECT_TRUE(node.IsBusy());
  pending.front()();
  EXPECT_EQ(node.GetQueuedBytes(), 0u);
  EXPECT_FALSE(node.IsBusy());
}

TEST(OutputPipeNode, DoneAfterTheNodeIsGoneDoesNothing) {
  OutputPipeNode::Done kept;
  {
    auto node = std::make_shared<OutputPipeNode>();
    node->SetOutput([&](const Bytes&, const nlohmann::json&, OutputPipeNode::Done done) { kept = std::move(done); });
    node->Pack({1}, nlohmann::json::object());
    node->Pack({2}, nlohmann::json::object());
  }
  ASSERT_TRUE(kept);
  kept();  // must not touch the freed node (ASan)
}

TEST(OutputPipeNode, OutputMayDestroyTheNode) {
  for (bool queued : {false, true}) {
    auto node = std::make_shared<OutputPipeNode>();
    OutputPipeNode::Done first;
    node->SetOutput([&](const Bytes& data, const nlohmann::json&, OutputPipeNode::Done done) {
      if (data.at(0) == 1) {
        first = std::move(done);
        return;
      }
      node.reset();  // the last owner lets go from inside the output
      done();
    });
    node->Pack({1}, nlohmann::json::object());
    node->Pack({2}, nlohmann::json::object());
    if (queued) node->Pack({3}, nlohmann::json::object());
    first();
    EXPECT_EQ(node, nullptr);
  }
}

// With an owned output, an unpacked message is handed over in the storage it
// arrived in, and the caller's bytes of a direct delivery as a copy; the
// plain output is not used.
TEST(OutputPipeNode, OwnedOutputTakesQueuedBytesAndCopiesTheCallers) {
  OutputPipeNode node;
  std::vector<Message> seen;
  std::vector<OutputPipeNode::Done> pending;
  bool plain = false;
  node.SetOutput([&](const Bytes&, const nlohmann::json&, OutputPipeNode::Done done) {
    plain = true;
    done();
  });
  node.SetOwnedOutput([&](Bytes&& data, const nlohmann::json& meta, OutputPipeNode::Done done) {
    seen.push_back({std::move(data), meta});
    pending.push_back(std::move(done));
  });
  Bytes first = Pattern(3, 5000);
  Bytes second = Pattern(4, 70);
  const Bytes first_copy = first, second_copy = second;
  const uint8_t* first_storage = first.data();
  const uint8_t* second_storage = second.data();
  node.Unpack(std::move(first), nlohmann::json{{"k", 1}});
  node.Unpack(std::move(second), nlohmann::json{{"k", 2}});
  ASSERT_EQ(seen.size(), 1u) << "the second waits for the first's done";
  pending.at(0)();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].data, first_copy);
  EXPECT_EQ(seen[0].data.data(), first_storage);
  EXPECT_EQ(seen[0].meta, (nlohmann::json{{"k", 1}}));
  EXPECT_EQ(seen[1].data, second_copy);
  EXPECT_EQ(seen[1].data.data(), second_storage);
  pending.at(1)();

  const Bytes caller = Pattern(9, 300);
  node.Pack(caller, nlohmann::json::object());
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].data, caller);
  EXPECT_EQ(caller, Pattern(9, 300)) << "the caller keeps its bytes";
  EXPECT_FALSE(plain);
}

// At the line's end, a message in pieces that goes out at once reaches the
// pieces output as it is; one that has to wait is joined, queued and later
// handed to the output, in order with the rest.
TEST(OutputPipeNode, PiecesGoOutAsTheyAreOrJoinedWhenTheyWait) {
  OutputPipeNode node;
  EXPECT_FALSE(node.TakesPieces());
  std::vector<Bytes> seen;
  std::vector<size_t> counts;
  std::vector<OutputPipeNode::Done> pending;
  node.SetOutput([&](const Bytes& data, const nlohmann::json& meta, OutputPipeNode::Done done) {
    seen.push_back(data);
    counts.push_back(0);
    EXPECT_EQ(meta.at("n").get<size_t>(), seen.size());
    pending.push_back(std::move(done));
  });
  node.SetPiecesOutput(
      [&](const vexa::v1::PackPiece* pieces, size_t count, const nlohmann::json& meta, OutputPipeNode::Done done) {
        Bytes joined;
        for (size_t i = 0; i < count; ++i) joined.insert(joined.end(), pieces[i].data, pieces[i].data + pieces[i].size);
        seen.push_back(joined);
        counts.push_back(count);
        EXPECT_EQ(meta.at("n").get<size_t>(), seen.size());
        pending.push_back(std::move(done));
      });
  EXPECT_TRUE(node.TakesPieces());
  const Bytes head = {1, 2}, body = Pattern(4, 300);
  const vexa::v1::PackPiece pieces[2] = {{head.data(), head.size()}, {body.data(), body.size()}};
  Bytes whole = head;
  whole.insert(whole.end(), body.begin(), body.end());

  node.PackPieces(pieces, 2, nlohmann::json{{"n", 1}});
  node.PackPieces(pieces, 2, nlohmann::json{{"n", 2}});
  node.Pack({9}, nlohmann::json{{"n", 3}});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], whole);
  EXPECT_EQ(counts[0], 2u);
  pending.at(0)();
  pending.at(1)();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], whole);
  EXPECT_EQ(counts[1], 0u) << "waited: joined";
  EXPECT_EQ(seen[2], Bytes{9});
  pending.at(2)();
  EXPECT_EQ(node.GetQueueSize(), 0u);
}

// At the user's end, pieces pass to a next node that takes them and are
// joined for one that does not.
TEST(OutputPipeNode, UserEndPassesPiecesOnOrJoinsThem) {
  auto head = std::make_shared<OutputPipeNode>();
  auto line = std::make_shared<Probe>();
  head->SetNext(line);
  EXPECT_FALSE(head->TakesPieces());
  const Bytes a = {1, 2, 3}, b = {4, 5};
  const vexa::v1::PackPiece pieces[2] = {{a.data(), a.size()}, {b.data(), b.size()}};
  head->PackPieces(pieces, 2, nlohmann::json{{"k", 1}});
  ASSERT_EQ(line->packed.size(), 1u);
  EXPECT_EQ(line->packed[0].data, (Bytes{1, 2, 3, 4, 5}));
  EXPECT_EQ(line->packed[0].meta, (nlohmann::json{{"k", 1}}));
  head->SetNext(nullptr);
}

TEST(OutputPipeNode, UserEndDeliversUnpackedMessagesAndLineEndPassesThemOn) {
  Chain chain({});
  chain.line->Unpack({7, 8}, nlohmann::json{{"k", 1}});
  ASSERT_EQ(chain.received.size(), 1u);
  EXPECT_EQ(chain.received[0].data, (Bytes{7, 8}));
  EXPECT_EQ(chain.received[0].meta, (nlohmann::json{{"k", 1}}));
}

// Feedback on the user's end; a probe stands in for the rest of the chain.
class Feedback : public ::testing::Test {
 protected:
  void SetUp() override {
    Link({user, probe});
    user->EnableFeedback(10);
    user->SetOutput([this](const Bytes& data, const nlohmann::json& meta, OutputPipeNode::Done done) {
      delivered.push_back({data, meta});
      if (complete) done(); else pending.push_back(std::move(done));
    });
  }
  void TearDown() override { Unlink({user, probe}); }

  std::shared_ptr<OutputPipeNode> user = std::make_shared<OutputPipeNode>();
  std::shared_ptr<Probe> probe = std::make_shared<Probe>();
  std::vector<Message> delivered;
  std::vector<OutputPipeNode::Done> pending;
  bool complete = true;
};

TEST_F(Feedback, SentMessagesStartWithTheQueueSize) {
  user->Pack({0xAA}, nlohmann::json::object());
  ASSERT_EQ(probe->packed.size(), 1u);
  EXPECT_EQ(probe->packed[0].data, (Bytes{0x00, 0xAA}));

  complete = false;
  user->Unpack({0}, nlohmann::json::object());  // one in flight
  user->Unpack({0}, nlohmann::json::object());  // one waiting
  ASSERT_EQ(user->GetQueueSize(), 2u);
  user->Pack({0xBB}, nlohmann::json::object());
  EXPECT_EQ(probe->packed.back().data, (Bytes{0x02, 0xBB}));
}

TEST_F(Feedback, QueueSizeAbove255IsWrittenAs255) {
  complete = false;
  for (int i = 0; i < 300; ++i) user->Unpack({0, 1}, nlohmann::json::object());
  probe->packed.clear();
  user->Pack({0xCC}, nlohmann::json::object());
  ASSERT_EQ(probe->packed.size(), 1u);
  EXPECT_EQ(probe->packed[0].data, (Bytes{0xFF, 0xCC}));
}

TEST_F(Feedback, QueueReportsCarryTheSizeAsASingleByte) {
  complete = false;
  // One in flight and four waiting; reports are weighed after each delivery starts.
  for (int i = 0; i < 5; ++i) user->Unpack({0, static_cast<uint8_t>(i)}, nlohmann::json::object());
  EXPECT_TRUE(probe->packed.empty());
  pending.at(0)();  // the second delivery starts with four items queued
  ASSERT_EQ(probe->packed.size(), 1u);
  EXPECT_EQ(probe->packed[0].data, (Bytes{0x04}));
  EXPECT_EQ(probe->packed[0].meta, nlohmann::json::object());
  pending.at(1)();  // three left: a change across the backlog line is reported at once
  ASSERT_EQ(probe->packed.size(), 2u);
  EXPECT_EQ(probe->packed[1].data, (Bytes{0x03}));
}

TEST_F(Feedback, RemoteQueueSizeAboveThresholdMakesBusy) {
  user->Unpack({11, 1}, nlohmann::json::object());
  user->Unpack({11, 2}, nlohmann::json::object());
  EXPECT_TRUE(user->IsBusy());
  EXPECT_EQ(testsupport::GrepOwnLog("OutputPipeNode feedback: remote queue size = 11").size(), 1u);
  user->Unpack({10, 3}, nlohmann::json::object());
  EXPECT_FALSE(user->IsBusy());
  EXPECT_EQ(testsupport::GrepOwnLog("OutputPipeNode feedback: remote queue size = 10").size(), 1u);
  ASSERT_EQ(delivered.size(), 3u);
  EXPECT_EQ(delivered[2].data, (Bytes{3}));
}

TEST_F(Feedback, BusyAnswerFallsBackToTheNextNode) {
  EXPECT_FALSE(user->IsBusy());
  probe->busy = true;
  EXPECT_TRUE(user->IsBusy());
}

TEST_F(Feedback, SingleByteArrivesAsEmptyMessageAndEmptyIsDropped) {
  user->Unpack({3}, nlohmann::json{{"m", 1}});
  user->Unpack({}, nlohmann::json{{"m", 2}});
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_TRUE(delivered[0].data.empty());
  EXPECT_EQ(delivered[0].meta, (nlohmann::json{{"m", 1}}));
}

TEST(OutputPipeNodeFeedbacker, NeedFeedbackFollowsTheBacklog) {
  OutputPipeNode::Feedbacker feedbacker(10);
  const uint32_t t = 50000;
  for (size_t q : {0, 1, 2, 3}) EXPECT_FALSE(feedbacker.NeedFeedback(q, t)) << q;
  EXPECT_TRUE(feedbacker.NeedFeedback(4, t + 1));
  EXPECT_FALSE(feedbacker.NeedFeedback(5, t + 500));
  EXPECT_TRUE(feedbacker.NeedFeedback(5, t + 1001));
  EXPECT_TRUE(feedbacker.NeedFeedback(3, t + 1002));
  EXPECT_FALSE(testsupport::GrepOwnLog("OutputPipeNode feedback: queue size = 4").empty());
}

TEST(OutputPipeNodeFeedbacker, FourToFiveWithinASecondThenDownToThree) {
  OutputPipeNode::Feedbacker feedbacker(10);
  feedbacker.NeedFeedback(3, 100);
  EXPECT_TRUE(feedbacker.NeedFeedback(4, 200));
  EXPECT_FALSE(feedbacker.NeedFeedback(5, 300));
  EXPECT_TRUE(feedbacker.NeedFeedback(3, 400));
}

}  // namespace
}  // namespace pipe_node_test
