// The element walk and the result-code texts.
#include "beacon/beacon_ie_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "beacon/error_code.h"
#include "testsupport/log_file.h"

namespace {

using beacon::bytes;

bool IeLogged(const std::string& text) { return !testsupport::GrepOwnLog(text).empty(); }

TEST(BeaconIEParserTest, TooSmallDataGivesAnEmptyResult) {
  for (const bytes& data : {bytes{}, bytes{0}}) {
    const beacon::IEInfo info = beacon::BeaconIEParser().Parse(data);
    EXPECT_TRUE(info.ssid.empty());
    EXPECT_TRUE(info.vendor_items.empty());
    EXPECT_TRUE(
        IeLogged("BeaconIEParser::Parse: ie_data too small (size=" + std::to_string(data.size()) + "), skipping"));
  }
}

TEST(BeaconIEParserTest, EmptySsidAndShortAndMinimalVendorElements) {
  const bytes data = {0, 0, 221, 3, 0x11, 0x22, 0x33, 221, 4, 0xDE, 0xBD, 0x7A, 0x01};
  const beacon::IEInfo info = beacon::BeaconIEParser().Parse(data);
  EXPECT_TRUE(info.ssid.empty());
  EXPECT_TRUE(IeLogged("BeaconIEParser::Parse: SSID found: ''"));
  EXPECT_TRUE(IeLogged("BeaconIEParser::Parse: vendor IE[0] size 3 is less than minimum required 4, skipping"));
  ASSERT_EQ(info.vendor_items.size(), 1u);
  EXPECT_EQ(info.vendor_items[0].oui, (std::array<unsigned char, 3>{0xDE, 0xBD, 0x7A}));
  EXPECT_EQ(info.vendor_items[0].oui_type, 0x01);
  EXPECT_TRUE(info.vendor_items[0].data.empty());
  EXPECT_TRUE(IeLogged("BeaconIEParser::Parse: vendor IE[1] OUI=DE:BD:7A, OUI_TYPE=01"));
  EXPECT_TRUE(IeLogged("BeaconIEParser::Parse: ie_data first 13 bytes: 00 00 DD 03 11 22 33 DD 04 DE BD 7A 01 "));
}

TEST(BeaconIEParserTest, FirstSsidCountsAndVendorItemsKeepFrameOrder) {
  const bytes data = {0, 3, 'a', 'b', 'c', 221, 5, 1, 2, 3, 4, 0xEE, 0, 2, 'x', 'y', 221, 6, 9, 8, 7, 6, 5, 4};
  const beacon::IEInfo info = beacon::BeaconIEParser().Parse(data);
  EXPECT_EQ(info.ssid, "abc");
  ASSERT_EQ(info.vendor_items.size(), 2u);
  EXPECT_EQ(info.vendor_items[0].oui_type, 4);
  EXPECT_EQ(info.vendor_items[0].data, (bytes{0xEE}));
  EXPECT_EQ(info.vendor_items[1].oui, (std::array<unsigned char, 3>{9, 8, 7}));
  EXPECT_EQ(info.vendor_items[1].data, (bytes{5, 4}));
}

TEST(BeaconIEParserTest, ACutVendorElementIsDroppedWithEverythingAfterIt) {
  // The vendor element claims 10 bytes but 5 remain: it and the bytes after
  // it (which would read as an SSID element) are dropped.
  const bytes data = {221, 5, 1, 2, 3, 4, 0xAA, 221, 10, 1, 2, 3, 0, 1};
  const beacon::IEInfo info = beacon::BeaconIEParser().Parse(data);
  EXPECT_TRUE(info.ssid.empty());
  EXPECT_TRUE(IeLogged("BeaconIEParser::Parse: No SSID found"));
  ASSERT_EQ(info.vendor_items.size(), 1u);
  EXPECT_EQ(info.vendor_items[0].data, (bytes{0xAA}));
}

TEST(BeaconIEParserTest, NoVendorElements) {
  const beacon::IEInfo info = beacon::BeaconIEParser().Parse({0, 2, 'h', 'i', 48, 1, 0});
  EXPECT_EQ(info.ssid, "hi");
  EXPECT_TRUE(info.vendor_items.empty());
  EXPECT_TRUE(IeLogged("BeaconIEParser::Parse: No vendor IEs found"));
}

TEST(ErrorCodeTest, EveryCodeHasItsTextAndOthersTheDefault) {
  const std::pair<uint16_t, const char*> table[] = {
      {0x4000, "Exec Success"},
      {0x3FFF, "UnKnow Error"},
      {0x3FFE, "Data Is Over Flow"},
      {0x3FFD, "Cur Operation Is No Support"},
      {0x3FE0, "Src Crypto Data Is Empty"},
      {0x3FDF, "Crypto Key Is Empty"},
      {0x3FDE, "Set Decrypt Key Error"},
      {0x3FDD, "Set Eecrypt Key Error"},
      {0x3FC0, "Capture Interface Is Opened"},
      {0x3FBF, "Capture Name Is Null"},
      {0x3FBE, "Open Capture Error"},
      {0x3FBD, "Capture Interface Is Close"},
      {0x3FBC, "Close Capture Interface Error"},
      {0x3FBA, "Can Not Set Capture Interface Mode"},
      {0x3FB9, "Set Capture Mode Error"},
      {0x3FB8, "Active Interface Error"},
      {0x3FB7, "Start Capture Error"},
      {0x3F9F, "Error Protocol Type"},
      {0x3F9E, "Can Not Get Protocol Type"},
      {0x3F9D, "Protocol Parse Error"},
      {0x3F80, "Get Wifi List Is Empty"},
      {0x3F7F, "Get Avaliable Wifi List Empty"},
      {0x3F7D, "Wait For Beacon Src Timeout"},
      {0x3F7C, "Beacon Is Occupy"},
      {0x3F70, "Beacon Data Parse Error"},
  };
  EXPECT_EQ(beacon::kErrCode2Msg.size(), 25u);
  for (const auto& entry : table) {
    EXPECT_EQ(beacon::ToString(static_cast<beacon::ErrorCode>(entry.first)), entry.second) << std::hex << entry.first;
  }
  for (uint16_t other : {0x3F60, 0x0000, 0x3FBB, 0xFFFF}) {
    EXPECT_EQ(beacon::ToString(static_cast<beacon::ErrorCode>(other)), "Not Define ErrCode Msg");
  }
}

}  // namespace
