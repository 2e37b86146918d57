#include <cstddef>

#include <asio/error.hpp>
#include <asio/io_context.hpp>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../test_util.h"
#include "testsupport/log_file.h"
#include "vexa/base/error_code.h"
#include "vexa/data/packet/vexa_packet.h"
#include "vexa/network/channel/channel.h"
#include "vexa/network/channel/priority_send_queue.h"
#include "vexa/network/channel/private_channel_processor.h"
#include "vexa/network/channel/vexa_v1_packet_processor.h"
#include "vexa/network/channel/vexa_v2_packet_processor.h"
#include "vexa/network/station/port.h"

namespace {

using Bytes = std::vector<uint8_t>;
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }
std::shared_ptr<Bytes> P(const std::string& s) { return std::make_shared<Bytes>(B(s)); }

// Shared state of a scripted line: writes wait until completed by the test.
struct LineState {
  struct Write {
    bool urgent;
    Bytes bytes;
    // Blocks of a gathered write; 1 for a plain one.
    size_t blocks = 1;
    // Where each block's bytes lay when the line got them.
    std::vector<const uint8_t*> sources;
  };
  std::vector<Write> writes;
  std::deque<vexa::v1::ILine::SendCallback> pending;
  vexa::v1::ILine::ReceiveHandler reader;
  int receives = 0;
  bool shadow = false;
  // The line takes gathered writes.
  bool gathers = false;
  std::vector<bool> verdicts;
};

class FakeChannelLine : public vexa::v1::ILine {
 public:
  explicit FakeChannelLine(std::shared_ptr<LineState> state) : state_(std::move(state)) {}
  Endpoint GetLocalEndpoint() const override { return {"127.0.0.1", 1111}; }
  Endpoint GetRemoteEndpoint() const override { return {"127.0.0.1", 2222}; }
  uint8_t Score(const vexa::v1::Requirement&) const override { return 7; }
  std::unique_ptr<ILine> Shadow() override {
    auto s = std::make_shared<LineState>();
    s->shadow = true;
    s->gathers = state_->gathers;
    shadows.push_back(s);
    return std::make_unique<FakeChannelLine>(s);
  }
  void Send(bool urgent, std::shared_ptr<std::vector<uint8_t>> bytes, SendCallback done) override {
    state_->writes.push_back({urgent, *bytes, 1, {bytes->data()}});
    state_->pending.push_back(std::move(done));
  }
  bool GathersWrites() const override { return state_->gathers; }
  void SendGathered(bool urgent, std::vector<std::shared_ptr<std::vector<uint8_t>>> blocks,
                    SendCallback done) override {
    EXPECT_TRUE(state_->gathers);
    LineState::Write write{urgent, {}, blocks.size(), {}};
    for (const auto& block : blocks) {
      write.bytes.insert(write.bytes.end(), block->begin(), block->end());
      write.sources.push_back(block->data());
    }
    state_->writes.push_back(std::move(write));
    state_->pending.push_back(std::move(done));
  }
  void Receive(ReceiveHandler handler) override {
    ++state_->receives;
    state_->reader = std::move(handler);
  }
  static std::vector<std::shared_ptr<LineState>> shadows;

 private:
  std::shared_ptr<LineState> state_;
};
std::vector<std::shared_ptr<LineState>> FakeChannelLine::shadows;

void Complete(LineState& s, std::error_code ec = {}) {
  ASSERT_FALSE(s.pending.empty());
  auto done = std::move(s.pending.front());
  s.pending.pop_front();
  done(ec);
}

void Read(LineState& s, const Bytes& bytes, uint8_t stream = 0, std::error_code ec = {}) {
  ASSERT_TRUE(s.reader);
  auto reader = std::move(s.reader);
  s.reader = nullptr;
  s.verdicts.push_back(reader(ec, stream, bytes));
}

struct FakeRepairman : vexa::IRepairman {
  void Run() override { ++runs; }
  void SetRepairNotify(std::function<void()> n) override { notify = std::move(n); }
  void SetRepairResult(RepairResult r) override { result = std::move(r); }
  void Repair(std::unique_ptr<vexa::v1::ILine>&& line) override {
    ++repairs;
    broken = std::move(line);
  }
  int runs = 0;
  int repairs = 0;
  std::function<void()> notify;
  RepairResult result;
  std::unique_ptr<vexa::v1::ILine> broken;
};

struct FakeTraversal : vexa::v1::ITraversal {
  void SetPort(uint16_t l, uint16_t r) override {
    local = l;
    remote = r;
  }
  void Startup(asio::io_context&, std::function<void(const std::vector<uint8_t>&)> o) override {
    output = std::move(o);
  }
  bool Check(const std::vector<uint8_t>& bytes) override { return !bytes.empty() && bytes[0] == 'T'; }
  uint16_t local = 0;
  uint16_t remote = 0;
  std::function<void(const std::vector<uint8_t>&)> output;
};

class ChannelTest : public ::testing::Test {
 protected:
  void Make(std::unique_ptr<vexa::IProcessor> processor, std::unique_ptr<vexa::v1::ITraversal> traversal = nullptr) {
    channel_ = std::make_unique<vexa::Channel>(io_, std::make_unique<FakeChannelLine>(line_), std::move(processor),
                                               std::move(traversal));
    channel_->SetCloseHandler([this](const std::error_code& ec) { closes_.push_back(ec); });
    channel_->Recv([this](uint32_t pid, std::shared_ptr<Bytes> payload) {
      received_.emplace_back(pid, S(*payload));
      return true;
    });
  }
  void SendText(const std::string& text, uint8_t priority = 0, uint32_t pid = 1) {
    channel_->Send(pid, false, priority, P(text), [this, text](bool ok) {
      done_.push_back(text + (ok ? ":true" : ":false") + "@" + std::to_string(line_->writes.size()));
    });
  }

  asio::io_context io_;
  std::shared_ptr<LineState> line_ = std::make_shared<LineState>();
  std::unique_ptr<vexa::Channel> channel_;
  std::vector<std::error_code> closes_;
  std::vector<std::pair<uint32_t, std::string>> received_;
  std::vector<std::string> done_;
};

TEST(PrioritySendQueue, HigherPriorityFirstThenPushOrder) {
  vexa::PrioritySendQueue q;
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_FALSE(q.PrepareTop());
  q.Push(1, false, P("a"), nullptr);
  q.Push(3, true, P("b"), nullptr);
  q.Push(1, false, P("c"), nullptr);
  std::string order;
  while (q.PrepareTop()) {
    order += S(*q.GetTop().bytes);
    q.Pop();
  }
  EXPECT_EQ(order, "bac");
  q.PushTop(true, B("r"));
  ASSERT_TRUE(q.PrepareTop());
  EXPECT_TRUE(q.GetTop().urgent);
  q.PushTop(false, B("q"));
  EXPECT_EQ(S(*q.GetTop().bytes), "qr");
}

// An item of two blocks joins the top whole or stays queued, by blocks and by
// bytes; one completion per item.
TEST(PrioritySendQueue, AnItemOfTwoBlocksIsGatheredWholeOrNotAtAll) {
  struct Case {
    size_t max_blocks;
    size_t max_bytes;
    std::string joined;
    size_t completions;
  };
  const Case cases[] = {
      {2, 100, "top", 0}, {3, 100, "toph1b1", 1}, {4, 100, "toph1b1x", 2}, {4, 6, "top", 0}, {4, 7, "toph1b1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.max_blocks << " blocks, " << c.max_bytes << " bytes");
    vexa::PrioritySendQueue q;
    q.Push(0, false, P("top"), nullptr);
    q.Push(0, false, P("h1"), P("b1"), [](bool) {});
    q.Push(0, false, P("x"), [](bool) {});
    ASSERT_TRUE(q.PrepareTop());
    q.GatherTop(c.max_blocks, c.max_bytes);
    const auto& top = q.GetTop();
    std::string joined = S(*top.bytes);
    for (const auto& more : top.more_bytes) joined += S(*more);
    EXPECT_EQ(joined, c.joined);
    EXPECT_EQ(top.more_done.size(), c.completions);
  }
}

TEST_F(ChannelTest, PrioritiesOneBlockInFlightAndDoneAfterOwnWrite) {
  Make(nullptr);
  SendText("blocker");
  SendText("p1a", 1);
  SendText("p3", 3);
  SendText("p1b", 1);
  ASSERT_EQ(line_->writes.size(), 1u) << "one block in flight";
  for (int i = 0; i < 4; ++i) Complete(*line_);
  std::vector<std::string> order;
  for (const auto& w : line_->writes) order.push_back(S(w.bytes));
  EXPECT_EQ(order, (std::vector<std::string>{"blocker", "p3", "p1a", "p1b"}));
  EXPECT_EQ(done_, (std::vector<std::string>{"blocker:true@1", "p3:true@2", "p1a:true@3", "p1b:true@4"}));
  EXPECT_EQ(channel_->GetSentBytes(), 7u + 2u + 3u + 3u);
}

TEST_F(ChannelTest, NoProcessorDeliversUnderPid0) {
  Make(nullptr);
  SendText("raw", 0, 55);
  EXPECT_EQ(S(line_->writes.at(0).bytes), "raw");
  Read(*line_, B("in"));
  EXPECT_EQ(received_, (std::vector<std::pair<uint32_t, std::string>>{{0, "in"}}));
  EXPECT_EQ(line_->verdicts, std::vector<bool>{true});
  EXPECT_EQ(line_->receives, 2) << "the next read is armed";
  EXPECT_EQ(channel_->Score({}), 7);
  EXPECT_EQ(channel_->GetRemoteEndpoint().second, 2222);
}

TEST_F(ChannelTest, AMissingPayloadIsFramedAsAnEmptyOne) {
  Make(std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict));
  channel_->Send(9, false, 0, nullptr, nullptr);
  Complete(*line_);
  channel_->Send(9, false, 0, P(""), nullptr);
  ASSERT_EQ(line_->writes.size(), 2u);
  EXPECT_EQ(line_->writes[0].bytes.size(), vexa::VexaV2Packet::kHeaderSize);
  EXPECT_EQ(line_->writes[0].bytes, line_->writes[1].bytes);
}

// A V2 payload of 4 KiB or more goes out where it is, behind a header block
// of its own, on a line that gathers writes; the bytes are Pack's either way.
TEST_F(ChannelTest, ALargeV2PayloadIsWrittenInPlaceBehindItsHeader) {
  struct Case {
    size_t size;
    bool gathers;
    size_t blocks;
  };
  const Case cases[] = {{100, true, 1}, {4095, true, 1}, {4096, true, 2}, {70000, true, 2}, {70000, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << (c.gathers ? " gathering" : " plain"));
    line_ = std::make_shared<LineState>();
    line_->gathers = c.gathers;
    Make(std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict));
    auto payload = std::make_shared<Bytes>(c.size);
    for (size_t i = 0; i < c.size; ++i) (*payload)[i] = static_cast<uint8_t>(i * 7);
    bool ok = false;
    channel_->Send(77, false, 0, payload, [&ok](bool result) { ok = result; });
    ASSERT_EQ(line_->writes.size(), 1u);
    const auto& write = line_->writes[0];
    EXPECT_EQ(write.bytes, vexa::VexaV2PacketHelper().Pack(77, *payload));
    EXPECT_EQ(write.blocks, c.blocks);
    if (c.blocks == 2) { EXPECT_EQ(write.sources[1], payload->data()) << "no copy of the payload"; }
    Complete(*line_);
    EXPECT_TRUE(ok);
    EXPECT_EQ(channel_->GetSentBytes(), vexa::VexaV2Packet::kHeaderSize + c.size);
    EXPECT_EQ(channel_->GetPackedCount(), 1u);
  }
}

// Header and payload stay together when the queue gathers: the blocks come in
// send order and each send completes once, in order, after its write.
TEST_F(ChannelTest, InPlacePayloadsGatheredBehindOthersKeepTheirOrder) {
  line_->gathers = true;
  Make(std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict));
  const std::string big_a(5000, 'a');
  const std::string big_b(6000, 'b');
  SendText("blocker");
  SendText(big_a);
  SendText("s");
  SendText(big_b);
  Complete(*line_);
  ASSERT_EQ(line_->writes.size(), 2u);
  vexa::VexaV2PacketHelper helper;
  Bytes expected;
  for (const std::string& text : {big_a, std::string("s"), big_b}) {
    const Bytes packed = helper.Pack(1, B(text));
    expected.insert(expected.end(), packed.begin(), packed.end());
  }
  EXPECT_EQ(line_->writes[1].bytes, expected);
  EXPECT_EQ(line_->writes[1].blocks, 5u);
  Complete(*line_);
  EXPECT_EQ(done_, (std::vector<std::string>{"blocker:true@1", big_a + ":true@2", "s:true@2", big_b + ":true@2"}));
}

TEST_F(ChannelTest, PendingSwitchAfterBlockOneAndOnePair) {
  vexa::PortList ports{std::make_shared<vexa::Port>(1, vexa::v1::Requirement{})};
  ports[0]->SetConsigner("VEXA");
  Make(std::make_unique<vexa::VexaV1PacketProcessor>(ports));
  channel_->ChangeDataProcessorWhen([](uint32_t packed, uint32_t unpacked) { return packed == 1 && unpacked == 1; },
                                    std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict));
  SendText("{\"id\":1}");
  Complete(*line_);
  EXPECT_EQ(line_->writes[0].bytes.size(), 64u + 8u) << "block 1 still V1";
  vexa::VexaV1PacketHelper peer;
  Read(*line_, peer.Pack(B("{\"id\":101}")));
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_EQ(received_[0].first, 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("Change processor_ from VexaV1PacketProcessor to VexaV2PacketProcessor").size(),
            1u);
  SendText("two");
  EXPECT_EQ(line_->writes[1].bytes, vexa::VexaV2PacketHelper().Pack(1, B("two")));
}

TEST_F(ChannelTest, TraversalReadsSkipTheProcessorAndItsOutputGoesRawAndUrgent) {
  auto traversal = std::make_unique<FakeTraversal>();
  FakeTraversal* t = traversal.get();
  Make(std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict), std::move(traversal));
  EXPECT_EQ(t->local, 1111);
  EXPECT_EQ(t->remote, 2222);
  Read(*line_, B("Traversal packet, not V2"));
  EXPECT_TRUE(closes_.empty());
  EXPECT_TRUE(received_.empty());
  EXPECT_EQ(channel_->GetUnpackedCount(), 0u);
  EXPECT_EQ(line_->verdicts, std::vector<bool>{true});
  t->output(B("probe"));
  ASSERT_EQ(line_->writes.size(), 1u);
  EXPECT_EQ(S(line_->writes[0].bytes), "probe");
  EXPECT_TRUE(line_->writes[0].urgent);
  Complete(*line_);
  EXPECT_EQ(channel_->GetPackedCount(), 0u);
}

TEST_F(ChannelTest, ProcessorErrorReachesTheCloseHandlerAndReadsGoOn) {
  Make(std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict));
  Read(*line_, Bytes(20, 0xFF));
  ASSERT_EQ(closes_.size(), 1u);
  EXPECT_EQ(closes_[0], vexa::make_error_code(vexa::Errc::kIllegalMessage));
  EXPECT_EQ(line_->verdicts, std::vector<bool>{false});
  EXPECT_EQ(line_->receives, 2);
}

TEST_F(ChannelTest, EndOfFileClosesWithoutRepair) {
  Make(nullptr);
  auto repairman = std::make_unique<FakeRepairman>();
  FakeRepairman* r = repairman.get();
  channel_->SetRepairman(std::move(repairman));
  Read(*line_, {}, 0, asio::error::eof);
  ASSERT_EQ(closes_.size(), 1u);
  EXPECT_EQ(closes_[0], std::error_code(asio::error::eof));
  EXPECT_EQ(r->repairs, 0);
  SendText("after");
  EXPECT_TRUE(line_->writes.empty()) << "nothing more is written";
}

TEST_F(ChannelTest, OtherErrorRepairsAndTheResendReplacesTheBlockInFlight) {
  Make(nullptr);
  auto repairman = std::make_unique<FakeRepairman>();
  FakeRepairman* r = repairman.get();
  channel_->SetRepairman(std::move(repairman));
  channel_->Run();
  EXPECT_EQ(r->runs, 1);
  SendText("B");
  Complete(*line_, std::make_error_code(std::errc::connection_reset));
  EXPECT_EQ(r->repairs, 1);
  ASSERT_TRUE(r->broken);
  EXPECT_TRUE(closes_.empty());
  EXPECT_TRUE(done_.empty());
  SendText("C");
  EXPECT_TRUE(done_.empty()) << "nothing is written while the repair runs";
  // The resend bytes hold what the peer lacks of B: B is complete, and is not
  // written a second time.
  auto fresh = std::make_shared<LineState>();
  r->result(std::make_unique<FakeChannelLine>(fresh), B("R"));
  EXPECT_EQ(done_, std::vector<std::string>{"B:true@1"});
  ASSERT_EQ(fresh->writes.size(), 1u);
  EXPECT_EQ(S(fresh->writes[0].bytes), "R");
  EXPECT_EQ(fresh->receives, 1);
  EXPECT_EQ(testsupport::GrepOwnLog("queue: false, line: true").size(), 1u);
  Complete(*fresh);
  ASSERT_EQ(fresh->writes.size(), 2u);
  EXPECT_EQ(S(fresh->writes[1].bytes), "C");
  Complete(*fresh);
  EXPECT_EQ(done_, (std::vector<std::string>{"B:true@1", "C:true@1"}));
}

TEST_F(ChannelTest, ABlockOnlyTheShadowWasGivenGoesOutBehindTheResend) {
  Make(nullptr);
  auto repairman = std::make_unique<FakeRepairman>();
  FakeRepairman* r = repairman.get();
  channel_->SetRepairman(std::move(repairman));
  r->notify();
  ASSERT_EQ(r->repairs, 1);
  SendText("C");
  ASSERT_FALSE(FakeChannelLine::shadows.empty());
  EXPECT_EQ(FakeChannelLine::shadows.back()->writes.size(), 1u) << "the shadow was given C";
  auto fresh = std::make_shared<LineState>();
  r->result(std::make_unique<FakeChannelLine>(fresh), B("R"));
  ASSERT_EQ(fresh->writes.size(), 1u);
  EXPECT_EQ(S(fresh->writes[0].bytes), "RC");
  EXPECT_TRUE(done_.empty());
  Complete(*fresh);
  EXPECT_EQ(done_, std::vector<std::string>{"C:true@0"});
}

// After a reset the read may get end-of-file when the write in flight took
// the error first: the write's result decides between repair and close.
TEST_F(ChannelTest, EndOfFileWithAWriteInFlightWaitsForTheWrite) {
  struct Case {
    std::error_code write;
    bool repaired;
  };
  for (const Case& c : {Case{std::make_error_code(std::errc::connection_reset), true}, Case{{}, false}}) {
    line_ = std::make_shared<LineState>();
    closes_.clear();
    Make(nullptr);
    auto repairman = std::make_unique<FakeRepairman>();
    FakeRepairman* r = repairman.get();
    channel_->SetRepairman(std::move(repairman));
    SendText("B");
    Read(*line_, {}, 0, asio::error::eof);
    EXPECT_TRUE(closes_.empty());
    EXPECT_EQ(r->repairs, 0);
    Complete(*line_, c.write);
    EXPECT_EQ(r->repairs, c.repaired ? 1 : 0);
    if (c.repaired) {
      EXPECT_TRUE(closes_.empty());
    } else {
      ASSERT_EQ(closes_.size(), 1u);
      EXPECT_EQ(closes_[0], std::error_code(asio::error::eof));
    }
  }
}

TEST_F(ChannelTest, RepairWithoutLineClosesWith23) {
  Make(nullptr);
  auto repairman = std::make_unique<FakeRepairman>();
  FakeRepairman* r = repairman.get();
  channel_->SetRepairman(std::move(repairman));
  Read(*line_, {}, 0, std::make_error_code(std::errc::connection_reset));
  ASSERT_EQ(r->repairs, 1);
  r->result(nullptr, {});
  ASSERT_EQ(closes_.size(), 1u);
  EXPECT_EQ(closes_[0], vexa::make_error_code(vexa::Errc::kNotEnoughHistory));
  io_.run();
}

TEST_F(ChannelTest, NoRepairmanClosesAndEmptyHandlerWarns) {
  Make(nullptr);
  channel_->SetCloseHandler(nullptr);
  SendText("x");
  Complete(*line_, std::make_error_code(std::errc::broken_pipe));
  const auto lines = testsupport::GrepOwnLog("Warning(32) : ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("[W]"), std::string::npos);
}

TEST_F(ChannelTest, RepairmanNotifyCompletesTheBlockInFlightOnTheOldLine) {
  Make(nullptr);
  auto repairman = std::make_unique<FakeRepairman>();
  FakeRepairman* r = repairman.get();
  channel_->SetRepairman(std::move(repairman));
  SendText("B");
  r->notify();
  EXPECT_EQ(r->repairs, 1);
  auto fresh = std::make_shared<LineState>();
  r->result(std::make_unique<FakeChannelLine>(fresh), {});
  EXPECT_EQ(done_, std::vector<std::string>{"B:true@1"});
  EXPECT_TRUE(fresh->writes.empty()) << "B is not written twice";
  SendText("D");
  ASSERT_EQ(fresh->writes.size(), 1u);
  EXPECT_EQ(S(fresh->writes[0].bytes), "D");
}

// A line that takes gathered writes gets every block queued behind the top in
// one write: the order the queue gives, urgent blocks not mixed with others,
// each completion after that write and in order.
TEST_F(ChannelTest, GatheringLineWritesTheQueuedBlocksInOneWrite) {
  line_->gathers = true;
  Make(nullptr);
  SendText("blocker");
  SendText("p1a", 1);
  SendText("p3", 3);
  SendText("p1b", 1);
  channel_->Send(1, true, 0, P("U"), [this](bool ok) { done_.push_back(std::string("U:") + (ok ? "true" : "false")); });
  ASSERT_EQ(line_->writes.size(), 1u) << "one write in flight";
  Complete(*line_);
  ASSERT_EQ(line_->writes.size(), 2u);
  EXPECT_EQ(S(line_->writes[1].bytes), "p3p1ap1b");
  EXPECT_EQ(line_->writes[1].blocks, 3u);
  EXPECT_FALSE(line_->writes[1].urgent);
  EXPECT_EQ(done_, std::vector<std::string>{"blocker:true@1"});
  Complete(*line_);
  EXPECT_EQ(done_, (std::vector<std::string>{"blocker:true@1", "p3:true@2", "p1a:true@2", "p1b:true@2"}));
  ASSERT_EQ(line_->writes.size(), 3u);
  EXPECT_EQ(S(line_->writes[2].bytes), "U");
  EXPECT_TRUE(line_->writes[2].urgent);
  Complete(*line_);
  EXPECT_EQ(done_.back(), "U:true");
  EXPECT_EQ(channel_->GetSentBytes(), 7u + 2u + 3u + 3u + 1u);
}

// The TCP repair treats a gathered write like one block: the resend completes
// all of it; blocks only the shadow was given go out again behind the resend.
TEST_F(ChannelTest, GatheredWriteInFlightIsCompletedByTheResend) {
  line_->gathers = true;
  Make(nullptr);
  auto repairman = std::make_unique<FakeRepairman>();
  FakeRepairman* r = repairman.get();
  channel_->SetRepairman(std::move(repairman));
  SendText("A");
  SendText("B");
  SendText("C");
  Complete(*line_);
  ASSERT_EQ(line_->writes.size(), 2u);
  EXPECT_EQ(S(line_->writes[1].bytes), "BC");
  Complete(*line_, std::make_error_code(std::errc::connection_reset));
  ASSERT_EQ(r->repairs, 1);
  SendText("D");
  SendText("E");
  auto fresh = std::make_shared<LineState>();
  fresh->gathers = true;
  r->result(std::make_unique<FakeChannelLine>(fresh), B("R"));
  EXPECT_EQ(done_, (std::vector<std::string>{"A:true@1", "B:true@2", "C:true@2"}));
  ASSERT_EQ(fresh->writes.size(), 1u);
  EXPECT_EQ(S(fresh->writes[0].bytes), "RDE") << "B and C are not written twice";
  Complete(*fresh);
  EXPECT_EQ(done_.size(), 5u);
  EXPECT_EQ(done_[3], "D:true@2");
  EXPECT_EQ(done_[4], "E:true@2");
}

TEST_F(ChannelTest, GatheredBlocksOnlyTheShadowWasGivenGoOutBehindTheResend) {
  line_->gathers = true;
  Make(nullptr);
  auto repairman = std::make_unique<FakeRepairman>();
  FakeRepairman* r = repairman.get();
  channel_->SetRepairman(std::move(repairman));
  r->notify();
  ASSERT_EQ(r->repairs, 1);
  SendText("C");
  SendText("D");
  auto fresh = std::make_shared<LineState>();
  fresh->gathers = true;
  r->result(std::make_unique<FakeChannelLine>(fresh), B("R"));
  EXPECT_TRUE(done_.empty());
  ASSERT_EQ(fresh->writes.size(), 1u);
  EXPECT_EQ(S(fresh->writes[0].bytes), "RCD");
  Complete(*fresh);
  EXPECT_EQ(done_, (std::vector<std::string>{"C:true@0", "D:true@0"}));
}

// A completion that destroys the channel stops the rest of the batch.
TEST_F(ChannelTest, CompletionThatEndsTheChannelStopsTheGatheredBatch) {
  line_->gathers = true;
  Make(nullptr);
  SendText("A");
  channel_->Send(1, false, 0, P("B"), [this](bool) {
    done_.push_back("B");
    channel_.reset();
  });
  SendText("C");
  Complete(*line_);
  Complete(*line_);
  EXPECT_EQ(done_, (std::vector<std::string>{"A:true@1", "B"}));
}

// Payloads keep their own bounds in the shared buffer, empty ones included.
TEST(PacketBatch, EachPayloadKeepsItsBytesAndBounds) {
  const std::vector<std::string> texts{"", "ab", "", std::string(3000, 'z'), "c", ""};
  vexa::PacketBatch batch;
  EXPECT_TRUE(batch.Empty());
  batch.Reserve(8, 2);  // smaller than what comes: growing keeps the earlier payloads
  size_t bytes = 0;
  for (const auto& text : texts) {
    batch.Append(B(text));
    bytes += text.size();
  }
  ASSERT_EQ(batch.Count(), texts.size());
  EXPECT_EQ(batch.Bytes(), bytes);
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(batch.Size(i), texts[i].size()) << i;
    EXPECT_EQ(std::string(batch.Data(i), batch.Data(i) + batch.Size(i)), texts[i]) << i;
    EXPECT_EQ(batch.Copy(i), B(texts[i])) << i;
    EXPECT_EQ(*batch.SharedCopy(i), B(texts[i])) << i;
  }
  vexa::PacketBatch moved = std::move(batch);
  EXPECT_EQ(moved.Count(), texts.size());
  EXPECT_EQ(moved.Copy(3), B(texts[3]));
}

// Storage given to an empty batch is filled where it is and taken out as one
// block without a copy, through the adopter when there is one.
TEST(PacketBatch, GivenStorageIsFilledAndTakenWithoutACopy) {
  Bytes storage;
  storage.reserve(4096);
  storage.push_back('x');
  const uint8_t* room = storage.data();
  vexa::PacketBatch batch;
  batch.UseStorage(std::move(storage));
  batch.Append(B("ab"));
  batch.Append(B(""));
  batch.Append(B("cd"));
  EXPECT_EQ(batch.Data(0), room);
  EXPECT_EQ(batch.Copy(2), B("cd"));
  Bytes other(10, 'o');
  batch.UseStorage(std::move(other));
  EXPECT_EQ(batch.Data(0), room) << "a batch holding payloads keeps its storage";
  int adopted = 0;
  batch.SetAdopter([&adopted](Bytes&& bytes) {
    ++adopted;
    return std::make_shared<Bytes>(std::move(bytes));
  });
  auto block = batch.TakeShared();
  EXPECT_EQ(S(*block), "abcd");
  EXPECT_EQ(block->data(), room);
  EXPECT_EQ(adopted, 1);
  EXPECT_TRUE(batch.Empty());
  EXPECT_EQ(batch.Bytes(), 0u);
  vexa::PacketBatch plain;
  plain.Append(B("e"));
  const uint8_t* where = plain.Data(0);
  Bytes taken = plain.TakeBytes();
  EXPECT_EQ(S(taken), "e");
  EXPECT_EQ(taken.data(), where);
}

// A batch of a private channel is the block as it stands, and a large single
// V2 payload goes where the batch holds it, behind its header: the bytes of
// packed copies, no copy of the payload, one completion after the write.
TEST_F(ChannelTest, BatchStorageIsWrittenInPlaceWhereTheFramingAllows) {
  struct Case {
    const char* name;
    bool v2;
    std::vector<size_t> sizes;
    size_t blocks;
    bool in_place;
  };
  const Case cases[] = {
      {"private single small", false, {100}, 1, true},    {"private single large", false, {70000}, 1, true},
      {"private several", false, {10, 0, 5000}, 1, true}, {"v2 single small", true, {100}, 1, false},
      {"v2 single large", true, {70000}, 2, true},        {"v2 several", true, {10, 5000}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    line_ = std::make_shared<LineState>();
    line_->gathers = true;
    if (c.v2) {
      Make(std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict));
    } else {
      Make(std::make_unique<vexa::PrivateChannelProcessor>(9));
    }
    vexa::PacketBatch batch;
    Bytes expected;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      Bytes payload(c.sizes[i]);
      for (size_t k = 0; k < payload.size(); ++k) payload[k] = static_cast<uint8_t>(k * 3 + i);
      batch.Append(payload);
      const Bytes packed = c.v2 ? vexa::VexaV2PacketHelper().Pack(9, payload) : payload;
      expected.insert(expected.end(), packed.begin(), packed.end());
    }
    const uint8_t* storage = batch.Data(0);
    int dones = 0;
    channel_->SendBatch(9, false, 0, std::move(batch), [&dones](bool ok) { dones += ok ? 1 : 100; });
    ASSERT_EQ(line_->writes.size(), 1u);
    const auto& write = line_->writes[0];
    EXPECT_EQ(write.bytes, expected);
    EXPECT_EQ(write.blocks, c.blocks);
    EXPECT_EQ(write.sources.back() == storage, c.in_place);
    EXPECT_EQ(dones, 0);
    Complete(*line_);
    EXPECT_EQ(dones, 1);
    EXPECT_EQ(channel_->GetSentBytes(), expected.size());
    EXPECT_EQ(channel_->GetPackedCount(), c.sizes.size());
  }
}

// A batch of one pid: on a line that writes a stream its V2 packets go as
// one block with the bytes of separate sends; otherwise, or with a processor
// about to change or none at all, each payload is its own block (a gathering
// line then writes the first alone and the rest gathered). Either way done
// runs once, after the last write.
struct BatchCase {
  const char* name;
  bool gathers;
  bool v2;
  bool pending_switch;
  size_t writes;
};
// The case's name in GoogleTest's listing.
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class ChannelBatchTest : public ChannelTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(ChannelBatchTest, SameBytesInOrderAndOneCompletionAfterTheLast) {
  const BatchCase& c = GetParam();
  line_->gathers = c.gathers;
  Make(c.v2 ? std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict) : nullptr);
  if (c.pending_switch) {
    channel_->ChangeDataProcessorWhen([](uint32_t, uint32_t) { return false; },
                                      std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict));
  }
  const std::vector<std::string> texts{"first", "", std::string(1400, 'x'), "last"};
  Bytes expected;
  for (const auto& text : texts) {
    const Bytes packed = c.v2 ? vexa::VexaV2PacketHelper().Pack(7, B(text)) : B(text);
    expected.insert(expected.end(), packed.begin(), packed.end());
  }
  int dones = 0;
  channel_->SendBatch(7, true, 2, vexa_test::Batch({texts[0], texts[1], texts[2], texts[3]}), [&](bool ok) {
    EXPECT_TRUE(ok);
    ++dones;
  });
  for (size_t i = 0; i < c.writes; ++i) {
    EXPECT_EQ(dones, 0) << "before write " << i << " completed";
    Complete(*line_);
  }
  ASSERT_EQ(line_->writes.size(), c.writes);
  EXPECT_EQ(dones, 1);
  Bytes written;
  for (const auto& write : line_->writes) {
    EXPECT_TRUE(write.urgent);
    written.insert(written.end(), write.bytes.begin(), write.bytes.end());
  }
  EXPECT_EQ(written, expected);
  EXPECT_EQ(channel_->GetPackedCount(), 4u);
  EXPECT_EQ(channel_->GetSentBytes(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Batches, ChannelBatchTest,
                         ::testing::Values(BatchCase{"StreamLineOneBlock", true, true, false, 1},
                                           BatchCase{"DatagramLineEachPacket", false, true, false, 4},
                                           BatchCase{"PendingSwitchEachPacket", true, true, true, 2},
                                           BatchCase{"NoProcessorEachPayload", true, false, false, 2}),
                         [](const ::testing::TestParamInfo<BatchCase>& info) { return info.param.name; });

TEST_F(ChannelTest, BatchQueuesBehindTheBlockInFlightAndKeepsItsPriority) {
  line_->gathers = true;
  Make(std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kStrict));
  SendText("blocker");
  SendText("low", 1);
  channel_->SendBatch(2, false, 5, vexa_test::Batch({"a", "b"}),
                      [this](bool ok) { done_.push_back(ok ? "batch" : "batch:false"); });
  channel_->SendBatch(2, false, 5, {}, [this](bool) { done_.push_back("empty"); });
  Complete(*line_);
  ASSERT_EQ(line_->writes.size(), 2u);
  vexa::VexaV2PacketHelper v2;
  Bytes expected = v2.Pack(2, B("a"));
  for (const Bytes& more : {v2.Pack(2, B("b")), v2.Pack(1, B("low"))})
    expected.insert(expected.end(), more.begin(), more.end());
  EXPECT_EQ(line_->writes[1].bytes, expected) << "the batch first, as one block, then the lower priority";
  Complete(*line_);
  EXPECT_EQ(done_, (std::vector<std::string>{"blocker:true@1", "batch", "low:true@2"}));
}

}  // namespace
