// The near protocols V1 and V2, their settings and the protocol director,
// with payloads built by the test panel.
#include <gtest/gtest.h>

#include <string>

#include "beacon/config.h"
#include "beacon/near_defaults.h"
#include "beacon/protocol/protocol_director.h"
#include "beacon/protocol/v1/near_protocol_v1.h"
#include "beacon/protocol/v2/near_protocol_v2.h"
#include "beacon/utils/tlv/tlv_box.h"
#include "beacon_peer/panel.h"
#include "testsupport/log_file.h"

namespace {

using beacon::bytes;
using beacon::NearInfo;

bool BeaconLogged(const std::string& text) { return !testsupport::GrepOwnLog(text).empty(); }

bytes Text(const std::string& s) { return bytes(s.begin(), s.end()); }

NearInfo FullInfo() {
  NearInfo info;
  info.ssid = "DIRECT-panel";
  info.bssid = "a4:5e:60:01:02:0c";
  info.passwd = "hotspot-pass";
  info.dev_name = "Salle B \xC3\xA9t\xC3\xA9";  // "été", UTF-8
  info.ip = "192.168.43.1";
  info.ip_local = "10.1.2.3";
  info.pin_code = "482913";
  info.port = 7382;
  info.dev_type = 2;
  info.brand_type = 5;
  info.support_p2p = 1;
  return info;
}

void ExpectDefaults(const NearInfo& info) {
  const NearInfo d;
  EXPECT_EQ(info.ssid, d.ssid);
  EXPECT_EQ(info.bssid, d.bssid);
  EXPECT_EQ(info.passwd, d.passwd);
  EXPECT_EQ(info.dev_name, d.dev_name);
  EXPECT_EQ(info.ip, d.ip);
  EXPECT_EQ(info.ip_local, d.ip_local);
  EXPECT_EQ(info.pin_code, d.pin_code);
  EXPECT_EQ(info.port, d.port);
  EXPECT_EQ(info.dev_type, 1);
  EXPECT_EQ(info.brand_type, 0);
  EXPECT_EQ(info.support_p2p, 0);
}

// ---- V1 ----

TEST(NearProtocolV1Test, SerializesCompactSortedJsonWithoutEscapingNonAscii) {
  beacon::NearProtocolV1 v1;
  bytes out;
  ASSERT_TRUE(v1.Serialize(FullInfo(), out));
  EXPECT_EQ(
      std::string(out.begin(), out.end()),
      "{\"dev_name\":\"Salle B \xC3\xA9t\xC3\xA9\",\"dev_type\":2,\"ip\":\"192.168.43.1\",\"ip_local\":\"10.1.2.3\","
      "\"passwd\":\"hotspot-pass\",\"pin_code\":\"482913\",\"port\":7382,\"ssid\":\"DIRECT-panel\"}");
  NearInfo bad;
  bad.dev_name = "\xFF\xFE";
  EXPECT_FALSE(v1.Serialize(bad, out));
}

TEST(NearProtocolV1Test, RoundTripRestoresEveryFieldButSsid) {
  beacon::NearProtocolV1 v1;
  const NearInfo in = FullInfo();
  bytes plain;
  ASSERT_TRUE(v1.Serialize(in, plain));
  const bytes payload = v1.Encrypt(plain);
  EXPECT_EQ(payload.size() % 16, 0u);
  EXPECT_EQ(payload, beacon_peer::V1Payload(in));  // the panel's default key
  NearInfo out;
  ASSERT_TRUE(v1.Deserialize(v1.Decrypt(payload), out));
  EXPECT_EQ(out.ssid, "");
  EXPECT_EQ(out.passwd, in.passwd);
  EXPECT_EQ(out.dev_name, in.dev_name);
  EXPECT_EQ(out.ip, in.ip);
  EXPECT_EQ(out.ip_local, in.ip_local);
  EXPECT_EQ(out.pin_code, in.pin_code);
  EXPECT_EQ(out.port, in.port);
  EXPECT_EQ(out.dev_type, in.dev_type);
  EXPECT_EQ(out.bssid, "");
  EXPECT_EQ(out.brand_type, 0);
  EXPECT_EQ(out.support_p2p, 0);
}

TEST(NearProtocolV1Test, PayloadIsWholeBlocksAndFailuresGiveEmpty) {
  beacon::NearProtocolV1 v1;
  EXPECT_EQ(v1.Encrypt(bytes(16, 'a')).size(), 16u);
  EXPECT_EQ(v1.Encrypt(bytes(17, 'a')).size(), 32u);
  EXPECT_TRUE(v1.Encrypt({}).empty());
  EXPECT_TRUE(v1.Decrypt({}).empty());
  NearInfo info;
  EXPECT_FALSE(v1.Deserialize({}, info));
  EXPECT_EQ(v1.Name(), "V1");
  EXPECT_EQ(v1.OUIType(), 0x02);
  EXPECT_EQ(v1.GetOUI(), (beacon::Oui{0x11, 0x22, 0x33}));
}

struct V1Case {
  const char* name;
  std::string text;
  bool ok;
  uint8_t dev_type;
  uint16_t port;
  std::string ip;
};

// The case's name in GoogleTest's listing.

void PrintTo(const V1Case& c, std::ostream* os) { *os << c.name; }

class V1DeserializeTest : public ::testing::TestWithParam<V1Case> {};

TEST_P(V1DeserializeTest, ReadsMembersWithTheirDefaults) {
  const V1Case& c = GetParam();
  beacon::NearProtocolV1 v1;
  NearInfo info;
  EXPECT_EQ(v1.Deserialize(Text(c.text), info), c.ok);
  if (!c.ok) {
    EXPECT_TRUE(BeaconLogged("Exception when parse NearProtocolV1 json:"));
    return;
  }
  EXPECT_EQ(info.dev_type, c.dev_type);
  EXPECT_EQ(info.port, c.port);
  EXPECT_EQ(info.ip, c.ip);
  EXPECT_EQ(info.passwd, "");
  EXPECT_EQ(info.ssid, "");
}

INSTANTIATE_TEST_SUITE_P(
    Documents, V1DeserializeTest,
    ::testing::Values(
        V1Case{"EmptyArray", "[]", true, 1, 0, ""}, V1Case{"NotAnObject", "42", true, 1, 0, ""},
        V1Case{"NoDevType", "{\"port\":80,\"ip\":\"1.2.3.4\"}", true, 1, 80, "1.2.3.4"},
        V1Case{"DevTypeCut", "{\"dev_type\":300}", true, 44, 0, ""},
        V1Case{"NegativeDevType", "{\"dev_type\":-1}", true, 255, 0, ""},
        V1Case{"PortTrue", "{\"port\":true}", true, 1, 1, ""}, V1Case{"PortCut", "{\"port\":70000}", true, 1, 4464, ""},
        V1Case{"PortFloat", "{\"port\":80.9}", true, 1, 80, ""},
        V1Case{"PortHugeFloat", "{\"port\":1e300,\"dev_type\":-2.5}", true, 254, 0, ""},
        V1Case{"NullMembers", "{\"passwd\":null,\"ip\":null,\"dev_type\":null,\"port\":null}", true, 1, 0, ""},
        V1Case{"NulEndsText", std::string("{\"port\":9}\0{garbage", 19), true, 1, 9, ""},
        V1Case{"ZeroPadding", std::string("{\"port\":9}\0\0\0\0\0\0", 16), true, 1, 9, ""},
        V1Case{"PortAsText", "{\"port\":\"80\"}", false, 0, 0, ""}, V1Case{"IpAsNumber", "{\"ip\":5}", false, 0, 0, ""},
        V1Case{"PortAsObject", "{\"port\":{}}", false, 0, 0, ""}, V1Case{"NotJson", "{port:1}", false, 0, 0, ""},
        V1Case{"TrailingText", "{} x", false, 0, 0, ""}, V1Case{"OnlyNul", std::string("\0\0", 2), false, 0, 0, ""}),
    [](const ::testing::TestParamInfo<V1Case>& info) { return std::string(info.param.name); });

TEST(NearProtocolV1Test, ErrorLineCarriesTheLengthNotThePassPhrase) {
  beacon::NearProtocolV1 v1;
  NearInfo info;
  const std::string type_error = "{\"passwd\":\"TypeErrSecret42\",\"port\":\"x\"}";
  EXPECT_FALSE(v1.Deserialize(Text(type_error), info));
  EXPECT_TRUE(BeaconLogged("Exception when parse NearProtocolV1 json:" + std::to_string(type_error.size()) + ", error:"));
  const std::string parse_error = "{\"passwd\":\"ParseErrSecret42";
  EXPECT_FALSE(v1.Deserialize(Text(parse_error), info));
  EXPECT_TRUE(BeaconLogged("Exception when parse NearProtocolV1 json:" + std::to_string(parse_error.size()) + ", error:"));
  EXPECT_FALSE(BeaconLogged("TypeErrSecret42"));
  EXPECT_FALSE(BeaconLogged("ParseErrSecret42"));
}

// ---- V2 ----

// Decrypts and reads a panel's payload with the client's V2.
bool ReadV2(const bytes& payload, NearInfo& info) {
  beacon::NearProtocolV2 v2(1);
  return v2.Deserialize(v2.Decrypt(payload), info);
}

bytes V2Stream(const std::vector<Tlv>& items) {
  TlvBox box;
  for (const auto& t : items) box.Put(t);
  return box.Serialize();
}

TEST(NearProtocolV2Test, FullRecordRoundTripsWithItemsInAscendingOrder) {
  const NearInfo in = FullInfo();
  const bytes plain = beacon_peer::V2Plaintext(in);
  // Walk the stream: ascending types, kSsid present, the values as written.
  std::vector<int> types;
  for (size_t off = 0; off + 2 <= plain.size(); off += 2 + plain[off + 1]) types.push_back(plain[off]);
  EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(bytes(plain.begin(), plain.begin() + 6), (bytes{1, 4, 192, 168, 43, 1}));

  NearInfo out;
  ASSERT_TRUE(ReadV2(beacon_peer::V2Payload(in), out));
  EXPECT_EQ(out.ssid, in.ssid);
  EXPECT_EQ(out.bssid, "A4:5E:60:01:02:0C");
  EXPECT_EQ(out.passwd, in.passwd);
  EXPECT_EQ(out.dev_name, in.dev_name);
  EXPECT_EQ(out.ip, in.ip);
  EXPECT_EQ(out.ip_local, in.ip_local);
  EXPECT_EQ(out.pin_code, in.pin_code);
  EXPECT_EQ(out.port, in.port);
  EXPECT_EQ(out.dev_type, 1);  // not carried
  EXPECT_EQ(out.brand_type, 5);
  EXPECT_EQ(out.support_p2p, 1);
}

struct V2Case {
  const char* name;
  std::vector<Tlv> items;
  std::string ip, bssid, ssid;
  uint16_t port;
  const char* log;  // a line that must be logged, or null
};

// The case's name in GoogleTest's listing.

void PrintTo(const V2Case& c, std::ostream* os) { *os << c.name; }

class V2DeserializeTest : public ::testing::TestWithParam<V2Case> {};

TEST_P(V2DeserializeTest, ShortItemsLeaveTheirFieldsEmpty) {
  const V2Case& c = GetParam();
  NearInfo out;
  ASSERT_TRUE(ReadV2(beacon_peer::EncryptV2(V2Stream(c.items)), out));
  EXPECT_EQ(out.ip, c.ip);
  EXPECT_EQ(out.bssid, c.bssid);
  EXPECT_EQ(out.ssid, c.ssid);
  EXPECT_EQ(out.port, c.port);
  EXPECT_EQ(out.dev_type, 1);
  if (c.log) { EXPECT_TRUE(BeaconLogged(c.log)) << c.log; }
}

INSTANTIATE_TEST_SUITE_P(
    Items, V2DeserializeTest,
    ::testing::Values(
        V2Case{"FiveByteIp", {Tlv(1, bytes{10, 0, 0, 7, 99})}, "10.0.0.7", "", "", 0, nullptr},
        V2Case{"ThreeByteIp",
               {Tlv(1, bytes{10, 0, 0}), Tlv(5, std::string("still-good"))},
               "",
               "",
               "still-good",
               0,
               "GetIP: TLV type 1 data size 3 is less than required 4"},
        V2Case{"Bssid", {Tlv(4, bytes{0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F})}, "", "0A:1B:2C:3D:4E:5F", "", 0, nullptr},
        V2Case{"FiveByteBssid",
               {Tlv(4, bytes{1, 2, 3, 4, 5})},
               "",
               "",
               "",
               0,
               "GetBssid: TLV type 4 data size 5 is not 6 bytes"},
        V2Case{"TwoSsids", {Tlv(5, std::string("first")), Tlv(5, std::string("second"))}, "", "", "first", 0, nullptr},
        V2Case{"OneBytePort",
               {Tlv(3, static_cast<unsigned char>(9))},
               "",
               "",
               "",
               0,
               "Deserialize: kVexaPort data size 1 is less than required 2"},
        V2Case{"UnknownTypes",
               {Tlv(0, bytes{1}), Tlv(3, bytes{0x1C, 0xD6, 0xFF}), Tlv(11, bytes{1, 2}), Tlv(200, std::string("x"))},
               "",
               "",
               "",
               7382,
               nullptr}),
    [](const ::testing::TestParamInfo<V2Case>& info) { return std::string(info.param.name); });

TEST(NearProtocolV2Test, SerializeLeavesOutInvalidAddressesAndBssids) {
  beacon::NearProtocolV2 v2(1);
  for (const char* ip : {"::1", "1.2.3", "host.local", "256.1.1.1"}) {
    NearInfo info;
    info.ip = ip;
    info.ip_local = ip;
    info.bssid = "a4:5e:60:01:02:c";  // 16 characters
    bytes plain;
    ASSERT_TRUE(v2.Serialize(info, plain));
    const TlvBox box = TlvBox::Parse(plain);
    EXPECT_FALSE(box.Contains(1)) << ip;
    EXPECT_FALSE(box.Contains(2)) << ip;
    EXPECT_FALSE(box.Contains(4));
    EXPECT_TRUE(box.Contains(3));
    EXPECT_FALSE(box.Contains(5));  // empty texts are left out
  }
  NearInfo bad_hex;
  bad_hex.bssid = "zz:5e:60:01:02:0c";
  bytes plain;
  ASSERT_TRUE(v2.Serialize(bad_hex, plain));
  EXPECT_FALSE(TlvBox::Parse(plain).Contains(4));
  NearInfo too_long;
  too_long.dev_name = std::string(300, 'n');
  EXPECT_FALSE(v2.Serialize(too_long, plain));
  EXPECT_EQ(v2.Name(), "V2");
  EXPECT_EQ(beacon::NearProtocolV2(2).OUIType(), 2);
  NearInfo info;
  EXPECT_FALSE(v2.Deserialize({}, info));
}

// ---- Director ----

beacon::IEVentorItem Item(const beacon::Oui& oui, unsigned char type, bytes data) {
  beacon::IEVentorItem item;
  item.oui = oui;
  item.oui_type = type;
  item.data = std::move(data);
  return item;
}

NearInfo Named(const std::string& name) {
  NearInfo info = FullInfo();
  info.dev_name = name;
  return info;
}

NearInfo Dirty() {
  NearInfo info = FullInfo();
  info.dev_name = "left over";
  return info;
}

class ProtocolDirectorTest : public ::testing::Test {
 protected:
  beacon::ProtocolDirector director_{{beacon::ProtocolDirector::kV2, beacon::ProtocolDirector::kV1}};
  NearInfo info_ = Dirty();
};

TEST_F(ProtocolDirectorTest, V2IsPreferredOverV1) {
  const std::vector<beacon::IEVentorItem> items = {
      Item(beacon::kOuiV1, 0x02, beacon_peer::V1Payload(Named("from-v1"))),
      Item(beacon::kOuiV2, 0x01, beacon_peer::V2Payload(Named("from-v2")))};
  EXPECT_EQ(director_.ExtractFromVendorIE(items, info_), beacon::kExecSuccess);
  EXPECT_EQ(info_.dev_name, "from-v2");
}

TEST_F(ProtocolDirectorTest, EmptyV2PayloadFallsBackToV1) {
  const std::vector<beacon::IEVentorItem> items = {Item(beacon::kOuiV2, 0x01, {}),
                                                   Item(beacon::kOuiV1, 0x02, beacon_peer::V1Payload(Named("v1")))};
  EXPECT_EQ(director_.ExtractFromVendorIE(items, info_), beacon::kExecSuccess);
  EXPECT_EQ(info_.dev_name, "v1");
  EXPECT_EQ(info_.bssid, "");  // reset before decoding
}

TEST_F(ProtocolDirectorTest, FailuresResetTheRecord) {
  struct {
    const char* name;
    std::vector<beacon::IEVentorItem> items;
    beacon::ErrorCode code;
  } cases[] = {
      {"no item", {}, beacon::kUnknownError},
      {"V2 OUI with type 2", {Item(beacon::kOuiV2, 0x02, beacon_peer::V2Payload(Named("x")))}, beacon::kUnknownError},
      {"V1 OUI with type 1", {Item(beacon::kOuiV1, 0x01, beacon_peer::V1Payload(Named("x")))}, beacon::kUnknownError},
      {"empty payload", {Item(beacon::kOuiV2, 0x01, {})}, beacon::kDecryptResultEmpty},
      {"V1 under another key",
       {Item(beacon::kOuiV1, 0x02, beacon_peer::V1Payload(Named("x"), "another-key!"))},
       beacon::kBeaconDataParseError},
      // Only the first matching item per protocol is tried.
      {"second V1 item not tried",
       {Item(beacon::kOuiV1, 0x02, beacon_peer::V1Payload(Named("x"), "another-key!")),
        Item(beacon::kOuiV1, 0x02, beacon_peer::V1Payload(Named("good")))},
       beacon::kBeaconDataParseError},
      {"second V2 item not tried",
       {Item(beacon::kOuiV2, 0x01, {}), Item(beacon::kOuiV2, 0x01, beacon_peer::V2Payload(Named("good")))},
       beacon::kDecryptResultEmpty},
  };
  for (auto& c : cases) {
    info_ = Dirty();
    EXPECT_EQ(director_.ExtractFromVendorIE(c.items, info_), c.code) << c.name;
    ExpectDefaults(info_);
  }
}

TEST(ProtocolDirectorVersionsTest, VersionThreeReadsTypeTwoAndUnknownVersionsAreSkipped) {
  beacon::ProtocolDirector director(
      {static_cast<beacon::ProtocolDirector::Version>(7), beacon::ProtocolDirector::kV2Type2});
  NearInfo info;
  bytes plain = beacon_peer::V2Plaintext(Named("type-2"));
  const std::vector<beacon::IEVentorItem> items = {Item(beacon::kOuiV2, 0x01, beacon_peer::V2Payload(Named("type-1"))),
                                                   Item(beacon::kOuiV2, 0x02, beacon_peer::EncryptV2(plain))};
  EXPECT_EQ(director.ExtractFromVendorIE(items, info), beacon::kExecSuccess);
  EXPECT_EQ(info.dev_name, "type-2");
}

// ---- Settings ----

class KeySettingsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    beacon::Config::SetV1Key(beacon::kDefaultV1Key);
    beacon::Config::SetV2Password(beacon::kDefaultV2Password);
  }
};

TEST_F(KeySettingsTest, DefaultsAreThePanelsAndAreNeverLogged) {
  EXPECT_EQ(beacon::Config::GetV1Key(), beacon::kDefaultV1Key);
  EXPECT_EQ(beacon::Config::GetV2Password(), beacon::kDefaultV2Password);
  EXPECT_EQ(std::string(beacon::kDefaultV1Key).size(), 12u);
  EXPECT_EQ(std::string(beacon::kDefaultV2Password).size(), 12u);
  beacon::ProtocolDirector director({beacon::ProtocolDirector::kV2, beacon::ProtocolDirector::kV1});
  NearInfo info;
  director.ExtractFromVendorIE({Item(beacon::kOuiV1, 0x02, beacon_peer::V1Payload(Named("x")))}, info);
  EXPECT_FALSE(BeaconLogged(beacon::kDefaultV1Key));
  EXPECT_FALSE(BeaconLogged(beacon::kDefaultV2Password));
}

TEST_F(KeySettingsTest, ProtocolsReadTheSettingWhenMade) {
  beacon::Config::SetV1Key("site-v1-key!");
  beacon::Config::SetV2Password("site-v2-pass");
  beacon::ProtocolDirector director({beacon::ProtocolDirector::kV2, beacon::ProtocolDirector::kV1});
  // Restoring the defaults now does not change the protocols made above.
  beacon::Config::SetV1Key(beacon::kDefaultV1Key);
  beacon::Config::SetV2Password(beacon::kDefaultV2Password);
  NearInfo info;
  EXPECT_EQ(director.ExtractFromVendorIE({Item(beacon::kOuiV1, 0x02, beacon_peer::V1Payload(Named("x")))}, info),
            beacon::kBeaconDataParseError);
  EXPECT_EQ(director.ExtractFromVendorIE(
                {Item(beacon::kOuiV1, 0x02, beacon_peer::V1Payload(Named("site-v1"), "site-v1-key!"))}, info),
            beacon::kExecSuccess);
  EXPECT_EQ(info.dev_name, "site-v1");
  EXPECT_EQ(director.ExtractFromVendorIE(
                {Item(beacon::kOuiV2, 0x01, beacon_peer::V2Payload(Named("site-v2"), "site-v2-pass"))}, info),
            beacon::kExecSuccess);
  EXPECT_EQ(info.dev_name, "site-v2");
  // A panel on the default password reads as noise under another one.
  EXPECT_EQ(director.ExtractFromVendorIE({Item(beacon::kOuiV2, 0x01, beacon_peer::V2Payload(Named("default")))}, info),
            beacon::kExecSuccess);
  EXPECT_NE(info.dev_name, "default");
}

}  // namespace
