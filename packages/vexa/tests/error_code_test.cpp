#include <gtest/gtest.h>

#include <string>
#include <system_error>

#include "vexa/base/error_code.h"

namespace {

struct ErrcCase {
  int value;
  const char* message;
};

const ErrcCase kErrcCases[] = {
    {0, "Ok"},
    {-1, "Heart beat is lost"},
    {-2, "Network connection is closed normally"},
    {-3, "Network connection is terminated forcely"},
    {-4, "Remote version is not compatible"},
    {-5, "Auth key is wrong"},
    {-6, "Fail to generate crypto signature"},
    {-7, "Fail to connect socket"},
    {-8, "Receive illegal packet which is unable to decode"},
    {-9, "Receive illegal message which is unable to parse"},
    {-10, "Unknown message which is unable to handle"},
    {-11, "Unknown error"},
    {-12, "Socket connect timeout"},
    {-13, "Timeout when receive establish message"},
    {-14, "Specified session is not found"},
    {-15, "Fail to verify signature"},
    {-16, "Remote do not support safe mode"},
    {-17, "Timeout when request safe mode code"},
    {-18, "No main session found"},
    {-19, "No subsession number found in session id"},
    {-20, "Bad subsession token"},
    {-21, "No subsession token found"},
    {-22, "Unknown unified data channel port id"},
    {-23, "No enough history data to resend when reconnect"},
    {-24, "Connection is denied by user"},
    {-25, "Unsupported authentication policy"},
    {-26, "Same id connect"},
    {-27, "Not implemented"},
    {-28, "Brand Auth Failed"},
    {5, "Unrecognized error"},
    {-29, "Unrecognized error"},
};

TEST(ErrcTest, EveryValueHasItsExactText) {
  const std::error_category& category = vexa::make_error_code(vexa::Errc::kOk).category();
  for (const auto& c : kErrcCases) {
    SCOPED_TRACE(c.value);
    const std::error_code code = vexa::make_error_code(static_cast<vexa::Errc>(c.value));
    EXPECT_EQ(code.value(), c.value);
    EXPECT_EQ(code.message(), c.message);
    // One category object for every code.
    EXPECT_EQ(&code.category(), &category);
  }
  EXPECT_STREQ(category.name(), "vexa");
}

TEST(ErrcTest, NamedValuesKeepTheirNumbers) {
  EXPECT_EQ(static_cast<int>(vexa::Errc::kTerminatedForcibly), -3);
  EXPECT_EQ(static_cast<int>(vexa::Errc::kNotEnoughHistory), -23);
  EXPECT_EQ(static_cast<int>(vexa::Errc::kBrandAuthFailed), -28);
}

TEST(ErrcTest, OkTestsFalseAndFailuresTrue) {
  EXPECT_FALSE(vexa::make_error_code(vexa::Errc::kOk));
  EXPECT_TRUE(vexa::make_error_code(vexa::Errc::kHeartBeatLost));
}

TEST(ErrcTest, EnumAssignsToAndComparesWithErrorCode) {
  std::error_code code = vexa::Errc::kBrandAuthFailed;
  EXPECT_EQ(code.value(), -28);
  EXPECT_STREQ(code.category().name(), "vexa");
  EXPECT_TRUE(code == vexa::Errc::kBrandAuthFailed);
  EXPECT_FALSE(code == vexa::Errc::kSameIdConnect);
  code = vexa::Errc::kOk;
  EXPECT_FALSE(code);
}

TEST(ErrcTest, DiffersFromOtherCategoriesWithTheSameValue) {
  const std::error_code vexa_code = vexa::make_error_code(vexa::Errc::kHeartBeatLost);
  const std::error_code generic_code(-1, std::generic_category());
  EXPECT_NE(vexa_code, generic_code);
  EXPECT_FALSE(vexa_code == std::error_condition(-1, std::generic_category()));
  EXPECT_TRUE(vexa_code == std::error_condition(-1, vexa_code.category()));
}

}  // namespace
