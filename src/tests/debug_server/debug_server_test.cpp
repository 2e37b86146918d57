// The developer statistics server: its page over HTTP (curl), the frames a
// page receives, the commands it sends, the origin check and the life of
// the server. Each case in a child with its own application.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app_test_support.h"
#include "driver/driver_machine.h"
#include "controller/controller.h"
#include "controller/screen_share_service.h"
#include "controller/sdk_obj.h"
#include "controller/statistics_service.h"
#include "controller_test_support.h"
#include "data_center/data_center.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"
#include "websocket_server/web_socket_server.h"
#include "ws_client.h"

static void RegisterAppResources() { Q_INIT_RESOURCE(corvane_app); }

namespace {

using ctltest::LogCount;
using ctltest::Pump;
using wstest::WsClient;

// A QCoreApplication in a child with fresh settings; the server takes a free port.
void InServerApp(const std::function<void()>& body) {
  apptest::InFreshDataFolder([&](const std::string&) {
    int argc = 1;
    char name[] = "debug_server_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    RegisterAppResources();
    utils::InitCppMeteType();
    vexa::v1::Config::SetBindIp("127.0.0.1");
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    WebSocketServer::SetDefaultPort(0);
    body();
  });
}

QSharedPointer<Controller> MakeController(bool init_service) {
  QSharedPointer<Controller> controller(new Controller("client-uuid", ctltest::kFlags));
  if (init_service) controller->InitService();
  return controller;
}

struct CurlResult {
  int status = 0;
  QByteArray body;
};

// curl as a child, ended by pid when it overruns.
CurlResult Curl(uint16_t port, const QString& path, const QString& method = "GET") {
  QTemporaryDir dir;
  const QString out = dir.filePath("body");
  QProcess curl;
  curl.start("curl", {"-s", "--noproxy", "*", "-X", method, "-o", out, "-w", "%{http_code}",
                      QString("http://127.0.0.1:%1%2").arg(port).arg(path)});
  if (!curl.waitForFinished(20000)) {
    curl.kill();
    curl.waitForFinished();
    return {};
  }
  CurlResult result;
  result.status = curl.readAllStandardOutput().toInt();
  QFile file(out);
  if (file.open(QIODevice::ReadOnly)) result.body = file.readAll();
  return result;
}

bool WaitMessage(const WsClient& client, const std::string& text) {
  return Pump([&] { return client.Has(text); }, std::chrono::seconds(20));
}

bool ConnectRefused(const char* address, uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  inet_pton(AF_INET, address, &sa.sin_addr);
  const int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  ::close(fd);
  return rc != 0;
}

TEST(DebugServerHttp, ServesThePageOnLoopbackOnly) {
  InServerApp([] {
    WebSocketServer server;
    ASSERT_NE(server.Port(), 0);
    QFile page(":/web/index.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray bytes = page.readAll();
    ASSERT_TRUE(bytes.contains("Debug Menu"));

    const CurlResult root = Curl(server.Port(), "/");
    EXPECT_EQ(root.status, 200);
    EXPECT_EQ(root.body, bytes) << "the resource byte for byte";
    EXPECT_EQ(Curl(server.Port(), "/x").status, 404);
    EXPECT_EQ(Curl(server.Port(), "/", "POST").status, 405);
    EXPECT_TRUE(ConnectRefused("127.0.0.2", server.Port())) << "bound to 127.0.0.1 only";
  });
}

TEST(DebugServerHttp, ASecondThreadServesWhileACommandBlocksOne) {
  InServerApp([] {
    std::atomic<bool> entered{false};
    std::atomic<bool> release{false};
    WebSocketServer::SetUninstallCameraDriver([&] {
      entered = true;
      testsupport::WaitFor([&] { return release.load(); }, std::chrono::seconds(30));
    });
    WebSocketServer server;
    WsClient client(server.Port());
    ASSERT_TRUE(client.open()) << client.error();
    client.Send(R"({"type":"uninstallCameraDriver"})");
    ASSERT_TRUE(testsupport::WaitFor([&] { return entered.load(); }, std::chrono::seconds(20)));
    EXPECT_EQ(Curl(server.Port(), "/").status, 200);
    EXPECT_FALSE(client.Has("will call DriverManager::UninstallCameraDriver()")) << "the reply follows the call";
    release = true;
    EXPECT_TRUE(WaitMessage(client, "will call DriverManager::UninstallCameraDriver()"));
    WebSocketServer::SetUninstallCameraDriver(nullptr);
  });
}

// Waits for the controller's statistics service to announce itself.
bool WaitStatisticsInit(Controller& controller) {
  bool seen = false;
  QObject context;
  QObject::connect(&controller, &Controller::ServiceInitSuccess, &context, [&](ServiceClass c) {
    if (c == kStatistics) seen = true;
  });
  controller.GetSdkObj()->InitStatisticsService();
  return Pump([&] { return seen; });
}

TEST(DebugServerFrames, EachSourceSendsItsMessage) {
  InServerApp([] {
    auto controller = MakeController(true);
    WebSocketServer server;
    // The statistics service arrives after the controller was handed over.
    server.SetController(controller);
    ASSERT_TRUE(WaitStatisticsInit(*controller));
    WsClient client(server.Port());
    ASSERT_TRUE(client.open()) << client.error();
    ASSERT_TRUE(WaitMessage(client, "hello"));
    auto stats = controller->GetStatisticsService();
    struct Row {
      std::function<void()> emit_it;
      std::string text;
    };
    const Row rows[] = {
        {[&] { emit stats->SendFrameRateUpdate(30); }, R"({"frameRate":30,"type":"frameRate"})"},
        {[&] { emit stats->BitrateUpdate(250000); }, R"({"bitrate":250000,"type":"bitrate"})"},
        {[&] { emit stats->NetworkDelayUpdate(12); }, R"({"delay":12,"type":"networkDelay"})"},
        {[&] { emit stats->EncoderChange("X264"); }, R"({"name":"X264","type":"encoder"})"},
        {[&] { emit stats->CapturerChange("XCB"); }, R"({"name":"XCB","type":"capturer"})"},
        {[&] { DataCenter::GetMirrorData()->SetMirrorStatus(true); }, R"({"isMirroring":true,"type":"mirrorStatus"})"},
        {[&] { server.SendOutputSize(1920, 1080); }, R"({"height":1080,"type":"resolution","width":1920})"},
        // From a statistics thread: queued to the main thread.
        {[&] { std::thread([&] { emit stats->SendFrameRateUpdate(31); }).join(); },
         R"({"frameRate":31,"type":"frameRate"})"},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.text);
      row.emit_it();
      EXPECT_TRUE(WaitMessage(client, row.text));
    }
    // Announced twice, hooked once.
    emit controller->ServiceInitSuccess(kStatistics);
    emit stats->NetworkDelayUpdate(13);
    ASSERT_TRUE(WaitMessage(client, R"({"delay":13,"type":"networkDelay"})"));
    client.Send("marker");
    ASSERT_TRUE(WaitMessage(client, "Unknown message: marker"));
    EXPECT_EQ(client.Count(R"({"delay":13,"type":"networkDelay"})"), 1u);
    DataCenter::GetMirrorData()->SetMirrorStatus(false);
    controller->ReleaseSdkObj();
  });
}

TEST(DebugServerFrames, APageOpensWithTheCachedStateInOrder) {
  InServerApp([] {
    auto controller = MakeController(true);
    ASSERT_TRUE(WaitStatisticsInit(*controller));
    WebSocketServer server;
    server.SetController(controller);
    auto stats = controller->GetStatisticsService();
    const size_t connects = LogCount("a connection connect");
    {
      WsClient first(server.Port());
      ASSERT_TRUE(WaitMessage(first, "hello"));
      EXPECT_EQ(first.Messages(), std::vector<std::string>{"hello"}) << "nothing cached yet";
      emit stats->CapturerChange("XCB");
      emit stats->EncoderChange("X264");
      DataCenter::GetMirrorData()->SetMirrorStatus(true);
      ASSERT_TRUE(WaitMessage(first, R"({"isMirroring":true,"type":"mirrorStatus"})"));
      first.Close("bye");
      EXPECT_TRUE(Pump([] { return LogCount("a connection close, reason: bye") == 1; }));
    }
    const std::vector<std::string> opening = {"hello", R"({"name":"XCB","type":"capturer"})",
                                              R"({"name":"X264","type":"encoder"})",
                                              R"({"isMirroring":true,"type":"mirrorStatus"})"};
    {
      WsClient second(server.Port());
      ASSERT_TRUE(Pump([&] { return second.Messages().size() >= opening.size(); }));
      EXPECT_EQ(second.Messages(), opening);
    }
    DataCenter::GetMirrorData()->SetMirrorStatus(false);
    {
      WsClient third(server.Port());
      ASSERT_TRUE(Pump([&] { return third.Messages().size() >= 3; }));
      third.Send("marker");
      ASSERT_TRUE(WaitMessage(third, "Unknown message: marker"));
      const std::vector<std::string> expected = {opening[0], opening[1], opening[2], "Unknown message: marker"};
      EXPECT_EQ(third.Messages(), expected) << "no mirror status while not mirroring";
    }
    EXPECT_EQ(LogCount("a connection connect"), connects + 3);
    controller->ReleaseSdkObj();
  });
}

// Sends each text, then a marker, and returns what came back in between.
std::vector<std::string> Exchange(WsClient& client, const std::string& text, bool binary, int index) {
  const size_t before = client.Messages().size();
  client.Send(text, binary);
  const std::string marker = "marker-" + std::to_string(index);
  client.Send(marker);
  EXPECT_TRUE(WaitMessage(client, "Unknown message: " + marker));
  auto all = client.Messages();
  std::vector<std::string> between(all.begin() + before, all.end());
  between.pop_back();
  return between;
}

TEST(DebugServerCommands, TextsGetTheirRepliesAndEffects) {
  InServerApp([] {
    ::setenv("KVS_H265", "1", 1);
    ::unsetenv("KVS_VIDEO_SAVE");
    const std::string preload = std::getenv("LD_PRELOAD") ? std::getenv("LD_PRELOAD") : "";
    WebSocketServer server;
    WsClient client(server.Port());
    ASSERT_TRUE(WaitMessage(client, "hello"));
    struct Row {
      std::string text;
      bool binary;
      std::vector<std::string> replies;
      bool parse_fail;
    };
    const std::string huge = R"({"type":"setMinFrameRate","minFrameRate":99999999999999999999})";
    const std::vector<Row> rows = {
        {R"({"type":"setEnv","envName":"KVS_VIDEO_SAVE","value":"1"})", false,
         {"set Env KVS_VIDEO_SAVE:1 succuss"}, false},
        {R"({"type":"setEnv","envName":"KVS_H265","value":""})", false, {"delete Env KVS_H265 succuss"}, false},
        {R"({"type":"setEnv","value":"1"})", false, {}, false},
        {R"({"type":"setEnv","envName":"LD_PRELOAD","value":"/tmp/x.so"})", false,
         {R"(Unknown message: {"type":"setEnv","envName":"LD_PRELOAD","value":"/tmp/x.so"})"}, false},
        {R"({"type":"setMinFrameRate"})", false, {"no controller"}, false},
        {R"({"type":"other"})", false, {}, false},
        {"{}", false, {}, false},
        {"hello", false, {"Unknown message: hello"}, true},
        {R"(["abort"])", false, {R"(Unknown message: ["abort"])"}, true},
        {R"({"type":5})", false, {R"(Unknown message: {"type":5})"}, true},
        {R"({"type":"setEnv","envName":7})", false, {R"(Unknown message: {"type":"setEnv","envName":7})"}, true},
        {huge, false, {"Unknown message: " + huge}, true},
        {R"({"type":"setMinFrameRate","minFrameRate":"x"})", false,
         {R"(Unknown message: {"type":"setMinFrameRate","minFrameRate":"x"})"}, true},
        {R"({"type":"abort"})", true, {}, false},
    };
    int index = 0;
    for (const Row& row : rows) {
      SCOPED_TRACE(row.text);
      const size_t fails = LogCount("parse json fail, ec: ");
      const size_t lines = LogCount("onmessage: ");
      EXPECT_EQ(Exchange(client, row.text, row.binary, index++), row.replies);
      // The marker's own parse failure counts one.
      EXPECT_EQ(LogCount("parse json fail, ec: "), fails + (row.parse_fail ? 2 : 1));
      EXPECT_EQ(LogCount("onmessage: "), lines + (row.binary ? 1 : 2)) << "binary frames leave no line";
    }
    EXPECT_STREQ(std::getenv("KVS_VIDEO_SAVE"), "1");
    EXPECT_EQ(std::getenv("KVS_H265"), nullptr);
    EXPECT_EQ(std::string(std::getenv("LD_PRELOAD") ? std::getenv("LD_PRELOAD") : ""), preload);
    EXPECT_FALSE(client.Closed());
  });
}

TEST(DebugServerCommands, UninstallGoesToTheDriverCoordinatorFirst) {
  InServerApp([] {
    driver_test::Machine machine(driver_test::MachineState{{14, 0, 0}, true, true, true});
    driver_test::Machine::Extensions().ScriptOutcome(platform::SystemExtensionRequestKind::kDeactivation,
                                                     {platform::SystemExtensionEvent::Finish(0)});
    WebSocketServer server;
    WsClient client(server.Port());
    ASSERT_TRUE(WaitMessage(client, "hello"));
    EXPECT_EQ(Exchange(client, R"({"type":"uninstallCameraDriver"})", false, 0),
              std::vector<std::string>{"will call DriverManager::UninstallCameraDriver()"});
    EXPECT_EQ(LogCount("DeactiveCameraExtension"), 1u);
    EXPECT_EQ(driver_test::Machine::Extensions().CountSubmitted(
                  platform::SystemExtensionRequestKind::kDeactivation),
              1u);
  });
}

TEST(DebugServerCommands, MinFrameRateReachesTheScreenShareService) {
  InServerApp([] {
    auto controller = MakeController(false);
    WebSocketServer server;
    server.SetController(controller);
    WsClient client(server.Port());
    ASSERT_TRUE(WaitMessage(client, "hello"));
    EXPECT_EQ(Exchange(client, R"({"type":"setMinFrameRate"})", false, 0),
              std::vector<std::string>{"no ScreenShare service"});
    controller->InitService();
    ASSERT_TRUE(Pump([&] { return controller->GetScreenShareService() != nullptr; }));
    struct Row {
      std::string text;
      int applied;
    };
    const Row rows[] = {{R"({"type":"setMinFrameRate"})", 10}, {R"({"type":"setMinFrameRate","minFrameRate":20})", 20}};
    int index = 1;
    for (const Row& row : rows) {
      const std::string line = "Controller call SetMinFrameRate " + std::to_string(row.applied);
      const size_t before = LogCount(line);
      EXPECT_EQ(Exchange(client, row.text, false, index++), std::vector<std::string>{"setMinFrameRate succuss"});
      EXPECT_EQ(LogCount(line), before + 1);
    }
    controller->ReleaseSdkObj();
  });
}

TEST(DebugServerCommands, BothServicesPresentKeepNoController) {
  InServerApp([] {
    auto controller = MakeController(true);
    ASSERT_TRUE(WaitStatisticsInit(*controller));
    WebSocketServer server;
    server.SetController(controller);
    WsClient client(server.Port());
    ASSERT_TRUE(WaitMessage(client, "hello"));
    EXPECT_EQ(Exchange(client, R"({"type":"setMinFrameRate","minFrameRate":20})", false, 0),
              std::vector<std::string>{"no controller"});
    controller->ReleaseSdkObj();
  });
}

TEST(DebugServerCommands, AbortRepliesClosesWithQuitAndEndsTheProcess) {
  const uint16_t port = testsupport::FreePort();
  testsupport::TempDir dir("debug-abort");
  // The child is forked before the page's thread starts.
  testsupport::ChildProcess child({{"XDG_DATA_HOME", dir.path()}}, [&] {
    int argc = 1;
    char name[] = "debug_server_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    WebSocketServer::SetDefaultPort(port);
    WebSocketServer server;
    ASSERT_EQ(server.Port(), port);
    Pump([] { return false; }, std::chrono::seconds(40));
  });
  std::vector<std::string> messages;
  std::string reason;
  bool closed = false;
  std::thread page([&] {
    // The server starts in the child: try until a page gets its greeting.
    std::unique_ptr<WsClient> client;
    testsupport::WaitFor(
        [&] {
          client = std::make_unique<WsClient>(port);
          return client->open() && testsupport::WaitFor([&] { return client->Has("hello"); }, std::chrono::seconds(5));
        },
        std::chrono::seconds(30));
    if (!client->open()) return;
    client->Send(R"({"type":"abort"})");
    testsupport::WaitFor([&] { return client->Closed(); }, std::chrono::seconds(30));
    messages = client->Messages();
    reason = client->CloseReason();
    closed = client->Closed();
  });
  page.join();
  const auto& result = child.Wait();
  EXPECT_EQ(result.signal, SIGABRT) << result.out << result.err;
  EXPECT_TRUE(closed);
  EXPECT_EQ(messages, (std::vector<std::string>{"hello", "will call std::terminate();"}));
  EXPECT_EQ(reason, "quit");
}

TEST(DebugServerOrigin, OnlyTheServersOwnPagesOpenTheWebsocket) {
  InServerApp([] {
    WebSocketServer server;
    const std::string port = std::to_string(server.Port());
    struct Row {
      std::optional<std::string> origin;
      unsigned status;
    };
    const Row rows[] = {
        {"http://127.0.0.1:" + port, 101}, {"http://localhost:" + port, 101}, {std::nullopt, 101},
        {"http://attacker.example", 403},  {"http://127.0.0.1:1", 403},       {"null", 403},
    };
    for (const Row& row : rows) {
      SCOPED_TRACE(row.origin.value_or("(none)"));
      const size_t connects = LogCount("a connection connect");
      EXPECT_EQ(wstest::UpgradeStatus(server.Port(), row.origin), row.status);
      WsClient client(server.Port(), row.origin);
      EXPECT_EQ(client.open(), row.status == 101) << client.error();
      if (client.open()) { EXPECT_TRUE(WaitMessage(client, "hello")); }
      EXPECT_TRUE(Pump([&] { return LogCount("a connection connect") == connects + (row.status == 101 ? 2 : 0); }));
    }
  });
}

TEST(DebugServerLife, SlowPagesBlockNoSenderAndTheEndFreesThePort) {
  InServerApp([] {
    auto server = std::make_unique<WebSocketServer>();
    const uint16_t port = server->Port();
    WsClient idle(port, std::nullopt, /*reader=*/false);
    WsClient page(port);
    ASSERT_TRUE(idle.open() && page.open());
    ASSERT_TRUE(Pump([] { return LogCount("a connection connect") == 2; }));
    for (uint32_t i = 0; i < 10000; ++i) server->SendFrameRate(i);
    EXPECT_TRUE(WaitMessage(page, R"({"frameRate":9999,"type":"frameRate"})"));
    // A frame over 64 KiB closes that connection only.
    WsClient big(port);
    ASSERT_TRUE(WaitMessage(big, "hello"));
    big.Send(std::string(70 * 1024, 'x'));
    EXPECT_TRUE(Pump([&] { return big.Closed(); }));
    page.Send("still");
    EXPECT_TRUE(WaitMessage(page, "Unknown message: still"));

    server.reset();
    EXPECT_TRUE(Pump([&] { return page.Closed(); })) << "destroying the server closes pages";
    WebSocketServer::SetDefaultPort(port);
    WebSocketServer again;
    EXPECT_EQ(again.Port(), port) << "the port is free again";
  });
}

}  // namespace
