#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <asio/io_context.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mirror_video/data/pipe_node/multicast_send_node.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/data/pipe_node/linked_pipe_node.h"

namespace {

using Bytes = std::vector<uint8_t>;
using vexa::video::MulticastSendNode;

struct Segment {
  uint32_t conv = 0;
  uint8_t cmd = 0;
  uint16_t wnd = 0;
  uint32_t ts = 0;
  uint32_t sn = 0;
  uint32_t una = 0;
  Bytes payload;
};

void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const Bytes& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

Bytes Encode(const Segment& s) {
  Bytes b(24 + s.payload.size());
  Put32(b, 0, s.conv);
  b[4] = s.cmd;
  b[6] = static_cast<uint8_t>(s.wnd);
  b[7] = static_cast<uint8_t>(s.wnd >> 8);
  Put32(b, 8, s.ts);
  Put32(b, 12, s.sn);
  Put32(b, 16, s.una);
  Put32(b, 20, static_cast<uint32_t>(s.payload.size()));
  std::copy(s.payload.begin(), s.payload.end(), b.begin() + 24);
  return b;
}

std::vector<Segment> Decode(const Bytes& b) {
  std::vector<Segment> out;
  for (size_t at = 0; at + 24 <= b.size(); at += 24 + Get32(b, at + 20)) {
    Segment s;
    s.conv = Get32(b, at);
    s.cmd = b[at + 4];
    s.wnd = static_cast<uint16_t>(b[at + 6] | b[at + 7] << 8);
    s.ts = Get32(b, at + 8);
    s.sn = Get32(b, at + 12);
    s.una = Get32(b, at + 16);
    out.push_back(s);
  }
  return out;
}

// What the node hands toward the KCP engine.
class Prior : public vexa::v1::LinkedPipeNode {
 public:
  std::string GetName() const override { return "Prior"; }
  void Pack(const Bytes&, nlohmann::json&&) override {}
  void Unpack(Bytes&& data, nlohmann::json&& meta) override {
    EXPECT_TRUE(meta.is_object());
    received.push_back(std::move(data));
  }
  std::vector<Bytes> received;
};

// A loopback socket; on loopback a datagram is queued before sendto returns,
// so draining right after the node's output sees everything it sent.
class Sock {
 public:
  Sock(const std::string& address, uint16_t port) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    ok_ = bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    socklen_t length = sizeof(a);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
  }
  ~Sock() { close(fd_); }
  bool Ok() const { return ok_; }
  uint16_t Port() const { return port_; }
  std::vector<Bytes> Drain() {
    std::vector<Bytes> out;
    Bytes buffer(2048);
    for (;;) {
      const ssize_t n = recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
      if (n < 0) break;
      out.emplace_back(buffer.begin(), buffer.begin() + n);
    }
    return out;
  }
  void SendTo(const Bytes& bytes, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof(a));
  }

 private:
  int fd_ = -1;
  bool ok_ = false;
  uint16_t port_ = 0;
};

constexpr const char* kMember0 = "127.0.0.2";
constexpr const char* kMember1 = "127.0.0.3";

class MulticastSendNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both members on one port, as on the wire; the group is a loopback socket.
    for (int attempt = 0; attempt < 50 && !member1_; ++attempt) {
      member0_ = std::make_unique<Sock>(kMember0, 0);
      member1_ = std::make_unique<Sock>(kMember1, member0_->Port());
      if (!member1_->Ok()) member1_.reset();
    }
    ASSERT_TRUE(member1_);
    MakeNode();
  }

  // A fresh node with both members, bound and receiving.
  void MakeNode() {
    MulticastSendNode::Endpoints endpoints;
    endpoints.group_address = "127.0.0.1";
    endpoints.group_port = group_.Port();
    endpoints.member_port = member0_->Port();
    node_.reset();
    prior_->received.clear();
    node_ = std::make_shared<MulticastSendNode>(io_, endpoints);
    node_->SetPrior(prior_);
    port_ = node_->Bind("127.0.0.1");
    ASSERT_NE(port_, 0);
    conv_ = node_->Reset();
    node_->SetMembers({kMember0, kMember1});
  }

  void Push(uint32_t sn, size_t payload = 10) {
    node_->Pack(Encode(Segment{conv_, MulticastSendNode::kPush, 32, 0, sn, 0, Bytes(payload, 0xAB)}),
                nlohmann::json::object());
  }
  void Ack(const char* member, uint32_t sn, uint16_t wnd, uint32_t ts = 7) {
    const Bytes bytes = Encode(Segment{conv_, MulticastSendNode::kAck, wnd, ts, sn, 0, {}});
    node_->OnDatagram(bytes.data(), bytes.size(), member);
  }
  std::vector<Segment> TakeAcks() {
    std::vector<Segment> out;
    for (const auto& b : prior_->received) {
      for (const auto& s : Decode(b)) out.push_back(s);
    }
    prior_->received.clear();
    return out;
  }

  asio::io_context io_;
  Sock group_{"127.0.0.1", 0};
  std::unique_ptr<Sock> member0_, member1_;
  std::shared_ptr<Prior> prior_ = std::make_shared<Prior>();
  std::shared_ptr<MulticastSendNode> node_;
  uint16_t port_ = 0;
  uint32_t conv_ = 0;
};

TEST_F(MulticastSendNodeTest, NewSegmentGoesOnceToTheGroupAndIsAcknowledgedWhenAllMembersHaveIt) {
  Push(0);
  EXPECT_EQ(group_.Drain().size(), 1u);
  EXPECT_TRUE(member0_->Drain().empty());
  EXPECT_TRUE(member1_->Drain().empty());

  Ack(kMember0, 0, 100);
  EXPECT_TRUE(TakeAcks().empty());
  Ack(kMember1, 0, 40, 1234);
  const auto acks = TakeAcks();
  ASSERT_EQ(acks.size(), 1u);
  EXPECT_EQ(acks[0].conv, conv_);
  EXPECT_EQ(acks[0].cmd, MulticastSendNode::kAck);
  EXPECT_EQ(acks[0].sn, 0u);
  EXPECT_EQ(acks[0].una, 1u);
  EXPECT_EQ(acks[0].wnd, 40);
  EXPECT_EQ(acks[0].ts, 1234u);
  EXPECT_EQ(node_->Base(), 1u);
  EXPECT_TRUE(node_->Acknowledgements().empty());
}

TEST_F(MulticastSendNodeTest, RetransmissionGoesToTheGroupUntilSomeoneHasItThenToTheMissingMembers) {
  Push(0);
  group_.Drain();
  Push(0);  // nobody has it
  EXPECT_EQ(group_.Drain().size(), 1u);
  EXPECT_TRUE(member0_->Drain().empty());
  EXPECT_TRUE(member1_->Drain().empty());

  Ack(kMember0, 0, 10);
  Push(0);
  EXPECT_TRUE(group_.Drain().empty());
  EXPECT_TRUE(member0_->Drain().empty());
  const auto unicast = member1_->Drain();
  ASSERT_EQ(unicast.size(), 1u);
  EXPECT_EQ(Decode(unicast[0]).at(0).sn, 0u);
}

TEST_F(MulticastSendNodeTest, ALaterSegmentCompleteFirstIsAcknowledgedWithTheOldUnaAndBothStay) {
  Push(0);
  Push(1);
  Ack(kMember0, 1, 30);
  Ack(kMember1, 1, 20);
  auto acks = TakeAcks();
  ASSERT_EQ(acks.size(), 1u);
  EXPECT_EQ(acks[0].sn, 1u);
  EXPECT_EQ(acks[0].una, 0u);
  EXPECT_EQ(node_->Acknowledgements().size(), 2u);

  Ack(kMember0, 0, 30);
  acks = TakeAcks();  // sn 1 is acknowledged again at every merge
  ASSERT_EQ(acks.size(), 1u);
  EXPECT_EQ(acks[0].sn, 1u);
  Ack(kMember1, 0, 20);
  acks = TakeAcks();
  ASSERT_EQ(acks.size(), 2u);
  EXPECT_EQ(acks[0].sn, 0u);
  EXPECT_EQ(acks[1].sn, 1u);
  EXPECT_EQ(acks[0].una, 2u);
  EXPECT_EQ(acks[1].una, 2u);
  EXPECT_TRUE(node_->Acknowledgements().empty());
  // Already acknowledged by all: not sent again.
  group_.Drain();
  Push(0);
  EXPECT_TRUE(group_.Drain().empty());
  EXPECT_TRUE(member1_->Drain().empty());
}

TEST_F(MulticastSendNodeTest, RemovingTheOnlyMissingMemberCompletesTheSegment) {
  Push(0);
  Ack(kMember0, 0, 9);
  EXPECT_TRUE(TakeAcks().empty());
  node_->RemoveMember(kMember1);
  const auto acks = TakeAcks();
  ASSERT_EQ(acks.size(), 1u);
  EXPECT_EQ(acks[0].sn, 0u);
  EXPECT_EQ(acks[0].una, 1u);
  EXPECT_EQ(acks[0].wnd, 9);  // the removed entry holds 0xFFFF
  EXPECT_EQ(node_->AbsentMask(), 0xFFFFFFFFu & ~1u);
  // Removing it again changes nothing.
  node_->RemoveMember(kMember1);
  EXPECT_TRUE(TakeAcks().empty());
}

TEST_F(MulticastSendNodeTest, OutputIsCutIntoSegmentsAndOnlyPushesAndProbesLeave) {
  Bytes three;
  for (uint32_t sn = 0; sn < 3; ++sn) {
    const Bytes one = Encode(Segment{conv_, MulticastSendNode::kPush, 32, 0, sn, 0, Bytes(5 + sn, 1)});
    three.insert(three.end(), one.begin(), one.end());
  }
  node_->Pack(three, nlohmann::json::object());
  const auto sent = group_.Drain();
  ASSERT_EQ(sent.size(), 3u);
  for (uint32_t sn = 0; sn < 3; ++sn) {
    EXPECT_EQ(sent[sn].size(), 24u + 5 + sn);
    EXPECT_EQ(Decode(sent[sn]).at(0).sn, sn);
  }
  EXPECT_EQ(node_->NextSequence(), 3u);

  struct Case {
    const char* name;
    Bytes bytes;
    size_t to_group, to_each_member;
  };
  const Case cases[] = {
      {"window report", Encode(Segment{conv_, MulticastSendNode::kWindowReport, 32, 0, 0, 0, {}}), 0, 0},
      {"acknowledgement", Encode(Segment{conv_, MulticastSendNode::kAck, 32, 0, 0, 0, {}}), 0, 0},
      {"shorter than a header", Bytes(10, MulticastSendNode::kPush), 0, 0},
      {"window probe", Encode(Segment{conv_, MulticastSendNode::kProbe, 32, 0, 0, 0, {}}), 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    node_->Pack(c.bytes, nlohmann::json::object());
    EXPECT_EQ(group_.Drain().size(), c.to_group);
    EXPECT_EQ(member0_->Drain().size(), c.to_each_member);
    EXPECT_EQ(member1_->Drain().size(), c.to_each_member);
  }
  EXPECT_EQ(node_->NextSequence(), 3u);
}

TEST_F(MulticastSendNodeTest, InputOfOtherConversationsShortDatagramsAndOtherCommandsIsIgnored) {
  Push(0);
  const std::vector<std::pair<const char*, Bytes>> ignored = {
      {"other conversation", Encode(Segment{conv_ + 1, MulticastSendNode::kAck, 5, 0, 0, 0, {}})},
      {"short", Bytes(23, 0)},
      {"push", Encode(Segment{conv_, MulticastSendNode::kPush, 5, 0, 0, 0, {}})},
      {"window report", Encode(Segment{conv_, MulticastSendNode::kWindowReport, 5, 0, 0, 0, {}})},
  };
  for (const auto& [name, bytes] : ignored) {
    SCOPED_TRACE(name);
    node_->OnDatagram(bytes.data(), bytes.size(), kMember0);
    node_->OnDatagram(bytes.data(), bytes.size(), kMember1);
    EXPECT_TRUE(prior_->received.empty());
    EXPECT_EQ(node_->Acknowledgements().front(), 0xFFFFFFFCu);
    EXPECT_EQ(node_->Members()[0].window, 0);
  }
}

TEST_F(MulticastSendNodeTest, AShortFinalRecordReadsAsZerosAndAProbeIsAnsweredTowardKcp) {
  Push(0);
  Push(1);
  // sn 1, then 10 stray bytes: the stray record reads as sn 0.
  Bytes bytes = Encode(Segment{conv_, MulticastSendNode::kAck, 30, 5, 1, 0, {}});
  bytes.insert(bytes.end(), 10, 0xEE);
  node_->OnDatagram(bytes.data(), bytes.size(), kMember0);
  EXPECT_EQ(node_->Acknowledgements().at(0), 0xFFFFFFFDu);
  EXPECT_EQ(node_->Acknowledgements().at(1), 0xFFFFFFFDu);

  const Bytes probe = Encode(Segment{conv_, MulticastSendNode::kProbe, 77, 3, 0, 0, {}});
  node_->OnDatagram(probe.data(), probe.size(), kMember1);
  EXPECT_EQ(node_->Members()[1].window, 77);
  ASSERT_EQ(prior_->received.size(), 1u);
  ASSERT_EQ(prior_->received[0].size(), 24u);
  const auto answer = Decode(prior_->received[0]);
  EXPECT_EQ(answer.at(0).cmd, MulticastSendNode::kProbe);
  EXPECT_EQ(answer.at(0).wnd, 0);
}

TEST_F(MulticastSendNodeTest, AcknowledgementsArriveOverTheSocket) {
  Push(0);
  const Bytes ack = Encode(Segment{conv_, MulticastSendNode::kAck, 11, 0, 0, 0, {}});
  member0_->SendTo(ack, port_);
  member1_->SendTo(ack, port_);
  ASSERT_TRUE(testsupport::WaitFor([&] {
    io_.poll();
    return !prior_->received.empty();
  }));
  const auto acks = TakeAcks();
  ASSERT_EQ(acks.size(), 1u);
  EXPECT_EQ(acks[0].una, 1u);
}

// Sequence numbers are taken modulo 2^32 from the base: the queue never spans
// more than a window, and a new number beyond it restarts the queue there.
TEST_F(MulticastSendNodeTest, SequenceNumbersWrapAndAJumpBeyondTheWindowRestartsTheQueue) {
  constexpr uint32_t kTop = 0xFFFFFFFFu;
  constexpr uint32_t kWindow = MulticastSendNode::kWindow;
  struct Case {
    const char* name;
    std::vector<uint32_t> pushes;
    size_t to_group;
    uint32_t base, next;
    bool restarted;
  };
  const Case cases[] = {
      {"in order", {0, 1, 2}, 3, 0, 3, false},
      {"a gap inside the window", {0, 100}, 2, 0, 101, false},
      {"the last number of the window", {0, kWindow - 1}, 2, 0, kWindow, false},
      {"one past the window", {0, kWindow}, 2, kWindow, kWindow + 1, true},
      {"a huge jump", {0, 0x7FFFFFFFu}, 2, 0x7FFFFFFFu, 0x80000000u, true},
      {"far behind the base is old", {0, 0x80000000u}, 1, 0, 1, false},
      {"the top number on a fresh node is behind it", {kTop}, 0, 0, 0, false},
      {"across the top: 0xFFFFFFFF then 0", {0x7FFFFFFFu, kTop - 1, kTop, 0, 1}, 5, kTop - 1, 2, true},
      {"a gap across the top", {0x7FFFFFFFu, kTop - 1, 3}, 3, kTop - 1, 4, true},
      {"retransmissions across the top", {0x7FFFFFFFu, kTop - 1, kTop, 0, kTop, 0}, 6, kTop - 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeNode();
    group_.Drain();
    const size_t restarts = testsupport::GrepOwnLog("acknowledgements restart there").size();
    for (const uint32_t sn : c.pushes) Push(sn);
    EXPECT_EQ(group_.Drain().size(), c.to_group);
    EXPECT_TRUE(member0_->Drain().empty());
    EXPECT_TRUE(member1_->Drain().empty());
    EXPECT_EQ(node_->Base(), c.base);
    EXPECT_EQ(node_->NextSequence(), c.next);
    EXPECT_EQ(node_->Acknowledgements().size(), static_cast<size_t>(c.next - c.base));
    EXPECT_LE(node_->Acknowledgements().size(), size_t{kWindow});
    EXPECT_EQ(testsupport::GrepOwnLog("acknowledgements restart there").size() > restarts, c.restarted);

    // Every member acknowledges every outstanding number (where there are
    // few): the whole queue completes, with una one past the last.
    const uint32_t base = node_->Base();
    const uint32_t next = node_->NextSequence();
    if (next == base || next - base > 1000) continue;
    for (uint32_t sn = base; sn != next; ++sn) {
      Ack(kMember0, sn, 8);
      Ack(kMember1, sn, 8);
    }
    std::vector<Segment> acks = TakeAcks();
    ASSERT_FALSE(acks.empty());
    // The last merge acknowledges what was left with the final una.
    EXPECT_EQ(acks.back().sn, next - 1);
    EXPECT_EQ(acks.back().una, next);
    EXPECT_EQ(node_->Base(), next);
    EXPECT_TRUE(node_->Acknowledgements().empty());
  }
}

TEST(MulticastSendNodeResetTest, KeepsAnUnusedConversationAndDrawsANewOneAfterTraffic) {
  asio::io_context io;
  MulticastSendNode::Endpoints endpoints;
  endpoints.group_address = "127.0.0.1";
  endpoints.group_port = 9;  // discard; nothing listens
  auto node = std::make_shared<MulticastSendNode>(io, endpoints);
  const uint32_t first = node->Conv();
  EXPECT_NE(first, 0u);
  const size_t resets = testsupport::GrepOwnLog("Reset ").size();
  EXPECT_EQ(node->Reset(), first);
  EXPECT_EQ(testsupport::GrepOwnLog("Reset ").size(), resets);

  node->SetMembers({"127.0.0.2"});
  node->Pack(Encode(Segment{first, MulticastSendNode::kPush, 1, 0, 0, 0, {}}), nlohmann::json::object());
  const uint32_t second = node->Reset();
  EXPECT_NE(second, 0u);
  EXPECT_EQ(testsupport::GrepOwnLog("Reset ").size(), resets + 1);
  EXPECT_EQ(testsupport::GrepOwnLog("Reset " + std::to_string(second)).size(), 1u);
  EXPECT_TRUE(node->Members().empty());
  EXPECT_EQ(node->NextSequence(), 0u);
  EXPECT_EQ(node->AbsentMask(), 0xFFFFFFFFu);
}

}  // namespace
