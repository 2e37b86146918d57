// LoseDatagrams in a network namespace of the test's own: UDP datagrams
// between two loopback sockets go missing in about the share asked for, and
// the sender never hears of it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"

namespace {

constexpr int kNoLoss = 77;
constexpr int kDatagrams = 2000;
constexpr int kBatch = 200;

struct LossCase {
  int percent;
  int min_lost;  // of kDatagrams
  int max_lost;
};
// The case's name in GoogleTest's listing.
void PrintTo(const LossCase& c, std::ostream* os) { *os << c.percent << " percent"; }

class LoseDatagramsTest : public ::testing::TestWithParam<LossCase> {};

// Sends kDatagrams numbered datagrams from one socket to the other, a batch
// at a time, drained before the next one so no receive buffer overflows.
void Exchange(int* lost, int* send_errors) {
  const int rx = ::socket(AF_INET, SOCK_DGRAM, 0);
  const int tx = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(rx, 0);
  ASSERT_GE(tx, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(rx, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0) << std::strerror(errno);
  socklen_t len = sizeof(addr);
  ASSERT_EQ(::getsockname(rx, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  int received = 0;
  *send_errors = 0;
  for (int first = 0; first < kDatagrams; first += kBatch) {
    for (int i = first; i < first + kBatch; ++i) {
      const uint32_t n = htonl(static_cast<uint32_t>(i));
      if (::sendto(tx, &n, sizeof(n), 0, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != sizeof(n)) {
        ++*send_errors;
      }
    }
    // Loopback delivers at once; a quiet tenth of a second ends the batch.
    pollfd p{rx, POLLIN, 0};
    while (::poll(&p, 1, 100) == 1) {
      uint32_t n = 0;
      if (::recv(rx, &n, sizeof(n), 0) == sizeof(n)) ++received;
    }
  }
  *lost = kDatagrams - received;
  ::close(rx);
  ::close(tx);
}

TEST_P(LoseDatagramsTest, LosesAboutTheShareOfUdpDatagramsSilently) {
  const LossCase c = GetParam();
  const auto r = testsupport::RunInNamespaces({}, [&] {
    std::string method;
    const std::string error = testsupport::LoseDatagrams(c.percent, &method);
    if (!error.empty()) {
      std::printf("%s\n", error.c_str());
      std::fflush(stdout);
      ::_exit(kNoLoss);
    }
    int lost = -1;
    int send_errors = -1;
    Exchange(&lost, &send_errors);
    std::printf("%s: %d of %d lost\n", method.c_str(), lost, kDatagrams);
    EXPECT_EQ(send_errors, 0);
    EXPECT_GE(lost, c.min_lost);
    EXPECT_LE(lost, c.max_lost);
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  if (r.child.exit_code == kNoLoss) GTEST_SKIP() << r.child.out;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

INSTANTIATE_TEST_SUITE_P(Shares, LoseDatagramsTest,
                         ::testing::Values(LossCase{0, 0, 0}, LossCase{5, 40, 180},
                                           LossCase{100, kDatagrams, kDatagrams}),
                         [](const ::testing::TestParamInfo<LossCase>& info) {
                           return "Percent" + std::to_string(info.param.percent);
                         });

}  // namespace
