// The dongle socket calls against the scripted dongle on the simulated bus.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "posix_api/usb_dkvx_api.h"
#include "simulated_backends.h"
#include "socket_dongle.h"
#include "test_dongle.h"
#include "testsupport/log_file.h"
#include "usb_interface/buffer_manager.h"
#include "usb_interface/host_usb_sender.h"
#include "usb_interface/mediator.h"

namespace {

using testpeer::SocketDongle;
using testpeer::TestDongle;
using Bytes = std::vector<uint8_t>;
using Step = SocketDongle::Step;

UsbSockAddrIn Addr(const char* ip, uint16_t port) {
  UsbSockAddrIn a{};
  a.sin_len = 16;
  a.sin_family = 2;
  a.sin_port = htons(port);
  inet_pton(AF_INET, ip, &a.sin_addr);
  return a;
}

Step Result(int32_t r) { return Step{Step::kResult, r, {}}; }
Step Raw(Bytes b) { return Step{Step::kRaw, 0, std::move(b)}; }
Step OfKind(Step::Kind k) { return Step{k, 0, {}}; }

// An answer record with its own length field n, then the given bytes after the result.
Bytes Answer(int32_t n, int32_t result, Bytes tail = {}) {
  Bytes out = SocketDongle::ResultAnswer(result, tail);
  for (int i = 0; i < 4; ++i) out[4 + size_t(i)] = uint8_t(uint32_t(n) >> (8 * i));
  return out;
}

class DkvxApi : public ::testing::Test {
 protected:
  void SetUp() override {
    usb::Mediator::GetInstance();
    dongle_ = std::make_unique<TestDongle>(0x0F01);
    dongle_->Plug();
    sd_ = std::make_unique<SocketDongle>(*dongle_);
    dkvx::SetWaitLimits({150, 150, 150});
  }
  void TearDown() override {
    sd_.reset();
    dongle_->WaitIdle();
    dongle_.reset();
  }
  // A dongle socket the dongle returned as 3 without running anything.
  int Scripted() {
    sd_->Script(1, {Result(3)});
    return UsbSocket(2, 1, 0);
  }
  Bytes LastRecord() {
    auto r = dongle_->requests();
    return r.empty() ? Bytes() : r.back().data;
  }
  size_t Sent() { return dongle_->requests().size(); }

  std::unique_ptr<TestDongle> dongle_;
  std::unique_ptr<SocketDongle> sd_;
};

Bytes Head(uint8_t code) { return {0x01, 0x00, code, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}; }
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(DkvxApi, GoldenRequestRecords) {
  ASSERT_EQ(Scripted(), 3);
  EXPECT_EQ(LastRecord(), Cat(Head(1), {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  const Bytes address = {2, 0, 0x23, 0x28, 0x7F, 0, 0, 1, 0, 0, 0, 0};
  UsbSockAddrIn to = Addr("127.0.0.1", 9000);
  char buf[100];
  UsbSockAddrIn from{};
  int from_len = 0;
  struct Case {
    uint8_t code;
    std::function<void()> call;
    Bytes fields;
  };
  const Case cases[] = {
      {2, [&] { UsbBind(3, &to, 16); }, Cat({3, 0, 0, 0}, address)},
      {3, [&] { UsbConnect(3, &to, 16); }, Cat({3, 0, 0, 0}, address)},
      {5, [&] { UsbSend(3, "ab", 2, 0); }, {3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'}},
      {6, [&] { UsbRecv(3, buf, 100, 0); }, {3, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0}},
      {7, [&] { UsbSendto(3, "ab", 2, 0, &to, 16); },
       Cat(Cat({3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}, address), {16, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'})},
      {8, [&] { UsbRecvfrom(3, buf, 100, 0, &from, &from_len); }, {3, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0}},
      {0xF0, [&] { UsbSocketCancel(3); }, {3, 0, 0, 0}},
      {4, [&] { UsbClose(3); }, {3, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.code));
    sd_->Script(c.code, {Result(0)});
    c.call();
    ASSERT_TRUE(dongle_->WaitRequests(1));
    EXPECT_EQ(LastRecord(), Cat(Head(c.code), c.fields));
  }
  // The example of a connect: descriptor 3 to 127.0.0.1:9000.
  EXPECT_EQ(Cat(Head(3), Cat({3, 0, 0, 0}, address)),
            (Bytes{0x01, 0x00, 0x03, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x23, 0x28,
                   0x7F, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(DkvxApi, ResultsAndMalformedAnswers) {
  ASSERT_EQ(Scripted(), 3);
  UsbSockAddrIn to = Addr("127.0.0.1", 9000);
  struct Case {
    const char* name;
    Step step;
    int expected;
  };
  const Case cases[] = {
      {"result 7", Result(7), 7},
      {"result 0", Result(0), 0},
      {"result -1", Result(-1), -6501},
      {"n = 0", Raw(Answer(0, 5)), -6008},
      {"empty answer", OfKind(Step::kEmpty), -6006},
      {"no answer", OfKind(Step::kSilent), -6006},
      {"longer than the answer buffer", Raw(Answer(9, 1, {1, 2, 3, 4, 5})), -6007},
      {"n beyond what arrived", Raw(Answer(8, 1)), -6005},
      {"n shorter than the result", Raw(Answer(2, 1)), -6005},
      {"shorter than the length field", Raw({1, 2, 3}), -6006},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sd_->Script(3, {c.step});
    EXPECT_EQ(UsbConnect(3, &to, 16), c.expected);
  }
  // A late answer is dropped: its op id is gone.
  sd_->Script(3, {OfKind(Step::kSilent)});
  EXPECT_EQ(UsbConnect(3, &to, 16), -6006);
  uint32_t op = dongle_->requests().back().op_id;
  dongle_->Answer(op, SocketDongle::ResultAnswer(1));
  dongle_->WaitIdle();
  EXPECT_GE(testsupport::GrepOwnLog("Recv Roport, But op_id ist InVaild! : " + std::to_string(op)).size(), 1u);

  // Null pointers and oversized sends: nothing sent.
  size_t before = Sent();
  char buf[8];
  int len = 0;
  EXPECT_EQ(UsbConnect(3, nullptr, 16), -6003);
  EXPECT_EQ(UsbRecv(3, nullptr, 8, 0), -6003);
  EXPECT_EQ(UsbSendto(3, nullptr, 1, 0, &to, 16), -6003);
  EXPECT_EQ(UsbRecvfrom(3, buf, 8, 0, nullptr, &len), -6003);
  EXPECT_EQ(UsbRecvfrom(3, buf, 8, 0, &to, nullptr), -6003);
  std::vector<char> big(2084841, 'x');
  EXPECT_EQ(UsbSend(3, big.data(), int(big.size()), 0), -6001);
  EXPECT_EQ(Sent(), before);
  // The largest send fits one request.
  sd_->Script(5, {Result(0)});
  EXPECT_EQ(UsbSend(3, big.data(), 2084840, 0), 0);
  EXPECT_EQ(Sent(), before + 1);

  // No device.
  dongle_->Unplug();
  EXPECT_EQ(UsbConnect(3, &to, 16), -6001);
  dongle_->Plug();
}

TEST_F(DkvxApi, HighOpIdsAreNotFailures) {
  ASSERT_EQ(Scripted(), 3);
  UsbSockAddrIn to = Addr("127.0.0.1", 9000);
  // Op ids from 0x80000000 up come back from the sender as negative ints.
  usb::Mediator::GetInstance()->GetSender()->SeedOpIdForTest(0x7FFFFFFF);
  sd_->Script(3, {Result(7), Result(8)});
  EXPECT_EQ(UsbConnect(3, &to, 16), 7);
  usb::Mediator::GetInstance()->GetSender()->SeedOpIdForTest(0xFFFFFFFE);  // next: 0xFFFFFFFF, read as -1
  EXPECT_EQ(UsbConnect(3, &to, 16), 8);
  EXPECT_EQ(dongle_->requests().back().op_id, 0xFFFFFFFFu);
}

TEST_F(DkvxApi, Descriptors) {
  UsbSockAddrIn to = Addr("127.0.0.1", 9000);
  size_t before = Sent();
  EXPECT_EQ(UsbBind(42, &to, 16), -6011);
  EXPECT_EQ(Sent(), before);
  sd_->Script(4, {Result(0)});
  EXPECT_EQ(UsbClose(42), 0);
  ASSERT_EQ(sd_->Count(4), 1u);
  EXPECT_EQ(sd_->Requests(4)[0].fd, 42);
  EXPECT_EQ(sd_->Count(0xF0), 0u);  // an unknown descriptor gets no cancel notice

  ASSERT_EQ(Scripted(), 3);
  sd_->Script(2, {Result(5)});
  UsbSocketCancel(3);
  EXPECT_EQ(UsbBind(3, &to, 16), 5);  // works after a cancel
  sd_->Script(4, {Result(0)});
  EXPECT_EQ(UsbClose(3), 0);
  before = Sent();
  char buf[8];
  int len = 0;
  EXPECT_EQ(UsbBind(3, &to, 16), -6011);
  EXPECT_EQ(UsbConnect(3, &to, 16), -6011);
  EXPECT_EQ(UsbSend(3, "a", 1, 0), -6011);
  EXPECT_EQ(UsbRecv(3, buf, 8, 0), -6011);
  EXPECT_EQ(UsbSendto(3, "a", 1, 0, &to, 16), -6011);
  EXPECT_EQ(UsbRecvfrom(3, buf, 8, 0, &to, &len), -6011);
  EXPECT_EQ(Sent(), before);
  UsbSocketCancel(3);
  EXPECT_EQ(Sent(), before);
  sd_->Script(4, {Result(0)});
  EXPECT_EQ(UsbClose(3), 0);
  EXPECT_EQ(Sent(), before + 1);
}

TEST_F(DkvxApi, CancelWakesOnlyItsDescriptor) {
  sd_->Script(1, {Result(3), Result(4)});
  ASSERT_EQ(UsbSocket(2, 1, 0), 3);
  ASSERT_EQ(UsbSocket(2, 1, 0), 4);
  sd_->SetDefault(6, OfKind(Step::kSilent));
  char a[16], b[16];
  auto first = std::async(std::launch::async, [&] { return UsbRecv(3, a, 16, 0); });
  auto second = std::async(std::launch::async, [&] { return UsbRecv(4, b, 16, 0); });
  ASSERT_TRUE(dongle_->WaitRequests(4));
  // Both wait well past the other calls' limits.
  EXPECT_EQ(first.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  auto start = std::chrono::steady_clock::now();
  UsbSocketCancel(3);
  ASSERT_EQ(first.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(first.get(), -6007);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_EQ(dongle_->requests().back().data[2], 0xF0);
  EXPECT_EQ(second.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  UsbSocketCancel(4);
  EXPECT_EQ(second.get(), -6007);
}

TEST_F(DkvxApi, RecvAnswers) {
  ASSERT_EQ(Scripted(), 3);
  char buf[8];
  std::memset(buf, 'z', sizeof(buf));
  struct Case {
    const char* name;
    Bytes answer;
    int expected;
    size_t copied;
  };
  const Case cases[] = {
      {"no data", Answer(4, 7), 7, 0},
      {"three bytes", Answer(7, 3, {'a', 'b', 'c'}), 3, 3},
      {"a byte more than the buffer", Answer(8 + 5, 9, Bytes(9, 'q')), -6005, 0},
      {"n beyond what arrived", Answer(12, 8, {'a', 'b'}), -6005, 0},
      {"negative result", Answer(4, -3), -6503, 0},
      {"n = 0", Answer(0, 3), -6008, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(buf, 'z', sizeof(buf));
    sd_->Script(6, {Raw(c.answer)});
    EXPECT_EQ(UsbRecv(3, buf, 8, 0), c.expected);
    for (size_t i = 0; i < sizeof(buf); ++i) EXPECT_EQ(buf[i], i < c.copied ? c.answer[12 + i] : 'z');
  }
}

TEST_F(DkvxApi, RecvfromAnswers) {
  ASSERT_EQ(Scripted(), 3);
  // Sender block: family 2, zero, port 0x1234, address 127.0.0.9, zeros, length 16, zeros.
  const Bytes sender = {2, 0, 0x12, 0x34, 127, 0, 0, 9, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    const char* name;
    Bytes answer;
    int expected;
    bool sender_written;
    size_t copied;
  };
  const Case cases[] = {
      {"n = 24", Answer(24, 0, sender), 0, true, 0},
      {"n = 23", Answer(23, 0, Bytes(sender.begin(), sender.end() - 1)), -6005, true, 0},
      {"datagram", Answer(27, 3, Cat(sender, {'x', 'y', 'z'})), 3, true, 3},
      {"negative result, short n", Answer(4, -1), -6501, false, 0},
      {"data beyond the buffer", Answer(24 + 9, 9, Cat(sender, Bytes(9, 'q'))), -6005, true, 0},
      {"n beyond what arrived", Answer(30, 2, Cat(sender, {'x'})), -6005, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char buf[8];
    std::memset(buf, 'z', sizeof(buf));
    UsbSockAddrIn from{};
    std::memset(&from, 0xAA, sizeof(from));
    int from_len = -1;
    sd_->Script(8, {Raw(c.answer)});
    EXPECT_EQ(UsbRecvfrom(3, buf, 8, 0, &from, &from_len), c.expected);
    if (c.sender_written) {
      EXPECT_EQ(from.sin_family, 2);
      EXPECT_EQ(ntohs(from.sin_port), 0x1234);
      EXPECT_EQ(ntohl(from.sin_addr), 0x7F000009u);
      EXPECT_EQ(from_len, 16);
    } else {
      EXPECT_EQ(from.sin_family, 0xAA);
      EXPECT_EQ(from_len, -1);
    }
    for (size_t i = 0; i < sizeof(buf); ++i) EXPECT_EQ(buf[i], i < c.copied ? char(c.answer[32 + i]) : 'z');
  }
}

// The dongle runs the calls on host sockets over loopback.
TEST_F(DkvxApi, RunsSocketsOnTheHost) {
  int peer = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in pa{};
  pa.sin_family = AF_INET;
  pa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(peer, reinterpret_cast<sockaddr*>(&pa), sizeof(pa)), 0);
  socklen_t plen = sizeof(pa);
  getsockname(peer, reinterpret_cast<sockaddr*>(&pa), &plen);
  const uint16_t peer_port = ntohs(pa.sin_port);

  int fd = UsbSocket(2, 2, 100);
  ASSERT_GT(fd, 0);
  EXPECT_EQ(sd_->Requests(1)[0].c, 100);
  UsbSockAddrIn any = Addr("0.0.0.0", 0);
  int port = UsbBind(fd, &any, 16);
  ASSERT_GT(port, 0);
  EXPECT_EQ(port, sd_->LocalPort(fd));
  UsbSockAddrIn to = Addr("127.0.0.1", peer_port);
  EXPECT_EQ(UsbSendto(fd, "hello", 5, 0, &to, 16), 5);
  char got[16] = {};
  sockaddr_in from{};
  socklen_t flen = sizeof(from);
  ASSERT_EQ(::recvfrom(peer, got, sizeof(got), 0, reinterpret_cast<sockaddr*>(&from), &flen), 5);
  EXPECT_EQ(ntohs(from.sin_port), port);
  ASSERT_EQ(::sendto(peer, "back", 4, 0, reinterpret_cast<sockaddr*>(&from), flen), 4);
  char buf[16] = {};
  UsbSockAddrIn sender{};
  int slen = 0;
  EXPECT_EQ(UsbRecvfrom(fd, buf, 16, 0, &sender, &slen), 4);
  EXPECT_EQ(std::string(buf, 4), "back");
  EXPECT_EQ(ntohs(sender.sin_port), peer_port);
  EXPECT_EQ(slen, 16);
  // Nothing leaves loopback.
  UsbSockAddrIn outside = Addr("192.0.2.1", 9);
  EXPECT_EQ(UsbSendto(fd, "x", 1, 0, &outside, 16), -6501);
  EXPECT_EQ(UsbClose(fd), 0);
  ::close(peer);
}

}  // namespace
