// Both event-notify services in a transport facade against the test
// receiver on loopback: our own services hosted on the receiver, a scripted
// raw-text end, and a legacy receiver without the feature "channel".
#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "event_notify/receiver/event_notify_receiver.h"
#include "event_notify/receiver/event_notify_receiver_impl.h"
#include "event_notify/sender/event_notify_sender.h"
#include "receiver/event_notify_end.h"
#include "receiver/receiver_fixture.h"
#include "receiver/test_receiver.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/context/context.h"
#include "vexa/context/context_impl.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/vexa.h"

namespace {

using nlohmann::json;
using testpeer::EventNotifyHost;
using testpeer::RawMailEnd;
using testpeer::ReceiverConfig;
using vexa::notify::EventNotifyReceiver;
using vexa::notify::EventNotifySender;
using namespace std::chrono_literals;

constexpr char kNotifyClient[] = "client-uuid";      // the session id on the receiver
constexpr char kSession[] = "receiver-uuid";  // the session id on the client

std::string NotifyThreadName() {
  char buf[32] = {0};
  ::pthread_getname_np(::pthread_self(), buf, sizeof(buf));
  return buf;
}

size_t NotifyLogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

// Lines that end with the text.
size_t LogCountEnding(const std::string& text) {
  size_t count = 0;
  for (const auto& line : testsupport::GrepOwnLog(text)) {
    if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) ++count;
  }
  return count;
}

struct Heard {
  std::string session;
  std::string event;
  std::string thread;
  bool line_before = false;
};

class RecordingNotifyListener : public EventNotifyReceiver::IListener {
 public:
  void OnRecvEvent(const std::string& session, const std::string& event) override {
    Heard heard{session, event, NotifyThreadName(), false};
    if (check_lines) heard.line_before = NotifyLogCount(session + " OnRecvEvent: " + event) > 0;
    std::lock_guard<std::mutex> lock(mutex_);
    heard_.push_back(heard);
  }
  std::vector<Heard> All() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return heard_;
  }
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& h : All()) out.push_back(h.event);
    return out;
  }
  bool WaitFor(size_t count) const {
    return testsupport::WaitFor([&] { return All().size() >= count; }, 20s);
  }
  bool check_lines = false;

 private:
  mutable std::mutex mutex_;
  std::vector<Heard> heard_;
};

class EventNotifyTest : public testpeer::ReceiverFixture {
 protected:
  void SetUp() override {
    ReceiverFixture::SetUp();
    vexa_ = std::make_unique<vexa::v1::Vexa>(kNotifyClient);
    rx_ = std::make_shared<EventNotifyReceiver>(vexa_->GetExecutor());
    tx_ = std::make_shared<EventNotifySender>(vexa_->GetExecutor());
    vexa_->AddService(rx_);
    vexa_->AddService(tx_);
  }
  void TearDown() override {
    vexa_.reset();
    rx_.reset();
    tx_.reset();
    ReceiverFixture::TearDown();
    host_.reset();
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

  // Our own services on the receiver.
  std::string ConnectHost(bool legacy = false) {
    host_ = std::make_unique<EventNotifyHost>(legacy);
    ReceiverConfig config;
    host_->AddTo(config);
    StartReceiver(config);
    return Connect();
  }

  // Raw ends on the receiver: "event_notify.s" mails to our receiver,
  // "event_notify.r" reads what our sender sends.
  std::string ConnectRaw(std::vector<std::string> features) {
    mailer_ = std::make_shared<RawMailEnd>("event_notify.s", features);
    reader_ = std::make_shared<RawMailEnd>("event_notify.r", features);
    ReceiverConfig config;
    config.services = {mailer_, reader_};
    StartReceiver(config);
    return Connect();
  }

  std::unique_ptr<vexa::v1::Vexa> vexa_;
  std::shared_ptr<EventNotifyReceiver> rx_;
  std::shared_ptr<EventNotifySender> tx_;
  std::unique_ptr<EventNotifyHost> host_;
  std::shared_ptr<RawMailEnd> mailer_;
  std::shared_ptr<RawMailEnd> reader_;
};

TEST_F(EventNotifyTest, IdentitiesAndInitTexts) {
  struct Identity {
    const vexa::v1::IService& service;
    const char* id;
    const char* partner;
    json config;
  };
  const std::vector<Identity> table = {
      {*rx_, "event_notify.r", "event_notify.s", json::object()},
      {*tx_, "event_notify.s", "event_notify.r", nullptr},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(row.service.GetId(), row.id);
    EXPECT_EQ(row.service.GetPartnerId(), row.partner);
    EXPECT_EQ(row.service.GetFeatures(), std::vector<std::string>{"channel"});
    EXPECT_EQ(row.service.GetConfigInfo(), row.config);
    EXPECT_EQ(row.service.GetVersionName(), "R.1.18.1-a84679");
  }
  EXPECT_STREQ(vexa::notify::kVersionName, "R.1.18.1-a84679");
  EXPECT_STREQ(vexa::notify::kRemoteControlChannel, "RemoteControl");

  ASSERT_EQ(ConnectRaw({"channel"}), kSession);
  EXPECT_EQ(mailer_->LaunchTexts(), std::vector<std::string>{"{}"});
  ASSERT_EQ(reader_->LaunchTexts().size(), 1u);
  EXPECT_TRUE(std::regex_match(reader_->LaunchTexts()[0], std::regex(R"(\{"messagePid":[0-9]+\})")))
      << reader_->LaunchTexts()[0];
  // The announced pid is the one the sender writes on.
  EXPECT_TRUE(tx_->SendEvent(kSession, "ChooseScreen", "x"));
  EXPECT_TRUE(reader_->WaitForMails(1));
}

TEST_F(EventNotifyTest, EventsFromTheReceiversSenderReachTheSubscriber) {
  auto listener = std::make_shared<RecordingNotifyListener>();
  listener->check_lines = true;
  rx_->Subscribe("ChooseScreen", listener);
  ASSERT_EQ(ConnectHost(), kSession);
  EXPECT_TRUE(host_->Sender().SendEvent(kNotifyClient, "ChooseScreen", "E"));
  const std::string odd = "caf\xc3\xa9 \"quoted\"";
  EXPECT_TRUE(host_->Sender().SendEvent(kNotifyClient, "ChooseScreen", odd));
  ASSERT_TRUE(listener->WaitFor(2));
  const auto heard = listener->All();
  EXPECT_EQ(heard[0].session, kSession);
  EXPECT_EQ(heard[0].event, "E");
  EXPECT_NE(heard[0].thread.find("External"), std::string::npos) << heard[0].thread;
  EXPECT_TRUE(heard[0].line_before);
  EXPECT_EQ(heard[1].event, odd);

  // And the other way: our sender to the receiver's own receiving service.
  auto remote = std::make_shared<RecordingNotifyListener>();
  host_->Receiver().Subscribe("ChooseScreen", remote);
  EXPECT_TRUE(tx_->SendEvent(kSession, "ChooseScreen", "x"));
  ASSERT_TRUE(remote->WaitFor(1));
  EXPECT_EQ(remote->All()[0].session, kNotifyClient);
  EXPECT_EQ(remote->All()[0].event, "x");
}

TEST_F(EventNotifyTest, SendEventWritesTheCompactMail) {
  ASSERT_EQ(ConnectRaw({"channel"}), kSession);
  EXPECT_TRUE(tx_->SendEvent(kSession, "ChooseScreen", "x"));
  EXPECT_TRUE(tx_->SendEvent(kSession, "ChooseScreen", "\xc3\xa9"));
  ASSERT_TRUE(reader_->WaitForMails(2));
  EXPECT_EQ(reader_->Mails(), (std::vector<std::string>{R"({"channel":"ChooseScreen","event":"x"})",
                                                        "{\"channel\":\"ChooseScreen\",\"event\":\"\xc3\xa9\"}"}));
  EXPECT_EQ(NotifyLogCount(std::string(kSession) + " operator(): channel = ChooseScreen, event = x"), 1u);
}

TEST_F(EventNotifyTest, MailsOnAChannelSession) {
  auto x = std::make_shared<RecordingNotifyListener>();
  rx_->Subscribe("X", x);
  ASSERT_EQ(ConnectRaw({"channel"}), kSession);
  struct Case {
    std::string mail;
    bool exception;
    std::string no_listener;  // channel of the warning, when one is expected
    bool heard;               // X's listener gets ""
  };
  const std::vector<Case> cases = {
      {R"({"channel":"X"})", true, "", true},
      {"not json", true, "No listener found for channel: ", false},
      {R"({"channel":"Nobody","event":"e"})", false, "No listener found for channel: Nobody", false},
      {R"({"channel":"X","event":5})", true, "", true},
      {"\xff\xfe", true, "No listener found for channel: ", false},
  };
  size_t expected = 0;
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mail);
    const std::string exception_line = "Exception when HandleMail " + c.mail + ":";
    const size_t exceptions = NotifyLogCount(exception_line);
    const size_t warnings = c.no_listener.empty() ? 0 : LogCountEnding(c.no_listener);
    ASSERT_TRUE(mailer_->Send(kNotifyClient, c.mail));
    const std::string next = "next-" + std::to_string(round++);
    ASSERT_TRUE(mailer_->Send(kNotifyClient, json{{"channel", "X"}, {"event", next}}.dump()));
    expected += c.heard ? 2 : 1;
    ASSERT_TRUE(x->WaitFor(expected));
    const auto events = x->Events();
    ASSERT_EQ(events.size(), expected);
    EXPECT_EQ(events.back(), next);
    if (c.heard) {
      EXPECT_EQ(events[expected - 2], "");
    }
    EXPECT_EQ(NotifyLogCount(exception_line), exceptions + (c.exception ? 1 : 0));
    if (!c.no_listener.empty()) {
      EXPECT_EQ(LogCountEnding(c.no_listener), warnings + 1);
    }
  }
}

TEST_F(EventNotifyTest, LegacyReceiverCarriesOnlyRemoteControl) {
  ASSERT_EQ(ConnectRaw({}), kSession);
  // Before any subscription: the null listener.
  ASSERT_TRUE(mailer_->Send(kNotifyClient, "abc"));
  const std::string null_line = std::string("NullListener: ") + kSession + " OnRecvEvent: abc";
  EXPECT_TRUE(testsupport::WaitFor([&] { return NotifyLogCount(null_line) == 1; }, 20s));

  const size_t already = NotifyLogCount("already subscribed");
  auto listener = std::make_shared<RecordingNotifyListener>();
  rx_->Subscribe("RemoteControl", listener);
  EXPECT_EQ(NotifyLogCount("already subscribed"), already);
  ASSERT_TRUE(mailer_->Send(kNotifyClient, "abc"));
  ASSERT_TRUE(listener->WaitFor(1));
  EXPECT_EQ(listener->All()[0].session, kSession);
  EXPECT_EQ(listener->All()[0].event, "abc");

  EXPECT_TRUE(tx_->SendEvent(kSession, "RemoteControl", "abc"));
  EXPECT_FALSE(tx_->SendEvent(kSession, "X", "abc"));
  EXPECT_EQ(NotifyLogCount("SendEvent channel X is not supported"), 1u);
  EXPECT_TRUE(tx_->SendEvent(kSession, "RemoteControl", "def"));
  ASSERT_TRUE(reader_->WaitForMails(2));
  EXPECT_EQ(reader_->Mails(), (std::vector<std::string>{"abc", "def"}));

  // Without a "RemoteControl" listener the mail is dropped; the loop goes on.
  rx_->Unsubscribe("RemoteControl");
  const size_t dropped = NotifyLogCount("No listener found for channel: RemoteControl");
  ASSERT_TRUE(mailer_->Send(kNotifyClient, "lost"));
  EXPECT_TRUE(testsupport::WaitFor(
      [&] { return NotifyLogCount("No listener found for channel: RemoteControl") == dropped + 1; }, 20s));
  auto again = std::make_shared<RecordingNotifyListener>();
  rx_->Subscribe("RemoteControl", again);
  ASSERT_TRUE(mailer_->Send(kNotifyClient, "back"));
  ASSERT_TRUE(again->WaitFor(1));
  EXPECT_EQ(again->Events(), std::vector<std::string>{"back"});
  EXPECT_EQ(listener->Events(), std::vector<std::string>{"abc"});
}

TEST_F(EventNotifyTest, LegacyHostedServicesTalkRemoteControl) {
  auto listener = std::make_shared<RecordingNotifyListener>();
  rx_->Subscribe("RemoteControl", listener);
  ASSERT_EQ(ConnectHost(true), kSession);
  EXPECT_TRUE(host_->Sender().SendEvent(kNotifyClient, "RemoteControl", "abc"));
  EXPECT_FALSE(host_->Sender().SendEvent(kNotifyClient, "ChooseScreen", "abc"));
  ASSERT_TRUE(listener->WaitFor(1));
  EXPECT_EQ(listener->Events(), std::vector<std::string>{"abc"});
}

TEST_F(EventNotifyTest, SubscriptionRules) {
  auto first = std::make_shared<RecordingNotifyListener>();
  auto second = std::make_shared<RecordingNotifyListener>();
  rx_->Subscribe("ChooseScreen", first);
  rx_->Subscribe("ChooseScreen", second);
  EXPECT_EQ(NotifyLogCount("Channel [ChooseScreen] already subscribed"), 1u);
  rx_->Unsubscribe("Nope");
  EXPECT_EQ(NotifyLogCount("Channel [Nope] not subscribed"), 1u);
  rx_->Subscribe("Empty", nullptr);
  EXPECT_EQ(NotifyLogCount("Subscribe channel [Empty] refused"), 1u);

  ASSERT_EQ(ConnectRaw({"channel"}), kSession);
  ASSERT_TRUE(mailer_->Send(kNotifyClient, R"({"channel":"Empty","event":"e"})"));
  ASSERT_TRUE(mailer_->Send(kNotifyClient, R"({"channel":"ChooseScreen","event":"s"})"));
  ASSERT_TRUE(second->WaitFor(1));
  EXPECT_EQ(second->Events(), std::vector<std::string>{"s"});
  EXPECT_TRUE(first->Events().empty());
  EXPECT_EQ(NotifyLogCount("No listener found for channel: Empty"), 1u);
}

TEST_F(EventNotifyTest, UnknownSessionsAndDisconnect) {
  EXPECT_FALSE(tx_->SendEvent("nobody", "ChooseScreen", "x"));
  EXPECT_EQ(NotifyLogCount("Session id nobody not found"), 1u);
  EXPECT_FALSE(rx_->SetupSession("nobody", "{}"));
  EXPECT_FALSE(tx_->SetupSession("nobody", "{}"));
  EXPECT_EQ(NotifyLogCount("No session [nobody] found when SetupSession"), 2u);

  auto x = std::make_shared<RecordingNotifyListener>();
  rx_->Subscribe("X", x);
  ASSERT_EQ(ConnectRaw({"channel"}), kSession);
  ASSERT_TRUE(mailer_->Send(kNotifyClient, R"({"channel":"X","event":"before"})"));
  ASSERT_TRUE(x->WaitFor(1));
  rx_->Disconnect(kSession);
  ASSERT_TRUE(mailer_->Send(kNotifyClient, R"({"channel":"X","event":"after"})"));
  // Our sender still runs: a mail it sends has crossed the same line.
  EXPECT_TRUE(tx_->SendEvent(kSession, "X", "ping"));
  ASSERT_TRUE(reader_->WaitForMails(1));
  EXPECT_FALSE(testsupport::WaitFor([&] { return x->All().size() > 1; }, 300ms));

  vexa_->CloseSession(kSession);
  EXPECT_FALSE(tx_->SendEvent(kSession, "X", "x"));
}

TEST_F(EventNotifyTest, BadSetupTextsLeaveTheServiceOut) {
  // Directly: the JSON error leaves SetupSession.
  rx_->InitSession("direct", vexa::v1::Context());
  EXPECT_THROW(rx_->SetupSession("direct", "not json"), nlohmann::json::exception);
  EXPECT_THROW(rx_->SetupSession("direct", R"({"messagePid":"7"})"), nlohmann::json::exception);
  rx_->Disconnect("direct");

  // Through the transport: logged there, and the service is not launched.
  ReceiverConfig config;
  config.services = {std::make_shared<testpeer::SimpleReceiverService>(
      "event_notify.s", "event_notify.r", std::vector<std::string>{"channel"}, R"({"messagePid":"x"})")};
  StartReceiver(config);
  const size_t before = NotifyLogCount("Exception when SetupSession");
  ASSERT_EQ(Connect(), kSession);
  EXPECT_EQ(NotifyLogCount("Exception when SetupSession"), before + 1);
  for (const auto& service : vexa_->GetAvailableServices(kSession)) EXPECT_NE(service, "event_notify.r");
}

// A mail handled off any executor thread: the proxy posts to the service's
// own executor.
TEST(EventNotifyProxyTest, OffAnExecutorThreadTheOwnExecutorTakesTheEvent) {
  auto executor = std::make_shared<vexa::v1::Executor>("Own");
  EventNotifyReceiver::EventNotifyReceiverImpl impl(executor);
  auto context = std::make_shared<vexa::ContextImpl>();
  context->features = {"channel"};
  impl.InitSession("s", vexa::v1::Context(context));
  auto listener = std::make_shared<RecordingNotifyListener>();
  impl.Subscribe("X", listener);
  impl.HandleMail("s", R"({"channel":"X","event":"e"})");
  ASSERT_TRUE(listener->WaitFor(1));
  EXPECT_EQ(listener->All()[0].thread.rfind("OwnExternal", 0), 0u) << listener->All()[0].thread;
  EXPECT_EQ(listener->Events(), std::vector<std::string>{"e"});
}

}  // namespace
