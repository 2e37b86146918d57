// The mDNS discover way: against the loopback responder through the SDK's
// finder, and with a scripted query for the table, the Wi-Fi change and the
// thread's life.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "beacon_peer/panel.h"
#include "connection/discover/mdns_discover/mdns_decrypt.h"
#include "connection/discover/mdns_discover/mdns_discover.h"
#include "connection/discover/mdns_discover/mdns_key_default.h"
#include "data_center/data_center.h"
#include "discover_test_support.h"
#include "mdns_discovery/mdns_discovery.h"
#include "mdns_peer/mdns_responder.h"
#include "mdns_peer/packet_builder.h"
#include "testsupport/log_file.h"

namespace {

using connection::DeviceInfo;
using connection::MdnsDecrypt;
using connection::MdnsDiscover;
using distest::LogCount;
using distest::RecordingListener;
using distest::Report;
using kvs::utils::MdnsInfo;

// The receivers' rule: each clear byte XOR the key byte at its position
// (0 past the key's end), plus 1.
std::string Scramble(const std::string& clear, const std::string& key = connection::kDefaultMdnsKey) {
  std::string out;
  for (size_t i = 0; i < clear.size(); ++i) {
    const unsigned k = i < key.size() ? static_cast<unsigned char>(key[i]) : 0u;
    out.push_back(static_cast<char>(((static_cast<unsigned char>(clear[i]) ^ k) + 1u) & 0xFF));
  }
  return out;
}

MdnsInfo Info(const std::string& pin, const std::string& host, const std::string& local_ip = "10.0.0.5",
              const std::string& ip = "192.0.2.7") {
  MdnsInfo i;
  i.host = host;
  i.pin_code = pin;
  i.name = "ssid-" + host;
  i.ip = ip;
  i.local_ip = local_ip;
  i.port = 7382;
  return i;
}

// Answers cycle by cycle from a script; after it, empty lists. Records how
// many queries ran and whether two ever overlapped.
class ScriptedQuery {
 public:
  struct Step {
    int result = 0;
    std::vector<MdnsInfo> infos;
    std::function<void()> before;  // runs inside the query
  };
  explicit ScriptedQuery(std::vector<Step> steps) : state_(std::make_shared<State>()) {
    state_->steps = std::move(steps);
  }
  MdnsDiscover::QueryFunc Func() const {
    return [s = state_](std::vector<MdnsInfo>& infos, uint32_t budget) {
      if (s->active.fetch_add(1) != 0) s->overlapped = true;
      const size_t i = s->calls.fetch_add(1);
      int result = 0;
      if (i < s->steps.size()) {
        if (s->steps[i].before) s->steps[i].before();
        infos = s->steps[i].infos;
        result = s->steps[i].result;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      s->budget = budget;
      s->active.fetch_sub(1);
      return result;
    };
  }
  size_t Calls() const { return state_->calls; }
  bool Overlapped() const { return state_->overlapped; }
  uint32_t Budget() const { return state_->budget; }

 private:
  struct State {
    std::vector<Step> steps;
    std::atomic<size_t> calls{0};
    std::atomic<int> active{0};
    std::atomic<bool> overlapped{false};
    std::atomic<uint32_t> budget{0};
  };
  std::shared_ptr<State> state_;
};

std::vector<std::string> Pins(const Report& r) {
  std::vector<std::string> pins;
  for (const auto& d : r.devices) pins.push_back(d.pin_code);
  return pins;
}

class MdnsWayTest : public ::testing::Test {
 protected:
  // A way on a scripted query without a wait between cycles.
  std::unique_ptr<MdnsDiscover> ScriptedWay(const ScriptedQuery& query) {
    auto way = std::make_unique<MdnsDiscover>();
    way->SetQuery(query.Func());
    way->SetCycleWait(0, std::chrono::milliseconds(10));
    way->SetDiscoverListener(listener_);
    return way;
  }

  beacon_peer::SimulatedWifiScope wifi_;
  std::shared_ptr<RecordingListener> listener_ = std::make_shared<RecordingListener>();
};

TEST_F(MdnsWayTest, ReportsTheResponderAnswerOnItsThreadAndStoresIt) {
  mdns_peer::MdnsResponder responder;
  responder.SetAnswers({mdns_peer::BuildReceiverAnswer({})});
  mdns_discovery::ScopedMdnsTarget target({{"lo", "127.0.0.2", "255.0.0.0", ""}}, responder.Ip(), responder.Port());
  DataCenter::GetMdnsData()->SetMdnsInfo({});

  MdnsDiscover way;
  way.SetDiscoverListener(listener_);
  ASSERT_EQ(way.Start(), 0);
  ASSERT_TRUE(listener_->WaitFor([](const std::vector<Report>& r) { return !r.empty() && !r.back().devices.empty(); }));
  way.Stop();

  const auto reports = listener_->Reports();
  const auto found = std::find_if(reports.begin(), reports.end(), [](const Report& r) { return !r.devices.empty(); });
  ASSERT_NE(found, reports.end());
  EXPECT_EQ(found->thread, "MdnsDiscover");
  ASSERT_EQ(found->devices.size(), 1u);
  const DeviceInfo& d = found->devices[0];
  EXPECT_EQ(d.wifi_info.ssid, "Meeting-Room");
  EXPECT_EQ(d.wifi_info.bssid, "A4:5E:60:01:02:0C");
  ASSERT_EQ(d.ip_infos.size(), 2u);
  EXPECT_EQ(d.ip_infos[0].ip, "192.0.2.10");
  EXPECT_EQ(d.ip_infos[0].port, 7382);
  // Both entries name the receiver: this machine's address on the interface
  // that heard the answer (127.0.0.2) is no way to reach it.
  EXPECT_EQ(d.ip_infos[1].ip, "192.0.2.10");
  EXPECT_EQ(d.ip_infos[1].port, 7382);
  EXPECT_EQ(d.pin_code, "AB12CD");
  EXPECT_EQ(d.dev_name, "panel-a");
  EXPECT_EQ(d.discover_way, 1u);
  EXPECT_TRUE(d.rssi.empty());
  EXPECT_EQ(d.wifi_info.channel, 0);
  EXPECT_EQ(d.wifi_info.channel_flags, 0);
  EXPECT_FALSE(d.p2p_info.enable);
  EXPECT_EQ(listener_->Notices(), 0);

  const auto stored = DataCenter::GetMdnsData()->GetMdnsInfo();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].pin_code, "AB12CD");
  EXPECT_EQ(stored[0].host, "panel-a");
  EXPECT_EQ(stored[0].local_ip, "127.0.0.2");
}

TEST_F(MdnsWayTest, PasswordIsDescrambledUnlessTheReceiverIsAndroid) {
  const std::string clear = "hotspot-pass-01";
  const struct {
    const char* device_type;
    std::string published;
    std::string expected;
  } cases[] = {
      {"box", Scramble(clear), clear},
      {"Android", Scramble(clear), Scramble(clear)},
      {"android", Scramble(clear), clear},
      {"box", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device_type);
    MdnsInfo info = Info("P1", "pw");
    info.device_type = c.device_type;
    info.password = c.published;
    ScriptedQuery query({{0, {info}, nullptr}});
    listener_ = std::make_shared<RecordingListener>();
    auto way = ScriptedWay(query);
    way->Start();
    ASSERT_TRUE(listener_->WaitForCount(1));
    way->Stop();
    const auto first = listener_->Reports().front();
    ASSERT_EQ(first.devices.size(), 1u);
    EXPECT_EQ(first.devices[0].wifi_info.password, c.expected);
  }
}

TEST(MdnsDecryptTest, DecodesWithinTheInputOnly) {
  const std::string key = connection::kDefaultMdnsKey;
  ASSERT_EQ(key.size(), 15u);
  ASSERT_EQ(MdnsDecrypt::GetKey(), key);
  const struct {
    const char* what;
    std::string input;
    std::string expected;
  } cases[] = {
      {"as long as the key", Scramble("Conference-Rm15"), "Conference-Rm15"},
      {"a clear zero ends it", Scramble(std::string("abc\0defghijklmn", 15)), "abc"},
      {"past the key's end", Scramble("a-much-longer-pass-phrase"), "a-much-longer-pass-phrase"},
      {"empty", "", ""},
      // Shorter than the key: no key characters follow the decoded bytes.
      {"shorter than the key", Scramble("pw12"), "pw12"},
      {"one byte", Scramble("x"), "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MdnsDecrypt::Decrypt(c.input), c.expected);
  }
  // Past the key's end the key byte is 0: the byte is only lowered by one.
  EXPECT_EQ(MdnsDecrypt::Decrypt(Scramble("fifteen-chars..") + "B"), "fifteen-chars..A");
}

TEST(MdnsDecryptTest, KeyIsASettingAndNeverLogged) {
  MdnsDecrypt::SetKey("another-key-123");
  EXPECT_EQ(MdnsDecrypt::Decrypt(Scramble("room-7", "another-key-123")), "room-7");
  EXPECT_NE(MdnsDecrypt::Decrypt(Scramble("room-7")), "room-7");
  MdnsDecrypt::SetKey(connection::kDefaultMdnsKey);
  EXPECT_EQ(MdnsDecrypt::Decrypt(Scramble("room-7")), "room-7");
  EXPECT_EQ(LogCount(connection::kDefaultMdnsKey), 0u);
}

TEST_F(MdnsWayTest, ReceiverHeardOnceAgesOutAfterTwentyCycles) {
  ScriptedQuery query({{0, {Info("A1", "a")}, nullptr}});
  auto way = ScriptedWay(query);
  way->Start();
  ASSERT_TRUE(listener_->WaitForCount(22));
  way->Stop();
  const auto reports = listener_->Reports();
  for (size_t cycle = 0; cycle < 20; ++cycle) {
    EXPECT_EQ(Pins(reports[cycle]), std::vector<std::string>{"A1"}) << "cycle " << cycle + 1;
  }
  EXPECT_TRUE(reports[20].devices.empty()) << "cycle 21";
  EXPECT_EQ(query.Budget(), 1000u);
}

TEST_F(MdnsWayTest, OneRecordPerCodeTheLaterAnswerWins) {
  ScriptedQuery query({{0,
                        {Info("C1", "first"), Info("", "nameless-1"), Info("D1", "twice", "10.0.0.5", "192.0.2.7"),
                         Info("C1", "second"), Info("", "nameless-2"), Info("D1", "twice", "10.0.0.6", "192.0.2.8")},
                        nullptr}});
  auto way = ScriptedWay(query);
  way->Start();
  ASSERT_TRUE(listener_->WaitForCount(1));
  way->Stop();
  const auto first = listener_->Reports().front();
  ASSERT_EQ(Pins(first), (std::vector<std::string>{"", "C1", "D1"}));
  EXPECT_EQ(first.devices[0].dev_name, "nameless-2");
  EXPECT_EQ(first.devices[1].dev_name, "second");
  EXPECT_EQ(first.devices[2].ip_infos[1].ip, "192.0.2.8");
  EXPECT_EQ(first.devices[2].ip_infos[0].ip, "192.0.2.8");
}

TEST_F(MdnsWayTest, FailedQueryEmptiesTheTableAtOnce) {
  ScriptedQuery query(
      {{0, {Info("A1", "a"), Info("B1", "b")}, nullptr}, {3, {}, nullptr}, {0, {Info("B1", "b")}, nullptr}});
  auto way = ScriptedWay(query);
  const size_t errors_before = LogCount("get mdns device error 3");
  way->Start();
  ASSERT_TRUE(listener_->WaitForCount(3));
  way->Stop();
  const auto reports = listener_->Reports();
  EXPECT_EQ(Pins(reports[0]), (std::vector<std::string>{"A1", "B1"}));
  EXPECT_TRUE(reports[1].devices.empty());
  EXPECT_EQ(Pins(reports[2]), std::vector<std::string>{"B1"});
  EXPECT_EQ(LogCount("get mdns device error 3"), errors_before + 1);
}

TEST_F(MdnsWayTest, JoiningAnotherNetworkClearsTheTable) {
  platform::wifi::SimulatedAp office;
  office.ssid = "Office";
  office.bssid = "02:00:00:00:01:01";
  platform::wifi::SimulatedAp guest = office;
  guest.ssid = "Guest";
  guest.bssid = "02:00:00:00:01:02";
  wifi_.sim().AddAp(office);
  wifi_.sim().AddAp(guest);
  wifi_.sim().SetAssociated(office.bssid);

  const std::vector<MdnsInfo> a = {Info("A1", "a")};
  ScriptedQuery query(
      {{0, a, nullptr}, {0, a, [this, guest] { wifi_.sim().SetAssociated(guest.bssid); }}, {0, a, nullptr}});
  auto way = ScriptedWay(query);
  const size_t clears_before = LogCount("ip change, clear all devices");
  const size_t joins_before = LogCount("ssid = , ssid =Office");
  const size_t changes_before = LogCount("ssid = Office, ssid =Guest");
  way->Start();
  ASSERT_TRUE(listener_->WaitForCount(5));
  way->Stop();
  const auto reports = listener_->Reports();
  // The first cycle on Wi-Fi clears too.
  EXPECT_TRUE(reports[0].devices.empty());
  EXPECT_EQ(Pins(reports[1]), std::vector<std::string>{"A1"});
  EXPECT_EQ(Pins(reports[2]), std::vector<std::string>{"A1"});
  EXPECT_TRUE(reports[3].devices.empty());
  EXPECT_EQ(Pins(reports[4]), std::vector<std::string>{"A1"});
  EXPECT_EQ(LogCount("ssid = , ssid =Office"), joins_before + 1);
  EXPECT_EQ(LogCount("ssid = Office, ssid =Guest"), changes_before + 1);
  EXPECT_EQ(LogCount("ip change, clear all devices"), clears_before + 2);
}

TEST_F(MdnsWayTest, ForceRefreshEndsTheWaitAndASecondStartChangesNothing) {
  ScriptedQuery query({{0, {Info("A1", "a")}, nullptr}});
  auto way = std::make_unique<MdnsDiscover>();
  // A 30 s wait between cycles, so a late thread cannot pass for a refresh.
  way->SetCycleWait(300, std::chrono::milliseconds(100));
  way->SetQuery(query.Func());
  way->SetDiscoverListener(listener_);
  ASSERT_EQ(way->Start(), 0);
  ASSERT_TRUE(listener_->WaitForCount(1));
  EXPECT_EQ(way->Start(), 0);
  const auto forced = std::chrono::steady_clock::now();
  way->ForceRefresh();
  ASSERT_TRUE(listener_->WaitForCount(2));
  const auto elapsed = std::chrono::steady_clock::now() - forced;
  EXPECT_LT(elapsed, std::chrono::seconds(15)) << "the next query came only after the wait";
  EXPECT_EQ(query.Calls(), 2u);
  way->Stop();
  EXPECT_FALSE(query.Overlapped()) << "a second thread ran";
}

TEST_F(MdnsWayTest, StopReportsAnEmptyListFromTheWorkerBeforeReturning) {
  ScriptedQuery query({{0, {Info("A1", "a")}, nullptr}});
  auto way = ScriptedWay(query);
  way->Start();
  ASSERT_TRUE(listener_->WaitForCount(3));
  way->Stop();
  const auto reports = listener_->Reports();
  EXPECT_TRUE(reports.back().devices.empty());
  EXPECT_NE(reports.back().thread_id, std::this_thread::get_id());
  EXPECT_EQ(reports.back().thread, "MdnsDiscover");
  EXPECT_EQ(listener_->Count(), reports.size()) << "nothing after Stop returned";

  // Restart after Stop: a new thread, an empty table at first.
  way->Start();
  ASSERT_TRUE(listener_->WaitForCount(reports.size() + 1));
  way->Stop();

  way.reset();
  const auto lines = testsupport::ReadOwnLog();
  auto at = [&](const std::string& text) {
    for (size_t i = lines.size(); i-- > 0;) {
      if (lines[i].find(text) != std::string::npos && lines[i].find("~MdnsDiscover") != std::string::npos) return i;
    }
    return lines.size();
  };
  const size_t start = at("discover start deconsturct");
  const size_t end = at("discover end deconsturct");
  ASSERT_LT(start, lines.size());
  ASSERT_LT(end, lines.size());
  EXPECT_LT(start, end);
}

}  // namespace
