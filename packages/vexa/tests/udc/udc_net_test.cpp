#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <asio/io_context.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../test_util.h"
#include "testsupport/log_file.h"
#include "vexa_fixtures/two_stations.h"
#include "vexa/context/cipher.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/sequence_pipe_node.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"
#include "vexa/network/channel/i_traversal.h"
#include "vexa/network/channel/vexa_v2_packet_processor.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/data_pipe.h"
#include "vexa/network/udc/message_pipe.h"

namespace udc_test {
namespace {

using json = nlohmann::json;
using Bytes = std::vector<uint8_t>;
using vexa::v1::BasePipe;
using vexa::v1::ControlPipe;
using vexa::v1::DataPipe;
using vexa::v1::Executor;
using vexa::v1::MessagePipe;
using vexa::v1::Requirement;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Own log lines that end with text (port names are logged as "[pid] Consigner is <name>").
size_t LinesEndingWith(const std::string& text) {
  size_t n = 0;
  for (const auto& line : testsupport::GrepOwnLog(text)) {
    n += line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
  }
  return n;
}

vexa::v1::Cipher TestCipher(const std::string& method) {
  vexa::v1::Cipher cipher;
  cipher.method = method;
  cipher.key = Bytes(16, 0x4b);
  cipher.iv = Bytes(16, 0x17);
  return cipher;
}

// Bytes received by a data pipe, from its own thread.
struct Collector {
  void Add(const Bytes& bytes) {
    std::lock_guard<std::mutex> lock(mutex);
    data.insert(data.end(), bytes.begin(), bytes.end());
    ++count;
  }
  size_t Size() {
    std::lock_guard<std::mutex> lock(mutex);
    return data.size();
  }
  Bytes Data() {
    std::lock_guard<std::mutex> lock(mutex);
    return data;
  }
  std::mutex mutex;
  Bytes data;
  size_t count = 0;
};

Bytes Pattern(size_t size, uint8_t seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 31 + seed) ^ (i >> 8));
  return bytes;
}

// Runs at the end of a test body, before its locals go.
struct Finally {
  std::function<void()> fn;
  ~Finally() { fn(); }
};

using UdcTest = TwoStations;

TEST_F(UdcTest, BasePipeNamesAndPids) {
  struct Case {
    uint32_t pid;
    std::string name;
    std::string consigner;
    std::string consignee;
  } cases[] = {
      {7, "", "svc", "peer"},
      {7, "video", "svc.video", "peer.video"},
      {9, "", "svc", "peer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pid = "[" + std::to_string(c.pid) + "] ";
    const size_t consigners = LinesEndingWith(pid + "Consigner is " + c.consigner);
    const size_t consignees = LinesEndingWith(pid + "Consignee is " + c.consignee);
    a_.Exec([&] {
      auto pipe = a_.udc->CreateBasePipe(c.pid, c.name, Requirement{true, 0, -1}, Executor::GetCoreContext());
      ASSERT_TRUE(pipe);
      EXPECT_EQ(pipe->GetPid(), c.pid);
    });
    EXPECT_EQ(LinesEndingWith(pid + "Consigner is " + c.consigner), consigners + 1);
    EXPECT_EQ(LinesEndingWith(pid + "Consignee is " + c.consignee), consignees + 1);
  }
  EXPECT_FALSE(testsupport::GrepOwnLog("Create base pipe, pid = 9, consigner = svc, consignee = peer").empty());

  std::set<uint32_t> generated;
  a_.Exec([&] {
    for (int i = 0; i < 3; ++i) {
      auto pipe = a_.udc->CreateBasePipe(0, "", Requirement{true, 0, -1}, Executor::GetCoreContext());
      ASSERT_TRUE(pipe);
      EXPECT_GE(pipe->GetPid(), 1024u);
      generated.insert(pipe->GetPid());
    }
    const uint32_t pid = a_.udc->GeneratePid();
    EXPECT_GE(pid, 1024u);
    generated.insert(pid);
  });
  EXPECT_EQ(generated.size(), 4u) << "distinct each time";
}

TEST_F(UdcTest, BasePipeKeepsTheCallersRequirement) {
  a_.Exec([&] {
    auto pipe = a_.udc->CreateBasePipe(11, "", Requirement{false, 5, 1}, Executor::GetCoreContext());
    EXPECT_EQ(pipe->GetRequirement(), (Requirement{false, 5, 1}));
  });
}

TEST_F(UdcTest, DataPipeThreadIsNamedAfterTheService) {
  const size_t named = LinesEndingWith("[7] Consigner is svc.video");
  const size_t exits = testsupport::GrepOwnLog("Thread svc.video exit").size();
  std::unique_ptr<DataPipe> pipe;
  a_.Exec([&] { pipe = a_.udc->CreateDataPipe(7, "video", Requirement{true, 0, -1}); });
  ASSERT_TRUE(pipe);
  ASSERT_TRUE(vexa_test::WaitFor([] { return vexa_test::CountThreads("svc.video") == 1; }));
  ASSERT_TRUE(vexa_test::WaitFor([] { return !testsupport::GrepOwnLog("Thread svc.video run").empty(); }));
  EXPECT_EQ(LinesEndingWith("[7] Consigner is svc.video"), named + 1);
  pipe.reset();
  EXPECT_TRUE(vexa_test::ThreadGone("svc.video"));
  EXPECT_EQ(testsupport::GrepOwnLog("Thread svc.video exit").size(), exits + 1);
}

class UdcNodesTest : public TwoStations, public ::testing::WithParamInterface<bool> {};

TEST_P(UdcNodesTest, BasePipesWithCryptoSequenceAndSplitExchangeInOrder) {
  constexpr int kCount = 1000;
  constexpr uint32_t kPid = 4242;
  const bool feedback = GetParam();
  std::unique_ptr<BasePipe> a_pipe;
  std::unique_ptr<BasePipe> b_pipe;
  std::vector<Bytes> a_got;
  std::vector<Bytes> b_got;
  auto build = [&](Side& side, std::unique_ptr<BasePipe>& pipe, std::vector<Bytes>& got) {
    side.Exec([&] {
      pipe = side.udc->CreateBasePipe(kPid, "file", Requirement{true, 2, -1}, Executor::GetCoreContext());
      pipe->AppendNode<vexa::v1::CryptoPipeNode>(TestCipher("aes-128-ctr-pkcs7"), false)
          ->AppendNode<vexa::v1::SequencePipeNode>(0u)
          ->AppendNode<vexa::v1::StreamSplitPipeNode<4>>();
      if (feedback) pipe->EnableFeedback(10);
      pipe->Recv([&got](Bytes&& bytes, const json&) { got.push_back(std::move(bytes)); });
    });
  };
  build(a_, a_pipe, a_got);
  build(b_, b_pipe, b_got);
  Finally cleanup{[&] {
    a_.Exec([&] { a_pipe.reset(); });
    b_.Exec([&] { b_pipe.reset(); });
  }};
  a_.Exec([&] {
    for (int i = 0; i < kCount; ++i) a_pipe->ForceSend(Pattern(i * 13 % 3000 + 1, 1), json());
  });
  b_.Exec([&] {
    for (int i = 0; i < kCount; ++i) b_pipe->ForceSend(Pattern(i * 7 % 2000 + 1, 2), json());
  });
  ASSERT_TRUE(b_.WaitOnCore([&] { return b_got.size() >= kCount; }));
  ASSERT_TRUE(a_.WaitOnCore([&] { return a_got.size() >= kCount; }));
  a_.Exec([&] {
    ASSERT_EQ(a_got.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(a_got[i], Pattern(i * 7 % 2000 + 1, 2)) << i;
  });
  b_.Exec([&] {
    ASSERT_EQ(b_got.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(b_got[i], Pattern(i * 13 % 3000 + 1, 1)) << i;
  });
}

INSTANTIATE_TEST_SUITE_P(Feedback, UdcNodesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithFeedback" : "Plain"; });

TEST_F(UdcTest, MessagePipesAskForAReliableChannel) {
  // A station whose only channel is a UDP line: nothing reliable fits.
  Side c("Udp");
  std::unique_ptr<MessagePipe> message;
  std::unique_ptr<ControlPipe> control;
  std::unique_ptr<BasePipe> unreliable;
  c.Exec([&] {
    c.station = std::make_shared<vexa::Station>();
    c.station->CreateChannel(vexa::CreateUdpLine(kLocalhost, 9),
                             std::make_unique<vexa::VexaV2PacketProcessor>(vexa::IProcessor::kLenient), nullptr);
    c.udc = std::make_shared<vexa::UnifiedDataChannel>(c.station, "svc", "peer");
    message = c.udc->CreateMessagePipe(31);
    control = c.udc->CreateControlPipe(32);
    unreliable = c.udc->CreateBasePipe(33, "", Requirement{false, 0, -1}, Executor::GetCoreContext());
    message->Send("m");
    control->Send(1, "One", json::object());
    unreliable->ForceSend(B("u"), json());
  });
  ASSERT_TRUE(vexa_test::WaitFor([] { return !testsupport::GrepOwnLog("[32] No suitable channel to send data").empty(); }));
  EXPECT_EQ(testsupport::GrepOwnLog("[31] No suitable channel to send data").size(), 1u);
  EXPECT_TRUE(testsupport::GrepOwnLog("[33] No suitable channel to send data").empty());
  c.Exec([&] {
    message.reset();
    control.reset();
    unreliable.reset();
    c.udc.reset();
    c.station.reset();
  });
}

struct CipherCase {
  const char* name;
  bool with_cipher;
  std::string method;
  bool encrypted;
};

// The case's name in GoogleTest's listing.

void PrintTo(const CipherCase& c, std::ostream* os) { *os << c.name; }

class UdcCipherTest : public TwoStations, public ::testing::WithParamInterface<CipherCase> {};

TEST_P(UdcCipherTest, MessagePipesOfAFactoryWithACipherEncrypt) {
  const auto& c = GetParam();
  const std::string text = R"({"content":{"a":1},"id":5,"idDesc":"Five"})";
  auto factory = [&](Side& side, const char* local, const char* remote) {
    if (c.with_cipher) return vexa::UnifiedDataChannel(side.station, local, remote, TestCipher(c.method));
    return vexa::UnifiedDataChannel(side.station, local, remote);
  };
  std::unique_ptr<MessagePipe> sender;
  std::unique_ptr<MessagePipe> reader;
  std::unique_ptr<BasePipe> plain;
  std::unique_ptr<ControlPipe> control_sender;
  std::unique_ptr<ControlPipe> control_reader;
  std::string read;
  Bytes raw;
  json payload;
  Finally cleanup{[&] {
    a_.Exec([&] {
      sender.reset();
      control_sender.reset();
    });
    b_.Exec([&] {
      reader.reset();
      plain.reset();
      control_reader.reset();
    });
  }};
  b_.Exec([&] {
    auto udc = factory(b_, "peer", "svc");
    reader = udc.CreateMessagePipe(51);
    reader->Recv([&](const std::string& t, std::error_code) { read = t; });
    plain = b_.udc->CreateBasePipe(52, "", Requirement{true, 3, -1}, Executor::GetCoreContext());
    plain->Recv([&](Bytes&& bytes, const json&) { raw = std::move(bytes); });
    control_reader = udc.CreateControlPipe(53);
    control_reader->Register(5, [&](const json& p) { payload = p; });
  });
  a_.Exec([&] {
    auto udc = factory(a_, "svc", "peer");
    sender = udc.CreateMessagePipe(51);
    sender->Send(text);
    auto to_plain = udc.CreateMessagePipe(52);
    to_plain->Send(text);
    control_sender = udc.CreateControlPipe(53);
    control_sender->Send(5, "Five", json{{"a", 1}});
  });
  ASSERT_TRUE(b_.WaitOnCore([&] { return !read.empty() && !raw.empty() && !payload.is_null(); }));
  EXPECT_EQ(read, text) << "a peer with the same cipher reads it";
  EXPECT_EQ(payload, (json{{"a", 1}}));
  if (c.encrypted) {
    EXPECT_NE(S(raw), text);
    EXPECT_EQ(S(raw).find("idDesc"), std::string::npos);
  } else {
    EXPECT_EQ(S(raw), text);
  }
}

INSTANTIATE_TEST_SUITE_P(Ciphers, UdcCipherTest,
                         ::testing::Values(CipherCase{"aes", true, "aes-128-ctr-pkcs7", true},
                                           CipherCase{"sm4", true, "sm4-128-cbc", true},
                                           CipherCase{"none", false, "", false},
                                           CipherCase{"empty_method", true, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UdcTest, AfterTheStationIsReleasedEveryPipeIsEmpty) {
  a_.ReleaseStation();
  const int threads_before = static_cast<int>(vexa_test::ThreadNames().size());
  a_.Exec([&] {
    auto& io = Executor::GetCoreContext();
    EXPECT_EQ(a_.udc->GeneratePid(), 0u);
    auto udp = a_.udc->CreatePipeWithUdpServer(nullptr, io);
    EXPECT_FALSE(udp.first);
    EXPECT_EQ(udp.second, 0);
    EXPECT_FALSE(a_.udc->CreateBasePipe(7, "x", Requirement{true, 0, -1}, io));
    EXPECT_EQ(testsupport::GrepOwnLog("station is nullptr, create base pipe failed!").size(), 1u);
    auto tcp = a_.udc->CreatePipeWithTcpServer();
    EXPECT_FALSE(tcp.first);
    EXPECT_EQ(tcp.second, 0);
    auto udp_data = a_.udc->CreatePipeWithUdpServer(nullptr);
    EXPECT_FALSE(udp_data.first);
    EXPECT_EQ(udp_data.second, 0);
    EXPECT_FALSE(a_.udc->CreateDataPipe(7, "video", Requirement{true, 0, -1}));
    EXPECT_FALSE(a_.udc->CreateMessagePipe(7));
    EXPECT_FALSE(a_.udc->CreateControlPipe(7));
    EXPECT_FALSE(a_.udc->CreatePipeWithTcpClient(kLocalhost, 9, io));
    EXPECT_FALSE(a_.udc->CreatePipeWithUdpClient(nullptr, kLocalhost, 9));
  });
  EXPECT_EQ(vexa_test::CountThreads("svc.video"), 0) << "no data pipe around nothing";
  EXPECT_LE(static_cast<int>(vexa_test::ThreadNames().size()), threads_before);
}

class UdcTcpTest : public TwoStations, public ::testing::WithParamInterface<bool> {};

TEST_P(UdcTcpTest, PrivateTcpPipesMoveAMebibyteEachWay) {
  const bool no_delay = GetParam();
  constexpr size_t kChunk = 64 * 1024;
  constexpr size_t kTotal = 1024 * 1024;
  Collector at_server;
  Collector at_client;
  std::unique_ptr<DataPipe> server;
  std::unique_ptr<DataPipe> client;
  uint16_t port = 0;
  a_.Exec([&] {
    auto result = no_delay ? a_.udc->CreatePipeWithTcpServer(true) : a_.udc->CreatePipeWithTcpServer();
    server = std::move(result.first);
    port = result.second;
  });
  ASSERT_TRUE(server);
  ASSERT_NE(port, 0);
  b_.Exec([&] { client = b_.udc->CreatePipeWithTcpClient(kLocalhost, port); });
  ASSERT_TRUE(client);
  Finally cleanup{[&] {
    server.reset();
    client.reset();
  }};
  const std::string sp = "[" + std::to_string(server->GetPid()) + "] ";
  const std::string cp = "[" + std::to_string(client->GetPid()) + "] ";
  EXPECT_EQ(LinesEndingWith(sp + "Consigner is svc.tcp_server.private"), 1u);
  EXPECT_EQ(LinesEndingWith(sp + "Consignee is peer.tcp_client.private"), 1u);
  EXPECT_EQ(LinesEndingWith(cp + "Consigner is peer.tcp_client.private"), 1u);
  EXPECT_EQ(LinesEndingWith(cp + "Consignee is svc.tcp_server.private"), 1u);
  EXPECT_TRUE(vexa_test::WaitFor([] { return vexa_test::CountThreads("svc.tcp_server") == 1; }));
  EXPECT_TRUE(vexa_test::WaitFor([] { return vexa_test::CountThreads("peer.tcp_client") == 1; }));

  server->Recv([&](Bytes&& bytes, const json&) { at_server.Add(bytes); });
  client->Recv([&](Bytes&& bytes, const json&) { at_client.Add(bytes); });
  const Bytes up = Pattern(kTotal, 3);
  const Bytes down = Pattern(kTotal, 4);
  std::thread upload([&] {
    for (size_t off = 0; off < kTotal; off += kChunk) {
      client->ForceSend(Bytes(up.begin() + off, up.begin() + off + kChunk), json());
    }
  });
  for (size_t off = 0; off < kTotal; off += kChunk) {
    server->ForceSend(Bytes(down.begin() + off, down.begin() + off + kChunk), json());
  }
  upload.join();
  ASSERT_TRUE(vexa_test::WaitFor([&] { return at_server.Size() >= kTotal && at_client.Size() >= kTotal; },
                                 std::chrono::seconds(30)));
  EXPECT_TRUE(at_server.Data() == up) << "the server got the client's bytes intact";
  EXPECT_TRUE(at_client.Data() == down) << "the client got the server's bytes intact";
}

INSTANTIATE_TEST_SUITE_P(NoDelay, UdcTcpTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NoDelay" : "Default"; });

// A feature's traversal: its own packets start with "TRV".
class TestTraversal : public vexa::v1::ITraversal {
 public:
  struct Record {
    std::mutex mutex;
    std::pair<uint16_t, uint16_t> ports{0, 0};
    std::function<void(const std::vector<uint8_t>&)> output;
    std::vector<std::string> checked;
    std::vector<std::string> Checked() {
      std::lock_guard<std::mutex> lock(mutex);
      return checked;
    }
  };
  explicit TestTraversal(std::shared_ptr<Record> record) : record_(std::move(record)) {}
  void SetPort(uint16_t local, uint16_t remote) override {
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->ports = {local, remote};
  }
  void Startup(asio::io_context&, std::function<void(const std::vector<uint8_t>&)> output) override {
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->output = std::move(output);
  }
  bool Check(const std::vector<uint8_t>& bytes) override {
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->checked.push_back(S(bytes));
    return S(bytes).rfind("TRV", 0) == 0;
  }

 private:
  std::shared_ptr<Record> record_;
};

TEST_F(UdcTest, PrivateUdpPipesWithATraversal) {
  auto at_server = std::make_shared<TestTraversal::Record>();
  auto at_client = std::make_shared<TestTraversal::Record>();
  std::unique_ptr<BasePipe> server;
  std::unique_ptr<BasePipe> client;
  std::vector<std::string> server_got;
  std::vector<std::string> client_got;
  uint16_t port = 0;
  Finally cleanup{[&] {
    a_.Exec([&] { server.reset(); });
    b_.Exec([&] { client.reset(); });
  }};
  a_.Exec([&] {
    auto result =
        a_.udc->CreatePipeWithUdpServer(std::make_unique<TestTraversal>(at_server), Executor::GetCoreContext());
    server = std::move(result.first);
    port = result.second;
    server->Recv([&](Bytes&& bytes, const json&) { server_got.push_back(S(bytes)); });
  });
  ASSERT_TRUE(server);
  ASSERT_NE(port, 0);
  b_.Exec([&] {
    client = b_.udc->CreatePipeWithUdpClient(std::make_unique<TestTraversal>(at_client), kLocalhost, port,
                                             Executor::GetCoreContext());
    client->Recv([&](Bytes&& bytes, const json&) { client_got.push_back(S(bytes)); });
  });
  ASSERT_TRUE(client);
  EXPECT_EQ(LinesEndingWith("Consigner is svc.udp_server.private"), 1u);
  EXPECT_EQ(LinesEndingWith("Consignee is peer.udp_client.private"), 1u);
  EXPECT_EQ(LinesEndingWith("Consigner is peer.udp_client.private"), 1u);
  EXPECT_EQ(LinesEndingWith("Consignee is svc.udp_server.private"), 1u);
  {
    std::lock_guard<std::mutex> lock(at_client->mutex);
    ASSERT_TRUE(at_client->output) << "Startup got the send function";
    EXPECT_EQ(at_client->ports.second, port);
    at_client->output(B("TRV:hello"));
  }
  ASSERT_TRUE(vexa_test::WaitFor([&] { return !at_server->Checked().empty(); }));
  EXPECT_EQ(at_server->Checked()[0], "TRV:hello");
  b_.Exec([&] { client->ForceSend(B("up"), json()); });
  ASSERT_TRUE(a_.WaitOnCore([&] { return !server_got.empty(); }));
  a_.Exec([&] { server->ForceSend(B("down"), json()); });
  ASSERT_TRUE(b_.WaitOnCore([&] { return !client_got.empty(); }));
  a_.Exec([&] { EXPECT_EQ(server_got, std::vector<std::string>{"up"}) << "the traversal's packet was consumed"; });
  b_.Exec([&] { EXPECT_EQ(client_got, std::vector<std::string>{"down"}); });
  EXPECT_EQ(at_client->Checked(), std::vector<std::string>{"down"});
}

TEST_F(UdcTest, PipeWithACallersLine) {
  std::unique_ptr<BasePipe> server;
  std::unique_ptr<DataPipe> client;
  std::vector<std::string> server_got;
  Collector client_got;
  uint16_t port = 0;
  Finally cleanup{[&] {
    a_.Exec([&] { server.reset(); });
    client.reset();
  }};
  a_.Exec([&] {
    auto line = vexa::CreateUdpLine("", 0);
    port = line->GetLocalEndpoint().second;
    server = a_.udc->CreatePipeWithLine(std::move(line), Executor::GetCoreContext());
    server->Recv([&](Bytes&& bytes, const json&) { server_got.push_back(S(bytes)); });
  });
  ASSERT_TRUE(server);
  b_.Exec([&] { client = b_.udc->CreatePipeWithLine(vexa::CreateUdpLine(kLocalhost, port)); });
  ASSERT_TRUE(client);
  EXPECT_TRUE(vexa_test::WaitFor([] { return vexa_test::CountThreads("peer.line") == 1; }));
  EXPECT_EQ(LinesEndingWith("Consigner is svc.line.private"), 1u);
  EXPECT_EQ(LinesEndingWith("Consigner is peer.line.private"), 1u);
  client->Recv([&](Bytes&& bytes, const json&) { client_got.Add(bytes); });
  client->ForceSend(B("ping"), json());
  ASSERT_TRUE(a_.WaitOnCore([&] { return !server_got.empty(); }));
  a_.Exec([&] { server->ForceSend(B("pong"), json()); });
  ASSERT_TRUE(vexa_test::WaitFor([&] { return client_got.Size() == 4; }));
  EXPECT_EQ(S(client_got.Data()), "pong");
}

TEST_F(UdcTest, SecretsOfControlMessagesStayOutOfBothLogs) {
  std::unique_ptr<ControlPipe> sender;
  std::unique_ptr<ControlPipe> reader;
  json payload;
  Finally cleanup{[&] {
    a_.Exec([&] { sender.reset(); });
    b_.Exec([&] { reader.reset(); });
  }};
  b_.Exec([&] {
    reader = b_.udc->CreateControlPipe(61);
    reader->Register(3, [&](const json& p) { payload = p; });
  });
  a_.Exec([&] {
    sender = a_.udc->CreateControlPipe(61);
    sender->Send(3, "Auth", json{{"authKey", "ABC123"}, {"code", "C0D3XY"}});
  });
  ASSERT_TRUE(b_.WaitOnCore([&] { return !payload.is_null(); }));
  EXPECT_EQ(payload.at("authKey"), "ABC123") << "the peer gets the secret";
  EXPECT_EQ(testsupport::GrepOwnLog("[61] Send: ").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("[61] Recv: ").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog(R"({"content":{"authKey":"***","code":"***"},"id":3,"idDesc":"Auth"})").size(), 2u);
  EXPECT_TRUE(testsupport::GrepOwnLog("ABC123").empty());
  EXPECT_TRUE(testsupport::GrepOwnLog("C0D3XY").empty());
}

}  // namespace
}  // namespace udc_test
