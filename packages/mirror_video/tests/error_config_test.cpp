#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mirror_video/data/config_helper.h"
#include "mirror_video/data/error_code.h"

namespace {

using json = nlohmann::json;
using vexa::video::ConfigHelper;
using vexa::video::Errc;

TEST(MirrorVideoErrors, EveryValueHasItsText) {
  const std::pair<Errc, const char*> table[] = {
      {Errc::kOk, "Ok"},
      {Errc::kSessionNotFound, "No session found with specific id"},
      {Errc::kMulticastOutboundIpMismatch, "Multicast outbound ip do not match"},
      {Errc::kIllegalMessage, "Received illegal message"},
      {Errc::kNoVideoPlayer, "No video player"},
      {Errc::kUnknown, "Unknown mirror video error"},
      {Errc::kStartPipelineFailed, "Fail to start video pipeline"},
      {Errc::kPipelineNull, "Pipeline is null"},
      {Errc::kMulticastNotSupported, "Receiver do not support multicast"},
      {Errc::kUnsupportedResolution, "Unsupported resolution"},
      {Errc::kNoVideoSource, "No video source"},
      {Errc::kDeniedByUser, "Denied by user"},
  };
  int expected_value = -999;
  for (const auto& row : table) {
    const std::error_code code = row.first;  // through make_error_code
    EXPECT_EQ(code.message(), row.second);
    EXPECT_STREQ(code.category().name(), "mirror_video");
    if (row.first != Errc::kOk) {
      EXPECT_EQ(code.value(), --expected_value);
    }
  }
  EXPECT_EQ(make_error_code(Errc::kNoVideoSource).value(), -1009);
  EXPECT_EQ(make_error_code(Errc::kDeniedByUser).value(), -1010);
  for (int value : {-1, 5, -1011, 1}) {
    EXPECT_EQ(std::error_code(value, vexa::video::MirrorVideoErrorCategory::Instance()).message(),
              "Unrecognized error");
  }
}

TEST(MirrorVideoErrors, ErrorSourceMatchesEveryMirrorVideoCodeOnly) {
  const auto& source = vexa::video::ErrorSourceCategory::Instance();
  EXPECT_STREQ(source.name(), "mirror video error source");
  EXPECT_EQ(source.message(0), "Mirror video error");
  EXPECT_EQ(source.message(1), "Unrecognized error");
  const std::error_condition condition(0, source);
  EXPECT_EQ(std::error_code(Errc::kNoVideoSource), condition);
  EXPECT_EQ(std::error_code(Errc::kOk), condition);
  EXPECT_EQ(std::error_code(12345, vexa::video::MirrorVideoErrorCategory::Instance()), condition);
  EXPECT_NE(std::error_code(Errc::kNoVideoSource), std::error_condition(1, source));
  EXPECT_NE(std::make_error_code(std::errc::timed_out), condition);
  EXPECT_NE(std::error_code(-1009, std::generic_category()), condition);
  EXPECT_NE(std::error_code(-1009, std::system_category()), condition);
}

struct ConfigCase {
  const char* name;
  json local;
  json remote;
  bool tcp_first;
  bool tcp_enabled;
};

// The case's name in GoogleTest's listing.

void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class ConfigHelperTable : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigHelperTable, EitherSideSaysTrue) {
  ConfigHelper helper;
  helper.SetLocalConfigInfo(GetParam().local);
  helper.SetRemoteConfigInfo(GetParam().remote);
  EXPECT_EQ(helper.IsTcpFirst(), GetParam().tcp_first);
  EXPECT_EQ(helper.IsTcpEnabled(), GetParam().tcp_enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConfigHelperTable,
    ::testing::Values(
        ConfigCase{"RemoteSaysFirst", {{"tcpFirst", false}, {"tcpEnabled", true}}, {{"tcpFirst", true}}, true, true},
        ConfigCase{"RemoteEmpty", {{"tcpFirst", false}, {"tcpEnabled", true}}, json::object(), false, true},
        ConfigCase{"BothNull", nullptr, nullptr, false, false},
        ConfigCase{"RemoteFalseAfterLocalFalse", {{"tcpFirst", false}}, {{"tcpFirst", false}, {"tcpEnabled", true}},
                   false, true},
        ConfigCase{"LocalTrueWins", {{"tcpFirst", true}}, {{"tcpFirst", false}}, true, false},
        ConfigCase{"NonObjects", json::array({1}), "tcpFirst", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigHelper, NonBooleanValueRaisesTypeError) {
  ConfigHelper local;
  local.SetLocalConfigInfo({{"tcpFirst", 1}});
  try {
    local.IsTcpFirst();
    FAIL() << "no error";
  } catch (const json::type_error& e) {
    EXPECT_EQ(e.id, 302);
  }
  ConfigHelper remote;
  remote.SetRemoteConfigInfo({{"tcpEnabled", "yes"}});
  EXPECT_THROW(remote.IsTcpEnabled(), json::type_error);
}

TEST(ConfigHelper, SettersWriteTheLocalObject) {
  ConfigHelper helper;
  helper.SetTcpFirst(true);
  helper.SetTcpEnabled(false);
  EXPECT_EQ(helper.GetLocalConfigInfo(), (json{{"tcpFirst", true}, {"tcpEnabled", false}}));
  EXPECT_TRUE(helper.IsTcpFirst());
  helper.SetLocalConfigInfo({{"other", 1}});
  helper.SetTcpEnabled(true);
  EXPECT_EQ(helper.GetLocalConfigInfo(), (json{{"other", 1}, {"tcpEnabled", true}}));

  ConfigHelper array;
  array.SetLocalConfigInfo(json::array());
  EXPECT_THROW(array.SetTcpFirst(true), json::type_error);
  EXPECT_EQ(array.GetLocalConfigInfo(), json::array());
}

}  // namespace
