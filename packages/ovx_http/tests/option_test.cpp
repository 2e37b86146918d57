#include <gtest/gtest.h>

#include <map>

#include "ovx_http/error_code.h"
#include "ovx_http/option.h"
#include "ovx_http/response.h"

namespace ovx_http {
namespace {

TEST(RequestOptionTest, FreshOptionIsUnset) {
  RequestOption option;
  EXPECT_TRUE(option.IsFollowLocation());
  EXPECT_TRUE(option.IsProxyEnable());
  EXPECT_TRUE(option.IsEnableCertificateVerify());
  EXPECT_EQ(option.GetConnectTimeout(), -1);
  EXPECT_EQ(option.GetMethod(), kGet);
}

TEST(RequestOptionTest, ConnectTimeoutPrecedence) {
  RequestOption option;
  option.SetConnectTimeout(4000, false);
  option.SetConnectTimeout(-1, false);
  EXPECT_EQ(option.GetConnectTimeout(), 4000);
  option.SetConnectTimeout(7000, false);
  EXPECT_EQ(option.GetConnectTimeout(), 4000);
  option.SetConnectTimeout(-1, true);
  EXPECT_EQ(option.GetConnectTimeout(), -1);
  option.SetConnectTimeout(0, false);
  option.SetConnectTimeout(5000, false);
  EXPECT_EQ(option.GetConnectTimeout(), 0);  // a caller's 0 stays
}

TEST(RequestOptionTest, FlagPrecedence) {
  using Setter = void (RequestOption::*)(bool, bool);
  using Getter = bool (RequestOption::*)() const;
  const std::pair<Setter, Getter> flags[] = {
      {&RequestOption::SetFollowLocation, &RequestOption::IsFollowLocation},
      {&RequestOption::SetProxyEnable, &RequestOption::IsProxyEnable},
      {&RequestOption::SetEnableCertificateVerify, &RequestOption::IsEnableCertificateVerify},
  };
  for (const auto& flag : flags) {
    RequestOption option;
    (option.*flag.first)(false, false);
    (option.*flag.first)(true, false);
    EXPECT_FALSE((option.*flag.second)());
    (option.*flag.first)(true, true);
    EXPECT_TRUE((option.*flag.second)());
  }
}

TEST(RequestOptionTest, CaFilePrecedence) {
  RequestOption option;
  EXPECT_EQ(option.GetCaFile(), "");
  option.SetCaFile("/a.pem", false);
  option.SetCaFile("/b.pem", false);
  EXPECT_EQ(option.GetCaFile(), "/a.pem");
  RequestOption copy(option);
  copy.SetCaFile("", true);
  EXPECT_EQ(copy.GetCaFile(), "");
  EXPECT_EQ(option.GetCaFile(), "/a.pem");
}

TEST(RequestOptionTest, CopiesDoNotChangeEachOther) {
  RequestOption original;
  original.SetFollowLocation(false, false);
  original.SetHeaders({{"A", "1"}});
  RequestOption copy(original);
  copy.SetFollowLocation(true, true);
  copy.SetProxyEnable(false, false);
  copy.SetConnectTimeout(10, false);
  copy.SetHeaders({{"B", "2"}});
  copy.SetUrl("http://x", kPost);
  EXPECT_FALSE(original.IsFollowLocation());
  EXPECT_TRUE(original.IsProxyEnable());
  EXPECT_EQ(original.GetConnectTimeout(), -1);
  EXPECT_EQ(original.GetHeaders(), (std::map<std::string, std::string>{{"A", "1"}}));
  EXPECT_EQ(original.GetUrl(), "");
  EXPECT_FALSE(copy.IsProxyEnable());
}

TEST(ErrorCodeTest, CurlCodeTable) {
  const std::map<int, int> mapped = {
      {0, 0},   {1, 4},   {2, 2},   {5, 3},   {6, 7},   {7, 8},   {8, 13},  {16, 12}, {18, 14}, {22, 15},
      {23, 6},  {26, 16}, {27, 17}, {28, 18}, {33, 5},  {35, 9},  {42, 19}, {47, 20}, {52, 14}, {53, 10},
      {54, 10}, {55, 21}, {56, 22}, {58, 10}, {59, 10}, {60, 11}, {64, 10}, {66, 10}, {67, 23}, {77, 10},
      {79, 10}, {80, 10}, {82, 10}, {83, 10}, {90, 10}, {91, 10}, {94, 23}, {96, 8},  {97, 3},  {98, 10},
  };
  for (int code = -1; code <= 99; ++code) {
    const auto it = mapped.find(code);
    const int expected = it == mapped.end() ? kUnknown : it->second;
    EXPECT_EQ(Error(static_cast<CURLcode>(code)), expected) << "libcurl code " << code;
  }
  EXPECT_EQ(Error(static_cast<CURLcode>(3)), 1);
  EXPECT_EQ(Error(kTimeout), 18);
}

TEST(ErrorCodeTest, ToStringNamesTheCode) {
  EXPECT_EQ(ToString(CURLE_COULDNT_CONNECT), "curl error [7]");
  EXPECT_EQ(ToString(CURLE_OPERATION_TIMEDOUT), "curl error [28]");
}

TEST(ResponseTest, FreshResponseIsNotSuccess) {
  Response response;
  EXPECT_EQ(response.GetStatus(), -1);
  EXPECT_EQ(response.Error(), kUnknown);
  EXPECT_TRUE(response.GetBody().empty());
}

}  // namespace
}  // namespace ovx_http
