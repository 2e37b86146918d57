#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ble_sdk/protocol/base_converter.h"
#include "ble_sdk/protocol/error_code.h"
#include "ble_sdk/protocol/kv_discovery_packet.h"
#include "ble_sdk/protocol/notify_packet.h"
#include "ble_sdk/protocol/protocol_header.h"
#include "ble_test_support.h"
#include "testsupport/log_file.h"
#include "wispcode/code_constants.h"

namespace {

using ble::KvDiscoveryInfo;
using ble::KvDiscoveryPacket;
using Bytes = std::vector<uint8_t>;

unsigned long long CodeValue(const Bytes& payload) {
  unsigned long long value = static_cast<unsigned long long>(payload[0] & 3) << 40;
  for (int i = 0; i < 5; ++i) value |= static_cast<unsigned long long>(payload[1 + i]) << (8 * (4 - i));
  return value;
}

TEST(BlePacketTest, SerializesTheReferenceRecord) {
  const KvDiscoveryInfo info = ble_test::SampleInfo();
  const Bytes payload = KvDiscoveryPacket(info).Serialize();
  const Bytes expected{0x04, 0x00, 0x00, 0x00, 0x00, 0x02, 0x0A, 0x1B, 0x2C, 0xC0, 0xA8, 0x01, 0x05,
                       0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(payload, expected);

  KvDiscoveryInfo back = KvDiscoveryPacket::Deserialize(payload).GetInfo();
  EXPECT_EQ(back.ap_channel, 255);
  EXPECT_FALSE(back.ap_enable);
  back.ap_channel = info.ap_channel;
  EXPECT_EQ(back, info) << back.Dump();
  EXPECT_EQ(KvDiscoveryPacket().PacketId(), 3);
}

struct CodeCase {
  const char* name;
  std::string code;
  unsigned long long value;
  std::string read_back;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class BleCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(BleCodeTest, SendsValueAndReadsBack) {
  KvDiscoveryInfo info = ble_test::SampleInfo();
  info.code = GetParam().code;
  const Bytes payload = KvDiscoveryPacket(info).Serialize();
  ASSERT_EQ(payload.size(), 26u);
  EXPECT_EQ(CodeValue(payload), GetParam().value);
  EXPECT_EQ(KvDiscoveryPacket::Deserialize(payload).GetInfo().code, GetParam().read_back);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, BleCodeTest,
    ::testing::Values(CodeCase{"Largest", "ZZZZZZZZ", 4230284242860ull, "ZZZZZZZZ"}, CodeCase{"One", "1", 2, "1"},
                      CodeCase{"Mixed", "A0Z9", 11ull * 38 * 38 * 38 + 1 * 38 * 38 + 36 * 38 + 10, "A0Z9"},
                      CodeCase{"NineCharacters", "123456789", 0, ""}, CodeCase{"Underscore", "12_4", 0, ""},
                      CodeCase{"Equals", "AB=", 0, ""}, CodeCase{"LowerCase", "abc", 0, ""},
                      CodeCase{"Empty", "", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlePacketTest, LargestCodeBytes) {
  KvDiscoveryInfo info = ble_test::SampleInfo();
  info.code = "ZZZZZZZZ";
  const Bytes payload = KvDiscoveryPacket(info).Serialize();
  EXPECT_EQ(payload[0] & 3, 3);
  EXPECT_EQ(Bytes(payload.begin() + 1, payload.begin() + 6), (Bytes{0xD8, 0xF0, 0x96, 0xEF, 0xAC}));
}

TEST(BlePacketTest, ReceivedValueOfNineDigitsGivesNoCode) {
  Bytes payload = KvDiscoveryPacket(ble_test::SampleInfo()).Serialize();
  const unsigned long long value = 4347792138496ull;  // 38^8
  payload[0] = static_cast<uint8_t>((payload[0] & ~3) | ((value >> 40) & 3));
  for (int i = 0; i < 5; ++i) payload[1 + i] = static_cast<uint8_t>(value >> (8 * (4 - i)));
  EXPECT_EQ(KvDiscoveryPacket::Deserialize(payload).GetInfo().code, "");
  // One less is the largest eight-digit value: all "=".
  const unsigned long long below = value - 1;
  for (int i = 0; i < 5; ++i) payload[1 + i] = static_cast<uint8_t>(below >> (8 * (4 - i)));
  payload[0] = static_cast<uint8_t>((payload[0] & ~3) | ((below >> 40) & 3));
  EXPECT_EQ(KvDiscoveryPacket::Deserialize(payload).GetInfo().code, "");  // "=" is not a code digit
}

TEST(BlePacketTest, ParsesPayloadsOfEveryLength) {
  for (size_t size : {0, 1, 25, 27, 300}) {
    EXPECT_EQ(KvDiscoveryPacket::Deserialize(Bytes(size, 0x5A)).GetInfo(), KvDiscoveryInfo()) << size;
  }
  const KvDiscoveryInfo zero = KvDiscoveryPacket::Deserialize(Bytes(26, 0)).GetInfo();
  EXPECT_EQ(ble::Bssd3ToString(zero.bssid), "00:00:00");
  EXPECT_EQ(zero.connect_ip, "0.0.0.0");
  EXPECT_EQ(zero.vexa_port, 7382);
  EXPECT_TRUE(zero.ap_enable);
  EXPECT_EQ(zero.ap_channel, 0);
  EXPECT_EQ(zero.code, "");
  EXPECT_EQ(zero.password, "");
}

struct FieldCase {
  const char* name;
  void (*change)(KvDiscoveryInfo&);
  void (*check)(const Bytes& payload, const KvDiscoveryInfo& back);
  const char* log;  // expected error line, or empty
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class BleFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(BleFieldTest, RoundTrip) {
  KvDiscoveryInfo info = ble_test::SampleInfo();
  GetParam().change(info);
  const Bytes payload = KvDiscoveryPacket(info).Serialize();
  ASSERT_EQ(payload.size(), 26u);
  GetParam().check(payload, KvDiscoveryPacket::Deserialize(payload).GetInfo());
  if (*GetParam().log != '\0') {
    EXPECT_TRUE(ble_test::LogHas(GetParam().log));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BleFieldTest,
    ::testing::Values(
        FieldCase{"ChannelUnknownSentAs254",
                  [](KvDiscoveryInfo& i) {
                    i.ap_enable = true;
                    i.ap_channel = 255;
                  },
                  [](const Bytes& p, const KvDiscoveryInfo& b) {
                    EXPECT_EQ(p[13], 254);
                    EXPECT_TRUE(b.ap_enable);
                    EXPECT_EQ(b.ap_channel, 254);
                  },
                  ""},
        FieldCase{"Channel149",
                  [](KvDiscoveryInfo& i) {
                    i.ap_enable = true;
                    i.ap_channel = 149;
                  },
                  [](const Bytes& p, const KvDiscoveryInfo& b) {
                    EXPECT_EQ(p[13], 149);
                    EXPECT_EQ(b.ap_channel, 149);
                  },
                  ""},
        FieldCase{"PasswordOfTenBytes", [](KvDiscoveryInfo& i) { i.password = "0123456789"; },
                  [](const Bytes& p, const KvDiscoveryInfo& b) {
                    EXPECT_EQ(p[25], '9');
                    EXPECT_EQ(b.password, "0123456789");
                  },
                  ""},
        FieldCase{"PasswordCutAtZero", [](KvDiscoveryInfo& i) { i.password = std::string("abc\0def", 7); },
                  [](const Bytes&, const KvDiscoveryInfo& b) { EXPECT_EQ(b.password, "abc"); }, ""},
        FieldCase{"PasswordOfElevenBytesDropped", [](KvDiscoveryInfo& i) { i.password = "0123456789A"; },
                  [](const Bytes& p, const KvDiscoveryInfo& b) {
                    EXPECT_EQ(Bytes(p.begin() + 16, p.end()), Bytes(10, 0));
                    EXPECT_EQ(b.password, "");
                    EXPECT_EQ(b.connect_ip, "192.168.1.5");
                  },
                  "password over size[0, 10]!"},
        FieldCase{"PortOutOfRange", [](KvDiscoveryInfo& i) { i.vexa_port = 7390; },
                  [](const Bytes& p, const KvDiscoveryInfo& b) {
                    EXPECT_EQ((p[0] >> 2) & 3, 0);
                    EXPECT_EQ(b.vexa_port, 7382);
                  },
                  "vexa port [7390] over range:[7382,7385]"},
        FieldCase{"HighestPort", [](KvDiscoveryInfo& i) { i.vexa_port = 7385; },
                  [](const Bytes&, const KvDiscoveryInfo& b) { EXPECT_EQ(b.vexa_port, 7385); }, ""},
        FieldCase{"InvalidAddress", [](KvDiscoveryInfo& i) { i.connect_ip = "192.168.1"; },
                  [](const Bytes&, const KvDiscoveryInfo& b) { EXPECT_EQ(b.connect_ip, "0.0.0.0"); }, ""},
        FieldCase{"HotspotOtherBrandNoP2p",
                  [](KvDiscoveryInfo& i) {
                    i.ip_net_type = ble::kHotspot;
                    i.brand_type = ble::kOther;
                    i.support_p2p = ble::kNotSupport;
                  },
                  [](const Bytes& p, const KvDiscoveryInfo& b) {
                    EXPECT_EQ(p[0] & 0x30, 0x30);
                    EXPECT_EQ(p[14], 2);
                    EXPECT_EQ(b.ip_net_type, ble::kHotspot);
                    EXPECT_EQ(b.brand_type, ble::kOther);
                    EXPECT_EQ(b.support_p2p, ble::kNotSupport);
                  },
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlePacketTest, RecordWithoutBssidIsNotSent) {
  KvDiscoveryInfo info = ble_test::SampleInfo();
  info.bssid = {0, 0, 0};
  info.password = "hotspotpw";
  info.code = "ABCD1234";
  EXPECT_TRUE(KvDiscoveryPacket(info).Serialize().empty());
  const auto lines = testsupport::GrepOwnLog("info is invalid! info:");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("bssid:00:00:00, code:***, password:***"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find("hotspotpw"), std::string::npos);
  EXPECT_EQ(lines[0].find("ABCD1234"), std::string::npos);
}

TEST(BleInfoTest, DumpMasksSecrets) {
  KvDiscoveryInfo info = ble_test::SampleInfo();
  info.password = "secret";
  EXPECT_EQ(info.Dump(),
            "bssid:0A:1B:2C, code:***, password:***, connect_ip:192.168.1.5, ip_net_type:Intranet, vexa_port:7383, "
            "ap_enable:false, ap_channel:254, brand_type:ZENTOR, support_p2p:Support");
  info.password.clear();
  info.code.clear();
  info.ap_enable = true;
  EXPECT_EQ(info.Dump(),
            "bssid:0A:1B:2C, code:, password:, connect_ip:192.168.1.5, ip_net_type:Intranet, vexa_port:7383, "
            "ap_enable:true, ap_channel:254, brand_type:ZENTOR, support_p2p:Support");
}

TEST(BleInfoTest, TextForms) {
  EXPECT_EQ(ble::Bssd3ToString({0x0A, 0x1B, 0xFF}), "0A:1B:FF");
  EXPECT_EQ(ble::IpNetTypeToString(ble::kIntranet), "Intranet");
  EXPECT_EQ(ble::IpNetTypeToString(ble::kHotspot), "Hotspot");
  EXPECT_EQ(ble::IpNetTypeToString(static_cast<ble::IpNetType>(2)), "");
  EXPECT_EQ(ble::BrandTypeToString(ble::kZentor), "ZENTOR");
  EXPECT_EQ(ble::BrandTypeToString(ble::kOther), "Other");
  EXPECT_EQ(ble::BrandTypeToString(static_cast<ble::BrandType>(-1)), "");
  EXPECT_EQ(ble::SupportFlagToString(ble::kUnknown), "Unknown");
  EXPECT_EQ(ble::SupportFlagToString(ble::kSupport), "Support");
  EXPECT_EQ(ble::SupportFlagToString(ble::kNotSupport), "NotSupport");
  EXPECT_EQ(ble::SupportFlagToString(static_cast<ble::SupportFlag>(3)), "");
  const std::vector<std::pair<int, std::string>> errors{{0, "Ok"},          {1, "NoBluetoothAdapter"},
                                                        {2, "PoweredOff"},  {3, "MissingPermissions"},
                                                        {4, "NoSupported"}, {255, "Unknow"},
                                                        {5, "Undefined"},   {-1, "Undefined"}};
  for (const auto& e : errors) {
    EXPECT_EQ(ble::ErrorCodeToString(static_cast<ble::ErrorCode>(e.first)), e.second) << e.first;
  }
}

TEST(BleHeaderTest, ReadsOnlyTheMagic) {
  EXPECT_EQ(ble::ProtocolHeader(3).Serialize(), (Bytes{0x82, 0x73, 0x03}));
  const auto header = ble::ProtocolHeader::Deserialize({0x82, 0x73, 0x02, 0xAA});
  ASSERT_TRUE(header);
  EXPECT_EQ(header->id(), 2);
  EXPECT_EQ(header->magic(), 0x8273);
  for (const Bytes& bad : {Bytes{}, Bytes{0x82, 0x73}, Bytes{0x73, 0x82, 0x03}, Bytes{0x82, 0x74, 0x03}}) {
    EXPECT_FALSE(ble::ProtocolHeader::Deserialize(bad));
  }
  EXPECT_EQ(ble::NotifyPacket(1).Serialize(), Bytes{1});
  EXPECT_EQ(ble::NotifyPacket(1).PacketId(), 2);
}

TEST(BleBaseConverterTest, ConvertsBothWays) {
  const BaseConverter converter(wispcode::kBase38Alphabet);
  unsigned long long value = 99;
  EXPECT_TRUE(converter.BaseToDec("", value));
  EXPECT_EQ(value, 0u);
  EXPECT_FALSE(converter.BaseToDec("1a", value));
  EXPECT_EQ(value, 0u);
  std::string text;
  EXPECT_TRUE(converter.DecToBase(0, text));
  EXPECT_EQ(text, "_");
  EXPECT_TRUE(converter.DecToBase(38, text));
  EXPECT_EQ(text, "0_");
  for (unsigned long long v : {1ull, 37ull, 1444ull, 4230284242860ull}) {
    ASSERT_TRUE(converter.DecToBase(v, text));
    ASSERT_TRUE(converter.BaseToDec(text, value));
    EXPECT_EQ(value, v) << text;
  }
  const BaseConverter binary("01");
  EXPECT_TRUE(binary.DecToBase(6, text));
  EXPECT_EQ(text, "110");
}

}  // namespace
