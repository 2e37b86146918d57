#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "dal_client.h"
#include "platform/main_queue.h"
#include "platform/port/bootstrap_port.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/byod-cam/dal_mach_server.h"

namespace {

using testpeer::DalClient;
using testpeer::DalMessage;
using testpeer::TestDalClient;
using testsupport::GrepOwnLog;
using virtual_device::DALMachServer;

size_t ServerLogCount(const std::string& text) { return GrepOwnLog(text).size(); }

template <typename T>
std::vector<uint8_t> Bytes(T value) {
  std::vector<uint8_t> out(sizeof(T));
  std::memcpy(out.data(), &value, sizeof(T));
  return out;
}

class DalServerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }

  std::shared_ptr<DALMachServer> RunningServer() {
    auto server = std::make_shared<DALMachServer>();
    // Clients in other processes may be slow on a loaded machine; only the
    // time-out test wants the deadline short.
    server->SetSendTimeout(std::chrono::seconds(10));
    server->Run();
    EXPECT_TRUE(server->port());
    return server;
  }

  // A test_dal_client process connected to the server.
  std::unique_ptr<TestDalClient> StartClient(DALMachServer& server, const std::string& record) {
    const size_t before = server.clientPorts().size();
    auto client = TestDalClient::Start(virtual_device::kDALMachServiceName, dir_.path() + "/" + record);
    EXPECT_TRUE(client && client->WaitReady());
    EXPECT_TRUE(testsupport::WaitFor([&] { return server.clientPorts().size() == before + 1; }));
    return client;
  }

  testsupport::TempDir dir_{"dalsrv"};
  platform::ScopedServicePortFolder folder_{dir_.path() + "/ports"};
};

TEST_F(DalServerTest, RunRegistersTheNameOnce) {
  auto server = RunningServer();
  EXPECT_EQ(ServerLogCount("mach server running!"), 1u);
  EXPECT_EQ(server->runLoop(), &platform::MainQueue());
  auto client = DalClient::Create();
  ASSERT_TRUE(client);
  EXPECT_EQ(client->Connect(virtual_device::kDALMachServiceName), platform::PortSendResult::kSent);
  EXPECT_TRUE(testsupport::WaitFor([&] { return server->clientPorts().size() == 1; }));

  auto port = server->port();
  server->Run();
  EXPECT_EQ(ServerLogCount("mach server already running!"), 1u);
  EXPECT_EQ(server->port(), port);
  EXPECT_EQ(ServerLogCount("mach server running!"), 1u);
}

TEST_F(DalServerTest, NameHeldByAnotherProcessUntilItEnds) {
  auto holder = TestDalClient::HoldName(virtual_device::kDALMachServiceName, dir_.path() + "/held");
  ASSERT_TRUE(holder && holder->WaitReady());
  auto server = std::make_shared<DALMachServer>();
  server->Run();
  EXPECT_EQ(ServerLogCount("Unable to open mach server port."), 1u);
  EXPECT_FALSE(server->port());

  holder->End();
  server->Run();
  EXPECT_TRUE(server->port());
  EXPECT_EQ(ServerLogCount("mach server running!"), 1u);

  server.reset();
  EXPECT_EQ(ServerLogCount("tearing down MachServer"), 1u);
  // The name is free for a new server, in this process or another.
  auto next = RunningServer();
  EXPECT_EQ(ServerLogCount("mach server running!"), 2u);
}

TEST_F(DalServerTest, ConnectMessages) {
  auto server = RunningServer();
  auto client = DalClient::Create();
  ASSERT_TRUE(client);
  // Twice from one reply port: one client.
  ASSERT_EQ(client->Connect(virtual_device::kDALMachServiceName), platform::PortSendResult::kSent);
  ASSERT_EQ(client->Connect(virtual_device::kDALMachServiceName), platform::PortSendResult::kSent);
  // Without a reply port, and an unknown id.
  auto other = DalClient::Create();
  ASSERT_EQ(other->Connect(virtual_device::kDALMachServiceName, 1, false), platform::PortSendResult::kSent);
  ASSERT_EQ(other->Connect(virtual_device::kDALMachServiceName, 9), platform::PortSendResult::kSent);
  // Each send opens a connection of its own, and the server reads ready
  // connections in no set order: wait for all four.
  ASSERT_TRUE(testsupport::WaitFor([] {
    return ServerLogCount("Unexpected mach message ID 9") == 1 &&
           ServerLogCount("mach server received connect message from port") >= 2;
  }));
  const auto lines = GrepOwnLog("mach server received connect message from port");
  ASSERT_EQ(lines.size(), 2u);
  const std::string number = std::to_string(server->clientPorts().begin()->get()->Number());
  for (const auto& line : lines) {
    EXPECT_NE(line.find("from port " + number + "!"), std::string::npos) << line;
    EXPECT_NE(line.find("-main]"), std::string::npos) << line;  // the main loop's thread
    EXPECT_NE(line.find("[D]"), std::string::npos) << line;
  }
  EXPECT_EQ(server->clientPorts().size(), 1u);
  EXPECT_EQ(server->clientPorts().begin()->get()->Name(), client->Port()->Name());

  const uint8_t h264[3] = {0, 0, 1};
  server->SendH264HDVFrame(h264, sizeof(h264));
  server->Flush();
  ASSERT_TRUE(client->WaitForMessages(2));
  const auto messages = client->Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].id, 4u);
  EXPECT_EQ(messages[1].id, 7u);
  EXPECT_EQ(other->MessageCount(), 0u);
}

struct MessageCase {
  const char* name;
  std::function<void(DALMachServer&)> send;
  uint32_t id;
  std::vector<std::vector<uint8_t>> components;
  const char* line;  // a debug line the call writes, or null
};

std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
  return v;
}

TEST_F(DalServerTest, MessagesAsTheClientRecordsThem) {
  static const std::vector<uint8_t> frame = Pattern(1280 * 720 * 2, 1);
  static const std::vector<uint8_t> y = Pattern(640 * 720, 2);
  static const std::vector<uint8_t> u = Pattern(640 * 720 / 2, 3);
  static const std::vector<uint8_t> v = Pattern(640 * 720 / 2, 4);
  static const std::vector<uint8_t> h264 = Pattern(100, 5);
  static const std::vector<uint8_t> rgb = Pattern(48, 6);
  const MessageCase cases[] = {
      {"frame",
       [](DALMachServer& s) { s.SendFrameWithSize(1280, 720, 40, 1, 30, frame.data()); },
       2,
       {Bytes(1280.0), Bytes(720.0), Bytes<uint64_t>(40), frame, Bytes<uint32_t>(1), Bytes<uint32_t>(30)},
       nullptr},
      {"i420",
       [](DALMachServer& s) { s.SendI420Frame(y.data(), 640, u.data(), 640, v.data(), 640, 640, 720, 7, 1, 30); },
       6,
       {Bytes<int32_t>(640), Bytes<int32_t>(720), Bytes<uint64_t>(7), Bytes<uint32_t>(1), Bytes<uint32_t>(30), y,
        Bytes<uint32_t>(640), u, Bytes<uint32_t>(640), v, Bytes<uint32_t>(640)},
       "sendI420Frame width = 640, height = 720, linesizeY = 640, linesizeU = 640, linesizeV = 640"},
      {"h264", [](DALMachServer& s) { s.SendH264HDVFrame(h264.data(), 100); }, 4, {Bytes<uint32_t>(100), h264},
       nullptr},
      {"rgb",
       [](DALMachServer& s) { s.SendRGBFrame(rgb.data(), static_cast<uint32_t>(rgb.size()), 4.0, 4.0); },
       5,
       {Bytes(4.0), Bytes(4.0), rgb},
       nullptr},
  };
  auto server = RunningServer();
  auto client = StartClient(*server, "record");
  for (const auto& c : cases) c.send(*server);
  ASSERT_TRUE(testsupport::WaitFor([&] { return client->Messages().size() == std::size(cases); }));
  const auto messages = client->Messages();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(messages[i].id, cases[i].id);
    ASSERT_EQ(messages[i].components.size(), cases[i].components.size());
    for (size_t k = 0; k < cases[i].components.size(); ++k) {
      EXPECT_EQ(messages[i].components[k].size(), cases[i].components[k].size()) << k;
      EXPECT_TRUE(messages[i].components[k] == cases[i].components[k]) << k;
    }
    if (cases[i].line) { EXPECT_EQ(ServerLogCount(cases[i].line), 1u); }
  }
  EXPECT_EQ(messages[0].components[3].size(), 1843200u);
  EXPECT_EQ(messages[1].components[7].size(), 230400u);
}

TEST_F(DalServerTest, FlushThenStopReachEveryClient) {
  auto server = RunningServer();
  auto a = StartClient(*server, "a");
  auto b = StartClient(*server, "b");
  server->Flush();
  server->Stop();
  EXPECT_EQ(ServerLogCount("sending flush message to 2 clients"), 1u);
  EXPECT_EQ(ServerLogCount("sending stop message to 2 clients"), 1u);
  for (auto* client : {a.get(), b.get()}) {
    ASSERT_TRUE(testsupport::WaitFor([&] { return client->Messages().size() == 2; }));
    const auto messages = client->Messages();
    EXPECT_EQ(messages[0].id, 7u);
    EXPECT_TRUE(messages[0].components.empty());
    EXPECT_EQ(messages[1].id, 3u);
    EXPECT_TRUE(messages[1].components.empty());
  }
  EXPECT_EQ(server->clientPorts().size(), 2u);  // flush and stop remove nobody
}

TEST_F(DalServerTest, WithoutClientsNothingIsSent) {
  DALMachServer server;  // never ran
  const uint8_t bytes[16] = {};
  struct Call {
    const char* name;
    std::function<void()> call;
    size_t nil_lines;
  } calls[] = {
      {"frame", [&] { server.SendFrameWithSize(2, 2, 0, 1, 30, bytes); }, 0},
      {"h264", [&] { server.SendH264HDVFrame(bytes, 16); }, 1},
      {"h264 length 0", [&] { server.SendH264HDVFrame(bytes, 0); }, 1},
      {"h264 null", [&] { server.SendH264HDVFrame(nullptr, 16); }, 1},
      {"rgb", [&] { server.SendRGBFrame(bytes, 16, 2, 2); }, 1},
      {"i420", [&] { server.SendI420Frame(bytes, 2, bytes, 2, bytes, 2, 2, 2, 0, 1, 30); }, 1},
      {"i420 width 0", [&] { server.SendI420Frame(bytes, 2, bytes, 2, bytes, 2, 0, 2, 0, 1, 30); }, 1},
      {"flush", [&] { server.Flush(); }, 1},
      {"stop", [&] { server.Stop(); }, 1},
  };
  size_t expected = 0;
  for (const auto& c : calls) {
    SCOPED_TRACE(c.name);
    c.call();
    expected += c.nil_lines;
    EXPECT_EQ(ServerLogCount("clientPorts is nil"), expected);
  }
  EXPECT_EQ(ServerLogCount("sendI420Frame width"), 0u);
  EXPECT_EQ(ServerLogCount("sending flush message to 0 clients"), 1u);
}

TEST_F(DalServerTest, ClientEndedByPidIsRemoved) {
  auto server = RunningServer();
  auto gone = StartClient(*server, "gone");
  auto kept = StartClient(*server, "kept");
  const uint8_t h264[4] = {0, 0, 0, 1};
  server->SendH264HDVFrame(h264, 4);  // both connected
  ASSERT_TRUE(testsupport::WaitFor([&] { return gone->Messages().size() == 1; }));
  const auto before = server->clientPorts();
  gone->End();
  server->SendH264HDVFrame(h264, 4);
  const auto lines = GrepOwnLog("failed to send message (exception) to ");
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(server->clientPorts().size(), 1u);
  // The one removed is the one named in the line.
  for (const auto& port : before) {
    const bool named = lines[0].find(" to " + std::to_string(port->Number()) + ",") != std::string::npos;
    EXPECT_EQ(named, server->clientPorts().count(port) == 0) << port->Name();
  }
  ASSERT_TRUE(testsupport::WaitFor([&] { return kept->Messages().size() == 2; }));
  server->Flush();
  ASSERT_TRUE(testsupport::WaitFor([&] { return kept->Messages().size() == 3; }));
  EXPECT_EQ(ServerLogCount("failed to send message"), 1u);
  EXPECT_EQ(ServerLogCount("sending flush message to 1 clients"), 1u);
}

// A client that stops reading is given up at the deadline; a connect that
// arrives during that pass joins after it.
TEST_F(DalServerTest, ClientThatStopsReadingTimesOut) {
  auto server = RunningServer();
  server->SetSendTimeout(std::chrono::seconds(3));
  auto slow = StartClient(*server, "slow");
  auto kept = StartClient(*server, "kept");
  slow->Pause();
  static const std::vector<uint8_t> frame(1280 * 720 * 2, 0x80);
  std::thread pass([&] { server->SendFrameWithSize(1280, 720, 0, 1, 30, frame.data()); });
  // The pass holds the ports lock while it waits for the slow client.
  const bool held = testsupport::WaitFor([&] {
    if (!server->portsLock().try_lock()) return true;
    server->portsLock().unlock();
    return false;
  });
  auto late = DalClient::Create();
  const auto connected = late->Connect(virtual_device::kDALMachServiceName);
  pass.join();
  ASSERT_TRUE(held);
  ASSERT_EQ(connected, platform::PortSendResult::kSent);
  EXPECT_EQ(ServerLogCount("failed to send message to "), 1u);
  EXPECT_EQ(ServerLogCount("(exception)"), 0u);
  ASSERT_TRUE(testsupport::WaitFor([&] { return kept->Messages().size() == 1; }));
  EXPECT_EQ(kept->Messages()[0].components[3].size(), 1843200u);
  // The late client joined after the pass: it gets the next message only.
  ASSERT_TRUE(testsupport::WaitFor([&] { return server->clientPorts().size() == 2; }));
  EXPECT_EQ(late->MessageCount(), 0u);
  server->Flush();
  ASSERT_TRUE(late->WaitForMessages(1));
  EXPECT_EQ(late->Messages()[0].id, 7u);
  ASSERT_TRUE(testsupport::WaitFor([&] { return kept->Messages().size() == 2; }));
  slow->Resume();
  slow->End();
}

}  // namespace
