// The remote-input server in a transport facade against the test receiver
// on loopback, hosting the panel's end: handshake, the start and stop
// exchange, every control message of the panel, input on the data pipe and
// over UDP in both connect policies, refused setup texts and the release of
// held input when the link goes.
#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display_list.h"
#include "platform/main_queue.h"
#include "platform/pointer_events.h"
#include "receiver/receiver_fixture.h"
#include "receiver/receiver_service.h"
#include "receiver/remote_input_panel.h"
#include "receiver/test_receiver.h"
#include "remote_input/common/network/error_code.h"
#include "remote_input/server/data/simulator/macos/mac_touch_input_adaptor.h"
#include "remote_input/server/data/simulator/macos/simulator.h"
#include "remote_input/server/protocol/remote_input_server.h"
#include "test_util.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/vexa.h"

namespace vexa {
namespace ril {
namespace {

using nlohmann::json;
using ritest::LogMark;
using ritest::Recorded;
using ritest::RecordingSink;
using testpeer::RemoteInputPanel;
using namespace std::chrono_literals;

constexpr char kClient[] = "client-uuid";      // the session id on the receiver
constexpr char kSession[] = "receiver-uuid";  // the session id on the client
constexpr auto kPeriod = 200ms;                // the traversal's period here
constexpr auto kQuiet = 300ms;                 // how long "nothing more" is watched

std::string ThreadName() {
  char buf[32] = {0};
  ::pthread_getname_np(::pthread_self(), buf, sizeof(buf));
  return buf;
}

struct Heard {
  enum Kind { kStart, kStop, kError } kind;
  bool started = false;
  std::error_code ec;
  std::string thread;
};

class RecordingListener : public RemoteInputServer::IListener {
 public:
  void OnStart(bool started) override { Add({Heard::kStart, started, {}, ThreadName()}); }
  void OnStop() override { Add({Heard::kStop, false, {}, ThreadName()}); }
  void OnError(std::error_code ec) override { Add({Heard::kError, false, ec, ThreadName()}); }

  std::vector<Heard> All() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return heard_;
  }
  size_t Size() const { return All().size(); }
  bool WaitFor(size_t count) const {
    return testsupport::WaitFor([&] { return Size() >= count; }, 20s);
  }

 private:
  void Add(Heard h) {
    std::lock_guard<std::mutex> lock(mutex_);
    heard_.push_back(std::move(h));
  }
  mutable std::mutex mutex_;
  std::vector<Heard> heard_;
};

bool IsTouch(const Recorded& r, uint32_t id, uint8_t status) {
  return r.kind == Recorded::kTouch && r.touch.id == id && r.touch.status == status;
}
bool IsKey(const Recorded& r, uint16_t code, uint8_t status) {
  return r.kind == Recorded::kKeyboard && r.key.code == code && r.key.status == status;
}
bool IsMouse(const Recorded& r, uint16_t x) { return r.kind == Recorded::kMouse && r.mouse.x == x; }

class RemoteInputServerTest : public testpeer::ReceiverFixture {
 protected:
  void SetUp() override {
    ReceiverFixture::SetUp();
    vexa_ = std::make_unique<vexa::v1::Vexa>(kClient);
  }
  void TearDown() override {
    vexa_.reset();
    server_.reset();
    ReceiverFixture::TearDown();
    panel_.reset();
  }

  void MakeServer(std::vector<std::shared_ptr<IDataSink>> sinks = {}) {
    if (sinks.empty()) sinks.push_back(sink_);
    server_ = std::make_shared<RemoteInputServer>(vexa_->GetExecutor(), sinks, SessionSettings{kPeriod});
    vexa_->AddService(server_);
  }

  std::string Connect() {
    auto done = std::make_shared<std::promise<std::pair<std::string, std::error_code>>>();
    EXPECT_TRUE(vexa_->Connect(receiver_->Ip(), receiver_->Port(),
                               [done](const std::string& id, std::error_code ec) { done->set_value({id, ec}); }));
    auto future = done->get_future();
    if (future.wait_for(30s) != std::future_status::ready) {
      ADD_FAILURE() << "no connect";
      return {};
    }
    auto result = future.get();
    EXPECT_FALSE(result.second) << result.second.message();
    return result.first;
  }

  // The server on the client, the panel at the receiver.
  void ConnectPanel(std::vector<std::string> features = {"udc", "crypto", "pen"},
                    const std::function<void(RemoteInputPanel&)>& script = {}) {
    if (!server_) MakeServer();
    panel_ = std::make_shared<RemoteInputPanel>(std::move(features));
    if (script) script(*panel_);
    testpeer::ReceiverConfig config;
    config.services = {std::make_shared<testpeer::ServiceAdapter>(panel_)};
    StartReceiver(config);
    ASSERT_EQ(Connect(), kSession);
  }

  // Connected, listener set, started with the panel's {"result":true}.
  void ConnectStarted(std::vector<std::string> features = {"udc", "crypto", "pen"}) {
    ConnectPanel(std::move(features));
    server_->SetListener(listener_);
    server_->Start();
    ASSERT_TRUE(listener_->WaitFor(1));
    ASSERT_TRUE(server_->HasStarted());
  }

  // Sends the packet and waits until the sink has count events.
  bool Deliver(const std::vector<uint8_t>& bytes, size_t count) {
    if (!panel_->SendInput(bytes)) return false;
    return testsupport::WaitFor([&] { return sink_->events().size() >= count; }, 20s);
  }
  // Sends the packet; true when nothing arrives at the sink for a while.
  bool Dropped(const std::vector<uint8_t>& bytes) {
    const size_t before = sink_->events().size();
    if (!panel_->SendInput(bytes)) return false;
    std::this_thread::sleep_for(kQuiet);
    return sink_->events().size() == before;
  }

  std::unique_ptr<vexa::v1::Vexa> vexa_;
  std::shared_ptr<RecordingSink> sink_ = std::make_shared<RecordingSink>();
  std::shared_ptr<RecordingListener> listener_ = std::make_shared<RecordingListener>();
  std::shared_ptr<RemoteInputServer> server_;
  std::shared_ptr<RemoteInputPanel> panel_;
};

TEST_F(RemoteInputServerTest, HandshakeCarriesTheIdentityAndTheInitText) {
  MakeServer();
  EXPECT_EQ(server_->GetId(), "remote_input.r");
  EXPECT_EQ(server_->GetPartnerId(), "remote_input.s");
  ConnectPanel();
  const json request = receiver_->Request(0);
  json info;
  for (const auto& entry : request.value("servicesInfo", json::array())) {
    if (entry.value("id", "") == "remote_input.r") info = entry;
  }
  ASSERT_TRUE(info.is_object()) << request.dump();
  EXPECT_EQ(info["partnerId"], "remote_input.s");
  EXPECT_EQ(info["features"], json({"udc", "crypto", "pen"}));
  EXPECT_TRUE(info["configInfo"].is_null());
  EXPECT_EQ(info["versionName"], "R.5.25.2-cf6be6");
  EXPECT_EQ(panel_->InitTexts(), std::vector<std::string>{R"({"data_port":0})"});
}

TEST_F(RemoteInputServerTest, StartReachesThePanelAndItsReplyTheListenerOnExternal) {
  ConnectPanel();
  LogMark mark;
  server_->SetListener(listener_);
  EXPECT_FALSE(server_->HasStarted());
  server_->Start();
  EXPECT_EQ(mark.Count("send start request to client", 'I'), 1u);
  EXPECT_GE(mark.Count("operator()", 'I'), 3u);  // SetListener, HasStarted, Start
  ASSERT_TRUE(panel_->WaitForMessage(0));
  const auto messages = panel_->Messages();
  EXPECT_EQ(messages[0].id, 0u);
  EXPECT_EQ(messages[0].content, json::object());
  EXPECT_EQ(messages[0].desc, "StartRequest");
  ASSERT_TRUE(listener_->WaitFor(1));
  const auto heard = listener_->All()[0];
  EXPECT_EQ(heard.kind, Heard::kStart);
  EXPECT_TRUE(heard.started);
  EXPECT_NE(heard.thread.find("External"), std::string::npos) << heard.thread;
  EXPECT_EQ(mark.Count("started: true", 'I'), 1u);
  EXPECT_TRUE(server_->HasStarted());
}

TEST_F(RemoteInputServerTest, WithoutListenerTheStartIsLoggedAndLost) {
  ConnectPanel();
  LogMark mark;
  server_->Start();
  ASSERT_TRUE(testsupport::WaitFor([&] { return mark.Count("NullListener: started: true", 'W') == 1; }));
  server_->SetListener(listener_);
  std::this_thread::sleep_for(kQuiet);
  EXPECT_EQ(listener_->Size(), 0u);
  EXPECT_TRUE(server_->HasStarted());
}

// What the panel sends once started, what the Mac answers, what the listener
// hears and whether the next input still gets through.
TEST_F(RemoteInputServerTest, EveryPanelMessageAfterStart) {
  struct Case {
    const char* name;
    uint32_t id;
    json content;
    std::optional<uint32_t> reply;  // the Mac's answer
    json reply_content;
    std::optional<Heard::Kind> heard;
    bool started_heard = false;
    int error = 0;
    const char* log;        // a line the Mac writes
    bool released = false;  // held touch and key let go
    bool delivered = true;  // input afterwards
  };
  const std::vector<Case> cases = {
      {"reply_false", 100, {{"result", false}}, {}, {}, Heard::kStart, false, 0, nullptr, false, false},
      {"reply_empty", 100, json::object(), {}, {}, Heard::kError, false, -3001, "Bad message content: {}: ", false,
       true},
      {"start_request", 0, json::object(), 100u, {{"result", true}}, Heard::kStart, true, 0, nullptr, false, true},
      {"stop_request", 2, json::object(), 102u, json::object(), Heard::kStop, false, 0, nullptr, false, false},
      {"stop_reply", 102, json::object(), {}, {}, Heard::kStop, false, 0, nullptr, true, false},
      {"error_without_code", 65535, json::object(), {}, {}, Heard::kError, false, -3005, "Received error message, {}",
       false, true},
      {"error_with_code", 65535, {{"code", -3007}}, {}, {}, Heard::kError, false, -3007, nullptr, false, true},
      {"unknown_id", 7, json::object(), {}, {}, {}, false, 0, "No handler found. id = 7, message = ", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConnectStarted();
    ASSERT_TRUE(Deliver(RemoteInputPanel::Concat({RemoteInputPanel::TouchPacket(1, 100, 100, 0),
                                                  RemoteInputPanel::KeyboardPacket(0x0201, 0)}),
                        2));
    const size_t answered = panel_->Messages().size();
    LogMark mark;
    panel_->Send(c.id, c.content);
    if (c.heard) {
      ASSERT_TRUE(listener_->WaitFor(2));
      const Heard heard = listener_->All()[1];
      EXPECT_EQ(heard.kind, *c.heard);
      EXPECT_EQ(heard.started, c.started_heard);
      if (c.error != 0) {
        EXPECT_EQ(heard.ec, MakeErrorCode(c.error));
        EXPECT_EQ(heard.ec.category().name(), std::string("remote_input"));
      }
    }
    if (c.log) { ASSERT_TRUE(testsupport::WaitFor([&] { return mark.Count(c.log) == 1; })); }
    if (c.reply) {
      ASSERT_TRUE(panel_->WaitForMessage(*c.reply));
      const auto last = panel_->Messages().back();
      EXPECT_EQ(last.id, *c.reply);
      EXPECT_EQ(last.content, c.reply_content);
    }
    std::this_thread::sleep_for(kQuiet);  // lets a late answer show
    if (!c.reply) { EXPECT_EQ(panel_->Messages().size(), answered); }
    if (c.error == -3007) { EXPECT_EQ(listener_->All()[1].ec.message(), "Client error"); }
    const auto events = sink_->events();
    ASSERT_GE(events.size(), 2u);
    if (c.released) {
      ASSERT_EQ(events.size(), 4u);
      EXPECT_TRUE(IsTouch(events[2], 1, 2));
      EXPECT_TRUE(IsKey(events[3], 0x0201, 1));
    } else {
      EXPECT_EQ(events.size(), 2u);
    }
    EXPECT_EQ(server_->HasStarted(), c.delivered);
    if (c.delivered) {
      EXPECT_TRUE(Deliver(RemoteInputPanel::MousePacket(4242, 1, 0), events.size() + 1));
      EXPECT_TRUE(IsMouse(sink_->events().back(), 4242));
    } else {
      EXPECT_TRUE(Dropped(RemoteInputPanel::MousePacket(4242, 1, 0)));
    }
    EXPECT_EQ(listener_->Size(), c.heard ? 2u : 1u);
    // A fresh connection for the next case.
    vexa_.reset();
    server_.reset();
    StopReceiver();
    panel_.reset();
    sink_ = std::make_shared<RecordingSink>();
    listener_ = std::make_shared<RecordingListener>();
    vexa_ = std::make_unique<vexa::v1::Vexa>(kClient);
  }
}

TEST_F(RemoteInputServerTest, InputFlowsOnlyWhileStartedAndStopReleasesHeldInput) {
  ConnectPanel({"udc", "crypto", "pen"}, [](RemoteInputPanel& p) { p.SetStopAnswer(false); });
  server_->SetListener(listener_);
  EXPECT_TRUE(Dropped(RemoteInputPanel::MousePacket(1, 1, 0)));
  server_->Start();
  ASSERT_TRUE(listener_->WaitFor(1));
  // Two packets in one buffer, in order.
  ASSERT_TRUE(Deliver(RemoteInputPanel::Concat({RemoteInputPanel::MousePacket(1000, 2000, 0),
                                                RemoteInputPanel::KeyboardPacket(0x0604, 0)}),
                      2));
  auto events = sink_->events();
  EXPECT_TRUE(IsMouse(events[0], 1000));
  EXPECT_EQ(events[0].mouse.y, 2000);
  EXPECT_TRUE(IsKey(events[1], 0x0604, 0));
  ASSERT_TRUE(Deliver(RemoteInputPanel::TouchPacket(9, 300, 400, 0), 3));

  LogMark mark;
  server_->Stop();
  EXPECT_EQ(mark.Count("send stop request to client", 'I'), 1u);
  // Released at once, touch first.
  events = sink_->events();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_TRUE(IsTouch(events[3], 9, 2));
  EXPECT_EQ(events[3].touch.x, 300);
  EXPECT_TRUE(IsKey(events[4], 0x0604, 1));
  ASSERT_TRUE(panel_->WaitForMessage(2));
  EXPECT_EQ(panel_->Messages().back().desc, "StopRequest");
  // Until the panel's stop reply input still arrives.
  EXPECT_TRUE(Deliver(RemoteInputPanel::MousePacket(7, 7, 0), 6));
  EXPECT_TRUE(server_->HasStarted());
  panel_->Send(102, nullptr);
  ASSERT_TRUE(listener_->WaitFor(2));
  EXPECT_EQ(listener_->All()[1].kind, Heard::kStop);
  EXPECT_FALSE(server_->HasStarted());
  EXPECT_TRUE(Dropped(RemoteInputPanel::MousePacket(8, 8, 0)));
}

// Remote input starts only on the Mac's own Start: the panel cannot switch
// it on by itself, before Start or after Stop.
TEST_F(RemoteInputServerTest, PanelCannotStartRemoteInputOutsideTheMacsStart) {
  ConnectPanel();
  server_->SetListener(listener_);
  LogMark mark;
  panel_->Send(0, json::object());
  ASSERT_TRUE(panel_->WaitForMessage(100));
  EXPECT_EQ(panel_->Messages().back().content, json({{"result", false}}));
  EXPECT_FALSE(server_->HasStarted());
  EXPECT_TRUE(Dropped(RemoteInputPanel::MousePacket(1, 1, 0)));

  // An unasked start reply.
  panel_->Send(100, {{"result", true}});
  ASSERT_TRUE(testsupport::WaitFor([&] { return mark.Count("start response ignored", 'W') == 1; }));
  EXPECT_FALSE(server_->HasStarted());
  EXPECT_TRUE(Dropped(RemoteInputPanel::MousePacket(2, 2, 0)));
  EXPECT_EQ(listener_->Size(), 0u);

  // Inside the window as usual; after Stop refused again.
  server_->Start();
  ASSERT_TRUE(listener_->WaitFor(1));
  ASSERT_TRUE(Deliver(RemoteInputPanel::MousePacket(3, 3, 0), 1));
  server_->Stop();
  ASSERT_TRUE(listener_->WaitFor(2));  // the panel's 102
  panel_->Send(0, json::object());
  ASSERT_TRUE(panel_->WaitForMessage(100, 2));
  EXPECT_EQ(panel_->Messages().back().content, json({{"result", false}}));
  panel_->Send(100, {{"result", true}});
  ASSERT_TRUE(testsupport::WaitFor([&] { return mark.Count("start response ignored", 'W') == 2; }));
  EXPECT_FALSE(server_->HasStarted());
  EXPECT_TRUE(Dropped(RemoteInputPanel::MousePacket(4, 4, 0)));
  EXPECT_EQ(listener_->Size(), 2u);
}

TEST_F(RemoteInputServerTest, WithoutUdcInputComesByUdpAfterTheTraversal) {
  LogMark mark;
  ConnectPanel({"crypto", "pen"});
  const uint16_t port = panel_->UdpPort();
  ASSERT_NE(port, 0);
  EXPECT_EQ(mark.Count("Connect to 127.0.0.1:" + std::to_string(port), 'I'), 1u);
  ASSERT_TRUE(testsupport::WaitFor([&] { return panel_->Datagrams().size() >= 5; }));
  ASSERT_TRUE(testsupport::WaitFor([&] { return panel_->Datagrams().size() >= 10; }));
  for (const auto& d : panel_->Datagrams()) EXPECT_EQ(d, std::vector<uint8_t>{0x00});
  EXPECT_GE(mark.Count("Send traversal data, remote port = " + std::to_string(port)), 2u);
  server_->SetListener(listener_);
  server_->Start();
  ASSERT_TRUE(listener_->WaitFor(1));
  ASSERT_TRUE(Deliver(RemoteInputPanel::Concat({RemoteInputPanel::MousePacket(1000, 2000, 0),
                                                RemoteInputPanel::KeyboardPacket(0x0604, 0)}),
                      2));
  EXPECT_TRUE(IsMouse(sink_->events()[0], 1000));
  EXPECT_TRUE(IsKey(sink_->events()[1], 0x0604, 0));
}

// Connect policy 1 exists only on the receiver's side: there the server
// listens for the panel's datagrams and says where in its init text.
TEST_F(RemoteInputServerTest, ListeningServerTakesThePanelsDatagrams) {
  auto executor = std::make_shared<vexa::v1::Executor>("receiver");
  server_ = std::make_shared<RemoteInputServer>(executor, std::vector<std::shared_ptr<IDataSink>>{sink_},
                                                SessionSettings{kPeriod});
  panel_ = std::make_shared<RemoteInputPanel>(std::vector<std::string>{"crypto", "pen"});
  vexa_->AddService(panel_);
  testpeer::ReceiverConfig config;
  config.executor = executor;
  config.services = {std::make_shared<testpeer::ServiceAdapter>(server_)};
  LogMark mark;
  StartReceiver(config);
  ASSERT_EQ(Connect(), kSession);
  ASSERT_EQ(panel_->InitTexts().size(), 1u);
  const json init = json::parse(panel_->InitTexts()[0]);
  const uint16_t port = init.value("data_port", uint16_t{0});
  ASSERT_NE(port, 0) << init.dump();
  EXPECT_EQ(mark.Count("remote input data pipe listen at: " + std::to_string(port), 'I'), 1u);
  // No UDP client towards the panel.
  for (const auto& line : mark.Lines()) {
    if (line.find("REMOTE_INPUT:") != std::string::npos) {
      EXPECT_EQ(line.find("Connect to "), std::string::npos) << line;
    }
  }

  server_->SetListener(listener_);
  EXPECT_TRUE(Dropped(RemoteInputPanel::MousePacket(1, 1, 0)));
  server_->Start();
  ASSERT_TRUE(listener_->WaitFor(1));
  EXPECT_TRUE(listener_->All()[0].started);
  ASSERT_TRUE(Deliver(RemoteInputPanel::MousePacket(2222, 3333, 0), 1));
  EXPECT_TRUE(IsMouse(sink_->events()[0], 2222));
  // The server goes before the receiver's executor.
  vexa_.reset();
  StopReceiver();
  server_.reset();
}

TEST_F(RemoteInputServerTest, SetupTextsThePanelAnswersRaw) {
  struct Case {
    const char* name;
    std::optional<std::string> raw;
    json patch;
    const char* log;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"array", std::string("[1,2]"), json::object(), "Exception when Setup with context: [1,2], ", false},
      {"string_pid", std::string(R"({"ctrlPid":"3"})"), json::object(), "Exception when Setup with context: ", false},
      {"not_json", std::string("not json"), json::object(), "Exception when SetupSession, ", false},
      {"no_listen_port", std::nullopt, json{{"listenPort", nullptr}}, nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogMark mark;
    ConnectPanel({"udc", "crypto", "pen"}, [&](RemoteInputPanel& p) {
      p.SetRawAnswer(c.raw);
      p.SetAnswerPatch(c.patch);
    });
    if (!c.raw) { EXPECT_EQ(json::parse(panel_->Answer()).count("listenPort"), 0u) << panel_->Answer(); }
    if (c.log) { EXPECT_EQ(mark.Count(c.log, 'E'), 1u); }
    EXPECT_EQ(mark.Count("Setup successfully service remote_input.r"), c.accepted ? 1u : 0u);
    server_->SetListener(listener_);
    if (c.accepted) {
      server_->Start();
      ASSERT_TRUE(listener_->WaitFor(1));
      EXPECT_TRUE(Deliver(RemoteInputPanel::MousePacket(5, 5, 0), 1));
    } else {
      // The panel's start request reaches no one.
      panel_->Send(0, json::object());
      EXPECT_TRUE(Dropped(RemoteInputPanel::MousePacket(5, 5, 0)));
      EXPECT_EQ(panel_->Count(100), 0u);
      server_->Start();
      EXPECT_FALSE(server_->HasStarted());
    }
    vexa_.reset();
    server_.reset();
    StopReceiver();
    panel_.reset();
    sink_ = std::make_shared<RecordingSink>();
    listener_ = std::make_shared<RecordingListener>();
    vexa_ = std::make_unique<vexa::v1::Vexa>(kClient);
  }
}

TEST_F(RemoteInputServerTest, ServerWithoutSessionsAndUnknownIds) {
  MakeServer();
  server_->Start();
  server_->Stop();
  EXPECT_FALSE(server_->HasStarted());
  auto executor = vexa_->GetExecutor();
  executor->Exec("test", [&] {
    EXPECT_FALSE(server_->SetupSession("nobody", R"({"ctrlPid":1})"));
    server_->Disconnect("nobody");
    EXPECT_EQ(server_->InitSession("empty", vexa::v1::Context()), R"({"data_port":0})");
    // An empty context has no channel to set up on.
    EXPECT_FALSE(server_->SetupSession("empty", R"({"ctrlPid":1})"));
  });
  EXPECT_FALSE(server_->HasStarted());

  // A second InitSession under a live session's id replaces it.
  ConnectPanel();
  server_->SetListener(listener_);
  server_->Start();
  ASSERT_TRUE(listener_->WaitFor(1));
  ASSERT_TRUE(server_->HasStarted());
  executor->Exec("test", [&] { server_->InitSession(kSession, vexa::v1::Context()); });
  EXPECT_FALSE(server_->HasStarted());
  EXPECT_TRUE(Dropped(RemoteInputPanel::MousePacket(6, 6, 0)));
  executor->Exec("test", [&] { server_->Shutdown(); });
  EXPECT_FALSE(server_->HasStarted());
}

// A link lost mid-drag must not leave the button or a modifier down.
TEST_F(RemoteInputServerTest, LostLinkReleasesHeldInput) {
  ConnectStarted();
  ASSERT_TRUE(Deliver(RemoteInputPanel::Concat({RemoteInputPanel::TouchPacket(3, 10000, 10000, 0),
                                                RemoteInputPanel::TouchPacket(3, 10300, 10000, 1),
                                                RemoteInputPanel::KeyboardPacket(0x0201, 0)}),
                      3));
  receiver_->Close(0);
  ASSERT_TRUE(testsupport::WaitFor([&] { return sink_->events().size() >= 5; }));
  const auto events = sink_->events();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_TRUE(IsTouch(events[3], 3, 2));
  EXPECT_EQ(events[3].touch.x, 10300);
  EXPECT_TRUE(IsKey(events[4], 0x0201, 1));
  EXPECT_TRUE(testsupport::WaitFor([&] { return panel_->Disconnects() == 1; }));
}

// The same with the input simulator on the recording back end: the drag
// ends with a left up and the right Shift (key 60) goes up.
TEST_F(RemoteInputServerTest, LostLinkEndsTheSimulatorsDragAndShift) {
  auto list = std::make_shared<platform::SimulatedDisplayList>();
  platform::DisplayInfo display;
  display.id = 1;
  display.width = 1920;
  display.height = 1080;
  list->Add(display);
  auto previous = platform::DisplayList::Set(list);
  auto events = std::make_shared<platform::RecordingPointerEvents>();
  std::atomic<double> touch_seconds{100};
  MACTouchInputAdaptor adaptor(events, list, [&] { return touch_seconds.load(); });
  auto simulator = std::make_shared<Simulator>(events, list, [] { return SimulatorTime{1000000, 0}; }, &adaptor);
  using Kind = platform::RecordingPointerEvents::Kind;
  const auto count = [&](Kind kind) {
    platform::MainQueue().Sync([] {});
    size_t n = 0;
    for (const auto& c : events->calls()) n += c.kind == kind ? 1 : 0;
    return n;
  };
  MakeServer({simulator});
  ConnectStarted();
  // Each sample is handled before the adaptor's clock moves on.
  for (uint16_t x : {10000, 10100, 10300, 10600}) {
    LogMark mark;
    ASSERT_TRUE(panel_->SendInput(RemoteInputPanel::TouchPacket(3, x, 10000, x == 10000 ? 0 : 1)));
    const std::string seen = "Touch Event: id [3] , x [" + std::to_string(x) + "]";
    ASSERT_TRUE(testsupport::WaitFor([&] { return mark.Count(seen) == 1; }));
    touch_seconds = touch_seconds + 0.05;
  }
  ASSERT_TRUE(testsupport::WaitFor([&] { return count(Kind::kLeftDrag) == 3; }));
  EXPECT_EQ(count(Kind::kLeftDown), 1u);
  ASSERT_TRUE(panel_->SendInput(RemoteInputPanel::KeyboardPacket(0x0201, 0)));
  const auto key = [&](bool down) {
    platform::MainQueue().Sync([] {});
    for (const auto& c : events->calls()) {
      if (c.kind == Kind::kKey && c.key == 60 && c.down == down) return true;
    }
    return false;
  };
  ASSERT_TRUE(testsupport::WaitFor([&] { return key(true); }));
  EXPECT_EQ(count(Kind::kLeftUp), 0u);

  touch_seconds = touch_seconds + 0.05;
  receiver_->Close(0);
  ASSERT_TRUE(testsupport::WaitFor([&] { return count(Kind::kLeftUp) == 1; }));
  ASSERT_TRUE(testsupport::WaitFor([&] { return key(false); }));
  EXPECT_EQ(simulator->TouchTableSize(), 0u);
  vexa_.reset();
  server_.reset();
  platform::DisplayList::Set(previous);
}

}  // namespace
}  // namespace ril
}  // namespace vexa
