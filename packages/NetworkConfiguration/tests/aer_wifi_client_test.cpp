// The private-framework client over the stand-in framework and the simulated
// Wi-Fi.
#include "mac/aer_wifi_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "apple80211_fixture.h"
#include "platform/main_queue.h"
#include "testsupport/log_file.h"

namespace {

using nc_test::Apple80211Test;
using nc_test::Describe;
using platform::PlistValue;

struct Errors {
  int calls = 0;
  NSError last;
  ErrorHandler handler() {
    return [this](const NSError& e) {
      ++calls;
      last = e;
    };
  }
};

// ---- opening ----

TEST_F(Apple80211Test, OpeningLogsItsStepsAndBindsTheFirstInterface) {
  sim().AddAp(Ap("Home", "a4:5e:60:c1:00:ff"));
  sim().SetAssociated("a4:5e:60:c1:00:ff");
  auto client = OpenClient();
  ASSERT_NE(client, nullptr);
  for (const char* step : {"init 1", "init 2", "init 3"}) {
    const auto lines = testsupport::GrepOwnLog(step);
    ASSERT_EQ(lines.size(), 1u) << step;
    EXPECT_NE(lines[0].find("NetworkConfiguration"), std::string::npos) << lines[0];
  }
  EXPECT_EQ(framework().OpenHandles(), 1);
  // Bound to en0: the kernel requests name it.
  EXPECT_EQ(client->ssidName(), std::optional<std::string>("Home"));
  client.reset();
  EXPECT_EQ(framework().OpenHandles(), 0);
}

TEST_F(Apple80211Test, NoInterfaceLeavesTheHandleOpenAndUnbound) {
  sim().SetInterfacePresent(false);
  auto client = OpenClient();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(framework().OpenHandles(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(client->bSsid(), "00:00:00:00:00:00");  // the request names no interface and fails
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("AE::WiFiClient::getSet() ioctl()"), std::string::npos) << err;
  Errors errors;
  EXPECT_EQ(client->scanForNetworksWithName(nullptr, nullptr, errors.handler()), std::nullopt);
  EXPECT_EQ(errors.calls, 1);
}

struct OpenFailureCase {
  const char* name;
  std::vector<std::pair<std::string, std::vector<int32_t>>> scripts;
  std::string domain;
  long long code;
  bool described;  // with Apple80211ErrToStr's text
};

void PrintTo(const OpenFailureCase& c, std::ostream* os) { *os << c.name; }

class OpenFailureTest : public Apple80211Test, public ::testing::WithParamInterface<OpenFailureCase> {};

// A failed step hands the mapped status to the handler once, returns null and
// leaves no handle open.
TEST_P(OpenFailureTest, MapsTheStatusAndClosesTheHandle) {
  const auto& c = GetParam();
  for (const auto& s : c.scripts) framework().ScriptStatuses(s.first, s.second);
  Errors errors;
  auto client = AERWiFiClient::initWithErrorHandler(errors.handler());
  EXPECT_EQ(client, nullptr);
  ASSERT_EQ(errors.calls, 1);
  EXPECT_EQ(errors.last.domain, c.domain);
  EXPECT_EQ(errors.last.code, c.code);
  const int32_t status = static_cast<int32_t>(c.code - 20000);
  EXPECT_EQ(errors.last.description, c.described ? std::string(Apple80211ErrToStr(status)) : std::string());
  if (c.described) {
    EXPECT_FALSE(errors.last.description.empty());
  }
  EXPECT_EQ(framework().OpenHandles(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, OpenFailureTest,
    ::testing::Values(
        OpenFailureCase{"OpenNoNetworks", {{"Apple80211Open", {-3905}}}, "CWErrorDomain", 16095, true},
        OpenFailureCase{"OpenGeneric", {{"Apple80211Open", {-3900}}}, "CWErrorDomain", 16100, true},
        OpenFailureCase{"OpenPosix", {{"Apple80211Open", {1}}}, "NSPOSIXErrorDomain", 20001, false},
        OpenFailureCase{"InterfaceList", {{"Apple80211GetIfListCopy", {-3900}}}, "CWErrorDomain", 16100, true},
        OpenFailureCase{"Bind", {{"Apple80211BindToInterface", {-3905}}}, "CWErrorDomain", 16095, true},
        OpenFailureCase{"EventSetUp", {{"Apple80211EventMonitoringInit", {-3900}}}, "CWErrorDomain", 16100, true},
        OpenFailureCase{"SecondEvent", {{"Apple80211StartMonitoringEvent", {0, 5}}}, "NSPOSIXErrorDomain", 20005,
                        false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Apple80211Test, FailedScanGivesNullAndTheMappedError) {
  auto client = OpenClient();
  ASSERT_NE(client, nullptr);
  sim().AddAp(Ap("Home", "a4:5e:60:c1:00:ff"));
  for (int32_t status : {-3905, 1}) {
    framework().ScriptStatuses("Apple80211Scan", {status});
    Errors errors;
    EXPECT_EQ(client->scanForNetworksWithName(nullptr, nullptr, errors.handler()), std::nullopt);
    ASSERT_EQ(errors.calls, 1);
    EXPECT_EQ(errors.last.code, status + 20000);
    EXPECT_EQ(errors.last.domain, status > 0 ? "NSPOSIXErrorDomain" : "CWErrorDomain");
  }
  // The handler may be absent.
  framework().ScriptStatuses("Apple80211Scan", {-3905});
  EXPECT_EQ(client->scanForNetworksWithName(nullptr, nullptr, ErrorHandler()), std::nullopt);
  // And the next scan works.
  auto found = client->scan();
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->size(), 1u);
}

// ---- scan parameters ----

struct ScanCase {
  const char* name;
  std::function<std::optional<AERNetworkList>(AERWiFiClient&)> call;
  std::string parameters;                     // as the framework received them
  std::vector<platform::wifi::Channel> channels;  // as the simulated Wi-Fi scanned
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class ScanParameterTest : public Apple80211Test, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ScanParameterTest, SendsTheVariantsParameters) {
  auto client = OpenClient();
  ASSERT_NE(client, nullptr);
  Errors errors;
  auto result = GetParam().call(*client);
  EXPECT_TRUE(result.has_value());
  const auto parameters = framework().ScanParameters();
  ASSERT_EQ(parameters.size(), 1u);
  EXPECT_EQ(Describe(parameters[0]), GetParam().parameters);
  const auto scans = sim().Scans();
  ASSERT_EQ(scans.size(), 1u);
  EXPECT_EQ(scans[0].arguments.channels, GetParam().channels);
}

const NSString kNet = "Net";

INSTANTIATE_TEST_SUITE_P(
    Variants, ScanParameterTest,
    ::testing::Values(
        ScanCase{"All", [](AERWiFiClient& c) { return c.scan(); }, "{SCAN_DWELL_TIME:30}", {}},
        ScanCase{"ChannelZero", [](AERWiFiClient& c) { return c.scanForNetworksForChannel(0); },
                 "{SCAN_DWELL_TIME:30}", {}},
        ScanCase{"ChannelAtThreeWidths", [](AERWiFiClient& c) { return c.scanForNetworksForChannel(36); },
                 "{SCAN_CHANNELS:[{CHANNEL:36,CHANNEL_FLAGS:18},{CHANNEL:36,CHANNEL_FLAGS:20},"
                 "{CHANNEL:36,CHANNEL_FLAGS:1040}],SCAN_DWELL_TIME:30}",
                 {{36, 2, 1}, {36, 2, 2}, {36, 2, 3}}},
        ScanCase{"ChannelAtOneWidth", [](AERWiFiClient& c) { return c.scanForNetworksForChannel(6); },
                 "{SCAN_CHANNELS:[{CHANNEL:6,CHANNEL_FLAGS:10}],SCAN_DWELL_TIME:30}", {{6, 1, 1}}},
        ScanCase{"FiveGHz", [](AERWiFiClient& c) { return c.scanFor5GHzNetworks(); },
                 "{SCAN_CHANNELS:[{CHANNEL:36,CHANNEL_FLAGS:18},{CHANNEL:40,CHANNEL_FLAGS:18},"
                 "{CHANNEL:44,CHANNEL_FLAGS:18},{CHANNEL:48,CHANNEL_FLAGS:18},{CHANNEL:149,CHANNEL_FLAGS:18}],"
                 "SCAN_DWELL_TIME:30}",
                 {{36, 2, 1}, {40, 2, 1}, {44, 2, 1}, {48, 2, 1}, {149, 2, 1}}},
        ScanCase{"NamedWithoutFlags",
                 [](AERWiFiClient& c) { return c.scanForNetworksWithName(&kNet, 6, 0, ErrorHandler()); },
                 "{SCAN_DWELL_TIME:30,SSID_STR:\"Net\"}", {}},
        ScanCase{"NamedWithoutChannel",
                 [](AERWiFiClient& c) { return c.scanForNetworksWithName(&kNet, 0, 10, ErrorHandler()); },
                 "{SCAN_DWELL_TIME:30,SSID_STR:\"Net\"}", {}},
        ScanCase{"NamedOnChannel",
                 [](AERWiFiClient& c) { return c.scanForNetworksWithName(&kNet, 6, 10, ErrorHandler()); },
                 "{SCAN_CHANNELS:[{CHANNEL:6,CHANNEL_FLAGS:10}],SCAN_DWELL_TIME:30,SSID_STR:\"Net\"}",
                 {{6, 1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Apple80211Test, DirectedScanWithoutANameDoesNothing) {
  auto client = OpenClient();
  ASSERT_NE(client, nullptr);
  Errors errors;
  const NSString empty;
  EXPECT_EQ(client->scanForNetworksWithName(&empty, 6, 10, errors.handler()), std::nullopt);
  EXPECT_EQ(client->scanForNetworksWithName(nullptr, 6, 10, errors.handler()), std::nullopt);
  EXPECT_EQ(errors.calls, 0);
  EXPECT_TRUE(framework().ScanParameters().empty());
  EXPECT_TRUE(sim().Scans().empty());
}

TEST_F(Apple80211Test, DirectedScanReturnsOtherNetworksToo) {
  sim().AddAp(Ap("Net", "aa:00:00:00:00:01"));
  sim().AddAp(Ap("Other", "aa:00:00:00:00:02"));
  auto client = OpenClient();
  ASSERT_NE(client, nullptr);
  auto found = client->scanForNetworksWithName(&kNet, 6, 10, ErrorHandler());
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->size(), 2u);
}

// ---- the name filter and scan records ----

TEST_F(Apple80211Test, NameFilterKeepsOnlyExactMatches) {
  sim().AddAp(Ap("Office", "aa:00:00:00:00:01"));
  sim().AddAp(Ap("office", "aa:00:00:00:00:02"));
  sim().AddAp(Ap("Office ", "aa:00:00:00:00:03"));
  sim().AddAp(Ap("", "aa:00:00:00:00:04"));        // no "SSID_STR"
  sim().AddAp(Ap("Office", "aa:00:00:00:00:05"));  // "SSID_STR" of another type
  framework().SetRecordExtras("aa:00:00:00:00:05", PlistValue::Dict({{"SSID_STR", PlistValue::Integer(7)}}));
  sim().AddAp(Ap("Office", "aa:00:00:00:00:06"));
  auto client = OpenClient();
  ASSERT_NE(client, nullptr);
  const NSString name = "Office";
  auto found = client->scanForNetworksWithName(&name, nullptr, ErrorHandler());
  ASSERT_TRUE(found.has_value());
  std::vector<std::string> bssids;
  for (const auto& n : *found) bssids.push_back(n->bssid().value_or("none"));
  EXPECT_EQ(bssids, (std::vector<std::string>{"aa:00:00:00:00:01", "aa:00:00:00:00:06"}));
  // Without a name every record is kept, in order.
  auto all = client->scanForNetworksWithName(nullptr, nullptr, ErrorHandler());
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->size(), 6u);
  EXPECT_EQ((*all)[4]->ssid(), std::nullopt);
}

struct RecordCase {
  const char* name;
  PlistValue record;
  std::optional<std::string> ssid;
  long rssi;
  long channel;
  bool ibss;
  std::optional<std::string> country;
  long security;
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class NetworkRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(NetworkRecordTest, ReadsTheRecordWithTypesChecked) {
  const auto& c = GetParam();
  void* node = platform::PlistNodeFromValue(c.record);
  auto network = AERNetwork::initWithScanRecord(static_cast<plist_t>(node));
  plist_free(static_cast<plist_t>(node));  // the network keeps its own copy
  ASSERT_NE(network, nullptr);
  EXPECT_EQ(network->ssid(), c.ssid);
  EXPECT_EQ(network->rssiValue(), c.rssi);
  EXPECT_EQ(network->channelNumber(), c.channel);
  EXPECT_EQ(network->isIbss(), c.ibss);
  EXPECT_EQ(network->countryCode(), c.country);
  EXPECT_EQ(network->security(), c.security);
  EXPECT_EQ(Describe(platform::PlistValueFromNode(network->scanRecord())), Describe(c.record));
}

PlistValue Rec(std::vector<std::pair<std::string, PlistValue>> entries) { return PlistValue::Dict(std::move(entries)); }
PlistValue I(int64_t v) { return PlistValue::Integer(v); }
PlistValue S(const std::string& v) { return PlistValue::String(v); }
PlistValue D(const std::string& v) { return PlistValue::Data(v); }

INSTANTIATE_TEST_SUITE_P(
    Records, NetworkRecordTest,
    ::testing::Values(
        RecordCase{"Empty", Rec({}), std::nullopt, 0, 0, false, "Unknown", 4},
        RecordCase{"Plain", Rec({{"SSID_STR", S("Home")}, {"RSSI", I(-61)}, {"CHANNEL", I(11)}}), "Home", -61, 11,
                   false, "Unknown", 4},
        RecordCase{"Country", Rec({{"80211D_IE", Rec({{"IE_KEY_80211D_COUNTRY_CODE", S("DE")}})}}), std::nullopt, 0,
                   0, false, "DE", 4},
        RecordCase{"CountryEntryWithoutCode", Rec({{"80211D_IE", Rec({})}}), std::nullopt, 0, 0, false,
                   std::nullopt, 4},
        RecordCase{"WepBeforeWpaAndRsn", Rec({{"WEP", I(1)}, {"WPA_IE", Rec({})}, {"RSN_IE", Rec({})}}),
                   std::nullopt, 0, 0, false, "Unknown", 1},
        RecordCase{"WpaAndRsn", Rec({{"WPA_IE", Rec({})}, {"RSN_IE", Rec({})}}), std::nullopt, 0, 0, false,
                   "Unknown", 3},
        RecordCase{"RsnOnly", Rec({{"RSN_IE", Rec({})}}), std::nullopt, 0, 0, false, "Unknown", 4},
        RecordCase{"Ibss", Rec({{"AP_MODE", I(1)}}), std::nullopt, 0, 0, true, "Unknown", 4},
        RecordCase{"Infrastructure", Rec({{"AP_MODE", I(2)}}), std::nullopt, 0, 0, false, "Unknown", 4},
        RecordCase{"WrongTypes",
                   Rec({{"SSID_STR", I(5)}, {"RSSI", D("\x01")}, {"CHANNEL", Rec({})}, {"AP_MODE", S("x")},
                        {"80211D_IE", S("DE")}, {"IE", S("not data")}}),
                   std::nullopt, 0, 0, false, std::nullopt, 4},
        RecordCase{"NumbersAsText", Rec({{"RSSI", S("-70")}, {"CHANNEL", S("6")}, {"AP_MODE", S("1")}}),
                   std::nullopt, -70, 6, true, "Unknown", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NetworkRecord, RecordThatIsNoDictionaryGivesNoNetwork) {
  EXPECT_EQ(AERNetwork::initWithScanRecord(nullptr), nullptr);
  plist_t text = plist_new_string("x");
  EXPECT_EQ(AERNetwork::initWithScanRecord(text), nullptr);
  plist_free(text);
}

// ---- kernel requests ----

struct RequestCase {
  const char* name;
  std::string ssid;     // of the joined AP; none joined when bssid is empty
  std::string bssid;
  int failures;         // requests that fail
  std::optional<std::string> ssid_name;
  std::string bssid_text;
  size_t channels;
};

void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class KernelRequestTest : public Apple80211Test, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(KernelRequestTest, ReadsTheCurrentNetworkAndChannels) {
  const auto& c = GetParam();
  if (!c.bssid.empty()) {
    sim().AddAp(Ap(c.ssid, c.bssid));
    sim().SetAssociated(c.bssid);
  }
  auto client = OpenClient();
  ASSERT_NE(client, nullptr);
  platform::wifi::FailNextInterfaceRequests(c.failures);
  testing::internal::CaptureStderr();
  const auto ssid = client->ssidName();
  const auto bssid = client->bSsid();
  const auto channels = client->channels();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ssid, c.ssid_name);
  EXPECT_EQ(bssid, c.bssid_text);
  EXPECT_EQ(channels.size(), c.channels);
  EXPECT_EQ(err.find("AE::WiFiClient::getSet() ioctl()") != std::string::npos, c.failures > 0) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, KernelRequestTest,
    ::testing::Values(
        RequestCase{"Joined", "Cafe", "a4:5e:60:c1:0:ff", 0, "Cafe", "a4:5e:60:c1:00:ff", 11},
        RequestCase{"NotJoined", "", "", 0, "", "00:00:00:00:00:00", 11},
        RequestCase{"Failing", "Cafe", "a4:5e:60:c1:0:ff", 3, "", "00:00:00:00:00:00", 0},
        RequestCase{"LongSsidIsCut", std::string(40, 'x'), "aa:00:00:00:00:01", 0, std::string(32, 'x'),
                    "aa:00:00:00:00:01", 11},
        RequestCase{"SsidEndsAtZero", std::string("ab\0cd", 5), "aa:00:00:00:00:01", 0, "ab", "aa:00:00:00:00:01",
                    11},
        RequestCase{"SsidNotUtf8", "Caf\xC3", "aa:00:00:00:00:01", 0, std::nullopt, "aa:00:00:00:00:01", 11},
        RequestCase{"SsidUtf8", "Caf\xC3\xA9", "aa:00:00:00:00:01", 0, "Caf\xC3\xA9", "aa:00:00:00:00:01", 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Apple80211Test, ChannelsListEveryWidthInTableOrder) {
  auto client = OpenClient();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->channels(), (std::vector<uint32_t>{1, 6, 11, 36, 40, 44, 48, 149, 36, 44, 36}));
}

TEST_F(Apple80211Test, DisassociateLeavesTheNetwork) {
  sim().AddAp(Ap("Home", "aa:00:00:00:00:01"));
  sim().SetAssociated("aa:00:00:00:00:01");
  auto client = OpenClient();
  ASSERT_NE(client, nullptr);
  client->disassociate();
  EXPECT_EQ(client->ssidName(), std::optional<std::string>(""));
  EXPECT_EQ(platform::wifi::DefaultWifiInterface()->Ssid(), "");
}

// ---- ad-hoc network ----

TEST_F(Apple80211Test, AdHocNetworkSendsRequest24WithItsParameters) {
  auto client = OpenClient();
  ASSERT_NE(client, nullptr);
  const NSString name = "Ad";
  Errors errors;
  for (const std::string& pass_phrase : {std::string(AERWiFiClient::kDefaultIBSSPassPhrase), std::string("k-2")}) {
    EXPECT_TRUE(client->startIBSSModeWithName(&name, 11, pass_phrase, errors.handler()));
  }
  const auto calls = framework().SetCalls();
  ASSERT_EQ(calls.size(), 2u);
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].request, 24u);
    EXPECT_EQ(calls[i].value, 1u);
    EXPECT_EQ(Describe(calls[i].parameters),
              std::string("{AP_MODE_AUTH_LOWER:1,AP_MODE_AUTH_UPPER:0,AP_MODE_CYPHER_TYPE:0,AP_MODE_IE_LIST:<4164>,") +
                  "AP_MODE_KEY:\"" + (i == 0 ? "wqhtzvk538" : "k-2") +
                  "\",AP_MODE_PHY_MODE:1,AP_MODE_SSID_BYTES:<4164>,CHANNEL:11,CHANNEL_FLAGS:170,SSID:\"Ad\"}");
  }
  EXPECT_EQ(errors.calls, 0);

  // A refused request and an empty name fail through the handler.
  framework().ScriptStatuses("Apple80211Set", {-3905});
  EXPECT_FALSE(client->startIBSSModeWithName(&name, 11, "k", errors.handler()));
  EXPECT_EQ(errors.last.code, 16095);
  const NSString empty;
  EXPECT_FALSE(client->startIBSSModeWithName(&empty, 11, "k", errors.handler()));
  EXPECT_EQ(errors.last.code, 16100);
  EXPECT_EQ(errors.calls, 2);
  EXPECT_EQ(framework().SetCalls().size(), 2u);
}

// ---- events ----

TEST_F(Apple80211Test, SsidEventsReachTheHandlerOnTheMainQueue) {
  auto client = OpenClient();
  ASSERT_NE(client, nullptr);
  std::atomic<int> calls{0};
  std::atomic<bool> on_main{false};
  client->setOnSSIDChange([&] {
    on_main = platform::IsMainThread();
    ++calls;
  });
  framework().DeliverEvent(3);  // not subscribed
  framework().DeliverEvent(1);  // the empty power handler
  framework().DeliverEvent(2);
  // Everything queued before this marker has run once it runs.
  platform::MainQueue().Sync([] {});
  EXPECT_EQ(calls.load(), 1);
  EXPECT_TRUE(on_main.load());
  client->setOnSSIDChange(nullptr);
  framework().DeliverEvent(2);
  platform::MainQueue().Sync([] {});
  EXPECT_EQ(calls.load(), 1);
  // A closed handle gets no events.
  client.reset();
  framework().DeliverEvent(2);
  platform::MainQueue().Sync([] {});
  EXPECT_EQ(calls.load(), 1);
}

}  // namespace
