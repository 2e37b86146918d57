#include <chrono>

#include "line_test_util.h"

namespace line_test {
namespace {

class TcpLineSlowTest : public TwoExecutors {};

TEST_F(TcpLineSlowTest, SilentPeerFailsAfterTheConnectTimeLimit) {
  socket_test::SilentPeer peer;
  Records<bool> connected;
  const auto start = std::chrono::steady_clock::now();
  OnCore(*vexa_, [&] {
    client_ = vexa::CreateClientTcpLine(nullptr, "127.0.0.1", peer.port(), [&](bool ok) { connected.Add(ok); });
  });
  ASSERT_TRUE(connected.WaitSize(1, std::chrono::seconds(15)));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(connected.Get()[0]);
  EXPECT_GE(waited, std::chrono::milliseconds(4500));
  EXPECT_LE(waited, std::chrono::milliseconds(9000));
}

}  // namespace
}  // namespace line_test
