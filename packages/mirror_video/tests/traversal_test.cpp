#include <chrono>
#include <string>
#include <vector>

#include <asio/io_context.hpp>
#include <gtest/gtest.h>

#include "mirror_video/data/traversal.h"
#include "testsupport/log_file.h"

namespace {

using vexa::video::Traversal;
using Bytes = std::vector<uint8_t>;

Bytes Datagram(const std::string& text, std::initializer_list<uint8_t> tail) {
  Bytes out(text.begin(), text.end());
  out.insert(out.end(), tail);
  return out;
}

TEST(TraversalTest, WithARemotePortSendsBurstsOfFiveAtOnceAndEachPeriod) {
  asio::io_context io;
  Traversal traversal(std::chrono::milliseconds(20));
  traversal.SetPort(5000, 7400);
  std::vector<Bytes> sent;
  const size_t logged = testsupport::GrepOwnLog("Send traversal data, remote port = 7400").size();
  traversal.Startup(io, [&sent](const Bytes& bytes) { sent.push_back(bytes); });

  const Bytes expected = Datagram("MIRROR_VIDEO", {0x00, 0x1C, 0xE8});
  ASSERT_EQ(sent.size(), 5u);
  for (const auto& d : sent) EXPECT_EQ(d, expected);
  EXPECT_EQ(testsupport::GrepOwnLog("Send traversal data, remote port = 7400").size(), logged + 1);
  // A remote port set means the datagrams are ours to send, not to check.
  EXPECT_FALSE(traversal.Check(expected));
  EXPECT_FALSE(traversal.Check(Datagram("MIRROR_VIDEO", {0x00, 0x13, 0x88})));

  // The timer fires the next burst: exactly five more.
  while (sent.size() < 10) ASSERT_EQ(io.run_one(), 1u);
  EXPECT_EQ(sent.size(), 10u);
  for (const auto& d : sent) EXPECT_EQ(d, expected);
  EXPECT_EQ(testsupport::GrepOwnLog("Send traversal data, remote port = 7400").size(), logged + 2);
}

TEST(TraversalTest, WithoutARemotePortSendsNothingAndRecognisesOnlyItsOwnPort) {
  asio::io_context io;
  Traversal traversal(std::chrono::milliseconds(1));
  traversal.SetPort(5000, 0);
  size_t sent = 0;
  traversal.Startup(io, [&sent](const Bytes&) { ++sent; });
  io.poll();
  EXPECT_EQ(sent, 0u);

  struct Case {
    const char* name;
    Bytes bytes;
    bool expected;
  };
  Bytes longer = Datagram("MIRROR_VIDEO", {0x00, 0x13, 0x88, 0x00});
  const Case cases[] = {
      {"own port", Datagram("MIRROR_VIDEO", {0x00, 0x13, 0x88}), true},
      {"other port", Datagram("MIRROR_VIDEO", {0x00, 0x13, 0x89}), false},
      {"port little-endian", Datagram("MIRROR_VIDEO", {0x00, 0x88, 0x13}), false},
      {"one byte longer", longer, false},
      {"one byte shorter", Datagram("MIRROR_VIDEO", {0x00, 0x13}), false},
      {"no zero byte", Datagram("MIRROR_VIDEO", {0x01, 0x13, 0x88}), false},
      {"other text", Datagram("MIRROR_VIDEN", {0x00, 0x13, 0x88}), false},
      {"empty", Bytes(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(traversal.Check(c.bytes), c.expected);
  }
  traversal.SetPort(5001, 0);
  EXPECT_FALSE(traversal.Check(Datagram("MIRROR_VIDEO", {0x00, 0x13, 0x88})));
  EXPECT_TRUE(traversal.Check(Datagram("MIRROR_VIDEO", {0x00, 0x13, 0x89})));
}

TEST(TraversalTest, DestructionEndsTheBursts) {
  asio::io_context io;
  size_t sent = 0;
  {
    Traversal traversal(std::chrono::milliseconds(1));
    traversal.SetPort(5000, 7400);
    traversal.Startup(io, [&sent](const Bytes&) { ++sent; });
  }
  io.run();  // the aborted wait completes; no further burst
  EXPECT_EQ(sent, 5u);
}

}  // namespace
