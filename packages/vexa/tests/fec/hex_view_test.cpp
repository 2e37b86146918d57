#include "vexa/base/hex_view.h"

#include <gtest/gtest.h>

namespace {

TEST(HexViewTest, FormsAndFormat) {
  const uint8_t one = 0x0A;
  EXPECT_EQ(vexa::GetHexView(one), "0A");
  EXPECT_EQ(vexa::GetHexView(std::string("AB")), "41 42");
  EXPECT_EQ(vexa::GetHexView(std::vector<uint8_t>{}), "");
  EXPECT_EQ(vexa::GetHexView(std::vector<uint8_t>{0x00, 0x7F, 0xA0}), "00 7F A0");
  const uint8_t bytes[] = {0x4D, 0x49, 0xFF};
  EXPECT_EQ(vexa::GetHexView(bytes, 2), "4D 49");
  EXPECT_EQ(vexa::GetHexView(static_cast<const uint8_t*>(nullptr), 5), "");
  // Negative chars are shown as their unsigned byte.
  EXPECT_EQ(vexa::GetHexView(std::string("\xFE\x01", 2)), "FE 01");
}

TEST(HexViewTest, ConvertToHexRestoresFlags) {
  std::ostringstream os;
  os << std::hex << std::uppercase;
  vexa::ConvertToHex<uint8_t, uint8_t>(0x05, os);
  os << 255;
  EXPECT_EQ(os.str(), "05 FF");
}

}  // namespace
