#include "platform/json_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using nlohmann::json;

// One field text read as each target type: the strict reader, and the
// library-style conversion (nullopt: it refuses the value).
struct Case {
  const char* text;
  std::optional<std::int64_t> as_int32;
  std::optional<std::uint64_t> as_uint32;
  std::optional<std::uint64_t> as_uint8;
  std::optional<std::uint64_t> as_uint64;
  std::optional<std::int64_t> convert_int32;
  std::optional<std::uint64_t> convert_uint32;
};

const Case kCases[] = {
    {"0", 0, 0u, 0u, 0u, 0, 0u},
    {"255", 255, 255u, 255u, 255u, 255, 255u},
    {"256", 256, 256u, std::nullopt, 256u, 256, 256u},
    {"-1", -1, std::nullopt, std::nullopt, std::nullopt, -1, 0xFFFFFFFFu},
    {"2147483647", 2147483647, 2147483647u, std::nullopt, 2147483647u, 2147483647, 2147483647u},
    {"2147483648", std::nullopt, 2147483648u, std::nullopt, 2147483648u, -2147483647 - 1, 2147483648u},
    {"-2147483648", -2147483647 - 1, std::nullopt, std::nullopt, std::nullopt, -2147483647 - 1, 2147483648u},
    {"4294967296", std::nullopt, std::nullopt, std::nullopt, 4294967296u, 0, 0u},
    {"18446744073709551615", std::nullopt, std::nullopt, std::nullopt, UINT64_MAX, -1, 0xFFFFFFFFu},
    // Floats: never an integer field; converted only when the truncation fits.
    {"1.0", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1, 1u},
    {"-0.5", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, 0u},
    {"4294967295.9", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0xFFFFFFFFu},
    {"4294967296.0", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"-8.4e11", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"3.955e11", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"1e300", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"-1e300", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    // Not numbers: the library takes a boolean as 0 or 1 for int32_t/uint32_t.
    {"true", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1, 1u},
    {"\"12\"", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"null", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"[1]", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    {"{}", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
};

template <typename T, typename Expected>
void ExpectStrict(const json& value, const Expected& expected, const char* type) {
  SCOPED_TRACE(type);
  const auto read = platform::JsonInteger<T>(value);
  if (!expected) {
    EXPECT_FALSE(read.has_value()) << +*read;
    EXPECT_THROW(platform::GetJsonInteger<T>(value), json::exception);
    return;
  }
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, static_cast<T>(*expected));
  EXPECT_EQ(platform::GetJsonInteger<T>(value), static_cast<T>(*expected));
}

template <typename T, typename Expected>
void ExpectConverted(const json& value, const Expected& expected, const char* type) {
  SCOPED_TRACE(type);
  // The non-throwing form takes numbers only.
  const auto number = platform::JsonNumber<T>(value);
  if (!expected) {
    EXPECT_THROW(platform::ConvertJsonNumber<T>(value), json::exception);
    EXPECT_FALSE(number.has_value()) << +*number;
    return;
  }
  EXPECT_EQ(platform::ConvertJsonNumber<T>(value), static_cast<T>(*expected));
  if (value.is_number()) {
    EXPECT_EQ(number, std::optional<T>(static_cast<T>(*expected)));
  } else {
    EXPECT_FALSE(number.has_value());
  }
}

TEST(JsonInteger, ReadsOnlyIntegersTheTypeHolds) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const json value = json::parse(c.text);
    ExpectStrict<std::int32_t>(value, c.as_int32, "int32_t");
    ExpectStrict<std::uint32_t>(value, c.as_uint32, "uint32_t");
    ExpectStrict<std::uint8_t>(value, c.as_uint8, "uint8_t");
    ExpectStrict<std::uint64_t>(value, c.as_uint64, "uint64_t");
    ExpectConverted<std::int32_t>(value, c.convert_int32, "int32_t");
    ExpectConverted<std::uint32_t>(value, c.convert_uint32, "uint32_t");
  }
}

TEST(JsonInteger, SignedIntegersBuiltInCodeAreRangeChecked) {
  // Values made in code are stored signed even when not negative.
  EXPECT_EQ(platform::JsonInteger<std::uint16_t>(json(std::int64_t{65535})), std::optional<std::uint16_t>(65535));
  EXPECT_FALSE(platform::JsonInteger<std::uint16_t>(json(std::int64_t{65536})));
  EXPECT_FALSE(platform::JsonInteger<std::uint64_t>(json(std::int64_t{-1})));
  EXPECT_EQ(platform::JsonInteger<std::int64_t>(json(INT64_MIN)), std::optional<std::int64_t>(INT64_MIN));
  EXPECT_FALSE(platform::JsonInteger<std::int64_t>(json(std::uint64_t{1} << 63)));
}

TEST(JsonInteger, ErrorsNameTheValue) {
  // A non-number keeps the library's own message; the others say what was read.
  try {
    platform::GetJsonInteger<int>(json("7"));
    FAIL() << "no exception";
  } catch (const json::type_error& e) {
    EXPECT_EQ(e.id, 302);
    EXPECT_NE(std::string(e.what()).find("type must be number, but is string"), std::string::npos) << e.what();
  }
  try {
    platform::GetJsonInteger<unsigned long>(json::parse("-8.4e11"));
    FAIL() << "no exception";
  } catch (const json::type_error& e) {
    EXPECT_NE(std::string(e.what()).find("-840000000000.0"), std::string::npos) << e.what();
  }
  try {
    platform::GetJsonInteger<std::uint8_t>(json(300));
    FAIL() << "no exception";
  } catch (const json::type_error& e) {
    EXPECT_NE(std::string(e.what()).find("number out of range: 300"), std::string::npos) << e.what();
  }
}

}  // namespace
